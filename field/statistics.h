// The player's statistics: for each preset level, and for every other level
// together, how many games were played and won, the streaks of wins and the
// times of the wins; games dealt to need no guess are kept apart from the
// ordinary ones.
//
// A game counts once, when it ends: won (every safe cell open, explosions
// or not), or left unfinished for another game after at least one move.
// The game's standing says whether it has been counted, so saving, loading
// and continuing it never count it again (field/standing.h).
#pragma once

#include <array>
#include <cstdint>

#include "field/level.h"

// The row of the custom and experimental levels, after the preset levels.
constexpr int OTHER_LEVELS_ROW = PRESET_LEVEL_COUNT;
constexpr int STATISTICS_ROWS = PRESET_LEVEL_COUNT + 1;
enum class GameKind { Ordinary, NoGuess };
constexpr int GAME_KIND_COUNT = 2;

struct LevelStatistics {
    int32_t played = 0;
    int32_t won = 0;
    int32_t streak = 0;      // wins since the last game not won
    int32_t bestStreak = 0;  // the longest run of wins
    int32_t bestMs = 0;      // the fastest fair win; 0 for none yet
    int64_t wonMs = 0;       // the times of all wins together, for the mean

    bool operator==(const LevelStatistics&) const = default;
};
using StatisticsTable = std::array<std::array<LevelStatistics, STATISTICS_ROWS>, GAME_KIND_COUNT>;
extern StatisticsTable statistics;

// The row of a level: its own for a preset level, OTHER_LEVELS_ROW else.
int StatisticsRowOf(LevelId level);
LevelStatistics& StatisticsOf(StatisticsTable& table, GameKind kind, int row);
const LevelStatistics& StatisticsOf(const StatisticsTable& table, GameKind kind, int row);

// How a counted game ended.
struct CountedGame {
    LevelId level = -1;
    GameKind kind = GameKind::Ordinary;
    bool won = false;
    int32_t elapsedMs = 0;
    // A win that could enter the Hall of Fame (no explosion, no hint, not
    // put back behind itself); only such a win sets a best time.
    bool fair = false;
};
void CountGame(StatisticsTable& table, const CountedGame& game);

// Whole per cent of games won, rounded down (0 for none played); the mean
// time of the wins in milliseconds (0 for none won).
int32_t WinPercent(const LevelStatistics& row);
int32_t MeanWinMs(const LevelStatistics& row);
// Whether the values could have come from CountGame: the checks a row read
// from a file must pass.
bool IsPossible(const LevelStatistics& row);
