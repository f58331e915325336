// The tutorial's data files, built from fixed bomb layouts through the game's
// own rules: the step table and the prepared position of every step that has
// one.
#pragma once

#include <map>
#include <string>

struct TutorialFiles {
    std::string settings;                  // tutorial/settings.cfg
    std::map<int, std::string> positions;  // step -> tutorial/tutorial<step>.sav
};

// Deterministic: the same files on every run. Aborts with a message on
// stderr when a position does not show what its step's text says.
TutorialFiles BuildTutorialFiles();

// Print every position to stdout as it is built.
extern bool drawEachStep;
// Design aid: search a bomb layout for the named section after the build.
extern std::string searchSection;

// The cells of the current field as text, a grid per step for checking a
// position by eye.
std::string DrawField();
