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
constexpr uint32_t TASK_FRAME_COLOUR = 0xFFD02818;
constexpr uint32_t BOX_TINT = 0xFFFFD84A;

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

// A one-pixel border along the inside of the rectangle.
void FrameRectangle(PaintSurface& s, int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t colour) {
    if (left >= right || top >= bottom) return;
    FillRect(s, left, top, right, top + 1, colour);
    FillRect(s, left, bottom - 1, right, bottom, colour);
    FillRect(s, left, top, left + 1, bottom, colour);
    FillRect(s, right - 1, top, right, bottom, colour);
}

// A task frame: dark inside, light outside, so it shows on every tile; at
// the tutorial's large tiles a red band between keeps it off the bevel.
void CellFrame(PaintSurface& s, int32_t sx, int32_t sy, int32_t t) {
    FrameRectangle(s, sx + 1, sy + 1, sx + t, sy + t, BLACK);
    FrameRectangle(s, sx, sy, sx + t - 1, sy + t - 1, WHITE);
    if (t >= 16) {
        FrameRectangle(s, sx + 2, sy + 2, sx + t - 2, sy + t - 2, TASK_FRAME_COLOUR);
        FrameRectangle(s, sx + 3, sy + 3, sx + t - 3, sy + t - 3, TASK_FRAME_COLOUR);
    }
}

// Blends the colour half into every pixel of the square, clipped.
void TintSquare(PaintSurface& s, int64_t left, int64_t top, int32_t t, uint32_t colour) {
    const int64_t x0 = std::max<int64_t>(left, 0), y0 = std::max<int64_t>(top, 0);
    const int64_t x1 = std::min<int64_t>(left + t, s.width), y1 = std::min<int64_t>(top + t, s.height);
    const uint32_t half = (colour >> 1) & 0x7F7F7F;
    for (int64_t y = y0; y < y1; ++y) {
        uint32_t* row = s.pixels + y * s.stride;
        for (int64_t x = x0; x < x1; ++x) row[x] = 0xFF000000 | (((row[x] >> 1) & 0x7F7F7F) + half);
    }
}

// Tutorial mode: the whole box of the number under the pointer is tinted,
// open cells included, so a neighbourhood shows its shape in any dimension.
void TintHoveredBox(PaintSurface& s, int32_t t) {
    if (gameMode != MODE_TUTORIAL || !IsCellIndex(hoveredCell)) return;
    const auto centre = std::size_t(hoveredCell);
    if ((state[centre] & STATE_OPENED) == 0 || content[centre] == CONTENT_BOMB || content[centre] == 0) return;
    ForEachInBox(IndexToCoord(hoveredCell), [&](CellIndex k) {
        const auto i = std::size_t(k);
        if (i >= boardLayout.cellX.size() || i >= boardLayout.cellY.size()) return;
        TintSquare(s, int64_t(boardLayout.cellX[i]) - scrollX, int64_t(boardLayout.cellY[i]) - scrollY, t, BOX_TINT);
    });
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

// One tile copied row by row; T fixed, so each row is a copy of known size
// the compiler does inline. The caller has checked that it lies wholly
// inside the surface.
template <int32_t T>
inline void CopyTile(const uint32_t* src, int32_t srcStride, uint32_t* dst, int32_t dstStride) {
    for (int32_t row = 0; row < T; ++row) {
        std::memcpy(dst, src, T * sizeof(uint32_t));
        src += srcStride;
        dst += dstStride;
    }
}

// The cells, in CellIndex order: culled against the screen, the tile copied
// directly (clipped only at the surface's edges), markers in tutorial and
// editor mode.
template <int32_t T>
void PaintCells(PaintSurface& surface, const TileStrip& strip, int32_t count) {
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
                CopyTile<T>(strip.pixels.data() + tileOffset[size_t(tile)], strip.width,
                            surface.pixels + size_t(sy) * size_t(surface.stride) + size_t(sx), surface.stride);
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
    const int32_t t = CurrentTileSize();
    const TileStrip& strip = tileBitmaps[size_t(CurrentTileStyle())][size_t(CurrentTileChoice())];
    const int32_t count = std::min<int32_t>(
        fieldShape.cellCount, int32_t(std::min({boardLayout.cellX.size(), boardLayout.cellY.size(), state.size(),
                                                 content.size()})));
    switch (t) {
        case 4: PaintCells<4>(surface, strip, count); break;
        case 6: PaintCells<6>(surface, strip, count); break;
        case 8: PaintCells<8>(surface, strip, count); break;
        case 12: PaintCells<12>(surface, strip, count); break;
        case 16: PaintCells<16>(surface, strip, count); break;
        case 24: PaintCells<24>(surface, strip, count); break;
        default: PaintCells<32>(surface, strip, count); break;
    }
    TintHoveredBox(surface, t);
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
    FillRect(surface, 0, statusTop, windowWidth, int64_t(statusTop) + STATUS_HEIGHT, STATUS_COLOUR);
    if (gameMode == MODE_TUTORIAL && !statusShownInTutorial) return;
    DrawSurfaceText(surface, 10, statusTop, StatusText());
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
