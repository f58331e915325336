// The one game in play: its field, counters, mode, level, clock, identity,
// standing and the buttons held on it. There is one game at a time, reached
// through `theGame`; a new program, or a test, starts from a fresh `Game{}`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "field/field.h"
#include "field/level.h"
#include "field/moves.h"
#include "field/standing.h"

// The field (shape, counters, cells, mode, level, time) is what InstallField
// puts in play; until the first level is made (the window creation level
// replaces it before anything is shown) it holds placeholders and no cells.
struct Game : FieldInPlay {
    // The tick count at the clock's last advance; 0 for none yet.
    uint32_t clockReference = 0;
    std::string id;
    // A paused game: see SetGamePaused.
    bool paused = false;
    GameStanding standing;
    bool leftHeld = false;
    bool rightHeld = false;
    // Both buttons have been down together since they were last both up: the
    // release that comes second belongs to a chord already made.
    bool bothPressed = false;
};

extern Game theGame;

// The box around a centre cell of the game in play.
template <typename Visit>
void ForEachInBox(const CellCoord& centre, Visit&& visit) {
    ForEachInBox(theGame.shape, centre, visit);
}
