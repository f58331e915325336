#include "view/window_fit.h"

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

WindowPlacement ComputeFit(const SystemMetrics&) { return {}; }
void FitWindow() {}
void EdgeScroll() {}
