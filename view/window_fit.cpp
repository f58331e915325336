#include "view/window_fit.h"

#include <algorithm>

#include "view/device_pixels.h"
#include "view/layout.h"
#include "view/painter.h"
#include "view/ticker.h"
#include "view/view_state.h"

int32_t screenWidth = 800;
int32_t screenHeight = 600;
int32_t wantedWidth = 0;
int32_t wantedHeight = 0;
int32_t windowWidth = 0;
int32_t windowHeight = 0;
int32_t lastFitWidth = 0;
int32_t lastFitHeight = 0;
int32_t statusTop = 0;
int32_t scrollX = 0;
int32_t scrollY = 0;
SystemMetrics fitMetrics;
EdgeHold edgeHoldX;
EdgeHold edgeHoldY;

FitLengths FitLengthsFor(double pixelRatio) {
    return {DeviceLength(MIN_WINDOW_WIDTH, pixelRatio), DeviceLength(STATUS_HEIGHT, pixelRatio),
            DeviceLength(EDGE_ZONE, pixelRatio), DeviceLength(SCROLL_STEP, pixelRatio)};
}
FitLengths fitLengths = FitLengthsFor(1.0);

WindowPlacement ComputeFit(const SystemMetrics& metrics) {
    fitMetrics = metrics;
    fitLengths = FitLengthsFor(metrics.pixelRatio);
    screenWidth = metrics.screenWidth;
    screenHeight = metrics.screenHeight;
    const int32_t boardWidth = boardLayout.device.width;
    const int32_t boardHeight = boardLayout.device.height;
    const int32_t minWidth = fitLengths.minWindowWidth;

    const int32_t bordered = boardWidth + 2 * metrics.frameX;
    wantedWidth = bordered > minWidth ? bordered : minWidth;
    const int32_t chrome = metrics.caption + fitLengths.statusHeight + metrics.menu + 2 * metrics.frameY;
    wantedHeight = boardHeight + chrome;
    windowWidth = wantedWidth < screenWidth ? wantedWidth : screenWidth;
    windowHeight = wantedHeight < screenHeight ? wantedHeight : screenHeight;

    WindowPlacement placement;
    placement.width = windowWidth;
    placement.height = windowHeight;
    if (windowWidth != lastFitWidth || windowHeight != lastFitHeight) {
        lastFitWidth = windowWidth;
        lastFitHeight = windowHeight;
        placement.move = true;
        placement.x = screenWidth / 2 - windowWidth / 2;
        placement.y = screenHeight / 2 - windowHeight / 2;
    }
    scrollX = boardWidth < minWidth ? (boardWidth - minWidth) / 2 : 0;
    scrollY = 0;
    edgeHoldX = edgeHoldY = EdgeHold{};
    statusTop = windowHeight - chrome;
    return placement;
}

TileSizeChoice LargestFittingTileChoice(const std::vector<FieldShape>& shapes, const SystemMetrics& metrics) {
    const FitLengths lengths = FitLengthsFor(metrics.pixelRatio);
    const int32_t chrome = metrics.caption + lengths.statusHeight + metrics.menu + 2 * metrics.frameY;
    for (TileSizeChoice choice = TILE_SIZE_COUNT - 1; choice > 0; --choice) {
        // Measured as LayOutBoard draws it: the device tile and its gap.
        const TileSizeEntry logical = tileSizeTable[size_t(choice)];
        const int32_t tile = ChooseTileScale(logical.tileSize, metrics.pixelRatio).tileSize;
        const int32_t gap = DeviceGap(logical.tileGap, logical.tileSize, tile);
        bool fits = true;
        for (const FieldShape& shape : shapes) {
            const BoardSizes board = MeasureBoard(shape, tile, gap);
            fits = fits && std::max(board.width + 2 * metrics.frameX, lengths.minWindowWidth) <= metrics.screenWidth &&
                   board.height + chrome <= metrics.screenHeight;
        }
        if (fits) return choice;
    }
    return 0;
}

void FitWindow() { FitWindow(ReadSystemMetrics()); }

void RefitShownWindow() {
    lastFitWidth = 0;
    lastFitHeight = 0;
    FitWindow();
}

void FitWindow(const SystemMetrics& metrics) {
    const WindowPlacement p = ComputeFit(metrics);
    if (p.move)
        SetMainWindowGeometry(p.x, p.y, p.width, p.height);
    else
        SetMainWindowSize(p.width, p.height);
}

bool InClientArea(int32_t x, int32_t y) {
    const int32_t width = windowWidth - 2 * fitMetrics.frameX;
    const int32_t height = windowHeight - 2 * fitMetrics.frameY - fitMetrics.caption - fitMetrics.menu;
    return x >= 0 && y >= 0 && x < width && y < height;
}

int32_t EdgeScrollStep(int32_t ticksInBand, int32_t screenExtent) {
    const int32_t first = fitLengths.scrollStep;
    const int32_t fastest = std::max<int32_t>(first, int32_t(int64_t(screenExtent) * TICK_PERIOD / 1000));
    const int32_t doublings = std::clamp<int32_t>(ticksInBand / SCROLL_DOUBLING_TICKS, 0, 16);
    return std::min<int32_t>(int32_t(int64_t(first) << doublings), fastest);
}

namespace {

// One axis: towards the start (band -1) or the end (+1) by the step the
// time in that band has reached, never past 0 or the greatest offset.
void ScrollAxis(int32_t& scroll, EdgeHold& hold, int32_t band, int32_t greatest, int32_t screenExtent) {
    if (band != hold.band) hold = EdgeHold{band, 0};
    if (band == 0) return;
    const int32_t step = EdgeScrollStep(hold.ticks, screenExtent);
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
    auto band = [](bool across, bool start, bool end) { return !across ? 0 : start ? -1 : end ? 1 : 0; };
    const bool acrossX = pointerInClientArea && wantedWidth > screenWidth;
    const bool acrossY = pointerInClientArea && wantedHeight > screenHeight;
    const int32_t zone = fitLengths.edgeZone;
    const int32_t bottomBand = windowHeight - (fitMetrics.caption + fitMetrics.menu) - zone;
    return {band(acrossX, mouseX<zone, mouseX> windowWidth - zone), band(acrossY, mouseY<zone, mouseY> bottomBand)};
}

}  // namespace

void EdgeScroll() {
    const PointerBands bands = BandsAtPointer();
    ScrollAxis(scrollX, edgeHoldX, bands.x, wantedWidth - windowWidth, screenWidth);
    ScrollAxis(scrollY, edgeHoldY, bands.y, wantedHeight - windowHeight, screenHeight);
}

bool EdgeScrollWanted() {
    const PointerBands bands = BandsAtPointer();
    return bands.x != 0 || bands.y != 0 || edgeHoldX.band != 0 || edgeHoldY.band != 0;
}

namespace {

// The board's part of the window: the client area less the status strip.
int32_t VisibleBoardWidth() { return windowWidth - 2 * fitMetrics.frameX; }
int32_t VisibleBoardHeight() { return statusTop; }

// One axis of ScrollToShow: the scroll that shows [from, to) with room
// round it, as close to the old one as that allows.
int32_t ScrollShowing(int32_t scroll, int64_t from, int64_t to, int64_t room, int32_t visible, int32_t greatest) {
    if (greatest <= 0) return scroll;  // the whole board is on screen
    int64_t wanted = scroll;
    if (to + room > wanted + visible) wanted = to + room - visible;
    if (from - room < wanted) wanted = from - room;
    return int32_t(std::clamp<int64_t>(wanted, 0, greatest));
}

}  // namespace

void ScrollToShow(CellIndex cell) {
    if (cell < 0 || size_t(cell) >= boardLayout.cellX.size()) return;
    const int32_t tile = boardLayout.tile.tileSize;
    const int64_t x = boardLayout.cellX[size_t(cell)], y = boardLayout.cellY[size_t(cell)];
    scrollX = ScrollShowing(scrollX, x, x + tile, tile, VisibleBoardWidth(), wantedWidth - windowWidth);
    scrollY = ScrollShowing(scrollY, y, y + tile, tile, VisibleBoardHeight(), wantedHeight - windowHeight);
}

void ScrollByPages(int32_t pagesAcross, int32_t pagesDown) {
    const auto page = [](int32_t scroll, int32_t pages, int32_t visible, int32_t greatest) {
        if (greatest <= 0 || pages == 0) return scroll;
        return int32_t(std::clamp<int64_t>(int64_t(scroll) + int64_t(pages) * visible, 0, greatest));
    };
    scrollX = page(scrollX, pagesAcross, VisibleBoardWidth(), wantedWidth - windowWidth);
    scrollY = page(scrollY, pagesDown, VisibleBoardHeight(), wantedHeight - windowHeight);
}
