// The game folder: every data file is addressed from here.
#pragma once

#include <filesystem>

// The current directory at start-up; ends with a separator.
extern std::filesystem::path gameDirectory;
