#include "view/view_state.h"

int32_t mouseX = 100;
int32_t mouseY = 100;
bool pointerInClientArea = true;
bool menuBarDirty = false;

bool highlightPossibleBombs = true;
bool showFrames2D = true;
bool showFrames4D = true;
bool showFrames6D = true;
bool showFrames8D = true;
bool statusShownInTutorial = false;
