#include "common/game_folder.h"

std::filesystem::path gameDirectory;
