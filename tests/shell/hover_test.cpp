// The hover on the null platform: only the cell under the pointer's real
// place is hovered, framed and highlighted, after a new level too, and the
// coordinate item follows it (the progress caption goes once the level is
// shown).
#include <gtest/gtest.h>

#include <string>

#include "common/text_table.h"
#include "field/game.h"
#include "field/level.h"
#include "field/moves.h"
#include "persist/startup.h"
#include "platform/null/null_platform.h"
#include "shell/main_window.h"
#include "shell/menu_tree.h"
#include "shell/menus.h"
#include "view/board_view.h"
#include "view/layout.h"
#include "view/painter.h"
#include "view/window_fit.h"

namespace {

bool AnyHighlight() {
    for (const CellState s : theGame.state)
        if ((s & STATE_HIGHLIGHT) != 0) return true;
    return false;
}

class Hover : public testing::Test {
protected:
    void SetUp() override {
        ResetNullPlatform();
        SetStartValues();
        FillGameHooks();
        nullPlatform.pointerInClientArea = false;
    }
};

// A new level with the pointer away from the board (on the menu that chose
// it): no cell is hovered, none highlighted, and the coordinate item is
// empty, not cell 0's and not the progress caption.
TEST_F(Hover, ANewLevelHoversNoCellUnlessThePointerIsOnOne) {
    EXPECT_EQ(theView.hoveredCell, NO_CELL) << "before the pointer has moved";
    CreateLevel(startupLevel);
    EXPECT_EQ(theView.hoveredCell, NO_CELL);
    EXPECT_FALSE(AnyHighlight());
    EXPECT_EQ(CommandCaption(CMD_COORDINATE), "");

    // The pointer on the board: the new level hovers the cell it is on.
    const CellIndex cell = theGame.shape.cellCount - 1;
    nullPlatform.pointerInClientArea = true;
    nullPlatform.pointerX = theView.layout.cellX[std::size_t(cell)] + 1 - theView.fit.scrollX;
    nullPlatform.pointerY = theView.layout.cellY[std::size_t(cell)] + 1 - theView.fit.scrollY;
    CreateLevel(startupLevel);
    EXPECT_EQ(theView.hoveredCell, cell);
    EXPECT_EQ(CommandCaption(CMD_COORDINATE), CoordinateItemText());
    EXPECT_NE(CommandCaption(CMD_COORDINATE), "");
}

// A click that opens the hovered cell refreshes the coordinate item at once:
// the number and its closed cells appear without another pointer move.
TEST_F(Hover, TheCoordinateItemFollowsAMoveOnTheHoveredCell) {
    CreateLevel(startupLevel);
    CellIndex closed = NO_CELL;
    for (CellIndex i = 0; i < theGame.shape.cellCount && closed == NO_CELL; ++i)
        if ((theGame.state[std::size_t(i)] & STATE_OPENED) == 0 && theGame.content[std::size_t(i)] != CONTENT_BOMB &&
            theGame.content[std::size_t(i)] > 0)
            closed = i;
    ASSERT_NE(closed, NO_CELL);
    const int32_t x = theView.layout.cellX[std::size_t(closed)] + 1 - theView.fit.scrollX;
    const int32_t y = theView.layout.cellY[std::size_t(closed)] + 1 - theView.fit.scrollY;
    HandleMouseMove(x, y);
    const std::string before = CommandCaption(CMD_COORDINATE);
    HandleButtonDown(MouseButton::Left, x, y);
    HandleButtonUp(MouseButton::Left, x, y);
    ASSERT_NE(theGame.state[std::size_t(closed)] & STATE_OPENED, 0);
    EXPECT_NE(CommandCaption(CMD_COORDINATE), before);
    EXPECT_EQ(CommandCaption(CMD_COORDINATE), CoordinateItemText());
    EXPECT_NE(CommandCaption(CMD_COORDINATE).find(GetText(TEXT_BOMBS_WORD)), std::string::npos);
}

}  // namespace
