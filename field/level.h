// Level descriptions, the built-in level tables, bomb placement and the
// opening pass, and the program's one random source.
#pragma once

#include <array>
#include <cstdint>

#include "field/field.h"

using LevelId = int32_t;  // 0 ... 14 for the preset levels, -1 for all others
constexpr int PRESET_LEVEL_COUNT = 15;

struct LevelSpec {
    LevelId levelId = -1;
    int32_t dimCount = 2;
    int32_t bombCount = 10;
    std::array<int32_t, MAX_DIMS> sizes{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    bool restrict = false;
    int32_t minClosed = 0;
    int32_t maxClosed = 8388607;
};

// A built-in level: the menu command that starts it and its description.
struct LevelTableRow {
    int commandId;
    LevelSpec spec;
};
extern const std::array<LevelTableRow, PRESET_LEVEL_COUNT> presetLevels;
extern const std::array<LevelTableRow, 9> experimentalLevels;
extern const LevelSpec windowCreationLevel;  // 3 x 3, one bomb
extern const LevelSpec startupLevel;         // 10 x 10, ten bombs
// The preset or experimental row of a command, or nullptr.
const LevelSpec* LevelForCommand(int commandId);

// The level in play.
extern LevelId levelId;

// Uniform in 0 ... n - 1; 0 without drawing for n < 2.
int32_t RandomBelow(int32_t n);

void CreateLevel(const LevelSpec& spec);
// A fresh layout of the current shape and bomb count, without restriction.
void RestartLevel();
