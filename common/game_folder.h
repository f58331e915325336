// The game folder: every data file is addressed from here.
#pragma once

#include <filesystem>

// The current directory at start-up; ends with a separator.
extern std::filesystem::path gameDirectory;

// The folder that holds the player's own files (settings, high scores, the
// autosave, the game records): links there are followed only to files
// inside it, and one running copy of the game owns it.
std::filesystem::path PlayerFolder();
