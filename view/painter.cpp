#include "view/painter.h"

#include <algorithm>
#include <cstring>

#include "field/field.h"
#include "field/game_end.h"
#include "field/level.h"
#include "field/moves.h"
#include "persist/text_table.h"
#include "view/layout.h"
#include "view/tiles.h"
#include "view/view_state.h"
#include "view/window_fit.h"

int32_t hoverFlagged = 0;
int32_t hoverClosed = 0;

namespace {

constexpr uint32_t STATUS_COLOUR = 0xFFC0C0C0;
constexpr uint32_t HOVER_COLOUR = 0xFF404040;
constexpr uint32_t BLACK = 0xFF000000;
constexpr uint32_t WHITE = 0xFFFFFFFF;

// Fills (left, top, right, bottom), right and bottom exclusive, clipped to
// the surface. 64-bit bounds: frames of huge boards lie far outside.
void FillRect(PaintSurface& s, int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t colour) {
    left = std::max<int64_t>(left, 0);
    top = std::max<int64_t>(top, 0);
    right = std::min<int64_t>(right, s.width);
    bottom = std::min<int64_t>(bottom, s.height);
    if (left >= right || top >= bottom) return;
    // One row filled, the others copied from it: a plain copy runs at full
    // memory speed, a word-by-word fill does not at every optimisation level.
    uint32_t* first = s.pixels + top * s.stride + left;
    std::fill(first, first + (right - left), colour);
    const size_t bytes = size_t(right - left) * sizeof(uint32_t);
    for (int64_t y = top + 1; y < bottom; ++y) std::memcpy(s.pixels + y * s.stride + left, first, bytes);
}

// A border of the layout's line width along the inside of the rectangle:
// one pixel at ratio 1.
void FrameRectangle(PaintSurface& s, int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t colour) {
    if (left >= right || top >= bottom) return;
    const int64_t line = boardLayout.line;
    FillRect(s, left, top, right, top + line, colour);
    FillRect(s, left, bottom - line, right, bottom, colour);
    FillRect(s, left, top, left + line, bottom, colour);
    FillRect(s, right - line, top, right, bottom, colour);
}

void CellFrame(PaintSurface& s, int32_t sx, int32_t sy, int32_t t) {
    const int32_t line = boardLayout.line;
    FrameRectangle(s, sx + line, sy + line, sx + t, sy + t, BLACK);
    FrameRectangle(s, sx, sy, sx + t - line, sy + t - line, WHITE);
}

void DrawGrid(PaintSurface& s, const TableFrames& grid, uint32_t colour) {
    for (const FrameRect& f : grid.rects)
        FrameRectangle(s, int64_t(f.left) - scrollX, int64_t(f.top) - scrollY, int64_t(f.right) - scrollX,
                       int64_t(f.bottom) - scrollY, colour);
}

}  // namespace

void PaintWindow(PaintSurface& surface) {
    if (surface.pixels == nullptr) return;
    FillRect(surface, 0, 0, surface.width, surface.height, tileStyleInfo[size_t(CurrentTileStyle())].background);
    PaintBoard(surface);
}

namespace {

// One tile copied row by row. With T fixed each row is a copy of known size
// the compiler does inline; T = 0 stands for the tile sizes of other pixel
// ratios, given as t. The caller has checked that it lies wholly inside the
// surface.
template <int32_t T>
inline void CopyTile(const uint32_t* src, int32_t srcStride, uint32_t* dst, int32_t dstStride, int32_t t) {
    const int32_t size = T ? T : t;
    for (int32_t row = 0; row < size; ++row) {
        std::memcpy(dst, src, size_t(size) * sizeof(uint32_t));
        src += srcStride;
        dst += dstStride;
    }
}

// The cells, in CellIndex order: culled against the screen, the tile copied
// directly (clipped only at the surface's edges), markers in tutorial and
// editor mode.
template <int32_t FixedT>
void PaintCells(PaintSurface& surface, const TileStrip& strip, int32_t count, int32_t tileSize) {
    const int32_t T = FixedT ? FixedT : tileSize;
    const bool marks = gameMode == MODE_TUTORIAL || gameMode == MODE_EDITOR;
    const bool loaded = strip.width == 10 * T && strip.height == 4 * T;
    const int32_t* cellX = boardLayout.cellX.data();
    const int32_t* cellY = boardLayout.cellY.data();
    const CellState* cellStates = state.data();
    const CellContent* cellContents = content.data();
    const int32_t fullRight = surface.width - T, fullBottom = surface.height - T;
    const TileLookup lookup = MakeTileLookup();
    std::array<size_t, 40> tileOffset{};
    for (size_t n = 0; n < tileOffset.size(); ++n) tileOffset[n] = (n / 10 * T) * size_t(strip.width) + n % 10 * T;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t sx = cellX[i] - scrollX;
        const int32_t sy = cellY[i] - scrollY;
        if (sx < 0 || sx > screenWidth || sy < 0 || sy > screenHeight) continue;
        const CellState cellState = cellStates[i];
        if (loaded) {
            const int32_t tile = TileNumber(lookup, cellState, cellContents[i]);
            if (sx <= fullRight && sy <= fullBottom)
                CopyTile<FixedT>(strip.pixels.data() + tileOffset[size_t(tile)], strip.width,
                                 surface.pixels + size_t(sy) * size_t(surface.stride) + size_t(sx), surface.stride,
                                 T);
            else
                BlitTile(strip, surface, sx, sy, tile % 10 * T, tile / 10 * T, T, T);
        }
        if (!marks) continue;
        if (gameMode == MODE_TUTORIAL) {
            if (cellState & STATE_TUTORIAL_FRAME) CellFrame(surface, sx, sy, T);
        } else {
            if (cellState & STATE_TUTORIAL_FRAME) CellFrame(surface, sx, sy, T);
            if (cellState & STATE_TASK_HOVER) DrawSurfaceText(surface, sx, sy, "Z");
            if (cellState & STATE_TASK_LEFT) DrawSurfaceText(surface, sx, sy, "L");
            if (cellState & STATE_TASK_RIGHT) DrawSurfaceText(surface, sx, sy, "R");
        }
    }
}

}  // namespace

void PaintBoard(PaintSurface& surface) {
    const int32_t t = boardLayout.tile.tileSize;
    const TileStrip& strip = ScaledStrip(CurrentTileStyle(), boardLayout.tile);
    const int32_t count = std::min<int32_t>(
        fieldShape.cellCount, int32_t(std::min({boardLayout.cellX.size(), boardLayout.cellY.size(), state.size(),
                                                 content.size()})));
    switch (t) {
        case 4: PaintCells<4>(surface, strip, count, t); break;
        case 6: PaintCells<6>(surface, strip, count, t); break;
        case 8: PaintCells<8>(surface, strip, count, t); break;
        case 12: PaintCells<12>(surface, strip, count, t); break;
        case 16: PaintCells<16>(surface, strip, count, t); break;
        case 24: PaintCells<24>(surface, strip, count, t); break;
        case 32: PaintCells<32>(surface, strip, count, t); break;
        default: PaintCells<0>(surface, strip, count, t); break;
    }
    PaintFrames(surface);
    if (menuBarDirty) {
        menuBarDirty = false;
        RedrawMenuBar();
    }
    if (gameMode == MODE_PLAY) AdvanceClock();
    PaintStatusLine(surface);
    if (hoveredCell >= 0 && hoveredCell < count) {
        const int64_t left = int64_t(boardLayout.cellX[hoveredCell]) - scrollX;
        const int64_t top = int64_t(boardLayout.cellY[hoveredCell]) - scrollY;
        FrameRectangle(surface, left, top, left + t, top + t, HOVER_COLOUR);
    }
}

void PaintFrames(PaintSurface& surface) {
    const uint32_t colour = tileStyleInfo[size_t(CurrentTileStyle())].frame;
    const int32_t dims = fieldShape.dimCount;
    if (showFrames8D && dims >= 9) DrawGrid(surface, boardLayout.frames8D, colour);
    if (showFrames6D && dims >= 7) DrawGrid(surface, boardLayout.frames6D, colour);
    if (showFrames4D && dims >= 5) DrawGrid(surface, boardLayout.frames4D, colour);
    if (showFrames2D && dims >= 3) DrawGrid(surface, boardLayout.frames2D, colour);
}

std::string StatusText() {
    std::string text;
    if (gameMode == MODE_PLAY && levelId >= 0)
        text = FormatGameTime(elapsedMs) + "       ";
    else if (gameMode == MODE_FINISHED)
        text = GetText(91) + "    ";
    text += GetText(65) + " " + GetText(68) + std::to_string(fieldCounters.bombCount) + ", " + GetText(69) +
            std::to_string(fieldCounters.flagCount) + ", " + GetText(70) +
            std::to_string(fieldCounters.explodedCount);
    text += fieldCounters.explodedCount > 0 ? " :-(" : " :-)";
    return text;
}

void PaintStatusLine(PaintSurface& surface) {
    // Down to the bottom of the surface: at a fractional pixel ratio the
    // window's whole logical pixels may give it a device row more than the fit.
    const int64_t bottom = std::max<int64_t>(int64_t(statusTop) + fitLengths.statusHeight, surface.height);
    FillRect(surface, 0, statusTop, std::max(windowWidth, surface.width), bottom, STATUS_COLOUR);
    if (gameMode == MODE_TUTORIAL) return;
    DrawSurfaceText(surface, DeviceLength(10, surface.pixelRatio), statusTop, StatusText());
}

void UpdateHover() {
    hoverFlagged = 0;
    hoverClosed = 0;
    for (CellState& s : state) s &= CellState(~STATE_HIGHLIGHT);
    if (hoveredCell < 0 || hoveredCell >= fieldShape.cellCount) return;
    if (content[hoveredCell] == CONTENT_BOMB || !(state[hoveredCell] & STATE_OPENED)) return;
    // From the index, not hoveredCoord: a stale coordinate could walk outside the field.
    ForEachInBox(IndexToCoord(hoveredCell), [](CellIndex w) {
        CellState& s = state[w];
        if (!(s & (STATE_FLAG | STATE_EXPLODED))) {
            if (!(s & STATE_OPENED)) {
                s |= STATE_HIGHLIGHT;
                ++hoverClosed;
            }
        } else {
            s |= STATE_HIGHLIGHT;
            ++hoverFlagged;
        }
    });
}
