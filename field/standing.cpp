/*
 * Keeps a game's furthest marks up to date from theGame, compares positions with them, and turns
 * the two disqualifying flags into a verdict and a result line.
 */
#include "field/standing.h"

#include <algorithm>

#include "common/text_table.h"
#include "field/game.h"
#include "field/game_end.h"

void NoteProgress(GameStanding& standing) {
    standing.furthestMs = std::max(standing.furthestMs, theGame.elapsedMs);
    standing.fewestClosed = std::min(standing.fewestClosed, theGame.counters.closedCount);
    standing.mostExploded = std::max(standing.mostExploded, theGame.counters.explodedCount);
}

bool IsBehind(const GameStanding& standing, int32_t elapsed, const FieldCounters& counters) {
    // Equality is not behind: with fewestClosed at 40, 41 closed cells are behind and 40 are not.
    return elapsed < standing.furthestMs || counters.closedCount > standing.fewestClosed ||
           counters.explodedCount < standing.mostExploded;
}

bool MayEnterHallOfFame(const GameStanding& standing) { return !standing.rewound && !standing.hinted; }

std::string StandingResultLine(const GameStanding& standing) {
    // Tested first, so a game both hinted and rewound shows only this line.
    if (standing.hinted) return GetText(TEXT_NO_ENTRY_HINTED);
    if (standing.rewound) return GetText(TEXT_NO_ENTRY_REWOUND);
    return {};
}
