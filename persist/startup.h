// The first steps of the program, before any window exists.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// What start-up found that the program cannot run with: the notice the
// shell shows before it ends the program, and the exit code.
struct StartupFailure {
    std::string notice;
    int exitCode = 1;
    // No texts are loaded: the notice goes in a plain box with the program's
    // name in English.
    bool beforeTexts = false;
    // Another copy runs for this player: it may take over instead.
    bool anotherCopyRuns = false;
};
// Start values of the program-wide state, the game folders, the settings,
// the language texts, the tutorial step table and the high scores. A
// failure when the program's folder or its texts are not found, another copy
// holds the player's folder (code 0) or its lock cannot be used, or there is
// no step table.
std::optional<StartupFailure> RunStartup();
// No settings file was found: a first start, with every option at its default.
extern bool firstStart;
// The folder of the running program, from which RunStartup finds the game
// folders; tests put a folder of their own here.
extern std::filesystem::path (*findProgramFolder)();
std::filesystem::path ExecutableFolder();
// Only the start values of step one, for tests and for RunStartup.
void SetStartValues();
// True once this process holds the player folder's lock: from then on its
// end must save. Safe from any thread.
bool OwnsPlayerFolder();
