// The Hall of Fame cannot be reached by a rewind: a game loaded behind where
// it had been is out for good, through restarts too, while a save loaded
// where the game stood keeps its place. On the null platform, with the
// shell's hooks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/command_ids.h"
#include "common/text_table.h"
#include "field/game.h"
#include "field/game_end.h"
#include "field/level.h"
#include "field/moves.h"
#include "field/standing.h"
#include "persist/high_scores.h"
#include "persist/saved_game.h"
#include "persist/standing_file.h"
#include "platform/null/null_platform.h"
#include "shell/hint.h"
#include "shell/main_window.h"
#include "tests/persist/persist_test_support.h"
#include "tests/shell/small_game_test.h"
#include "tests/support/scoped_restore.h"
#include "view/board_view.h"
#include "view/layout.h"
#include "view/painter.h"
#include "view/window_fit.h"

namespace {

bool HasMessageWith(const std::string& part) {
    for (const std::string& m : shownMessages)
        if (m.find(part) != std::string::npos) return true;
    return false;
}

// The whole tile of a cell lies in the board's part of the window.
bool OnScreen(CellIndex cell) {
    const int32_t tile = theView.layout.tile.tileSize;
    const int64_t x = int64_t(theView.layout.cellX[std::size_t(cell)]) - theView.fit.scrollX;
    const int64_t y = int64_t(theView.layout.cellY[std::size_t(cell)]) - theView.fit.scrollY;
    return x >= 0 && y >= 0 && x + tile <= theView.fit.windowWidth - 2 * theView.fit.fitMetrics.frameX &&
           y + tile <= theView.fit.statusTop;
}

using FairPlayTest = SmallGameTest;

TEST_F(FairPlayTest, SaveExplodeLoadReachesNoHallOfFameEvenAfterARestart) {
    ASSERT_TRUE(SaveGameToFile(SavePath()));
    theGame.elapsedMs = 53000;
    Click(0);  // a bomb
    ASSERT_EQ(theGame.counters.explodedCount, 1);
    ASSERT_TRUE(LoadGameFromFile(SavePath()));
    EXPECT_EQ(theGame.counters.explodedCount, 0) << "the load undid the explosion";
    EXPECT_EQ(theGame.elapsedMs, 51000);
    EXPECT_TRUE(theGame.standing.rewound);

    // A move after the load, then quitting and starting again: the game goes
    // on from there, and still may not enter.
    Click(1);
    SaveAutosave();
    theGame.standing = GameStanding{};
    theGame.id.clear();
    ASSERT_TRUE(LoadAutosave());
    EXPECT_TRUE(theGame.standing.rewound);

    WinTheGame();
    EXPECT_EQ(highScores[0][0].time, 0) << "no entry";
    EXPECT_TRUE(HasMessageWith(GetText(TEXT_NO_ENTRY_REWOUND))) << "the result says why";
}

TEST_F(FairPlayTest, AClockTurnedBackIsARewindToo) {
    Click(1);
    ASSERT_TRUE(SaveGameToFile(SavePath()));
    theGame.elapsedMs = 90000;  // no move, only time
    ASSERT_TRUE(LoadGameFromFile(SavePath()));
    EXPECT_TRUE(theGame.standing.rewound);
}

// A record written by a run that ended without its marks (a crash) still
// shows how far the game got.
TEST_F(FairPlayTest, TheRecordAloneShowsARewind) {
    ASSERT_TRUE(SaveGameToFile(SavePath()));
    Click(0);
    std::filesystem::remove(StandingPath());
    theGame.standing = GameStanding{};
    ASSERT_TRUE(LoadGameFromFile(SavePath()));
    EXPECT_TRUE(theGame.standing.rewound);
}

TEST_F(FairPlayTest, ASaveLoadedWhereTheGameStoodKeepsItsPlace) {
    Click(1);
    ASSERT_TRUE(SaveGameToFile(SavePath()));
    ASSERT_TRUE(LoadGameFromFile(SavePath()));
    EXPECT_FALSE(theGame.standing.rewound);
    WinTheGame();
    EXPECT_EQ(highScores[0][0].name, "Honest");
    EXPECT_FALSE(HasMessageWith(GetText(TEXT_NO_ENTRY_REWOUND)));
}

TEST_F(FairPlayTest, AHintedWinEntersNoHallOfFameAndSaysWhy) {
    theGame.standing.hinted = true;
    WinTheGame();
    EXPECT_EQ(highScores[0][0].time, 0);
    EXPECT_TRUE(HasMessageWith(GetText(TEXT_NO_ENTRY_HINTED)));
}

// b 1 . 0, the 0 opened by hand: the cell beside it is safe.
TEST_F(FairPlayTest, TheHintMarksASafeCellSaysSoAndTheNextMoveTakesTheMarkAway) {
    MakeField(4, 1, {true, false, false, false});
    Click(3);
    HintCommand();
    const HintMark* mark = CurrentHintMark();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->cell, 2);
    EXPECT_FALSE(mark->bomb);
    EXPECT_EQ(mark->clues, (std::vector<CellIndex>{3}));
    ASSERT_FALSE(shownMessages.empty());
    EXPECT_NE(shownMessages.back().find("[3,1]"), std::string::npos) << shownMessages.back();
    EXPECT_TRUE(theGame.standing.hinted);
    Click(2);
    EXPECT_EQ(CurrentHintMark(), nullptr);
    GameStanding stored;
    ASSERT_TRUE(ParseStanding(ReadWholeFile(StandingPath()), stored));
    EXPECT_TRUE(stored.hinted) << "kept with the game at once";
}

// On six to ten dimensions the hint answers as on two: it names a closed
// cell, marks it and what it calls certain is so.
TEST_F(FairPlayTest, OnBoardsOfSixToTenDimensionsTheHintNamesACell) {
    for (int command : {CMD_LEVEL_6D_EASY, CMD_LEVEL_10D}) {
        CreateLevel(*LevelForCommand(command));
        ASSERT_EQ(theGame.mode, MODE_PLAY);
        shownMessages.clear();
        HintCommand();
        ASSERT_EQ(shownMessages.size(), 1u);
        const HintMark* mark = CurrentHintMark();
        ASSERT_NE(mark, nullptr) << "a board in play always has a cell to name: " << shownMessages.back();
        const auto cell = std::size_t(mark->cell);
        EXPECT_NE(shownMessages.back().find(CellName(theGame.shape, mark->cell)), std::string::npos);
        EXPECT_EQ(theGame.state[cell] & STATE_OPENED, 0);
        EXPECT_TRUE(OnScreen(mark->cell)) << "the view scrolled to the mark";
        if (mark->bomb) {
            EXPECT_EQ(theGame.content[cell], CONTENT_BOMB);
        }
        const std::string safe = HintText(Hint{HintKind::SafeCell, mark->cell, {}, false, std::nullopt});
        if (shownMessages.back().rfind(safe, 0) == 0) {
            EXPECT_NE(theGame.content[cell], CONTENT_BOMB);
        }
        EXPECT_TRUE(theGame.standing.hinted);
    }
}

// On a board larger than the window the view scrolls to the hint's mark and
// its numbers: here a 0 opened in the far corner, the view still at the
// start.
TEST_F(FairPlayTest, OnABoardLargerThanTheWindowTheHintScrollsToItsMark) {
    nullPlatform.metrics.screenWidth = 640;
    nullPlatform.metrics.screenHeight = 480;
    std::vector<bool> bombs(300 * 200, false);
    bombs[0] = bombs[1] = true;
    MakeField(300, 200, bombs);
    gameHooks.computeLayout();
    const CellIndex corner = theGame.shape.cellCount - 1;
    Click(corner);
    ASSERT_EQ(theView.fit.scrollX, 0);
    ASSERT_FALSE(OnScreen(corner));
    HintCommand();
    const HintMark* mark = CurrentHintMark();
    ASSERT_NE(mark, nullptr);
    ASSERT_EQ(mark->clues, (std::vector<CellIndex>{corner}));
    EXPECT_TRUE(OnScreen(mark->cell));
    EXPECT_TRUE(OnScreen(corner));
}

TEST_F(FairPlayTest, ANewLevelStartsEligibleAndTheOldGameKeepsItsStanding) {
    theGame.standing.hinted = true;
    const std::filesystem::path oldStanding = StandingPath();
    CreateLevel(presetLevels[0].spec);
    EXPECT_NE(StandingPath(), oldStanding);
    EXPECT_EQ(theGame.standing, GameStanding{});
    GameStanding stored;
    ASSERT_TRUE(ParseStanding(ReadWholeFile(oldStanding), stored));
    EXPECT_TRUE(stored.hinted);
}

TEST(StandingFile, ReadsBackWhatItWritesAndABadValueCostsOnlyItself) {
    GameStanding standing;
    standing.hinted = true;
    standing.noGuess = true;
    standing.furthestMs = 61250;
    standing.fewestClosed = 12;
    standing.mostExploded = 2;
    GameStanding read;
    ASSERT_TRUE(ParseStanding(FormatStanding(standing), read));
    EXPECT_EQ(read, standing);

    GameStanding partly;
    EXPECT_TRUE(ParseStanding(
        "hinted = 2\r\nrewound = 1\r\nfurthest.ms = -5\nnewer.key = 9\ngarbage\nmost.exploded = 3 4\n", partly));
    EXPECT_FALSE(partly.hinted) << "out of range";
    EXPECT_TRUE(partly.rewound) << "CR LF read";
    EXPECT_EQ(partly.furthestMs, 0);
    EXPECT_EQ(partly.mostExploded, 0) << "two numbers are no value";
    GameStanding none;
    EXPECT_FALSE(ParseStanding("", none));
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RunWithProgramTexts();
}
