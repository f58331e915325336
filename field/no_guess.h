// Levels that need no guess: dealt as usual, then played from their opening
// by the solver alone, opening every cell it proves safe; where it gets
// stuck, a bomb next to the open numbers moves to a cell no number sees and
// the level is played again from its new opening.
#pragma once

#include <chrono>

#include "field/level.h"
#include "field/solver.h"

// Whether the solver clears the draft from its opening without a guess:
// every cell without a bomb is opened on its proof alone.
bool ClearsWithoutGuess(const LevelDraft& draft, const SolverLimits& limits = {});

// Turns an accepted attempt into one that needs no guess, moving bombs
// where the solver gets stuck, until the deadline; false when none was
// found in time (the draft then holds a level that may need a guess).
bool MakeNoGuess(LevelDraft& draft, const LevelSpec& spec, std::chrono::steady_clock::time_point deadline);
