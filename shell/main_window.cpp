#include "shell/main_window.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "common/text_table.h"
#include "field/game.h"
#include "field/game_end.h"
#include "field/hooks.h"
#include "field/level.h"
#include "field/moves.h"
#include "persist/extra_options.h"
#include "persist/high_scores.h"
#include "persist/saved_game.h"
#include "persist/settings.h"
#include "persist/startup.h"
#include "persist/statistics_file.h"
#include "persist/write_queue.h"
#include "platform/dispatch_lock.h"
#include "platform/os_services.h"
#include "shell/custom_level.h"
#include "shell/file_dialogs.h"
#include "shell/first_launch.h"
#include "shell/keyboard_play.h"
#include "shell/menu_tree.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/name_dialog.h"
#include "shell/statistics_dialog.h"
#include "shell/tutorial.h"
#include "shell/window_place.h"
#include "view/board_view.h"
#include "view/layout.h"
#include "view/painter.h"
#include "view/ticker.h"
#include "view/tiles.h"
#include "view/view_state.h"
#include "view/window_fit.h"

CellIndex previousHovered = 0;

ShutdownSteps shutdownSteps{SaveSettings, SaveHighScores, SaveAutosave, ReleaseTileSets};

namespace {

bool shutdownDone = false;
// From the end of start-up on: what a lost display leaves may be saved.
bool gameStarted = false;
// The system asked for the end (a signal, a logout) on the watcher's thread.
std::atomic<bool> endRequestedBySystem{false};

// What a box would have told, once no box can be shown.
void PrintMessage(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

// The move before a box is shown and recorded first (a winning open shows
// its result box); once no box can be shown, the text goes to the terminal.
void ShowBoxAfterTheMove(const std::string& text, void (*show)(const std::string& text)) {
    ShowMoveBeforeABox();
    if (endRequestedBySystem) {
        PrintMessage(text);
    } else {
        show(text);
    }
}

// Runs step and writes the settings file when it changed a stored option,
// so a crash later in the run loses none of them.
template <typename Step>
void SavingChangedOptions(Step step) {
    const std::string before = FormatStoredOptions();
    step();
    if (FormatStoredOptions() != before) SaveSettings();
}

}  // namespace

void HandleCommand(int commandId) {
    if (shutdownDone) return;
    // A command may replace the game (a new level, a loaded game, the
    // tutorial) or end the program: the last move's record goes first.
    SaveDueGameRecord();
    // A save or the end takes the time up to now.
    tickerCallbacks.advanceClock();
    if (const MenuRow* row = FindCommand(commandId)) SavingChangedOptions([row] { row->run(*row); });
    // A new level or a loaded game may start the clock.
    ScheduleTicks();
}

void TileSizeCommand(TileSizeChoice choice) {
    TileSizeChoice& current = theView.tileChoiceByDims[std::size_t(theGame.shape.dimCount)];
    // The size in force: no new layout, and the window stays where it is.
    if (current == choice && theView.tutorialTileChoice == NO_TILE_OVERRIDE && theView.tileSizeCap == NO_TILE_CAP)
        return;
    current = choice;
    // The size the player picks is drawn, whether it fits or not.
    theView.tileSizeCap = NO_TILE_CAP;
    // A size the player picks wins over the tutorial's own.
    theView.tutorialTileChoice = NO_TILE_OVERRIDE;
    UpdateMenuChecks();
    ComputeLayout();
}

void PauseGame(bool paused) {
    SetGamePaused(paused);
    UpdateMenuChecks();
}

void StepTileSize(int direction) {
    const TileSizeChoice next = std::clamp(CurrentTileChoice() + direction, 0, TILE_SIZE_COUNT - 1);
    if (next == CurrentTileChoice() && theView.tileSizeCap == NO_TILE_CAP) return;
    // As the Tile size menu's command: the record first, the size stored.
    SaveDueGameRecord();
    SavingChangedOptions([next] { TileSizeCommand(next); });
}

void FitTileSizeToScreen() { TileSizeCommand(LargestFittingTileChoice({theGame.shape}, ReadSystemMetrics())); }

namespace {

// What the wheel has turned and not yet used, in 1/120 of a notch: a
// touchpad sends small parts of notches.
int32_t wheelDown = 0;
int32_t wheelRight = 0;
constexpr int32_t WHEEL_NOTCH = 120;

}  // namespace

void HandleWheel(int32_t down, int32_t right, KeyPress modifiers) {
    if (shutdownDone || theGame.paused) return;
    if (modifiers.shift) std::swap(down, right);
    wheelDown += down;
    wheelRight += right;
    const int32_t notchesDown = wheelDown / WHEEL_NOTCH, notchesRight = wheelRight / WHEEL_NOTCH;
    wheelDown %= WHEEL_NOTCH;
    wheelRight %= WHEEL_NOTCH;
    if (modifiers.ctrl) {
        // Up zooms in, as in every viewer.
        for (int32_t n = 0; n < std::abs(notchesDown); ++n) StepTileSize(notchesDown < 0 ? +1 : -1);
        return;
    }
    // Three tiles a notch, as a text view scrolls three lines.
    const int32_t step = 3 * std::max(theView.layout.tile.tileSize, 8);
    ScrollByPixels(notchesRight * step, notchesDown * step);
}

void ToggleEditorCommand() {
    // Fixed notices of the tool that prepares tutorial positions.
    if (theGame.mode == MODE_PLAY) {
        theGame.mode = MODE_EDITOR;
        ShowFormattedMessage("Editor started");
    } else if (theGame.mode == MODE_EDITOR) {
        theGame.mode = MODE_PLAY;
        ResetClockReference();
        ShowFormattedMessage("Editor ended");
    }
}

// ---------------------------------------------------------------- window events

void WindowCreated() {
    // A field exists from the first moment on.
    CreateLevel(windowCreationLevel);
    LoadTileSets();
    StartTicker();
}

namespace {

// The pointer moved onto another cell since the last frame: the caption
// follows once per frame, however many moves came in between.
bool coordinateItemDue = false;

void PaintHandler(PaintSurface& surface) {
    if (shutdownDone) return;
    if (coordinateItemDue) {
        coordinateItemDue = false;
        UpdateCoordinateItem();
    }
    PaintWindow(surface);
}

void MovedHandler() {
    if (shutdownDone) return;
    DockTutorialWindow();
    RememberWindowPlace();
}

}  // namespace

void HandleCloseRequest() {
    // The system's request during start-up waits for its end (RunProgram),
    // so the game it loads is the one saved.
    if (endRequestedBySystem && !gameStarted) return;
    RunShutdown();
}

void HandleKeyDown(KeyPress press) {
    // While a course runs, Enter and Escape are the tutorial's.
    if (shutdownDone || TutorialTakesKey(press.key)) return;
    if (press.key == Key::Escape) {
        HandleCloseRequest();
        return;
    }
    HandleBoardKey(press);
}

void HandleCharacter(char32_t ch) {
    if (shutdownDone || theGame.mode != MODE_EDITOR) return;
    EditorCharacter(ch, theView.hoveredCell);
}

// Every pointer message stores its position, then finds the cell under it
// in board pixels.
CellIndex CellAtPointer(int32_t x, int32_t y) {
    theView.mouseX = x;
    theView.mouseY = y;
    // The toolkit sends a release to the window that had the press wherever
    // the pointer is: a point off the client area (below the window, over
    // the menu bar) is over no cell, even where the scrolled board goes on.
    theView.pointerInClientArea = InClientArea(x, y);
    if (!theView.pointerInClientArea) return HitTest(-1, -1);  // a point on no cell
    return HitTest(theView.mouseX + theView.fit.scrollX, theView.mouseY + theView.fit.scrollY);
}

// The hover, its highlight and the coordinate item for the cell under the
// pointer: after a move the cell may have opened or its box changed, and
// after a new field or layout the old hover names another cell (or none).
void RefreshHover() {
    previousHovered = theView.hoveredCell;
    UpdateHover();
    UpdateCoordinateItem();
}

void FollowPointer() {
    // The keyboard's cursor keeps its cell.
    if (theView.hoverFromKeyboard) return RefreshHover();
    int32_t x = 0, y = 0;
    if (PointerInClientArea(x, y)) {
        CellAtPointer(x, y);
    } else {
        theView.pointerInClientArea = false;
        HitTest(-1, -1);
    }
    RefreshHover();
}

void HandleMouseMove(int32_t x, int32_t y) {
    if (shutdownDone) return;
    CellAtPointer(x, y);
    if (theGame.mode == MODE_TUTORIAL) TutorialHover();
    // The pointer takes the hover back from the keyboard's cursor.
    theView.hoverFromKeyboard = false;
    if (theView.hoveredCell != previousHovered) {
        previousHovered = theView.hoveredCell;
        // The caption shows the counts UpdateHover has just made, from the
        // next frame on.
        UpdateHover();
        coordinateItemDue = true;
    }
}

// A press only notes the button; the release is aimed at a cell.
void HandleButtonDown(MouseButton button, int32_t, int32_t) {
    if (shutdownDone || theGame.paused) return;
    switch (button) {
        case MouseButton::Left: LeftButtonDown(); break;
        case MouseButton::Right: RightButtonDown(); break;
        case MouseButton::Middle: MiddleButtonDown(); break;
    }
}

void HandleButtonUp(MouseButton button, int32_t x, int32_t y) {
    if (shutdownDone) return;
    // A click on the hidden board only ends the pause: the player has not
    // seen where it went.
    if (theGame.paused) {
        PauseGame(false);
        return;
    }
    switch (button) {
        // The release stores the pointer position in every mode, then the rules
        // get the cell under it.
        case MouseButton::Left: LeftButtonUp(CellAtPointer(x, y)); break;
        // A right click the tutorial refused has shown its message; the window
        // has no default handling of its own to pass it on to.
        case MouseButton::Right: (void)RightButtonUp(CellAtPointer(x, y)); break;
        case MouseButton::Middle: MiddleButtonUp(CellAtPointer(x, y)); break;
    }
    if (!shutdownDone) RefreshHover();
}

void ShowChangesNow() {
    if (shutdownDone) return;
    // The input may have started the clock or moved the pointer into an
    // edge band; the clock is brought up to date for the frame as well.
    ScheduleTicks();
    if (GameRecordDue()) ShowMoveThenSaveRecord();
    // Coalesced by the toolkit: a burst of pointer moves still gives one paint.
    else if (FrameOutOfDate())
        RequestRepaint();
    // The autosave always names the game in play, so a crash brings back
    // this game's record rather than the game before it.
    if (gameStarted) SaveAutosaveOfANewGame();
    // Without a writer thread the record is written here, after the frame.
    WriteQueuedFilesNow();
}

void ShowMoveThenSaveRecord() {
    // Painted now rather than coalesced: the player sees the move first,
    // and the record follows on the writer thread.
    if (!shutdownDone && FrameOutOfDate()) {
        InvalidateMainWindowRects(FrameDamage());
        PaintMainWindowNow();
    }
    SaveDueGameRecord();
}

void ShowMoveBeforeABox() {
    ShowMoveThenSaveRecord();
    // The box may wait for the player for long: the record is on the disk
    // before it opens.
    FinishQueuedWrites();
}

// A game left on the taskbar waits there: its clock does not run.
void HandleMinimised() { PauseGame(true); }

const MainWindowHandlers mainWindowHandlers = {
    WindowCreated,   PaintHandler,    MovedHandler,     HandleCloseRequest, HandleKeyDown,  HandleCharacter,
    HandleCommand,   HandleMouseMove, HandleButtonDown, HandleButtonUp,     ShowChangesNow, SaveWhatTheDisplayLeaves,
    HandleMinimised, HandleWheel,
};

// ---------------------------------------------------------------- shutdown

namespace {

// What every end writes, after the due game record. A tutorial or the
// editor keeps the autosave of an earlier run.
void SaveOptionsScoresAndAutosave() {
    shutdownSteps.saveSettings();
    shutdownSteps.saveHighScores();
    if (theGame.mode == MODE_PLAY || theGame.mode == MODE_FINISHED) shutdownSteps.saveAutosave();
}

}  // namespace

void RunShutdown() {
    // A second close request (the box and Escape in one batch) finds the
    // work done.
    if (shutdownDone) return;
    SaveDueGameRecord();
    FinishQueuedWrites();
    shutdownDone = true;
    // The autosave keeps the time up to the end.
    tickerCallbacks.advanceClock();
    StopTicker();
    RememberWindowPlace();
    SaveOptionsScoresAndAutosave();
    shutdownSteps.releaseTileSets();
    // The field and the layout go too. Nothing reads them afterwards: every
    // handler checks shutdownDone, and events already queued in this batch
    // may still arrive before the loop ends.
    theGame.content = {};
    theGame.state = {};
    BoardChanged();
    theView.layout = BoardLayout{};
    QuitMessageLoop(0);
}

bool ShutdownDone() { return shutdownDone; }

void SaveWhatTheDisplayLeaves() {
    // Never released: the process is ending. Held, it keeps every other
    // thread off the game while the files are written and the statics go.
    DispatchLock().lock();
    StopTicker();
    if (!gameStarted || shutdownDone) return;
    shutdownDone = true;
    // No box can be shown any more; a failed save says so on standard error.
    gameHooks.showTextMessage = PrintMessage;
    // As at every other end: the last move's record as the move left it,
    // then the autosave with the time up to now.
    SaveDueGameRecord();
    tickerCallbacks.advanceClock();
    StopWriter();
    SaveOptionsScoresAndAutosave();
}

void RequestEndFromSystem() {
    // A copy that does not own the player's files has nothing to save, and
    // its box (a second copy) would keep the request waiting: it ends at once.
    if (!OwnsPlayerFolder()) std::_Exit(1);
    endRequestedBySystem = true;
    // No box may hold the end: the open ones end as Escape ends them, and
    // what would still be told goes to standard error.
    EndModalBoxes();
    PostCloseRequest();
}

// ---------------------------------------------------------------- start-up

void FillGameHooks() {
    gameHooks.closeTutorialWindow = CloseTutorialWindow;
    gameHooks.tutorialJudgesMove = TutorialJudgesMove;
    gameHooks.showGenerationProgress = [](const std::string& caption, bool redrawNow) {
        SetCommandCaption(CMD_COORDINATE, caption);
        if (redrawNow) RedrawMenuBar();
    };
    // A box waits for the player: the move before it is shown and recorded
    // first (a winning open shows its result box).
    gameHooks.askYesNo = [](const std::string& text) {
        ShowMoveBeforeABox();
        if (endRequestedBySystem) return false;
        return AskYesNo(GetText(TEXT_PROGRAM_NAME), text);
    };
    // A new field: drawn at a size that fits the screen where the player's
    // does not; the hover follows the pointer's real place, and the
    // coordinate item replaces the progress caption.
    gameHooks.computeLayout = [] {
        ComputeOpenedBoardLayout();
        FollowPointer();
    };
    gameHooks.updateMenuChecks = UpdateMenuChecks;
    // Every move in play marks its record due, with the time up to the
    // move: a record no later than the autosave loses to it after a crash,
    // and the clock's own steps wait while input is queued.
    // The move also takes the hint's mark away.
    gameHooks.saveGameRecord = [] {
        tickerCallbacks.advanceClock();
        MarkGameRecordDue();
        ClearHintMark();
    };
    gameHooks.gameWon = CountWonGame;
    gameHooks.leavingGame = LeaveGameInPlay;
    gameHooks.requestRepaint = RequestRepaint;
    gameHooks.showTextMessage = [](const std::string& text) { ShowBoxAfterTheMove(text, ShowTextMessage); };
    gameHooks.showHallOfFame = [](const std::string& text) { ShowBoxAfterTheMove(text, ShowHallOfFameBox); };
    // The time the process stood stopped (SIGSTOP, a suspended terminal) is
    // not play.
    gameHooks.stoppedSinceLastCall = [] {
        static std::uint64_t continuesSeen = 0;
        const std::uint64_t continues = ContinuesSoFar();
        const bool stopped = continues != continuesSeen;
        continuesSeen = continues;
        return stopped;
    };
    gameHooks.enterHighScore = [] {
        ShowMoveBeforeABox();
        EnterHighScore();
    };
    runPlayerNameDialog = RunPlayerNameDialog;

    tickerCallbacks.edgeScroll = EdgeScroll;
    tickerCallbacks.edgeScrollWanted = EdgeScrollWanted;
    tickerCallbacks.advanceClock = [] {
        if (theGame.mode == MODE_PLAY) AdvanceClock();
    };
    tickerCallbacks.msToNextShownSecond = [] {
        constexpr int32_t SECOND = 1000;
        return ClockShown() && !theGame.paused ? uint32_t(SECOND - theGame.elapsedMs % SECOND) : NO_TICK;
    };
    tickerCallbacks.frameOutOfDate = [] { return !shutdownDone && FrameOutOfDate(); };
    // Only what changed: a move repaints its tiles, the clock its strip.
    tickerCallbacks.invalidateWindow = [] { InvalidateMainWindowRects(FrameDamage()); };
}

void RunFirstLaunch() {
    SavingChangedOptions([] {
        firstLaunch = false;
        RunFirstLaunchLanguageDialog();
    });
    if (AskYesNo(GetText(TEXT_TUTORIAL_QUESTION_TITLE), GetText(TEXT_TUTORIAL_QUESTION)))
        StartTutorial(BASIC_TUTORIAL_STEP);
    else
        CreateLevel(startupLevel);
}

void ChooseFirstStartTileSizes() {
    std::array<std::vector<FieldShape>, MAX_DIMS + 1> shapes;
    auto add = [&shapes](const LevelSpec& spec) {
        FieldShape shape;
        shape.dimCount = spec.dimCount;
        shape.sizes = spec.sizes;
        shapes[std::size_t(spec.dimCount)].push_back(shape);
    };
    add(startupLevel);
    for (const LevelTableRow& row : presetLevels)
        if (row.spec.dimCount > 2 && DifficultyOf(row.spec.levelId) == Difficulty::Easy) add(row.spec);
    for (const LevelTableRow& row : experimentalLevels)
        if (row.spec.dimCount > MAX_PRESET_DIMS) add(row.spec);
    const SystemMetrics metrics = ReadSystemMetrics();
    for (std::size_t dims = 0; dims < shapes.size(); ++dims)
        if (!shapes[dims].empty())
            theView.tileChoiceByDims[dims] =
                LargestFittingTileChoice(shapes[dims], metrics, FirstStartLargestTileChoice(metrics));
}

bool StartGameWindow() {
    shutdownDone = false;
    gameStarted = false;
    ForgetWindowPlaceRestored();
    BuildMenuBar(MenuTree().data(), int(MenuTree().size()));
    if (!CreateMainWindow(GetText(TEXT_PROGRAM_NAME), mainWindowHandlers)) return false;
    // Measured with the real window's menu bar, before the first level.
    if (firstStart) ChooseFirstStartTileSizes();
    theView.menuBarDirty = true;
    PrepareFileDialogs();
    // A missing or refused autosave gives the start-up level, never the
    // placeholder of window creation.
    if (!LoadAutosave()) CreateLevel(startupLevel);
    RemoveOldGameRecords();
    ShowMainWindow();
    // Only the shown window knows its screen's pixel ratio for sure (Windows
    // may tell a hidden one 96 DPI): the board just opened is measured again
    // for the size that fits, then the window is fitted round it.
    ComputeOpenedBoardLayout();
    RefitShownWindow();
    RestoreWindowPlace();
    if (firstLaunch) RunFirstLaunch();
    ApplyMenuCaptions();
    return true;
}

// A saved game named on the command line (Explorer's "Open with", a
// terminal): the one argument, unless it is an option.
std::filesystem::path FileFromCommandLine(int argc, char** argv) {
    if (argc != 2 || !argv[1] || argv[1][0] == '\0' || argv[1][0] == '-') return {};
    return std::filesystem::path(reinterpret_cast<const char8_t*>(argv[1]));
}

int RunProgram(int argc, char** argv) {
    const std::filesystem::path fileToOpen = FileFromCommandLine(argc, argv);
    StartPlatform(argc, argv);
    // A logout, a shutdown or a kill asks for the close box's end, saving
    // everything, instead of cutting the program off.
    WatchTerminationRequests(RequestEndFromSystem);
    WatchStops();
    // Start-up already reports through the hooks (an unreadable file).
    FillGameHooks();
    if (const std::optional<StartupFailure> failure = RunStartup()) {
        // The copy that runs comes to the front, with the file if there is one.
        if (failure->anotherCopyRuns && HandToRunningCopy(fileToOpen)) {
            StopPlatform();
            return 0;
        }
        if (failure->beforeTexts)
            ShowMessageBox("Kalventis", failure->notice);
        else
            gameHooks.showTextMessage(failure->notice);
        StopPlatform();
        return failure->exitCode;
    }
    ApplyToolkitLanguage();
    {
        // The ticker starts during window creation; its first step waits
        // until the loop begins.
        std::lock_guard<std::recursive_mutex> hold(DispatchLock());
        if (!StartGameWindow()) {
            StopPlatform();
            return 0;
        }
        gameStarted = true;
        // A request that came before the window could take it.
        if (endRequestedBySystem) RunShutdown();
        // With the same checks as Load Game; a file that fails them leaves the
        // game that was started.
        if (!shutdownDone && !fileToOpen.empty()) LoadGameFromFile(fileToOpen);
        SetHandedFileHandler([](const std::filesystem::path& file) { LoadGameFromFile(file); });
    }
    // A close request during start-up already ran the shutdown; a quit asked
    // for before the loop runs would be lost, so the loop is not entered.
    const int code = shutdownDone ? 0 : RunMessageLoop();
    StopTicker();
    StopWriter();
    StopPlatform();
    return code;
}
