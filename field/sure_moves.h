// The sure conclusions a player can draw from the open numbers: the two
// counting rules on one number, then the pair of numbers where one sees all
// closed cells of the other and one more (the 1-1 and 1-2 patterns). The tutorial shows one as its answer
// and proves with them that a board can be solved without guessing.
#pragma once

#include <optional>
#include <vector>

#include "field/field.h"

struct SureMove {
    std::vector<CellIndex> clues;  // the open numbers that prove it
    std::vector<CellIndex> cells;  // the closed, unflagged cells it settles
    bool bombs = false;            // true: every cell is a bomb; false: every cell is safe
};

// The first sure move in cell order, one-number rules before pairs; none
// when the numbers settle nothing (a wrong flag may mislead them).
std::optional<SureMove> FindSureMove();
