// Where every cell of the N-dimensional field sits on the flat board: nested
// 2-D tables, odd dimensions to the right, even ones downwards, each table
// with a margin all round. Also the inverse question for the mouse.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "field/field.h"
#include "platform/platform.h"
#include "view/device_pixels.h"
#include "view/tile_table.h"

// The surface's rectangle, here in board pixels.
using FrameRect = SurfaceRect;

// The frames of one table level, [column][row].
struct TableFrames {
    int32_t columns = 1;
    int32_t rows = 1;
    std::vector<FrameRect> rects = std::vector<FrameRect>(1);
    const FrameRect& At(int32_t column, int32_t row) const {
        return rects[std::size_t(column) * std::size_t(rows) + std::size_t(row)];
    }
};

// Tables of 2, 4, 6 and 8 dimensions have frames; the board itself has none.
constexpr int TABLE_FRAME_LEVELS = 4;

// The width and height of every table level and of the whole board.
struct BoardSizes {
    std::array<int32_t, MAX_DIMS> blockSize{};
    int32_t width = 0;
    int32_t height = 0;
};
BoardSizes MeasureBoard(const FieldShape& shape, int32_t tileSize, int32_t tileGap);

struct BoardLayout {
    // In the player's pixels, as saved games keep them.
    std::array<int32_t, MAX_DIMS> blockSize{};
    int32_t boardWidth = 0;
    int32_t boardHeight = 0;
    // Everything below is in device pixels, the board as drawn and hit: the
    // tile scale in force, the gap and frame lines scaled with the tile, and
    // the sizes above measured with them. At ratio 1 they are the same.
    TileScale tile;
    int32_t gap = 1;
    int32_t line = 1;
    BoardSizes device;
    // Tile origins by CellIndex. 32 bits: a custom level at 32-pixel tiles
    // can be far wider than 32767 pixels.
    std::vector<int32_t> cellX;
    std::vector<int32_t> cellY;
    TableFrames frames2D;
    TableFrames frames4D;
    TableFrames frames6D;
    TableFrames frames8D;
    // The frames of table level 1 ... TABLE_FRAME_LEVELS (2-D ... 8-D tables).
    const TableFrames& Frames(int level) const {
        const std::array<const TableFrames*, TABLE_FRAME_LEVELS> levels{&frames2D, &frames4D, &frames6D, &frames8D};
        return *levels[std::size_t(level - 1)];
    }
    TableFrames& Frames(int level) { return const_cast<TableFrames&>(std::as_const(*this).Frames(level)); }
};

// Number of table levels, the board itself included (2 ... 5).
int32_t TableDepth(int32_t dimCount);
constexpr TileSizeChoice NO_TILE_OVERRIDE = -1;
constexpr TileSizeChoice NO_TILE_CAP = TILE_SIZE_COUNT - 1;
// The size in force: the tutorial's, or the player's for this dimension
// count, at most the cap.
TileSizeChoice CurrentTileChoice();
int32_t CurrentTileSize();
int32_t CurrentTileGap();

// Lays out the current field for the screen's pixel ratio, then its frames,
// then fits the window.
void ComputeLayout();
// The same without the fit, for a given ratio.
void LayOutBoard(double pixelRatio);
void ComputeFrames();

// Where the frames of one table level lie along one axis, board pixels, end
// exclusive: one span per column (axis 0) or row (axis 1) of tables of that
// level across the whole board.
struct FrameSpan {
    int64_t from = 0;
    int64_t to = 0;
    bool operator==(const FrameSpan&) const = default;
};
// The spans of every table of level 1 ... 4 (2-D ... 8-D tables) that reach
// into [visibleFrom, visibleTo), in board order. The grids hold only the
// tables inside the first table of each enclosing level; the others are the
// same rectangles moved on by the enclosing tables' block sizes. Tables
// outside the range are skipped a whole enclosing table at a time, so the
// cost follows what is visible, not the board.
void VisibleFrameSpans(const BoardLayout& layout, const FieldShape& shape, int level, int axis, int64_t visibleFrom,
                       int64_t visibleTo, std::vector<FrameSpan>& spans);
// Of the board in play.
void VisibleFrameSpans(int level, int axis, int64_t visibleFrom, int64_t visibleTo, std::vector<FrameSpan>& spans);
// The cell a device pixel of the board belongs to (a pixel of a table's
// margin may belong to a tile beside it); entry 0 is -2 for none.
CellCoord CellCoordAt(const BoardLayout& layout, const FieldShape& shape, int64_t x, int64_t y);
// The same on the board in play; also writes hoveredCoord, hoveredCell.
CellIndex HitTest(int32_t x, int32_t y);
