// The platform without a toolkit: every call of platform.h is recorded and
// answered from plain state, so the layers above build and run alone (the
// headless build, the fuzzers, the thread checker) and tests can read what
// the game asked of the desktop.
#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

struct NullPlatform {
    // One line per call in the order made, the function's name first
    // ("ShowMessageBox Kalventis|Save failed").
    std::vector<std::string> calls;
    // Called with each line as it is recorded, for a test that looks at the
    // game's state at the moment of a call.
    void (*onCall)(const std::string& call) = nullptr;

    // Answers of the calls that ask something.
    bool yesNoAnswer = false;
    bool createWindowSucceeds = true;
    SystemMetrics metrics;
    // The file a save or open dialog chooses; empty: the dialog is cancelled.
    std::filesystem::path chosenFile;
    // The filter name the last file dialog was given.
    std::string fileFilterName;
    // Plays the player's part in a modal dialog, called after its procedure
    // has had Init (typing with SetDialogItemText, pressing with the
    // procedure). Without it, or when it ends nothing, RunModalDialog returns
    // modalDialogResult.
    void (*answerModalDialog)(DialogHandle dialog, DialogProc proc) = nullptr;
    int modalDialogResult = DIALOG_CANCEL;
    // Every table dialog shown, as it was given; the buttons the player
    // presses in them, one per dialog in order (none left: Escape).
    std::vector<TableDialog> tables;
    std::deque<int> tableAnswers;
    // Bitmaps by resource name; a name not here does not load.
    std::map<std::string, PixelImage> bitmaps;

    // What the game set, read back by the getters of platform.h.
    ScreenRect windowRect;
    // The screens' work areas, the primary first.
    std::vector<ScreenRect> screens{ScreenRect{0, 0, 800, 600}};
    // Where MainWindowPlace's corner lies from windowRect's top-left (a
    // title bar down on a desktop that frames windows as Qt's does), and
    // whether the window has a place (false: minimised).
    ScreenPoint placeInFrame;
    bool windowHasPlace = true;
    // Where the pointer is, for PointerInClientArea: away from the window
    // unless a test puts it on the client area.
    bool pointerInClientArea = false;
    int32_t pointerX = 0, pointerY = 0;
    std::map<int, std::string> commandCaptions;
    std::map<int, bool> commandChecks;
    std::map<int, std::string> barTexts;
    std::map<std::pair<DialogHandle, int>, std::string> dialogTexts;
    std::map<std::pair<DialogHandle, int>, bool> dialogChecks;
    // Controls as last enabled or disabled; one never named is enabled.
    std::map<std::pair<DialogHandle, int>, bool> dialogEnabled;
    DialogHandle lastDialog = 0;
    int quitCode = -1;
    // EndModalBoxes was called: boxes answer at once as Escape would.
    bool boxesEnded = false;
    int invalidations = 0;
    // The rectangles asked for by InvalidateMainWindowRects, in order; each
    // call counts as an invalidation too.
    std::vector<SurfaceRect> invalidatedRects;
    // The wake timer as last armed: its delay, or -1 while it is not armed,
    // and how often it was armed. A test plays the main loop's part with
    // FireWakeTimer.
    int64_t wakeDelay = -1;
    int wakeArmings = 0;
};

extern NullPlatform nullPlatform;
// Back to a fresh state: nothing recorded, every answer its default.
void ResetNullPlatform();
// Runs the armed wake's handler, as the main loop would once its delay has
// passed; false when no wake is armed.
bool FireWakeTimer();
// Makes the calls other threads posted for the main thread, in order, as
// the main loop would; returns how many it made.
int RunPostedCalls();
