// Whether the game in play may still enter the Hall of Fame. A game loses
// its place for good when a hint is used or when a stored copy of it is put
// back in play behind where it had already been (an explosion undone, the
// clock turned back): every rewind the game's commands allow passes through
// such a load. The standing travels with the game in a file of its own, so
// that a restart or a later load keeps it.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "field/field.h"

struct GameStanding {
    bool rewound = false;
    bool hinted = false;
    bool noGuess = false;  // dealt so that it needs no guess
    // The statistics have taken this game (won, or left unfinished): a
    // game counts once, however often it is saved, loaded or continued.
    bool counted = false;
    // The furthest the game has been, as far as this copy has seen it.
    int32_t furthestMs = 0;
    int32_t fewestClosed = std::numeric_limits<int32_t>::max();
    int32_t mostExploded = 0;

    bool operator==(const GameStanding&) const = default;
};

// Takes the game in play's clock and counters into its furthest marks.
void NoteProgress(GameStanding& standing);
// A position of the game behind its furthest marks: more cells closed,
// fewer bombs exploded, or less time on the clock.
bool IsBehind(const GameStanding& standing, int32_t elapsed, const FieldCounters& counters);
bool MayEnterHallOfFame(const GameStanding& standing);
// The line the result text adds when a game on a Hall of Fame level may
// not enter it, or empty.
std::string StandingResultLine(const GameStanding& standing);
