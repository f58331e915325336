// The tutorial's step table, tutorial/settings.cfg: for each step whether it
// loads a position and whether ">>>" is enabled at once.
#pragma once

#include <array>
#include <filesystem>
#include <iosfwd>

constexpr int TUTORIAL_STEPS = 110;
extern std::array<bool, TUTORIAL_STEPS> hasPosition;
extern std::array<bool, TUTORIAL_STEPS> nextEnabled;

std::filesystem::path TutorialStepsPath();
// Reads the pairs; from a missing or non-numeric number on, the entries are
// false.
void ParseTutorialSteps(std::istream& in);
// Reads the table from the game folder; a missing file shows TextId 75 and
// ends the program with exit code 1.
void ReadTutorialSteps();
