#include "shell/window_place.h"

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
    const ScreenRect now = MainWindowRect();
    if (!PlaceOnScreens(now, ScreenWorkAreas())) return;
    SetExtraFlag(EXTRA_WINDOW_PLACED, true);
    SetExtraNumber(EXTRA_WINDOW_X, now.left);
    SetExtraNumber(EXTRA_WINDOW_Y, now.top);
}

void RestoreWindowPlace() {
    placeRestored = true;
    if (!ExtraFlag(EXTRA_WINDOW_PLACED)) return;
    const ScreenRect now = MainWindowRect();
    const int32_t x = ExtraNumber(EXTRA_WINDOW_X), y = ExtraNumber(EXTRA_WINDOW_Y);
    const ScreenRect kept{x, y, x + (now.right - now.left), y + (now.bottom - now.top)};
    if (const std::optional<ScreenRect> placed = PlaceOnScreens(kept, ScreenWorkAreas()))
        MoveMainWindow(placed->left, placed->top);
}

void ForgetWindowPlaceRestored() { placeRestored = false; }
