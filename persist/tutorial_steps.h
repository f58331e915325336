// The tutorial's step table, tutorial/settings.cfg: one line per step,
// whether it loads a position, whether ">>>" is enabled at once, and
// optionally the step's kind flags below (0 when left out).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>

constexpr int TUTORIAL_STEPS = 80;
using TutorialStep = int32_t;
// Where the three courses begin.
constexpr TutorialStep BASIC_TUTORIAL_STEP = 0;
constexpr TutorialStep ADVANCED_TUTORIAL_STEP = 30;
constexpr TutorialStep TIPS_FOR_PROS_STEP = 68;
extern std::array<bool, TUTORIAL_STEPS> hasPosition;
extern std::array<bool, TUTORIAL_STEPS> nextEnabled;

using TutorialStepFlags = int32_t;
// The board is the player's to win alone: no cell carries a task, any sound
// move is taken, and ">>>" comes with the win.
constexpr TutorialStepFlags STEP_SOLVE_ALONE = 1;
// The chord task is a try that opens nothing (too few flags).
constexpr TutorialStepFlags STEP_CHORD_TRY = 2;
// The status line shows its numbers, which the step talks about.
constexpr TutorialStepFlags STEP_SHOWS_STATUS = 4;
// The task's answer comes from the bombs left: a wrong move is told to
// count again, never whether it hit a bomb.
constexpr TutorialStepFlags STEP_COUNT_TASK = 8;
constexpr TutorialStepFlags STEP_KNOWN_FLAGS = STEP_SOLVE_ALONE | STEP_CHORD_TRY | STEP_SHOWS_STATUS | STEP_COUNT_TASK;
extern std::array<TutorialStepFlags, TUTORIAL_STEPS> stepFlags;

std::filesystem::path TutorialStepsPath();
// Reads the lines; from a missing or non-numeric number on, the entries are
// false (and 0); blank lines are skipped and unknown flag bits dropped.
void ParseTutorialSteps(std::istream& in);
// Reads the table from the game folder; false when it is missing or cannot
// be read (start-up then ends the program with TextId 75).
bool ReadTutorialSteps();
