// The game's folders: the program's own folder, from which the language
// texts and the tutorial are read, and the player's folder, which keeps the
// settings, the high scores, the autosave, the game records and the first
// folder of the file dialogs.
#pragma once

#include <filesystem>

// The program's own folder; ends with a separator.
extern std::filesystem::path gameDirectory;
// The player's folder; ends with a separator.
extern std::filesystem::path playerDirectory;

// The folder that holds the player's own files (settings, high scores, the
// autosave, the game records): links there are followed only to files
// inside it, and one running copy of the game owns it.
std::filesystem::path PlayerFolder();

struct GameFolders {
    std::filesystem::path program;  // both end with a separator
    std::filesystem::path player;
    bool portable = false;  // the player's files lie beside the program
};

// Where the files are, decided from what the folders hold and never from
// permissions (the superuser may write anywhere). A program folder with a
// config/ folder in it (the build's game folder, a copy unpacked anywhere,
// the Windows install) keeps everything beside the program. Otherwise the
// game was installed by a package that ships no config/: the player's
// files go to "kalventis" in dataHome, the user's data folder
// ($XDG_DATA_HOME, else ~/.local/share); without one they stay beside the
// program after all.
GameFolders ChooseGameFolders(const std::filesystem::path& programFolder, const std::filesystem::path& dataHome);

// The user's data folder from these environment values: XDG_DATA_HOME when
// it is an absolute path, else HOME/.local/share, else nothing. Either may
// be null (unset).
std::filesystem::path UserDataHome(const char* xdgDataHome, const char* home);

// Sets gameDirectory and playerDirectory from the running program's folder
// and the environment, and creates the player's config/ folder when the
// player's files live in the user's data folder. False when the program's
// folder is unknown.
bool FindGameFolders(const std::filesystem::path& programFolder);
