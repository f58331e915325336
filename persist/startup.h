// The first steps of the program, before any window exists.
#pragma once

#include <filesystem>

// Start values of the program-wide state, the game folders, the settings,
// the language texts, the tutorial step table and the high scores. Ends the
// process itself when the program's folder is unknown (code 0) or there is
// no step table (code 1).
void RunStartup();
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
// Ends the process during start-up: the desktop layer is taken down first,
// so nothing of it is left to the exit handlers.
[[noreturn]] void EndProgramAtStartup(int exitCode);
