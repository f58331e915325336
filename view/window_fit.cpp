#include "view/window_fit.h"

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

WindowPlacement ComputeFit(const SystemMetrics& metrics) {
    fitMetrics = metrics;
    screenWidth = metrics.screenWidth;
    screenHeight = metrics.screenHeight;
    const int32_t boardWidth = boardLayout.boardWidth;
    const int32_t boardHeight = boardLayout.boardHeight;

    const int32_t bordered = boardWidth + 2 * metrics.frameX;
    wantedWidth = bordered > MIN_WINDOW_WIDTH ? bordered : MIN_WINDOW_WIDTH;
    const int32_t chrome = metrics.caption + STATUS_HEIGHT + metrics.menu + 2 * metrics.frameY;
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
    scrollX = boardWidth < MIN_WINDOW_WIDTH ? (boardWidth - MIN_WINDOW_WIDTH) / 2 : 0;
    scrollY = 0;
    statusTop = windowHeight - chrome;
    return placement;
}

void FitWindow() {
    const WindowPlacement p = ComputeFit(ReadSystemMetrics());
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
    if (wantedWidth > screenWidth) {
        if (mouseX < EDGE_ZONE) {
            scrollX -= SCROLL_STEP;
            if (scrollX < 0) scrollX = 0;
        }
        if (mouseX > windowWidth - EDGE_ZONE) {
            scrollX += SCROLL_STEP;
            if (scrollX > wantedWidth - windowWidth) scrollX = wantedWidth - windowWidth;
        }
    }
    if (wantedHeight > screenHeight) {
        if (mouseY < EDGE_ZONE) {
            scrollY -= SCROLL_STEP;
            if (scrollY < 0) scrollY = 0;
        }
        if (mouseY > windowHeight - (fitMetrics.caption + fitMetrics.menu) - EDGE_ZONE) {
            scrollY += SCROLL_STEP;
            if (scrollY > wantedHeight - windowHeight) scrollY = wantedHeight - windowHeight;
        }
    }
}
