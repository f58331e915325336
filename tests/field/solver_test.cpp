#include "field/solver.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "field/level.h"
#include "field/sure_moves.h"
#include "tests/field/brute_force.h"
#include "tests/field/literal_rules.h"
#include "tests/field/test_boards.h"

namespace {

std::string Describe(const Board& board) {
    std::string text;
    for (std::size_t i = 0; i < board.draft.state.size(); ++i) {
        const CellState s = board.draft.state[i];
        if ((s & STATE_EXPLODED) != 0)
            text += '*';
        else if ((s & STATE_OPENED) != 0)
            text += char('0' + std::min<int>(board.draft.content[i], 9));
        else
            text += board.draft.content[i] == CONTENT_BOMB ? 'b' : ((s & STATE_FLAG) != 0 ? 'f' : '.');
        if ((i + 1) % std::size_t(board.draft.shape.sizes[0]) == 0) text += '|';
    }
    return text;
}

// Every cell the solver settles is settled the same way in every placement
// the brute force finds; with the count finished, the two sets are equal and
// so are the bomb shares.
void ExpectAgreesWithBruteForce(const Board& board, bool useBombCount) {
    const FieldSight sight = board.Sight(useBombCount);
    const FieldAnalysis analysis = AnalyseField(sight, NoTimeBound());
    const BruteForceAnswer truth = BruteForce(sight);
    SCOPED_TRACE(Describe(board));
    ASSERT_GT(truth.layouts, 0) << "the real bombs always agree";
    ASSERT_FALSE(analysis.contradiction);
    ASSERT_TRUE(analysis.complete) << "a board this small is always counted out";
    for (std::size_t c = 0; c < truth.closed.size(); ++c) {
        const CellIndex cell = truth.closed[c];
        const int64_t bombs = truth.bombLayouts[c];
        const Certainty expected = bombs == 0               ? Certainty::Safe
                                   : bombs == truth.layouts ? Certainty::Bomb
                                                            : Certainty::Unsettled;
        EXPECT_EQ(CertaintyOf(analysis, cell), expected) << "cell " << cell;
        if (const CertainCell* found = analysis.Find(cell)) {
            EXPECT_EQ(found->bomb, board.draft.content[std::size_t(cell)] == CONTENT_BOMB);
            for (CellIndex clue : found->clues) EXPECT_NE(board.draft.state[std::size_t(clue)] & STATE_OPENED, 0);
        }
        if (!useBombCount || expected != Certainty::Unsettled) continue;
        const double share = double(bombs) / double(truth.layouts);
        const auto chance = std::find_if(analysis.chances.begin(), analysis.chances.end(),
                                         [cell](const CellChance& x) { return x.cell == cell; });
        if (chance != analysis.chances.end()) {
            EXPECT_NEAR(chance->bomb, share, 1e-9) << "cell " << cell;
        } else {
            ASSERT_TRUE(analysis.farCellChance.has_value()) << "cell " << cell;
            EXPECT_NEAR(*analysis.farCellChance, share, 1e-9) << "far cell " << cell;
        }
    }
    for (const CertainCell& found : analysis.certain)
        EXPECT_TRUE(std::binary_search(truth.closed.begin(), truth.closed.end(), found.cell))
            << "only closed cells are settled: " << found.cell;
}

class SolverAgainstBruteForce : public ::testing::TestWithParam<int> {};

TEST_P(SolverAgainstBruteForce, SettlesExactlyWhatEveryPlacementAgreesOn) {
    std::mt19937 random(uint32_t(2026 + GetParam()));
    for (int round = 0; round < 1000; ++round) {
        const Board board = RandomBoard(random, GetParam());
        ExpectAgreesWithBruteForce(board, true);
        ExpectAgreesWithBruteForce(board, false);
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Dimensions, SolverAgainstBruteForce, ::testing::Values(2, 3, 4));

// The sparse rules settle exactly the cells that the rules applied the
// literal way do, each the same way, on boards too large for the brute force.
class RulesAgainstLiteralRules : public ::testing::TestWithParam<int> {};

TEST_P(RulesAgainstLiteralRules, SettleTheSameCells) {
    std::mt19937 random(uint32_t(77 + GetParam()));
    const BoardBounds larger{{16, 7, 4, 3}, 40, 1 << 20};
    SolverLimits rulesOnly = NoTimeBound();
    rulesOnly.exactCount = false;
    for (int round = 0; round < 300; ++round) {
        const Board board = RandomBoard(random, GetParam(), larger);
        for (const bool useBombCount : {true, false}) {
            const FieldSight sight = board.Sight(useBombCount);
            const FieldAnalysis analysis = AnalyseField(sight, rulesOnly);
            const LiteralRulesAnswer literal = LiteralRules(sight);
            SCOPED_TRACE(Describe(board));
            ASSERT_FALSE(literal.contradiction);
            ASSERT_FALSE(analysis.contradiction);
            ASSERT_EQ(analysis.certain.size(), literal.certain.size());
            for (std::size_t i = 0; i < literal.certain.size(); ++i) {
                EXPECT_EQ(analysis.certain[i].cell, literal.certain[i].cell);
                EXPECT_EQ(analysis.certain[i].bomb, literal.certain[i].bomb);
                EXPECT_EQ(analysis.certain[i].bomb,
                          board.draft.content[std::size_t(analysis.certain[i].cell)] == CONTENT_BOMB);
            }
            if (HasFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Dimensions, RulesAgainstLiteralRules, ::testing::Values(2, 3, 4, 5));

// The rules' building blocks on hand-made numbers.
TEST(SolverRules, OneNumberAndTwoNumbers) {
    EXPECT_FALSE(OneNumberRule({0, {1, 2}, 1}).has_value());
    EXPECT_EQ(OneNumberRule({0, {1, 2}, 0})->cells, (std::vector<CellIndex>{1, 2}));
    EXPECT_TRUE(OneNumberRule({0, {1, 2}, 2})->bombs);
    // A 1 over {1, 2} inside a 2 over {1, 2, 3}: 3 is a bomb.
    std::vector<RuleFinding> findings = TwoNumberRule({0, {1, 2}, 1}, {9, {1, 2, 3}, 2});
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_TRUE(findings[0].bombs);
    EXPECT_EQ(findings[0].cells, (std::vector<CellIndex>{3}));
    // A 1 over {1, 2, 4} and a 2 over {1, 2, 3}: the 2 needs one bomb on 3
    // and one in the overlap, so 4 is safe and 3 a bomb.
    findings = TwoNumberRule({0, {1, 2, 4}, 1}, {9, {1, 2, 3}, 2});
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_FALSE(findings[0].bombs);
    EXPECT_EQ(findings[0].cells, (std::vector<CellIndex>{4}));
    EXPECT_TRUE(findings[1].bombs);
    EXPECT_EQ(findings[1].cells, (std::vector<CellIndex>{3}));
    EXPECT_TRUE(TwoNumberRule({0, {1, 2}, 1}, {9, {3, 4}, 1}).empty()) << "no overlap, nothing";
}

// A 1-2-1 row above three closed cells: the two ends are bombs, the middle
// safe, each proved by numbers next to it; flags do not mislead.
TEST(SolverRules, ReasonsNameTheNumbersAndFlagsAreNotTrusted) {
    const Board board = LineBoard(3, 2, {1, 2, 1, CONTENT_BOMB, 2, CONTENT_BOMB},
                                  {STATE_OPENED, STATE_OPENED, STATE_OPENED, 0, STATE_FLAG, 0}, 2);
    const FieldSight sight = board.Sight(false);
    const FieldAnalysis analysis = AnalyseField(sight);
    EXPECT_EQ(CertaintyOf(analysis, 3), Certainty::Bomb);
    EXPECT_EQ(CertaintyOf(analysis, 4), Certainty::Safe) << "a wrong flag is no bomb";
    EXPECT_EQ(CertaintyOf(analysis, 5), Certainty::Bomb);
    EXPECT_TRUE(analysis.complete);
    const CertainCell* middle = analysis.Find(4);
    ASSERT_NE(middle, nullptr);
    EXPECT_FALSE(middle->usesBombCount);
    EXPECT_FALSE(middle->clues.empty());
    EXPECT_TRUE(IsOpeningCertain(sight, 4));
    EXPECT_FALSE(IsFlaggingCertain(sight, 4));
    EXPECT_TRUE(IsFlaggingCertain(sight, 3));
}

// b 1 0 . . with one bomb: the 1 finds it, the open 0 clears cell 3, and
// only the bomb count reaches cell 4, which no number sees.
TEST(SolverRules, TheBombCountSettlesTheFarCells) {
    const Board board = LineBoard(5, 1, {CONTENT_BOMB, 1, 0, 0, 0}, {0, STATE_OPENED, STATE_OPENED, 0, 0}, 1);
    FieldAnalysis analysis = AnalyseField(board.Sight());
    EXPECT_EQ(CertaintyOf(analysis, 0), Certainty::Bomb);
    EXPECT_EQ(CertaintyOf(analysis, 3), Certainty::Safe) << "the 0 beside it";
    EXPECT_EQ(CertaintyOf(analysis, 4), Certainty::Safe) << "no bomb is left for it";
    ASSERT_NE(analysis.Find(4), nullptr);
    EXPECT_TRUE(analysis.Find(4)->usesBombCount);
    analysis = AnalyseField(board.Sight(false));
    EXPECT_EQ(CertaintyOf(analysis, 4), Certainty::Unsettled) << "the numbers alone do not reach it";
}

// A file whose numbers no layout fits is told, not trusted.
TEST(SolverRules, NumbersThatCannotAgreeAreAContradiction) {
    const Board board = LineBoard(3, 1, {0, 3, 0}, {0, STATE_OPENED, 0}, 2);
    EXPECT_TRUE(AnalyseField(board.Sight()).contradiction);
    EXPECT_FALSE(IsOpeningCertain(board.Sight(), 0));
}

}  // namespace
