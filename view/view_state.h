// Window and option values that the shell changes and the view reads.
#pragma once

#include <cstdint>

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
