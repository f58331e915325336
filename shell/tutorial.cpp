#include "shell/tutorial.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/bounded_format.h"
#include "common/game_folder.h"
#include "common/text_table.h"
#include "field/game.h"
#include "field/level.h"
#include "field/moves.h"
#include "field/solver.h"
#include "field/sure_moves.h"
#include "persist/saved_game.h"
#include "shell/menu_tree.h"
#include "shell/menus.h"
#include "view/board_view.h"
#include "view/layout.h"
#include "view/view_state.h"

static_assert(FIRST_TUTORIAL_TEXT + TUTORIAL_STEPS == TEXT_FEEDBACK_NEEDS_CHORD,
              "the feedback lines follow the step texts");

Tutorial theTutorial;

namespace {

// The tutorial's positions are drawn at 24 pixels, large enough for the
// frames and the tinted box to read at a glance.
constexpr TileSizeChoice TUTORIAL_TILE_CHOICE = 5;

const DialogControl tutorialControls[] = {
    {TUTORIAL_TEXT_ITEM, ControlKind::Label, 7, 7, 266, 48, "Tutorial text goes here"},
    {TUTORIAL_FEEDBACK_ITEM, ControlKind::Label, 7, 58, 266, 18, ""},
    {TUTORIAL_BACK_ITEM, ControlKind::PushButton, 7, 80, 24, 14, "<<<"},
    {TUTORIAL_PROGRESS_ITEM, ControlKind::Label, 35, 83, 64, 10, ""},
    {TUTORIAL_ANSWER_ITEM, ControlKind::PushButton, 101, 80, 62, 14, "Show answer"},
    {TUTORIAL_CLOSE_ITEM, ControlKind::PushButton, 167, 80, 44, 14, "Close"},
    {TUTORIAL_NEXT_ITEM, ControlKind::DefaultButton, 215, 80, 58, 14, ">>>"},
};

// The three courses, each from its first step to the step before the next.
constexpr TutorialStep courseStarts[] = {BASIC_TUTORIAL_STEP, ADVANCED_TUTORIAL_STEP, TIPS_FOR_PROS_STEP};
struct Course {
    TutorialStep first = 0;
    TutorialStep last = 0;
    bool hasNext = false;
};
Course CourseOf(TutorialStep step) {
    Course course;
    for (std::size_t c = 0; c < std::size(courseStarts); ++c) {
        if (step < courseStarts[c]) break;
        course.first = courseStarts[c];
        course.hasNext = c + 1 < std::size(courseStarts);
        course.last = course.hasNext ? courseStarts[c + 1] - 1 : TUTORIAL_STEPS - 1;
    }
    return course;
}

std::string CurrentGameText() {
    std::ostringstream out;
    WriteGame(out);
    return out.str();
}

TutorialStepFlags CurrentFlags() {
    if (theTutorial.step < 0 || theTutorial.step >= TUTORIAL_STEPS) return 0;
    return stepFlags[std::size_t(theTutorial.step)];
}
bool SolveAlone() { return (CurrentFlags() & STEP_SOLVE_ALONE) != 0; }
bool CountTask() { return (CurrentFlags() & STEP_COUNT_TASK) != 0; }

CellState StateOf(CellIndex i) { return theGame.state[std::size_t(i)]; }
bool IsChordTask(CellState s) { return (s & STATE_TASK_LEFT) != 0 && (s & STATE_TASK_RIGHT) != 0; }
bool IsBomb(CellIndex i) { return theGame.content[std::size_t(i)] == CONTENT_BOMB; }

void SetNextEnabled(bool enabled) {
    theTutorial.nextEnabled = enabled;
    if (theTutorial.window != 0) EnableDialogItem(theTutorial.window, TUTORIAL_NEXT_ITEM, enabled);
}

void SetFeedback(const std::string& text) {
    theTutorial.feedback = text;
    if (theTutorial.window != 0) SetDialogItemText(theTutorial.window, TUTORIAL_FEEDBACK_ITEM, text);
}

// Whether "Show answer" has anything to show on this step.
bool HasAnswer() {
    if (SolveAlone()) return !IsWon();
    return !TutorialTasksDone();
}

void RefreshAnswerButton() {
    if (theTutorial.window != 0) EnableDialogItem(theTutorial.window, TUTORIAL_ANSWER_ITEM, HasAnswer());
}

void ShowStepText() {
    if (theTutorial.window == 0) return;
    const Course course = CourseOf(theTutorial.step);
    SetDialogItemText(theTutorial.window, TUTORIAL_TEXT_ITEM, GetText(FIRST_TUTORIAL_TEXT + theTutorial.step));
    SetDialogItemText(theTutorial.window, TUTORIAL_ANSWER_ITEM, GetText(TEXT_SHOW_ANSWER));
    SetDialogItemText(theTutorial.window, TUTORIAL_CLOSE_ITEM, GetText(TEXT_CLOSE_TUTORIAL));
    SetDialogItemText(theTutorial.window, TUTORIAL_PROGRESS_ITEM,
                      FormatBounded(MAX_BOUNDED_BYTES, GetText(TEXT_STEP_OF).c_str(),
                                    int(theTutorial.step - course.first + 1), int(course.last - course.first + 1)));
    // A course's last step goes on to the next course, if there is one.
    SetDialogItemText(theTutorial.window, TUTORIAL_NEXT_ITEM,
                      theTutorial.step == course.last && course.hasNext ? GetText(TEXT_NEXT_COURSE) : ">>>");
    EnableDialogItem(theTutorial.window, TUTORIAL_BACK_ITEM,
                     theTutorial.boardsShown.count(theTutorial.step - 1) != 0 && theTutorial.step > course.first);
}

void TutorialDialogProc(DialogHandle, DialogEvent event, int controlId) {
    if (event != DialogEvent::Command) return;
    if (controlId == TUTORIAL_ANSWER_ITEM) {
        ShowTutorialAnswer();
        return;
    }
    if (controlId == TUTORIAL_BACK_ITEM) {
        PreviousTutorialStep();
        return;
    }
    if (controlId == TUTORIAL_CLOSE_ITEM || controlId == DIALOG_CANCEL) {
        EndTutorial();
        return;
    }
    // Enter advances like ">>>", but only where ">>>" may be pressed: a
    // step that waits for its tasks is not skipped by a key.
    if (controlId == TUTORIAL_NEXT_ITEM || (controlId == DIALOG_OK && theTutorial.nextEnabled)) NextTutorialStep();
}

// The step's own controls once its board is in place: text, progress,
// buttons, feedback and the view options the tutorial needs.
void EnterStep() {
    const auto step = static_cast<std::size_t>(theTutorial.step);
    theGame.mode = MODE_TUTORIAL;
    theView.statusShownInTutorial = (stepFlags[step] & STEP_SHOWS_STATUS) != 0;
    ShowStepText();
    SetFeedback("");
    SetNextEnabled(nextEnabled[step]);
    RefreshAnswerButton();
    DockTutorialWindow();
    highlightPossibleBombs = true;
    showFrames2D = true;
    SetCommandChecked(CMD_HIGHLIGHT_POSSIBLE_BOMBS, true);
    SetCommandChecked(CMD_FRAMES_2D, true);
    InvalidateMainWindow();
}

// A cell whose tasks are all done loses its frame; a frame on a cell that
// never had a task (a number to read) stays for the whole step.
void ClearTasks(CellIndex cell, CellState bits) {
    CellState s = StateOf(cell);
    if ((s & bits) == 0) return;
    s = CellState(s & ~bits);
    if ((s & STATE_TASK_MASK) == 0) s = CellState(s & ~STATE_TUTORIAL_FRAME);
    SetCellState(cell, s);
}

void AfterTaskProgress() {
    // A shown answer has served once the player moves on.
    if (SolveAlone()) {
        ClearStateBits(STATE_TUTORIAL_FRAME);
        SetFeedback("");
    }
    const bool done = SolveAlone() ? IsWon() : TutorialTasksDone();
    if (done) {
        SetNextEnabled(true);
        SetFeedback(GetText(SolveAlone() ? TEXT_FEEDBACK_SOLVED : TEXT_FEEDBACK_DONE));
    }
    RefreshAnswerButton();
}

bool AnyChordTask() {
    for (const CellState s : theGame.state)
        if (IsChordTask(s)) return true;
    return false;
}

// Flags around an open number against the number itself.
int32_t FlagsAround(CellIndex cell) {
    int32_t flags = 0;
    ForEachInBox(IndexToCoord(cell), [&flags](CellIndex k) {
        if ((StateOf(k) & STATE_FLAG) != 0) ++flags;
    });
    return flags;
}

// The cells the move opened, and whether one of them was a bomb.
struct Opened {
    std::vector<CellIndex> cells;
    bool bomb = false;
};
Opened OpenedBy(const std::vector<CellState>& before) {
    Opened opened;
    for (CellIndex i = 0; i < theGame.shape.cellCount; ++i) {
        if ((before[std::size_t(i)] & STATE_OPENED) != 0 || (StateOf(i) & STATE_OPENED) == 0) continue;
        opened.cells.push_back(i);
        opened.bomb = opened.bomb || IsBomb(i);
    }
    return opened;
}

bool Refuse(TextId why) {
    SetFeedback(GetText(why));
    return false;
}

// On a board to solve alone a move stands only where the open numbers seen
// before it prove it: the player's flags are not trusted (one wrong flag
// would prove anything), nor is the bomb count.
Certainty ProvedBefore(const std::vector<CellState>& before, CellIndex cell) {
    FieldSight sight{theGame.shape, theGame.content, before, theGame.counters.bombCount};
    sight.useBombCount = false;
    return IsOpeningCertain(sight, cell)    ? Certainty::Safe
           : IsFlaggingCertain(sight, cell) ? Certainty::Bomb
                                            : Certainty::Unsettled;
}

// An unproved move is refused without a word on what the cell holds; only
// a bomb the numbers prove is named as one.
bool JudgeProvedOpen(const std::vector<CellState>& before, const std::vector<CellIndex>& cells) {
    for (CellIndex i : cells) {
        const Certainty proved = ProvedBefore(before, i);
        if (proved == Certainty::Bomb) return Refuse(TEXT_FEEDBACK_BOMB);
        if (proved == Certainty::Unsettled) return Refuse(TEXT_FEEDBACK_NOT_PROVED);
    }
    AfterTaskProgress();
    return true;
}

// The open numbers a step has framed for the player to compare.
std::vector<CellIndex> FramedNumbers() {
    std::vector<CellIndex> numbers;
    for (CellIndex i = 0; i < theGame.shape.cellCount; ++i)
        if ((StateOf(i) & (STATE_OPENED | STATE_TUTORIAL_FRAME)) == (STATE_OPENED | STATE_TUTORIAL_FRAME) &&
            !IsBomb(i) && theGame.content[std::size_t(i)] > 0)
            numbers.push_back(i);
    return numbers;
}

// A cell that two or more framed numbers all see: one of the shared cells of
// a pattern, where the numbers cannot tell which holds their bomb.
bool InSharedPair(CellIndex cell) {
    const std::vector<CellIndex> numbers = FramedNumbers();
    if (numbers.size() < 2) return false;
    const CellCoord c = IndexToCoord(cell);
    for (CellIndex n : numbers) {
        const CellCoord m = IndexToCoord(n);
        for (int d = 0; d < theGame.shape.dimCount; ++d)
            if (c[std::size_t(d)] - m[std::size_t(d)] > 1 || m[std::size_t(d)] - c[std::size_t(d)] > 1) return false;
    }
    return true;
}

// The closed, unflagged cells around a chord's number that it opened: what
// the player asked for, without what an opened empty cell opened in turn.
std::vector<CellIndex> ChordedCells(CellIndex cell, const std::vector<CellState>& before) {
    std::vector<CellIndex> cells;
    ForEachInBox(IndexToCoord(cell), [&](CellIndex k) {
        const CellState was = before[std::size_t(k)];
        if ((was & (STATE_OPENED | STATE_FLAG)) == 0 && (StateOf(k) & STATE_OPENED) != 0) cells.push_back(k);
    });
    return cells;
}

// The right-click task is done once the mark has moved on to a flag, or
// from a flag to a question mark (the step that shows the cycle).
bool MarkTaskDone(CellState before, CellState after) {
    return (after & STATE_FLAG) != 0 || ((before & STATE_FLAG) != 0 && (after & STATE_QUESTION) != 0);
}

bool JudgeChord(CellIndex cell, const std::vector<CellState>& before) {
    const Opened opened = OpenedBy(before);
    const CellState s = before[std::size_t(cell)];
    if (opened.cells.empty()) {
        // The try of a chord with too few flags: that nothing opens is the lesson.
        if (IsChordTask(s) && (CurrentFlags() & STEP_CHORD_TRY) != 0) {
            ClearTasks(cell, STATE_TASK_MASK);
            AfterTaskProgress();
            if (TutorialTasksDone()) SetFeedback(GetText(TEXT_FEEDBACK_CHORD_TRIED));
            return true;
        }
        return Refuse(FlagsAround(cell) != int16_t(theGame.content[std::size_t(cell)])
                          ? TEXT_FEEDBACK_FLAGS_DO_NOT_MATCH
                          : TEXT_NOT_THIS_TASK);
    }
    if (SolveAlone()) return JudgeProvedOpen(before, ChordedCells(cell, before));
    // The step's own chord: what it opens (a bomb too, behind a wrong flag)
    // is what the step shows. A chord in place of single clicks is taken
    // when it opens only the cells the step wants open.
    const bool ownChord = IsChordTask(s);
    if (ownChord) ClearTasks(cell, STATE_TASK_MASK);
    for (CellIndex i : opened.cells)
        if (!ownChord && (IsChordTask(before[std::size_t(i)]) || (before[std::size_t(i)] & STATE_TASK_LEFT) == 0))
            return Refuse(opened.bomb ? TEXT_FEEDBACK_BOMB : TEXT_NOT_THIS_TASK);
    for (CellIndex i : opened.cells) ClearTasks(i, STATE_TASK_LEFT | STATE_TASK_RIGHT | STATE_TASK_HOVER);
    AfterTaskProgress();
    if (ownChord && opened.bomb && TutorialTasksDone()) SetFeedback(GetText(TEXT_FEEDBACK_WRONG_FLAG_CHORD));
    return true;
}

bool JudgeOpen(CellIndex cell, const std::vector<CellState>& before) {
    const CellState s = before[std::size_t(cell)];
    if ((s & STATE_TASK_LEFT) != 0) {
        ClearTasks(cell, STATE_TASK_MASK);
        AfterTaskProgress();
        return true;
    }
    if (SolveAlone()) return JudgeProvedOpen(before, {cell});
    if (CountTask()) return Refuse(TEXT_FEEDBACK_COUNT_AGAIN);
    if (AnyChordTask()) return Refuse(TEXT_FEEDBACK_NEEDS_CHORD);
    if ((s & STATE_TASK_RIGHT) != 0) return Refuse(TEXT_FEEDBACK_OTHER_BUTTON);
    if (InSharedPair(cell)) return Refuse(TEXT_FEEDBACK_SHARED_PAIR);
    return Refuse(IsBomb(cell) ? TEXT_FEEDBACK_BOMB : TEXT_NOT_THIS_TASK);
}

bool JudgeMark(CellIndex cell, const std::vector<CellState>& before) {
    const CellState s = before[std::size_t(cell)];
    if ((s & STATE_TASK_RIGHT) != 0) {
        if (MarkTaskDone(s, StateOf(cell))) ClearTasks(cell, STATE_TASK_MASK);
        AfterTaskProgress();
        return true;
    }
    if (SolveAlone()) {
        // Taking a flag away, or a question mark, claims nothing.
        const bool flagSet = (s & STATE_FLAG) == 0 && (StateOf(cell) & STATE_FLAG) != 0;
        if (flagSet && ProvedBefore(before, cell) != Certainty::Bomb) return Refuse(TEXT_FEEDBACK_NOT_PROVED);
        AfterTaskProgress();
        return true;
    }
    if ((s & STATE_TASK_LEFT) != 0) return Refuse(TEXT_FEEDBACK_OTHER_BUTTON);
    if (CountTask()) return Refuse(TEXT_FEEDBACK_COUNT_AGAIN);
    if (AnyChordTask()) return Refuse(TEXT_FEEDBACK_NEEDS_CHORD);
    if (InSharedPair(cell)) return Refuse(TEXT_FEEDBACK_SHARED_PAIR);
    return Refuse(TEXT_NOT_THIS_TASK);
}

}  // namespace

const DialogTemplate tutorialTemplate = {
    "", 280, 100, DialogFrame::Popup, tutorialControls, int(sizeof(tutorialControls) / sizeof(tutorialControls[0])),
};

std::filesystem::path TutorialPositionPath(TutorialStep step) {
    return gameDirectory / "tutorial" / ("tutorial" + std::to_string(step) + ".sav");
}

void StartTutorial(TutorialStep first) {
    // The game the tutorial replaces comes back at the next start, however
    // this run ends.
    SaveAutosave();
    // A window is opened whenever none exists, also in tutorial mode: a
    // tutorial position loaded as a saved game is in that mode without one.
    if (theTutorial.window == 0) {
        theTutorial.window = OpenModelessDialog(tutorialTemplate, TutorialDialogProc);
        refreshTutorialText = ShowStepText;
    }
    // The game in play comes back when the tutorial is closed; a course
    // started from another keeps the game from before the first.
    if (!theTutorial.courseRunning) theTutorial.gameBefore = CurrentGameText();
    theTutorial.courseRunning = true;
    theTutorial.boardsShown.clear();
    theGame.mode = MODE_TUTORIAL;
    theView.tutorialTileChoice = TUTORIAL_TILE_CHOICE;
    theTutorial.step = first - 1;
    NextTutorialStep();
}

void NextTutorialStep() {
    theTutorial.step += 1;
    if (theTutorial.step < 0 || theTutorial.step >= TUTORIAL_STEPS) {
        EndTutorial();
        return;
    }
    const auto step = static_cast<std::size_t>(theTutorial.step);
    // The loader shows its own message when the file is missing or refused.
    if (hasPosition[step] && !LoadGameFromFile(TutorialPositionPath(theTutorial.step))) {
        EndTutorial();
        return;
    }
    if (!hasPosition[step]) ComputeLayout();  // the tutorial's tile size on the field kept
    // A task frame belongs to the step that set it: a step without a
    // position shows the board as it was left, without them.
    if (!hasPosition[step]) ClearStateBits(STATE_TUTORIAL_FRAME | STATE_TASK_MASK);
    theGame.mode = MODE_TUTORIAL;
    theTutorial.boardsShown[theTutorial.step] = CurrentGameText();
    EnterStep();
}

void PreviousTutorialStep() {
    const auto shown = theTutorial.boardsShown.find(theTutorial.step - 1);
    if (theTutorial.step <= CourseOf(theTutorial.step).first || shown == theTutorial.boardsShown.end()) return;
    if (!ReadGame(shown->second)) return;
    theTutorial.step -= 1;
    EnterStep();
}

void EndTutorial() {
    const std::string before = std::move(theTutorial.gameBefore);
    CloseTutorialWindow();
    theTutorial.step = 0;
    // The game played before the tutorial; without one, a fresh level of
    // the shape shown last.
    if (before.empty() || !ReadGame(before)) RestartLevel();
}

bool TutorialTakesKey(Key key) {
    if (!theTutorial.courseRunning) return false;
    if (key == Key::Enter) {
        if (theTutorial.nextEnabled) NextTutorialStep();
        return true;
    }
    if (key == Key::Escape) {
        EndTutorial();
        return true;
    }
    return false;
}

bool TutorialTasksDone() {
    for (const CellState s : theGame.state)
        if ((s & STATE_TASK_MASK) != 0) return false;
    return true;
}

void TutorialHover() {
    if (!IsCellIndex(theView.hoveredCell)) return;
    if ((StateOf(theView.hoveredCell) & STATE_TASK_HOVER) == 0) return;
    ClearTasks(theView.hoveredCell, STATE_TASK_HOVER);
    AfterTaskProgress();
}

bool TutorialJudgesMove(CellIndex cell, MoveKind kind, const std::vector<CellState>& before) {
    if (!IsCellIndex(cell) || before.size() != theGame.state.size()) return true;
    switch (kind) {
        case MoveKind::Open: return JudgeOpen(cell, before);
        case MoveKind::Mark: return JudgeMark(cell, before);
        case MoveKind::Chord: return JudgeChord(cell, before);
        case MoveKind::Nothing:
            // A single button on the number a chord is wanted on.
            if (IsChordTask(before[std::size_t(cell)])) return Refuse(TEXT_FEEDBACK_NEEDS_CHORD);
            return true;
        case MoveKind::ChordTail: return true;
    }
    return true;
}

void ShowTutorialAnswer() {
    if (SolveAlone()) {
        if (const std::optional<SureMove> move = FindSureMove()) {
            for (CellIndex i : move->clues) SetCellState(i, StateOf(i) | STATE_TUTORIAL_FRAME);
            for (CellIndex i : move->cells) SetCellState(i, StateOf(i) | STATE_TUTORIAL_FRAME);
            SetFeedback(GetText(move->bombs ? TEXT_ANSWER_BOMBS : TEXT_ANSWER_SAFE));
        }
    } else if (!TutorialTasksDone()) {
        for (CellIndex i = 0; i < theGame.shape.cellCount; ++i)
            if ((StateOf(i) & STATE_TASK_MASK) != 0) SetCellState(i, StateOf(i) | STATE_TUTORIAL_FRAME);
        SetFeedback(GetText(TEXT_ANSWER_TASKS));
    }
    InvalidateMainWindow();
}

void DockTutorialWindow() {
    if (theTutorial.window == 0) return;
    const ScreenRect main = MainWindowRect();
    MoveDialog(theTutorial.window, main.left, main.bottom);
}

void CloseTutorialWindow() {
    theView.tutorialTileChoice = NO_TILE_OVERRIDE;
    theView.statusShownInTutorial = false;
    theTutorial.feedback.clear();
    theTutorial.courseRunning = false;
    theTutorial.gameBefore.clear();
    theTutorial.boardsShown.clear();
    if (theTutorial.window == 0) return;
    DestroyDialog(theTutorial.window);
    theTutorial.window = 0;
    refreshTutorialText = nullptr;
}

namespace {

constexpr int HELP_TEXT_ITEM = 1002;
const DialogControl helpControls[] = {
    {HELP_TEXT_ITEM, ControlKind::Label, 7, 7, 586, 372, ""},
    {DIALOG_OK, ControlKind::DefaultButton, 541, 384, 52, 14, "OK"},
};
const DialogTemplate helpTemplate = {
    "", 600, 404, DialogFrame::CaptionWithClose, helpControls, int(sizeof(helpControls) / sizeof(helpControls[0])),
};

void HelpDialogProc(DialogHandle dialog, DialogEvent event, int controlId) {
    if (event == DialogEvent::Init) {
        SetDialogTitle(dialog, GetText(TEXT_HOW_TO_PLAY));
        std::string page;
        std::vector<TextId> paragraphs;
        for (TextId id = FIRST_HELP_TEXT; id <= LAST_HELP_TEXT; ++id) paragraphs.push_back(id);
        paragraphs.push_back(TEXT_HELP_READING_BIG_FIELDS);
        paragraphs.push_back(TEXT_HELP_MENU_KEYS);
        for (const TextId id : paragraphs) page += (page.empty() ? "" : "\n\n") + GetText(id);
        SetDialogItemText(dialog, HELP_TEXT_ITEM, page);
        return;
    }
    if (controlId == DIALOG_OK || controlId == DIALOG_CANCEL) CloseDialog(dialog, controlId);
}

}  // namespace

void ShowHowToPlay() { RunModalDialog(helpTemplate, HelpDialogProc); }
