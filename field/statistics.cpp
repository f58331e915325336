/*
 * Books ended games into a table indexed by kind and row, and derives the win rate and mean time
 * from a row. CountGame does not check whether a game was booked before, so callers must pass each
 * game once. IsPossible spells out the invariants that CountGame preserves.
 */
#include "field/statistics.h"

#include <algorithm>
#include <limits>

StatisticsTable statistics;

int StatisticsRowOf(LevelId level) { return level >= 0 && level < PRESET_LEVEL_COUNT ? level : OTHER_LEVELS_ROW; }

LevelStatistics& StatisticsOf(StatisticsTable& table, GameKind kind, int row) {
    return table[std::size_t(kind)][std::size_t(row)];
}

const LevelStatistics& StatisticsOf(const StatisticsTable& table, GameKind kind, int row) {
    return table[std::size_t(kind)][std::size_t(row)];
}

void CountGame(StatisticsTable& table, const CountedGame& game) {
    LevelStatistics& row = StatisticsOf(table, game.kind, StatisticsRowOf(game.level));
    // A lifetime of games stays far below these; a hand-edited file at the
    // limit stops counting instead of wrapping round.
    if (row.played == std::numeric_limits<int32_t>::max()) return;
    row.played += 1;
    if (!game.won) {
        row.streak = 0;
        return;
    }
    const int32_t ms = std::max(game.elapsedMs, 0);
    row.won += 1;
    row.streak += 1;
    row.bestStreak = std::max(row.bestStreak, row.streak);
    // Capping at half the range leaves room for the next int32_t time, so the sum cannot overflow.
    row.wonMs = std::min(row.wonMs + ms, std::numeric_limits<int64_t>::max() / 2);
    // 0 stands for no best time, so the rare win within a millisecond keeps 1.
    const int32_t best = std::max(ms, 1);
    // An unfair win still adds to the streak and the mean.
    if (game.fair && (row.bestMs <= 0 || best < row.bestMs)) row.bestMs = best;
}

int32_t WinPercent(const LevelStatistics& row) {
    // Widened first, since won * 100 leaves int32_t from 21474837 wins; 2 won of 3 gives 66.
    return row.played > 0 ? int32_t(int64_t(row.won) * 100 / row.played) : 0;
}

int32_t MeanWinMs(const LevelStatistics& row) {
    if (row.won <= 0) return 0;
    return int32_t(std::min<int64_t>(row.wonMs / row.won, std::numeric_limits<int32_t>::max()));
}

bool IsPossible(const LevelStatistics& row) {
    return row.played >= 0 && row.won >= 0 && row.won <= row.played && row.streak >= 0 &&
           row.streak <= row.bestStreak && row.bestStreak <= row.won && row.bestMs >= 0 && row.wonMs >= 0 &&
           (row.won > 0 || (row.wonMs == 0 && row.bestMs == 0)) && row.wonMs <= std::numeric_limits<int64_t>::max() / 2;
}
