// Window and option values that the shell changes and the view reads.
#pragma once

#include <cstdint>

// Last pointer position in client pixels.
extern int32_t mouseX;
extern int32_t mouseY;
// Whether that position lies in the client area. A drag that leaves the
// window goes on reporting positions outside it; those scroll nothing.
extern bool pointerInClientArea;
// The menu bar must be redrawn at the next paint.
extern bool menuBarDirty;

extern bool highlightPossibleBombs;
extern bool showFrames2D;
extern bool showFrames4D;
extern bool showFrames6D;
extern bool showFrames8D;
// The hovered cell's whole box is tinted in play, as the tutorial tints it
// (the player's option, kept in the extension file).
extern bool highlightWholeBox;
// The neighbourhood lens on 3-D to 6-D boards (the player's option, kept in
// the extension file; the L key turns it on and off).
extern bool neighbourhoodLens;

// Tutorial mode: the status line shows its numbers only on a step that
// talks about them.
extern bool statusShownInTutorial;

// The hovered cell was set by the keyboard's arrows, not by the pointer:
// the frame round it is the cursor's. A pointer move hands it back.
extern bool hoverFromKeyboard;
