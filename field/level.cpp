#include "field/level.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <random>
#include <utility>

#include "common/bounded_format.h"
#include "common/command_ids.h"
#include "common/text_table.h"
#include "field/game.h"
#include "field/game_end.h"
#include "field/hooks.h"
#include "field/moves.h"
#include "field/no_guess.h"
#include "field/standing.h"

namespace {

constexpr LevelSpec Level(LevelId id, int32_t dims, int32_t bombs, std::array<int32_t, MAX_DIMS> sizes) {
    LevelSpec spec;
    spec.levelId = id;
    spec.dimCount = dims;
    spec.bombCount = bombs;
    spec.sizes = sizes;
    return spec;
}

}  // namespace

// clang-format off
const std::array<LevelTableRow, PRESET_LEVEL_COUNT> presetLevels{{
    {CMD_LEVEL_2D_EASY, Level(0, 2, 20, {20, 10, 1, 1, 1, 1, 1, 1, 1, 1})},
    {CMD_LEVEL_2D_NORMAL, Level(1, 2, 60, {25, 15, 1, 1, 1, 1, 1, 1, 1, 1})},
    {CMD_LEVEL_2D_HARD, Level(2, 2, 200, {30, 20, 1, 1, 1, 1, 1, 1, 1, 1})},
    {CMD_LEVEL_3D_EASY, Level(3, 3, 8, {6, 8, 5, 1, 1, 1, 1, 1, 1, 1})},
    {CMD_LEVEL_3D_NORMAL, Level(4, 3, 20, {7, 10, 6, 1, 1, 1, 1, 1, 1, 1})},
    {CMD_LEVEL_3D_HARD, Level(5, 3, 70, {8, 15, 7, 1, 1, 1, 1, 1, 1, 1})},
    {CMD_LEVEL_4D_EASY, Level(6, 4, 6, {6, 4, 4, 4, 1, 1, 1, 1, 1, 1})},
    {CMD_LEVEL_4D_NORMAL, Level(7, 4, 20, {7, 5, 5, 4, 1, 1, 1, 1, 1, 1})},
    {CMD_LEVEL_4D_HARD, Level(8, 4, 50, {7, 5, 6, 5, 1, 1, 1, 1, 1, 1})},
    {CMD_LEVEL_5D_EASY, Level(9, 5, 8, {4, 4, 4, 4, 4, 1, 1, 1, 1, 1})},
    {CMD_LEVEL_5D_NORMAL, Level(10, 5, 20, {4, 5, 4, 5, 4, 1, 1, 1, 1, 1})},
    {CMD_LEVEL_5D_HARD, Level(11, 5, 60, {5, 5, 4, 6, 4, 1, 1, 1, 1, 1})},
    {CMD_LEVEL_6D_EASY, Level(12, 6, 10, {4, 3, 4, 4, 4, 4, 1, 1, 1, 1})},
    {CMD_LEVEL_6D_NORMAL, Level(13, 6, 20, {4, 3, 4, 4, 4, 4, 1, 1, 1, 1})},
    {CMD_LEVEL_6D_HARD, Level(14, 6, 50, {4, 3, 4, 4, 4, 4, 1, 1, 1, 1})},
}};

const std::array<LevelTableRow, 9> experimentalLevels{{
    {CMD_LEVEL_SKYSCRAPER, Level(-1, 4, 50, {4, 4, 4, 20, 1, 1, 1, 1, 1, 1})},
    {CMD_LEVEL_TUBE, Level(-1, 2, 200, {200, 6, 1, 1, 1, 1, 1, 1, 1, 1})},
    {CMD_LEVEL_ROAD, Level(-1, 2, 200, {6, 200, 1, 1, 1, 1, 1, 1, 1, 1})},
    {CMD_LEVEL_MOVIE, Level(-1, 3, 300, {10, 10, 40, 1, 1, 1, 1, 1, 1, 1})},
    {CMD_LEVEL_FLASH_ANIMATION, Level(-1, 3, 50, {4, 4, 40, 1, 1, 1, 1, 1, 1, 1})},
    {CMD_LEVEL_7D, Level(-1, 7, 20, {4, 4, 3, 3, 3, 3, 3, 1, 1, 1})},
    {CMD_LEVEL_8D, Level(-1, 8, 20, {4, 3, 3, 3, 3, 3, 3, 3, 1, 1})},
    {CMD_LEVEL_9D, Level(-1, 9, 30, {4, 4, 3, 3, 3, 3, 3, 3, 3, 1})},
    {CMD_LEVEL_10D, Level(-1, 10, 30, {4, 4, 3, 3, 3, 3, 3, 3, 3, 3})},
}};
// clang-format on

const LevelSpec windowCreationLevel = Level(-1, 2, 1, {3, 3, 1, 1, 1, 1, 1, 1, 1, 1});
const LevelSpec startupLevel = Level(-1, 2, 10, {10, 10, 1, 1, 1, 1, 1, 1, 1, 1});

bool noGuessLevels = false;
std::chrono::milliseconds levelGenerationTimeLimit{10000};

const LevelSpec* LevelForCommand(int commandId) {
    for (const LevelTableRow& row : presetLevels)
        if (row.commandId == commandId) return &row.spec;
    for (const LevelTableRow& row : experimentalLevels)
        if (row.commandId == commandId) return &row.spec;
    return nullptr;
}

namespace {

// One generator with its full state, seeded once. Seeding from the clock as
// well keeps levels apart even where the system offers no entropy source.
std::mt19937_64& Generator() {
    static std::mt19937_64 generator = [] {
        const auto steady = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        const auto wall = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        std::array<uint32_t, 8> seed{static_cast<uint32_t>(steady), static_cast<uint32_t>(steady >> 32),
                                     static_cast<uint32_t>(wall), static_cast<uint32_t>(wall >> 32)};
        try {
            std::random_device device;
            for (std::size_t k = 4; k < seed.size(); ++k) seed[k] = device();
        } catch (...) {
            // No entropy source: the clock alone still varies from run to run.
        }
        std::seed_seq sequence(seed.begin(), seed.end());
        return std::mt19937_64(sequence);
    }();
    return generator;
}

}  // namespace

int32_t RandomBelow(int32_t n) {
    if (n < 2) return 0;
    std::uniform_int_distribution<int32_t> below(0, n - 1);
    return below(Generator());
}

// ---------------------------------------------------------------------------
// One attempt. The box around a cell is the product of one clipped interval
// per dimension, so a sum or union over boxes can be taken one dimension at a
// time: each pass replaces every value by the combination of itself and its
// two neighbours along that dimension. Ten passes over the field give exactly
// what a walk of every box gives, at a cost of ten steps per cell instead of
// up to 3^10.

namespace {

using Cells = std::vector<uint16_t>;

// One pass along dimension d from `from` into `to`; combine is + or |.
template <typename Combine>
void BoxPass(const FieldShape& shape, int d, const Cells& from, Cells& to, Combine combine) {
    const int32_t size = shape.sizes[d];
    const int32_t stride = shape.strides[d];
    const int32_t block = size * stride;
    const uint16_t* in = from.data();
    uint16_t* out = to.data();
    for (int32_t base = 0; base < shape.cellCount; base += block) {
        if (stride == 1) {
            // Dimension 1: the line is contiguous.
            const uint16_t* line = in + base;
            uint16_t* target = out + base;
            target[0] = combine(line[0], line[1]);
            for (int32_t x = 1; x < size - 1; ++x) target[x] = combine(combine(line[x - 1], line[x]), line[x + 1]);
            target[size - 1] = combine(line[size - 2], line[size - 1]);
            continue;
        }
        // Rows of `stride` cells, one per coordinate along d.
        for (int32_t x = 0; x < size; ++x) {
            const uint16_t* row = in + base + x * stride;
            uint16_t* target = out + base + x * stride;
            const uint16_t* before = x > 0 ? row - stride : nullptr;
            const uint16_t* after = x < size - 1 ? row + stride : nullptr;
            if (before != nullptr && after != nullptr) {
                for (int32_t o = 0; o < stride; ++o) target[o] = combine(combine(before[o], row[o]), after[o]);
            } else if (before != nullptr) {
                for (int32_t o = 0; o < stride; ++o) target[o] = combine(before[o], row[o]);
            } else {
                for (int32_t o = 0; o < stride; ++o) target[o] = combine(row[o], after[o]);
            }
        }
    }
}

// Applies the pass over every dimension longer than 1; the result ends in
// `values`.
template <typename Combine>
void BoxPasses(const FieldShape& shape, Cells& values, Combine combine) {
    Cells spare(values.size());
    for (int d = 0; d < MAX_DIMS; ++d) {
        if (shape.sizes[d] < 2) continue;
        BoxPass(shape, d, values, spare, combine);
        values.swap(spare);
    }
}

}  // namespace

void PrepareDraft(LevelDraft& draft) {
    ComputeStrides(draft.shape);
    const auto cells = static_cast<std::size_t>(draft.shape.cellCount);
    draft.content.assign(cells, 0);
    draft.state.assign(cells, 0);
    draft.closedCount = draft.shape.cellCount;
}

void DrawBombCells(LevelDraft& draft) {
    if (draft.bombCount >= draft.shape.cellCount) draft.bombCount = draft.shape.cellCount;
    for (int32_t placed = 0; placed < draft.bombCount;) {
        CellCoord c{};
        for (int d = 0; d < MAX_DIMS; ++d) c[d] = RandomBelow(draft.shape.sizes[d]);
        const CellIndex i = CoordToIndex(draft.shape, c);
        if (draft.content[static_cast<std::size_t>(i)] == CONTENT_BOMB) continue;
        draft.content[static_cast<std::size_t>(i)] = CONTENT_BOMB;
        ++placed;
    }
}

void CountBombs(LevelDraft& draft) {
    // At most 3^10 = 59,049 bombs share a box, so 16 bits hold every sum.
    Cells counts(draft.content.size());
    for (std::size_t i = 0; i < counts.size(); ++i) counts[i] = draft.content[i] == CONTENT_BOMB ? 1 : 0;
    BoxPasses(draft.shape, counts, [](uint16_t a, uint16_t b) { return static_cast<uint16_t>(a + b); });
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (draft.content[i] != CONTENT_BOMB) draft.content[i] = counts[i];
}

void PlaceBombs(LevelDraft& draft) {
    DrawBombCells(draft);
    CountBombs(draft);
}

BombPlacement levelBombPlacement = PlaceBombs;

std::vector<uint16_t> BoxUnion(const FieldShape& shape, std::vector<uint16_t> marked) {
    BoxPasses(shape, marked, [](uint16_t a, uint16_t b) { return static_cast<uint16_t>(a | b); });
    return marked;
}

void PreOpen(LevelDraft& draft) {
    // A cell is opened when some cell of its box (itself included) is empty:
    // the union of the boxes of the empty cells. Such a cell is never a bomb,
    // since an empty cell has none in its box.
    Cells empty(draft.content.size());
    for (std::size_t i = 0; i < empty.size(); ++i) empty[i] = draft.content[i] == 0 ? 1 : 0;
    const Cells reached = BoxUnion(draft.shape, std::move(empty));
    for (std::size_t i = 0; i < reached.size(); ++i) {
        if (reached[i] == 0 || draft.content[i] == CONTENT_BOMB || (draft.state[i] & STATE_OPENED) != 0) continue;
        draft.state[i] |= STATE_OPENED;
        --draft.closedCount;
    }
}

AttemptVerdict JudgeAttempt(const LevelDraft& draft, const LevelSpec& spec) {
    // Nothing is exploded yet, so the win test is closedCount <= bombCount.
    if (draft.closedCount <= draft.bombCount) return AttemptVerdict::Repeat;
    if (!spec.restrict) return AttemptVerdict::Accept;
    if (spec.minClosed <= draft.closedCount && draft.closedCount <= spec.maxClosed) return AttemptVerdict::Accept;
    return AttemptVerdict::Ask;
}

std::string FormatProgressCaption(const std::string& format, int32_t bombs, int32_t attempt) {
    return FormatBounded(PROGRESS_CAPTION_BYTES, format.c_str(), static_cast<int>(bombs), static_cast<int>(attempt));
}

// ---------------------------------------------------------------------------

namespace {

// Checks what provably cannot give a playable level; on success the draft
// holds the shape and the bomb count.
// The refusal's text, or 0.
TextId RefusalOf(const LevelSpec& spec, LevelDraft& draft) {
    if (spec.dimCount < 2 || spec.dimCount > MAX_DIMS) return TEXT_LEVEL_BAD_SHAPE;
    draft.shape.dimCount = spec.dimCount;
    int64_t cells = 1;
    for (int d = 0; d < MAX_DIMS; ++d) {
        draft.shape.sizes[d] = d < spec.dimCount ? spec.sizes[d] : 1;
        if (draft.shape.sizes[d] < 1) return TEXT_LEVEL_BAD_SHAPE;
        cells *= draft.shape.sizes[d];
        if (cells > std::numeric_limits<int32_t>::max()) return TEXT_LEVEL_BAD_SHAPE;
    }
    // Every cell a bomb is won before the first move, and so is a field
    // without bombs (the opening pass opens it all): no attempt can pass.
    if (spec.bombCount >= cells) return TEXT_LEVEL_ALL_BOMBS;
    if (spec.bombCount < 1) return TEXT_LEVEL_NO_BOMBS;
    draft.bombCount = spec.bombCount;
    return 0;
}

void InstallLevel(const LevelSpec& spec, LevelDraft& draft) {
    // The tutorial is closed only once the new level is certain, so a refused
    // level leaves a running tutorial as it was.
    gameHooks.closeTutorialWindow();
    FieldInPlay field;
    field.shape = draft.shape;
    field.counters = FieldCounters{draft.bombCount, draft.closedCount, 0, 0};
    field.content = std::move(draft.content);
    field.state = std::move(draft.state);
    field.levelId = spec.levelId;
    gameHooks.leavingGame();
    InstallField(std::move(field));
}

}  // namespace

void CreateLevel(const LevelSpec& spec) {
    LevelDraft draft;
    if (const TextId refusal = RefusalOf(spec, draft)) {
        gameHooks.showTextMessage(GetText(refusal));
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::time_point deadline = Clock::now() + levelGenerationTimeLimit;
    int32_t attempt = 1;
    bool noGuess = false;
    // Generation holds the main thread, so the counter is drawn at once; but
    // drawing the bar costs more than a whole attempt of most levels, so at
    // most once per PROGRESS_REDRAW_MS, and the final count is only set.
    uint32_t lastDrawn = TickNow();
    auto showCount = [&](bool redrawNow) {
        gameHooks.showGenerationProgress(FormatProgressCaption(GetText(TEXT_PROGRESS), draft.bombCount, attempt),
                                         redrawNow);
    };
    for (;; ++attempt) {
        if (TickNow() - lastDrawn >= PROGRESS_REDRAW_MS) {
            lastDrawn = TickNow();
            showCount(true);
        }
        PrepareDraft(draft);
        levelBombPlacement(draft);
        PreOpen(draft);
        const AttemptVerdict verdict = JudgeAttempt(draft, spec);
        if (verdict == AttemptVerdict::Accept) {
            if (!noGuessLevels) break;
            LevelDraft ordinary = draft;
            if (MakeNoGuess(draft, spec, deadline)) {
                noGuess = true;
                break;
            }
            if (Clock::now() < deadline && attempt < std::numeric_limits<int32_t>::max()) continue;
            // None in time: the player may take an ordinary level instead.
            showCount(false);
            if (!gameHooks.askYesNo(GetText(TEXT_NO_GUESS_GAVE_UP))) return;
            draft = std::move(ordinary);
            break;
        }
        if (verdict == AttemptVerdict::Repeat) {
            if (Clock::now() >= deadline || attempt == std::numeric_limits<int32_t>::max()) {
                showCount(false);
                gameHooks.showTextMessage(GetText(TEXT_LEVEL_GAVE_UP));
                return;
            }
            continue;
        }
        // No: this level as it is.
        showCount(false);
        if (!gameHooks.askYesNo(GetText(TEXT_RANGE_MISSED)) || attempt == std::numeric_limits<int32_t>::max()) break;
        deadline = Clock::now() + levelGenerationTimeLimit;
    }
    showCount(false);
    InstallLevel(spec, draft);
    NewGameId();
    theGame.standing = GameStanding{};
    theGame.standing.noGuess = noGuess;
}

void InstallField(FieldInPlay&& field) {
    static_cast<FieldInPlay&>(theGame) = std::move(field);
    BoardChanged();
    theGame.paused = false;
    if (theGame.mode == MODE_PLAY) ResetClockReference();
    gameHooks.computeLayout();
    gameHooks.updateMenuChecks();
}

void RestartLevel() {
    LevelSpec spec;
    spec.levelId = theGame.levelId;
    spec.dimCount = theGame.shape.dimCount;
    spec.bombCount = theGame.counters.bombCount;
    spec.sizes = theGame.shape.sizes;
    CreateLevel(spec);
}
