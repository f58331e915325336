// What can be known for certain from what the player sees: the open numbers,
// the exploded bombs and the bomb count. The player's flags are not trusted
// (a flag may be wrong), unless a board asks for it.
//
// The analysis works in three stages, each sound on its own:
//  1. the two counting rules on one number (all its bombs found: the rest is
//     safe; as many closed cells as bombs: all are bombs);
//  2. the rules on two overlapping numbers (one sees all closed cells of the
//     other and more; or one needs so many bombs outside the other that the
//     other has none left outside the overlap);
//  3. an exact count of every bomb layout over the closed cells next to
//     numbers, split into groups that share no number and bounded in time,
//     with the total bomb count tying the groups and the far cells together.
// When the count finishes, the certain cells are exactly those that are the
// same in every layout that agrees with the numbers and the bomb count.
//
// The rules are sparse: each number keeps the count of its closed cells and
// of its bombs among them, taken for the whole field in one sweep per
// dimension and lowered as cells are settled; a number's box is walked only
// when a rule settles its cells, and a pair is tried only between numbers
// whose boxes hold the same cells but for a few. The rules run under a time
// bound of their own, so that a hint answers on a 10-D board as well.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "field/field.h"

// What one analysis reads. The content of a cell is read only where the cell
// is open; what lies under closed cells stays unknown to the solver.
struct FieldSight {
    const FieldShape& shape;
    const std::vector<CellContent>& content;
    const std::vector<CellState>& state;
    int32_t bombCount = 0;
    // A board where a wrong flag cannot be set (the tutorial refuses one)
    // may count its flags as found bombs.
    bool trustFlags = false;
    // Without it the numbers alone count, and the far cells stay unsettled.
    bool useBombCount = true;
};
// The field in play, flags not trusted.
FieldSight SightOfPlay();

enum class SolverRule : uint8_t {
    OneNumber,   // the counting rules on one number
    TwoNumbers,  // the rules on two overlapping numbers
    ExactCount,  // every layout of a group of closed cells agrees
    BombCount,   // the bombs left are none, or as many as the closed cells
};

// One certain cell and why.
struct CertainCell {
    CellIndex cell = NO_CELL;
    bool bomb = false;
    SolverRule rule = SolverRule::OneNumber;
    // The open numbers that prove it (with the cells settled before it, their
    // numbers too), in cell order. Empty when the bomb count alone settles it.
    std::vector<CellIndex> clues;
    // The total bomb count was needed as well.
    bool usesBombCount = false;
};

struct CellChance {
    CellIndex cell = NO_CELL;
    double bomb = 0.0;  // the share of agreeing layouts with a bomb here
};

struct SolverLimits {
    // The rules stop after this long, whatever they have found by then.
    std::chrono::microseconds rulesTime{20000};
    // The exact count gives up on a group after this long.
    std::chrono::microseconds exactCountTime{20000};
    bool exactCount = true;
    // For a hint: the rules stop at the first safe cell once every flag is
    // settled (or at a flag found wrong), and nothing is counted.
    bool stopAtSafeCell = false;
};

struct FieldAnalysis {
    // Every cell found certain, in cell order; without contradiction all of
    // them are certain in every layout that agrees with what is seen.
    std::vector<CertainCell> certain;
    // The exact count finished for every group: `certain` holds every certain
    // cell, and `chances` the bomb share of every closed cell next to a number.
    bool complete = false;
    // The rules ran out of time before they had settled all they could.
    bool rulesBoundHit = false;
    // The exact count gave up: its time bound stopped some group, or the
    // numbers see too many closed cells to be counted at all.
    bool timeBoundHit = false;
    // No layout agrees with the numbers (only a tampered file gives one).
    bool contradiction = false;
    std::vector<CellChance> chances;  // in cell order; empty unless complete
    // The bomb share of each closed cell away from every number, when complete
    // and such cells exist.
    std::optional<double> farCellChance;
    // Closed cells away from every number, in cell order, when counted.
    std::vector<CellIndex> farCells;
    // When not complete: the cell not settled that looks safest, with an
    // estimate of its bomb share (the most any number around it demands).
    CellChance safestLooking;

    const CertainCell* Find(CellIndex cell) const;
};

FieldAnalysis AnalyseField(const FieldSight& sight, const SolverLimits& limits = {});

// Bounds no small board comes near: for judging a move, and for data that
// must come out the same however busy the machine is.
SolverLimits ExactLimits();

// What the visible position settles about one cell.
enum class Certainty : uint8_t { Unsettled, Safe, Bomb };
Certainty CertaintyOf(const FieldAnalysis& analysis, CellIndex cell);

// Whether opening (or flagging) one cell is certain from the visible position
// alone. Exact wherever the count finishes, as it does at once on small boards.
bool IsOpeningCertain(const FieldSight& sight, CellIndex cell);
bool IsFlaggingCertain(const FieldSight& sight, CellIndex cell);

// ---------------------------------------------------------------------------
// The rules' building blocks, shared with the tutorial's sure moves.

// What the solver counts as a found bomb (exploded, and flagged when flags
// are trusted) and as not known (closed and not found).
bool IsKnownBomb(const FieldSight& sight, CellIndex cell);
bool IsUnknown(const FieldSight& sight, CellIndex cell);

// An open number with the closed cells around it that are not yet known, and
// how many of its bombs are still among them.
struct SolverClue {
    CellIndex cell = NO_CELL;
    std::vector<CellIndex> closed;  // in cell order
    int32_t missing = 0;
};

// Every open number with at least one closed cell around it that is not
// known, in cell order. Known bombs: exploded cells, and flags when trusted.
std::vector<SolverClue> VisibleClues(const FieldSight& sight);

// A group of cells settled the same way.
struct RuleFinding {
    std::vector<CellIndex> cells;
    bool bombs = false;
};
// The counting rules on one number.
std::optional<RuleFinding> OneNumberRule(const SolverClue& clue);
// The rules on two numbers that share a cell. Where one of them needs so
// many bombs outside the other that the other has none to spare outside
// their overlap, the other's cells outside the overlap are safe and the
// first one's cells outside it are bombs. The safe cells come first; one
// side contained in the other gives one finding. Nothing without an overlap.
std::vector<RuleFinding> TwoNumberRule(const SolverClue& a, const SolverClue& b);
