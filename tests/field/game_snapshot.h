// The whole game in play, copied, so a test can show that an operation that
// refused its input left everything exactly as it was.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/field.h"
#include "field/game_end.h"
#include "field/level.h"
#include "field/moves.h"

struct GameSnapshot {
    FieldShape shape;
    FieldCounters counters;
    std::vector<CellContent> content;
    std::vector<CellState> state;
    GameMode mode;
    LevelId level;
    int32_t elapsed;
    std::string id;
};

inline GameSnapshot TakeSnapshot() {
    return {fieldShape, fieldCounters, ::content, ::state, gameMode, levelId, elapsedMs, gameId};
}

inline void ExpectSameGame(const GameSnapshot& a, const GameSnapshot& b) {
    EXPECT_EQ(a.shape.dimCount, b.shape.dimCount);
    EXPECT_EQ(a.shape.sizes, b.shape.sizes);
    EXPECT_EQ(a.shape.strides, b.shape.strides);
    EXPECT_EQ(a.shape.cellCount, b.shape.cellCount);
    EXPECT_EQ(a.counters.bombCount, b.counters.bombCount);
    EXPECT_EQ(a.counters.closedCount, b.counters.closedCount);
    EXPECT_EQ(a.counters.explodedCount, b.counters.explodedCount);
    EXPECT_EQ(a.counters.flagCount, b.counters.flagCount);
    EXPECT_EQ(a.content, b.content);
    EXPECT_EQ(a.state, b.state);
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.elapsed, b.elapsed);
    EXPECT_EQ(a.id, b.id);
}
