// The program's run: start-up, the main window and its events, the command
// table and the shutdown.
#pragma once

#include <cstdint>

#include "field/field.h"
#include "platform/platform.h"
#include "view/layout.h"

// The whole program from main(): start-up, the loop, the end.
int RunProgram(int argc, char** argv);

// Start-up steps after RunStartup, up to (not including) the message loop.
// Returns false when the window could not be created.
bool StartGameWindow();

// The window procedure's entries.
extern const MainWindowHandlers mainWindowHandlers;
void WindowCreated();
void HandleCommand(int commandId);
void HandleKeyDown(KeyPress press);
void HandleCharacter(char32_t ch);
// Stores the pointer position and returns the cell under it, or NO_CELL.
CellIndex CellAtPointer(int32_t x, int32_t y);
// The hover from the pointer's real place (the keyboard's cursor keeps its
// cell), with its highlight and the coordinate item.
void FollowPointer();
void HandleMouseMove(int32_t x, int32_t y);
void HandleButtonDown(MouseButton button, int32_t x, int32_t y);
void HandleButtonUp(MouseButton button, int32_t x, int32_t y);
void HandleCloseRequest();
// After any input the window handled: a paint at once if anything changed;
// after a move, the frame painted now and then the move's record written.
void ShowChangesNow();
// The frame now when it is out of date, then the due game record queued
// for the writer thread.
void ShowMoveThenSaveRecord();
// The same, and the record on the disk before the caller opens a box.
void ShowMoveBeforeABox();

// The tile-size command: this size for the current dimension count.
void TileSizeCommand(TileSizeChoice choice);
// The editor of tutorial positions, on or off (a command without an item).
void ToggleEditorCommand();
// Zoom: the next larger (+1) or smaller (-1) tile size than the one drawn,
// chosen as the Tile size menu chooses it.
void StepTileSize(int direction);
// The largest tile size at which the whole board fits the screen's work
// area, stored and drawn as if picked from the Tile size menu.
void FitTileSizeToScreen();
// Pauses the game or lets it go on, with the menu's check mark.
void PauseGame(bool paused);
// The wheel over the board: down and up scroll, with Shift across, with
// Ctrl a notch is one step of zoom.
void HandleWheel(int32_t down, int32_t right, KeyPress modifiers);
// On a first start, each dimension count's tile size: the largest at which
// the first levels of that count a player meets (the start-up level in 2-D,
// the Easy level in 3-D to 6-D, the experimental levels from 7-D on) fit the
// screen, at most 32 pixels.
void ChooseFirstStartTileSizes();
// The first-launch questions (language, then the tutorial offer).
void RunFirstLaunch();
// The hovered cell the last mouse move saw.
extern CellIndex previousHovered;

// The steps of the end, in order; tests replace them with recorders.
struct ShutdownSteps {
    void (*saveSettings)();
    void (*saveHighScores)();
    void (*saveAutosave)();  // only in play and finished mode
    void (*releaseTileSets)();
};
extern ShutdownSteps shutdownSteps;
// The due game record, settings, high scores, the autosave in modes 0 and 1,
// tile strips, then the end of the loop.
void RunShutdown();
bool ShutdownDone();
// The toolkit ends the process itself (the display is gone): the ticker
// stops, and once the game has started the due game record, the settings,
// the high scores and the autosave are written as RunShutdown would.
void SaveWhatTheDisplayLeaves();
// The system asks the program to end (a signal, a logout): the close box's
// end, through the loop.
void RequestEndFromSystem();

// Fills gameHooks with the shell's and the view's functions.
void FillGameHooks();
