// The board's version against the cell arrays themselves, on the null
// platform: through a game played by the window's own handlers (moves,
// marks, chords, an explosion, a load, a new game, the editor and the
// tutorial), the version moves exactly when the arrays change, and the
// frame's signature exactly when the one that reads the arrays does.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/game_folder.h"
#include "field/field.h"
#include "field/game.h"
#include "field/hooks.h"
#include "field/level.h"
#include "field/moves.h"
#include "persist/saved_game.h"
#include "persist/tutorial_steps.h"
#include "platform/null/null_platform.h"
#include "shell/main_window.h"
#include "shell/tutorial.h"
#include "tests/persist/persist_test_support.h"
#include "view/board_view.h"
#include "view/layout.h"
#include "view/painter.h"
#include "view/view_state.h"
#include "view/window_fit.h"

namespace {

// A 6 x 5 field: bombs at [1,1], [3,4] and [6,5]; [2,1] and [4,3] show a 1.
constexpr int32_t WIDTH = 6;
// An index counts from 0 along the rows while the header's [x,y] counts from 1, so index = (x - 1)
// + (y - 1) * WIDTH: [3,4] gives 2 + 3 * 6 = 20, and [6,5] gives 29, the last of the 30 cells.
constexpr CellIndex BOMB_CORNER = 0, BOMB_MIDDLE = 2 + 3 * WIDTH, BOMB_FAR = 5 + 4 * WIDTH;
constexpr CellIndex ONE_BY_CORNER = 1, ONE_BY_MIDDLE = 3 + 2 * WIDTH, PLAIN_CLOSED = 4 + 4 * WIDTH;

// At namespace scope because the steps are captureless lambdas; SetUp assigns it before a step
// saves or loads.
std::filesystem::path savedGame;

// The pointer's place in the window over the cell.
int32_t X(CellIndex cell) { return theView.layout.cellX[std::size_t(cell)] - theView.fit.scrollX + 1; }
int32_t Y(CellIndex cell) { return theView.layout.cellY[std::size_t(cell)] - theView.fit.scrollY + 1; }

// X() already lies one pixel inside the cell's left edge, so a nudge of 1 lands two pixels in: a
// real pointer move that stays over the same cell.
void PointAt(CellIndex cell, int32_t nudge = 0) {
    nullPlatform.pointerInClientArea = true;
    nullPlatform.pointerX = X(cell) + nudge;
    nullPlatform.pointerY = Y(cell);
    // The platform's pointer is set before the handler runs, so the event and the platform agree
    // on the position.
    HandleMouseMove(nullPlatform.pointerX, nullPlatform.pointerY);
}
void Click(MouseButton button, CellIndex cell) {
    PointAt(cell);
    HandleButtonDown(button, X(cell), Y(cell));
    HandleButtonUp(button, X(cell), Y(cell));
}
// Both buttons are down before either is released; two Click calls in a row would never hold them
// together.
void Chord(CellIndex cell) {
    PointAt(cell);
    HandleButtonDown(MouseButton::Left, X(cell), Y(cell));
    HandleButtonDown(MouseButton::Right, X(cell), Y(cell));
    HandleButtonUp(MouseButton::Left, X(cell), Y(cell));
    HandleButtonUp(MouseButton::Right, X(cell), Y(cell));
}
// The lowest-numbered cell that has all the given bits set, whatever other bits it carries, or
// NO_CELL if there is none.
CellIndex FirstWith(CellState bits) {
    for (CellIndex i = 0; i < theGame.shape.cellCount; ++i)
        if ((theGame.state[std::size_t(i)] & bits) == bits) return i;
    return NO_CELL;
}

struct Step {
    const char* what;
    // A plain function pointer, so a lambda here can't capture. A failed ASSERT inside one leaves
    // only that lambda, and the test loop still makes its comparisons.
    void (*act)();
    bool boardChanges;  // guards the table: the step does what it says
};

// In this order, each on the board the steps before it left.
const Step steps[] = {
    {"the pointer onto a closed cell", [] { PointAt(PLAIN_CLOSED); }, false},
    {"open a number", [] { Click(MouseButton::Left, ONE_BY_CORNER); }, true},
    {"the pointer moves within its cell", [] { PointAt(ONE_BY_CORNER, 1); }, false},
    {"a click on an open cell", [] { Click(MouseButton::Left, ONE_BY_CORNER); }, false},
    {"flag", [] { Click(MouseButton::Right, BOMB_CORNER); }, true},
    {"save the game", [] { ASSERT_TRUE(SaveGameToFile(savedGame)); }, false},
    {"chord with its flags", [] { Chord(ONE_BY_CORNER); }, true},
    {"open a second number", [] { Click(MouseButton::Left, ONE_BY_MIDDLE); }, true},
    {"chord without its flag", [] { Chord(ONE_BY_MIDDLE); }, false},
    {"question mark", [] { Click(MouseButton::Right, BOMB_CORNER); }, true},
    {"plain again", [] { Click(MouseButton::Right, BOMB_CORNER); }, true},
    {"explosion", [] { Click(MouseButton::Left, BOMB_MIDDLE); }, true},
    {"the pointer onto the open number", [] { PointAt(ONE_BY_MIDDLE); }, true},
    {"load the saved game", [] { ASSERT_TRUE(LoadGameFromFile(savedGame)); }, true},
    {"new game", [] { CreateLevel(startupLevel); }, true},
    {"editor on", [] { ToggleEditorCommand(); }, false},
    {"editor: a task frame",
     [] {
         // The pointer move and the key share one step, so the comparison spans both.
         PointAt(BOMB_FAR);
         HandleCharacter(U'm');
     },
     true},
    {"editor: a key without a task", [] { HandleCharacter(U'q'); }, false},
    {"editor off", [] { ToggleEditorCommand(); }, false},
    {"tutorial", [] { StartTutorial(8); }, true},
    {"tutorial: the answer shown", [] { ShowTutorialAnswer(); }, true},
    {"tutorial: the answer shown again", [] { ShowTutorialAnswer(); }, false},
    {"tutorial: a task done",
     [] {
         // The cell depends on the tutorial step loaded, so it is looked up when the step runs.
         const CellIndex task = FirstWith(STATE_TASK_LEFT);
         // Stops before Click would use NO_CELL as an index into the layout.
         ASSERT_NE(task, NO_CELL);
         Click(MouseButton::Left, task);
     },
     true},
    {"tutorial: next step", [] { NextTutorialStep(); }, true},
    {"tutorial ends", [] { EndTutorial(); }, true},
};

class BoardVersionTest : public GameFolderTest {
protected:
    // The order matters: the base class comes first, the hooks are filled before computeLayout is
    // called through them, and the tutorial files are copied before they are read.
    void SetUp() override {
        GameFolderTest::SetUp();
        ResetNullPlatform();
        FillGameHooks();
        std::filesystem::copy(std::filesystem::path(KALVENTIS_DATA_DIR) / "tutorial", folder / "tutorial",
                              std::filesystem::copy_options::recursive);
        ASSERT_TRUE(ReadTutorialSteps());
        savedGame = folder / "kept.sav";
        // One entry per cell, 6 * 5 = 30, in the same index order as the constants above.
        std::vector<bool> bombs(size_t(WIDTH * 5), false);
        for (CellIndex k : {BOMB_CORNER, BOMB_MIDDLE, BOMB_FAR}) bombs[size_t(k)] = true;
        MakeField(WIDTH, 5, bombs);
        theGame.mode = MODE_PLAY;
        theGame.levelId = 0;
        theView.hoveredCell = NO_CELL;
        theView.hoverFromKeyboard = false;
        // Last, once the field exists: X() and Y() read the cell positions from the layout.
        gameHooks.computeLayout();
    }
};

TEST_F(BoardVersionTest, MovesExactlyWhenTheCellArraysChange) {
    for (const Step& step : steps) {
        // Full copies, since the step changes the arrays in place.
        const std::vector<CellContent> contentBefore = theGame.content;
        const std::vector<CellState> stateBefore = theGame.state;
        const uint64_t versionBefore = BoardVersion();
        const FrameInputs inputsBefore = CurrentFrameInputs();
        const uint64_t signatureBefore = FrameSignature(inputsBefore);
        // Must be taken before the step: it reads the live arrays, so the old inputs alone would
        // not bring back the old value.
        const uint64_t readingBefore = BoardReadingSignature(inputsBefore);
        step.act();
        const bool arraysChanged = theGame.content != contentBefore || theGame.state != stateBefore;
        EXPECT_EQ(arraysChanged, step.boardChanges) << step.what;
        // Checks both directions: a change without a new version fails, and so does a new version
        // without a change.
        EXPECT_EQ(BoardVersion() != versionBefore, arraysChanged) << step.what;
        const FrameInputs inputs = CurrentFrameInputs();
        // Compares whether each signature moved, not their values. A step that leaves the cells
        // alone may still move both, for instance through the hovered cell.
        EXPECT_EQ(FrameSignature(inputs) != signatureBefore, BoardReadingSignature(inputs) != readingBefore)
            << step.what;
    }
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return RunWithProgramTexts();
}
