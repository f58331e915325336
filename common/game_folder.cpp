#include "common/game_folder.h"

std::filesystem::path gameDirectory;

std::filesystem::path PlayerFolder() { return gameDirectory; }
