// Level descriptions, the built-in level tables, bomb placement and the
// opening pass, and the program's one random source.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "field/field.h"
#include "field/moves.h"

using LevelId = int32_t;  // 0 ... 14 for the preset levels, -1 for all others
constexpr int PRESET_LEVEL_COUNT = 15;
// The preset levels run Easy, Normal, Hard for each dimension count from 2-D
// to 6-D.
enum class Difficulty { Easy, Normal, Hard };
constexpr int DIFFICULTY_COUNT = 3;
constexpr Difficulty DifficultyOf(LevelId presetLevel) { return Difficulty(presetLevel % DIFFICULTY_COUNT); }
constexpr int32_t MAX_PRESET_DIMS = 6;

// 2^23 - 1, far above the cells of any field: a closed count never reaches it.
constexpr int32_t NO_CLOSED_LIMIT = 8388607;

struct LevelSpec {
    LevelId levelId = -1;
    int32_t dimCount = 2;
    int32_t bombCount = 10;
    std::array<int32_t, MAX_DIMS> sizes{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    bool restrict = false;
    int32_t minClosed = 0;
    int32_t maxClosed = NO_CLOSED_LIMIT;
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

// A whole field ready for play: a dealt level or a loaded game.
struct FieldInPlay {
    FieldShape shape;
    FieldCounters counters;
    std::vector<CellContent> content;
    std::vector<CellState> state;
    GameMode mode = MODE_PLAY;
    LevelId levelId = -1;
    int32_t elapsedMs = 0;
};
// The one way a field comes into play: the field, its counters, mode, level
// and time, the clock's reference when in play, then the layout and the
// menu's marks through the hooks.
void InstallField(FieldInPlay&& field);

// Uniform in 0 ... n - 1; 0 without drawing for n < 2.
int32_t RandomBelow(int32_t n);

// Replaces the field with a new random level and puts it in play. A
// description that cannot give a playable level (every cell a bomb, no bomb
// at all, a shape out of range), or one whose attempts are all solved by the
// opening pass for longer than levelGenerationTimeLimit, is refused with a
// message and the level in play stays as it was.
void CreateLevel(const LevelSpec& spec);
// A fresh layout of the current shape and bomb count, without restriction.
void RestartLevel();

// Every level is dealt so that the solver clears it from its opening
// without a guess (the option of the Options menu).
extern bool noGuessLevels;

// How long solved attempts are thrown away before generation gives up; the
// time the player spends answering the closed-cell question is not counted.
extern std::chrono::milliseconds levelGenerationTimeLimit;

// One attempt of level generation, built beside the field in play so that
// only an accepted level replaces it.
struct LevelDraft {
    FieldShape shape;
    int32_t bombCount = 0;
    int32_t closedCount = 0;
    std::vector<CellContent> content;
    std::vector<CellState> state;
};

// Strides and cellCount from shape.sizes; both arrays zeroed; every cell closed.
void PrepareDraft(LevelDraft& draft);
// Clamps bombCount to cellCount, draws that many distinct cells and marks
// them CONTENT_BOMB (the other cells keep 0).
void DrawBombCells(LevelDraft& draft);
// Gives every cell that is not a bomb the number of bombs in its box.
// Expects the marks of DrawBombCells and 0 everywhere else.
void CountBombs(LevelDraft& draft);
// DrawBombCells, then CountBombs.
void PlaceBombs(LevelDraft& draft);
// The placement CreateLevel's attempts use: PlaceBombs, or a fixed layout in
// tests.
using BombPlacement = void (*)(LevelDraft& draft);
extern BombPlacement levelBombPlacement;
// For each cell, 1 where some cell of its box (itself included) is marked
// with 1, else 0: the union of the boxes of the marked cells, taken one
// dimension at a time (ten steps a cell instead of up to 3^10).
std::vector<uint16_t> BoxUnion(const FieldShape& shape, std::vector<uint16_t> marked);
// Opens every cell in the box of a cell with count 0 and lowers closedCount.
void PreOpen(LevelDraft& draft);

enum class AttemptVerdict {
    Repeat,  // the opening pass solved the level
    Accept,
    Ask,  // closed cells outside the wanted range: the player decides
};
AttemptVerdict JudgeAttempt(const LevelDraft& draft, const LevelSpec& spec);

// TextId 71 with the bomb count and attempt, at most 127 bytes, never cut
// inside a character.
constexpr std::size_t PROGRESS_CAPTION_BYTES = 127;
// The attempt counter is redrawn at most this often during a generation.
constexpr uint32_t PROGRESS_REDRAW_MS = 30;
std::string FormatProgressCaption(const std::string& format, int32_t bombs, int32_t attempt);
