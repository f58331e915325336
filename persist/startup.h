// The first steps of the program, before any window exists.
#pragma once

// Start values of the program-wide state, the game folder, the settings,
// the language texts, the tutorial step table and the high scores. Ends the
// process itself when there is no current directory (code 0) or no step
// table (code 1).
void RunStartup();
// Only the start values of step one, for tests and for RunStartup.
void SetStartValues();
// True once this process holds the player folder's lock: from then on its
// end must save. Safe from any thread.
bool OwnsPlayerFolder();
// Ends the process during start-up: the desktop layer is taken down first,
// so nothing of it is left to the exit handlers.
[[noreturn]] void EndProgramAtStartup(int exitCode);
