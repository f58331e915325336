#include "field/hint.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/field/test_boards.h"

namespace {

bool IsBomb(const Board& board, CellIndex cell) { return board.draft.content[std::size_t(cell)] == CONTENT_BOMB; }
bool IsOpen(const Board& board, CellIndex cell) { return (board.draft.state[std::size_t(cell)] & STATE_OPENED) != 0; }

// Whatever the hint names is so on the real board, and its proof is made of
// open numbers.
TEST(Hint, WhatItNamesIsTrueOnRandomBoards) {
    std::mt19937 random(7);
    int told[6] = {};
    for (int round = 0; round < 1500; ++round) {
        const Board board = RandomBoard(random, 2 + round % 3);
        const Hint hint = FindHint(board.Sight(), NoTimeBound());
        ++told[int(hint.kind)];
        for (CellIndex clue : hint.clues) EXPECT_TRUE(IsOpen(board, clue));
        switch (hint.kind) {
            case HintKind::WrongFlag:
                EXPECT_FALSE(IsBomb(board, hint.cell));
                EXPECT_NE(board.draft.state[std::size_t(hint.cell)] & STATE_FLAG, 0);
                break;
            case HintKind::SafeCell: EXPECT_FALSE(IsBomb(board, hint.cell)); break;
            case HintKind::BombCell: EXPECT_TRUE(IsBomb(board, hint.cell)); break;
            case HintKind::GuessNeeded:
                EXPECT_FALSE(IsOpen(board, hint.cell));
                ASSERT_TRUE(hint.bombChance.has_value()) << "small boards are counted out";
                EXPECT_GT(*hint.bombChance, 0.0);
                EXPECT_LT(*hint.bombChance, 1.0);
                break;
            case HintKind::NumbersDisagree: ADD_FAILURE() << "real numbers always agree"; break;
            case HintKind::NothingLeft: break;
        }
    }
    // The boards reach every answer but the broken one.
    for (HintKind kind : {HintKind::WrongFlag, HintKind::SafeCell, HintKind::BombCell, HintKind::GuessNeeded})
        EXPECT_GT(told[int(kind)], 0) << int(kind);
}

struct HintCase {
    const char* name;
    Board board;
    HintKind kind;
    CellIndex cell;
};

TEST(Hint, NamesAWrongFlagFirstThenASafeCellThenABombThenTheSafestGuess) {
    const CellState O = STATE_OPENED, F = STATE_FLAG;
    const CellContent B = CONTENT_BOMB;
    const HintCase cases[] = {
        // 1 2 1 over b . b: the middle is safe; a flag on it is wrong.
        {"wrong flag", LineBoard(3, 2, {1, 2, 1, B, 2, B}, {O, O, O, 0, F, 0}, 2), HintKind::WrongFlag, 4},
        {"safe cell", LineBoard(3, 2, {1, 2, 1, B, 2, B}, {O, O, O, F, 0, 0}, 2), HintKind::SafeCell, 4},
        // b b 2 with its two bombs left: nothing is safe, the cells beside
        // the 2 are bombs.
        {"bomb", LineBoard(3, 1, {B, B, 1}, {0, 0, O}, 2), HintKind::BombCell, 1},
        // . 1 . with one bomb: either side, even odds.
        {"guess", LineBoard(3, 1, {B, 1, 0}, {0, O, 0}, 1), HintKind::GuessNeeded, 0},
        {"nothing left", LineBoard(2, 1, {B, 1}, {O | STATE_EXPLODED, O}, 1), HintKind::NothingLeft, NO_CELL},
        {"broken file", LineBoard(3, 1, {0, 3, 0}, {0, O, 0}, 2), HintKind::NumbersDisagree, NO_CELL},
    };
    for (const HintCase& c : cases) {
        const Hint hint = FindHint(c.board.Sight(), NoTimeBound());
        EXPECT_EQ(hint.kind, c.kind) << c.name;
        EXPECT_EQ(hint.cell, c.cell) << c.name;
    }
    const Hint guess = FindHint(cases[3].board.Sight(), NoTimeBound());
    ASSERT_TRUE(guess.bombChance.has_value());
    EXPECT_DOUBLE_EQ(*guess.bombChance, 0.5);
}

}  // namespace
