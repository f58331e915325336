#include "view/window_fit.h"

#include "view/device_pixels.h"
#include "view/layout.h"
#include "view/painter.h"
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
    statusTop = windowHeight - chrome;
    return placement;
}

void FitWindow() { FitWindow(ReadSystemMetrics()); }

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

void EdgeScroll() {
    if (!pointerInClientArea) return;
    const int32_t zone = fitLengths.edgeZone;
    const int32_t step = fitLengths.scrollStep;
    if (wantedWidth > screenWidth) {
        if (mouseX < zone) {
            scrollX -= step;
            if (scrollX < 0) scrollX = 0;
        }
        if (mouseX > windowWidth - zone) {
            scrollX += step;
            if (scrollX > wantedWidth - windowWidth) scrollX = wantedWidth - windowWidth;
        }
    }
    if (wantedHeight > screenHeight) {
        if (mouseY < zone) {
            scrollY -= step;
            if (scrollY < 0) scrollY = 0;
        }
        if (mouseY > windowHeight - (fitMetrics.caption + fitMetrics.menu) - zone) {
            scrollY += step;
            if (scrollY > wantedHeight - windowHeight) scrollY = wantedHeight - windowHeight;
        }
    }
}
