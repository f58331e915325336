#include "shell/tutorial.h"

#include <string>

#include "common/game_folder.h"
#include "common/text_table.h"
#include "field/level.h"
#include "field/moves.h"
#include "persist/saved_game.h"
#include "shell/menu_tree.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "view/layout.h"
#include "view/view_state.h"

TutorialStep tutorialStep = 0;
DialogHandle tutorialWindow = 0;
bool tutorialNextEnabled = false;

namespace {


const DialogControl tutorialControls[] = {
    {TUTORIAL_TEXT_ITEM, ControlKind::Label, 7, 7, 174, 44, "Tutorial text goes here"},
    {TUTORIAL_NEXT_ITEM, ControlKind::DefaultButton, 129, 51, 52, 14, ">>>"},
};

void SetNextEnabled(bool enabled) {
    tutorialNextEnabled = enabled;
    if (tutorialWindow != 0) EnableDialogItem(tutorialWindow, TUTORIAL_NEXT_ITEM, enabled);
}

void ShowStepText() {
    if (tutorialWindow != 0)
        SetDialogItemText(tutorialWindow, TUTORIAL_TEXT_ITEM, GetText(FIRST_TUTORIAL_TEXT + tutorialStep));
}

void TutorialDialogProc(DialogHandle, DialogEvent event, int controlId) {
    if (event != DialogEvent::Command) return;
    // Enter and Escape advance like ">>>", but only where ">>>" may be
    // pressed: a step that waits for its tasks, or the end of a tutorial
    // part, is not skipped by a key.
    const bool key = controlId == DIALOG_OK || controlId == DIALOG_CANCEL;
    if (controlId == TUTORIAL_NEXT_ITEM || (key && tutorialNextEnabled)) NextTutorialStep();
}

void ClearTask(CellIndex cell, CellState taskBit) {
    CellState& s = state[static_cast<std::size_t>(cell)];
    s = static_cast<CellState>(s & ~(taskBit | STATE_TUTORIAL_FRAME));
    if (TutorialTasksDone()) SetNextEnabled(true);
}

}  // namespace

const DialogTemplate tutorialTemplate = {
    "", 188, 71, DialogFrame::Popup, tutorialControls, int(sizeof(tutorialControls) / sizeof(tutorialControls[0])),
};

std::filesystem::path TutorialPositionPath(TutorialStep step) {
    return gameDirectory / ("tutorial/tutorial" + std::to_string(step) + ".sav");
}

void StartTutorial(TutorialStep first) {
    // A window is opened whenever none exists, also in tutorial mode: a
    // tutorial position loaded as a saved game is in that mode without one.
    if (tutorialWindow == 0) {
        tutorialWindow = OpenModelessDialog(tutorialTemplate, TutorialDialogProc);
        refreshTutorialText = ShowStepText;
    }
    gameMode = MODE_TUTORIAL;
    tutorialStep = first - 1;
    NextTutorialStep();
}

void NextTutorialStep() {
    tutorialStep += 1;
    if (tutorialStep < 0 || tutorialStep >= TUTORIAL_STEPS) {
        EndTutorial();
        return;
    }
    const auto step = static_cast<std::size_t>(tutorialStep);
    // The loader shows its own message when the file is missing or refused.
    if (hasPosition[step] && !LoadGameFromFile(TutorialPositionPath(tutorialStep))) {
        EndTutorial();
        return;
    }
    gameMode = MODE_TUTORIAL;
    ShowStepText();
    SetNextEnabled(nextEnabled[step]);
    DockTutorialWindow();
    highlightPossibleBombs = true;
    showFrames2D = true;
    SetCommandChecked(CMD_HIGHLIGHT_POSSIBLE_BOMBS, true);
    SetCommandChecked(CMD_FRAMES_2D, true);
}

void EndTutorial() {
    CloseTutorialWindow();
    tutorialStep = 0;
    RestartLevel();
}

bool TutorialTasksDone() {
    for (const CellState s : state)
        if ((s & STATE_TASK_MASK) != 0) return false;
    return true;
}

void TutorialHover() {
    if (!IsCellIndex(hoveredCell)) return;
    if ((state[static_cast<std::size_t>(hoveredCell)] & STATE_TASK_HOVER) == 0) return;
    ClearTask(hoveredCell, STATE_TASK_HOVER);
}

bool TutorialClickAllowed(CellState taskBit) {
    if (!IsCellIndex(hoveredCell)) return true;
    if ((state[static_cast<std::size_t>(hoveredCell)] & taskBit) == 0) {
        ShowTextMessage(GetText(TEXT_NOT_THIS_TASK));
        return false;
    }
    ClearTask(hoveredCell, taskBit);
    return true;
}

void DockTutorialWindow() {
    if (tutorialWindow == 0) return;
    const ScreenRect main = MainWindowRect();
    MoveDialog(tutorialWindow, main.left, main.bottom);
}

void CloseTutorialWindow() {
    if (tutorialWindow == 0) return;
    DestroyDialog(tutorialWindow);
    tutorialWindow = 0;
    refreshTutorialText = nullptr;
}
