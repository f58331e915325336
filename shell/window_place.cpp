#include "shell/window_place.h"

#include <optional>

#include "persist/extra_options.h"
#include "platform/platform.h"
#include "view/window_fit.h"

namespace {

// Until the kept place has been put back, the window's moves (its making,
// the first fit) are not the player's.
bool placeRestored = false;

}  // namespace

void RememberWindowPlace() {
    if (!placeRestored) return;
    const std::optional<ScreenPoint> place = MainWindowPlace();
    if (!place || !PlaceOnScreens(MainWindowRect(), ScreenWorkAreas())) return;
    SetExtraFlag(EXTRA_WINDOW_PLACED, true);
    SetExtraNumber(EXTRA_WINDOW_X, place->x);
    SetExtraNumber(EXTRA_WINDOW_Y, place->y);
}

void RestoreWindowPlace() {
    placeRestored = true;
    if (ExtraFlag(EXTRA_WINDOW_PLACED))
        MoveMainWindowOntoScreens({ExtraNumber(EXTRA_WINDOW_X), ExtraNumber(EXTRA_WINDOW_Y)});
}

void ForgetWindowPlaceRestored() { placeRestored = false; }
