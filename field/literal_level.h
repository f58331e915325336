// Level generation exactly as the rules state it: one walk of the whole box
// per bomb and per empty cell. Far too slow in many dimensions, kept as the
// oracle for the game's dimension-by-dimension passes (tests and benchmark).
#pragma once

#include <vector>

#include "field/level.h"

// The box walk as the rules state it: an odometer over the coordinates, each
// visited cell's index computed from its coordinate. The oracle of the
// game's stride walk, ForEachInBox.
template <typename Visit>
void LiteralForEachInBox(const FieldShape& shape, const CellCoord& centre, Visit&& visit) {
    const NeighbourBox box = BoxAround(shape, centre);
    CellCoord w = box.low;
    for (;;) {
        visit(CoordToIndex(shape, w));
        w[0] += 1;
        for (int d = 0; d < MAX_DIMS - 1; ++d) {
            if (w[d] == box.high[d]) {
                w[d] = box.low[d];
                w[d + 1] += 1;
            }
        }
        if (w[MAX_DIMS - 1] == box.high[MAX_DIMS - 1]) return;
    }
}

// Marks each cell in turn as a bomb and adds one to every other cell of its
// box that is not a bomb. The draft must be freshly prepared.
void LiteralAddBombs(LevelDraft& draft, const std::vector<CellIndex>& bombs);
// Clamps bombCount, then draws each bomb (one draw per dimension, drawing
// again on a cell that already holds one) and adds it as above.
void LiteralPlaceBombs(LevelDraft& draft);
// Walks all cells in linear order; every cell with count 0 opens each cell of
// its box that is neither a bomb nor open yet.
void LiteralPreOpen(LevelDraft& draft);
