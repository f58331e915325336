#include "view/view_state.h"

// The view options: their defaults live in the stored-options table, which
// start-up applies (persist/settings.cpp).
bool highlightPossibleBombs = false;
bool showFrames2D = false;
bool showFrames4D = false;
bool showFrames6D = false;
bool showFrames8D = false;
// Kept in the extension file (persist/extra_options.cpp).
bool highlightWholeBox = false;
bool neighbourhoodLens = false;
