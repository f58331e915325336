/*
 * Checks how a game is written to text and read back, and what happens to the files that hold it:
 * saves the player names, the autosave, and a record per game. Most tests set up the global
 * theGame, write it, put another game in its place, load, and compare snapshots. A refused text
 * must leave theGame as it was and, where a file was involved, show one message through the
 * recorder. Records go through a write queue, so a test must call FinishQueuedWrites before it
 * looks at them. The broken texts near the end are made from one valid game and serve both the
 * plain load and the autosave.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "common/game_folder.h"
#include "common/text_table.h"
#include "field/field.h"
#include "field/game.h"
#include "field/game_end.h"
#include "field/hooks.h"
#include "field/level.h"
#include "field/moves.h"
#include "persist/saved_game.h"
#include "persist/write_queue.h"
#include "platform/os_services.h"
#include "tests/field/game_snapshot.h"
#include "tests/persist/persist_test_support.h"
#include "tests/support/unprivileged_run.h"
#include "view/board_view.h"
#include "view/layout.h"

namespace {

// A 3 x 2 field: bombs at 0 and 4, one open count, a flag, an exploded bomb.
void MakeSmallGame() {
    // MakeField works out the counts from the bombs: cell 1 touches both and gets 2, cell 2
    // touches only the bomb at 4 and gets 1.
    MakeField(3, 2, {true, false, false, false, true, false});
    theGame.state[1] = STATE_OPENED;
    theGame.state[2] = STATE_FLAG;
    theGame.state[4] = STATE_OPENED | STATE_EXPLODED;
    theGame.state[5] = STATE_QUESTION | STATE_TASK_LEFT | STATE_TUTORIAL_FRAME;
    // Cells 0, 2, 3 and 5 are closed: a flag or a question mark does not open a cell. The counters
    // are set by hand and must agree with the states, since a load counts them again from the
    // cells.
    theGame.counters.closedCount = 4;
    theGame.counters.flagCount = 1;
    theGame.counters.explodedCount = 1;
    theGame.mode = MODE_PLAY;
    theGame.levelId = 3;
    theGame.elapsedMs = 61250;
    theGame.id = "2011.3.7.14.5.9.42_1234";
}

// The text of theGame as it stands now, so a test must take it before it changes the game.
std::string CurrentText() {
    std::ostringstream out;
    WriteGame(out);
    return out.str();
}

// Another game entirely, so a load has something to replace.
void MakeOtherGame() {
    // No bombs are passed in, so the counts around the bomb put into cell 5 stay 0. That does not
    // matter here: this game is there to be replaced or to be found unchanged.
    MakeField(4, 4, std::vector<bool>(16, false));
    theGame.content[5] = CONTENT_BOMB;
    theGame.mode = MODE_FINISHED;
    theGame.levelId = -1;
    theGame.elapsedMs = 7;
    theGame.id = "other";
}

// Loads into theGame and drops the reason of a refusal; tests that need the reason call ParseGame
// instead.
bool ReadText(const std::string& text) { return ReadGame(text) == GameRefusal::None; }

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text. With "\n" turned into "\r\n" it would otherwise
    // find the line end it has just written, and never finish.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

class SavedGameTest : public GameFolderTest {};

}  // namespace

TEST_F(SavedGameTest, WritesTheFormatByteForByte) {
    MakeSmallGame();
    // Ten different values, so that each dimension line shows its own block size in the third
    // column and a swap would be seen.
    theView.layout.blockSize = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    theView.layout.boardWidth = 416;
    theView.layout.boardHeight = 256;
    // The fourth line is mode, level, clock, cell count, board width and height, dimension count,
    // then bombs, flags, explosions and closed cells. Each dimension line is size, stride, block
    // size; unused dimensions have size 1 and the full cell count, 6, as stride. A cell is its
    // content and its state bits added up: 4097 is opened (1) plus exploded (4096), and the three
    // marks of cell 5 make 532.
    EXPECT_EQ(CurrentText(),
              "VERSION\n"
              "1 15\n"
              "2011.3.7.14.5.9.42_1234\n"
              "0 3 61250 6 416 256 2 2 1 1 4\n"
              "3 1 1\n"
              "2 3 2\n"
              "1 6 3\n"
              "1 6 4\n"
              "1 6 5\n"
              "1 6 6\n"
              "1 6 7\n"
              "1 6 8\n"
              "1 6 9\n"
              "1 6 10\n"
              "-1 0\n"
              "2 1\n"
              "1 2\n"
              "2 0\n"
              "-1 4097\n"
              "1 532\n");
}

TEST_F(SavedGameTest, TheExampleLevelBeginsAsDocumented) {
    MakeField(25, 15, std::vector<bool>(375, false));
    theGame.content[0] = CONTENT_BOMB;
    theGame.content[1] = 2;
    theGame.state[1] = STATE_OPENED;
    theGame.content[2] = CONTENT_BOMB;
    theGame.state[2] = STATE_FLAG;
    // The struct takes bombs, closed, exploded, flags, while the file has bombs, flags, exploded,
    // closed: hence "60 4 0 310" in the expected header.
    theGame.counters = FieldCounters{60, 310, 0, 4};
    theGame.mode = MODE_PLAY;
    theGame.levelId = 1;
    theGame.elapsedMs = 61250;
    theGame.id = "2011.3.7.14.5.9.42_1234";
    theView.layout.blockSize = {408, 248, 416, 256, 0, 0, 0, 0, 0, 0};
    theView.layout.boardWidth = 416;
    theView.layout.boardHeight = 256;
    std::istringstream lines(CurrentText());
    std::vector<std::string> got;
    // Seventeen lines are the four of the header, ten dimension lines and the first three cells.
    // The size is tested before getline, so no line is read and then lost.
    for (std::string line; got.size() < 17 && std::getline(lines, line);) got.push_back(line);
    const std::vector<std::string> expected{"VERSION",
                                            "1 15",
                                            "2011.3.7.14.5.9.42_1234",
                                            "0 1 61250 375 416 256 2 60 4 0 310",
                                            "25 1 408",
                                            "15 25 248",
                                            "1 375 416",
                                            "1 375 256",
                                            "1 375 0",
                                            "1 375 0",
                                            "1 375 0",
                                            "1 375 0",
                                            "1 375 0",
                                            "1 375 0",
                                            "-1 0",
                                            "2 1",
                                            "-1 2"};
    EXPECT_EQ(got, expected);
}

TEST_F(SavedGameTest, RoundTripKeepsEveryModeAndValue) {
    for (const GameMode mode : {MODE_PLAY, MODE_FINISHED, MODE_TUTORIAL, MODE_EDITOR}) {
        SCOPED_TRACE(mode);
        // Built anew for each mode, because the load at the end of the previous round has replaced
        // the game.
        MakeSmallGame();
        theGame.mode = mode;
        const GameSnapshot saved = TakeSnapshot();
        const std::string text = CurrentText();
        MakeOtherGame();
        ASSERT_TRUE(ReadText(text));
        ExpectSameGame(TakeSnapshot(), saved);
        EXPECT_EQ(theGame.content[0], CONTENT_BOMB);  // written as -1
        // The text also holds the board and block sizes, so writing the loaded game again checks
        // those as well.
        EXPECT_EQ(CurrentText(), text);
    }
}

TEST_F(SavedGameTest, LoadingLaysTheBoardOutAndRefreshesTheMenu) {
    // Static, so that the hook's lambda can count without a capture. It is set to 0 separately
    // because a static keeps its value if the test runs again in the same process.
    static int menuRefreshes = 0;
    menuRefreshes = 0;
    // The fixture puts the hooks back after the test, so this one does not reach the next.
    gameHooks.updateMenuChecks = [] { ++menuRefreshes; };
    MakeSmallGame();
    const std::string text = CurrentText();
    MakeOtherGame();
    ASSERT_TRUE(ReadText(text));
    EXPECT_EQ(menuRefreshes, 1);
    EXPECT_EQ(theView.layout.cellX.size(), 6u);
    EXPECT_EQ(theView.layout.cellY.size(), 6u);
    const std::vector<int32_t> cellX = theView.layout.cellX;
    // Working the layout out once more must change nothing: the load has already left the
    // positions of the loaded field, not those of the 4 x 4 one.
    ComputeLayout();
    EXPECT_EQ(theView.layout.cellX, cellX);
}

TEST_F(SavedGameTest, WindowsLineEndsReadTheSame) {
    MakeSmallGame();
    const GameSnapshot saved = TakeSnapshot();
    const std::string text = CurrentText();
    MakeOtherGame();
    ASSERT_TRUE(ReadText(ReplaceAll(text, "\n", "\r\n")));
    ExpectSameGame(TakeSnapshot(), saved);
}

TEST_F(SavedGameTest, VersionWithABlankIsTheOlderFormatAndRefused) {
    MakeSmallGame();
    std::string text = CurrentText();
    // Only the first seven characters are replaced, so the first line becomes the word with a
    // blank behind it and the rest stays a good game. The refusal can therefore come only from
    // that blank.
    text.replace(0, 7, "VERSION ");
    MakeOtherGame();
    const GameSnapshot before = TakeSnapshot();
    EXPECT_FALSE(ReadText(text));
    ExpectSameGame(TakeSnapshot(), before);
}

TEST_F(SavedGameTest, OlderFormatGetsAFreshIdModeZeroAndTheLayoutsPositions) {
    // levelId, elapsedMs, cellCount, boardWidth, boardHeight, dimCount,
    // bombCount, flagCount, closedCount; then the dimension triples; then
    // content, state, cellX, cellY per cell.
    std::string text = "2 4500 4 999 999 2 1 0 3\n2 1 77\n2 2 77\n";
    // The older format also carries a triple for every possible dimension; the unused ones have
    // size 1 and stride 4, the product of 2 x 2.
    for (int d = 2; d < MAX_DIMS; ++d) text += "1 4 0\n";
    // Four numbers per cell: content, state and a position. One line ends in "\r\n" among plain
    // ones, so mixed line ends are covered too.
    text += "-1 0 500 500\n1 0 600 600\n1 1 700 700\r\n1 0 800 800\n";
    MakeSmallGame();
    // Anything but play mode will do here, so that the mode found after the load must have come
    // from the load.
    theGame.mode = MODE_EDITOR;
    ASSERT_TRUE(ReadText(text));
    EXPECT_EQ(theGame.mode, MODE_PLAY);
    EXPECT_EQ(theGame.levelId, 2);
    EXPECT_EQ(theGame.elapsedMs, 4500);
    EXPECT_EQ(theGame.counters.explodedCount, 0);
    EXPECT_EQ(theGame.counters.closedCount, 3);
    EXPECT_EQ(theGame.counters.bombCount, 1);
    // The older format has no id. Keeping the one of the game in memory would give both games the
    // same record file.
    EXPECT_NE(theGame.id, "2011.3.7.14.5.9.42_1234");
    EXPECT_FALSE(theGame.id.empty());
    EXPECT_EQ(theGame.content, (std::vector<CellContent>{CONTENT_BOMB, 1, 1, 1}));
    EXPECT_EQ(theGame.state, (std::vector<CellState>{0, 0, STATE_OPENED, 0}));
    ASSERT_EQ(theView.layout.cellX.size(), 4u);
    // The 600 and the 77 stand in the file; finding them here would mean its old positions were
    // taken over instead of laid out again.
    EXPECT_NE(theView.layout.cellX[1], 600);
    EXPECT_NE(theView.layout.blockSize[0], 77);
}

TEST_F(SavedGameTest, CountersComeFromTheCells) {
    MakeSmallGame();
    // Fixed sizes, so that the header line is known word for word and can be replaced below.
    theView.layout.boardWidth = 416;
    theView.layout.boardHeight = 256;
    // The cells hold 2 bombs, 1 flag, 1 explosion and 4 closed cells.
    const std::string text =
        ReplaceAll(CurrentText(), "0 3 61250 6 416 256 2 2 1 1 4", "0 3 61250 6 416 256 2 9 9 0 0");
    // Makes sure the replacement took place. If the header were written differently, the text
    // would stay correct and the test would pass without checking anything.
    ASSERT_NE(text.find(" 2 9 9 0 0\n"), std::string::npos);
    MakeOtherGame();
    ASSERT_TRUE(ReadText(text));
    EXPECT_EQ(theGame.counters.bombCount, 2);
    EXPECT_EQ(theGame.counters.flagCount, 1);
    EXPECT_EQ(theGame.counters.explodedCount, 1);
    EXPECT_EQ(theGame.counters.closedCount, 4);
}

namespace {

// The notice of a refused autosave kept aside as aside.
std::string DamagedAndKeptAs(const std::filesystem::path& aside) {
    return TextWithPath(TEXT_DAMAGED_GAME, AutosavePath()) + "\n\n" + TextWithPath(TEXT_KEPT_AS, aside);
}

}  // namespace

TEST_F(SavedGameTest, FilesAndMessages) {
    MakeSmallGame();
    const GameSnapshot saved = TakeSnapshot();
    const auto path = folder / "mine.sav";
    EXPECT_TRUE(SaveGameToFile(path));
    EXPECT_EQ(ReadWholeFile(path), CurrentText());
    MakeOtherGame();
    EXPECT_TRUE(LoadGameFromFile(path));
    ExpectSameGame(TakeSnapshot(), saved);
    EXPECT_TRUE(shownMessages.empty());

    // A missing file gets the general text without a path; a file that is there but damaged gets
    // another one that names it.
    EXPECT_FALSE(LoadGameFromFile(folder / "missing.sav"));
    EXPECT_EQ(shownMessages, std::vector<std::string>{GetText(TEXT_LOAD_FAILED)});
    shownMessages.clear();
    // The folder for the file does not exist, so the save fails at writing, with a different
    // message from a save that fails when the finished file is put in place.
    EXPECT_FALSE(SaveGameToFile(folder / "no such folder" / "x.sav"));
    EXPECT_EQ(shownMessages,
              std::vector<std::string>{TextWithPath(TEXT_WRITE_FAILED, folder / "no such folder" / "x.sav")});
    EXPECT_FALSE(GetText(TEXT_WRITE_FAILED).empty());
}

TEST_F(SavedGameTest, AFailedSaveLeavesTheOldFileAndNoTemporary) {
    MakeSmallGame();
    // A folder where the file should go: the rename over it fails.
    std::filesystem::create_directories(folder / "taken.sav" / "inside");
    EXPECT_FALSE(SaveGameToFile(folder / "taken.sav"));
    EXPECT_EQ(shownMessages, std::vector<std::string>{TextWithPath(TEXT_SAVE_FAILED, folder / "taken.sav")});
    EXPECT_TRUE(std::filesystem::is_directory(folder / "taken.sav" / "inside"));
    // The one entry left is the folder that was in the way: the new text written beside it has
    // been cleaned up.
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"taken.sav"});
}

TEST_F(SavedGameTest, RecordIsNamedAfterTheSanitisedId) {
    MakeSmallGame();
    EXPECT_EQ(GameRecordPath(), folder / "game_2011.3.7.14.5.9.42_1234.sav");
    SaveGameRecord();
    // The record is only queued by SaveGameRecord; reading the file before the queue is empty
    // could find it missing or old.
    FinishQueuedWrites();
    EXPECT_EQ(ReadWholeFile(folder / "game_2011.3.7.14.5.9.42_1234.sav"), CurrentText());

    // One "_" per byte, letters included.
    theGame.id = "../up/1:2\\3 \xC3\xA9";
    // Dots, digits and "_" stay. "/up/" gives four "_", then ":" and "\" one each, and the blank
    // with the two bytes of the last letter three.
    EXPECT_EQ(GameRecordPath(), folder / "game_..____1_2_3___.sav");
    // No separator is left in the name, so an id cannot lead the record out of the game folder.
    EXPECT_EQ(GameRecordPath().parent_path(), folder);
    SaveGameRecord();
    FinishQueuedWrites();
    EXPECT_TRUE(std::filesystem::exists(folder / "game_..____1_2_3___.sav"));
    EXPECT_TRUE(shownMessages.empty());
}

// Records keep their copy of the content from one move to the next: a new
// field of the same shape must not be written with the old one's bombs.
TEST_F(SavedGameTest, ARecordAfterANewFieldOfTheSameShapeHoldsTheNewBombs) {
    MakeSmallGame();
    SaveGameRecord();
    FinishQueuedWrites();
    // The size and the number of bombs are the same as before, only their cells differ, so a check
    // of the shape alone would not notice the change.
    MakeField(3, 2, {false, true, false, true, false, false});
    SaveGameRecord();
    FinishQueuedWrites();
    EXPECT_EQ(ReadWholeFile(GameRecordPath()), CurrentText());
}

TEST_F(SavedGameTest, AutosaveOnlyInPlayAndFinishedMode) {
    const auto path = folder / "autosave.sav";
    EXPECT_EQ(AutosavePath(), path);
    // Not a game, only a mark to see whether the file has been touched. No load has looked at it
    // in this test, so play mode may write over it.
    WriteWholeFile(path, "earlier run");
    for (const GameMode mode : {MODE_TUTORIAL, MODE_EDITOR}) {
        MakeSmallGame();
        theGame.mode = mode;
        SaveAutosave();
        EXPECT_EQ(ReadWholeFile(path), "earlier run");
    }
    for (const GameMode mode : {MODE_PLAY, MODE_FINISHED}) {
        MakeSmallGame();
        theGame.mode = mode;
        SaveAutosave();
        EXPECT_EQ(ReadWholeFile(path), CurrentText());
        const GameSnapshot saved = TakeSnapshot();
        MakeOtherGame();
        EXPECT_TRUE(LoadAutosave());
        ExpectSameGame(TakeSnapshot(), saved);
    }
    EXPECT_TRUE(shownMessages.empty());
}

TEST_F(SavedGameTest, MissingAutosaveIsSilentAndABrokenOneRefused) {
    MakeOtherGame();
    const GameSnapshot before = TakeSnapshot();
    EXPECT_FALSE(LoadAutosave());
    EXPECT_TRUE(shownMessages.empty());
    // The header promises 2000000000 cells and the text ends there, with no dimension lines, so it
    // is refused.
    WriteWholeFile(folder / "autosave.sav", "VERSION\n1 15\nid\n0 -1 0 2000000000 0 0 2 1 0 0 1\n");
    EXPECT_FALSE(LoadAutosave());
    EXPECT_EQ(shownMessages, std::vector<std::string>{DamagedAndKeptAs(RefusedAutosavePath())});
    ExpectSameGame(TakeSnapshot(), before);
}

// After a crash the autosave is the one of the run before, and the game's
// record holds the moves made since: the later state of the same game wins,
// judged by what the files hold.
TEST_F(SavedGameTest, TheLaterOfAutosaveAndRecordIsResumed) {
    struct Case {
        const char* name;
        // A plain function pointer: the lambdas below capture nothing and work on theGame.
        void (*change)();  // what happened between the autosave and the record
        bool recordWins;
    };
    const Case cases[] = {
        {"moves after the autosave (a crash)",
         [] {
             // The clock, the opened cell and the closed count move together, as they do in a
             // move. The count has to match the states because the loaded one comes from the
             // cells.
             theGame.elapsedMs += 995;
             theGame.state[3] = STATE_OPENED;
             theGame.counters.closedCount -= 1;
         },
         true},
        {"the game won after the autosave", [] { theGame.mode = MODE_FINISHED; }, true},
        {"only the clock ran on", [] { theGame.elapsedMs += 1; }, true},
        // A clean exit writes the record of the last move, then the autosave.
        {"the record older than the autosave", [] { theGame.elapsedMs -= 1000; }, false},
        {"a record of another game under that name", [] { theGame.id = "2011-3-7-14-5-9-42_1234"; }, false},
        {"a record the editor wrote", [] { theGame.mode = MODE_EDITOR; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case in an empty folder, so that no file of the case before can be resumed.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        MakeSmallGame();
        SaveAutosave();
        const GameSnapshot autosaved = TakeSnapshot();
        c.change();
        theGame.elapsedMs = std::max(theGame.elapsedMs, 0);
        // The name comes from the autosaved id and not from theGame.id, which one case changes.
        // That case so puts a game with another id inside the file where the autosave's record is
        // looked for.
        WriteWholeFile(GameRecordPathFor("2011.3.7.14.5.9.42_1234"), CurrentText());
        const GameSnapshot recorded = TakeSnapshot();

        MakeOtherGame();
        ASSERT_TRUE(LoadAutosave());
        ExpectSameGame(TakeSnapshot(), c.recordWins ? recorded : autosaved);
        // Holds for every case, whichever file wins: a record with a different id inside is passed
        // over.
        EXPECT_EQ(theGame.id, "2011.3.7.14.5.9.42_1234");
    }
    EXPECT_TRUE(shownMessages.empty());
}

TEST_F(SavedGameTest, AByteOrderMarkIsReadAsInTheSettings) {
    MakeSmallGame();
    const GameSnapshot saved = TakeSnapshot();
    const std::string text = CurrentText();
    MakeOtherGame();
    // These three bytes are the UTF-8 mark some editors put at the start of a file; they are
    // skipped before the first line is compared.
    EXPECT_TRUE(ReadText("\xEF\xBB\xBF" + text));
    ExpectSameGame(TakeSnapshot(), saved);
    // Only the whole mark.
    EXPECT_FALSE(ReadText("\xEF\xBB" + text));
}

// A full disk is told once for the autosave and the records, not after
// every move, and again once something changes.
TEST_F(SavedGameTest, AFullDiskIsToldOnceAndTheLastSaveStaysWhole) {
    MakeSmallGame();
    SaveAutosave();
    const std::string lastSaved = CurrentText();
    // The destructor lifts the limit even when the test leaves early, so the tests after this one
    // can write.
    struct ScopedDiskSpace {
        ScopedDiskSpace() { SimulateFreeDiskSpace(0); }
        ~ScopedDiskSpace() { SimulateFreeDiskSpace(-1); }
    };
    {
        ScopedDiskSpace full;
        // Makes the game differ from the saved one, so the comparison with lastSaved would show a
        // write that got through.
        theGame.elapsedMs += 1000;
        SaveAutosave();
        for (int move = 0; move < 5; ++move) {
            SaveGameRecord();
            FinishQueuedWrites();
        }
        // Six saves failed, one autosave and five records, but they share one notice, which names
        // the autosave because it failed first.
        EXPECT_EQ(shownMessages, std::vector<std::string>{TextWithPath(TEXT_DISK_FULL, AutosavePath())});
        EXPECT_EQ(ReadWholeFile(AutosavePath()), lastSaved);
        EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"autosave.sav"});
    }
    // Room again: a write that works, then the disk fills up once more.
    SaveGameRecord();
    FinishQueuedWrites();
    EXPECT_EQ(shownMessages.size(), 1u);
    // Stays in force to the end of the test. The write that worked in between has made the notice
    // due again, hence the second message.
    ScopedDiskSpace full;
    SaveGameRecord();
    FinishQueuedWrites();
    EXPECT_EQ(shownMessages.size(), 2u);
}

// A refused autosave that cannot be moved aside (the folder takes no
// changes) stays as it is: the game of this run is not written over it.
TEST_F(SavedGameTest, ARefusedAutosaveThatCannotBeMovedIsNeverReplaced) {
    // For a user such as root the folder's permissions have no effect and the move would succeed,
    // so the test runs again as a user they bind.
    if (unprivileged::IgnoresPermissions(folder)) {
        unprivileged::RunCurrentTestAsNobody(folder / "unprivileged");
        return;
    }
    const std::string refused = "VERSION\n1 15\nid\n0 -1 0 2000000000 0 0 2 1 0 0 1\n" + std::string(200000, '7');
    WriteWholeFile(AutosavePath(), refused);
    // Without write permission on the folder nothing in it can be renamed or added, while the
    // autosave itself can still be read and refused.
    std::filesystem::permissions(folder, std::filesystem::perms(0555));
    MakeOtherGame();
    EXPECT_FALSE(LoadAutosave());
    EXPECT_EQ(shownMessages, std::vector<std::string>{TextWithPath(TEXT_DAMAGED_NOT_KEPT, AutosavePath())});
    // Even where the folder takes files again, this run keeps its hands off.
    std::filesystem::permissions(folder, std::filesystem::perms(0755));
    // A game in play mode, which would normally be autosaved; what holds it back is the refusal
    // earlier in this run.
    MakeSmallGame();
    SaveAutosave();
    EXPECT_EQ(ReadWholeFile(AutosavePath()), refused);
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"autosave.sav"});
}

// The records are kept, but within bounds: the newest ones by count and by
// bytes, the game in play's whatever its age; the player's own files and
// links stay.
TEST_F(SavedGameTest, OnlyTheNewestGameRecordsAreKept) {
    namespace fs = std::filesystem;
    MakeSmallGame();
    const fs::file_time_type now = fs::file_time_type::clock::now();
    auto record = [&](int number, int minutesOld, std::uintmax_t bytes) {
        const fs::path path = folder / ("game_" + std::to_string(number) + ".sav");
        WriteWholeFile(path, "");
        fs::resize_file(path, bytes);
        // Set last, because writing and resizing the file both give it the present time.
        fs::last_write_time(path, now - std::chrono::minutes(minutesOld));
        return path;
    };
    // A higher number is an older file: game_0 is 10 minutes old, game_1 is 11, and so on. There
    // are five more than the limit even before the record of the game in play.
    for (int number = 0; number < int(KEPT_GAME_RECORDS) + 5; ++number) record(number, number + 10, 10);
    // The game in play's record is the oldest of all.
    const fs::path inPlay = GameRecordPath();
    WriteWholeFile(inPlay, CurrentText());
    // By age alone this one would be the first to go.
    fs::last_write_time(inPlay, now - std::chrono::hours(1000));
    WriteWholeFile(folder / "mine.sav", "the player's own");
    // Wine makes no links.
    std::error_code noLink;
    fs::create_symlink(folder / "mine.sav", folder / "game_link.sav", noLink);
    const std::size_t links = noLink ? 0 : 1;

    RemoveOldGameRecords();
    EXPECT_TRUE(fs::exists(inPlay));
    EXPECT_TRUE(fs::exists(folder / "game_0.sav"));
    EXPECT_TRUE(fs::exists(folder / ("game_" + std::to_string(KEPT_GAME_RECORDS - 2) + ".sav")));
    // The game in play takes one of the kept places, so the others are game_0 up to the limit
    // minus 2. With a limit of 10, for example, game_8 stays and game_9 goes.
    EXPECT_FALSE(fs::exists(folder / ("game_" + std::to_string(KEPT_GAME_RECORDS - 1) + ".sav")));
    EXPECT_EQ(fs::is_symlink(folder / "game_link.sav"), links == 1);
    // The kept records, plus mine.sav, plus the link where one could be made.
    EXPECT_EQ(FolderEntries(folder).size(), KEPT_GAME_RECORDS + 1 + links);

    // By bytes: two large new ones leave room for one small one more.
    record(1000, 1, KEPT_GAME_RECORD_BYTES / 2);
    // The second large file is smaller by the record in play and 10 bytes. Together the three
    // leave room for one record of 10 bytes, which is game_0 as the next newest; game_1 no longer
    // fits.
    record(1001, 2, KEPT_GAME_RECORD_BYTES / 2 - fs::file_size(inPlay) - 10);
    RemoveOldGameRecords();
    // In order of name, as FolderEntries gives them.
    std::vector<std::string> expected{"game_0.sav",    "game_1000.sav",
                                      "game_1001.sav", GameRecordPath().filename().string(),
                                      "game_link.sav", "mine.sav"};
    if (links == 0) std::erase(expected, "game_link.sav");
    EXPECT_EQ(FolderEntries(folder), expected);
}

TEST_F(SavedGameTest, APipeOrFolderIsNotRead) {
    MakeOtherGame();
    std::filesystem::create_directories(folder / "dir.sav");
    // A folder counts as something that cannot be opened, not as a damaged game, so the message is
    // the general one.
    EXPECT_FALSE(LoadGameFromFile(folder / "dir.sav"));
    EXPECT_EQ(shownMessages, std::vector<std::string>{GetText(TEXT_LOAD_FAILED)});
}

// ---------------------------------------------------------------- broken files

namespace {

// A valid 2 x 2 game, line by line: a bomb in cell 0, counts of 1 around it.
std::vector<std::string> ValidLines() {
    // The broken cases refer to these lines by index, counted from 0: 3 is the header, 4 to 13 are
    // the dimensions and 14 to 17 the cells. Adding or moving a line means changing their indices
    // too.
    std::vector<std::string> lines{"VERSION", "1 15", "2011.3.7.14.5.9.42_1234", "0 -1 5000 4 100 100 2 1 0 0 3",
                                   "2 1 0",   "2 2 0"};
    for (int d = 2; d < MAX_DIMS; ++d) lines.push_back("1 4 0");
    for (const char* cell : {"-1 0", "1 0", "1 1", "1 0"}) lines.emplace_back(cell);
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// One way to spoil a good game. With an index, only that line of ValidLines is replaced and the
// rest stays good, so the refusal is due to the one change.
struct BrokenCase {
    const char* name;
    int line;  // replaced line, or -1 for whole text
    std::string text;
};

// The cases cover the form of the text, the range of single numbers, and numbers that contradict
// each other. For example, a corner of a 2 x 2 field has three neighbours, so a 4 there is
// refused, and an exploded mark is accepted only on an opened bomb.
const BrokenCase brokenCases[] = {
    {"empty file", -1, ""},
    {"header only", -1, "VERSION\n"},
    {"no cells", -1, "VERSION\n1 15\nid\n0 -1 0 4 0 0 2 1 0 0 4\n"},
    {"version not numbers", 1, "one fifteen"},
    {"version missing a number", 1, "1"},
    {"id of 64 characters", 2, std::string(64, '1')},
    {"id with a control character", 2, "2011\t3"},
    {"mode 4", 3, "4 -1 5000 4 100 100 2 1 0 0 3"},
    {"mode -1", 3, "-1 -1 5000 4 100 100 2 1 0 0 3"},
    {"levelId 15", 3, "0 15 5000 4 100 100 2 1 0 0 3"},
    {"levelId -2", 3, "0 -2 5000 4 100 100 2 1 0 0 3"},
    {"negative clock", 3, "0 -1 -5 4 100 100 2 1 0 0 3"},
    {"dimCount 1", 3, "0 -1 5000 4 100 100 1 1 0 0 3"},
    {"dimCount 11", 3, "0 -1 5000 4 100 100 11 1 0 0 3"},
    {"cellCount not the product", 3, "0 -1 5000 5 100 100 2 1 0 0 3"},
    {"value beyond 32 bits", 3, "0 -1 2147483648 4 100 100 2 1 0 0 3"},
    {"a word instead of a number", 3, "0 -1 5000 4 wide 100 2 1 0 0 3"},
    {"a number glued to a word", 3, "0 -1 5000 4 100 100 2 1 0 0 3x"},
    {"size 0", 4, "0 1 0"},
    {"negative size", 4, "-2 1 0"},
    {"first stride not 1", 4, "2 2 0"},
    {"stride not the product", 5, "2 3 0"},
    {"size beyond dimCount", 6, "2 4 0"},
    {"cell content -2", 14, "-2 0"},
    {"cell content beyond 16 bits", 15, "40000 0"},
    {"count the corner box cannot hold", 15, "4 0"},
    {"unknown state bit", 15, "1 32"},
    {"negative state", 15, "1 -1"},
    {"opened bomb without the exploded mark", 14, "-1 1"},
    {"exploded mark on a bomb that is closed", 14, "-1 4096"},
    {"exploded mark on a count", 15, "1 4097"},
    {"a cell missing a value", 17, "1"},
    {"no bomb at all", 14, "0 0"},
    {"one cell too few", -1, ""},  // filled in below
    {"one cell too many", -1, ""},
    {"older format with eight numbers", -1, "2 4500 4 999 999 2 1 0\n"},
    {"older format with a word", -1, "2 4500 4 999 999 two 1 0 3\n"},
};

std::string BrokenText(const BrokenCase& c) {
    std::vector<std::string> lines = ValidLines();
    const std::string name = c.name;
    // Found by name, since a line is removed or added here and none replaced. If a name is changed
    // only in the table, the case falls through to its empty text and tests an empty file instead.
    if (name == "one cell too few") {
        lines.pop_back();
        return Join(lines);
    }
    if (name == "one cell too many") {
        lines.emplace_back("1 0");
        return Join(lines);
    }
    if (c.line < 0) return c.text;
    lines[static_cast<std::size_t>(c.line)] = c.text;
    return Join(lines);
}

// A field of this many cells in a header with nothing after it.
std::string HugeHeader(int32_t width, int32_t height) {
    // Multiplied in 64 bits: 46341 x 46341 is 2147488281, more than an int32_t can hold, and the
    // file must carry the true product.
    std::string text = "VERSION\n1 15\nid\n0 -1 0 " + std::to_string(int64_t(width) * height) + " 0 0 2 1 0 0 1\n";
    text += std::to_string(width) + " 1 0\n" + std::to_string(height) + " " + std::to_string(width) + " 0\n";
    for (int d = 2; d < MAX_DIMS; ++d) text += "1 " + std::to_string(int64_t(width) * height) + " 0\n";
    return text + "-1 0\n";
}

}  // namespace

// The broken cases prove something only if the game they start from is good, which is checked
// here.
TEST_F(SavedGameTest, TheValidFixtureLoads) {
    MakeOtherGame();
    ASSERT_TRUE(ReadText(Join(ValidLines())));
    EXPECT_EQ(theGame.shape.cellCount, 4);
    EXPECT_EQ(theGame.content[0], CONTENT_BOMB);
    EXPECT_EQ(theGame.state[2], STATE_OPENED);
}

// A count is checked against its own box: the centre of a 3 x 3 field may
// show 8, never 9, while a corner could not show 8.
TEST_F(SavedGameTest, EachCountFitsItsOwnBox) {
    // Builds nine cells with the given texts at index 4, the centre, and index 0, the corner; the
    // rest are bombs. A corner has three neighbours and the centre eight.
    auto file = [](const char* centre, const char* corner) {
        std::string text = "VERSION\n1 15\nid\n0 -1 0 9 0 0 2 7 0 0 8\n3 1 0\n3 3 0\n";
        for (int d = 2; d < MAX_DIMS; ++d) text += "1 9 0\n";
        for (int i = 0; i < 9; ++i)
            text += i == 4 ? std::string(centre) + "\n" : i == 0 ? std::string(corner) + "\n" : "-1 0\n";
        return text;
    };
    SavedGame game;
    EXPECT_EQ(ParseGame(file("8 1", "-1 0"), game), GameRefusal::None);
    // With a count in the corner only seven bombs surround the centre, yet its 8 is accepted: a
    // count is held against the number of neighbours, not against the bombs really there.
    EXPECT_EQ(ParseGame(file("8 1", "3 0"), game), GameRefusal::None);
    EXPECT_EQ(ParseGame(file("9 1", "-1 0"), game), GameRefusal::Inconsistent);
    EXPECT_EQ(ParseGame(file("8 1", "4 0"), game), GameRefusal::Inconsistent);
}

TEST_F(SavedGameTest, BrokenFilesAreRefusedAndTheGameStays) {
    for (const BrokenCase& c : brokenCases) {
        SCOPED_TRACE(c.name);
        MakeOtherGame();
        const GameSnapshot before = TakeSnapshot();
        // Each text is tried twice, directly and then from a file, and neither may change the game
        // in memory.
        EXPECT_FALSE(ReadText(BrokenText(c)));
        ExpectSameGame(TakeSnapshot(), before);

        shownMessages.clear();
        WriteWholeFile(folder / "broken.sav", BrokenText(c));
        EXPECT_FALSE(LoadGameFromFile(folder / "broken.sav"));
        EXPECT_EQ(shownMessages, std::vector<std::string>{TextWithPath(TEXT_DAMAGED_GAME, folder / "broken.sav")});
        // A file the player chose is left where it is with its content unchanged; only a refused
        // autosave is moved aside.
        EXPECT_EQ(ReadWholeFile(folder / "broken.sav"), BrokenText(c));
        ExpectSameGame(TakeSnapshot(), before);
    }
}

TEST_F(SavedGameTest, ARefusedAutosaveIsMovedAsideBeforeTheNextOneIsWritten) {
    std::vector<std::filesystem::path> kept;
    for (const BrokenCase& c : brokenCases) {
        SCOPED_TRACE(c.name);
        MakeOtherGame();
        shownMessages.clear();
        WriteWholeFile(AutosavePath(), BrokenText(c));
        EXPECT_FALSE(LoadAutosave());
        // Each refused copy under a name of its own: the first one plain,
        // then numbered.
        const std::filesystem::path aside =
            kept.empty() ? RefusedAutosavePath()
                         : folder / ("autosave.refused." + std::to_string(kept.size() + 1) + ".sav");
        // The notice must name the new place of the copy, which is different each time:
        // autosave.refused.2.sav for the second case, then 3, and so on.
        EXPECT_EQ(shownMessages, std::vector<std::string>{DamagedAndKeptAs(aside)});
        EXPECT_FALSE(std::filesystem::exists(AutosavePath()));
        EXPECT_EQ(ReadWholeFile(aside), BrokenText(c));
        kept.push_back(aside);
        // The game of this run is saved beside it; every refused one stays.
        theGame.mode = MODE_PLAY;
        // Saving is allowed again because the move has freed the name. This also leaves an
        // autosave in place, which the next round overwrites with its broken text.
        SaveAutosave();
        EXPECT_TRUE(std::filesystem::exists(AutosavePath()));
        EXPECT_EQ(ReadWholeFile(aside), BrokenText(c));
    }
    // Every refused copy and the one autosave, so no copy has replaced an earlier one.
    EXPECT_EQ(FolderEntries(folder).size(), kept.size() + 1);
}

TEST_F(SavedGameTest, AnAutosaveThatCannotBeReadIsNeverReplaced) {
    MakeOtherGame();
    // A folder with something in it stands where the file should be: it cannot be read as a game,
    // and no file can be renamed over it.
    std::filesystem::create_directories(AutosavePath() / "inside");
    EXPECT_FALSE(LoadAutosave());
    EXPECT_EQ(shownMessages,
              std::vector<std::string>{GetText(TEXT_UNREADABLE_FILE) + "\n\n" + AutosavePath().string()});
    theGame.mode = MODE_PLAY;
    SaveAutosave();
    EXPECT_TRUE(std::filesystem::is_directory(AutosavePath() / "inside"));
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"autosave.sav"});
    // Still one: the autosave that was held back adds no message of its own.
    EXPECT_EQ(shownMessages.size(), 1u);
}

TEST_F(SavedGameTest, HugeCellCountsAreRefusedWithoutTakingMemory) {
    MakeOtherGame();
    const GameSnapshot before = TakeSnapshot();
    EXPECT_FALSE(ReadText(HugeHeader(46341, 46341)));  // product beyond 2^31
    // 1024 x 1025 is 1049600 cells, one row of 1024 more than the size accepted further down.
    EXPECT_FALSE(ReadText(HugeHeader(1024, 1025)));    // just above the cap
    ExpectSameGame(TakeSnapshot(), before);
    // At the cap the header passes, but the single cell that follows does not
    // make a field: refused once the cells run out.
    SavedGame staged;
    EXPECT_EQ(ParseGame(HugeHeader(1024, 1024), staged), GameRefusal::Cells);
    // Room is made as cells are read and not from the count in the header, so a short file cannot
    // ask for space for a million cells.
    EXPECT_LE(staged.content.capacity(), 16u);
}

// The fuzzer's seeds are meant to be good games: each must load, or the
// fuzzer starts from refusals only.
TEST_F(SavedGameTest, EveryFuzzSeedIsAGoodGame) {
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KALVENTIS_FUZZ_CORPUS_DIR "/saved_game")) {
        SCOPED_TRACE(entry.path().filename().string());
        SavedGame game;
        EXPECT_EQ(ParseGame(ReadWholeFile(entry.path()), game), GameRefusal::None);
        ++seeds;
    }
    // The loop also passes when the folder is empty, so a least number of seeds is asked for.
    EXPECT_GE(seeds, 5);
}
