#include "view/painter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "common/text_table.h"
#include "field/field.h"
#include "field/game_end.h"
#include "field/level.h"
#include "field/moves.h"
#include "view/layout.h"
#include "view/tiles.h"
#include "view/view_state.h"
#include "view/window_fit.h"

int32_t hoverFlagged = 0;
int32_t hoverClosed = 0;

namespace {

constexpr uint32_t STATUS_COLOUR = 0xFFC0C0C0;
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

// A border of the given width along the inside of the rectangle.
void FrameRectangle(PaintSurface& s, int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t colour,
                    int64_t line) {
    if (left >= right || top >= bottom) return;
    FillRect(s, left, top, right, top + line, colour);
    FillRect(s, left, bottom - line, right, bottom, colour);
    FillRect(s, left, top, left + line, bottom, colour);
    FillRect(s, right - line, top, right, bottom, colour);
}

// A task frame: dark inside, light outside, so it shows on every tile; at
// the tutorial's large tiles a red band between keeps it off the bevel.
void CellFrame(PaintSurface& s, int32_t sx, int32_t sy, int32_t t) {
    // In the board's scaled lines: at ratio 2 every line is two pixels.
    const int32_t line = boardLayout.line;
    FrameRectangle(s, sx + line, sy + line, sx + t, sy + t, BLACK, line);
    FrameRectangle(s, sx, sy, sx + t - line, sy + t - line, WHITE, line);
    if (t >= 16 * line)
        FrameRectangle(s, sx + 2 * line, sy + 2 * line, sx + t - 2 * line, sy + t - 2 * line, TASK_FRAME_COLOUR,
                       2 * line);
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

// Tutorial mode: the whole box of the open cell under the pointer is
// tinted, open cells included, so a neighbourhood shows its shape in any
// dimension.
void TintHoveredBox(PaintSurface& s, int32_t t) {
    if (gameMode != MODE_TUTORIAL || !IsCellIndex(hoveredCell)) return;
    const auto centre = std::size_t(hoveredCell);
    if ((state[centre] & STATE_OPENED) == 0 || content[centre] == CONTENT_BOMB) return;
    ForEachInBox(IndexToCoord(hoveredCell), [&](CellIndex k) {
        const auto i = std::size_t(k);
        if (i >= boardLayout.cellX.size() || i >= boardLayout.cellY.size()) return;
        TintSquare(s, int64_t(boardLayout.cellX[i]) - scrollX, int64_t(boardLayout.cellY[i]) - scrollY, t, BOX_TINT);
    });
}

// The levels whose frames the player asked for and the field has.
bool LevelFramed(int level) {
    const int32_t dims = fieldShape.dimCount;
    switch (level) {
        case 1: return showFrames2D && dims >= 3;
        case 2: return showFrames4D && dims >= 5;
        case 3: return showFrames6D && dims >= 7;
        case 4: return showFrames8D && dims >= 9;
        default: return false;
    }
}

// Frames lie in the tables' margins, except the 2-D frames up to six
// dimensions with a gap narrower than two frame lines (4- and 6-pixel tiles
// at ratio 1): those fall on the outermost tiles and must be drawn after them.
bool FramesOnTiles(int level) {
    return level == 1 && fieldShape.dimCount <= 6 && boardLayout.gap < 2 * boardLayout.line;
}

// The frames of one level visible on the surface, as columns and rows of
// frames; each pair of a column and a row is one table's frame.
struct VisibleFrames {
    std::vector<FrameSpan> columns;
    std::vector<FrameSpan> rows;
};
VisibleFrames FindVisibleFrames(const PaintSurface& s, int level) {
    VisibleFrames frames;
    VisibleFrameSpans(level, 0, scrollX, int64_t(scrollX) + s.width, frames.columns);
    VisibleFrameSpans(level, 1, scrollY, int64_t(scrollY) + s.height, frames.rows);
    return frames;
}

// Every table of one level, frame by frame.
void DrawLevelFrames(PaintSurface& s, int level, uint32_t colour) {
    const VisibleFrames frames = FindVisibleFrames(s, level);
    for (const FrameSpan& column : frames.columns)
        for (const FrameSpan& row : frames.rows)
            FrameRectangle(s, column.from - scrollX, row.from - scrollY, column.to - scrollX, row.to - scrollY, colour,
                           boardLayout.line);
}

// The window background with the frames that no tile covers. Drawn frame by
// frame after the tiles, thousands of frames on a 10-D board would each
// touch memory the tiles have left; instead each row is built here, and a
// row's look depends only on where it lies in each level's rows of frames
// (outside them, on a top or bottom line, or between the lines), so most
// rows are plain copies of one already built.
void PaintBackground(PaintSurface& s) {
    const TileStyleInfo& look = tileStyleInfo[size_t(CurrentTileStyle())];
    struct Level {
        VisibleFrames frames;
        size_t nextRow = 0;
    };
    std::vector<Level> levels;
    for (int level = 1; level <= 4; ++level)
        if (LevelFramed(level) && !FramesOnTiles(level)) levels.push_back({FindVisibleFrames(s, level)});
    if (levels.empty()) {
        FillRect(s, 0, 0, s.width, s.height, look.background);
        return;
    }
    enum RowPart { OUTSIDE, EDGE, BETWEEN, PARTS };
    std::array<int32_t, PARTS * PARTS * PARTS * PARTS> builtRow;  // by pattern: the row holding it, or -1
    builtRow.fill(-1);
    const size_t rowBytes = size_t(s.width) * sizeof(uint32_t);
    const int64_t line = boardLayout.line;
    for (int32_t y = 0; y < s.height; ++y) {
        const int64_t boardY = int64_t(y) + scrollY;
        size_t pattern = 0;
        std::array<RowPart, 4> parts{};
        for (size_t i = 0; i < levels.size(); ++i) {
            Level& level = levels[i];
            const std::vector<FrameSpan>& rows = level.frames.rows;
            while (level.nextRow < rows.size() && rows[level.nextRow].to <= boardY) ++level.nextRow;
            RowPart part = OUTSIDE;
            if (level.nextRow < rows.size() && rows[level.nextRow].from <= boardY) {
                const FrameSpan& row = rows[level.nextRow];
                part = boardY < row.from + line || boardY >= row.to - line ? EDGE : BETWEEN;
            }
            parts[i] = part;
            pattern = pattern * PARTS + part;
        }
        uint32_t* pixels = s.pixels + size_t(y) * size_t(s.stride);
        if (builtRow[pattern] >= 0) {
            std::memcpy(pixels, s.pixels + size_t(builtRow[pattern]) * size_t(s.stride), rowBytes);
            continue;
        }
        builtRow[pattern] = y;
        std::fill(pixels, pixels + s.width, look.background);
        for (size_t i = 0; i < levels.size(); ++i) {
            for (const FrameSpan& column : levels[i].frames.columns) {
                const int64_t left = column.from - scrollX, right = column.to - scrollX;  // right exclusive
                if (parts[i] == EDGE) {
                    std::fill(pixels + std::max<int64_t>(left, 0), pixels + std::min<int64_t>(right, s.width),
                              look.frame);
                } else if (parts[i] == BETWEEN) {
                    for (int64_t from : {left, right - line})
                        for (int64_t x = std::max<int64_t>(from, 0); x < std::min<int64_t>(from + line, s.width); ++x)
                            pixels[x] = look.frame;
                }
            }
        }
    }
}

}  // namespace

namespace {

// The signature of the state the window shows; none before the first paint.
uint64_t paintedSignature = 0;
bool painted = false;

// Word by word, each step a bijection of the running value: a change in any
// one word always changes the result. Four independent lanes over the long
// runs (the cell arrays, hashed at every tick), joined the same way.
constexpr uint64_t MIX_PRIME = 0x100000001B3ull;

uint64_t Mix(uint64_t h, const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    if (bytes >= 32) {
        uint64_t lane[4] = {h, h ^ 1, h ^ 2, h ^ 3};
        for (; bytes >= 32; bytes -= 32, p += 32) {
            uint64_t words[4];
            std::memcpy(words, p, 32);
            for (int k = 0; k < 4; ++k) lane[k] = (lane[k] ^ words[k]) * MIX_PRIME;
        }
        for (const uint64_t value : lane) h = (h ^ value) * MIX_PRIME;
    }
    for (; bytes >= 8; bytes -= 8, p += 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * MIX_PRIME;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p, bytes);
    return (h ^ tail ^ (uint64_t(bytes) << 56)) * MIX_PRIME;
}

template <typename T>
uint64_t Mix(uint64_t h, const T& value) {
    return Mix(h, &value, sizeof value);
}

}  // namespace

uint64_t FrameSignature() {
    // Everything PaintWindow reads, and so every pixel it writes.
    uint64_t h = 0xCBF29CE484222325ull;
    const int32_t window[] = {windowWidth, windowHeight, statusTop, screenWidth, screenHeight, scrollX, scrollY};
    h = Mix(h, window);
    const int32_t looks[] = {int32_t(CurrentTileStyle()),
                             int32_t(CurrentTileChoice()),
                             highlightPossibleBombs,
                             showFrames2D,
                             showFrames4D,
                             showFrames6D,
                             showFrames8D,
                             gameMode,
                             hoveredCell,
                             boardLayout.gap,
                             boardLayout.line,
                             fitLengths.statusHeight};
    h = Mix(h, looks);
    h = Mix(h, fieldShape);
    h = Mix(h, boardLayout.device.blockSize);
    h = Mix(h, boardLayout.tile);
    const std::string status = StatusText();
    h = Mix(h, status.data(), status.size());
    h = Mix(h, content.data(), content.size() * sizeof(CellContent));
    return Mix(h, state.data(), state.size() * sizeof(CellState));
}

bool FrameOutOfDate() { return menuBarDirty || !painted || FrameSignature() != paintedSignature; }

void PaintWindow(PaintSurface& surface) {
    if (surface.pixels == nullptr) return;
    paintedSignature = FrameSignature();
    painted = true;
    PaintBackground(surface);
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
                                 surface.pixels + size_t(sy) * size_t(surface.stride) + size_t(sx), surface.stride, T);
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
        fieldShape.cellCount,
        int32_t(std::min({boardLayout.cellX.size(), boardLayout.cellY.size(), state.size(), content.size()})));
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
    TintHoveredBox(surface, t);
    PaintFrames(surface);
    if (menuBarDirty) {
        menuBarDirty = false;
        RedrawMenuBar();
    }
    PaintStatusLine(surface);
    if (hoveredCell >= 0 && hoveredCell < count) PaintHoverFrame(surface, hoveredCell, t);
}

void PaintHoverFrame(PaintSurface& surface, CellIndex cell, int32_t tileSize) {
    const TileStyleInfo& look = tileStyleInfo[size_t(CurrentTileStyle())];
    const int64_t left = int64_t(boardLayout.cellX[size_t(cell)]) - scrollX;
    const int64_t top = int64_t(boardLayout.cellY[size_t(cell)]) - scrollY;
    // As wide as at ratio 1, in the board's scaled lines; the outermost
    // line has the edge colour.
    const int32_t line = boardLayout.line;
    const int32_t width = HoverFrameWidth(CurrentTileSize()) * line;
    // Over the board only: the status strip covers the cells beneath it.
    PaintSurface board = surface;
    board.height = std::clamp(statusTop, 0, surface.height);
    for (int32_t ring = 1; ring <= width; ++ring)
        FrameRectangle(board, left - ring, top - ring, left + tileSize + ring, top + tileSize + ring,
                       ring > width - line ? look.hoverEdge : look.hover, 1);
}

// The frames that fall on tiles; the others are part of the background.
void PaintFrames(PaintSurface& surface) {
    const uint32_t colour = tileStyleInfo[size_t(CurrentTileStyle())].frame;
    for (int level = 4; level >= 1; --level)
        if (LevelFramed(level) && FramesOnTiles(level)) DrawLevelFrames(surface, level, colour);
}

bool ClockShown() { return gameMode == MODE_PLAY && levelId >= 0; }

std::string StatusText() {
    std::string text;
    if (ClockShown())
        text = FormatGameTime(elapsedMs) + "       ";
    else if (gameMode == MODE_FINISHED)
        text = GetText(TEXT_GAME_OVER) + "    ";
    text += GetText(TEXT_BOMBS_WORD) + " " + GetText(TEXT_STATUS_TOTAL) + std::to_string(fieldCounters.bombCount) +
            ", " + GetText(TEXT_STATUS_FLAGGED) + std::to_string(fieldCounters.flagCount) + ", " +
            GetText(TEXT_STATUS_EXPLODED) + std::to_string(fieldCounters.explodedCount);
    text += fieldCounters.explodedCount > 0 ? " :-(" : " :-)";
    return text;
}

void PaintStatusLine(PaintSurface& surface) {
    // Down to the bottom of the surface: at a fractional pixel ratio the
    // window's whole logical pixels may give it a device row more than the fit.
    const int64_t bottom = std::max<int64_t>(int64_t(statusTop) + fitLengths.statusHeight, surface.height);
    FillRect(surface, 0, statusTop, std::max(windowWidth, surface.width), bottom, STATUS_COLOUR);
    if (gameMode == MODE_TUTORIAL && !statusShownInTutorial) return;
    DrawSurfaceText(surface, DeviceLength(10, surface.pixelRatio), statusTop, StatusText());
}

void UpdateHover() {
    hoverFlagged = 0;
    hoverClosed = 0;
    for (CellState& s : state) s &= CellState(~STATE_HIGHLIGHT);
    if (hoveredCell < 0 || hoveredCell >= fieldShape.cellCount) return;
    if (content[hoveredCell] == CONTENT_BOMB || !(state[hoveredCell] & STATE_OPENED)) return;
    // Without branches: the cells of a box are flagged, closed or open in
    // no order a predictor could learn.
    int32_t flagged = 0, closed = 0;
    CellState* cells = state.data();
    // From the index, not hoveredCoord: a stale coordinate could walk outside the field.
    ForEachInBox(IndexToCoord(hoveredCell), [&](CellIndex w) {
        CellState& s = cells[w];
        const int32_t known = (s & (STATE_FLAG | STATE_EXPLODED)) != 0;
        const int32_t unknown = !known & ((s & STATE_OPENED) == 0);
        s = CellState(s | (STATE_HIGHLIGHT * (known | unknown)));
        flagged += known;
        closed += unknown;
    });
    hoverFlagged = flagged;
    hoverClosed = closed;
}
