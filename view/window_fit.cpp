/*
 * Sizes the main window to the laid-out board, keeps it on a screen and scrolls a board that is
 * too large for it. ComputeFit turns the board's device size and the system measures into the
 * numbers in theView.fit, and FitWindow applies them to the real window. BoardFits does the same
 * sums for a board that is not laid out, which is how tile sizes are chosen. The scrolling
 * functions work from the stored numbers: wanted size less window size is the greatest offset of
 * an axis. So layout comes before the fit, and the fit before scrolling.
 */
#include "view/window_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "field/game.h"
#include "view/board_view.h"
#include "view/device_pixels.h"
#include "view/layout.h"
#include "view/painter.h"
#include "view/ticker.h"
#include "view/view_state.h"

// The values follow the field order of FitLengths, so reordering the struct means reordering this
// list. WindowFit calls this for its default member value, so it must not read theView.
FitLengths FitLengthsFor(double pixelRatio) {
    return {DeviceLength(MIN_WINDOW_WIDTH, pixelRatio), DeviceLength(STATUS_HEIGHT, pixelRatio),
            DeviceLength(EDGE_ZONE, pixelRatio), DeviceLength(SCROLL_STEP, pixelRatio)};
}

WindowPlacement ComputeFit(const SystemMetrics& metrics) {
    theView.fit.fitMetrics = metrics;
    theView.fit.fitLengths = FitLengthsFor(metrics.pixelRatio);
    theView.fit.screenWidth = metrics.screenWidth;
    theView.fit.screenHeight = metrics.screenHeight;
    const int32_t boardWidth = theView.layout.device.width;
    const int32_t boardHeight = theView.layout.device.height;
    const int32_t minWidth = theView.fit.fitLengths.minWindowWidth;

    const int32_t bordered = boardWidth + 2 * metrics.frameX;
    theView.fit.wantedWidth = bordered > minWidth ? bordered : minWidth;
    // Everything in the window's height that is not board. BoardFits builds the same sum, and the
    // two must stay equal or a size judged to fit would still scroll.
    const int32_t chrome = metrics.caption + theView.fit.fitLengths.statusHeight + metrics.menu + 2 * metrics.frameY;
    theView.fit.wantedHeight = boardHeight + chrome;
    theView.fit.windowWidth =
        theView.fit.wantedWidth < theView.fit.screenWidth ? theView.fit.wantedWidth : theView.fit.screenWidth;
    theView.fit.windowHeight =
        theView.fit.wantedHeight < theView.fit.screenHeight ? theView.fit.wantedHeight : theView.fit.screenHeight;

    WindowPlacement placement;
    placement.width = theView.fit.windowWidth;
    placement.height = theView.fit.windowHeight;
    // An unchanged size leaves both flags false, so a window the player has moved stays where it
    // is.
    if (theView.fit.windowWidth != theView.fit.lastFitWidth || theView.fit.windowHeight != theView.fit.lastFitHeight) {
        // Zero in both remembered sizes means no fit yet. RefitShownWindow writes these zeros to
        // get the centring branch again.
        const bool first = theView.fit.lastFitWidth == 0 && theView.fit.lastFitHeight == 0;
        theView.fit.lastFitWidth = theView.fit.windowWidth;
        theView.fit.lastFitHeight = theView.fit.windowHeight;
        placement.move = first;
        placement.keepOnScreen = !first;
        placement.x = theView.fit.screenWidth / 2 - theView.fit.windowWidth / 2;
        placement.y = theView.fit.screenHeight / 2 - theView.fit.windowHeight / 2;
    }
    // A board narrower than the minimum gets a negative offset: 400 against 480 gives -40, so the
    // board starts 40 pixels in from the left. The scrolling functions leave an axis alone when it
    // has nothing to scroll, which preserves this value.
    theView.fit.scrollX = boardWidth < minWidth ? (boardWidth - minWidth) / 2 : 0;
    theView.fit.scrollY = 0;
    theView.fit.edgeHoldX = theView.fit.edgeHoldY = EdgeHold{};
    // The height left for the board. With a board of 700, chrome of 100 and a screen of 600, the
    // window is 600, this is 500 and the greatest scrollY is 200, exactly the hidden part.
    theView.fit.statusTop = theView.fit.windowHeight - chrome;
    return placement;
}

// Works on its own copy of the lengths and leaves theView.fit alone, so trying out several sizes
// does not disturb the current fit.
bool BoardFits(const FieldShape& shape, TileSizeChoice choice, const SystemMetrics& metrics) {
    const FitLengths lengths = FitLengthsFor(metrics.pixelRatio);
    const int32_t chrome = metrics.caption + lengths.statusHeight + metrics.menu + 2 * metrics.frameY;
    // Measured as LayOutBoard draws it: the device tile and its gap.
    const TileSizeEntry logical = tileSizeTable[size_t(choice)];
    const int32_t tile = ChooseTileScale(logical.tileSize, metrics.pixelRatio).tileSize;
    const int32_t gap = DeviceGap(logical.tileGap, logical.tileSize, tile);
    const BoardSizes board = MeasureBoard(shape, tile, gap);
    return std::max(board.width + 2 * metrics.frameX, lengths.minWindowWidth) <= metrics.screenWidth &&
           board.height + chrome <= metrics.screenHeight;
}

TileSizeChoice LargestFittingTileChoice(const std::vector<FieldShape>& shapes, const SystemMetrics& metrics,
                                        TileSizeChoice largest) {
    // Tries sizes downwards, so the first that suits every shape is the largest. Choice 0 is
    // returned without being tested, and an empty list of shapes accepts the starting size at
    // once.
    for (TileSizeChoice choice = std::min(largest, TILE_SIZE_COUNT - 1); choice > 0; --choice) {
        if (std::all_of(shapes.begin(), shapes.end(),
                        [&](const FieldShape& shape) { return BoardFits(shape, choice, metrics); }))
            return choice;
    }
    return 0;
}

TileSizeChoice FirstStartLargestTileChoice(const SystemMetrics& metrics) {
    constexpr double LINES_PER_STEP = 1080;
    // A ratio that is zero, negative or not finite would spoil the division below, so it counts as
    // 1.
    const double ratio = std::isfinite(metrics.pixelRatio) && metrics.pixelRatio > 0 ? metrics.pixelRatio : 1.0;
    // Rounded to the nearest step: at ratio 1, 1440 lines give 1.33 and so 1, while 2160 give 2.
    // The same 2160 lines at ratio 2 give 1.
    const auto steps = std::max<int64_t>(1, std::llround(double(metrics.screenHeight) / ratio / LINES_PER_STEP));
    const int64_t largestPixels = steps * LARGEST_STRIP_TILE;
    TileSizeChoice largest = 0;
    for (TileSizeChoice choice = 0; choice < TILE_SIZE_COUNT; ++choice)
        if (tileSizeTable[size_t(choice)].tileSize <= largestPixels) largest = choice;
    return largest;
}

void FitWindow() { FitWindow(ReadSystemMetrics()); }

void ComputeOpenedBoardLayout() {
    // Read once and handed to every step, so cap, layout and fit agree on the same screen.
    const SystemMetrics metrics = ReadSystemMetrics();
    // The old board's cap is dropped first, so it does not carry over when no size fits.
    theView.tileSizeCap = NO_TILE_CAP;
    const TileSizeChoice fitting = LargestFittingTileChoice({theGame.shape}, metrics);
    // 0 also stands for "none fits": the 4-pixel board may still be too large.
    if (fitting > 0 || BoardFits(theGame.shape, 0, metrics)) theView.tileSizeCap = fitting;
    // Must come before the fit, since ComputeFit takes the board's size from theView.layout.
    LayOutBoard(metrics.pixelRatio);
    FitWindow(metrics);
}

void RefitShownWindow() {
    theView.fit.lastFitWidth = 0;
    theView.fit.lastFitHeight = 0;
    FitWindow();
}

void FitWindow(const SystemMetrics& metrics) {
    const WindowPlacement p = ComputeFit(metrics);
    if (p.move) {
        SetMainWindowGeometry(p.x, p.y, p.width, p.height);
        return;
    }
    // The new size is set before the position is checked, because the check measures the window's
    // current rectangle.
    SetMainWindowSize(p.width, p.height);
    if (p.keepOnScreen) KeepMainWindowOnScreen();
}

std::optional<ScreenRect> PlaceOnScreens(const ScreenRect& window, const std::vector<ScreenRect>& screens) {
    const ScreenRect* best = nullptr;
    int64_t bestArea = 0;
    for (const ScreenRect& screen : screens) {
        // Widened to 64 bits so that neither the difference nor the area below overflows.
        const int64_t across = int64_t(std::min(window.right, screen.right)) - std::max(window.left, screen.left);
        const int64_t down = int64_t(std::min(window.bottom, screen.bottom)) - std::max(window.top, screen.top);
        // Both extents must be positive, as two negative ones would multiply to a positive area.
        // The strict comparison lets the earlier screen win a tie.
        if (across > 0 && down > 0 && across * down > bestArea) {
            best = &screen;
            bestArea = across * down;
        }
    }
    if (!best) return std::nullopt;
    const int32_t width = window.right - window.left, height = window.bottom - window.top;
    // The right edge is pulled in first and the left edge has the last word. On a screen from 0 to
    // 1920, a window 400 wide at 1700 goes to 1520, while one 2000 wide at -50 goes to 0 and
    // sticks out on the right.
    const int32_t left = std::max(best->left, std::min(window.left, best->right - width));
    const int32_t top = std::max(best->top, std::min(window.top, best->bottom - height));
    return ScreenRect{left, top, left + width, top + height};
}

bool MoveMainWindowOntoScreens(ScreenPoint wanted) {
    const std::optional<ScreenPoint> now = MainWindowPlace();
    if (!now) return false;
    // The whole window, frame included, where the place would take it.
    const ScreenRect outer = MainWindowRect();
    const int32_t dx = wanted.x - now->x, dy = wanted.y - now->y;
    const ScreenRect there{outer.left + dx, outer.top + dy, outer.right + dx, outer.bottom + dy};
    const std::optional<ScreenRect> placed = PlaceOnScreens(there, ScreenWorkAreas());
    if (!placed) return false;
    // Only the correction is carried over, so the place need not be the corner of the outer
    // rectangle. If the outer left edge would land at -28 on a screen starting at 0, the wanted x
    // grows by 28.
    const ScreenPoint target{wanted.x + (placed->left - there.left), wanted.y + (placed->top - there.top)};
    if (target != *now) MoveMainWindow(target.x, target.y);
    return true;
}

void KeepMainWindowOnScreen() {
    // Asking for the current place gives a shift of zero, leaving just the correction. A window on
    // no screen stays put.
    if (const std::optional<ScreenPoint> now = MainWindowPlace()) MoveMainWindowOntoScreens(*now);
}

// The status strip counts as inside, since only frame, caption and menu are taken off.
bool InClientArea(int32_t x, int32_t y) {
    const int32_t width = theView.fit.windowWidth - 2 * theView.fit.fitMetrics.frameX;
    const int32_t height = theView.fit.windowHeight - 2 * theView.fit.fitMetrics.frameY -
                           theView.fit.fitMetrics.caption - theView.fit.fitMetrics.menu;
    return x >= 0 && y >= 0 && x < width && y < height;
}

int32_t EdgeScrollStep(int32_t ticksInBand, int32_t screenExtent) {
    const int32_t first = theView.fit.fitLengths.scrollStep;
    // The top speed per tick, never below the first step, so a small screen cannot slow scrolling
    // under its starting pace.
    const int32_t fastest = std::max<int32_t>(first, int32_t(int64_t(screenExtent) * TICK_PERIOD / 1000));
    // With a first step of 16, 40 ticks give two doublings and a step of 64, if the top speed
    // allows it. The limit of 16 keeps the shift below in range.
    const int32_t doublings = std::clamp<int32_t>(ticksInBand / SCROLL_DOUBLING_TICKS, 0, 16);
    return std::min<int32_t>(int32_t(int64_t(first) << doublings), fastest);
}

namespace {

// One axis: towards the start (band -1) or the end (+1) by the step the
// time in that band has reached, never past 0 or the greatest offset.
void ScrollAxis(int32_t& scroll, EdgeHold& hold, int32_t band, int32_t greatest, int32_t screenExtent) {
    // Runs before the return for band 0, so leaving a band clears its ticks.
    if (band != hold.band) hold = EdgeHold{band, 0};
    if (band == 0) return;
    const int32_t step = EdgeScrollStep(hold.ticks, screenExtent);
    // Stops counting where EdgeScrollStep reaches its last doubling, so a long rest cannot
    // overflow the counter.
    if (hold.ticks < SCROLL_DOUBLING_TICKS * 16) ++hold.ticks;
    scroll = band < 0 ? std::max(scroll - step, 0) : std::min(scroll + step, greatest);
}

// The band of each axis the pointer rests in. Only a pointer inside the
// client area scrolls; one outside it, like one outside the bands, starts
// the next scroll slowly again.
struct PointerBands {
    int32_t x = 0;
    int32_t y = 0;
};
PointerBands BandsAtPointer() {
    // The start band is tested first and wins where the two bands overlap in a small window.
    auto band = [](bool across, bool start, bool end) { return !across ? 0 : start ? -1 : end ? 1 : 0; };
    const bool acrossX = theView.pointerInClientArea && theView.fit.wantedWidth > theView.fit.screenWidth;
    const bool acrossY = theView.pointerInClientArea && theView.fit.wantedHeight > theView.fit.screenHeight;
    const int32_t zone = theView.fit.fitLengths.edgeZone;
    // mouseY is compared in client pixels, so caption and menu come off the window's height. The
    // status strip does not, so a pointer resting on it can scroll down.
    const int32_t bottomBand =
        theView.fit.windowHeight - (theView.fit.fitMetrics.caption + theView.fit.fitMetrics.menu) - zone;
    return {band(acrossX, theView.mouseX<zone, theView.mouseX> theView.fit.windowWidth - zone),
            band(acrossY, theView.mouseY<zone, theView.mouseY> bottomBand)};
}

}  // namespace

void EdgeScroll() {
    const PointerBands bands = BandsAtPointer();
    ScrollAxis(theView.fit.scrollX, theView.fit.edgeHoldX, bands.x, theView.fit.wantedWidth - theView.fit.windowWidth,
               theView.fit.screenWidth);
    ScrollAxis(theView.fit.scrollY, theView.fit.edgeHoldY, bands.y, theView.fit.wantedHeight - theView.fit.windowHeight,
               theView.fit.screenHeight);
}

bool EdgeScrollWanted() {
    const PointerBands bands = BandsAtPointer();
    // A hold left from the last band asks for one more EdgeScroll, which clears it. Otherwise a
    // return to the same band would resume at the old speed.
    return bands.x != 0 || bands.y != 0 || theView.fit.edgeHoldX.band != 0 || theView.fit.edgeHoldY.band != 0;
}

namespace {

// The board's part of the window: the client area less the status strip.
int32_t VisibleBoardWidth() { return theView.fit.windowWidth - 2 * theView.fit.fitMetrics.frameX; }
int32_t VisibleBoardHeight() { return theView.fit.statusTop; }

// One axis of ScrollToShow: the scroll that shows [from, to) with room
// round it, as close to the old one as that allows.
int32_t ScrollShowing(int32_t scroll, int64_t from, int64_t to, int64_t room, int32_t visible, int32_t greatest) {
    if (greatest <= 0) return scroll;  // the whole board is on screen
    int64_t wanted = scroll;
    // With 500 visible, scroll 0, room 32 and a box from 600 to 632, this moves the scroll to 164,
    // just enough for the far side.
    if (to + room > wanted + visible) wanted = to + room - visible;
    // Checked last, so the near side wins if box and room exceed the visible part.
    if (from - room < wanted) wanted = from - room;
    return int32_t(std::clamp<int64_t>(wanted, 0, greatest));
}

}  // namespace

void ScrollToShow(CellIndex cell) { ScrollToShow(cell, {}); }

void ScrollToShow(CellIndex cell, const std::vector<CellIndex>& others) {
    const auto inLayout = [](CellIndex k) { return k >= 0 && size_t(k) < theView.layout.cellX.size(); };
    if (!inLayout(cell)) return;
    const int32_t tile = theView.layout.tile.tileSize;
    const auto x = [](CellIndex k) { return int64_t(theView.layout.cellX[size_t(k)]); };
    const auto y = [](CellIndex k) { return int64_t(theView.layout.cellY[size_t(k)]); };
    // The tiles to show, as one box of board pixels: the cell's, grown by
    // each other tile, nearest first, while the box and its room still fit.
    int64_t left = x(cell), top = y(cell), right = left + tile, bottom = top + tile;
    std::vector<CellIndex> nearestFirst;
    for (CellIndex k : others)
        if (inLayout(k)) nearestFirst.push_back(k);
    const auto distance = [&](CellIndex k) { return std::max(std::abs(x(k) - x(cell)), std::abs(y(k) - y(cell))); };
    // Distance is the larger of the two axis offsets, so 96 across and 32 down count as 96. The
    // stable sort keeps the caller's order among equals.
    std::stable_sort(nearestFirst.begin(), nearestFirst.end(),
                     [&](CellIndex a, CellIndex b) { return distance(a) < distance(b); });
    for (CellIndex k : nearestFirst) {
        const int64_t l = std::min(left, x(k)), t = std::min(top, y(k));
        const int64_t r = std::max(right, x(k) + tile), b = std::max(bottom, y(k) + tile);
        // Twice the tile matches the room passed to ScrollShowing on either side: at tile 32 a box
        // 200 wide needs 264 visible. A tile that does not fit is skipped rather than ending the
        // loop, as a later one may lie in another direction and still fit.
        if (r - l + 2 * tile > VisibleBoardWidth() || b - t + 2 * tile > VisibleBoardHeight()) continue;
        left = l, top = t, right = r, bottom = b;
    }
    theView.fit.scrollX = ScrollShowing(theView.fit.scrollX, left, right, tile, VisibleBoardWidth(),
                                        theView.fit.wantedWidth - theView.fit.windowWidth);
    theView.fit.scrollY = ScrollShowing(theView.fit.scrollY, top, bottom, tile, VisibleBoardHeight(),
                                        theView.fit.wantedHeight - theView.fit.windowHeight);
}

namespace {

int32_t ScrolledBy(int32_t scroll, int64_t by, int32_t greatest) {
    // Returning early keeps the negative scrollX of a narrow board, which the clamp would turn
    // into 0.
    if (greatest <= 0 || by == 0) return scroll;
    return int32_t(std::clamp<int64_t>(int64_t(scroll) + by, 0, greatest));
}

}  // namespace

// A page is the visible part of the board, without the status strip. With 500 visible and 300
// hidden, one page down from the top stops at 300.
void ScrollByPages(int32_t pagesAcross, int32_t pagesDown) {
    ScrollByPixels(int32_t(int64_t(pagesAcross) * VisibleBoardWidth()),
                   int32_t(int64_t(pagesDown) * VisibleBoardHeight()));
}

void ScrollByPixels(int32_t across, int32_t down) {
    theView.fit.scrollX = ScrolledBy(theView.fit.scrollX, across, theView.fit.wantedWidth - theView.fit.windowWidth);
    theView.fit.scrollY = ScrolledBy(theView.fit.scrollY, down, theView.fit.wantedHeight - theView.fit.windowHeight);
}
