// The main window's place on the real desktop layer, offscreen with two
// screens side by side (two_screens.json): the screens as the game sees
// them, and a kept place put back on the screen it belongs to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <cstdlib>
#include <string>

#include "persist/extra_options.h"
#include "platform/platform.h"
#include "shell/window_place.h"
#include "tests/platform/qt_test_support.h"
#include "tests/platform/quiet_handlers.h"

// Beside ScreenRect, where the test macros look for them.
bool operator==(const ScreenRect& a, const ScreenRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void PrintTo(const ScreenRect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

// The window's place, once the toolkit has moved it.
std::pair<int32_t, int32_t> TopLeft() {
    QApplication::processEvents();
    const std::optional<ScreenPoint> place = MainWindowPlace();
    return place ? std::pair<int32_t, int32_t>{place->x, place->y} : std::pair<int32_t, int32_t>{-1, -1};
}

}  // namespace

TEST(WindowPlaceOnTwoScreens, TheScreensPrimaryFirst) {
    const std::vector<ScreenRect> areas = ScreenWorkAreas();
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0], (ScreenRect{0, 0, 1280, 1024}));
    EXPECT_EQ(areas[1], (ScreenRect{1280, 0, 3200, 1080}));
}

// A place kept on the second screen comes back there; one on no screen of
// this desktop leaves the window where the first fit put it; the window
// moved by the player is taken as its new place.
TEST(WindowPlaceOnTwoScreens, AKeptPlaceComesBackOnItsScreen) {
    MoveMainWindow(100, 100);
    EXPECT_EQ(TopLeft(), (std::pair<int32_t, int32_t>{100, 100}));
    SetExtraFlag(EXTRA_WINDOW_PLACED, true);
    SetExtraNumber(EXTRA_WINDOW_X, 2000);
    SetExtraNumber(EXTRA_WINDOW_Y, 300);
    ForgetWindowPlaceRestored();
    RestoreWindowPlace();
    EXPECT_EQ(TopLeft(), (std::pair<int32_t, int32_t>{2000, 300}));

    SetExtraNumber(EXTRA_WINDOW_X, 5000);
    ForgetWindowPlaceRestored();
    RestoreWindowPlace();
    EXPECT_EQ(TopLeft(), (std::pair<int32_t, int32_t>{2000, 300}));

    MoveMainWindow(1400, 50);
    TopLeft();
    RememberWindowPlace();
    EXPECT_EQ(ExtraNumber(EXTRA_WINDOW_X), 1400);
    EXPECT_EQ(ExtraNumber(EXTRA_WINDOW_Y), 50);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Two screens, whatever the environment says.
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" KALVENTIS_SCREENS_FILE, 1);
    qt_test::PrepareHeadless(KALVENTIS_TEST_RUNTIME_DIR);
    StartPlatform(argc, argv);
    if (!CreateMainWindow("Kalventis", quietHandlers)) return 3;
    ShowMainWindow();
    SetMainWindowSize(600, 300);
    const int result = RUN_ALL_TESTS();
    StopPlatform();
    return result;
}
