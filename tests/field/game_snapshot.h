// The whole game in play, copied, so a test can show that an operation that
// refused its input left everything exactly as it was.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/field.h"
#include "field/game.h"
#include "field/game_end.h"
#include "field/level.h"
#include "field/moves.h"

using GameSnapshot = Game;

inline GameSnapshot TakeSnapshot() { return theGame; }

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
    EXPECT_EQ(a.levelId, b.levelId);
    EXPECT_EQ(a.elapsedMs, b.elapsedMs);
    EXPECT_EQ(a.id, b.id);
}
