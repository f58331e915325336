/*
 * Keeps the cells of the one game in play in flat arrays and translates between a cell's index and
 * its ten coordinates. The strides derived from the sizes drive every translation, so they must be
 * computed before any walk. Changes to the cells move version counters, which lets a reader notice
 * a change without comparing arrays.
 */
#include "field/field.h"

#include <algorithm>
#include <cstddef>

#include "field/game.h"

Game theGame;

namespace {

uint64_t boardVersion = 0;
uint64_t contentVersion = 0;

}  // namespace

uint64_t BoardVersion() { return boardVersion; }
void BoardChanged() {
    ++boardVersion;
    ++contentVersion;
}
uint64_t ContentVersion() { return contentVersion; }

// The index is not checked here, so it must already be one the arrays hold.
void SetCellState(CellIndex index, CellState cellState) {
    CellState& cell = theGame.state[static_cast<std::size_t>(index)];
    if (cell == cellState) return;
    cell = cellState;
    ++boardVersion;
}

void ClearStateBits(CellState bits) {
    CellState found = 0;
    for (CellState& cell : theGame.state) {
        // Gathers the old bits during the same pass, so the version moves at most once however
        // many cells change.
        found |= cell;
        cell = static_cast<CellState>(cell & ~bits);
    }
    if ((found & bits) != 0) ++boardVersion;
}

// Each stride is the product of the sizes before it: sizes 30, 20, 1... give strides 1, 30, 600...
// and 600 cells. The product must fit in int32_t.
void ComputeStrides(FieldShape& shape) {
    shape.strides[0] = 1;
    for (int d = 1; d < MAX_DIMS; ++d) shape.strides[d] = shape.strides[d - 1] * shape.sizes[d - 1];
    shape.cellCount = shape.strides[MAX_DIMS - 1] * shape.sizes[MAX_DIMS - 1];
}

void ComputeShape() {
    ComputeStrides(theGame.shape);
    const auto cells = static_cast<std::size_t>(theGame.shape.cellCount);
    theGame.content.assign(cells, 0);
    theGame.state.assign(cells, 0);
    BoardChanged();
    // The other counters keep their values; the caller sets them.
    theGame.counters.closedCount = theGame.shape.cellCount;
}

bool IsCellIndex(CellIndex index) {
    // The arrays are checked too: before the first level the counters hold
    // start values that no array backs.
    return index >= 0 && index < theGame.shape.cellCount && static_cast<std::size_t>(index) < theGame.content.size() &&
           static_cast<std::size_t>(index) < theGame.state.size();
}

CellIndex CoordToIndex(const FieldShape& shape, const CellCoord& coord) {
    if (coord[0] == NO_CELL) return NO_CELL;
    CellIndex index = 0;
    for (int d = 0; d < MAX_DIMS; ++d) index += coord[d] * shape.strides[d];
    return index;
}

CellCoord IndexToCoord(const FieldShape& shape, CellIndex index) {
    if (index < 0 || index >= shape.cellCount) return NoCellCoord();
    CellCoord coord{};
    // Goes from the largest stride down, each remainder passing to the next: with strides 1 and
    // 30, index 65 gives 65 / 30 = 2, remainder 5, so (5, 2).
    for (int d = MAX_DIMS - 1; d >= 0; --d) {
        coord[d] = index / shape.strides[d];
        index %= shape.strides[d];
    }
    return coord;
}

bool NextCoord(const FieldShape& shape, CellCoord& coord) {
    coord[0] += 1;
    for (int d = 0; d < MAX_DIMS - 1; ++d) {
        if (coord[d] >= shape.sizes[d]) {
            coord[d] = 0;
            coord[d + 1] += 1;
        }
    }
    // The last dimension is never wrapped, so its overrun marks the end and leaves coord outside
    // the field.
    return coord[MAX_DIMS - 1] < shape.sizes[MAX_DIMS - 1];
}

NeighbourBox BoxAround(const FieldShape& shape, const CellCoord& centre) {
    NeighbourBox box;
    for (int d = 0; d < MAX_DIMS; ++d) {
        box.low[d] = std::max(centre[d] - 1, 0);
        // The bound is exclusive, hence + 2: centre 0 in size 30 spans 0 to 2, two cells.
        box.high[d] = std::min(centre[d] + 2, shape.sizes[d]);
    }
    return box;
}

int32_t BoxCellCount(const NeighbourBox& box) {
    int32_t cells = 1;
    for (int d = 0; d < MAX_DIMS; ++d) cells *= box.high[d] - box.low[d];
    return cells;
}

CellIndex CoordToIndex(const CellCoord& coord) { return CoordToIndex(theGame.shape, coord); }
CellCoord IndexToCoord(CellIndex index) { return IndexToCoord(theGame.shape, index); }
bool NextCoord(CellCoord& coord) { return NextCoord(theGame.shape, coord); }
NeighbourBox BoxAround(const CellCoord& centre) { return BoxAround(theGame.shape, centre); }

std::string CellName(const FieldShape& shape, CellIndex index) {
    const CellCoord coord = IndexToCoord(shape, index);
    if (coord[0] == NO_CELL) return {};
    std::string text = "[";
    for (int d = 0; d < shape.dimCount && d < MAX_DIMS; ++d) {
        if (d > 0) text += ',';
        text += std::to_string(coord[std::size_t(d)] + 1);
    }
    return text + "]";
}

// Exploded bombs are added to the closed cells: with 10 bombs and 2 exploded, 8 closed cells win.
bool IsWon() { return theGame.counters.closedCount + theGame.counters.explodedCount <= theGame.counters.bombCount; }
