#include "field/statistics.h"
#include "tests/field/statistics_printer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// One game of a run: 'W' a fair win, 'w' a win that sets no best time (a
// hint, an explosion), 'L' a game left unfinished; with its time.
struct Game {
    char ending;
    int32_t ms;
};

LevelStatistics Play(const std::vector<Game>& run) {
    StatisticsTable table;
    for (const Game& game : run)
        CountGame(table, {3, GameKind::Ordinary, game.ending != 'L', game.ms, game.ending == 'W'});
    return StatisticsOf(table, GameKind::Ordinary, 3);
}

TEST(Statistics, RunsOfGames) {
    struct Case {
        const char* name;
        std::vector<Game> run;
        LevelStatistics expected;  // played, won, streak, best streak, best, all wins' time
    };
    const Case cases[] = {
        {"nothing played", {}, {0, 0, 0, 0, 0, 0}},
        {"one fair win", {{'W', 45000}}, {1, 1, 1, 1, 45000, 45000}},
        {"one game left", {{'L', 9000}}, {1, 0, 0, 0, 0, 0}},
        {"a loss ends the streak, the best stays",
         {{'W', 50000}, {'W', 40000}, {'L', 1000}, {'W', 60000}},
         {4, 3, 1, 2, 40000, 150000}},
        {"a longer second streak becomes the best",
         {{'W', 50000}, {'L', 1000}, {'W', 30000}, {'W', 20000}, {'W', 25000}},
         {5, 4, 3, 3, 20000, 125000}},
        {"a hinted win counts as won, for the streak and the mean, never for the best time",
         {{'W', 50000}, {'w', 10000}},
         {2, 2, 2, 2, 50000, 60000}},
        {"only hinted wins: no best time", {{'w', 10000}, {'w', 12000}}, {2, 2, 2, 2, 0, 22000}},
        {"a win within a millisecond still has a best time", {{'W', 0}}, {1, 1, 1, 1, 1, 0}},
        {"a time below zero (a hand-made file) counts as none", {{'W', -5}}, {1, 1, 1, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelStatistics row = Play(c.run);
        EXPECT_EQ(row, c.expected);
        EXPECT_TRUE(IsPossible(row));
    }
}

TEST(Statistics, EachGameFindsItsOwnRow) {
    StatisticsTable table;
    CountGame(table, {0, GameKind::Ordinary, true, 1000, true});
    CountGame(table, {14, GameKind::NoGuess, false, 0, false});
    CountGame(table, {-1, GameKind::Ordinary, true, 2000, true});
    CountGame(table, {PRESET_LEVEL_COUNT, GameKind::Ordinary, false, 0, false});  // never a preset
    StatisticsTable expected;
    expected[0][0] = {1, 1, 1, 1, 1000, 1000};
    expected[1][14] = {1, 0, 0, 0, 0, 0};
    expected[0][OTHER_LEVELS_ROW] = {2, 1, 0, 1, 2000, 2000};
    EXPECT_EQ(table, expected);
}

TEST(Statistics, RateAndMean) {
    EXPECT_EQ(WinPercent({}), 0);
    EXPECT_EQ(MeanWinMs({}), 0);
    EXPECT_EQ(WinPercent({3, 2, 0, 1, 0, 0}), 66) << "rounded down: 100 % only when every game was won";
    EXPECT_EQ(WinPercent({3, 3, 3, 3, 0, 0}), 100);
    EXPECT_EQ(MeanWinMs({4, 3, 0, 1, 100, 1000}), 333);
    const int32_t most = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(WinPercent({most, most, 0, most, 0, 0}), 100) << "no overflow";
    EXPECT_EQ(MeanWinMs({1, 1, 1, 1, 1, int64_t(most) * 4}), most) << "a mean beyond 24 days stops there";
}

TEST(Statistics, WhatNoRunOfGamesGives) {
    const LevelStatistics impossible[] = {
        {1, 2, 0, 0, 0, 0},    // more won than played
        {-1, 0, 0, 0, 0, 0},   // below zero
        {3, 2, 2, 1, 0, 0},    // a streak longer than the best
        {3, 1, 0, 2, 0, 0},    // a best streak longer than the wins
        {2, 0, 0, 0, 500, 0},  // a best time without a win
        {2, 0, 0, 0, 0, 500},  // win time without a win
        {2, 1, 0, 1, -3, 0},   // a time below zero
    };
    for (const LevelStatistics& row : impossible) EXPECT_FALSE(IsPossible(row)) << row.played << " " << row.won;
    EXPECT_TRUE(IsPossible({5, 3, 1, 2, 20000, 90000}));
}

TEST(Statistics, AFullRowStopsCounting) {
    StatisticsTable table;
    const int32_t most = std::numeric_limits<int32_t>::max();
    StatisticsOf(table, GameKind::Ordinary, 0) = {most, most, most, most, 1, 0};
    CountGame(table, {0, GameKind::Ordinary, true, 5, true});
    EXPECT_EQ(StatisticsOf(table, GameKind::Ordinary, 0), (LevelStatistics{most, most, most, most, 1, 0}));
}

}  // namespace
