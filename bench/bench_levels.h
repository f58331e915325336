// What the benchmarks share about levels: their names in the reports, and
// bombs dealt from a seeded generator so that every run deals the same.
#pragma once

#include <cstddef>
#include <random>
#include <string>

#include "field/level.h"

// "3D Normal" for a preset, its shape for the others
// ("10D 4x4x3x3x3x3x3x3x3x3").
inline std::string LevelName(const LevelTableRow& row) {
    const LevelSpec& spec = row.spec;
    std::string name = std::to_string(spec.dimCount) + "D ";
    if (spec.levelId >= 0) {
        const char* difficulties[DIFFICULTY_COUNT] = {"Easy", "Normal", "Hard"};
        return name + difficulties[int(DifficultyOf(spec.levelId))];
    }
    for (int d = 0; d < spec.dimCount; ++d) name += (d > 0 ? "x" : "") + std::to_string(spec.sizes[std::size_t(d)]);
    return name;
}

// Marks draft.bombCount distinct cells CONTENT_BOMB, drawn from `random`.
inline void DrawSeededBombs(LevelDraft& draft, std::mt19937& random) {
    const int32_t cells = draft.shape.cellCount;
    for (int32_t placed = 0; placed < draft.bombCount;) {
        const auto i = std::size_t(std::uniform_int_distribution<int32_t>(0, cells - 1)(random));
        if (draft.content[i] == CONTENT_BOMB) continue;
        draft.content[i] = CONTENT_BOMB;
        ++placed;
    }
}
