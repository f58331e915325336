// The tutorial: numbered steps, each a text in a small window docked below
// the main window and maybe a prepared position whose marked cells are the
// player's tasks. Three menu entries start it at different steps.
//
// A task is a result on the board, not a click: a cell marked to open is
// done once it is open (by a click or by a chord), a cell marked to right-
// click once its mark has moved on to a flag (or from a flag to a question
// mark), an open number marked with both buttons once a real chord on it
// has been made. Every move in tutorial mode is made and then judged; a
// move that does nothing the step wants is taken back and the window says
// why in its feedback line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

#include "common/text_table.h"
#include "field/field.h"
#include "field/moves.h"
#include "persist/tutorial_steps.h"
#include "platform/platform.h"

// The window "TUTORIAL": the step text, the feedback line, "<<<", the
// step of its course, "Show answer", "Close" and ">>>" ("Next course" on a
// course's last step). Enter is ">>>", Escape closes the tutorial.
constexpr int TUTORIAL_TEXT_ITEM = 1002;
constexpr int TUTORIAL_FEEDBACK_ITEM = 1003;
constexpr int TUTORIAL_ANSWER_ITEM = 501;
constexpr int TUTORIAL_NEXT_ITEM = 500;
constexpr int TUTORIAL_BACK_ITEM = 502;
constexpr int TUTORIAL_CLOSE_ITEM = 503;
constexpr int TUTORIAL_PROGRESS_ITEM = 1004;
extern const DialogTemplate tutorialTemplate;

// The tutorial as it runs: the step shown, its window and what the window
// shows, the course and the game it stands in for. There is one at a time,
// reached through `theTutorial`.
struct Tutorial {
    TutorialStep step = 0;    // the step shown, 0 ... TUTORIAL_STEPS - 1
    DialogHandle window = 0;  // 0 while no tutorial window exists
    // Whether ">>>" is enabled; Enter and Escape follow it.
    bool nextEnabled = false;
    // The feedback line as shown (empty: none).
    std::string feedback;
    // From StartTutorial until the tutorial is closed (a tutorial position
    // loaded as a saved game is in tutorial mode without a course).
    bool courseRunning = false;
    // The game in play when the tutorial began, brought back when it is closed.
    std::string gameBefore;
    // Each step's board as it was shown, for "<<<".
    std::map<TutorialStep, std::string> boardsShown;
};
extern Tutorial theTutorial;

// Opens the window unless it exists, enters tutorial mode and shows step
// first.
void StartTutorial(TutorialStep first);
// The next step: its position, text, button and the view options it needs.
// Past the last step, or when a position cannot be loaded, the tutorial ends.
void NextTutorialStep();
// Back to the step before in the same course, on its board as it was shown.
void PreviousTutorialStep();
// Closes the window and brings back the game played before the tutorial.
void EndTutorial();
// Enter and Escape in the main window while a course runs act as in the
// tutorial's window (the board takes the keyboard with every click).
// Whether the key was the tutorial's.
bool TutorialTakesKey(Key key);
// No cell carries a task.
bool TutorialTasksDone();
// The pointer has moved in tutorial mode: a look-here task on hoveredCell
// is done.
void TutorialHover();
// The move on cell has just been made; before holds the states it found.
// Takes it and ticks off the tasks it did, or refuses it with a feedback
// line (the caller puts the board back).
bool TutorialJudgesMove(CellIndex cell, MoveKind kind, const std::vector<CellState>& before);
// "Show answer": frames what the step wants (the cells of its tasks, or on a
// board to solve alone one sure move and the numbers that prove it).
void ShowTutorialAnswer();
// Hangs the window below the main window's bottom-left corner.
void DockTutorialWindow();
// Destroys the window and forgets it; a new level calls this.
void CloseTutorialWindow();
// Help > How to play: the reference of menus and options as one page.
void ShowHowToPlay();

std::filesystem::path TutorialPositionPath(TutorialStep step);
