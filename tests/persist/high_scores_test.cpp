/*
 * Checks the high-score tables from a win to the screen: which place a time gets, how names are
 * cut, how the tables are saved and read back, and what the player is told. Win sets the global
 * game state and calls EnterHighScore, whose request for a name ends up in TypeName instead of a
 * dialog. Results are then read from the table in memory, from the file in the test's own folder
 * and from shownMessages. Tables, game state and hooks are globals that outlive a test, so the
 * fixture resets what the tests share, and tests that change the standing or the last name put it
 * back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "common/text_table.h"
#include "field/field.h"
#include "field/game.h"
#include "field/game_end.h"
#include "field/level.h"
#include "field/standing.h"
#include "persist/extra_options.h"
#include "persist/high_scores.h"
#include "tests/persist/persist_test_support.h"
#include "tests/support/scoped_restore.h"

namespace {

// What names an entry without a window, before the fixture puts TypeName
// in its place.
void (*const nameWithoutADialog)() = runPlayerNameDialog;

std::string typedName;
int dialogRuns = 0;
// Stands in for the modal dialog: the player types typedName and presses OK.
void TypeName() {
    // Counted so that a test can tell a refused entry, which must not ask for a name, from an
    // accepted one.
    ++dialogRuns;
    TakePlayerName(typedName);
}

// The base class gives each test a fresh folder and records messages. This class adds the config
// folder, an empty table and the scripted name entry. The base SetUp has to run first, because it
// creates the folder and points the game directory at it.
class HighScoreTest : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        // Saving does not create this folder itself: without it SaveHighScores reports a failure,
        // as AFileThatCannotBeWrittenIsReported shows.
        std::filesystem::create_directories(folder / "config");
        // A first start: no file, an empty table, nothing shown.
        LoadHighScores();
        runPlayerNameDialog = TypeName;
        // These are globals, so values from the test before would otherwise carry over into this
        // one.
        dialogRuns = 0;
        typedName = "Anna";
        // A count above zero makes EnterHighScore refuse the win.
        theGame.counters.explodedCount = 0;
    }
    void TearDown() override {
        // -1 is no level, and EnterHighScore ignores it without a message, so no level is left set
        // for the next test.
        theGame.levelId = -1;
        GameFolderTest::TearDown();
    }
};

// Plays the end of a won game. It leaves explodedCount and the standing alone, so a test that
// needs them different sets them before the call. When it returns, the name has been asked for and
// the table updated.
void Win(LevelId level, int32_t ms) {
    theGame.levelId = level;
    theGame.elapsedMs = ms;
    EnterHighScore();
}

// Writes straight into the ordinary table, past the insertion rules and without saving, so a test
// can also set up rows that no win would produce, such as negative times. It replaces the names
// too.
void SetTimes(LevelId level, std::array<int32_t, 3> times) {
    const char* names[] = {"first", "second", "third"};
    for (std::size_t p = 0; p < 3; ++p) highScores[std::size_t(level)][p] = {times[p], names[p]};
}

std::array<int32_t, 3> Times(LevelId level) {
    std::array<int32_t, 3> times{};
    for (std::size_t p = 0; p < 3; ++p) times[p] = highScores[std::size_t(level)][p].time;
    return times;
}

// Drops the result of ParseHighScores, for tests that look at the table alone. Tests that care
// whether all lines were read call the parser directly.
void Parse(const std::string& text) {
    std::istringstream in(text);
    ParseHighScores(in);
}

}  // namespace

TEST_F(HighScoreTest, FirstWinOnAnEmptyTable) {
    typedName = "Anna";
    Win(6, 83500);
    EXPECT_EQ(highScores[6][0].time, 83500);
    EXPECT_EQ(highScores[6][0].name, "Anna");
    EXPECT_EQ(pendingPlace, 0);
    EXPECT_EQ(dialogRuns, 1);
    // The table comes after the dialog, with the new line for level 6.
    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_EQ(shownMessages[0], HallOfFameText());
    // 83500 ms is shown as 01:23, the half second dropped. A filled place takes one tab and an
    // empty one two, so this row has one tab before its entry and four after it.
    const std::string line = GetText(TEXT_FIRST_LEVEL_NAME + 6) + "\t1. 01:23 (Anna)\t\t\t\t\n";
    EXPECT_NE(HallOfFameText().find("\n" + line), std::string::npos) << HallOfFameText();
    // On disk at once, not only at the end of the run.
    EXPECT_NE(ReadWholeFile(HighScorePath()).find("\n83500\tAnna\n"), std::string::npos);
}

TEST_F(HighScoreTest, InsertionCases) {
    // One row, one time to enter and the expected outcome. A time has to be strictly lower to take
    // a filled place: 50000 passes 40000 and the equal 50000, then beats 60000 and lands in place
    // 2. A time of zero or less counts as empty and can be taken by a slower win, but its content
    // is still moved down, so -5 ends up in place 1.
    struct Case {
        const char* name;
        std::array<int32_t, 3> before;
        int32_t time;
        std::array<int32_t, 3> after;
        int place;  // -1: refused with TextId 93
    };
    const Case cases[] = {
        {"equal time does not beat", {40000, 50000, 60000}, 50000, {40000, 50000, 50000}, 2},
        {"last place equalled is refused", {40000, 50000, 60000}, 60000, {40000, 50000, 60000}, -1},
        {"new best moves the others down", {40000, 50000, 60000}, 30000, {30000, 40000, 50000}, 0},
        {"between two", {40000, 50000, 60000}, 45000, {40000, 45000, 50000}, 1},
        {"zero is an empty place", {40000, 0, 0}, 90000, {40000, 90000, 0}, 1},
        {"negative is an empty place", {-5, 0, 0}, 90000, {90000, -5, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one table and one message list, so each starts from a clean state.
        ResetHighScores();
        SetTimes(3, c.before);
        shownMessages.clear();
        dialogRuns = 0;
        typedName = "new";
        Win(3, c.time);
        EXPECT_EQ(Times(3), c.after);
        if (c.place < 0) {
            EXPECT_EQ(shownMessages, std::vector<std::string>{GetText(TEXT_NOT_GOOD_ENOUGH)});
            EXPECT_EQ(dialogRuns, 0);
        } else {
            EXPECT_EQ(pendingPlace, c.place);
            EXPECT_EQ(highScores[3][std::size_t(c.place)].name, "new");
            EXPECT_EQ(dialogRuns, 1);
        }
    }
    // Names travel with their times.
    ResetHighScores();
    // With 30000 in front, "first" and "second" each move down one place and "third" drops out of
    // the table.
    SetTimes(3, {40000, 50000, 60000});
    Win(3, 30000);
    EXPECT_EQ(highScores[3][1].name, "first");
    EXPECT_EQ(highScores[3][2].name, "second");
}

TEST_F(HighScoreTest, NoEntryForExplosionsOrOtherLevels) {
    // A win with an explosion is refused with a message, while a win outside the numbered levels
    // is passed over in silence. Neither may ask for a name or touch the table.
    theGame.counters.explodedCount = 1;
    Win(0, 1000);
    EXPECT_EQ(shownMessages, std::vector<std::string>{GetText(TEXT_EXPLODED_NO_ENTRY)});
    theGame.counters.explodedCount = 0;
    shownMessages.clear();
    Win(-1, 1000);
    EXPECT_TRUE(shownMessages.empty());
    EXPECT_EQ(dialogRuns, 0);
    EXPECT_EQ(highScores, HighScoreTable{});
}

TEST_F(HighScoreTest, NamesAreCutAfterSixCharacters) {
    // The limit counts characters, not bytes: the six Cyrillic letters kept below take twelve
    // bytes, and each four-byte emoji counts as one.
    EXPECT_EQ(CutPlayerName("Alexandra"), "Alexan");
    EXPECT_EQ(CutPlayerName("Жемчужина"), "Жемчуж");
    // The literal is split because a hex escape takes in all hex digits that follow, and a to e
    // would be read as part of it.
    EXPECT_EQ(CutPlayerName("\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
                            "abcde"),
              "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
              "abcd");
    EXPECT_EQ(CutPlayerName("a b"), "a b");
    EXPECT_EQ(CutPlayerName(""), "");
    // Line breaks turn into spaces because the file holds one place per line, and a break inside a
    // name would split its record.
    EXPECT_EQ(CutPlayerName("a\nb\rc"), "a b c");
    // Broken UTF-8 is cut as well: stray continuation bytes count one each.
    EXPECT_EQ(CutPlayerName(std::string(40, '\x97')), std::string(6, '\x97'));
    // The expected result adds up to six if C3 and the three continuation bytes after it count as
    // one character, followed by two single 97 bytes, x, y and z.
    EXPECT_EQ(CutPlayerName("\xC3\xA9\x97\x97\x97\x97"
                            "xyzw"),
              "\xC3\xA9\x97\x97\x97\x97"
              "xyz");
    typedName = "Alexandra";
    Win(0, 5000);
    EXPECT_EQ(highScores[0][0].name, "Alexan");
}

TEST_F(HighScoreTest, SavedTableReadsBackUnchanged) {
    SetTimes(0, {1000, 2000, 0});
    highScores[0][1].name = "a b";
    // An empty name has to survive the round trip as empty and not come back as "--". Level 14 is
    // the last row, so the end of the file is covered too.
    highScores[14][0] = {123456, ""};
    highScores[7][2] = {99, "Жемчуж"};
    const HighScoreTable saved = highScores;
    SaveHighScores();
    ResetHighScores();
    LoadHighScores();
    EXPECT_EQ(highScores, saved);
    EXPECT_TRUE(shownMessages.empty());
    const std::string text = ReadWholeFile(HighScorePath());
    // The three lines take 11, 9 and 8 bytes, 28 in all. The last one shows that a place with time
    // 0 is still written with the name it holds.
    EXPECT_EQ(text.substr(0, 28), "1000\tfirst\n2000\ta b\n0\tthird\n");
    // Windows line ends read the same.
    std::string crlf;
    for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ResetHighScores();
    Parse(crlf);
    EXPECT_EQ(highScores, saved);
}

TEST_F(HighScoreTest, AResetTableIsFortyFiveDashLines) {
    SaveHighScores();
    std::string expected;
    // 15 levels with three places each give 45 lines, and empty places are written as well,
    // because a line's position alone tells its level and place.
    for (int i = 0; i < 45; ++i) expected += "0\t--\n";
    EXPECT_EQ(ReadWholeFile(HighScorePath()), expected);
}

TEST_F(HighScoreTest, AMissingFileIsAFirstStartAndAnUnreadableOneIsReported) {
    // Leftover times in memory show that loading clears the table even when there is no file to
    // read.
    SetTimes(2, {1, 2, 3});
    LoadHighScores();
    EXPECT_TRUE(shownMessages.empty());
    EXPECT_EQ(highScores, HighScoreTable{});
    // Made silently at the end of the run.
    SaveHighScores();
    EXPECT_EQ(ReadWholeFile(HighScorePath()), FormatHighScores());
    EXPECT_TRUE(shownMessages.empty());

    // There but not readable (a folder in its place): the notice names it,
    // and at the end nothing is written over it, silently.
    std::filesystem::remove(HighScorePath());
    // The folder inside makes the obstacle non-empty, so it cannot simply be removed or replaced
    // like an empty one.
    std::filesystem::create_directories(HighScorePath() / "inside");
    SetTimes(2, {1, 2, 3});
    LoadHighScores();
    EXPECT_EQ(shownMessages, std::vector<std::string>{TextWithPath(TEXT_UNREADABLE_FILE, HighScorePath())});
    EXPECT_EQ(highScores, HighScoreTable{});
    shownMessages.clear();
    // Saving has to respect the failed load before it: what could not be read stays in place, and
    // the notice is not repeated.
    SaveHighScores();
    EXPECT_TRUE(shownMessages.empty());
    EXPECT_TRUE(std::filesystem::is_directory(HighScorePath() / "inside"));
    // Neither a temporary file nor a set-aside copy may be left next to it.
    EXPECT_EQ(FolderEntries(folder / "config"), std::vector<std::string>{"highscore.cfg"});
}

TEST_F(HighScoreTest, AFileThatCannotBeWrittenIsReported) {
    std::filesystem::remove_all(folder / "config");
    SaveHighScores();
    EXPECT_EQ(shownMessages, std::vector<std::string>{GetText(TEXT_HIGH_SCORES_NOT_SAVED)});
}

namespace {

// 45 good lines: place i holds time i + 1 and name "n<i>".
std::vector<std::string> GoodLines() {
    std::vector<std::string> lines;
    // Times start at 1, so no good line looks like an empty place, and each line differs, so a
    // value read into the wrong place shows up.
    for (int i = 0; i < 45; ++i) lines.push_back(std::to_string(i + 1) + "\tn" + std::to_string(i));
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// A win of a level dealt without guessing goes to its own table and file;
// the first file keeps its exact bytes, and the Hall of Fame shows both.
TEST_F(HighScoreTest, GamesWithoutGuessingHaveATableAndAFileOfTheirOwn) {
    SetTimes(3, {40000, 50000, 60000});
    SaveHighScores();
    const std::string ordinaryFile = ReadWholeFile(HighScorePath());
    EXPECT_FALSE(std::filesystem::exists(NoGuessHighScorePath())) << "no file before its first place";
    EXPECT_EQ(HallOfFameText().find(GetText(TEXT_HALL_OF_FAME_NO_GUESS)), std::string::npos);
    // The fixture does not reset the standing, so it is put back here when the test ends, even if
    // an assertion leaves early.
    const ScopedRestore<GameStanding> standing(theGame.standing);
    theGame.standing.noGuess = true;
    typedName = "Zoe";
    Win(3, 70000);
    EXPECT_EQ(Times(3), (std::array<int32_t, 3>{40000, 50000, 60000})) << "the ordinary table is untouched";
    EXPECT_EQ(noGuessHighScores[3][0], (HighScorePlace{70000, "Zoe"}));
    EXPECT_EQ(ReadWholeFile(HighScorePath()), ordinaryFile);
    EXPECT_EQ(ReadWholeFile(NoGuessHighScorePath()), FormatHighScores(noGuessHighScores));
    const std::string text = HallOfFameText();
    const std::size_t heading = text.find(GetText(TEXT_HALL_OF_FAME_NO_GUESS));
    ASSERT_NE(heading, std::string::npos);
    // The search starts at the second heading, so the name has to stand in the part without
    // guessing.
    EXPECT_NE(text.find("Zoe", heading), std::string::npos);
    // Read back at the next start, each table from its own file.
    ResetHighScores();
    LoadHighScores();
    EXPECT_EQ(Times(3), (std::array<int32_t, 3>{40000, 50000, 60000}));
    EXPECT_EQ(noGuessHighScores[3][0], (HighScorePlace{70000, "Zoe"}));
}

}  // namespace

TEST_F(HighScoreTest, ABadLineCostsOnlyItsOwnPlace) {
    // A replacement may hold a line break of its own and so add a line, as the blank-line case
    // does. allRead turns false for a bad line and also for surplus text after place 45, though
    // the surplus costs no place.
    struct Case {
        const char* name;
        int line;  // the line replaced, -1 for none
        std::string replacement;
        std::string appended;
        bool allRead;
        std::vector<int> emptied;  // places that come back empty
    };
    const Case cases[] = {
        {"as written", -1, "", "", true, {}},
        {"a word in a time", 7, "12x\tbad", "", false, {7}},
        {"a time beyond 32 bits", 0, "99999999999\tb", "", false, {0}},
        {"a word for a time", 44, "soon\tc", "", false, {44}},
        {"a blank line between places is skipped", 3, "4\tn3\n   ", "", true, {}},
        {"more after the last place", -1, "", "46\textra\n", false, {}},
        {"blank lines at the end", -1, "", "\n \n", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = GoodLines();
        if (c.line >= 0) lines[std::size_t(c.line)] = c.replacement;
        std::istringstream in(Joined(lines) + c.appended);
        EXPECT_EQ(ParseHighScores(in), c.allRead);
        for (int i = 0; i < 45; ++i) {
            const HighScorePlace& place = highScores[std::size_t(i / 3)][std::size_t(i % 3)];
            if (std::find(c.emptied.begin(), c.emptied.end(), i) != c.emptied.end()) {
                EXPECT_EQ(place, HighScorePlace{}) << i;
            } else {
                EXPECT_EQ(place, (HighScorePlace{i + 1, "n" + std::to_string(i)})) << i;
            }
        }
    }
    // A short file keeps the places it has.
    for (const int kept : {0, 4}) {
        std::vector<std::string> lines = GoodLines();
        lines.resize(std::size_t(kept));
        std::istringstream in(Joined(lines));
        EXPECT_FALSE(ParseHighScores(in));
        // With four lines kept, the fourth fills level 1, place 0 with time 4. With none kept, the
        // values from the parse before must be gone.
        EXPECT_EQ(highScores[1][0].time, kept > 3 ? 4 : 0);
        EXPECT_EQ(highScores[1][1], HighScorePlace{});
    }
    // A line without a tab is a time with an empty name; names are cut.
    Parse("1\ta\n2\n3\tc\n5\tAlexandra the Great\n");
    EXPECT_EQ(highScores[0][1], (HighScorePlace{2, ""}));
    EXPECT_EQ(highScores[0][2].name, "c");
    EXPECT_EQ(highScores[1][0].name, "Alexan");
}

TEST_F(HighScoreTest, AFileWithBadLinesIsKeptAsideOnceAndThePlayerTold) {
    std::vector<std::string> lines = GoodLines();
    lines[18] = "83500\tJürgen";
    lines[7] = "12x\tbad";
    const std::string original = Joined(lines);
    WriteWholeFile(HighScorePath(), original);
    LoadHighScores();
    EXPECT_EQ(highScores[6][0], (HighScorePlace{83500, "Jürgen"}));
    EXPECT_EQ(highScores[2][1], HighScorePlace{});
    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_EQ(shownMessages[0], GetText(TEXT_BAD_HIGH_SCORE_LINES) + "\n\n" + BadHighScorePath().string());
    // Loading only announces the copy. It is made by the next save, just before the damaged file
    // would be overwritten, and holds the original bytes.
    EXPECT_FALSE(std::filesystem::exists(BadHighScorePath()));
    SaveHighScores();
    EXPECT_EQ(ReadWholeFile(BadHighScorePath()), original);
    // The place lost to the bad line is written back as an empty one; the other 44 lines keep
    // their text.
    lines[7] = "0\t--";
    EXPECT_EQ(ReadWholeFile(HighScorePath()), Joined(lines));
    EXPECT_EQ(shownMessages.size(), 1u);
}

TEST_F(HighScoreTest, HallOfFameText) {
    highScores[0][0] = {45000, "Ann"};
    highScores[0][1] = {62000, "Bo"};
    // 3725000 ms is 1 hour, 2 minutes and 5 seconds. From an hour on, the time gains an hours part
    // without a leading zero.
    highScores[1][0] = {3725000, "Cy"};
    std::string expected = GetText(TEXT_HALL_OF_FAME) + "\n\n";
    expected += GetText(TEXT_FIRST_LEVEL_NAME) + "\t1. 00:45 (Ann)\t2. 01:02 (Bo)\t\t\n";
    expected += GetText(TEXT_FIRST_LEVEL_NAME + 1) + "\t1. 1:02:05 (Cy)\t\t\t\t\n";
    for (int level = 2; level < 15; ++level) expected += GetText(TEXT_FIRST_LEVEL_NAME + level) + "\t\t\t\t\t\t\n";
    EXPECT_EQ(HallOfFameText(), expected);
    // The expected text is built with GetText too, so missing texts would match on both sides and
    // go unnoticed without this check.
    EXPECT_FALSE(GetText(TEXT_HALL_OF_FAME).empty());
    ShowHallOfFame();
    EXPECT_EQ(shownMessages, std::vector<std::string>{expected});
}

// Without a dialog the entry takes the last name entered, and "--" before
// there is one; a name asked for is cut like any name.
TEST_F(HighScoreTest, AnEntryNobodyNamedTakesTheLastNameEntered) {
    const ScopedRestore restoreDialog(runPlayerNameDialog);
    runPlayerNameDialog = nameWithoutADialog;
    SetExtraText(EXTRA_LAST_PLAYER_NAME, "");
    Win(0, 45000);
    EXPECT_EQ(highScores[0][0], (HighScorePlace{45000, "--"}));
    SetExtraText(EXTRA_LAST_PLAYER_NAME, "Annabelle");
    // The faster time takes first place with the name cut to six characters, and the older entry
    // moves down and keeps its "--".
    Win(0, 44000);
    EXPECT_EQ(highScores[0][0], (HighScorePlace{44000, "Annabe"}));
    EXPECT_EQ(highScores[0][1], (HighScorePlace{45000, "--"}));
    // Leaves no stored name behind for tests that run later.
    SetExtraText(EXTRA_LAST_PLAYER_NAME, "");
}
