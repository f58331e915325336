// Playing with the keyboard alone, on the null platform: the cursor's way
// across the nested tables, the moves the keys make, the view following the
// cursor, and whole games won without the mouse.
#include "shell/keyboard_play.h"
#include "field/game.h"
#include "view/board_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "common/text_table.h"
#include "field/field.h"
#include "field/game_end.h"
#include "field/hooks.h"
#include "field/level.h"
#include "field/moves.h"
#include "persist/extra_options.h"
#include "platform/null/null_platform.h"
#include "shell/main_window.h"
#include "shell/menu_tree.h"
#include "tests/persist/persist_test_support.h"
#include "view/layout.h"
#include "view/painter.h"
#include "view/view_state.h"
#include "view/window_fit.h"

namespace {

constexpr KeyPress Plain(Key key) { return {key, false, false, false}; }

CellIndex Cell(std::vector<int32_t> values) {
    CellCoord c{};
    std::copy(values.begin(), values.end(), c.begin());
    return CoordToIndex(c);
}

class KeyboardPlayTest : public GameFolderTest {
protected:
    ScopedRestore<std::array<TileSizeChoice, 11>> restoreTileChoices{theView.tileChoiceByDims};

    void SetUp() override {
        GameFolderTest::SetUp();
        ResetNullPlatform();
        FillGameHooks();
        RecordMessages();
        theView.hoveredCell = NO_CELL;
        theView.hoverFromKeyboard = false;
    }

    void NewLevel(int commandId) {
        CreateLevel(*LevelForCommand(commandId));
        ASSERT_EQ(theGame.mode, MODE_PLAY);
        theView.hoveredCell = NO_CELL;
        theView.hoverFromKeyboard = false;
    }

    // A field with no bombs but these, laid out as the window shows it.
    void Field(int32_t width, int32_t height, std::vector<CellIndex> bombCells) {
        std::vector<bool> bombs(size_t(width * height), false);
        for (CellIndex k : bombCells) bombs[size_t(k)] = true;
        MakeField(width, height, bombs);
        theGame.mode = MODE_PLAY;
        theGame.levelId = 0;
        gameHooks.computeLayout();
    }

    // Plain arrows towards target's column and row on the screen, as a
    // player reading the board would press them; the presses it took.
    int WalkCursorTo(CellIndex target) {
        int presses = 0;
        if (!theView.hoverFromKeyboard) {
            HandleKeyDown(Plain(Key::Left));  // shows the cursor
            ++presses;
        }
        const auto x = [](CellIndex k) { return theView.layout.cellX[size_t(k)]; };
        const auto y = [](CellIndex k) { return theView.layout.cellY[size_t(k)]; };
        while (theView.hoveredCell != target && presses < 100000) {
            const Key key = x(theView.hoveredCell) < x(target)   ? Key::Right
                            : x(theView.hoveredCell) > x(target) ? Key::Left
                            : y(theView.hoveredCell) < y(target) ? Key::Down
                                                                 : Key::Up;
            const CellIndex before = theView.hoveredCell;
            HandleKeyDown(Plain(key));
            ++presses;
            if (theView.hoveredCell == before) break;  // stuck: the test fails below
        }
        EXPECT_EQ(theView.hoveredCell, target);
        return presses;
    }

    // Opens every cell without a bomb by walking there and pressing Space;
    // counts the steps that crossed into another 2-D table.
    int WinWithTheKeyboard() {
        int tableCrossings = 0;
        for (CellIndex cell = 0; cell < theGame.shape.cellCount && theGame.mode == MODE_PLAY; ++cell) {
            if (theGame.content[size_t(cell)] == CONTENT_BOMB || (theGame.state[size_t(cell)] & STATE_OPENED)) continue;
            const CellCoord from = IndexToCoord(theView.hoveredCell == NO_CELL ? 0 : theView.hoveredCell);
            WalkCursorTo(cell);
            if (theGame.shape.dimCount > 2 && IndexToCoord(cell)[2] != from[2]) ++tableCrossings;
            HandleKeyDown(Plain(Key::Space));
            EXPECT_NE(theGame.state[size_t(cell)] & STATE_OPENED, 0) << "cell " << cell;
        }
        return tableCrossings;
    }
};

// Keys pressed one after another on a 2-D, a 4-D and a 10-D board: where the
// cursor lands, and what the board shows after the moves.
TEST_F(KeyboardPlayTest, KeySequencesMoveTheCursorAndMakeMoves) {
    Field(8, 6, {Cell({1, 0}), Cell({7, 5})});
    // The first arrow shows the cursor on the first cell, the next ones move it.
    HandleKeyDown(Plain(Key::Right));
    EXPECT_EQ(theView.hoveredCell, 0);
    EXPECT_TRUE(theView.hoverFromKeyboard);
    for (Key key : {Key::Right, Key::Right, Key::Down, Key::Left, Key::Up, Key::Up}) HandleKeyDown(Plain(key));
    EXPECT_EQ(theView.hoveredCell, Cell({1, 0}));  // an Up at the top edge stays
    HandleKeyDown(Plain(LetterKey('F')));
    EXPECT_NE(theGame.state[size_t(Cell({1, 0}))] & STATE_FLAG, 0);
    HandleKeyDown(Plain(Key::Menu));
    EXPECT_NE(theGame.state[size_t(Cell({1, 0}))] & STATE_QUESTION, 0);
    HandleKeyDown(Plain(Key::Menu));
    HandleKeyDown(Plain(LetterKey('F')));
    EXPECT_NE(theGame.state[size_t(Cell({1, 0}))] & STATE_FLAG, 0);
    // A number next to the flag, then its chord opens the rest of its box.
    HandleKeyDown(Plain(Key::Down));
    HandleKeyDown(Plain(Key::Space));
    ASSERT_NE(theGame.state[size_t(Cell({1, 1}))] & STATE_OPENED, 0);
    ASSERT_EQ(theGame.content[size_t(Cell({1, 1}))], 1);
    HandleKeyDown(Plain(LetterKey('C')));
    EXPECT_NE(theGame.state[size_t(Cell({0, 0}))] & STATE_OPENED, 0);
    EXPECT_NE(theGame.state[size_t(Cell({2, 2}))] & STATE_OPENED, 0);
    EXPECT_EQ(theGame.counters.explodedCount, 0);
    // Ctrl alone with a letter is the menus' (Ctrl+S), not a move.
    EXPECT_FALSE(HandleBoardKey({LetterKey('F'), false, true, false}));
    // The pointer takes the hover back.
    HandleMouseMove(2, 2);
    EXPECT_FALSE(theView.hoverFromKeyboard);
}

TEST_F(KeyboardPlayTest, ModifiedArrowsStepWholeTables) {
    NewLevel(CMD_LEVEL_4D_EASY);
    HandleKeyDown(Plain(Key::Down));  // shows the cursor on cell 0
    const KeyPress shiftRight{Key::Right, true, false, false}, shiftDown{Key::Down, true, false, false};
    HandleKeyDown(shiftRight);
    HandleKeyDown(shiftDown);
    HandleKeyDown(shiftDown);
    EXPECT_EQ(IndexToCoord(theView.hoveredCell), IndexToCoord(Cell({0, 0, 1, 2})));

    NewLevel(CMD_LEVEL_10D);
    HandleKeyDown(Plain(Key::Down));
    const KeyPress deepest{Key::Down, true, true, false}, alt{Key::Right, false, false, true},
        ctrl{Key::Right, false, true, false};
    HandleKeyDown(deepest);
    HandleKeyDown(alt);
    HandleKeyDown(ctrl);
    HandleKeyDown(Plain(Key::Right));
    EXPECT_EQ(IndexToCoord(theView.hoveredCell), IndexToCoord(Cell({1, 0, 0, 0, 1, 0, 1, 0, 0, 1})));
}

// On a board larger than the window the view scrolls to keep the cursor on
// screen, however far it goes.
TEST_F(KeyboardPlayTest, TheViewFollowsTheCursor) {
    nullPlatform.metrics.screenWidth = 640;
    nullPlatform.metrics.screenHeight = 480;
    NewLevel(CMD_LEVEL_10D);
    ASSERT_GT(theView.fit.wantedWidth, theView.fit.windowWidth);
    ASSERT_GT(theView.fit.wantedHeight, theView.fit.windowHeight);
    const CellIndex last = theGame.shape.cellCount - 1;
    WalkCursorTo(last);
    const int32_t tile = theView.layout.tile.tileSize;
    const int32_t visibleWidth = theView.fit.windowWidth - 2 * theView.fit.fitMetrics.frameX;
    EXPECT_GE(theView.layout.cellX[size_t(last)] - theView.fit.scrollX, 0);
    EXPECT_LE(theView.layout.cellX[size_t(last)] + tile - theView.fit.scrollX, visibleWidth);
    EXPECT_GE(theView.layout.cellY[size_t(last)] - theView.fit.scrollY, 0);
    EXPECT_LE(theView.layout.cellY[size_t(last)] + tile - theView.fit.scrollY, theView.fit.statusTop);
    EXPECT_GT(theView.fit.scrollX, 0);
    // A page up and Home go back a screen each, never past the board's start.
    const int32_t x = theView.fit.scrollX, y = theView.fit.scrollY;
    HandleKeyDown(Plain(Key::PageUp));
    HandleKeyDown(Plain(Key::Home));
    EXPECT_EQ(theView.fit.scrollY, std::max(0, y - theView.fit.statusTop));
    EXPECT_EQ(theView.fit.scrollX, std::max(0, x - visibleWidth));
}

TEST_F(KeyboardPlayTest, A2DEasyGameIsWonWithTheKeyboardAlone) {
    NewLevel(CMD_LEVEL_2D_EASY);
    WinWithTheKeyboard();
    EXPECT_EQ(theGame.mode, MODE_FINISHED);
    EXPECT_TRUE(IsWon());
    EXPECT_EQ(theGame.counters.explodedCount, 0);
}

TEST_F(KeyboardPlayTest, A4DEasyGameIsWonWithTheKeyboardAloneAcrossTables) {
    NewLevel(CMD_LEVEL_4D_EASY);
    EXPECT_GT(WinWithTheKeyboard(), 0) << "the walk never crossed into another table";
    EXPECT_EQ(theGame.mode, MODE_FINISHED);
    EXPECT_TRUE(IsWon());
    EXPECT_EQ(theGame.counters.explodedCount, 0);
}

// The fake clock the pause tests move by hand.
uint32_t fakeTick = 1000;

// P pauses: the clock stands while the board is hidden, and only P or a
// click on the board goes on; no move reaches the hidden board.
TEST_F(KeyboardPlayTest, PauseStopsTheClockAndHidesTheBoard) {
    gameHooks.tickCount = [] { return fakeTick; };
    Field(8, 6, {Cell({7, 5})});
    theGame.elapsedMs = 0;
    ResetClockReference();
    AdvanceClock();
    fakeTick += 3000;
    HandleKeyDown(Plain(LetterKey('P')));
    ASSERT_TRUE(theGame.paused);
    EXPECT_TRUE(IsCommandChecked(CMD_PAUSE)) << "the menu item shows the pause";
    EXPECT_EQ(theGame.elapsedMs, 3000) << "the time up to the pause counts";
    EXPECT_TRUE(CurrentFrameInputs().boardHidden);
    EXPECT_NE(StatusText().find(GetText(TEXT_PAUSED)), std::string::npos);

    fakeTick += 60000;
    AdvanceClock();
    EXPECT_EQ(theGame.elapsedMs, 3000) << "the paused minute counted";
    // Keys and buttons make no move on the hidden board.
    HandleKeyDown(Plain(Key::Right));
    HandleKeyDown(Plain(Key::Space));
    HandleButtonDown(MouseButton::Right, 2, 2);
    EXPECT_EQ(std::count_if(theGame.state.begin(), theGame.state.end(), [](CellState s) { return s != 0; }), 0);
    // A click goes on without a move; the next second counts again.
    HandleButtonUp(MouseButton::Right, 2, 2);
    EXPECT_FALSE(theGame.paused);
    EXPECT_FALSE(IsCommandChecked(CMD_PAUSE));
    EXPECT_EQ(std::count_if(theGame.state.begin(), theGame.state.end(), [](CellState s) { return s != 0; }), 0);
    fakeTick += 1000;
    AdvanceClock();
    EXPECT_EQ(theGame.elapsedMs, 4000);
    // P again pauses, and the menu item goes on.
    HandleKeyDown(Plain(LetterKey('P')));
    HandleCommand(CMD_PAUSE);
    EXPECT_FALSE(theGame.paused);
    HandleCommand(CMD_PAUSE);
    EXPECT_TRUE(theGame.paused);
    gameHooks.tickCount = nullptr;
}

// L shows and hides the neighbourhood lens as its menu item does; the
// choice is kept in the extension file and the frame shows it.
TEST_F(KeyboardPlayTest, LTurnsTheNeighbourhoodLensOnAndOff) {
    NewLevel(CMD_LEVEL_4D_EASY);
    SetExtraFlag(EXTRA_NEIGHBOURHOOD_LENS, false);
    std::filesystem::create_directories(ExtraOptionsPath().parent_path());
    HandleKeyDown({LetterKey('L'), true, false, false});
    EXPECT_FALSE(neighbourhoodLens) << "Ctrl+L is another key";
    HandleKeyDown(Plain(LetterKey('L')));
    EXPECT_TRUE(neighbourhoodLens);
    EXPECT_TRUE(IsCommandChecked(CMD_NEIGHBOURHOOD_LENS));
    EXPECT_TRUE(CurrentFrameInputs().lensShown);
    EXPECT_NE(ReadWholeFile(ExtraOptionsPath()).find("view.neighbourhood.lens = 1"), std::string::npos);
    HandleKeyDown(Plain(LetterKey('L')));
    EXPECT_FALSE(neighbourhoodLens);
    EXPECT_FALSE(IsCommandChecked(CMD_NEIGHBOURHOOD_LENS));
    HandleCommand(CMD_NEIGHBOURHOOD_LENS);
    EXPECT_TRUE(neighbourhoodLens) << "the menu item turns the same lens on";
    SetExtraFlag(EXTRA_NEIGHBOURHOOD_LENS, false);
}

// A minimised game pauses by itself; a game that is not in play never does,
// and a new level starts unpaused.
TEST_F(KeyboardPlayTest, MinimisingPausesAGameInPlayOnly) {
    Field(8, 6, {Cell({7, 5})});
    mainWindowHandlers.minimised();
    EXPECT_TRUE(theGame.paused);
    NewLevel(CMD_LEVEL_2D_EASY);
    EXPECT_FALSE(theGame.paused);
    theGame.mode = MODE_FINISHED;
    mainWindowHandlers.minimised();
    HandleKeyDown(Plain(LetterKey('P')));
    EXPECT_FALSE(theGame.paused);
}

// ---------------------------------------------------------------- zoom, fit and the wheel

// Ctrl+Plus and Ctrl+Minus, and Ctrl with the wheel, step the tile size the
// way the Tile size menu does (stored for the dimension count); the wheel
// alone scrolls down and up, with Shift across.
TEST_F(KeyboardPlayTest, ZoomKeysAndTheWheel) {
    nullPlatform.metrics.screenWidth = 3840;
    nullPlatform.metrics.screenHeight = 2160;
    theView.tileChoiceByDims[2] = 3;
    NewLevel(CMD_LEVEL_2D_EASY);
    ASSERT_EQ(CurrentTileChoice(), 3);
    HandleKeyDown({Key::Plus, false, true, false});
    EXPECT_EQ(theView.tileChoiceByDims[2], 4);
    HandleKeyDown({Key::Minus, false, true, false});
    HandleKeyDown({Key::Minus, false, true, false});
    EXPECT_EQ(theView.tileChoiceByDims[2], 2);
    HandleWheel(-240, 0, {Key::Unknown, false, true, false});  // two notches up
    EXPECT_EQ(theView.tileChoiceByDims[2], 4);
    HandleWheel(-60, 0, {Key::Unknown, false, true, false});  // half a notch: nothing yet
    EXPECT_EQ(theView.tileChoiceByDims[2], 4);
    HandleWheel(-60, 0, {Key::Unknown, false, true, false});
    EXPECT_EQ(theView.tileChoiceByDims[2], 5);
    // On through 32 to the sizes without a strip of their own: the 24 and 32
    // pixel strips with every pixel doubled.
    const TileScale steps[] = {{6, 1, 32}, {5, 2, 48}, {6, 2, 64}, {6, 2, 64}, {6, 2, 64}};
    for (const TileScale& expected : steps) {
        HandleKeyDown({Key::Plus, false, true, false});
        EXPECT_EQ(theView.layout.tile, expected) << "the step to " << expected.tileSize;
        EXPECT_EQ(nullPlatform.commandChecks[CMD_TILE_SIZE_64], expected.tileSize == 64);
    }
    EXPECT_EQ(theView.tileChoiceByDims[2], TILE_SIZE_COUNT - 1) << "past the largest size";
    EXPECT_EQ(tileSizeTable[TILE_SIZE_COUNT - 1].tileSize, 64);
    HandleWheel(120, 0, {Key::Unknown, false, true, false});
    EXPECT_EQ(theView.layout.tile.tileSize, 48);

    // Scrolling needs a board larger than the screen.
    nullPlatform.metrics.screenWidth = 640;
    nullPlatform.metrics.screenHeight = 480;
    NewLevel(CMD_LEVEL_10D);
    ASSERT_EQ(theView.fit.scrollX, 0);
    ASSERT_EQ(theView.fit.scrollY, 0);
    HandleWheel(120, 0, {});
    EXPECT_GT(theView.fit.scrollY, 0);
    EXPECT_EQ(theView.fit.scrollX, 0);
    HandleWheel(120, 0, {Key::Unknown, true, false, false});
    EXPECT_GT(theView.fit.scrollX, 0);
    const int32_t down = theView.fit.scrollY;
    HandleWheel(-120, 0, {});
    EXPECT_LT(theView.fit.scrollY, down);
}

// A board opened on a screen too small for it at the player's size is drawn
// at the largest size that fits; the player's size is kept and comes back
// with a board that fits at it, and a size the player picks is drawn as
// picked. On a small laptop, a common screen and a 4K screen.
TEST_F(KeyboardPlayTest, ABoardOpensAtTheLargestSizeThatFits) {
    struct Screen {
        int32_t width, height;
    };
    for (const Screen screen : {Screen{1366, 768}, Screen{1920, 1080}, Screen{3840, 2160}}) {
        nullPlatform.metrics.screenWidth = screen.width;
        nullPlatform.metrics.screenHeight = screen.height;
        for (int command = CMD_LEVEL_2D_EASY; command <= CMD_LEVEL_6D_HARD; ++command) {
            const LevelSpec* spec = LevelForCommand(command);
            if (spec == nullptr) continue;
            theView.tileChoiceByDims.fill(TILE_SIZE_COUNT - 1);
            NewLevel(command);
            const TileSizeChoice drawn = CurrentTileChoice();
            const SystemMetrics metrics = ReadSystemMetrics();
            EXPECT_EQ(theView.tileChoiceByDims[size_t(theGame.shape.dimCount)], TILE_SIZE_COUNT - 1)
                << "the stored size changed";
            if (BoardFits(theGame.shape, TILE_SIZE_COUNT - 1, metrics)) {
                EXPECT_EQ(drawn, TILE_SIZE_COUNT - 1);
            } else if (BoardFits(theGame.shape, 0, metrics)) {
                EXPECT_TRUE(BoardFits(theGame.shape, drawn, metrics)) << screen.width << " level " << command;
                EXPECT_FALSE(BoardFits(theGame.shape, drawn + 1, metrics)) << screen.width << " level " << command;
                EXPECT_EQ(theView.fit.windowWidth, std::max(theView.fit.wantedWidth, 0))
                    << "a fitted board needs no scrolling";
            }
        }
    }
    // 4D Hard on the small laptop: fitted; the next 2-D board at the full size.
    nullPlatform.metrics.screenWidth = 1366;
    nullPlatform.metrics.screenHeight = 768;
    theView.tileChoiceByDims.fill(TILE_SIZE_COUNT - 1);
    NewLevel(CMD_LEVEL_4D_HARD);
    EXPECT_LT(CurrentTileChoice(), TILE_SIZE_COUNT - 1);
    EXPECT_LE(theView.fit.wantedHeight, 768);
    // The player asks for the large size anyway: drawn, and scrolled.
    HandleCommand(CMD_TILE_SIZE_64);
    EXPECT_EQ(CurrentTileChoice(), TILE_SIZE_COUNT - 1);
    EXPECT_GT(theView.fit.wantedHeight, theView.fit.windowHeight);
    NewLevel(CMD_LEVEL_2D_EASY);
    EXPECT_EQ(CurrentTileChoice(), TILE_SIZE_COUNT - 1);
}

// Fit to screen picks the largest size at which the whole board fits the
// screen's work area, stores it as the Tile size menu would, and the window
// follows. On the work areas of a small laptop, a common screen and a 4K
// screen at 100 %, and of the 4K screen at 200 %, for every preset level.
TEST_F(KeyboardPlayTest, FitToScreenPicksTheLargestSizeThatFits) {
    struct Screen {
        int32_t width, height;
        double ratio;
        // The sizes fitted for 2-D Easy and 4-D Hard.
        int32_t easy2D, hard4D;
    };
    const Screen screens[] = {
        {1366, 728, 1, 64, 24},
        {1920, 1040, 1, 64, 32},
        {3840, 2120, 1, 64, 64},
        {3840, 2120, 2, 64, 32},
    };
    nullPlatform.metrics.menu = 20;
    for (const Screen& screen : screens) {
        nullPlatform.metrics.screenWidth = screen.width;
        nullPlatform.metrics.screenHeight = screen.height;
        nullPlatform.metrics.pixelRatio = screen.ratio;
        const SystemMetrics metrics = ReadSystemMetrics();
        for (int command = CMD_LEVEL_2D_EASY; command <= CMD_LEVEL_6D_HARD; ++command) {
            if (LevelForCommand(command) == nullptr) continue;
            SCOPED_TRACE(testing::Message() << screen.width << " at " << screen.ratio << ", level " << command);
            theView.tileChoiceByDims.fill(0);
            NewLevel(command);
            nullPlatform.calls.clear();
            HandleCommand(CMD_FIT_TO_SCREEN);
            const TileSizeChoice fitted = theView.tileChoiceByDims[size_t(theGame.shape.dimCount)];
            EXPECT_EQ(CurrentTileChoice(), fitted) << "drawn at the size stored";
            EXPECT_TRUE(BoardFits(theGame.shape, fitted, metrics));
            if (fitted + 1 < TILE_SIZE_COUNT) {
                EXPECT_FALSE(BoardFits(theGame.shape, fitted + 1, metrics));
            }
            EXPECT_EQ(theView.fit.windowWidth, theView.fit.wantedWidth) << "no scrolling";
            EXPECT_EQ(theView.fit.windowHeight, theView.fit.wantedHeight) << "no scrolling";
            const int32_t pixels = tileSizeTable[size_t(fitted)].tileSize;
            if (command == CMD_LEVEL_2D_EASY) {
                EXPECT_EQ(pixels, screen.easy2D);
            }
            if (command == CMD_LEVEL_4D_HARD) {
                EXPECT_EQ(pixels, screen.hard4D);
            }
            // The window follows the board.
            const auto resized =
                std::find_if(nullPlatform.calls.rbegin(), nullPlatform.calls.rend(),
                             [](const std::string& call) { return call.starts_with("SetMainWindow"); });
            ASSERT_NE(resized, nullPlatform.calls.rend());
            EXPECT_TRUE(resized->ends_with(" " + std::to_string(theView.fit.windowWidth) + "x" +
                                           std::to_string(theView.fit.windowHeight)))
                << *resized;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RunWithProgramTexts();
}
