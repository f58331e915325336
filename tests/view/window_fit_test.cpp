#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "field/field.h"
#include "platform/null/null_platform.h"
#include "tests/view/view_fixture.h"
#include "view/board_view.h"
#include "view/layout.h"
#include "view/painter.h"
#include "view/view_state.h"
#include "view/window_fit.h"

namespace {

SystemMetrics Metrics(int32_t w, int32_t h, int32_t fx, int32_t fy, int32_t caption, int32_t menu) {
    return SystemMetrics{w, h, fx, fy, caption, menu};
}

// The fit measures the board as drawn, in device pixels.
void Board(int32_t width, int32_t height) {
    theView.layout.device.width = width;
    theView.layout.device.height = height;
}

class WindowFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        theView.fit = WindowFit{};
        theView.mouseX = theView.mouseY = 100;
        theView.pointerInClientArea = true;
    }
};

TEST_F(WindowFitTest, NarrowBoardIsCentredInMinimumWidth) {
    InstallShape({20, 10}, 4);
    theView.fit = WindowFit{};  // the run's first fit, which centres
    const SystemMetrics m = Metrics(1920, 1040, 3, 3, 20, 19);
    const WindowPlacement p = ComputeFit(m);
    EXPECT_EQ(theView.fit.windowWidth, 480);
    EXPECT_EQ(theView.fit.windowHeight, 176 + 20 + STATUS_HEIGHT + 19 + 6);
    EXPECT_EQ(theView.fit.scrollX, -72);
    EXPECT_EQ(theView.fit.scrollY, 0);
    EXPECT_EQ(theView.fit.statusTop, 176);
    EXPECT_TRUE(p.move);
    EXPECT_EQ(p.x, 960 - 240);
    EXPECT_EQ(p.y, 520 - theView.fit.windowHeight / 2);
    EXPECT_EQ(p.width, theView.fit.windowWidth);
    EXPECT_EQ(p.height, theView.fit.windowHeight);
}

TEST_F(WindowFitTest, WidthsAroundTheMinimum) {
    struct Case {
        int32_t board, frameX, window, scroll;
    };
    const Case cases[] = {
        {479, 0, 480, 0},   {478, 0, 480, -1},  {480, 0, 480, 0},
        {480, 4, 488, 0},   {476, 4, 484, -2},  // 481 - 2 * frameX ... 479: wider than 480, small negative scroll
        {1000, 4, 1008, 0}, {3000, 4, 1920, 0},
    };
    for (const Case& c : cases) {
        Board(c.board, 100);
        ComputeFit(Metrics(1920, 1040, c.frameX, c.frameX, 0, 20));
        EXPECT_EQ(theView.fit.windowWidth, c.window) << c.board;
        EXPECT_EQ(theView.fit.wantedWidth, std::max(480, c.board + 2 * c.frameX)) << c.board;
        EXPECT_EQ(theView.fit.scrollX, c.scroll) << c.board;
    }
}

// The measures the desktop layer gives: the window is exactly board, status
// strip and menu bar.
TEST_F(WindowFitTest, PlatformMeasuresGiveBoardPlusStripPlusMenu) {
    Board(600, 300);
    const WindowPlacement p = ComputeFit(Metrics(1920, 1040, 0, 0, 0, 22));
    EXPECT_EQ(p.width, 600);
    EXPECT_EQ(p.height, 300 + STATUS_HEIGHT + 22);
    EXPECT_EQ(theView.fit.statusTop, 300);
    // And the real metrics behave so too: nothing outside the client area but the menu bar.
    const SystemMetrics real = ReadSystemMetrics();
    EXPECT_EQ(real.frameX, 0);
    EXPECT_EQ(real.frameY, 0);
    EXPECT_EQ(real.caption, 0);
    EXPECT_GE(real.menu, 0);
    EXPECT_GT(real.screenWidth, 0);
}

// The first fit centres the window; a later one of another size keeps its
// top-left corner (where the window stays on its screen), the same size
// keeps the window as it is.
TEST_F(WindowFitTest, TheFirstFitCentresALaterSizeKeepsTheTopLeft) {
    Board(600, 300);
    const SystemMetrics m = Metrics(1920, 1040, 0, 0, 0, 20);
    const WindowPlacement first = ComputeFit(m);
    EXPECT_TRUE(first.move);
    EXPECT_EQ(first.x, 960 - 300);
    const WindowPlacement same = ComputeFit(m);
    EXPECT_FALSE(same.move);
    EXPECT_FALSE(same.keepOnScreen);
    Board(700, 300);
    const WindowPlacement other = ComputeFit(m);
    EXPECT_FALSE(other.move);
    EXPECT_TRUE(other.keepOnScreen);
    EXPECT_EQ(theView.fit.lastFitWidth, 700);
}

// Onto the screen a window overlaps most, moved as little as needed.
TEST(PlaceOnScreens, MovesAsLittleAsNeededOntoTheScreenItMostlyLiesOn) {
    const std::vector<ScreenRect> screens = {{0, 0, 1920, 1040}, {1920, 0, 3840, 1080}};
    struct Case {
        const char* what;
        ScreenRect window;
        std::optional<ScreenRect> placed;
    };
    const Case cases[] = {
        {"wholly on the first", {100, 100, 700, 435}, ScreenRect{100, 100, 700, 435}},
        {"wholly on the second", {2000, 50, 2600, 385}, ScreenRect{2000, 50, 2600, 385}},
        {"mostly on the second", {1800, 100, 2400, 435}, ScreenRect{1920, 100, 2520, 435}},
        {"mostly on the first", {1500, 100, 2100, 435}, ScreenRect{1320, 100, 1920, 435}},
        {"below the bottom edge", {100, 900, 700, 1235}, ScreenRect{100, 705, 700, 1040}},
        {"above the top", {100, -50, 700, 285}, ScreenRect{100, 0, 700, 335}},
        {"larger than the screen: its top-left on it", {-10, -10, 2000, 1100}, ScreenRect{0, 0, 2010, 1110}},
        {"on no screen", {-32000, -32000, -31840, -31970}, std::nullopt},
        {"no size", {100, 100, 100, 100}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<ScreenRect> placed = PlaceOnScreens(c.window, screens);
        ASSERT_EQ(placed.has_value(), c.placed.has_value());
        if (!placed) continue;
        EXPECT_EQ(placed->left, c.placed->left);
        EXPECT_EQ(placed->top, c.placed->top);
        EXPECT_EQ(placed->right, c.placed->right);
        EXPECT_EQ(placed->bottom, c.placed->bottom);
    }
}

TEST_F(WindowFitTest, BoardLargerThanScreenIsClippedAndScrolls) {
    Board(3000, 2000);
    ComputeFit(Metrics(1920, 1040, 0, 0, 0, 20));
    EXPECT_EQ(theView.fit.windowWidth, 1920);
    EXPECT_EQ(theView.fit.windowHeight, 1040);
    EXPECT_EQ(theView.fit.statusTop, 1040 - 20 - STATUS_HEIGHT);
    const int32_t maxX = theView.fit.wantedWidth - theView.fit.windowWidth,
                  maxY = theView.fit.wantedHeight - theView.fit.windowHeight;
    EXPECT_EQ(maxX, 1080);
    EXPECT_EQ(maxY, 2000 + 35 - 1040);

    // Low in the window: down, faster and faster, up to the limit and
    // exactly there, never beyond.
    theView.mouseX = 500;
    theView.mouseY = theView.fit.windowHeight - 20 - 49;
    int32_t before = theView.fit.scrollY;
    for (int step = 1; step <= 200; ++step) {
        EdgeScroll();
        ASSERT_EQ(theView.fit.scrollY, std::min(before + EdgeScrollStep(step - 1, 1040), maxY));
        before = theView.fit.scrollY;
    }
    // Held at client y 20: back up to 0, starting slowly again.
    theView.mouseY = 20;
    EdgeScroll();
    EXPECT_EQ(theView.fit.scrollY, maxY - 16);
    for (int step = 0; step < 200; ++step) EdgeScroll();
    EXPECT_EQ(theView.fit.scrollY, 0);
    // Right edge, then left edge.
    theView.mouseY = 500;
    theView.mouseX = theView.fit.windowWidth - 49;
    for (int step = 0; step < 100; ++step) EdgeScroll();
    EXPECT_EQ(theView.fit.scrollX, maxX);
    EXPECT_EQ(theView.fit.scrollY, 0);
    theView.mouseX = 49;
    EdgeScroll();
    EXPECT_EQ(theView.fit.scrollX, maxX - 16);
    // Outside the zones nothing moves.
    theView.mouseX = 50;
    theView.mouseY = theView.fit.windowHeight - 20 - 50;
    EdgeScroll();
    EXPECT_EQ(theView.fit.scrollX, maxX - 16);
    EXPECT_EQ(theView.fit.scrollY, 0);
}

// Held in a band, the view moves 16 pixels a tick for 16 ticks, then twice
// as far, and so on up to a screen's width per second (the screen width
// x 30 / 1000 per tick); counted in ticks, whatever the clock says.
TEST_F(WindowFitTest, EdgeScrollSpeedsUpWhileHeld) {
    struct Case {
        int32_t screen;
        int ticks;
        int32_t distance;
    };
    const Case cases[] = {
        {1920, 1, 16},    {1920, 16, 256}, {1920, 17, 288},
        {1920, 32, 768},  {1920, 33, 825}, {1920, 40, 1224},
        {1280, 40, 1072}, {600, 20, 328},  {3840, 49, 256 + 512 + 1024 + 115},
    };
    for (const Case& c : cases) {
        Board(100000, 200);
        ComputeFit(Metrics(c.screen, 1040, 0, 0, 0, 20));
        theView.mouseX = theView.fit.windowWidth - 10;
        theView.mouseY = 300;
        for (int tick = 0; tick < c.ticks; ++tick) EdgeScroll();
        EXPECT_EQ(theView.fit.scrollX, c.distance) << c.screen << " px, " << c.ticks << " ticks";
    }

    // Leaving the band, or the client area, starts the next scroll at 16.
    Board(100000, 200);
    ComputeFit(Metrics(1920, 1040, 0, 0, 0, 20));
    theView.mouseX = theView.fit.windowWidth - 10;
    for (int tick = 0; tick < 40; ++tick) EdgeScroll();
    for (bool leaveBand : {true, false}) {
        if (leaveBand)
            theView.mouseX = 500;
        else
            theView.pointerInClientArea = false;
        const int32_t at = theView.fit.scrollX;
        EdgeScroll();
        EXPECT_EQ(theView.fit.scrollX, at);
        theView.mouseX = theView.fit.windowWidth - 10;
        theView.pointerInClientArea = true;
        EdgeScroll();
        EXPECT_EQ(theView.fit.scrollX, at + 16);
        for (int tick = 0; tick < 40; ++tick) EdgeScroll();
    }

    // Across a 33,332-pixel board (a 5-D custom level of 100,000 cells at 32
    // pixels) on a 1920-pixel screen: 570 ticks, about 17 s, where a fixed
    // 16 pixels took 1,963; the last step stops exactly at the edge.
    Board(33332, 200);
    ComputeFit(Metrics(1920, 1040, 0, 0, 0, 20));
    const int32_t greatest = theView.fit.wantedWidth - theView.fit.windowWidth;
    for (int tick = 0; tick < 569; ++tick) EdgeScroll();
    EXPECT_LT(theView.fit.scrollX, greatest);
    EdgeScroll();
    EXPECT_EQ(theView.fit.scrollX, greatest);
    // Back at the other edge at the same pace, and exactly at 0.
    theView.mouseX = 10;
    for (int tick = 0; tick < 570; ++tick) EdgeScroll();
    EXPECT_EQ(theView.fit.scrollX, 0);
}

// The whole tile of a cell lies in the board's part of the window.
bool OnScreen(CellIndex cell) {
    const int32_t tile = theView.layout.tile.tileSize;
    const int64_t x = int64_t(theView.layout.cellX[size_t(cell)]) - theView.fit.scrollX;
    const int64_t y = int64_t(theView.layout.cellY[size_t(cell)]) - theView.fit.scrollY;
    return x >= 0 && y >= 0 && x + tile <= theView.fit.windowWidth && y + tile <= theView.fit.statusTop;
}

CellIndex CellAt(std::vector<int32_t> values) {
    CellCoord c{};
    std::copy(values.begin(), values.end(), c.begin());
    return CoordToIndex(c);
}

// A cell of the 10-D board with three of its neighbours: one beside it, one
// a table away, one across the whole board. The view shows the cell and
// those that fit with it, nearest first, and stays put once they are shown.
TEST_F(WindowFitTest, ScrollingToACellShowsTheOthersThatFitNearestFirst) {
    InstallShape({4, 4, 3, 3, 3, 3, 3, 3, 3, 3}, 4);
    ComputeFit(Metrics(640, 480, 0, 0, 0, 20));
    const CellIndex cell = CellAt({2, 2, 1, 1, 1, 1, 1, 1, 1, 1});
    const CellIndex beside = CellAt({3, 2, 1, 1, 1, 1, 1, 1, 1, 1});
    const CellIndex tableAway = CellAt({2, 2, 2, 1, 1, 1, 1, 1, 1, 1});
    const CellIndex acrossTheBoard = CellAt({2, 2, 1, 1, 1, 1, 1, 1, 1, 2});
    const int32_t tile = theView.layout.tile.tileSize;
    const auto span = [&](CellIndex a, CellIndex b) {
        return std::max(std::abs(theView.layout.cellX[size_t(a)] - theView.layout.cellX[size_t(b)]),
                        std::abs(theView.layout.cellY[size_t(a)] - theView.layout.cellY[size_t(b)])) +
               3 * tile;
    };
    ASSERT_LE(span(cell, tableAway), std::min(theView.fit.windowWidth, theView.fit.statusTop));
    ASSERT_GT(span(cell, acrossTheBoard), std::max(theView.fit.windowWidth, theView.fit.statusTop));
    ASSERT_FALSE(OnScreen(cell));

    ScrollToShow(cell, {acrossTheBoard, tableAway, beside});
    EXPECT_TRUE(OnScreen(cell));
    EXPECT_TRUE(OnScreen(beside));
    EXPECT_TRUE(OnScreen(tableAway));
    EXPECT_FALSE(OnScreen(acrossTheBoard)) << "it does not fit with the cell";
    const int32_t x = theView.fit.scrollX, y = theView.fit.scrollY;
    ScrollToShow(cell, {beside});
    EXPECT_EQ(theView.fit.scrollX, x);
    EXPECT_EQ(theView.fit.scrollY, y);

    // The one across the board alone: the cell still wins.
    ScrollToShow(cell, {acrossTheBoard});
    EXPECT_TRUE(OnScreen(cell));
}

TEST_F(WindowFitTest, BoardThatFitsNeverScrolls) {
    Board(800, 600);
    ComputeFit(Metrics(1920, 1040, 0, 0, 0, 20));
    for (auto [x, y] : {std::pair{0, 0}, {799, 634}, {-5, -5}, {5000, 5000}}) {
        theView.mouseX = x;
        theView.mouseY = y;
        EdgeScroll();
        EXPECT_EQ(theView.fit.scrollX, 0);
        EXPECT_EQ(theView.fit.scrollY, 0);
    }
    Board(300, 200);  // centred: the negative offset stays
    ComputeFit(Metrics(1920, 1040, 0, 0, 0, 20));
    theView.mouseX = 0;
    EdgeScroll();
    EXPECT_EQ(theView.fit.scrollX, -90);
}

// A first start fills no laptop with 2-D Easy, and a 4K screen at 100 %
// gets the large tiles it needs.
TEST(FirstStartTileSize, TheLimitFollowsTheScreensHeightInThePlayersPixels) {
    struct Case {
        int32_t width, height;
        double ratio;
        int32_t largestPixels;
    };
    const Case cases[] = {
        {1366, 728, 1, 32},    {1920, 1040, 1, 32}, {2560, 1400, 1, 32}, {3840, 2120, 1, 64},  // 2 x 1080 lines: 64
        {3840, 2120, 2, 32},  // the same screen at 200 %: 1060 of the player's lines
        {3840, 2120, 1.5, 32}, {5120, 2840, 1, 64}, {800, 600, 1, 32},
    };
    for (const Case& c : cases) {
        SystemMetrics metrics{c.width, c.height, 0, 0, 0, 22};
        metrics.pixelRatio = c.ratio;
        EXPECT_EQ(tileSizeTable[size_t(FirstStartLargestTileChoice(metrics))].tileSize, c.largestPixels)
            << c.width << "x" << c.height << " at " << c.ratio;
    }
}

}  // namespace

namespace {

FieldShape Shape2D(int32_t width, int32_t height) {
    FieldShape shape;
    shape.dimCount = 2;
    shape.sizes = {width, height, 1, 1, 1, 1, 1, 1, 1, 1};
    return shape;
}

// Before the window is shown its frame is a guess; the fit after showing it
// uses the real one and centres the window even when the size stays.
TEST(FirstPlacement, TheShownWindowIsFittedAndCentredWithItsRealFrame) {
    ResetNullPlatform();
    theView.fit = WindowFit{};
    theView.layout.device.width = 600;
    theView.layout.device.height = 300;
    nullPlatform.metrics = SystemMetrics{1912, 1046, 0, 0, 0, 20};  // guessed frame 4, 30, 4, 4
    FitWindow();
    nullPlatform.metrics = SystemMetrics{1920, 1080, 0, 0, 0, 20};  // the real frame: none
    RefitShownWindow();
    ASSERT_FALSE(nullPlatform.calls.empty());
    EXPECT_EQ(nullPlatform.calls.back(), "SetMainWindowGeometry 660,373 600x335");
    // A later fit of the same size keeps the place.
    FitWindow();
    EXPECT_EQ(nullPlatform.calls.back(), "SetMainWindowSize 600x335");
    // A wider board keeps the top-left corner where the window still lies
    // on the screen, and is moved back onto it where it would not.
    nullPlatform.screens = {ScreenRect{0, 0, 1920, 1080}};
    theView.layout.device.width = 900;
    nullPlatform.calls.clear();
    FitWindow();
    EXPECT_EQ(nullPlatform.calls, std::vector<std::string>{"SetMainWindowSize 900x335"});
    theView.layout.device.width = 1500;
    nullPlatform.calls.clear();
    FitWindow();
    EXPECT_EQ(nullPlatform.calls, (std::vector<std::string>{"SetMainWindowSize 1500x335", "MoveMainWindow 420,373"}));
}

// The first start's tile size: the largest that lets every board fit, up
// to a limit that follows the screen.
TEST(FirstStartTileSize, LargestChoiceAtWhichEveryBoardFits) {
    struct Case {
        std::vector<FieldShape> shapes;
        SystemMetrics metrics;
        TileSizeChoice expected;
        TileSizeChoice largest = TILE_SIZE_COUNT - 1;
    };
    const SystemMetrics full{1920, 1080, 0, 0, 0, 22};
    const SystemMetrics small{800, 600, 0, 0, 0, 22};
    SystemMetrics doubled{1600, 1200, 0, 0, 0, 44};
    doubled.pixelRatio = 2;
    const Case cases[] = {
        {{Shape2D(10, 10)}, full, 8},                    // 64 pixels fit
        {{Shape2D(10, 10)}, full, 6, 6},                 // never above the limit
        {{Shape2D(20, 10)}, full, 8},                    // 1304 x 701
        {{Shape2D(30, 20)}, full, 7},                    // 64: 1341 high; 48: 1460 x 1017
        {{Shape2D(30, 16)}, small, 5},                   // 32: 984 wide; 24: 740 x 441
        {{Shape2D(10, 10), Shape2D(30, 16)}, small, 5},  // every board must fit
        {{Shape2D(30, 16)}, doubled, 5},                 // the same screen at 200 %
        {{Shape2D(200, 200)}, small, 0},                 // nothing fits: the smallest
    };
    for (const Case& c : cases)
        EXPECT_EQ(LargestFittingTileChoice(c.shapes, c.metrics, c.largest), c.expected)
            << c.shapes.back().sizes[0] << "x" << c.shapes.back().sizes[1] << " on " << c.metrics.screenWidth;
}

}  // namespace
