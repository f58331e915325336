/*
 * Plays mouse moves and editor keys on one small board and checks what they do to the global
 * theGame. The fixture installs fresh recording hooks and a fresh board before each test; its
 * helpers pair each button press with a release over a cell. Results are read from the cell
 * states, the counters, the mode and the number of times a hook was called. Tests that loop over
 * several ways to move install the board again in each round where the move changes it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "field/game.h"
#include "field/game_end.h"
#include "field/moves.h"
#include "recorder.h"

namespace {

// A 4 x 3 field (index = x + 4 y) with bombs at (0,0) and (2,0):
//   B 2 B 1
//   1 2 1 1
//   0 0 0 0
constexpr CellIndex B1 = 0, B2 = 2, TWO = 1, TWO_BELOW = 5;

class MovesTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallRecorderHooks();
        InstallTestField({4, 3}, {B1, B2});
    }
    // The hooks are global, so they are put back to their defaults rather than left recording into
    // the next test.
    void TearDown() override { gameHooks = GameHooks{}; }

    // Goes through OpenCell, so closedCount follows, unlike the bits set by Mark.
    static void Open(std::vector<CellIndex> cells) {
        for (CellIndex i : cells) OpenCell(i);
    }
    // The press handler takes no cell; only the release is told where the pointer is.
    static void LeftClick(CellIndex i) {
        hookRecord.pointerCell = i;
        LeftButtonDown();
        LeftButtonUp(hookRecord.pointerCell);
    }
    // Passes on the result of the release, which is false when the tutorial refuses the move.
    static bool RightClick(CellIndex i) {
        hookRecord.pointerCell = i;
        RightButtonDown();
        return RightButtonUp(hookRecord.pointerCell);
    }
    // Press left, press right, then release both over the cell.
    static void Chord(CellIndex i, bool leftFirst) {
        // Both buttons are down before either goes up, which is what makes the releases a chord
        // instead of two single clicks.
        hookRecord.pointerCell = i;
        LeftButtonDown();
        RightButtonDown();
        if (leftFirst) {
            LeftButtonUp(hookRecord.pointerCell);
            RightButtonUp(hookRecord.pointerCell);
        } else {
            RightButtonUp(hookRecord.pointerCell);
            LeftButtonUp(hookRecord.pointerCell);
        }
    }
    static void ChordReleasingLeftFirst(CellIndex i) { Chord(i, true); }
    static void ChordReleasingRightFirst(CellIndex i) { Chord(i, false); }
    static void MiddleClick(CellIndex i) {
        hookRecord.pointerCell = i;
        MiddleButtonDown();
        MiddleButtonUp(hookRecord.pointerCell);
    }
    // Every way to chord: both buttons, either released first, or the middle one.
    struct ChordWay {
        const char* name;
        void (*chord)(CellIndex);
    };
    static constexpr ChordWay chordWays[] = {
        {"left up first", ChordReleasingLeftFirst},
        {"right up first", ChordReleasingRightFirst},
        {"middle", MiddleClick},
    };
    static CellState S(CellIndex i) { return theGame.state[static_cast<std::size_t>(i)]; }
    // Sets the bit and nothing else: flagCount stays as it was, so a test that needs it right must
    // set it by hand.
    static void Mark(CellIndex i, CellState bit) { theGame.state[static_cast<std::size_t>(i)] |= bit; }
};

// The other tests rely on these numbers: cells 1 and 5 touch both bombs, cells 3, 4, 6 and 7 touch
// one, and the bottom row touches none.
TEST_F(MovesTest, FieldIsAsDrawn) {
    const std::vector<CellContent> expected{CONTENT_BOMB, 2, CONTENT_BOMB, 1, 1, 2, 1, 1, 0, 0, 0, 0};
    EXPECT_EQ(theGame.content, expected);
}

TEST_F(MovesTest, OpenCellOpensOneCellOnly) {
    // Cell 8 is a 0, the kind of cell where a flood opening would show in its neighbour 9.
    OpenCell(8);
    EXPECT_EQ(S(8), STATE_OPENED);
    EXPECT_EQ(theGame.counters.closedCount, 11);
    EXPECT_EQ(S(9), 0) << "no flood opening during play";
    // A second open of the same cell must not lower closedCount again.
    OpenCell(8);
    EXPECT_EQ(theGame.counters.closedCount, 11);
    // Valid cells run from 0 to 11, so 12 is the first index past the end.
    OpenCell(-1);
    OpenCell(NO_CELL);
    OpenCell(12);
    EXPECT_EQ(theGame.counters.closedCount, 11);
}

// An exploded bomb counts as opened as well, so closedCount drops from 12 to 11 and the move is
// saved like any other.
TEST_F(MovesTest, LeftClickOnABombExplodesItAndPlayGoesOn) {
    LeftClick(B1);
    EXPECT_EQ(S(B1), STATE_OPENED | STATE_EXPLODED);
    EXPECT_EQ(theGame.counters.explodedCount, 1);
    EXPECT_EQ(theGame.counters.closedCount, 11);
    EXPECT_EQ(theGame.mode, MODE_PLAY);
    EXPECT_EQ(hookRecord.Count("saveGameRecord"), 1);
    EXPECT_EQ(hookRecord.Count("showTextMessage"), 0);
}

TEST_F(MovesTest, LeftClickIgnoresMarkedCellsAndClicksBesideTheBoard) {
    Mark(4, STATE_FLAG);
    Mark(6, STATE_QUESTION);
    LeftClick(4);
    LeftClick(6);
    LeftClick(NO_CELL);
    EXPECT_EQ(theGame.counters.closedCount, 12);
    EXPECT_EQ(hookRecord.Count("saveGameRecord"), 0);
    // The release clears the held button even when the click itself is ignored.
    EXPECT_FALSE(theGame.leftHeld);
}

// Each of the three clicks is a move with its own save. Only the flag state counts in flagCount,
// which therefore goes 1, 0, 0.
TEST_F(MovesTest, RightClicksCycleFlagQuestionMarkAndPlain) {
    EXPECT_TRUE(RightClick(4));
    EXPECT_EQ(S(4), STATE_FLAG);
    EXPECT_EQ(theGame.counters.flagCount, 1);
    EXPECT_TRUE(RightClick(4));
    EXPECT_EQ(S(4), STATE_QUESTION);
    EXPECT_EQ(theGame.counters.flagCount, 0);
    EXPECT_TRUE(RightClick(4));
    EXPECT_EQ(S(4), 0);
    EXPECT_EQ(theGame.counters.flagCount, 0);
    EXPECT_EQ(hookRecord.Count("saveGameRecord"), 3);
    EXPECT_FALSE(theGame.rightHeld);
}

TEST_F(MovesTest, RightClickOnAnOpenCellWithoutLeftDoesNothing) {
    Open({TWO});
    // The release reports true although nothing changes and nothing is saved.
    EXPECT_TRUE(RightClick(TWO));
    EXPECT_EQ(S(TWO), STATE_OPENED);
    EXPECT_EQ(hookRecord.Count("saveGameRecord"), 0);
}

TEST_F(MovesTest, ChordWithMatchingFlagsOpensTheRestIncludingQuestionMarks) {
    for (const ChordWay& way : chordWays) {
        SCOPED_TRACE(way.name);
        // SetUp covers only the first round; the save count below needs an empty record for each
        // way of chording.
        InstallRecorderHooks();
        InstallTestField({4, 3}, {B1, B2});
        Open({TWO});
        Mark(B1, STATE_FLAG);
        Mark(B2, STATE_FLAG);
        Mark(4, STATE_QUESTION);
        way.chord(TWO);
        for (CellIndex k : {4, 5, 6}) EXPECT_NE(S(k) & STATE_OPENED, 0) << k;
        EXPECT_EQ(S(4) & STATE_QUESTION, 0) << "an open cell keeps no mark";
        EXPECT_EQ(S(B1), STATE_FLAG);
        EXPECT_EQ(theGame.counters.explodedCount, 0);
        // Twelve cells less the number itself and the three opened around it leaves 8.
        EXPECT_EQ(theGame.counters.closedCount, 8);
        // One move, however many releases: the second button's release,
        // after the chord was made, adds nothing.
        EXPECT_EQ(hookRecord.Count("saveGameRecord"), 1);
    }
}

// The 2 has one flag and one question mark beside it; if the mark counted, the chord would open
// cells 5 and 6.
TEST_F(MovesTest, ChordWithTooFewFlagsDoesNothing) {
    for (const ChordWay& way : chordWays) {
        SCOPED_TRACE(way.name);
        InstallTestField({4, 3}, {B1, B2});
        Open({TWO});
        Mark(B1, STATE_FLAG);
        Mark(4, STATE_QUESTION);  // question marks do not count
        const auto before = theGame.state;
        way.chord(TWO);
        EXPECT_EQ(theGame.state, before);
        EXPECT_EQ(theGame.counters.closedCount, 11);
    }
}

// A board won before its first move in play (every safe cell opened in the
// editor, or a won game loaded as in play) ends as won at the next move,
// which changes nothing on it: a flag, or an open of a bomb.
TEST_F(MovesTest, ABoardAlreadyWonEndsAsWonAtTheNextMove) {
    for (const bool flag : {true, false}) {
        SCOPED_TRACE(flag ? "a flag" : "an open of a bomb");
        InstallTestField({4, 3}, {B1, B2});
        // OpenCell alone does not end the game, which gives a board that is won while the mode is
        // still play.
        for (CellIndex i = 0; i < theGame.shape.cellCount; ++i)
            if (i != B1 && i != B2) OpenCell(i);
        ASSERT_TRUE(IsWon());
        ASSERT_EQ(theGame.mode, MODE_PLAY);
        const auto before = theGame.state;
        // The record is not cleared between the two rounds, so the message is counted as a
        // difference.
        const int shown = hookRecord.Count("showTextMessage");
        // RightClick returns a bool and LeftClick nothing; the cast gives both branches the same
        // type.
        flag ? void(RightClick(B1)) : LeftClick(B1);
        EXPECT_EQ(theGame.mode, MODE_FINISHED);
        EXPECT_EQ(theGame.state, before);
        EXPECT_EQ(theGame.counters.explodedCount, 0);
        EXPECT_EQ(hookRecord.Count("showTextMessage"), shown + 1) << "the result";
    }
}

TEST_F(MovesTest, ChordWithAWrongFlagExplodesABombAndPlayGoesOn) {
    for (const ChordWay& way : chordWays) {
        SCOPED_TRACE(way.name);
        InstallTestField({4, 3}, {B1, B2});
        Open({TWO});
        Mark(B1, STATE_FLAG);
        // Two flags satisfy the 2 whether or not they are right, so the chord goes ahead and opens
        // 2, 4 and 6, with the bomb among them.
        Mark(5, STATE_FLAG);  // wrong: B2 is the bomb
        way.chord(TWO);
        EXPECT_EQ(S(B2), STATE_OPENED | STATE_EXPLODED);
        EXPECT_EQ(theGame.counters.explodedCount, 1);
        EXPECT_NE(S(4) & STATE_OPENED, 0);
        EXPECT_NE(S(6) & STATE_OPENED, 0);
        EXPECT_EQ(theGame.mode, MODE_PLAY);
    }
}

// The flags match the number, so the missing right button is the only thing that keeps this from
// being a chord.
TEST_F(MovesTest, LeftReleaseOnAnOpenNumberWithoutRightDoesNothing) {
    Open({TWO});
    Mark(B1, STATE_FLAG);
    Mark(B2, STATE_FLAG);
    LeftClick(TWO);
    EXPECT_EQ(theGame.counters.closedCount, 11);
    EXPECT_EQ(hookRecord.Count("saveGameRecord"), 0);
}

// On an open 0, an exploded bomb or beside the board a chord does nothing at
// all; the middle button alone does nothing on a closed or flagged cell
// either (both buttons there are a left click's open).
TEST_F(MovesTest, ChordAnywhereButOnAnOpenNumberDoesNothing) {
    // One board serves all rounds, since none of these moves may change it.
    Open({8, B1});
    Mark(B2, STATE_FLAG);
    for (const ChordWay& way : chordWays) {
        SCOPED_TRACE(way.name);
        for (const CellIndex k : {8, B1, NO_CELL}) {
            const auto before = theGame.state;
            way.chord(k);
            EXPECT_EQ(theGame.state, before) << k;
        }
    }
    // Cell 3 is closed and B2 is flagged. Only the middle button is tried, because the two-button
    // ways could open cell 3.
    for (const CellIndex k : {3, B2}) {
        const auto before = theGame.state;
        MiddleClick(k);
        EXPECT_EQ(theGame.state, before) << k;
    }
    EXPECT_EQ(hookRecord.Count("saveGameRecord"), 0);
}

// Everything safe open except the last cells around the number below the
// bombs: a chord there wins.
void OpenAllButTheChordCells() {
    for (CellIndex k : {1, 3, 5, 7, 8, 9, 10, 11}) OpenCell(k);
    theGame.state[B1] |= STATE_FLAG;
    theGame.state[B2] |= STATE_FLAG;
}

// With two buttons, a second release follows the winning one; the counts of 1 show that it does
// not end the game again.
TEST_F(MovesTest, WinningChordEndsTheGameOnceWhicheverWayItIsMade) {
    for (const ChordWay& way : chordWays) {
        SCOPED_TRACE(way.name);
        InstallRecorderHooks();
        InstallTestField({4, 3}, {B1, B2});
        OpenAllButTheChordCells();
        way.chord(TWO_BELOW);
        EXPECT_TRUE(IsWon());
        EXPECT_EQ(theGame.mode, MODE_FINISHED);
        EXPECT_EQ(hookRecord.Count("showTextMessage"), 1);
        EXPECT_EQ(hookRecord.Count("enterHighScore"), 1);
        EXPECT_EQ(hookRecord.Count("requestRepaint"), 1);
        EXPECT_EQ(hookRecord.Count("saveGameRecord"), 1);
    }
}

TEST_F(MovesTest, WinningByAnOpenedCellEndsTheGame) {
    // Nine of the ten safe cells are opened directly, so the click on cell 4 is the winning move.
    for (CellIndex k : {1, 3, 5, 6, 7, 8, 9, 10, 11}) OpenCell(k);
    LeftClick(4);
    EXPECT_EQ(theGame.mode, MODE_FINISHED);
    EXPECT_EQ(hookRecord.Count("showTextMessage"), 1);
    // The move's record, then the finished game's record.
    EXPECT_EQ(hookRecord.Count("saveGameRecord"), 2);
}

// B2 is still closed at the end: a win needs every safe cell open, not every bomb found, and the
// earlier explosion does not prevent it.
TEST_F(MovesTest, WinWithExplodedBombsCountsThem) {
    LeftClick(B1);
    for (CellIndex k : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11}) LeftClick(k);
    EXPECT_EQ(theGame.mode, MODE_FINISHED);
    EXPECT_EQ(theGame.counters.explodedCount, 1);
    EXPECT_EQ(hookRecord.Count("showTextMessage"), 1);
}

// The flags match the 2, so a chord would open cells here if the mode did not stop it.
TEST_F(MovesTest, FinishedGameIgnoresBothButtons) {
    theGame.mode = MODE_FINISHED;
    Open({TWO});
    Mark(B1, STATE_FLAG);
    Mark(B2, STATE_FLAG);
    const auto before = theGame.state;
    LeftClick(4);
    EXPECT_TRUE(RightClick(4));
    for (const ChordWay& way : chordWays) way.chord(TWO);
    EXPECT_EQ(theGame.state, before);
    // Mark did not count its two flags, so 0 means that the right click added none.
    EXPECT_EQ(theGame.counters.flagCount, 0);
    EXPECT_EQ(hookRecord.Count("saveGameRecord"), 0);
    EXPECT_FALSE(theGame.leftHeld);
    EXPECT_FALSE(theGame.rightHeld);
}

// In tutorial mode every release is made, then shown to the tutorial as the
// move it is; a refused one leaves the board as it was.
TEST_F(MovesTest, TutorialJudgesEachReleaseAsTheMoveItIs) {
    theGame.mode = MODE_TUTORIAL;
    // Leaves 3 and 5 closed besides the bombs, so a taken click on cell 3 does not win the board
    // halfway through the cases.
    Open({TWO, 4, 6, 7, 8, 9, 10, 11});
    Mark(B1, STATE_FLAG);
    theGame.counters.flagCount = 1;
    // A move to make and the kinds the tutorial must be shown, in order. A two-button chord is
    // judged twice, once per release, and a middle click at most once.
    struct Case {
        const char* what;
        void (*press)();
        std::vector<MoveKind> seen;
    };
    const Case cases[] = {
        {"left on a closed cell", [] { LeftClick(3); }, {MoveKind::Open}},
        {"right on a closed cell", [] { RightClick(3); }, {MoveKind::Mark}},
        {"left on a flag", [] { LeftClick(B1); }, {MoveKind::Nothing}},
        {"left alone on the number", [] { LeftClick(TWO); }, {MoveKind::Nothing}},
        {"right alone on the number", [] { RightClick(TWO); }, {MoveKind::Nothing}},
        {"chord, left first", [] { ChordReleasingLeftFirst(TWO); }, {MoveKind::Chord, MoveKind::ChordTail}},
        {"chord, right first", [] { ChordReleasingRightFirst(TWO); }, {MoveKind::Chord, MoveKind::ChordTail}},
        {"middle on the number", [] { MiddleClick(TWO); }, {MoveKind::Chord}},
        {"middle on a closed cell", [] { MiddleClick(3); }, {}},
    };
    for (const bool allowed : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (allowed ? ", taken" : ", refused"));
            // Taken moves change the board, so each case saves it here and puts it back
            // afterwards; all cases start from the same position.
            const std::vector<CellState> before = theGame.state;
            const FieldCounters counters = theGame.counters;
            hookRecord.tutorialAllows = allowed;
            hookRecord.tutorialMoves.clear();
            c.press();
            EXPECT_EQ(hookRecord.tutorialMoves, c.seen);
            if (!allowed) {
                EXPECT_EQ(theGame.state, before);
                EXPECT_EQ(theGame.counters.closedCount, counters.closedCount);
                EXPECT_EQ(theGame.counters.flagCount, counters.flagCount);
            }
            theGame.state = before;
            theGame.counters = counters;
        }
    }
    // A taken chord opens what a chord opens; a refused right release goes
    // on to the window's default processing.
    hookRecord.tutorialAllows = true;
    // The 2 has only the flag on B1 at this point, so even a permitted chord opens nothing.
    ChordReleasingRightFirst(TWO);
    EXPECT_EQ(S(TWO_BELOW) & STATE_OPENED, 0) << "two flags needed, one there";
    // With the second flag the 2 is satisfied, and cell 5 is the only unflagged neighbour still
    // closed.
    Mark(B2, STATE_FLAG);
    theGame.counters.flagCount = 2;
    ChordReleasingRightFirst(TWO);
    EXPECT_NE(S(TWO_BELOW) & STATE_OPENED, 0);
    hookRecord.tutorialAllows = false;
    EXPECT_FALSE(RightClick(3));
    EXPECT_EQ(hookRecord.Count("saveGameRecord"), 0) << "no game record outside play";
}

TEST_F(MovesTest, WinOutsidePlayShowsTheResultKeepsTheModeAndSavesNothing) {
    for (GameMode mode : {MODE_TUTORIAL, MODE_EDITOR}) {
        InstallRecorderHooks();
        InstallTestField({4, 3}, {B1, B2});
        // Set after InstallTestField, which puts the mode back to play.
        theGame.mode = mode;
        for (CellIndex k : {1, 3, 5, 6, 7, 8, 9, 10, 11}) OpenCell(k);
        // The last safe cell. In tutorial mode the move is taken because a fresh record allows
        // every move.
        LeftClick(4);
        EXPECT_EQ(theGame.mode, mode);
        EXPECT_EQ(hookRecord.Count("showTextMessage"), 1);
        // A later release that opens nothing does not end it again.
        LeftClick(8);
        ChordReleasingLeftFirst(TWO);
        EXPECT_EQ(hookRecord.Count("showTextMessage"), 1);
        EXPECT_EQ(hookRecord.Count("saveGameRecord"), 0);
    }
}

TEST_F(MovesTest, EditorKeysToggleTaskBitsInEditorModeOnly) {
    // The board starts in play mode, where the key must have no effect.
    EditorCharacter(U'l', 3);
    EXPECT_EQ(S(3), 0);
    theGame.mode = MODE_EDITOR;
    const std::pair<char32_t, CellState> keys[] = {
        {U'l', STATE_TASK_LEFT}, {U'm', STATE_TUTORIAL_FRAME}, {U'r', STATE_TASK_RIGHT}, {U'z', STATE_TASK_HOVER}};
    // Each key is pressed twice, to set its bit and to clear it. The exact comparison also shows
    // that no other bit changes.
    for (const auto& [key, bit] : keys) {
        EditorCharacter(key, 3);
        EXPECT_EQ(S(3), bit);
        EditorCharacter(key, 3);
        EXPECT_EQ(S(3), 0);
    }
    // Capitals and other characters are ignored, as are cells outside the board; the final check
    // covers all twelve cells.
    for (char32_t other : {U'L', U'M', U'R', U'Z', U'a', U' ', U'\u00e9'}) EditorCharacter(other, 3);
    EditorCharacter(U'l', NO_CELL);
    EditorCharacter(U'l', 12);
    EXPECT_EQ(theGame.state, std::vector<CellState>(12, 0));
}

}  // namespace
