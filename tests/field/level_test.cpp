/*
 * Checks level generation in two ways: pass by pass against a slow literal walk of the same rules,
 * and end to end through CreateLevel and RestartLevel. The pass tests hand one set of bombs to
 * both implementations and compare contents, states, closed counts and verdicts. The end-to-end
 * tests act on the global theGame and read what happened from hookRecord, where the installed
 * hooks log calls, captions, questions and messages. Bomb placement, the time limit and the
 * no-guess switch are globals that tests replace, so the fixture puts them back afterwards. The
 * remaining tests check the range and spread of RandomBelow and play no-guess levels to the end
 * with the solver.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "common/command_ids.h"
#include "common/text_table.h"
#include "field/game.h"
#include "field/game_end.h"
#include "field/level.h"
#include "field/literal_level.h"
#include "field/moves.h"
#include "field/solver.h"
#include "field/standing.h"
#include "recorder.h"
#include "tests/field/game_snapshot.h"

namespace {

// Lists the bombs in ascending cell order whatever order they were placed in, so two drafts with
// the same bombs give equal vectors. The layout test below relies on this when it collects them in
// a set.
std::vector<CellIndex> BombsOf(const LevelDraft& draft) {
    std::vector<CellIndex> bombs;
    for (std::size_t i = 0; i < draft.content.size(); ++i)
        if (draft.content[i] == CONTENT_BOMB) bombs.push_back(static_cast<CellIndex>(i));
    return bombs;
}

// Both versions of one attempt from the same bombs must agree in every cell,
// in closedCount and so in the verdict for any closed-cell range.
void ExpectSameAttempt(const FieldShape& shape, const std::vector<CellIndex>& bombs) {
    // Both drafts are built here from the shape alone, so a caller's own draft is neither read nor
    // changed.
    LevelDraft game;
    game.shape = shape;
    PrepareDraft(game);
    game.bombCount = static_cast<int32_t>(bombs.size());
    // The copy is taken before any bomb is written: LiteralAddBombs must start from a bare field,
    // or the bombs would already be there when it adds them.
    LevelDraft literal = game;
    for (const CellIndex i : bombs) game.content[static_cast<std::size_t>(i)] = CONTENT_BOMB;
    // The counts have to be complete before PreOpen, which recognises an empty cell by its content
    // of 0.
    CountBombs(game);
    PreOpen(game);
    LiteralAddBombs(literal, bombs);
    LiteralPreOpen(literal);
    // A failed ASSERT leaves only this helper, not the calling test. The caller goes on with its
    // next case, so the traces set by the callers are what identify the failing one.
    ASSERT_EQ(game.content, literal.content);
    ASSERT_EQ(game.state, literal.state);
    ASSERT_EQ(game.closedCount, literal.closedCount);
    // With 9 cells closed the ranges tried are unrestricted, 8 to 9, 9 to 9, and 10 to 9. The last
    // is empty and cannot be met, so both sides of the lower bound are judged.
    for (int32_t low : {0, literal.closedCount - 1, literal.closedCount, literal.closedCount + 1}) {
        LevelSpec spec;
        spec.restrict = low != 0;
        spec.minClosed = low;
        spec.maxClosed = low == 0 ? NO_CLOSED_LIMIT : literal.closedCount;
        ASSERT_EQ(JudgeAttempt(game, spec), JudgeAttempt(literal, spec));
    }
}

// MakeDraft is used for the shape it derives, with strides and cell count filled in; the draft's
// cells are thrown away.
FieldShape Shape(const std::vector<int32_t>& sizes) { return MakeDraft(sizes).shape; }

// Shapes of 2 to 10 dimensions small enough for the literal walk, with sizes
// 1 to 3 dominating in many dimensions so that borders are everywhere.
FieldShape RandomShape(std::mt19937& random, int dims) {
    // Starting at size 1 keeps the product valid for dimensions not drawn yet.
    std::vector<int32_t> sizes(static_cast<std::size_t>(dims), 1);
    // The cap falls as dimensions are added, because a cell's box grows threefold with each one:
    // up to 9 cells in 2 dimensions, 59,049 in 10.
    const int largest = dims <= 3 ? 12 : dims <= 5 ? 6 : 3;
    int64_t cells = 1;
    for (auto& size : sizes) {
        // The draw is then lowered until the product fits 3000. In five dimensions, four sixes
        // give 1296 cells; a fifth 6 would make 7776, so it drops to 2, giving 2592. Size 1 fits
        // whatever came before, so the shrinking ends.
        size = std::uniform_int_distribution<int>(1, largest)(random);
        while (size > 1 && cells * size > 3000) --size;
        cells *= size;
    }
    return Shape(sizes);
}

// Shuffles all cell indexes and keeps the first count of them, so the bombs are distinct without
// any retry, even when every cell is to be one.
std::vector<CellIndex> RandomBombs(std::mt19937& random, int32_t cells, int32_t count) {
    std::vector<CellIndex> all(static_cast<std::size_t>(cells));
    for (int32_t i = 0; i < cells; ++i) all[static_cast<std::size_t>(i)] = i;
    std::shuffle(all.begin(), all.end(), random);
    // The clamp matters for tiny shapes: a field of one cell asked for 2 bombs gets 1.
    all.resize(static_cast<std::size_t>(std::clamp(count, 0, cells)));
    return all;
}

TEST(LevelPasses, MatchTheLiteralWalkOnRandomShapes) {
    // A fixed seed makes a failing round come back on the next run of the same build.
    std::mt19937 random(20110307);
    for (int round = 0; round < 180; ++round) {
        const int dims = 2 + round % 9;
        const FieldShape shape = RandomShape(random, dims);
        const int32_t cells = shape.cellCount;
        // The counts run from nearly empty to completely full. Their cycle of 7 and the cycle of 9
        // dimension numbers share no factor, so every pairing comes up within 63 rounds, and 180
        // rounds cover each at least twice.
        const int32_t counts[] = {1, 2, cells / 50 + 1, cells / 8, cells / 3, cells - 1, cells};
        const int32_t bombs = counts[round % 7];
        SCOPED_TRACE("round " + std::to_string(round) + ", cells " + std::to_string(cells) + ", bombs " +
                     std::to_string(bombs));
        ExpectSameAttempt(shape, RandomBombs(random, cells, bombs));
    }
}

TEST(LevelPasses, MatchTheLiteralWalkOnFixedShapes) {
    std::mt19937 random(42);
    // Sizes of 1 and 2 put every cell on a border of that dimension, and the long thin fields come
    // in both orientations so that a mix-up of dimension order shows.
    const std::vector<std::vector<int32_t>> shapes{{3, 3},
                                                   {1, 7},
                                                   {7, 1},
                                                   {2, 2},
                                                   {3, 3, 3},
                                                   {3, 3, 3, 3, 3, 3, 3},
                                                   {2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
                                                   {3, 1, 2, 2, 3, 2, 1, 2, 2, 3},
                                                   {200, 6},
                                                   {6, 200},
                                                   {4, 4, 40}};
    for (const auto& sizes : shapes) {
        const FieldShape shape = Shape(sizes);
        // Small fields repeat a count: 3 x 3 gives 9 / 10 = 0 and 9 / 2 = 4, so it is tried twice
        // without bombs, and the second pass is harmless.
        for (int32_t bombs : {0, 1, 3, shape.cellCount / 10, shape.cellCount / 2}) {
            // Without bombs every cell walks its box: only small shapes.
            if (bombs == 0 && shape.cellCount > 300) continue;
            SCOPED_TRACE("cells " + std::to_string(shape.cellCount) + ", bombs " + std::to_string(bombs));
            ExpectSameAttempt(shape, RandomBombs(random, shape.cellCount, bombs));
        }
    }
}

TEST(LevelPasses, MatchTheLiteralWalkOnTheLargestBuiltInShape) {
    // The level's own 30 bombs leave some 26,000 empty cells, each a long
    // literal walk; 300 bombs still leave empty cells and keep this quick
    // under the sanitizers.
    const LevelSpec& spec = experimentalLevels.back().spec;
    LevelDraft game = MakeDraft(std::vector<int32_t>(spec.sizes.begin(), spec.sizes.end()));
    // Pins the assumption that the last table row is the largest field. If the rows are reordered,
    // the test stops here instead of quietly checking a smaller one.
    ASSERT_EQ(game.shape.cellCount, 104976);
    game.bombCount = 300;
    PlaceBombs(game);
    // PlaceBombs serves here only to choose the cells; both versions then count and open from
    // scratch.
    ExpectSameAttempt(game.shape, BombsOf(game));
}

TEST(LevelPasses, PlaceBombsPlacesDistinctBombsAndClamps) {
    LevelDraft draft = MakeDraft({5, 4, 3});
    // 40 of 60 cells is more than half, so random draws hit taken cells often and a bomb counted
    // twice would show as a missing one.
    draft.bombCount = 40;
    PlaceBombs(draft);
    EXPECT_EQ(BombsOf(draft).size(), 40u);
    LevelDraft literal = MakeDraft({5, 4, 3});
    // Equal contents show that PlaceBombs also writes the neighbour numbers, which any replacement
    // for levelBombPlacement has to do as well.
    LiteralAddBombs(literal, BombsOf(draft));
    EXPECT_EQ(draft.content, literal.content);

    LevelDraft full = MakeDraft({3, 2});
    full.bombCount = 9;
    PlaceBombs(full);
    // The clamp is written back into the draft: 9 bombs asked of 6 cells become 6, so later
    // comparisons of closed cells with bombCount use the true number.
    EXPECT_EQ(full.bombCount, 6);
    EXPECT_EQ(BombsOf(full).size(), 6u);
}

TEST(LevelPasses, CountsReachTheFullTenDimensionalBox) {
    // 59,048 bombs around the centre of a 3^10 field: the largest count a
    // cell can hold.
    LevelDraft draft = MakeDraft({3, 3, 3, 3, 3, 3, 3, 3, 3, 3});
    // Filling everything and clearing the centre leaves 3^10 - 1 = 59,048 neighbours. That is
    // above 32,767, so a signed 16-bit cell could not hold it.
    std::fill(draft.content.begin(), draft.content.end(), CONTENT_BOMB);
    const CellIndex centre = CoordToIndex(draft.shape, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    // The centre must be 0 before CountBombs, or it would count as a bomb and get no number.
    draft.content[static_cast<std::size_t>(centre)] = 0;
    CountBombs(draft);
    EXPECT_EQ(draft.content[static_cast<std::size_t>(centre)], 59048);
}

TEST(LevelPasses, ThreeByThreeWithOneBombAcceptsOnlyCentreAndEdgeMiddles) {
    for (CellIndex bomb = 0; bomb < 9; ++bomb) {
        LevelDraft draft = MakeDraft({3, 3});
        draft.bombCount = 1;
        draft.content[static_cast<std::size_t>(bomb)] = CONTENT_BOMB;
        CountBombs(draft);
        PreOpen(draft);
        const bool corner = bomb == 0 || bomb == 2 || bomb == 6 || bomb == 8;
        EXPECT_EQ(JudgeAttempt(draft, LevelSpec{}), corner ? AttemptVerdict::Repeat : AttemptVerdict::Accept)
            << "bomb at " << bomb;
        // A corner bomb leaves just itself closed, which equals the bomb count: already solved, so
        // Repeat. With the bomb at 1, the empty cells 6, 7 and 8 open the lower two rows and 0, 1,
        // 2 stay closed. With it at 4, no cell is empty and all 9 stay closed.
        EXPECT_EQ(draft.closedCount, corner ? 1 : bomb == 4 ? 9 : 3) << "bomb at " << bomb;
    }
}

TEST(LevelPasses, OneBombBesideTheBorderLeavesABorderCellClosed) {
    // So one bomb in 10 x 10 can be played: it must not be refused up front.
    LevelDraft draft = MakeDraft({10, 10});
    draft.bombCount = 1;
    // The bomb lies at (6, 8), one row from the border. The cell behind it, (6, 9), touches only
    // the bomb and cells numbered 1, so no empty cell reaches it and it stays closed: two closed
    // cells against one bomb.
    const CellIndex bomb = 6 + 10 * 8;
    ExpectSameAttempt(draft.shape, {bomb});
    draft.content[static_cast<std::size_t>(bomb)] = CONTENT_BOMB;
    CountBombs(draft);
    PreOpen(draft);
    EXPECT_EQ(draft.closedCount, 2);
    EXPECT_EQ(draft.state[6 + 10 * 9], 0);
    EXPECT_EQ(JudgeAttempt(draft, LevelSpec{}), AttemptVerdict::Accept);
}

// ---------------------------------------------------------------------------

void BombInTheFirstCorner(LevelDraft& draft) {
    // Sets its bomb without clearing anything, so it depends on a bare draft for every attempt.
    // The other fixed placements do too.
    draft.content[0] = CONTENT_BOMB;
    CountBombs(draft);
}

// Shared by the counting placements and not reset by the fixture, so a test that uses one sets it
// to 0 before CreateLevel.
int attemptsSeen = 0;
void BombInTheCornerUntilTheThirdAttempt(LevelDraft& draft) {
    ++attemptsSeen;
    // Cell 8 of 3 x 3 is a corner, which the opening pass solves; cell 4 is the centre, which it
    // cannot. The first two attempts are therefore rejected and the third is accepted.
    draft.content[attemptsSeen < 3 ? 8 : 4] = CONTENT_BOMB;
    CountBombs(draft);
}

class CreateLevelTest : public ::testing::Test {
protected:
    // Installing the hooks also empties hookRecord. theGame is left as the previous test had it,
    // so a test that depends on its earlier state has to set that state itself.
    void SetUp() override {
        InstallRecorderHooks();
        levelGenerationTimeLimit = std::chrono::milliseconds(10000);
    }
    // Undoes every global a test here may have replaced, so that the order of tests does not
    // matter.
    void TearDown() override {
        levelGenerationTimeLimit = std::chrono::milliseconds(10000);
        levelBombPlacement = PlaceBombs;
        noGuessLevels = false;
        gameHooks = GameHooks{};
    }
};

// Checks the whole field against the rules: counts, and the opening pass.
void ExpectConsistentField() {
    // Rebuilds the field from its bombs alone. It fits only a freshly created level: a flag or an
    // opened cell would make the state differ from the bare opening pass.
    LevelDraft literal;
    literal.shape = theGame.shape;
    PrepareDraft(literal);
    std::vector<CellIndex> bombs;
    for (CellIndex i = 0; i < theGame.shape.cellCount; ++i)
        if (theGame.content[static_cast<std::size_t>(i)] == CONTENT_BOMB) bombs.push_back(i);
    EXPECT_EQ(static_cast<int32_t>(bombs.size()), theGame.counters.bombCount);
    LiteralAddBombs(literal, bombs);
    LiteralPreOpen(literal);
    EXPECT_EQ(theGame.content, literal.content);
    EXPECT_EQ(theGame.state, literal.state);
    EXPECT_EQ(theGame.counters.closedCount, literal.closedCount);
    // Recounts from the states, so a closedCount that is wrong in the same way in both versions is
    // still caught.
    EXPECT_EQ(theGame.counters.closedCount, std::count_if(theGame.state.begin(), theGame.state.end(),
                                                          [](CellState s) { return (s & STATE_OPENED) == 0; }));
}

TEST_F(CreateLevelTest, TwoDEasy) {
    // Leftovers of a finished game are planted first; otherwise the zeros checked below could
    // simply have been there already.
    theGame.mode = MODE_FINISHED;
    theGame.elapsedMs = 5000;
    theGame.counters.flagCount = 3;
    theGame.counters.explodedCount = 2;
    const std::string oldId = theGame.id;
    CreateLevel(*LevelForCommand(CMD_LEVEL_2D_EASY));
    EXPECT_EQ(theGame.shape.dimCount, 2);
    // Dimensions beyond dimCount hold size 1, not 0, which keeps the product of all ten sizes
    // equal to the cell count.
    EXPECT_EQ(theGame.shape.sizes, (std::array<int32_t, MAX_DIMS>{20, 10, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(theGame.shape.cellCount, 200);
    EXPECT_EQ(theGame.counters.bombCount, 20);
    EXPECT_EQ(theGame.counters.flagCount, 0);
    EXPECT_EQ(theGame.counters.explodedCount, 0);
    EXPECT_EQ(theGame.levelId, 0);
    EXPECT_EQ(theGame.mode, MODE_PLAY);
    EXPECT_EQ(theGame.elapsedMs, 0);
    EXPECT_FALSE(IsWon());
    EXPECT_NE(theGame.id, oldId);
    ExpectConsistentField();
    // Every empty cell is open, and so is its box.
    for (CellIndex i = 0; i < theGame.shape.cellCount; ++i) {
        if (theGame.content[static_cast<std::size_t>(i)] != 0) continue;
        ForEachInBox(IndexToCoord(i),
                     [](CellIndex k) { EXPECT_NE(theGame.state[static_cast<std::size_t>(k)] & STATE_OPENED, 0); });
    }
    // Hooks: the final count (the clock stood still, so no redraw at once
    // before it), then layout and menu checks, in order.
    EXPECT_EQ(hookRecord.calls, (std::vector<std::string>{"showGenerationProgress", "closeTutorialWindow",
                                                          "computeLayout", "updateMenuChecks"}));
    // The entry -1 marks a caption set without an immediate redraw; a redraw is logged with the
    // tick at which it happened.
    EXPECT_EQ(hookRecord.captionRedrawnAt, std::vector<int64_t>{-1});
}

TEST_F(CreateLevelTest, EveryBuiltInLevelIsCreated) {
    // The two tables differ in length, so each is walked from a pointer to its first row, with the
    // row count looked up separately.
    for (const auto* table : {&presetLevels[0], &experimentalLevels[0]}) {
        const std::size_t rows = table == &presetLevels[0] ? presetLevels.size() : experimentalLevels.size();
        for (std::size_t r = 0; r < rows; ++r) {
            const LevelTableRow& row = table[r];
            SCOPED_TRACE(row.commandId);
            CreateLevel(row.spec);
            EXPECT_EQ(theGame.levelId, row.spec.levelId);
            EXPECT_EQ(theGame.shape.dimCount, row.spec.dimCount);
            EXPECT_EQ(theGame.counters.bombCount, row.spec.bombCount);
            EXPECT_FALSE(IsWon());
            EXPECT_TRUE(hookRecord.messages.empty());
        }
    }
}

TEST_F(CreateLevelTest, TablesMatchTheirCommands) {
    for (std::size_t r = 0; r < presetLevels.size(); ++r) {
        EXPECT_EQ(presetLevels[r].spec.levelId, static_cast<LevelId>(r));
        // Compares addresses, so the lookup must return the table's own row and not an equal copy.
        EXPECT_EQ(LevelForCommand(presetLevels[r].commandId), &presetLevels[r].spec);
        EXPECT_FALSE(presetLevels[r].spec.restrict);
    }
    for (const LevelTableRow& row : experimentalLevels) {
        EXPECT_EQ(row.spec.levelId, -1);
        EXPECT_EQ(LevelForCommand(row.commandId), &row.spec);
    }
    EXPECT_EQ(LevelForCommand(CMD_LEVEL_10D)->dimCount, 10);
    EXPECT_EQ(LevelForCommand(CMD_LEVEL_2D_HARD + 1), nullptr);  // the gap before the 3-D levels
    EXPECT_EQ(windowCreationLevel.bombCount, 1);
    EXPECT_EQ(startupLevel.sizes[0] * startupLevel.sizes[1], 100);
}

TEST_F(CreateLevelTest, CaptionCarriesBombsAndAttemptWhenTheTextIsAFormat) {
    EXPECT_EQ(FormatProgressCaption("Generating: bombs %d, attempt %d", 30, 12), "Generating: bombs 30, attempt 12");
    EXPECT_EQ(FormatProgressCaption("", 30, 12), "");
}

TEST_F(CreateLevelTest, LongCaptionIsCutAtItsLimitAndNeverInsideACharacter) {
    // The limit is 127 bytes, so the text runs out before either number is reached.
    const std::string longFormat = std::string(200, 'x') + " %d %d";
    EXPECT_EQ(FormatProgressCaption(longFormat, 1, 2), std::string(127, 'x'));
    // "é" is two bytes; 126 ASCII bytes put one across the limit.
    std::string format(126, 'a');
    for (int k = 0; k < 10; ++k) format += "\xc3\xa9";
    format += "%d%d";
    EXPECT_EQ(FormatProgressCaption(format, 1, 2), std::string(126, 'a'));
    // The counterpart that just fits: 125 + 2 = 127 bytes, so the character stays and only the
    // numbers are lost.
    std::string fits(125, 'a');
    fits += "\xc3\xa9%d%d";
    EXPECT_EQ(FormatProgressCaption(fits, 1, 2), std::string(125, 'a') + "\xc3\xa9");
    // A three-byte character split after its first two bytes.
    std::string euro(125, 'a');
    // 125 + 3 = 128 bytes, one too many. Cutting at 127 would leave two stray bytes, so the cut
    // moves back to 125.
    euro += "\xe2\x82\xac%d%d";
    EXPECT_EQ(FormatProgressCaption(euro, 1, 2), std::string(125, 'a'));
}

TEST_F(CreateLevelTest, StartingALevelLeavesEveryModeForPlay) {
    for (GameMode mode : {MODE_PLAY, MODE_FINISHED, MODE_TUTORIAL, MODE_EDITOR}) {
        // Reinstalled in each round because the count of 1 below is per level, not a running
        // total.
        InstallRecorderHooks();
        theGame.mode = mode;
        CreateLevel(startupLevel);
        EXPECT_EQ(theGame.mode, MODE_PLAY);
        EXPECT_EQ(hookRecord.Count("closeTutorialWindow"), 1);
    }
}

TEST_F(CreateLevelTest, NewLevelStartsTheClockFromZero) {
    CreateLevel(startupLevel);
    hookRecord.tick = 1000;
    AdvanceClock();
    hookRecord.tick = 5000;
    AdvanceClock();
    EXPECT_EQ(theGame.elapsedMs, 4000);
    theGame.mode = MODE_FINISHED;
    hookRecord.tick = 90000;  // time after the win is not the next game's
    CreateLevel(startupLevel);
    EXPECT_EQ(theGame.elapsedMs, 0);
    // The first AdvanceClock after a new level only notes the tick. If 5000 were still the
    // starting point, this call would add 85,000 ms.
    AdvanceClock();
    EXPECT_EQ(theGame.elapsedMs, 0);
    hookRecord.tick = 90030;
    AdvanceClock();
    EXPECT_EQ(theGame.elapsedMs, 30);
}

TEST_F(CreateLevelTest, UnreachableRangeAsksAfterEveryAttemptAndNoAcceptsTheLastLevel) {
    LevelSpec spec = startupLevel;
    spec.restrict = true;
    spec.minClosed = 3;  // ten bombs always leave more than three cells closed
    spec.maxClosed = 3;
    // Each true asks for another try and the closing false takes the level as it stands, which
    // makes four questions.
    hookRecord.answers = {true, true, true, false};
    CreateLevel(spec);
    EXPECT_EQ(hookRecord.Count("askYesNo"), 4);
    EXPECT_GE(hookRecord.Count("showGenerationProgress"), 4);
    EXPECT_EQ(theGame.mode, MODE_PLAY);
    EXPECT_GT(theGame.counters.closedCount, 3);
    EXPECT_FALSE(IsWon());
    ExpectConsistentField();
}

TEST_F(CreateLevelTest, RangeThatIsMetIsAcceptedWithoutAQuestion) {
    LevelSpec spec = startupLevel;
    spec.restrict = true;
    // A level of ten bombs that is not yet solved has at least 11 closed cells, and 100 is the
    // whole field. The range thus excludes nothing that would otherwise be accepted, and no
    // question may appear.
    spec.minClosed = 11;
    spec.maxClosed = 100;
    CreateLevel(spec);
    EXPECT_EQ(hookRecord.Count("askYesNo"), 0);
    EXPECT_GE(theGame.counters.closedCount, 11);
}

TEST_F(CreateLevelTest, RestartKeepsTheShapeAndDropsTheRestriction) {
    LevelSpec spec;
    spec.dimCount = 3;
    spec.bombCount = 12;
    // The nines lie beyond dimCount and must be ignored; the game is expected to hold 1 there.
    spec.sizes = {5, 6, 4, 9, 9, 9, 9, 9, 9, 9};
    spec.restrict = true;
    spec.minClosed = 1;
    spec.maxClosed = 1;
    // Twelve bombs can never leave just one cell closed, so the question is certain and false
    // accepts the level.
    hookRecord.answers = {false};
    CreateLevel(spec);
    EXPECT_EQ(theGame.shape.sizes, (std::array<int32_t, MAX_DIMS>{5, 6, 4, 1, 1, 1, 1, 1, 1, 1}));
    InstallRecorderHooks();
    theGame.counters.flagCount = 2;
    RestartLevel();
    // The record was emptied before the restart. Had the 1 to 1 range been kept, the question
    // would come up again here.
    EXPECT_EQ(hookRecord.Count("askYesNo"), 0);
    EXPECT_EQ(theGame.shape.sizes, (std::array<int32_t, MAX_DIMS>{5, 6, 4, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(theGame.counters.bombCount, 12);
    EXPECT_EQ(theGame.counters.flagCount, 0);
    EXPECT_EQ(theGame.levelId, -1);
    CreateLevel(presetLevels[4].spec);
    RestartLevel();
    EXPECT_EQ(theGame.levelId, 4);
}

TEST_F(CreateLevelTest, ImpossibleLevelsAreRefusedAndTheLevelInPlayStays) {
    CreateLevel(presetLevels[3].spec);
    // Flag, mode and time get values that a new level would not have, so even a partial reset
    // would show in the snapshot.
    theGame.state[0] |= STATE_FLAG;
    theGame.counters.flagCount = 1;
    theGame.mode = MODE_TUTORIAL;
    theGame.elapsedMs = 777;
    const GameSnapshot before = TakeSnapshot();
    std::vector<LevelSpec> refused;
    LevelSpec spec = startupLevel;
    spec.bombCount = 100;  // every cell a bomb
    refused.push_back(spec);
    // Too many bombs are refused here, although PlaceBombs on its own would clamp them.
    spec.bombCount = 250;
    refused.push_back(spec);
    spec.bombCount = 0;
    refused.push_back(spec);
    spec.bombCount = -4;
    refused.push_back(spec);
    spec = startupLevel;
    spec.dimCount = 1;
    refused.push_back(spec);
    spec.dimCount = 11;
    refused.push_back(spec);
    spec = startupLevel;
    spec.sizes[1] = 0;
    refused.push_back(spec);
    spec = startupLevel;
    spec.dimCount = 4;
    // The first two sizes alone give 2,500,000,000 cells, above the 32-bit limit of 2,147,483,647,
    // so the product has to be checked in a wider type.
    spec.sizes = {50000, 50000, 2, 2, 1, 1, 1, 1, 1, 1};  // more cells than an index holds
    refused.push_back(spec);
    for (const LevelSpec& r : refused) {
        InstallRecorderHooks();
        CreateLevel(r);
        ASSERT_EQ(hookRecord.messages.size(), 1u);
        // The message must be the only call: closing the tutorial or computing a layout would
        // disturb the level that stays.
        EXPECT_EQ(hookRecord.calls, std::vector<std::string>{"showTextMessage"});
        ExpectSameGame(TakeSnapshot(), before);
    }
}

TEST_F(CreateLevelTest, GivingUpAfterTheTimeLimitKeepsTheLevelInPlay) {
    CreateLevel(presetLevels[0].spec);
    theGame.mode = MODE_TUTORIAL;
    const GameSnapshot before = TakeSnapshot();
    InstallRecorderHooks();
    levelGenerationTimeLimit = std::chrono::milliseconds(50);
    levelBombPlacement = BombInTheFirstCorner;  // the opening pass solves every attempt
    gameHooks.tickCount = nullptr;              // the real clock, as the limit's
    CreateLevel(windowCreationLevel);
    ASSERT_EQ(hookRecord.messages.size(), 1u);
    // The recorder's own tick stays at 0 here, so an entry of 0 means an immediate redraw. The
    // limit of 50 ms leaves room for one at 30 ms.
    EXPECT_GE(std::count(hookRecord.captionRedrawnAt.begin(), hookRecord.captionRedrawnAt.end(), 0), 1)
        << "the attempt counter moves meanwhile";
    EXPECT_EQ(hookRecord.Count("closeTutorialWindow"), 0);
    EXPECT_EQ(hookRecord.Count("computeLayout"), 0);
    ExpectSameGame(TakeSnapshot(), before);
}

// Every attempt takes 7 ms: the bar is redrawn at once at most every 30 ms,
// each time with the count of the attempt about to run, and the final count
// is set once the level is certain.
void SevenMillisecondsAndTheCornerUntilAttemptTwenty(LevelDraft& draft) {
    hookRecord.tick += 7;
    ++attemptsSeen;
    draft.content[attemptsSeen < 20 ? 8 : 4] = CONTENT_BOMB;
    CountBombs(draft);
}

TEST_F(CreateLevelTest, AttemptCounterRedrawnAtMostEveryThirtyMilliseconds) {
    levelBombPlacement = SevenMillisecondsAndTheCornerUntilAttemptTwenty;
    attemptsSeen = 0;
    CreateLevel(windowCreationLevel);
    ASSERT_EQ(attemptsSeen, 20);
    // Attempt k starts at tick 7 (k - 1): redraws before attempts 6, 11, 16.
    const std::vector<int64_t> redrawn = {35, 70, 105, -1};
    // 35 is the first start at or past 30, and 70 and 105 are the first at least 30 after the one
    // before. The next would be 140, at attempt 21, which never runs, so attempt 20 appears only
    // as the final count.
    EXPECT_EQ(hookRecord.captionRedrawnAt, redrawn);
    const std::vector<std::string> shown = {
        FormatProgressCaption(GetText(71), 1, 6), FormatProgressCaption(GetText(71), 1, 11),
        FormatProgressCaption(GetText(71), 1, 16), FormatProgressCaption(GetText(71), 1, 20)};
    EXPECT_EQ(hookRecord.captions, shown);
    EXPECT_EQ(hookRecord.calls.back(), "updateMenuChecks");
}

TEST_F(CreateLevelTest, CornerBombInThreeByThreeIsGeneratedAgain) {
    levelBombPlacement = BombInTheCornerUntilTheThirdAttempt;
    attemptsSeen = 0;
    CreateLevel(windowCreationLevel);
    EXPECT_EQ(attemptsSeen, 3);
    ASSERT_FALSE(hookRecord.captions.empty());
    EXPECT_EQ(hookRecord.captions.back(), FormatProgressCaption(GetText(71), 1, 3));
    EXPECT_EQ(theGame.content[4], CONTENT_BOMB);
    EXPECT_EQ(theGame.counters.closedCount, 9);
    EXPECT_EQ(theGame.mode, MODE_PLAY);
}

TEST_F(CreateLevelTest, AnsweringTheQuestionRestartsTheTimeLimit) {
    // Each miss of the range asks; the player's time is not the generator's.
    levelGenerationTimeLimit = std::chrono::milliseconds(0);
    LevelSpec spec = startupLevel;
    spec.sizes = {2, 2, 1, 1, 1, 1, 1, 1, 1, 1};
    spec.bombCount = 3;  // the safe cell shows 3: never solved, always 4 closed
    spec.restrict = true;
    spec.minClosed = 1;
    spec.maxClosed = 1;
    hookRecord.answers = {true, true, false};
    CreateLevel(spec);
    EXPECT_EQ(hookRecord.Count("askYesNo"), 3);
    EXPECT_EQ(theGame.mode, MODE_PLAY);
}

// ---------------------------------------------------------------------------

TEST(RandomBelow, SmallBoundsGiveZero) {
    // No result lies below a bound of zero or less; such a bound yields 0 as well, so no division
    // by zero or negative range arises.
    for (int32_t n : {1, 0, -1, -32768, std::numeric_limits<int32_t>::min()}) EXPECT_EQ(RandomBelow(n), 0);
}

TEST(RandomBelow, StaysInRangeAndReachesBothEnds) {
    for (int32_t n : {2, 3, 7, 32767, 33333, 100000}) {
        int32_t low = n;
        int32_t high = -1;
        // The loop stops once both ends are seen. Missing a given end in 40 n even draws has a
        // chance of about e^-40, so a failure points to the generator and not to bad luck.
        for (int k = 0; k < 40 * n && (low > 0 || high < n - 1); ++k) {
            const int32_t r = RandomBelow(n);
            ASSERT_GE(r, 0);
            ASSERT_LT(r, n);
            low = std::min(low, r);
            high = std::max(high, r);
        }
        EXPECT_EQ(low, 0) << n;
        EXPECT_EQ(high, n - 1) << n;
    }
}

TEST(RandomBelow, ReachesCoordinatesBeyondFifteenBits) {
    int beyond = 0;
    // 565 of the 33,333 values lie above 32,767, so about 17 are expected in 1000 draws. A source
    // of only 15 bits would give none.
    for (int k = 0; k < 1000; ++k) beyond += RandomBelow(33333) > 32767 ? 1 : 0;
    EXPECT_GT(beyond, 0);
}

TEST(RandomBelow, IsUniform) {
    // Chi-square over six values with 60,000 draws: 5 degrees of freedom,
    // 25 lies far beyond the 0.1 % point (20.5).
    std::array<int, 6> seen{};
    constexpr int draws = 60000;
    for (int k = 0; k < draws; ++k) ++seen[static_cast<std::size_t>(RandomBelow(6))];
    double chi = 0;
    // Each value is expected 10,000 times. If every count were off by 100, each would add 1 and
    // chi would be 6, well inside the bound.
    for (int count : seen) chi += (count - draws / 6.0) * (count - draws / 6.0) / (draws / 6.0);
    EXPECT_LT(chi, 25.0);
}

TEST(RandomBelow, QuickDrawsDoNotRepeatEachOther) {
    // Draws made within one millisecond come from one long sequence, not
    // from a short cycle.
    std::set<int32_t> values;
    for (int k = 0; k < 1000; ++k) values.insert(RandomBelow(std::numeric_limits<int32_t>::max()));
    // Leaves room for one chance repeat, itself rare among two thousand million values.
    EXPECT_GE(values.size(), 999u);
    std::set<std::vector<CellIndex>> layouts;
    for (int k = 0; k < 200; ++k) {
        LevelDraft draft = MakeDraft({10, 10});
        draft.bombCount = 10;
        DrawBombCells(draft);
        layouts.insert(BombsOf(draft));
    }
    EXPECT_EQ(layouts.size(), 200u);
}

// ---------------------------------------------------------------------------
// Levels without guessing.

// Deals from a fixed seed, so that every run sees the same levels.
std::mt19937 dealing;
void SeededPlacement(LevelDraft& draft) {
    // Draws again when the cell is taken, and placed grows only with a new bomb. The draft must
    // start bare and bombCount must not exceed the cell count, or the loop would not end.
    for (int32_t placed = 0; placed < draft.bombCount;) {
        const auto i = std::size_t(std::uniform_int_distribution<int32_t>(0, draft.shape.cellCount - 1)(dealing));
        if (draft.content[i] == CONTENT_BOMB) continue;
        draft.content[i] = CONTENT_BOMB;
        ++placed;
    }
    CountBombs(draft);
}

// Opens what the solver proves safe, without a time bound, until nothing
// is proved: true when that wins the game in play.
bool SolverAloneWins() {
    SolverLimits unbounded;
    // A minute for each stage is far more than these fields should need, so the solver stops for
    // lack of proof and not for lack of time.
    unbounded.rulesTime = unbounded.exactCountTime = std::chrono::minutes(1);
    while (!IsWon()) {
        bool opened = false;
        for (const CertainCell& certain : AnalyseField(SightOfPlay(), unbounded).certain) {
            // The list was made before this pass opened anything, so a cell on it may have been
            // opened meanwhile. Skipping it also keeps opened truthful: it is set only by real
            // progress, which is what ends the loop.
            if (certain.bomb || (theGame.state[std::size_t(certain.cell)] & STATE_OPENED) != 0) continue;
            OpenCell(certain.cell);
            opened = true;
        }
        if (!opened) return false;
    }
    return true;
}

TEST_F(CreateLevelTest, ALevelWithoutGuessingIsClearedByTheSolverAloneFromItsOpening) {
    // Seeded here so the deals do not depend on which tests ran before.
    dealing.seed(2026);
    levelBombPlacement = SeededPlacement;
    noGuessLevels = true;
    // Presets where most plain deals need a guess somewhere. Room for a
    // sanitizer build on two loaded cores; a plain build needs well under a
    // second for each.
    levelGenerationTimeLimit = std::chrono::seconds(60);
    for (const int command :
         {CMD_LEVEL_2D_NORMAL, CMD_LEVEL_3D_HARD, CMD_LEVEL_4D_HARD, CMD_LEVEL_5D_HARD, CMD_LEVEL_6D_NORMAL}) {
        const LevelSpec& spec = *LevelForCommand(command);
        CreateLevel(spec);
        ASSERT_EQ(hookRecord.Count("askYesNo"), 0) << "none found in time for " << command;
        EXPECT_EQ(theGame.shape.sizes, spec.sizes);
        EXPECT_TRUE(theGame.standing.noGuess);
        // Has to come before the solver plays, since it compares the states with the untouched
        // opening.
        ExpectConsistentField();
        EXPECT_TRUE(SolverAloneWins()) << command;
    }
}

// One bomb in the middle of 3 x 3: nothing opens and any first click is a
// guess, so no level without guessing exists.
void BombInTheMiddle(LevelDraft& draft) {
    draft.content[4] = CONTENT_BOMB;
    CountBombs(draft);
}

TEST_F(CreateLevelTest, WithoutALevelInTimeThePlayerMayTakeAnOrdinaryOneOrKeepTheGame) {
    CreateLevel(presetLevels[0].spec);
    const GameSnapshot before = TakeSnapshot();
    noGuessLevels = true;
    levelBombPlacement = BombInTheMiddle;
    // The search gives up almost at once; the placement would make a longer one equally fruitless.
    levelGenerationTimeLimit = std::chrono::milliseconds(0);
    InstallRecorderHooks();
    CreateLevel(windowCreationLevel);
    ASSERT_EQ(hookRecord.questions.size(), 1u);
    EXPECT_EQ(hookRecord.questions[0], GetText(TEXT_NO_GUESS_GAVE_UP));
    // Being asked must not have touched the game yet: the new level replaces it only after the
    // player agrees.
    ExpectSameGame(TakeSnapshot(), before);
    hookRecord.answers = {false, true};
    CreateLevel(windowCreationLevel);
    EXPECT_EQ(theGame.shape.cellCount, 9);
    EXPECT_EQ(theGame.content[4], CONTENT_BOMB);
    EXPECT_FALSE(theGame.standing.noGuess) << "an ordinary level";
}

}  // namespace
