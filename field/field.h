// The one current field: its shape, the per-cell arrays, the counters,
// and the small walks every other subsystem uses.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int MAX_DIMS = 10;

using CellIndex = int32_t;     // -2 stands for no cell
using CellContent = uint16_t;  // CONTENT_BOMB or the bomb count of the neighbour box
using CellState = uint16_t;    // bit set, see STATE_*
using CellCoord = std::array<int32_t, MAX_DIMS>;

constexpr CellIndex NO_CELL = -2;
constexpr CellContent CONTENT_BOMB = 0xFFFF;

constexpr CellState STATE_OPENED = 0x0001;
constexpr CellState STATE_FLAG = 0x0002;
constexpr CellState STATE_QUESTION = 0x0004;
constexpr CellState STATE_HIGHLIGHT = 0x0008;
constexpr CellState STATE_TUTORIAL_FRAME = 0x0010;
constexpr CellState STATE_TASK_HOVER = 0x0100;
constexpr CellState STATE_TASK_LEFT = 0x0200;
constexpr CellState STATE_TASK_RIGHT = 0x0400;
constexpr CellState STATE_EXPLODED = 0x1000;
constexpr CellState STATE_TASK_MASK = STATE_TASK_HOVER | STATE_TASK_LEFT | STATE_TASK_RIGHT;
// Every bit the game knows; a loaded file may carry no other.
constexpr CellState STATE_KNOWN_BITS = STATE_OPENED | STATE_FLAG | STATE_QUESTION | STATE_HIGHLIGHT |
                                       STATE_TUTORIAL_FRAME | STATE_TASK_MASK | STATE_EXPLODED;

struct FieldShape {
    int32_t dimCount = 2;
    std::array<int32_t, MAX_DIMS> sizes{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::array<int32_t, MAX_DIMS> strides{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int32_t cellCount = 800;
};

struct FieldCounters {
    int32_t bombCount = 10;
    int32_t closedCount = 800;
    int32_t explodedCount = 0;
    int32_t flagCount = 0;
};

// Moves with every change of the cell arrays, so the painter knows the board
// changed without reading them. The setters below move it themselves; code
// that writes the arrays otherwise (a new field) calls BoardChanged after.
uint64_t BoardVersion();
void BoardChanged();
// Moves with BoardChanged only: the setters change states, never content,
// which a game changes only with a whole new field. What keeps a copy of
// the content (the game record's) copies it again when this moved.
uint64_t ContentVersion();
// The cell's state; a change only when it differs.
void SetCellState(CellIndex index, CellState cellState);
// Clears the bits in every cell; a change only when one was set.
void ClearStateBits(CellState bits);

// Reads the ten sizes; writes strides and cellCount; zeroes both arrays;
// closedCount = cellCount.
void ComputeShape();
// Strides and cellCount of any shape from its sizes (level generation builds
// its attempts apart from the field in play).
void ComputeStrides(FieldShape& shape);
// 0 <= index < cellCount and the arrays hold the cell.
bool IsCellIndex(CellIndex index);

// The walks over any shape; the overloads without a shape use fieldShape.
CellIndex CoordToIndex(const FieldShape& shape, const CellCoord& coord);
CellCoord IndexToCoord(const FieldShape& shape, CellIndex index);
bool NextCoord(const FieldShape& shape, CellCoord& coord);
CellIndex CoordToIndex(const CellCoord& coord);
CellCoord IndexToCoord(CellIndex index);
// One odometer step through all cells, dimension 1 fastest.
bool NextCoord(CellCoord& coord);
// Every closed cell is a bomb.
bool IsWon();
// The cell's coordinates as the player reads them, from 1: "[3,5]" in 2-D.
std::string CellName(const FieldShape& shape, CellIndex index);

constexpr CellCoord NoCellCoord() { return {-2, -2, -2, -2, -2, -2, -2, -2, -2, -2}; }

// The clipped 3 x 3 x ... box around a centre cell, centre included,
// visited in increasing CellIndex order.
struct NeighbourBox {
    CellCoord low{};
    CellCoord high{};  // exclusive
};
NeighbourBox BoxAround(const CellCoord& centre);
NeighbourBox BoxAround(const FieldShape& shape, const CellCoord& centre);
// How many cells the box holds, centre included.
int32_t BoxCellCount(const NeighbourBox& box);

// The index steps by strides: one addition per visited cell, and the
// dimensions the box spans only one cell of (every dimension of size 1)
// take no part in the walk at all. Any box inside the field may be walked,
// not only the one around a cell; an empty box visits nothing.
template <typename Visit>
void ForEachInBox(const FieldShape& shape, const NeighbourBox& box, Visit&& visit) {
    for (int d = 0; d < MAX_DIMS; ++d)
        if (box.high[d] <= box.low[d]) return;
    std::array<int32_t, MAX_DIMS> extent{}, stride{}, step{};
    int spanned = 0;
    CellIndex index = 0;
    for (int d = 0; d < MAX_DIMS; ++d) {
        index += box.low[d] * shape.strides[d];
        if (box.high[d] - box.low[d] < 2) continue;
        extent[spanned] = box.high[d] - box.low[d];
        stride[spanned] = shape.strides[d];
        ++spanned;
    }
    if (spanned == 0) {
        visit(index);
        return;
    }
    // The first spanned dimension as a plain run. The starts of the runs
    // over the next few dimensions come from a small table, so that the
    // odometer over the rest turns once per table, not once per run: a 10-D
    // box is 19,683 runs of three cells.
    constexpr int32_t MAX_TABLED_RUNS = 64;
    std::array<CellIndex, MAX_TABLED_RUNS> runStart{};
    int32_t runs = 1;
    int tabled = 1;
    for (; tabled < spanned && runs * extent[tabled] <= MAX_TABLED_RUNS; ++tabled) {
        for (int32_t k = 1; k < extent[tabled]; ++k)
            for (int32_t j = 0; j < runs; ++j)
                runStart[std::size_t(k * runs + j)] = runStart[std::size_t(j)] + k * stride[tabled];
        runs *= extent[tabled];
    }
    for (;;) {
        for (int32_t r = 0; r < runs; ++r) {
            CellIndex cell = index + runStart[std::size_t(r)];
            for (int32_t k = 0; k < extent[0]; ++k, cell += stride[0]) visit(cell);
        }
        int d = tabled;
        for (; d < spanned; ++d) {
            index += stride[d];
            if (++step[d] < extent[d]) break;
            index -= extent[d] * stride[d];
            step[d] = 0;
        }
        if (d == spanned) return;
    }
}

template <typename Visit>
void ForEachInBox(const FieldShape& shape, const CellCoord& centre, Visit&& visit) {
    ForEachInBox(shape, BoxAround(shape, centre), visit);
}
