// Level generation exactly as the rules state it: one walk of the whole box
// per bomb and per empty cell. Far too slow in many dimensions, kept as the
// oracle for the game's dimension-by-dimension passes (tests and benchmark).
#pragma once

#include <vector>

#include "field/level.h"

// Marks each cell in turn as a bomb and adds one to every other cell of its
// box that is not a bomb. The draft must be freshly prepared.
void LiteralAddBombs(LevelDraft& draft, const std::vector<CellIndex>& bombs);
// Clamps bombCount, then draws each bomb (one draw per dimension, drawing
// again on a cell that already holds one) and adds it as above.
void LiteralPlaceBombs(LevelDraft& draft);
// Walks all cells in linear order; every cell with count 0 opens each cell of
// its box that is neither a bomb nor open yet.
void LiteralPreOpen(LevelDraft& draft);
