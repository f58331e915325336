// Prepares a game folder for the measuring scripts: settings and high
// scores as after an earlier run (so no first-start questions), and an
// autosave holding a fresh game of one built-in level.
//
//   prepare_game_folder <folder> <the level's command, e.g. 40297 for 10-D>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/game_folder.h"
#include "field/game.h"
#include "field/hooks.h"
#include "field/level.h"
#include "persist/high_scores.h"
#include "persist/saved_game.h"
#include "persist/settings.h"

namespace {

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <folder> <level command>\n", argv[0]);
        return 2;
    }
    const LevelSpec* spec = LevelForCommand(std::atoi(argv[2]));
    if (spec == nullptr) {
        std::fprintf(stderr, "no built-in level has the command %s\n", argv[2]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder / "config");
    gameDirectory = folder / "";

    SetDefaultOptions();
    firstLaunch = false;
    ResetHighScores();
    gameHooks = GameHooks{};
    CreateLevel(*spec);
    const bool written = WriteText(SettingsPath(), FormatSettings()) &&
                         WriteText(HighScorePath(), FormatHighScores()) &&
                         WriteText(AutosavePath(), FormatGame(CurrentGameHeader(), theGame.content, theGame.state));
    if (!written) {
        std::fprintf(stderr, "cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
