#include "view/painter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/aggregate_fields.h"
#include "common/text_table.h"
#include "field/field.h"
#include "field/game.h"
#include "field/game_end.h"
#include "field/level.h"
#include "field/moves.h"
#include "view/board_view.h"
#include "view/layout.h"
#include "view/lens.h"
#include "view/tiles.h"
#include "view/view_state.h"
#include "view/window_fit.h"

namespace {

constexpr uint32_t STATUS_COLOUR = 0xFFC0C0C0;
constexpr uint32_t BLACK = 0xFF000000;
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t TASK_FRAME_COLOUR = 0xFFD02818;
// Half-tints over the hint's cell: it still shows what lies beneath.
constexpr uint32_t HINT_SAFE_COLOUR = 0xFF20E040;
constexpr uint32_t HINT_BOMB_COLOUR = 0xFFF02020;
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
void CellFrame(PaintSurface& s, int32_t sx, int32_t sy, int32_t t, int32_t line) {
    // In the board's scaled lines: at ratio 2 every line is two pixels.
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

// Whether the hovered cell's whole box is tinted: in the tutorial round an
// open number, elsewhere round any cell while the player's option is on.
bool HoveredBoxTinted(const FrameInputs& in) {
    if (in.hoveredCell < 0 || in.hoveredCell >= in.shape.cellCount) return false;
    const auto centre = std::size_t(in.hoveredCell);
    if (centre >= in.state.size() || centre >= in.content.size()) return false;
    if (in.gameMode != MODE_TUTORIAL) return in.wholeBoxTinted;
    return (in.state[centre] & STATE_OPENED) != 0 && in.content[centre] != CONTENT_BOMB;
}

// The whole box of the hovered cell is tinted, open cells included, so a
// neighbourhood shows its shape in any dimension.
void TintHoveredBox(PaintSurface& s, const FrameInputs& in, int32_t t) {
    if (!HoveredBoxTinted(in)) return;
    const BoardLayout& layout = *in.layout;
    ForEachInBox(in.shape, IndexToCoord(in.shape, in.hoveredCell), [&](CellIndex k) {
        const auto i = std::size_t(k);
        if (i >= layout.cellX.size() || i >= layout.cellY.size()) return;
        TintSquare(s, int64_t(layout.cellX[i]) - in.scrollX, int64_t(layout.cellY[i]) - in.scrollY, t, BOX_TINT);
    });
}

// The levels whose frames the player asked for and the field has.
bool LevelFramed(const FrameInputs& in, int level) {
    // The tables of level k are 2k-D; the field has them from 2k + 1 dimensions on.
    return level >= 1 && level <= 4 && in.framesShown[size_t(level - 1)] && in.shape.dimCount >= 2 * level + 1;
}

// Frames lie in the tables' margins, except the 2-D frames up to six
// dimensions with a gap narrower than two frame lines (4- and 6-pixel tiles
// at ratio 1): those fall on the outermost tiles and must be drawn after them.
bool FramesOnTiles(const FrameInputs& in, int level) {
    return level == 1 && in.shape.dimCount <= 6 && in.layout->gap < 2 * in.layout->line;
}

// The frames of one level visible on the surface, as columns and rows of
// frames; each pair of a column and a row is one table's frame.
struct VisibleFrames {
    std::vector<FrameSpan> columns;
    std::vector<FrameSpan> rows;
};
VisibleFrames FindVisibleFrames(const PaintSurface& s, const FrameInputs& in, int level) {
    VisibleFrames frames;
    VisibleFrameSpans(*in.layout, in.shape, level, 0, in.scrollX, int64_t(in.scrollX) + s.width, frames.columns);
    VisibleFrameSpans(*in.layout, in.shape, level, 1, in.scrollY, int64_t(in.scrollY) + s.height, frames.rows);
    return frames;
}

// Every table of one level, frame by frame.
void DrawLevelFrames(PaintSurface& s, const FrameInputs& in, int level, uint32_t colour) {
    const VisibleFrames frames = FindVisibleFrames(s, in, level);
    for (const FrameSpan& column : frames.columns)
        for (const FrameSpan& row : frames.rows)
            FrameRectangle(s, column.from - in.scrollX, row.from - in.scrollY, column.to - in.scrollX,
                           row.to - in.scrollY, colour, in.layout->line);
}

// The window background with the frames that no tile covers. Drawn frame by
// frame after the tiles, thousands of frames on a 10-D board would each
// touch memory the tiles have left; instead each row is built here, and a
// row's look depends only on where it lies in each level's rows of frames
// (outside them, on a top or bottom line, or between the lines), so most
// rows are plain copies of one already built.
void PaintBackground(PaintSurface& s, const FrameInputs& in) {
    const TileStyleInfo& look = tileStyleInfo[size_t(in.tileStyle)];
    struct Level {
        VisibleFrames frames;
        size_t nextRow = 0;
    };
    std::vector<Level> levels;
    for (int level = 1; level <= 4; ++level)
        if (LevelFramed(in, level) && !FramesOnTiles(in, level)) levels.push_back({FindVisibleFrames(s, in, level)});
    if (levels.empty()) {
        FillRect(s, 0, 0, s.width, s.height, look.background);
        return;
    }
    enum RowPart { OUTSIDE, EDGE, BETWEEN, PARTS };
    std::array<int32_t, PARTS * PARTS * PARTS * PARTS> builtRow;  // by pattern: the row holding it, or -1
    builtRow.fill(-1);
    const size_t rowBytes = size_t(s.width) * sizeof(uint32_t);
    const int64_t line = in.layout->line;
    for (int32_t y = 0; y < s.height; ++y) {
        const int64_t boardY = int64_t(y) + in.scrollY;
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
                const int64_t left = column.from - in.scrollX, right = column.to - in.scrollX;  // right exclusive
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
// runs (the cell arrays, read at every frame by the checking builds), joined the same way.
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

static_assert(AggregateFieldCount<FrameInputs>() == FRAME_INPUT_FIELDS,
              "a new frame input: mix it into FrameSignature and give it a row in the painter test's table");

FrameInputs CurrentFrameInputs() {
    FrameInputs in;
    in.windowWidth = theView.fit.windowWidth;
    in.windowHeight = theView.fit.windowHeight;
    in.statusTop = theView.fit.statusTop;
    in.statusHeight = theView.fit.fitLengths.statusHeight;
    in.screenWidth = theView.fit.screenWidth;
    in.screenHeight = theView.fit.screenHeight;
    in.scrollX = theView.fit.scrollX;
    in.scrollY = theView.fit.scrollY;
    in.tileStyle = CurrentTileStyle();
    in.tileChoice = CurrentTileChoice();
    in.highlightPossibleBombs = highlightPossibleBombs;
    in.wholeBoxTinted = highlightWholeBox;
    in.framesShown = {showFrames2D, showFrames4D, showFrames6D, showFrames8D};
    in.gameMode = theGame.mode;
    in.statusTextShown = theGame.mode != MODE_TUTORIAL || theView.statusShownInTutorial;
    in.hoveredCell = theView.hoveredCell;
    in.hoverFromKeyboard = theView.hoverFromKeyboard;
    in.boardHidden = theGame.paused;
    in.layout = &theView.layout;
    in.shape = theGame.shape;
    in.content = theGame.content;
    in.state = theGame.state;
    in.boardVersion = BoardVersion();
    in.statusText = StatusText();
    in.hint = CurrentHintMark();
    in.lensShown = neighbourhoodLens;
    return in;
}

namespace {

HintMark hintMark;

}  // namespace

void ShowHintMark(HintMark mark) { hintMark = std::move(mark); }
void ClearHintMark() { hintMark = HintMark{}; }
const HintMark* CurrentHintMark() {
    return hintMark.cell != NO_CELL && hintMark.gameId == theGame.id ? &hintMark : nullptr;
}

namespace {

// Everything that decides the pixels but the cells, the hover and the
// status line: where it differs from the frame shown, the whole frame is new.
uint64_t MixLooks(const FrameInputs& in) {
    uint64_t h = 0xCBF29CE484222325ull;
    const int32_t numbers[] = {in.windowWidth,
                               in.windowHeight,
                               in.statusTop,
                               in.statusHeight,
                               in.screenWidth,
                               in.screenHeight,
                               in.scrollX,
                               in.scrollY,
                               in.tileStyle,
                               in.tileChoice,
                               in.highlightPossibleBombs,
                               in.wholeBoxTinted,
                               in.framesShown[0],
                               in.framesShown[1],
                               in.framesShown[2],
                               in.framesShown[3],
                               in.gameMode,
                               in.boardHidden,
                               in.lensShown};
    h = Mix(h, numbers);
    if (in.layout != nullptr) {
        const BoardLayout& layout = *in.layout;
        const int32_t measures[] = {layout.gap, layout.line, layout.device.width, layout.device.height};
        h = Mix(h, measures);
        h = Mix(h, layout.device.blockSize);
        h = Mix(h, layout.tile);
    }
    h = Mix(h, in.shape);
    if (in.hint == nullptr) return h;
    const int32_t hint[] = {in.hint->cell, in.hint->bomb};
    h = Mix(h, hint);
    return Mix(h, in.hint->clues.data(), in.hint->clues.size() * sizeof(CellIndex));
}

// Everything but the cell arrays.
uint64_t MixAllButTheBoard(const FrameInputs& in) {
    const int32_t numbers[] = {in.statusTextShown, in.hoveredCell, in.hoverFromKeyboard};
    const uint64_t h = Mix(MixLooks(in), numbers);
    return Mix(h, in.statusText.data(), in.statusText.size());
}

#ifdef KALVENTIS_CHECK_BOARD_VERSION
constexpr bool checkBoardVersion = true;
#else
constexpr bool checkBoardVersion = false;
#endif
uint64_t paintedBoardReading = 0;

// The signature, checked against the arrays' bytes where the build asks for it.
uint64_t CheckedSignature(const FrameInputs& in) {
    const uint64_t signature = FrameSignature(in);
    if (checkBoardVersion && painted && signature == paintedSignature &&
        BoardReadingSignature(in) != paintedBoardReading) {
        std::fputs("kalventis: the cell arrays changed without a new board version\n", stderr);
        std::abort();
    }
    return signature;
}

}  // namespace

uint64_t FrameSignature(const FrameInputs& in) {
    const uint64_t board[] = {uint64_t(uintptr_t(in.content.data())), in.content.size(),
                              uint64_t(uintptr_t(in.state.data())), in.state.size(), in.boardVersion};
    return Mix(MixAllButTheBoard(in), board);
}

uint64_t BoardReadingSignature(const FrameInputs& in) {
    const uint64_t h = Mix(MixAllButTheBoard(in), in.content.data(), in.content.size_bytes());
    return Mix(h, in.state.data(), in.state.size_bytes());
}

uint64_t FrameSignature() { return FrameSignature(CurrentFrameInputs()); }

bool FrameOutOfDate() {
    return theView.menuBarDirty || !painted || CheckedSignature(CurrentFrameInputs()) != paintedSignature;
}

namespace {

// A tile whose corner lies left of or above the window, or beyond the
// screen, is not drawn: the background shows there.
inline bool TileSkipped(const FrameInputs& in, int32_t sx, int32_t sy) {
    return sx < 0 || sx > in.screenWidth || sy < 0 || sy > in.screenHeight;
}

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
void PaintCells(PaintSurface& surface, const FrameInputs& in, const TileStrip& strip, int32_t count, int32_t tileSize) {
    const int32_t T = FixedT ? FixedT : tileSize;
    const bool marks = in.gameMode == MODE_TUTORIAL || in.gameMode == MODE_EDITOR;
    const bool loaded = strip.width == 10 * T && strip.height == 4 * T;
    const int32_t* cellX = in.layout->cellX.data();
    const int32_t* cellY = in.layout->cellY.data();
    const CellState* cellStates = in.state.data();
    const CellContent* cellContents = in.content.data();
    const int32_t line = in.layout->line;
    const int32_t fullRight = surface.width - T, fullBottom = surface.height - T;
    const TileLookup lookup = MakeTileLookup(in.highlightPossibleBombs, BombsShownIn(in.gameMode));
    std::array<size_t, 40> tileOffset{};
    for (size_t n = 0; n < tileOffset.size(); ++n) tileOffset[n] = (n / 10 * T) * size_t(strip.width) + n % 10 * T;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t sx = cellX[i] - in.scrollX;
        const int32_t sy = cellY[i] - in.scrollY;
        if (TileSkipped(in, sx, sy)) continue;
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
        if (in.gameMode == MODE_TUTORIAL) {
            if (cellState & STATE_TUTORIAL_FRAME) CellFrame(surface, sx, sy, T, line);
        } else {
            if (cellState & STATE_TUTORIAL_FRAME) CellFrame(surface, sx, sy, T, line);
            if (cellState & STATE_TASK_HOVER) DrawSurfaceText(surface, sx, sy, "Z");
            if (cellState & STATE_TASK_LEFT) DrawSurfaceText(surface, sx, sy, "L");
            if (cellState & STATE_TASK_RIGHT) DrawSurfaceText(surface, sx, sy, "R");
        }
    }
}

void PaintBoard(PaintSurface& surface, const FrameInputs& in, int32_t count) {
    const int32_t t = in.layout->tile.tileSize;
    const TileStrip& strip = ScaledStrip(in.tileStyle, in.layout->tile);
    switch (t) {
        case 4: PaintCells<4>(surface, in, strip, count, t); break;
        case 6: PaintCells<6>(surface, in, strip, count, t); break;
        case 8: PaintCells<8>(surface, in, strip, count, t); break;
        case 12: PaintCells<12>(surface, in, strip, count, t); break;
        case 16: PaintCells<16>(surface, in, strip, count, t); break;
        case 24: PaintCells<24>(surface, in, strip, count, t); break;
        case 32: PaintCells<32>(surface, in, strip, count, t); break;
        case 48: PaintCells<48>(surface, in, strip, count, t); break;
        case 64: PaintCells<64>(surface, in, strip, count, t); break;
        default: PaintCells<0>(surface, in, strip, count, t); break;
    }
    TintHoveredBox(surface, in, t);
}

// As wide as at ratio 1, in the board's scaled lines.
int32_t HoverFrameThickness(const FrameInputs& in) {
    return HoverFrameWidth(tileSizeTable[size_t(in.tileChoice)].tileSize) * in.layout->line;
}

void PaintHoverFrame(PaintSurface& surface, const FrameInputs& in) {
    const TileStyleInfo& look = tileStyleInfo[size_t(in.tileStyle)];
    const auto cell = size_t(in.hoveredCell);
    const int32_t tileSize = in.layout->tile.tileSize;
    const int64_t left = int64_t(in.layout->cellX[cell]) - in.scrollX;
    const int64_t top = int64_t(in.layout->cellY[cell]) - in.scrollY;
    // The outermost line has the edge colour.
    const int32_t line = in.layout->line;
    const int32_t width = HoverFrameThickness(in);
    // Over the board only: the status strip covers the cells beneath it.
    PaintSurface board = surface;
    board.height = std::clamp(in.statusTop, 0, surface.height);
    const uint32_t inner = in.hoverFromKeyboard ? CURSOR_COLOUR : look.hover;
    const uint32_t edge = in.hoverFromKeyboard ? CURSOR_EDGE_COLOUR : look.hoverEdge;
    for (int32_t ring = 1; ring <= width; ++ring)
        FrameRectangle(board, left - ring, top - ring, left + tileSize + ring, top + tileSize + ring,
                       ring > width - line ? edge : inner, 1);
}

// The hint's cell tinted green (safe) or red (a bomb), the numbers that
// prove it framed as the tutorial frames its answer.
void PaintHintMark(PaintSurface& surface, const FrameInputs& in, int32_t count) {
    const BoardLayout& layout = *in.layout;
    const int32_t t = layout.tile.tileSize;
    PaintSurface board = surface;
    board.height = std::clamp(in.statusTop, 0, surface.height);
    auto origin = [&](CellIndex cell) {
        return std::pair{int64_t(layout.cellX[size_t(cell)]) - in.scrollX,
                         int64_t(layout.cellY[size_t(cell)]) - in.scrollY};
    };
    auto onScreen = [&](int64_t x, int64_t y) { return x > -t && y > -t && x < board.width && y < board.height; };
    for (CellIndex clue : in.hint->clues) {
        if (clue < 0 || clue >= count) continue;
        const auto [x, y] = origin(clue);
        if (onScreen(x, y)) CellFrame(board, int32_t(x), int32_t(y), t, layout.line);
    }
    if (in.hint->cell < 0 || in.hint->cell >= count) return;
    const auto [x, y] = origin(in.hint->cell);
    if (!onScreen(x, y)) return;
    TintSquare(board, x, y, t, in.hint->bomb ? HINT_BOMB_COLOUR : HINT_SAFE_COLOUR);
    CellFrame(board, int32_t(x), int32_t(y), t, layout.line);
}

// The frames that fall on tiles; the others are part of the background.
void PaintFramesOnTiles(PaintSurface& surface, const FrameInputs& in) {
    const uint32_t colour = tileStyleInfo[size_t(in.tileStyle)].frame;
    for (int level = 4; level >= 1; --level)
        if (LevelFramed(in, level) && FramesOnTiles(in, level)) DrawLevelFrames(surface, in, level, colour);
}

// The cells the frame draws: the shape's, as far as the arrays and the
// layout hold them.
int32_t DrawnCellCount(const FrameInputs& in) {
    const BoardLayout& layout = *in.layout;
    return std::min<int32_t>(
        in.shape.cellCount,
        int32_t(std::min({layout.cellX.size(), layout.cellY.size(), in.state.size(), in.content.size()})));
}

void PaintStatusLine(PaintSurface& surface, const FrameInputs& in) {
    // Down to the bottom of the surface: at a fractional pixel ratio the
    // window's whole logical pixels may give it a device row more than the fit.
    const int64_t bottom = std::max<int64_t>(int64_t(in.statusTop) + in.statusHeight, surface.height);
    FillRect(surface, 0, in.statusTop, std::max(in.windowWidth, surface.width), bottom, STATUS_COLOUR);
    if (!in.statusTextShown) return;
    DrawSurfaceText(surface, DeviceLength(10, surface.pixelRatio), in.statusTop, in.statusText);
}

// The neighbourhood lens over everything else of the board: the panel, the
// frames of its tables, the box's tiles as the board draws them and the
// hovered cell framed as a task is.
void PaintLens(PaintSurface& surface, const FrameInputs& in) {
    PaintSurface board = surface;
    board.height = std::clamp(in.statusTop, 0, surface.height);
    const LensPanel lens = PlaceLens(in, board.width, board.height);
    if (lens.tiles.empty()) return;
    const TileStyleInfo& look = tileStyleInfo[size_t(in.tileStyle)];
    const FrameRect& p = lens.panel;
    FillRect(board, p.left, p.top, p.right, p.bottom, look.background);
    FrameRectangle(board, p.left, p.top, p.right, p.bottom, BLACK, lens.line);
    for (const FrameRect& table : lens.tables)
        FrameRectangle(board, table.left, table.top, table.right, table.bottom, look.frame, lens.line);
    const int32_t t = lens.tileSize;
    const TileStrip& strip = ScaledStrip(in.tileStyle, in.layout->tile);
    const bool loaded = strip.width == 10 * t && strip.height == 4 * t;
    const TileLookup lookup = MakeTileLookup(in.highlightPossibleBombs, BombsShownIn(in.gameMode));
    for (const LensTile& tile : lens.tiles) {
        const auto i = size_t(tile.cell);
        if (loaded && i < in.state.size() && i < in.content.size()) {
            const int32_t n = TileNumber(lookup, in.state[i], in.content[i]);
            BlitTile(strip, board, tile.x, tile.y, n % 10 * t, n / 10 * t, t, t);
        }
        if (tile.cell == in.hoveredCell) CellFrame(board, tile.x, tile.y, t, lens.line);
    }
}

}  // namespace

void PaintFrame(PaintSurface& surface, const FrameInputs& in) {
    if (surface.pixels == nullptr || in.layout == nullptr) return;
    const int32_t count = DrawnCellCount(in);
    PaintBackground(surface, in);
    if (!in.boardHidden) {
        PaintBoard(surface, in, count);
        PaintFramesOnTiles(surface, in);
    }
    if (!in.boardHidden && in.hint != nullptr) PaintHintMark(surface, in, count);
    PaintStatusLine(surface, in);
    if (!in.boardHidden && in.hoveredCell >= 0 && in.hoveredCell < count) PaintHoverFrame(surface, in);
    PaintLens(surface, in);
}

namespace {

// ---------------------------------------------------------------- damage

// The frame the surface shows, as far as the damage needs it: what it was
// drawn from, and the cells as drawn.
struct ShownFrame {
    bool valid = false;
    const uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    uint64_t looks = 0;
    bool stripLoaded = false;
    uint64_t boardVersion = 0;
    CellIndex hoveredCell = NO_CELL;
    bool hoverFromKeyboard = false;
    bool statusTextShown = true;
    std::string statusText;
    std::vector<CellContent> content;
    std::vector<CellState> state;
};
ShownFrame shown;

// More changed tiles than this, or rectangles over more than a quarter of
// the window, and the whole frame is painted: one pass is then cheaper.
constexpr std::size_t MAX_DAMAGED_TILES = 256;

// What changed since the frame shown. Whole: everything is to be painted.
// Cheaper whole: the rectangles are what changed, but they cover so much
// that one pass over the whole frame paints them faster.
struct Damage {
    bool whole = false;
    bool cheaperWhole = false;
    bool statusLine = false;
    std::vector<SurfaceRect> tiles;  // one changed tile each, which covers it
    std::vector<SurfaceRect> parts;  // anything else of the board: hover frames, what the toolkit asked for
};

bool StripLoaded(const FrameInputs& in) {
    const TileStrip& strip = ScaledStrip(in.tileStyle, in.layout->tile);
    const int32_t t = in.layout->tile.tileSize;
    return strip.width == 10 * t && strip.height == 4 * t;
}

// The whole-box tint and the lens change many tiles' worth of pixels with
// every hover: such frames are painted whole.
bool LensOrBoxFollowsTheHover(const FrameInputs& in) {
    const bool lensServes = in.lensShown && in.shape.dimCount >= LENS_MIN_DIMS && in.shape.dimCount <= LENS_MAX_DIMS;
    return in.wholeBoxTinted || lensServes;
}

// Only a board in play or finished is painted in parts: the tutorial's and
// the editor's marks, the hint and a paused game are painted whole.
bool PaintableInParts(const FrameInputs& in) {
    return (in.gameMode == MODE_PLAY || in.gameMode == MODE_FINISHED) && !in.boardHidden && in.hint == nullptr &&
           !LensOrBoxFollowsTheHover(in);
}

SurfaceRect Clipped(int64_t left, int64_t top, int64_t right, int64_t bottom, int32_t width, int32_t height) {
    return {int32_t(std::clamp<int64_t>(left, 0, width)), int32_t(std::clamp<int64_t>(top, 0, height)),
            int32_t(std::clamp<int64_t>(right, 0, width)), int32_t(std::clamp<int64_t>(bottom, 0, height))};
}
bool IsEmpty(const SurfaceRect& r) { return r.left >= r.right || r.top >= r.bottom; }
int64_t AreaOf(const SurfaceRect& r) { return int64_t(r.right - r.left) * (r.bottom - r.top); }

// The board's part of the surface ends where the status strip begins.
int32_t BoardBottom(const FrameInputs& in, int32_t height) { return std::clamp(in.statusTop, 0, height); }

SurfaceRect HoverFrameRect(const FrameInputs& in, CellIndex cell, int32_t width, int32_t height) {
    const int64_t left = int64_t(in.layout->cellX[size_t(cell)]) - in.scrollX;
    const int64_t top = int64_t(in.layout->cellY[size_t(cell)]) - in.scrollY;
    const int32_t ring = HoverFrameThickness(in), t = in.layout->tile.tileSize;
    return Clipped(left - ring, top - ring, left + t + ring, top + t + ring, width, BoardBottom(in, height));
}

// Calls visit(i) for every cell drawn with another tile than in the frame
// shown, until it returns false. Blocks of cells that are alike in both
// are passed over whole.
template <typename Visit>
void ForEachRedrawnCell(const FrameInputs& in, int32_t count, Visit&& visit) {
    constexpr int32_t BLOCK = 64;
    const TileLookup lookup = MakeTileLookup(in.highlightPossibleBombs, BombsShownIn(in.gameMode));
    for (int32_t from = 0; from < count; from += BLOCK) {
        const int32_t to = std::min(count, from + BLOCK);
        const size_t cells = size_t(to - from);
        if (std::memcmp(&in.state[size_t(from)], &shown.state[size_t(from)], cells * sizeof(CellState)) == 0 &&
            std::memcmp(&in.content[size_t(from)], &shown.content[size_t(from)], cells * sizeof(CellContent)) == 0)
            continue;
        for (int32_t i = from; i < to; ++i) {
            const auto k = size_t(i);
            if (TileNumber(lookup, in.state[k], in.content[k]) == TileNumber(lookup, shown.state[k], shown.content[k]))
                continue;
            if (!visit(i)) return;
        }
    }
}

Damage FindDamage(const FrameInputs& in, int32_t width, int32_t height) {
    Damage damage;
    if (!shown.valid || in.layout == nullptr || !PaintableInParts(in) || MixLooks(in) != shown.looks ||
        StripLoaded(in) != shown.stripLoaded || in.content.size() != shown.content.size() ||
        in.state.size() != shown.state.size() || width != shown.width || height != shown.height) {
        damage.whole = true;
        return damage;
    }
    const int32_t count = DrawnCellCount(in);
    const int32_t t = in.layout->tile.tileSize;
    const int32_t bottom = BoardBottom(in, height);
    if (in.boardVersion != shown.boardVersion) {
        ForEachRedrawnCell(in, count, [&](CellIndex i) {
            const int32_t sx = in.layout->cellX[size_t(i)] - in.scrollX;
            const int32_t sy = in.layout->cellY[size_t(i)] - in.scrollY;
            if (TileSkipped(in, sx, sy)) return true;
            const SurfaceRect tile = Clipped(sx, sy, int64_t(sx) + t, int64_t(sy) + t, width, bottom);
            if (!IsEmpty(tile)) damage.tiles.push_back(tile);
            return damage.tiles.size() <= MAX_DAMAGED_TILES;
        });
        if (damage.tiles.size() > MAX_DAMAGED_TILES) {
            damage.whole = true;
            return damage;
        }
    }
    if (in.hoveredCell != shown.hoveredCell || in.hoverFromKeyboard != shown.hoverFromKeyboard) {
        for (const CellIndex cell : {shown.hoveredCell, in.hoveredCell}) {
            if (cell < 0 || cell >= count) continue;
            const SurfaceRect frame = HoverFrameRect(in, cell, width, height);
            if (!IsEmpty(frame)) damage.parts.push_back(frame);
        }
    }
    damage.statusLine = in.statusText != shown.statusText || in.statusTextShown != shown.statusTextShown;
    return damage;
}

// The rectangles the toolkit asks for join the damage: their board parts as
// parts, and the status strip whole where they reach it.
void AddAsked(Damage& damage, const FrameInputs& in, const PaintSurface& surface) {
    if (surface.asked.empty()) {
        damage.whole = true;
        return;
    }
    const int32_t bottom = BoardBottom(in, surface.height);
    int64_t area = 0;
    for (const SurfaceRect& asked : surface.asked) {
        const SurfaceRect all =
            Clipped(asked.left, asked.top, asked.right, asked.bottom, surface.width, surface.height);
        if (IsEmpty(all)) continue;
        area += AreaOf(all);
        if (all.bottom > bottom) damage.statusLine = true;
        const SurfaceRect board = Clipped(all.left, all.top, all.right, all.bottom, surface.width, bottom);
        if (!IsEmpty(board)) damage.parts.push_back(board);
    }
    for (const SurfaceRect& part : damage.parts) area += AreaOf(part);
    if (area * 4 > int64_t(surface.width) * surface.height) damage.cheaperWhole = true;
}

// The rectangles of the damage, the status strip whole among them.
std::vector<SurfaceRect> DamagedRects(const Damage& damage, const FrameInputs& in, int32_t width, int32_t height) {
    if (damage.whole) return {{0, 0, width, height}};
    std::vector<SurfaceRect> rects = damage.tiles;
    rects.insert(rects.end(), damage.parts.begin(), damage.parts.end());
    if (damage.statusLine) rects.push_back({0, BoardBottom(in, height), width, height});
    return rects;
}

// Calls visit(i, sx, sy) once for every drawn tile that reaches into the
// rectangle, at its place on the surface. Every tile pixel belongs to its
// cell, and tiles are at least as wide as the steps between the points
// tried, so each such tile holds one of them.
template <typename Visit>
void ForEachTileIn(const FrameInputs& in, int32_t count, const SurfaceRect& r, Visit&& visit) {
    const int32_t t = in.layout->tile.tileSize;
    std::vector<CellIndex> cells;
    auto steps = [t](int32_t from, int32_t to) {
        std::vector<int32_t> at;
        for (int32_t v = from; v < to; v += t) at.push_back(v);
        at.push_back(to - 1);
        return at;
    };
    const std::vector<int32_t> xs = steps(r.left, r.right), ys = steps(r.top, r.bottom);
    for (const int32_t y : ys)
        for (const int32_t x : xs) {
            const CellCoord c = CellCoordAt(*in.layout, in.shape, int64_t(x) + in.scrollX, int64_t(y) + in.scrollY);
            if (c[0] == NO_CELL) continue;
            bool inside = true;
            for (int d = 0; d < MAX_DIMS; ++d) inside = inside && c[d] >= 0 && c[d] < in.shape.sizes[d];
            const CellIndex i = inside ? CoordToIndex(in.shape, c) : NO_CELL;
            if (i >= 0 && i < count) cells.push_back(i);
        }
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    for (const CellIndex i : cells) {
        const int32_t sx = in.layout->cellX[size_t(i)] - in.scrollX;
        const int32_t sy = in.layout->cellY[size_t(i)] - in.scrollY;
        if (TileSkipped(in, sx, sy)) continue;
        if (sx >= r.right || sy >= r.bottom || int64_t(sx) + t <= r.left || int64_t(sy) + t <= r.top) continue;
        visit(i, sx, sy);
    }
}

// The whole frame's pixels inside one rectangle of the board's part: the
// frame drawn onto a surface that is only this rectangle, moved so that
// everything lands where it lands in the whole frame. A rectangle that one
// tile covers needs no background beneath it.
void PaintPart(PaintSurface& surface, const FrameInputs& in, FrameInputs& moved, const SurfaceRect& r, bool tileCovers,
               int32_t count) {
    PaintSurface part = surface;
    part.pixels = surface.pixels + size_t(r.top) * size_t(surface.stride) + size_t(r.left);
    part.width = r.right - r.left;
    part.height = r.bottom - r.top;
    moved.scrollX = in.scrollX + r.left;
    moved.scrollY = in.scrollY + r.top;
    moved.statusTop = in.statusTop - r.top;
    if (!tileCovers) PaintBackground(part, moved);
    const int32_t t = in.layout->tile.tileSize;
    const TileStrip& strip = ScaledStrip(in.tileStyle, in.layout->tile);
    const TileLookup lookup = MakeTileLookup(in.highlightPossibleBombs, BombsShownIn(in.gameMode));
    if (StripLoaded(in))
        ForEachTileIn(in, count, r, [&](CellIndex i, int32_t sx, int32_t sy) {
            const int32_t tile = TileNumber(lookup, in.state[size_t(i)], in.content[size_t(i)]);
            BlitTile(strip, part, sx - r.left, sy - r.top, tile % 10 * t, tile / 10 * t, t, t);
        });
    PaintFramesOnTiles(part, moved);
    if (in.hoveredCell >= 0 && in.hoveredCell < count) PaintHoverFrame(part, moved);
}

void PaintDamage(PaintSurface& surface, const FrameInputs& in, const Damage& damage) {
    const int32_t count = DrawnCellCount(in);
    FrameInputs moved = in;
    for (const SurfaceRect& tile : damage.tiles) PaintPart(surface, in, moved, tile, true, count);
    for (const SurfaceRect& part : damage.parts) PaintPart(surface, in, moved, part, false, count);
    if (damage.statusLine) PaintStatusLine(surface, in);
}

void RememberShown(const FrameInputs& in, const PaintSurface& surface, bool whole) {
    const bool cellsChanged = whole || !shown.valid || in.boardVersion != shown.boardVersion;
    shown.valid = in.layout != nullptr;
    shown.pixels = surface.pixels;
    shown.width = surface.width;
    shown.height = surface.height;
    shown.stride = surface.stride;
    if (!shown.valid) return;
    shown.looks = MixLooks(in);
    shown.stripLoaded = StripLoaded(in);
    shown.boardVersion = in.boardVersion;
    shown.hoveredCell = in.hoveredCell;
    shown.hoverFromKeyboard = in.hoverFromKeyboard;
    shown.statusTextShown = in.statusTextShown;
    shown.statusText = in.statusText;
    if (!cellsChanged) return;
    shown.content.assign(in.content.begin(), in.content.end());
    shown.state.assign(in.state.begin(), in.state.end());
}

}  // namespace

std::vector<SurfaceRect> FrameDamage() {
    const FrameInputs in = CurrentFrameInputs();
    const int32_t width = shown.valid ? shown.width : in.windowWidth;
    const int32_t height = shown.valid ? shown.height : in.windowHeight;
    std::vector<SurfaceRect> rects = DamagedRects(FindDamage(in, width, height), in, width, height);
    // A frame out of date with nothing to show (the menu bar's redraw) is
    // still painted: the status strip is the cheapest part to paint.
    if (rects.empty()) rects.push_back({0, BoardBottom(in, height), width, height});
    return rects;
}

void PaintWindow(PaintSurface& surface) {
    if (surface.pixels == nullptr) return;
    const FrameInputs inputs = CurrentFrameInputs();
    paintedSignature = CheckedSignature(inputs);
    if (checkBoardVersion) paintedBoardReading = BoardReadingSignature(inputs);
    painted = true;
    Damage damage;
    damage.whole = !surface.holdsLastFrame || surface.pixels != shown.pixels || surface.stride != shown.stride;
    if (!damage.whole) {
        damage = FindDamage(inputs, surface.width, surface.height);
        if (!damage.whole) AddAsked(damage, inputs, surface);
    }
    // The whole frame draws the same pixels as the damage's parts where
    // they lie, and leaves the others as they are.
    if (damage.whole || damage.cheaperWhole)
        PaintFrame(surface, inputs);
    else
        PaintDamage(surface, inputs, damage);
    surface.painted = DamagedRects(damage, inputs, surface.width, surface.height);
    RememberShown(inputs, surface, damage.whole);
    if (theView.menuBarDirty) {
        theView.menuBarDirty = false;
        RedrawMenuBar();
    }
}

bool ClockShown() { return theGame.mode == MODE_PLAY && theGame.levelId >= 0; }

std::string StatusText() {
    std::string text;
    if (theGame.paused)
        text = FormatGameTime(theGame.elapsedMs) + "   " + GetText(TEXT_PAUSED) + "   ";
    else if (ClockShown())
        text = FormatGameTime(theGame.elapsedMs) + "       ";
    else if (theGame.mode == MODE_FINISHED)
        text = GetText(TEXT_GAME_OVER) + "    ";
    text += GetText(TEXT_BOMBS_WORD) + " " + GetText(TEXT_STATUS_TOTAL) + std::to_string(theGame.counters.bombCount) +
            ", " + GetText(TEXT_STATUS_FLAGGED) + std::to_string(theGame.counters.flagCount) + ", " +
            GetText(TEXT_STATUS_EXPLODED) + std::to_string(theGame.counters.explodedCount);
    text += theGame.counters.explodedCount > 0 ? " :-(" : " :-)";
    return text;
}

namespace {

// Where the highlight bits stand since the last UpdateHover: only in the
// box round centre, or nowhere (NO_CELL), in the field of these cells.
// Unknown (cells nullptr) at the start and after every new layout, which
// comes with every new field: a field from a file may carry them anywhere.
struct HighlightPlace {
    const CellState* cells = nullptr;
    std::size_t cellCount = 0;
    CellIndex centre = NO_CELL;
};
HighlightPlace highlightPlace;

// Clears every highlight bit, walking only the last box where that is known
// and smaller than a quarter of the field (a larger one is cleared faster
// with the whole field, in one straight run).
void ClearHighlights() {
    const HighlightPlace place = highlightPlace;
    const bool known =
        place.cells != nullptr && place.cells == theGame.state.data() && place.cellCount == theGame.state.size();
    if (known && place.centre == NO_CELL) return;
    if (known && IsCellIndex(place.centre)) {
        const CellCoord centre = IndexToCoord(place.centre);
        if (BoxCellCount(BoxAround(centre)) * 4 < theGame.shape.cellCount) {
            CellState* cells = theGame.state.data();
            CellState found = 0;
            ForEachInBox(centre, [cells, &found](CellIndex w) {
                found |= cells[w];
                cells[w] &= CellState(~STATE_HIGHLIGHT);
            });
            if ((found & STATE_HIGHLIGHT) != 0) BoardChanged();
            return;
        }
    }
    ClearStateBits(STATE_HIGHLIGHT);
}

}  // namespace

void ForgetHighlightPlace() { highlightPlace = HighlightPlace{}; }

namespace {

// The hover's marks in the box round the hovered open number, counted.
// Over the box marked last time (the hover stayed on its cell; a move may
// have changed the box) one walk sets each cell's bit as it is to be, so
// the board changes only where a bit does.
void MarkHoveredBox(bool markedBefore) {
    // Without branches: the cells of a box are flagged, closed or open in
    // no order a predictor could learn.
    int32_t flagged = 0, closed = 0;
    CellState changed = 0;
    CellState* cells = theGame.state.data();
    const CellState keep = markedBefore ? CellState(~STATE_HIGHLIGHT) : CellState(~0);
    // From the index, not hoveredCoord: a stale coordinate could walk outside the field.
    ForEachInBox(IndexToCoord(theView.hoveredCell), [&](CellIndex w) {
        CellState& s = cells[w];
        const int32_t known = (s & (STATE_FLAG | STATE_EXPLODED)) != 0;
        const int32_t unknown = !known & ((s & STATE_OPENED) == 0);
        const auto marked = CellState((s & keep) | (STATE_HIGHLIGHT * (known | unknown)));
        changed |= marked ^ s;
        s = marked;
        flagged += known;
        closed += unknown;
    });
    if (changed != 0) BoardChanged();
    theView.hoverFlagged = flagged;
    theView.hoverClosed = closed;
}

}  // namespace

void UpdateHover() {
    theView.hoverFlagged = 0;
    theView.hoverClosed = 0;
    const bool marks = IsCellIndex(theView.hoveredCell) &&
                       theGame.content[std::size_t(theView.hoveredCell)] != CONTENT_BOMB &&
                       (theGame.state[std::size_t(theView.hoveredCell)] & STATE_OPENED) != 0;
    const bool sameBox = marks && highlightPlace.cells == theGame.state.data() &&
                         highlightPlace.cellCount == theGame.state.size() &&
                         highlightPlace.centre == theView.hoveredCell;
    if (!sameBox) ClearHighlights();
    highlightPlace = {theGame.state.data(), theGame.state.size(), NO_CELL};
    if (!marks) return;
    MarkHoveredBox(sameBox);
    highlightPlace.centre = theView.hoveredCell;
}
