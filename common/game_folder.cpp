#include "common/game_folder.h"

#include <cstdlib>
#include <system_error>

std::filesystem::path gameDirectory;
std::filesystem::path playerDirectory;

std::filesystem::path PlayerFolder() { return playerDirectory.empty() ? gameDirectory : playerDirectory; }

GameFolders ChooseGameFolders(const std::filesystem::path& programFolder, const std::filesystem::path& dataHome) {
    GameFolders folders;
    folders.program = programFolder / "";
    std::error_code error;
    folders.portable = std::filesystem::is_directory(folders.program / "config", error) || dataHome.empty();
    folders.player = folders.portable ? folders.program : dataHome / "kalventis" / "";
    return folders;
}

std::filesystem::path UserDataHome(const char* xdgDataHome, const char* home) {
    // A relative value is invalid and to be ignored, as the desktop's base
    // directory rules have it.
    if (xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute()) return xdgDataHome;
    if (home && std::filesystem::path(home).is_absolute()) return std::filesystem::path(home) / ".local" / "share";
    return {};
}

bool FindGameFolders(const std::filesystem::path& programFolder) {
    if (programFolder.empty()) return false;
    const GameFolders folders =
        ChooseGameFolders(programFolder, UserDataHome(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
    gameDirectory = folders.program;
    playerDirectory = folders.player;
    // Made on first use. Should it fail, the game runs as with a missing
    // config/ folder: defaults, and nothing is kept.
    std::error_code error;
    if (!folders.portable) std::filesystem::create_directories(playerDirectory / "config", error);
    return true;
}
