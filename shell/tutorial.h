// The tutorial: 110 steps, each a text in a small window docked below the
// main window and maybe a prepared position whose marked cells are the
// player's tasks. Three menu entries start it at different steps.
#pragma once

#include <cstdint>
#include <filesystem>

#include "common/text_table.h"
#include "field/field.h"
#include "persist/tutorial_steps.h"
#include "platform/platform.h"

using TutorialStep = int32_t;
extern TutorialStep tutorialStep;  // the step shown, 0 ... TUTORIAL_STEPS - 1

// Where the three entries begin.
constexpr TutorialStep BASIC_TUTORIAL_STEP = 0;
constexpr TutorialStep ADVANCED_TUTORIAL_STEP = 31;
constexpr TutorialStep TIPS_FOR_PROS_STEP = 84;

// The window "TUTORIAL": the step text and the ">>>" button.
constexpr int TUTORIAL_TEXT_ITEM = 1002;
constexpr int TUTORIAL_NEXT_ITEM = 500;
extern const DialogTemplate tutorialTemplate;
extern DialogHandle tutorialWindow;  // 0 while no tutorial window exists
// Whether ">>>" is enabled; Enter and Escape follow it.
extern bool tutorialNextEnabled;

// Opens the window unless it exists, enters tutorial mode and shows step
// first.
void StartTutorial(TutorialStep first);
// The next step: its position, text, button and the view options it needs.
// Past the last step, or when a position cannot be loaded, the tutorial ends.
void NextTutorialStep();
// Closes the window and deals a fresh level of the shape shown last.
void EndTutorial();
// No cell carries a task.
bool TutorialTasksDone();
// The pointer has moved in tutorial mode: a look-here task on hoveredCell
// is done.
void TutorialHover();
// The click filter of tutorial mode for a left (STATE_TASK_LEFT) or right
// (STATE_TASK_RIGHT) release over hoveredCell: false, after a message, when
// the cell does not ask for it.
bool TutorialClickAllowed(CellState taskBit);
// Hangs the window below the main window's bottom-left corner.
void DockTutorialWindow();
// Destroys the window and forgets it; a new level calls this.
void CloseTutorialWindow();

std::filesystem::path TutorialPositionPath(TutorialStep step);
