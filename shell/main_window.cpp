#include "shell/main_window.h"

CellIndex previousHovered = 0;
ShutdownSteps shutdownSteps{[] {}, [] {}, [] {}, [] {}};

int RunProgram(int argc, char** argv) {
    StartPlatform(argc, argv);
    return 0;
}
bool StartGameWindow() { return false; }
void HandleCommand(int) {}
void RunShutdown() {}
bool ShutdownDone() { return false; }
void FillGameHooks() {}
