// The window follows the board: just large enough for board, status strip
// and menu bar, at least 480 wide, never larger than the screen. A board too
// large for the screen scrolls while the pointer rests near an edge.
#pragma once

#include <cstdint>

#include <optional>
#include <vector>

#include "platform/platform.h"
#include "view/layout.h"

constexpr int32_t MIN_WINDOW_WIDTH = 480;
constexpr int32_t EDGE_ZONE = 50;
constexpr int32_t SCROLL_STEP = 16;
// While the pointer stays in an edge band the step doubles every this many
// ticks (about half a second), up to a screen's width or height per second;
// it starts again at SCROLL_STEP once the pointer leaves the band.
constexpr int32_t SCROLL_DOUBLING_TICKS = 16;

// The fixed lengths of window fitting and the status strip in device
// pixels: the constants times the pixel ratio of the last fit.
struct FitLengths {
    int32_t minWindowWidth;
    int32_t statusHeight;
    int32_t edgeZone;
    int32_t scrollStep;
};
FitLengths FitLengthsFor(double pixelRatio);
// How long the pointer has rested in one band of an axis: the band (-1 the
// left or top one, +1 the right or bottom one, 0 none) and the ticks spent
// in it. Moving to another band, or a fit, starts again.
struct EdgeHold {
    int32_t band = 0;
    int32_t ticks = 0;
};

// The window as the last fit made it and the part of the board it shows,
// device pixels. A fresh value is the start of a run: no fit yet, an
// 800 x 600 screen, nothing scrolled.
struct WindowFit {
    int32_t screenWidth = 800;  // the largest window the screen takes
    int32_t screenHeight = 600;
    int32_t wantedWidth = 0;  // what the board, status strip and menu bar need
    int32_t wantedHeight = 0;
    int32_t windowWidth = 0;  // what the window got
    int32_t windowHeight = 0;
    int32_t lastFitWidth = 0;  // the size last asked of the window
    int32_t lastFitHeight = 0;
    int32_t statusTop = 0;  // the status strip's top, client pixels
    int32_t scrollX = 0;    // the board pixel at the client area's top left
    int32_t scrollY = 0;
    // The measures of the last fit; edge scrolling reads caption and menu.
    SystemMetrics fitMetrics;
    FitLengths fitLengths = FitLengthsFor(1.0);
    EdgeHold edgeHoldX;
    EdgeHold edgeHoldY;
};

// What a fit asks of the window.
struct WindowPlacement {
    bool move = false;  // to (x, y): the first fit centres the window
    // A later fit of another size keeps the top-left corner where the
    // window still lies on its screen, and moves it on otherwise.
    bool keepOnScreen = false;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};
// Where a window of this rectangle goes to lie wholly on a screen: onto
// the screen it overlaps most, moved as little as needed (a window larger
// than the screen keeps its top-left corner on it, so the menu stays within
// reach). Nothing when it overlaps no screen.
std::optional<ScreenRect> PlaceOnScreens(const ScreenRect& window, const std::vector<ScreenRect>& screens);
// Moves the main window's place (MainWindowPlace) to wanted, or as near it
// as lets the window lie wholly on the screen it would mostly lie on; false,
// with nothing moved, where it would lie on no screen or has no place.
bool MoveMainWindowOntoScreens(ScreenPoint wanted);
// Moves the main window as little as needed to lie wholly on its screen.
void KeepMainWindowOnScreen();
// The whole fit with given measures (device pixels, like the board it
// fits); writes the values above, touches no window.
WindowPlacement ComputeFit(const SystemMetrics& metrics);
// Fits and sizes the main window with these measures, or with the ones
// read from the screen now.
void FitWindow(const SystemMetrics& metrics);
void FitWindow();
// Lays out a board just opened: capped at the largest tile size at which it
// fits the screen (none where it fits at the player's size, or at no size),
// then fitted.
void ComputeOpenedBoardLayout();
// Fits the shown window once more and centres it whatever its size: before
// it was shown the system could only guess the frame round it, so this
// gives the first window the size and place of every later fit.
void RefitShownWindow();
// True for a point of the client area (client pixels, menu bar excluded)
// as the last fit sized it.
bool InClientArea(int32_t x, int32_t y);
// The largest tile size choice, at most largest, at which every one of
// these boards fits a screen of these measures without scrolling; 0 (4
// pixels) when none does.
TileSizeChoice LargestFittingTileChoice(const std::vector<FieldShape>& shapes, const SystemMetrics& metrics,
                                        TileSizeChoice largest = TILE_SIZE_COUNT - 1);
// The largest size a first start picks: 32 pixels for every 1080 lines of
// the screen (in the player's pixels, rounded to the nearest), at least 32,
// so a 4K screen at 100 % starts at 64 and a laptop is not filled by 2-D Easy.
TileSizeChoice FirstStartLargestTileChoice(const SystemMetrics& metrics);
// The board of this shape at this size fits a screen of these measures.
bool BoardFits(const FieldShape& shape, TileSizeChoice choice, const SystemMetrics& metrics);
// The step after this many ticks in a band, for a screen this many pixels
// wide (or high).
int32_t EdgeScrollStep(int32_t ticksInBand, int32_t screenExtent);
// One ticker step of scrolling by the pointer position; nothing while the
// pointer is outside the client area.
void EdgeScroll();
// Another step is needed: the pointer rests in a band of an axis that
// scrolls, or a band's hold is still to be let go by the next step.
bool EdgeScrollWanted();
// Scrolls as little as needed for the cell's tile to be wholly on screen,
// with a tile of room round it where the board allows.
void ScrollToShow(CellIndex cell);
// The same for the cell together with as many of the others as fit on
// screen beside it, nearest first (the numbers that prove a hint).
void ScrollToShow(CellIndex cell, const std::vector<CellIndex>& others);
// Scrolls by whole screens of the board (pages across and down), never past
// the board's ends.
void ScrollByPages(int32_t pagesAcross, int32_t pagesDown);
// Scrolls by device pixels, never past the board's ends.
void ScrollByPixels(int32_t across, int32_t down);
