// What the hint tells the player about the position in play: first a flag
// that the numbers prove wrong, then one cell that is certainly safe (or,
// when none is, a certain bomb without a flag), each with the open numbers
// that prove it; when nothing is certain, that a guess is needed now, and
// the cell least likely to hold a bomb.
#pragma once

#include <optional>
#include <vector>

#include "field/solver.h"

enum class HintKind : uint8_t {
    WrongFlag,  // cell holds a flag and is certainly safe
    SafeCell,
    BombCell,         // no cell is safe; this one is a bomb and has no flag
    GuessNeeded,      // cell is the safest guess
    NumbersDisagree,  // no bomb layout fits what is seen (a hand-made file)
    NothingLeft,      // no closed cell that is not known
};

struct Hint {
    HintKind kind = HintKind::NothingLeft;
    CellIndex cell = NO_CELL;
    std::vector<CellIndex> clues;  // the numbers that prove it, in cell order
    bool usesBombCount = false;
    // GuessNeeded: the share of agreeing layouts with a bomb at the cell,
    // when the exact count finished (otherwise the cell is an estimate).
    std::optional<double> bombChance;
};

Hint FindHint(const FieldSight& sight, const SolverLimits& limits = {});
