// The main window back where the player left it, on the null platform: the
// screens and the window's rectangle are plain values there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "persist/extra_options.h"
#include "platform/null/null_platform.h"
#include "shell/window_place.h"
#include "tests/persist/persist_test_support.h"

namespace {

const ScreenRect primary{0, 0, 1920, 1040};
const ScreenRect right{1920, 0, 4480, 1400};  // a larger screen to the right

class WindowPlaceTest : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        std::filesystem::create_directories(folder / "config");
        LoadExtraOptions();
        ResetNullPlatform();
        ForgetWindowPlaceRestored();
    }
    void TearDown() override {
        ForgetWindowPlaceRestored();
        LoadExtraOptions();
        GameFolderTest::TearDown();
    }
    // A run that ends with the window at this place on these screens, and
    // the start of the next one: the file written and read again, the
    // first fit's window centred on the primary screen.
    static void RunEndingAt(const ScreenRect& place, const std::vector<ScreenRect>& screens) {
        nullPlatform.screens = screens;
        nullPlatform.windowRect = {660, 352, 1260, 687};
        RestoreWindowPlace();
        nullPlatform.windowRect = place;
        RememberWindowPlace();
        SaveExtraOptions();
        ForgetWindowPlaceRestored();
        LoadExtraOptions();
        nullPlatform.calls.clear();
        nullPlatform.windowRect = {660, 352, 1260, 687};
    }
};

}  // namespace

// Where the window comes back, by the screens there are at the next start.
TEST_F(WindowPlaceTest, BackWhereItWasWhileThatIsOnAScreen) {
    struct Case {
        const char* what;
        ScreenRect left;  // where the last run ended
        std::vector<ScreenRect> screensThen, screensNow;
        const char* move;  // the move at the start, "" for none
    };
    const Case cases[] = {
        {"on the primary screen", {100, 80, 700, 415}, {primary}, {primary}, "MoveMainWindow 100,80"},
        {"on the second screen",
         {2500, 900, 3100, 1235},
         {primary, right},
         {primary, right},
         "MoveMainWindow 2500,900"},
        {"the second screen gone: centred", {2500, 900, 3100, 1235}, {primary, right}, {primary}, ""},
        {"partly off the screen's edge: moved on",
         {1700, 900, 2300, 1235},
         {primary, right},
         {primary},
         "MoveMainWindow 1320,705"},
        {"left of the primary screen",
         {-1500, 200, -900, 535},
         {{-1920, 0, 0, 1080}, primary},
         {{-1920, 0, 0, 1080}, primary},
         "MoveMainWindow -1500,200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunEndingAt(c.left, c.screensThen);
        nullPlatform.screens = c.screensNow;
        RestoreWindowPlace();
        if (*c.move)
            EXPECT_EQ(nullPlatform.calls, std::vector<std::string>{c.move});
        else
            EXPECT_EQ(nullPlatform.calls, std::vector<std::string>{});
        ForgetWindowPlaceRestored();
    }
}

// A desktop whose window manager frames the window (the place is the corner
// inside the frame, a title bar below the outer one): the window comes back
// exactly where it was, run after run, and is not pushed a title bar up or
// down each time; its frame is what must lie on the screen.
TEST_F(WindowPlaceTest, AFramedWindowComesBackWhereItWasRunAfterRun) {
    nullPlatform.placeInFrame = {4, 30};
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        RunEndingAt({100, 80, 700, 415}, {primary});
        RestoreWindowPlace();
        EXPECT_EQ(nullPlatform.calls, std::vector<std::string>{"MoveMainWindow 104,110"});
        EXPECT_EQ(nullPlatform.windowRect.left, 100);
        EXPECT_EQ(nullPlatform.windowRect.top, 80);
        ForgetWindowPlaceRestored();
    }
    // Left with the title bar against the screen's top: the frame, not the
    // inside, is kept on the screen.
    RunEndingAt({100, 0, 700, 335}, {primary});
    EXPECT_EQ(ExtraNumber(EXTRA_WINDOW_Y), 30);
    nullPlatform.screens = {ScreenRect{0, 20, 1920, 1040}};  // a panel along the top now
    RestoreWindowPlace();
    EXPECT_EQ(nullPlatform.calls, std::vector<std::string>{"MoveMainWindow 104,50"});
    EXPECT_EQ(nullPlatform.windowRect.top, 20);
}

// A first start keeps the centred window, and the window's own moves before
// the place is back (its making, the first fit) are never taken for the
// player's; a minimised window far off every screen keeps the place before.
TEST_F(WindowPlaceTest, OnlyThePlayersPlacesAreKept) {
    nullPlatform.screens = {primary};
    nullPlatform.windowRect = {300, 200, 900, 535};
    RememberWindowPlace();
    EXPECT_FALSE(ExtraFlag(EXTRA_WINDOW_PLACED)) << "taken before the place was restored";
    RestoreWindowPlace();
    EXPECT_EQ(nullPlatform.calls, std::vector<std::string>{}) << "a first start stays centred";
    RememberWindowPlace();
    nullPlatform.windowRect = {-32000, -32000, -31840, -31970};
    RememberWindowPlace();
    nullPlatform.windowRect = {500, 400, 1100, 735};
    nullPlatform.windowHasPlace = false;  // minimised, or the browser's page
    RememberWindowPlace();
    EXPECT_TRUE(ExtraFlag(EXTRA_WINDOW_PLACED));
    EXPECT_EQ(ExtraNumber(EXTRA_WINDOW_X), 300);
    EXPECT_EQ(ExtraNumber(EXTRA_WINDOW_Y), 200);
    SaveExtraOptions();
    EXPECT_EQ(ReadWholeFile(ExtraOptionsPath()), "window.placed = 1\nwindow.x = 300\nwindow.y = 200\n");
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RunWithProgramTexts();
}
