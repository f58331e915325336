/*
 * Gives the program one shared, mutable path.
 */
#include "persist/game_folder.h"

// Starts empty; names appended to an empty path stay relative.
std::filesystem::path gameDirectory;
