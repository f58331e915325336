/*
 * Checks how the statistics table goes to statistics.cfg and back, as text through
 * FormatStatistics and ParseStatistics and as a real file through the load, save and reset calls.
 * Saves are only queued, so a test has to call FinishQueuedWrites before it looks at the disk or
 * at messages about a failed write. The table is a global, and what the load found decides how
 * later writes treat the file: replace it, keep the old one aside first, or leave it alone.
 */
#include "persist/statistics_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/text_table.h"
#include "persist/write_queue.h"
#include "tests/field/statistics_printer.h"
#include "tests/persist/persist_test_support.h"

namespace {

class StatisticsFileTest : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        std::filesystem::create_directories(folder / "config");
        LoadStatistics();  // a first start: nothing there
        ASSERT_TRUE(shownMessages.empty());
    }
    // The queue is emptied first, so that no write of this test is still waiting when the base
    // class's TearDown runs.
    void TearDown() override {
        FinishQueuedWrites();
        statistics = StatisticsTable{};
        GameFolderTest::TearDown();
    }
    // Saved through the writer and on the disk.
    std::string Saved() {
        // This only queues the write; without the wait the old file, or none, could be read here.
        SaveStatistics();
        FinishQueuedWrites();
        return ReadWholeFile(StatisticsPath());
    }
};

// Three rows, one of each kind of key.
StatisticsTable SomeGames() {
    // The first four numbers are games played, games won, the streak and the best streak. Won must
    // stay within played and the streak within the best, or the row is refused when read back.
    StatisticsTable table;
    StatisticsOf(table, GameKind::Ordinary, 0) = {12, 8, 3, 5, 45210, 512340};
    StatisticsOf(table, GameKind::Ordinary, OTHER_LEVELS_ROW) = {2, 0, 0, 0, 0, 0};
    StatisticsOf(table, GameKind::NoGuess, 14) = {1, 1, 1, 1, 3600000, 3600000};
    return table;
}

// The heading is left out. Rows without games are not written, the row for other levels is called
// custom, and the ordinary rows come before the no-guess one.
const std::string someGamesLines =
    "0\tordinary\t12\t8\t3\t5\t45210\t512340\n"
    "custom\tordinary\t2\t0\t0\t0\t0\t0\n"
    "14\tno-guess\t1\t1\t1\t1\t3600000\t3600000\n";

TEST_F(StatisticsFileTest, RowsWithGamesAreWrittenAndReadBack) {
    const std::string text = FormatStatistics(SomeGames());
    ASSERT_EQ(text.substr(0, 1), "#") << "a heading for whoever opens the file";
    EXPECT_EQ(text.substr(text.find('\n') + 1), someGamesLines);
    StatisticsTable read;
    read[1][3].played = 7;  // replaced, not added to
    EXPECT_TRUE(ParseStatistics(text, read));
    EXPECT_EQ(read, SomeGames());
    // Written by hand: CR LF, blanks for tabs, no heading.
    std::string edited = "\r\n  0 ordinary 12 8 3 5 45210 512340\r\n# a note\r\n";
    EXPECT_TRUE(ParseStatistics(edited, read));
    EXPECT_EQ(read[0][0], SomeGames()[0][0]);

    statistics = SomeGames();
    EXPECT_EQ(Saved(), text);
    statistics = StatisticsTable{};
    LoadStatistics();
    EXPECT_EQ(statistics, SomeGames());
    EXPECT_TRUE(shownMessages.empty());
}

// Each bad line follows three good rows, so ParseStatistics must return false and still fill the
// table. Of two lines for level 0 the first wins: played stays 12, not 1.
TEST_F(StatisticsFileTest, ABadLineCostsOnlyItsOwnRow) {
    const char* bad[] = {
        "3\tordinary\t5\t2\t1\t2\t40000",               // a value missing
        "3\tordinary\t5\t2\t1\t2\t40000\t90000\t1",     // one too many
        "3\tordinary\t5\t2\t1\t2\t40000\t9x",           // not a number
        "3\tordinary\t5\t2\t1\t2\t-4\t90000",           // below zero
        "3\tordinary\t99999999999\t2\t1\t2\t4\t90000",  // beyond 32 bits
        "3\tordinary\t5\t6\t1\t2\t40000\t90000",        // more won than played
        "3\tordinary\t5\t2\t3\t2\t40000\t90000",        // a streak beyond the best
        "15\tordinary\t5\t2\t1\t2\t40000\t90000",       // no such level
        "-1\tordinary\t5\t2\t1\t2\t40000\t90000",       // the other levels have a word
        "3\tguessing\t5\t2\t1\t2\t40000\t90000",        // no such kind
        "0\tordinary\t1\t1\t1\t1\t1\t1",                // a second line for a row
        "statistics of my games",
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        StatisticsTable read;
        EXPECT_FALSE(ParseStatistics(someGamesLines + line + "\n", read));
        EXPECT_EQ(read, SomeGames()) << "the good rows are all there, the bad one is empty";
    }
    // A refused line leaves its row free for a good line after it.
    StatisticsTable read;
    // The streak of 9 is beyond the best of 1, so the first line is refused and the later one for
    // level 0 is no duplicate.
    EXPECT_FALSE(ParseStatistics("0\tordinary\t1\t1\t9\t1\t1\t1\n" + someGamesLines, read));
    EXPECT_EQ(read, SomeGames());
}

TEST_F(StatisticsFileTest, AFileWithBadLinesIsKeptAsideOnceBeforeItIsWrittenOver) {
    const std::string original = someGamesLines + "3\tordinary\tmany\n";
    WriteWholeFile(StatisticsPath(), original);
    LoadStatistics();
    EXPECT_EQ(statistics, SomeGames());
    EXPECT_EQ(shownMessages, std::vector<std::string>{TextWithPath(TEXT_BAD_STATISTICS_LINES, BadStatisticsPath())});
    EXPECT_FALSE(std::filesystem::exists(BadStatisticsPath())) << "kept only once something replaces it";

    // Gives level 3 a valid row of its own in the new file; the damaged line for that level
    // survives only in the copy.
    statistics[0][3].played = 1;
    const std::string written = Saved();
    EXPECT_EQ(ReadWholeFile(BadStatisticsPath()), original);
    StatisticsTable read;
    EXPECT_TRUE(ParseStatistics(written, read));
    EXPECT_EQ(read[0][3].played, 1);
    // Later writes replace the file alone; the copy stays as it was.
    Saved();
    EXPECT_EQ(FolderEntries(folder / "config"), (std::vector<std::string>{"statistics.cfg", "statistics.cfg.bad"}));
    EXPECT_EQ(shownMessages.size(), 1u);
}

TEST_F(StatisticsFileTest, AFileThatCannotBeReadIsNeverReplaced) {
    // Something that is there but cannot be read: a folder in its place.
    std::filesystem::create_directories(StatisticsPath() / "inside");
    LoadStatistics();
    EXPECT_EQ(shownMessages, std::vector<std::string>{TextWithPath(TEXT_UNREADABLE_FILE, StatisticsPath())});
    EXPECT_EQ(statistics, StatisticsTable{});
    // Neither a save nor a reset may write now: either would replace something the load could not
    // see into.
    statistics = SomeGames();
    SaveStatistics();
    ResetStatistics();
    FinishQueuedWrites();
    EXPECT_TRUE(std::filesystem::is_directory(StatisticsPath() / "inside"));
    EXPECT_EQ(FolderEntries(folder / "config"), std::vector<std::string>{"statistics.cfg"});
    EXPECT_EQ(shownMessages.size(), 1u) << "told once, at the start";
}

TEST_F(StatisticsFileTest, AFileTooLargeToBeOursIsMovedAsideBeforeTheFirstWrite) {
    // 204800 bytes of a single # line, which the parser would pass over as a note, so it is the
    // size that gets the file refused.
    const std::string huge(200 * 1024, '#');
    WriteWholeFile(StatisticsPath(), huge);
    LoadStatistics();
    EXPECT_EQ(statistics, StatisticsTable{});
    EXPECT_EQ(shownMessages.size(), 1u);
    statistics = SomeGames();
    Saved();
    EXPECT_EQ(ReadWholeFile(BadStatisticsPath()), huge);
    StatisticsTable read;
    EXPECT_TRUE(ParseStatistics(ReadWholeFile(StatisticsPath()), read));
    EXPECT_EQ(read, SomeGames());
}

TEST_F(StatisticsFileTest, AFailedWriteIsToldOnceAndResetEmptiesTheFile) {
    // Without the folder both writes fail, yet only the first is reported. A failure does not
    // block later saves: once the folder is back, the next one goes through.
    std::filesystem::remove_all(folder / "config");
    statistics = SomeGames();
    Saved();
    Saved();
    EXPECT_EQ(shownMessages, std::vector<std::string>{TextWithPath(TEXT_STATISTICS_NOT_SAVED, StatisticsPath())});

    std::filesystem::create_directories(folder / "config");
    EXPECT_EQ(Saved(), FormatStatistics(SomeGames()));
    ResetStatistics();
    FinishQueuedWrites();
    EXPECT_EQ(statistics, StatisticsTable{});
    // Filled beforehand, so the empty result shows that parsing clears the rows a file does not
    // have.
    StatisticsTable read = SomeGames();
    EXPECT_TRUE(ParseStatistics(ReadWholeFile(StatisticsPath()), read));
    EXPECT_EQ(read, StatisticsTable{});
}

}  // namespace
