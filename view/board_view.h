// The board as the window shows it: its layout, the hovered cell, the
// pointer, the tile size in force and the window's fit. There is one view at
// a time, reached through `theView`; a new program, or a test, starts from a
// fresh `BoardView{}`.
#pragma once

#include <array>
#include <cstdint>

#include "field/field.h"
#include "view/layout.h"
#include "view/window_fit.h"

// Until the first level is laid out: no blocks, a board of 200 x 200.
inline BoardLayout StartLayout() {
    BoardLayout start;
    start.boardWidth = 200;
    start.boardHeight = 200;
    return start;
}

struct BoardView {
    BoardLayout layout = StartLayout();

    // Written by HitTest; -2 (and entry 0 of the coordinate -2) for no cell.
    CellIndex hoveredCell = NO_CELL;
    CellCoord hoveredCoord = NoCellCoord();
    // Flags and exploded bombs, and closed cells, around the hovered open number.
    int32_t hoverFlagged = 0;
    int32_t hoverClosed = 0;
    // The hovered cell was set by the keyboard's arrows, not by the pointer:
    // the frame round it is the cursor's. A pointer move hands it back.
    bool hoverFromKeyboard = false;

    // Last pointer position in client pixels.
    int32_t mouseX = 100;
    int32_t mouseY = 100;
    // Whether that position lies in the client area. A drag that leaves the
    // window goes on reporting positions outside it; those scroll nothing.
    bool pointerInClientArea = true;
    // The menu bar must be redrawn at the next paint.
    bool menuBarDirty = false;

    // The player's tile size per dimCount 0 ... 10 (stored options: start-up
    // applies their defaults); the entry of the current dimCount is in force.
    std::array<TileSizeChoice, 11> tileChoiceByDims{};
    // The tutorial draws its positions at one size of its own, whatever the
    // player chose; NO_TILE_OVERRIDE outside it.
    TileSizeChoice tutorialTileChoice = NO_TILE_OVERRIDE;
    // A board opened (a new level, a loaded game) that does not fit the screen
    // at the player's size is drawn at the largest size at which it fits, where
    // one does; the player's size stays chosen and comes back with the next
    // board that fits at it. NO_TILE_CAP when the player's size is drawn.
    TileSizeChoice tileSizeCap = NO_TILE_CAP;

    // Tutorial mode: the status line shows its numbers only on a step that
    // talks about them.
    bool statusShownInTutorial = false;

    // The one window of the program.
    WindowFit fit;
};

extern BoardView theView;
