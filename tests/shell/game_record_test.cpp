// The game record after a move: the move is painted first, the record is
// written right after, and every way the game or the program may end before
// that writes it first, with the bytes the move left; what the files hold
// when the program ends while a box of the game's end is open.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/game_folder.h"
#include "field/field.h"
#include "field/game.h"
#include "field/game_end.h"
#include "field/level.h"
#include "field/moves.h"
#include "persist/high_scores.h"
#include "persist/saved_game.h"
#include "persist/startup.h"
#include "persist/write_queue.h"
#include "platform/null/null_platform.h"
#include "shell/main_window.h"
#include "shell/menu_tree.h"
#include "shell/name_dialog.h"
#include "tests/persist/persist_test_support.h"
#include "view/layout.h"
#include "view/ticker.h"
#include "view/tiles.h"

namespace {

std::string CurrentText() {
    std::ostringstream out;
    WriteGame(out);
    return out.str();
}

// A saved game's text with the clock's field blanked.
std::string WithoutTheClock(const std::string& text) {
    std::istringstream in(text);
    std::string result, line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (number == 4) {
            std::istringstream fields(line);
            std::string mode, level, elapsed, rest;
            fields >> mode >> level >> elapsed;
            std::getline(fields, rest);
            line = mode + " " + level + " -" + rest;
        }
        result += line + "\n";
    }
    return result;
}

// What the record file held when the null platform saw a call, by call name.
std::vector<std::pair<std::string, std::string>> recordAtCall;

void NoteRecordAtCall(const std::string& call) {
    const std::string name = call.substr(0, call.find(' '));
    if (name != "PaintMainWindowNow" && name != "ShowMessageBox") return;
    const bool written = std::filesystem::exists(GameRecordPath());
    recordAtCall.emplace_back(name, written ? ReadWholeFile(GameRecordPath()) : "(none)");
}

// A 4 x 4 game in play with the shell's hooks and a real layout; bombs in
// two corners, so an open next to one shows a number and wins nothing.
class GameRecordTest : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        // As in the game's folder: the statistics of a won game go there.
        std::filesystem::create_directories(folder / "config");
        ResetNullPlatform();
        FillGameHooks();
        MakeGameInPlay();
    }

public:
    void MakeGameInPlay() {
        std::vector<bool> bombs(16, false);
        bombs[0] = bombs[15] = true;
        MakeField(4, 4, bombs);
        theGame.mode = MODE_PLAY;
        theGame.levelId = 0;
        theGame.elapsedMs = 4321;
        theGame.id = "2026.12.19.9.0.0.0_77";
        gameHooks.computeLayout();
        recordAtCall.clear();
        nullPlatform.onCall = NoteRecordAtCall;
    }

    // Every safe cell open but 5: opening 5 wins.
    void OpenEverySafeCellBut5() {
        for (CellIndex i = 1; i < 15; ++i) {
            if (i == 5) continue;
            theGame.state[std::size_t(i)] |= STATE_OPENED;
            theGame.counters.closedCount -= 1;
        }
    }

    // Opens cell 5 with the left button; returns the game's text right after.
    std::string MoveInPlay() {
        LeftButtonDown();
        LeftButtonUp(5);
        EXPECT_NE(theGame.state[5] & STATE_OPENED, 0);
        return CurrentText();
    }
};

TEST_F(GameRecordTest, TheMoveIsPaintedThenItsRecordWritten) {
    const std::string afterMove = MoveInPlay();
    EXPECT_TRUE(GameRecordDue());
    EXPECT_FALSE(std::filesystem::exists(GameRecordPath())) << "written before the frame";

    ShowChangesNow();
    ASSERT_EQ(recordAtCall.size(), 1u);
    EXPECT_EQ(recordAtCall[0], std::make_pair(std::string("PaintMainWindowNow"), std::string("(none)")));
    // On its way to the disk on the writer thread.
    FinishQueuedWrites();
    EXPECT_EQ(ReadWholeFile(GameRecordPath()), afterMove);
    EXPECT_FALSE(GameRecordDue());

    // Input without a move writes nothing again and leaves the paint to the
    // toolkit's coalescing.
    std::filesystem::remove(GameRecordPath());
    // (The null platform paints nothing: the frame is still out of date.)
    const int invalidations = nullPlatform.invalidations;
    ShowChangesNow();
    EXPECT_FALSE(std::filesystem::exists(GameRecordPath()));
    EXPECT_EQ(recordAtCall.size(), 1u) << "no second synchronous paint";
    EXPECT_EQ(nullPlatform.invalidations, invalidations + 1);
}

// After a crash the record wins over the autosave only by its progress, and
// the clock's is the only one a flag makes: the move itself takes the time.
TEST_F(GameRecordTest, AMovesRecordKeepsTheTimeUpToTheMove) {
    tickerCallbacks.advanceClock();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    MoveInPlay();
    ShowChangesNow();
    FinishQueuedWrites();
    std::istringstream record(ReadWholeFile(GameRecordPath()));
    std::string line;
    for (int i = 0; i < 4; ++i) std::getline(record, line);
    int mode = 0, level = 0, elapsed = 0;
    std::istringstream(line) >> mode >> level >> elapsed;
    EXPECT_GE(elapsed, 4321 + 40) << line;
}

// Each way out runs in a child process of its own: some of them end the
// program's run for good. The child exits 0 when the old game's record holds
// exactly the text the move left.
struct WayOut {
    const char* name;
    void (*take)();
    // The run ends: the shutdown itself waits for the writer thread.
    bool endsTheRun = false;
};

std::filesystem::path otherGameFile;

const WayOut waysOut[] = {
    {"a new level", [] { HandleCommand(CMD_LEVEL_2D_EASY); }},
    {"the same level again", [] { HandleCommand(CMD_RESTART_LEVEL); }},
    {"a loaded game",
     [] {
         nullPlatform.chosenFile = otherGameFile;
         HandleCommand(CMD_LOAD_GAME);
     }},
    {"the tutorial", [] { HandleCommand(CMD_BASIC_TUTORIAL); }},
    {"the Exit command", [] { HandleCommand(CMD_EXIT); }, true},
    {"the close box (also a signal's way)", [] { HandleCloseRequest(); }, true},
};

TEST_F(GameRecordTest, EveryWayOutWritesTheDueRecordOfTheOldGameFirst) {
    // Another game to load, with an id of its own.
    const std::string ownId = theGame.id;
    theGame.id = "2026.1.1.1.1.1.1_5";
    otherGameFile = folder / "other.sav";
    ASSERT_TRUE(SaveGameToFile(otherGameFile));
    theGame.id = ownId;
    const std::filesystem::path record = GameRecordPath();

    for (const WayOut& way : waysOut) {
        SCOPED_TRACE(way.name);
        EXPECT_EXIT(
            {
                const std::string afterMove = MoveInPlay();
                way.take();
                if (!way.endsTheRun) FinishQueuedWrites();
                const bool same = std::filesystem::exists(record) && ReadWholeFile(record) == afterMove;
                std::_Exit(same && !GameRecordDue() ? 0 : 3);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

#ifndef _WIN32
// The record after a kill: a process making moves as fast as it can, each
// record queued for the writer, is killed at a different moment each time.
// Whatever it was doing, the record on the disk is a whole game: the last
// one written (the moves since it, at most the writer's one write, are what
// a kill loses).
TEST_F(GameRecordTest, AKillLeavesTheRecordWholeWhereverItFalls) {
    const std::filesystem::path record = GameRecordPath();
    for (int trial = 0; trial < 12; ++trial) {
        SCOPED_TRACE(trial);
        std::filesystem::remove(record);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            nullPlatform.onCall = nullptr;
            for (int move = 0;; ++move) {
                theGame.elapsedMs = move;
                MarkGameRecordDue();
                ShowChangesNow();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + 7 * trial));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        if (!std::filesystem::exists(record)) continue;  // killed before the first write ended
        SavedGame game;
        EXPECT_TRUE(ParseGame(ReadWholeFile(record), game)) << "a cut record";
        EXPECT_EQ(game.header.gameId, theGame.id);
    }
}
#endif

// The program's run with the test's folder as a portable program folder
// (its config/ there keeps every player file in it), with the texts and the
// tutorial of the sources.
std::filesystem::path programFolder;

int RunProgramIn(const std::filesystem::path& folder) {
    programFolder = folder;
    for (const char* part : {"texts", "tutorial"})
        std::filesystem::copy(std::filesystem::path(KALVENTIS_DATA_DIR) / part, folder / part,
                              std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(folder / "config");
    findProgramFolder = [] { return programFolder; };
    static char name[] = "kalventis";
    static char* argv[] = {name, nullptr};
    return RunProgram(1, argv);
}

// The toolkit ends the process itself when the display goes: the program
// has run its start-up (here on the null platform, whose loop returns at
// once), then a move is made and the display is lost before its input is
// handled to the end.
TEST_F(GameRecordTest, ALostDisplayWritesTheDueRecord) {
    EXPECT_EXIT(
        {
            if (RunProgramIn(folder) != 0) std::_Exit(4);
            if (PlayerFolder() != folder / "") std::_Exit(6);
            MakeGameInPlay();
            const std::string afterMove = MoveInPlay();
            if (std::filesystem::exists(GameRecordPath())) std::_Exit(5);
            SaveWhatTheDisplayLeaves();
            const bool same = std::filesystem::exists(GameRecordPath()) && ReadWholeFile(GameRecordPath()) == afterMove;
            std::_Exit(same ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

// The autosave always holds the game in play: a new level is written once
// its input is handled, and the game a tutorial replaces is written when
// the tutorial starts, so it comes back at the next start however this run
// ends (here: closed during the tutorial, which writes no autosave).
TEST_F(GameRecordTest, TheAutosaveHoldsTheGameInPlayAndTheOneTheTutorialReplaced) {
    EXPECT_EXIT(
        {
            if (RunProgramIn(folder) != 0) std::_Exit(4);
            HandleCommand(CMD_LEVEL_2D_EASY);
            ShowChangesNow();
            SavedGame autosaved;
            if (ParseGame(ReadWholeFile(AutosavePath()), autosaved) != GameRefusal::None) std::_Exit(5);
            if (autosaved.header.gameId != theGame.id) std::_Exit(6);

            MakeGameInPlay();
            const std::string beforeTutorial = MoveInPlay();
            HandleCommand(CMD_BASIC_TUTORIAL);
            if (theGame.mode != MODE_TUTORIAL) std::_Exit(7);
            ShowChangesNow();
            // The command takes the time up to itself, a little after the move.
            if (WithoutTheClock(ReadWholeFile(AutosavePath())) != WithoutTheClock(beforeTutorial)) std::_Exit(8);
            HandleCloseRequest();
            std::_Exit(WithoutTheClock(ReadWholeFile(AutosavePath())) == WithoutTheClock(beforeTutorial) ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(GameRecordTest, AWinningOpenIsShownAndRecordedAsFinishedBeforeItsResultBox) {
    // The start-up level: the result box, no Hall of Fame.
    theGame.levelId = -1;
    OpenEverySafeCellBut5();
    LeftButtonDown();
    LeftButtonUp(5);
    EXPECT_EQ(theGame.mode, MODE_FINISHED);
    // The winning frame, then the finished game's record, then the box:
    // whatever ends the program while the box is open, the game is won.
    ASSERT_GE(recordAtCall.size(), 2u);
    EXPECT_EQ(recordAtCall[0], std::make_pair(std::string("PaintMainWindowNow"), std::string("(none)")));
    EXPECT_EQ(recordAtCall[1], std::make_pair(std::string("ShowMessageBox"), CurrentText()));
    EXPECT_FALSE(GameRecordDue());
}

// A finished game shows where its bombs lay, but only on the screen: the
// record, a saved copy and the autosave hold the bombs' cells as the game
// left them (closed, one flagged), byte for byte what the field holds, and
// the same game loaded again shows them again.
TEST_F(GameRecordTest, AFinishedGameShowsItsBombsAndStoresThemAsTheyLay) {
    theGame.levelId = -1;
    OpenEverySafeCellBut5();
    theGame.state[15] |= STATE_FLAG;
    theGame.counters.flagCount = 1;
    const std::vector<CellState> before = [] {
        std::vector<CellState> cells = theGame.state;
        cells[5] |= STATE_OPENED;
        return cells;
    }();
    LeftButtonDown();
    LeftButtonUp(5);
    ASSERT_EQ(theGame.mode, MODE_FINISHED);
    EXPECT_EQ(TileForCell(theGame.state[0], theGame.content[0]), (TilePosition{SHOWN_BOMB_COLUMN, 3}));
    EXPECT_EQ(TileForCell(theGame.state[15], theGame.content[15]), (TilePosition{7, 3})) << "a flag set right stays";
    std::vector<CellState> shownState = theGame.state;
    for (CellState& cell : shownState) cell &= CellState(~STATE_HIGHLIGHT);
    EXPECT_EQ(shownState, before) << "no cell changed but the winning one";

    const std::string finished = CurrentText();
    const std::filesystem::path copy = folder / "finished.sav";
    ASSERT_TRUE(SaveGameToFile(copy));
    SaveAutosave();
    FinishQueuedWrites();
    for (const std::filesystem::path& file : {GameRecordPath(), copy, AutosavePath()}) {
        SCOPED_TRACE(file.string());
        const std::string stored = ReadWholeFile(file);
        EXPECT_EQ(stored, finished);
        SavedGame game;
        ASSERT_EQ(ParseGame(stored, game), GameRefusal::None);
        EXPECT_EQ(game.header.gameMode, MODE_FINISHED);
        EXPECT_EQ(game.state[0] & STATE_OPENED, 0);
        EXPECT_EQ(game.state[15] & (STATE_OPENED | STATE_FLAG), STATE_FLAG);
    }

    MakeGameInPlay();
    EXPECT_EQ(TileForCell(theGame.state[0], theGame.content[0]), (TilePosition{0, 3})) << "a game in play hides them";
    ASSERT_TRUE(LoadGameFromFile(copy));
    EXPECT_EQ(TileForCell(theGame.state[0], theGame.content[0]), (TilePosition{SHOWN_BOMB_COLUMN, 3}));
}

// What may end the program while a box is open, and whether the name typed
// in the name dialog can still be read then.
struct EndDuringABox {
    const char* name;
    void (*end)();
    const char* storedName;  // the place's name in the file afterwards
};

const EndDuringABox endsDuringABox[] = {
    // The request is posted; the box's own loop takes it.
    {"a termination request",
     [] {
         RequestEndFromSystem();
         HandleCloseRequest();
     },
     "Zoe"},
    // No dialog can be read any more: the place is left without a name.
    {"a lost display", [] { SaveWhatTheDisplayLeaves(); }, ""},
};

const EndDuringABox* endingNow = nullptr;

// In a run of the program in a folder of its own: the first preset level,
// every safe cell but 5 open, so opening 5 wins in about 5.5 s; Ann and Bob
// hold the first places.
void RunToTheWinningMove(const std::filesystem::path& testFolder, GameRecordTest& test) {
    const std::filesystem::path folder = testFolder / endingNow->name;
    std::string table = "600000\tAnn\n700000\tBob\n";
    for (int place = 2; place < 45; ++place) table += "0\t--\n";
    WriteWholeFile(folder / "config" / "highscore.cfg", table);
    if (RunProgramIn(folder) != 0) std::_Exit(4);
    test.MakeGameInPlay();
    theGame.levelId = 0;
    theGame.elapsedMs = 5544;
    test.OpenEverySafeCellBut5();
}

std::string FirstLines(const std::string& text, int count) {
    std::size_t end = 0;
    for (int line = 0; line < count && end != std::string::npos; ++line) end = text.find('\n', end + 1);
    return text.substr(0, end == std::string::npos ? end : end + 1);
}

TEST_F(GameRecordTest, AGameEndedDuringItsResultBoxIsStoredAsWon) {
    for (const EndDuringABox& way : endsDuringABox) {
        SCOPED_TRACE(way.name);
        endingNow = &way;
        EXPECT_EXIT(
            {
                RunToTheWinningMove(folder, *this);
                nullPlatform.onCall = [](const std::string& call) {
                    if (call.rfind("ShowMessageBox", 0) != 0) return;
                    endingNow->end();
                    SavedGame autosaved;
                    const bool won = ParseGame(ReadWholeFile(AutosavePath()), autosaved) == GameRefusal::None &&
                                     autosaved.header.gameMode == MODE_FINISHED;
                    std::_Exit(won ? 0 : 3);
                };
                LeftButtonDown();
                LeftButtonUp(5);
                std::_Exit(5);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(GameRecordTest, ANameBeingTypedIsStoredAsTypedNeverAsSomeoneElses) {
    for (const EndDuringABox& way : endsDuringABox) {
        SCOPED_TRACE(way.name);
        endingNow = &way;
        EXPECT_EXIT(
            {
                RunToTheWinningMove(folder, *this);
                nullPlatform.answerModalDialog = [](DialogHandle dialog, DialogProc) {
                    SetDialogItemText(dialog, PLAYER_NAME_EDIT, "Zoe");
                    endingNow->end();
                    // The clock ran up to the winning move.
                    const std::string expected = std::to_string(theGame.elapsedMs) + "\t" + endingNow->storedName +
                                                 "\n600000\tAnn\n700000\tBob\n";
                    const std::string stored = FirstLines(ReadWholeFile(HighScorePath()), 3);
                    if (stored != expected) std::fprintf(stderr, "stored:\n%s", stored.c_str());
                    std::_Exit(stored == expected ? 0 : 3);
                };
                LeftButtonDown();
                LeftButtonUp(5);
                std::_Exit(5);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
