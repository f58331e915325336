// How games reach the statistics: each ending of a game counted where it
// belongs, and every game once, however often it is saved, loaded,
// continued or resumed after a crash. On the null platform, with the
// shell's hooks.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/command_ids.h"
#include "common/text_table.h"
#include "field/game.h"
#include "field/game_end.h"
#include "field/hooks.h"
#include "field/level.h"
#include "field/moves.h"
#include "field/standing.h"
#include "field/statistics.h"
#include "persist/high_scores.h"
#include "persist/saved_game.h"
#include "persist/statistics_file.h"
#include "persist/write_queue.h"
#include "platform/null/null_platform.h"
#include "shell/main_window.h"
#include "shell/statistics_dialog.h"
#include "tests/field/statistics_printer.h"
#include "tests/persist/persist_test_support.h"
#include "tests/shell/small_game_test.h"
#include "tests/support/scoped_restore.h"

namespace {

// The small game, on a clock that stands still.
class StatisticsTest : public SmallGameTest {
public:
    void SetUp() override {
        SmallGameTest::SetUp();
        std::filesystem::create_directories(folder / "config");
        // Goes in after the base SetUp, which fills the hooks itself. With every tick equal to
        // 1000 no playing time is added, so a win is recorded at exactly the 51000 ms that
        // NewSmallGame sets.
        gameHooks.tickCount = [] { return uint32_t(1000); };
        ResetClockReference();
        LoadStatistics();
    }
    void TearDown() override {
        // Drains the writer before the base class takes the fixture down. The statistics table is
        // a global that outlives the fixture, so it is emptied by hand for the next test.
        FinishQueuedWrites();
        statistics = StatisticsTable{};
        SmallGameTest::TearDown();
    }

    // A game that never had a move here: another id, saved to a file.
    std::filesystem::path SaveAnotherGame() {
        // Only the id is swapped for the save and then put back: the file holds the same board
        // under another id, and the running game keeps its own.
        const std::string id = theGame.id;
        theGame.id = "2026.12.19.8.0.0.0_5";
        const std::filesystem::path path = folder / "other.sav";
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(SaveGameToFile(path));
        theGame.id = id;
        return path;
    }

    // What the next start reads: the file as the writer left it.
    StatisticsTable OnTheDisk() {
        // The queue has to be empty before the file is read, or an older state would be compared.
        // LoadStatistics overwrites the global table, so the counts in memory are copied first;
        // after the call the global holds what the file gave.
        FinishQueuedWrites();
        const StatisticsTable inMemory = statistics;
        LoadStatistics();
        EXPECT_EQ(statistics, inMemory) << "the file holds what the run counted";
        return statistics;
    }
};

// Every other row stays zero, so comparing whole tables also proves that nothing was counted under
// another kind or level.
StatisticsTable Only(GameKind kind, int row, LevelStatistics values) {
    StatisticsTable table;
    StatisticsOf(table, kind, row) = values;
    return table;
}

TEST_F(StatisticsTest, EachEndingOfAGameIsCountedWhereItBelongs) {
    struct Case {
        const char* name;
        std::function<void(StatisticsTest&)> play;
        StatisticsTable expected;
    };
    // The six values are games played, games won, the streak, the best streak, the best time and
    // the summed time of the wins, both in ms. A clean first win at 51 s gives {1, 1, 1, 1, 51000,
    // 51000}; a win that may not set a best time keeps 0 in the fifth place but still adds its
    // 51000 to the sum.
    const Case cases[] = {
        {"a win", [](StatisticsTest& t) { t.WinTheGame(); }, Only(GameKind::Ordinary, 0, {1, 1, 1, 1, 51000, 51000})},
        {"a win after an explosion: won, but no best time",
         [](StatisticsTest& t) {
             // Cell 0 holds a bomb. The explosion does not end the game, and WinTheGame passes
             // over bombs, so the other cells can still be opened.
             t.Click(0);
             t.WinTheGame();
         },
         Only(GameKind::Ordinary, 0, {1, 1, 1, 1, 0, 51000})},
        {"a hinted win: won, but no best time",
         [](StatisticsTest& t) {
             theGame.standing.hinted = true;
             t.WinTheGame();
         },
         Only(GameKind::Ordinary, 0, {1, 1, 1, 1, 0, 51000})},
        {"a win after a rewind (an explosion undone by a load): no best time",
         [](StatisticsTest& t) {
             // The save is taken at 51000 ms, before the explosion. Loading it brings back both
             // the board and that clock, so the sum is 51000 and not 53000; the missing best time
             // shows that the rewind itself is remembered.
             ASSERT_TRUE(SaveGameToFile(t.SavePath()));
             theGame.elapsedMs = 53000;
             t.Click(0);
             ASSERT_TRUE(LoadGameFromFile(t.SavePath()));
             t.WinTheGame();
         },
         Only(GameKind::Ordinary, 0, {1, 1, 1, 1, 0, 51000})},
        {"a no-guess game won",
         [](StatisticsTest& t) {
             theGame.standing.noGuess = true;
             t.WinTheGame();
         },
         Only(GameKind::NoGuess, 0, {1, 1, 1, 1, 51000, 51000})},
        {"a custom level won",
         [](StatisticsTest& t) {
             // A level id of -1 matches no preset, so the win goes to the row shared by the other
             // levels.
             theGame.levelId = -1;
             t.WinTheGame();
         },
         Only(GameKind::Ordinary, OTHER_LEVELS_ROW, {1, 1, 1, 1, 51000, 51000})},
        {"a new level after a move",
         [](StatisticsTest& t) {
             // Cell 1 touches the bomb in cell 0, so it is a number and opens alone: the game has
             // a move but is far from won. The count is expected in row 0, the level being left,
             // not in that of preset 4 which replaces it.
             t.Click(1);
             CreateLevel(presetLevels[4].spec);
         },
         Only(GameKind::Ordinary, 0, {1, 0, 0, 0, 0, 0})},
        {"a new level after only a flag",
         [](StatisticsTest&) {
             RightButtonDown();
             RightButtonUp(5);
             SaveDueGameRecord();
             ASSERT_EQ(theGame.counters.flagCount, 1);
             CreateLevel(presetLevels[4].spec);
         },
         Only(GameKind::Ordinary, 0, {1, 0, 0, 0, 0, 0})},
        {"the level again (F2) after a move, not yet on the disk",
         [](StatisticsTest&) {
             // Click is not used here because it would save the record straight away; the restart
             // has to meet a record that is still due.
             LeftButtonDown();
             LeftButtonUp(1);
             ASSERT_TRUE(GameRecordDue());
             RestartLevel();
         },
         Only(GameKind::Ordinary, 0, {1, 0, 0, 0, 0, 0})},
        {"another game loaded after a move",
         [](StatisticsTest& t) {
             // Saved before the click, so the file holds a board without moves. The game counted
             // is the one left behind, not the one loaded.
             const std::filesystem::path other = t.SaveAnotherGame();
             t.Click(1);
             ASSERT_TRUE(LoadGameFromFile(other));
         },
         Only(GameKind::Ordinary, 0, {1, 0, 0, 0, 0, 0})},
        {"a new level before any move: only looked at", [](StatisticsTest&) { CreateLevel(presetLevels[4].spec); },
         StatisticsTable{}},
        {"another game loaded before any move",
         [](StatisticsTest& t) { ASSERT_TRUE(LoadGameFromFile(t.SaveAnotherGame())); }, StatisticsTable{}},
        {"the same game loaded again after a move: still the same game",
         [](StatisticsTest& t) {
             t.Click(1);
             ASSERT_TRUE(SaveGameToFile(t.SavePath()));
             ASSERT_TRUE(LoadGameFromFile(t.SavePath()));
         },
         StatisticsTable{}},
        {"an explosion alone ends nothing", [](StatisticsTest& t) { t.Click(0); }, StatisticsTable{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No statistics file exists at this point, as the end of each round removes it, so every
        // case starts from an empty table.
        LoadStatistics();
        NewSmallGame();
        // A failed ASSERT inside a case returns from its lambda only; the checks and the cleaning
        // below still run.
        c.play(*this);
        EXPECT_EQ(statistics, c.expected);
        EXPECT_EQ(OnTheDisk(), c.expected);
        // OnTheDisk has already drained the queue, so no late write brings the removed files back.
        // The game records go too, since the cases share one game id and a leftover could speak
        // for the next case's game.
        std::filesystem::remove(StatisticsPath());
        for (const std::string& name : FolderEntries(folder))
            if (name.starts_with("game_")) std::filesystem::remove(folder / name);
    }
}

// The save dates from before the first win and has the same id, so the second win must add
// nothing: one game played, one won, 51000 ms in the sum.
TEST_F(StatisticsTest, AWinCountsOnceThoughAnEarlierSaveIsWonAgain) {
    Click(1);
    ASSERT_TRUE(SaveGameToFile(SavePath()));
    WinTheGame();
    ASSERT_TRUE(LoadGameFromFile(SavePath()));
    WinTheGame();
    CreateLevel(presetLevels[4].spec);
    EXPECT_EQ(OnTheDisk(), Only(GameKind::Ordinary, 0, {1, 1, 1, 1, 51000, 51000}));
}

TEST_F(StatisticsTest, AGameLeftCountsAsNotWonAlsoWhenItIsLoadedAndWonLater) {
    Click(1);
    ASSERT_TRUE(SaveGameToFile(SavePath()));
    // Leaving the game settles it as played and not won. The later win of the loaded save changes
    // neither the win count nor the times.
    CreateLevel(presetLevels[4].spec);
    ASSERT_TRUE(LoadGameFromFile(SavePath()));
    WinTheGame();
    EXPECT_EQ(OnTheDisk(), Only(GameKind::Ordinary, 0, {1, 0, 0, 0, 0, 0}));
}

// The autosave is a step behind the game's record after a crash; quitting
// and starting again, or crashing, several times over the game counts it
// once, at its end.
TEST_F(StatisticsTest, AGameResumedAfterRestartsAndCrashesCountsOnce) {
    // Saved before the click, so the move is missing from the autosave and stands only in the
    // game's own record.
    SaveAutosave();
    Click(1);
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        // The process ends without a word (no autosave), and starts again.
        FinishQueuedWrites();
        // Clears the globals that a new process would not have. The id checked below can then only
        // come from the files, and the empty table shows that resuming counts nothing by itself.
        theGame.standing = GameStanding{};
        theGame.id.clear();
        statistics = StatisticsTable{};
        LoadStatistics();
        ASSERT_TRUE(LoadAutosave());
        EXPECT_EQ(theGame.id, SMALL_GAME_ID);
        EXPECT_EQ(statistics, StatisticsTable{});
    }
    WinTheGame();
    // A normal end and another start: the finished game comes back, and is
    // not counted again when a new level replaces it.
    SaveAutosave();
    FinishQueuedWrites();
    theGame.standing = GameStanding{};
    theGame.id.clear();
    LoadStatistics();
    ASSERT_TRUE(LoadAutosave());
    CreateLevel(presetLevels[4].spec);
    EXPECT_EQ(OnTheDisk(), Only(GameKind::Ordinary, 0, {1, 1, 1, 1, 51000, 51000}));
}

// A crash after a move, then the game continued from its record and left
// for a new level: one game played.
TEST_F(StatisticsTest, AGameLeftAfterACrashCountsOnce) {
    SaveAutosave();
    Click(1);
    FinishQueuedWrites();
    theGame.standing = GameStanding{};
    theGame.id.clear();
    ASSERT_TRUE(LoadAutosave());
    CreateLevel(presetLevels[4].spec);
    // Its autosave loaded once more and left again: counted already.
    ASSERT_TRUE(LoadAutosave());
    // The one SaveAutosave of this test ran before the move, yet the loaded game must know that it
    // was counted, or leaving it again would make two games.
    EXPECT_EQ(theGame.id, SMALL_GAME_ID);
    EXPECT_TRUE(theGame.standing.counted);
    CreateLevel(presetLevels[4].spec);
    EXPECT_EQ(OnTheDisk(), Only(GameKind::Ordinary, 0, {1, 0, 0, 0, 0, 0}));
}

TEST_F(StatisticsTest, TheWindowShowsARowForEveryLevelAndTheNoGuessRowsThatHaveGames) {
    // Worked through to the row below: 3 wins of 4 games are 75%, and 135000 ms over 3 wins make a
    // mean of 45 s, shown as 00:45.
    StatisticsOf(statistics, GameKind::Ordinary, 0) = {4, 3, 2, 2, 40000, 135000};
    StatisticsOf(statistics, GameKind::Ordinary, OTHER_LEVELS_ROW) = {1, 0, 0, 0, 0, 0};
    StatisticsOf(statistics, GameKind::NoGuess, 7) = {2, 1, 1, 1, 0, 61000};
    HandleCommand(CMD_STATISTICS);
    ASSERT_EQ(nullPlatform.tables.size(), 1u);
    const TableDialog& shown = nullPlatform.tables[0];
    EXPECT_EQ(shown.title, GetText(TEXT_STATISTICS_TITLE));
    EXPECT_EQ(shown.headings, (std::vector<std::string>{"Level", "Played", "Won", "Win rate", "Streak", "Best streak",
                                                        "Best time", "Mean time"}));
    ASSERT_EQ(shown.rows.size(), std::size_t(STATISTICS_ROWS + 1));
    // Stands where there is nothing to show: the win rate without a game played, the mean time
    // without a win, and a best time of 0, even when the row has wins.
    const std::string none = "\xE2\x80\x93";
    EXPECT_EQ(shown.rows[0], (std::vector<std::string>{"2D Easy", "4", "3", "75%", "2", "2", "00:40", "00:45"}));
    EXPECT_EQ(shown.rows[1], (std::vector<std::string>{"2D Normal", "0", "0", none, "0", "0", none, none}));
    EXPECT_EQ(shown.rows[14][0], "6D Hard");
    EXPECT_EQ(shown.rows[OTHER_LEVELS_ROW],
              (std::vector<std::string>{"Custom and experimental", "1", "0", "0%", "0", "0", none, none}));
    EXPECT_EQ(shown.rows.back(),
              (std::vector<std::string>{"4D Normal, no guess", "2", "1", "50%", "1", "1", none, "01:01"}));
    EXPECT_EQ(shown.buttons.size(), 2u);
    EXPECT_EQ(shown.defaultButton, STATISTICS_CLOSE_BUTTON);
}

TEST_F(StatisticsTest, ResetAsksFirstAndShowsTheEmptiedStatistics) {
    WinTheGame();
    const StatisticsTable played = OnTheDisk();
    nullPlatform.tables.clear();  // the Hall of Fame's
    // No: nothing changes, and the window comes back.
    nullPlatform.yesNoAnswer = false;
    // One answer is used up per window shown: the first asks for the reset, the second closes the
    // window that returns after the No.
    nullPlatform.tableAnswers = {STATISTICS_RESET_BUTTON, STATISTICS_CLOSE_BUTTON};
    ShowStatisticsWindow();
    EXPECT_EQ(nullPlatform.tables.size(), 2u);
    EXPECT_EQ(OnTheDisk(), played);
    // Yes: empty, on the disk too, and shown so.
    nullPlatform.yesNoAnswer = true;
    // After the Yes the window is shown again with no answer left, which ends the loop. That makes
    // two more windows, four in all.
    nullPlatform.tableAnswers = {STATISTICS_RESET_BUTTON};
    ShowStatisticsWindow();
    ASSERT_EQ(nullPlatform.tables.size(), 4u);
    EXPECT_EQ(nullPlatform.tables.back().rows[0][1], "0");
    EXPECT_EQ(OnTheDisk(), StatisticsTable{});
    int asked = 0;
    for (const std::string& call : nullPlatform.calls)
        if (call.starts_with("AskYesNo") && call.ends_with(GetText(TEXT_STATISTICS_RESET_QUESTION))) ++asked;
    EXPECT_EQ(asked, 2);
}

TEST_F(StatisticsTest, TheHallOfFameBoxLeadsToTheStatistics) {
    nullPlatform.tableAnswers = {HALL_OF_FAME_STATISTICS_BUTTON};
    HandleCommand(CMD_HALL_OF_FAME);
    EXPECT_TRUE(shownMessages.empty()) << "a box of its own, not a message";
    ASSERT_EQ(nullPlatform.tables.size(), 2u);
    EXPECT_EQ(nullPlatform.tables[0].text, HallOfFameText());
    EXPECT_EQ(nullPlatform.tables[0].buttons[HALL_OF_FAME_STATISTICS_BUTTON], GetText(TEXT_MENU_STATISTICS));
    EXPECT_EQ(nullPlatform.tables[1].title, GetText(TEXT_STATISTICS_TITLE));
    // OK (or Escape) ends it there.
    HandleCommand(CMD_HALL_OF_FAME);
    EXPECT_EQ(nullPlatform.tables.size(), 3u);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RunWithProgramTexts();
}
