#include "shell/keyboard_play.h"

#include "common/command_ids.h"
#include "field/game.h"
#include "field/game_end.h"
#include "field/moves.h"
#include "shell/main_window.h"
#include "shell/menus.h"
#include "shell/tutorial.h"
#include "view/board_cursor.h"
#include "view/board_view.h"
#include "view/layout.h"
#include "view/painter.h"
#include "view/view_state.h"
#include "view/window_fit.h"

namespace {

// The cell the keys act on: the cursor's, or the pointer's where the
// keyboard has not moved yet.
CellIndex KeyCell() { return IsCellIndex(theView.hoveredCell) ? theView.hoveredCell : NO_CELL; }

// The cursor on cell: hovered as the pointer would hover it (the coordinate
// item, the highlight and the tutorial's look-here tasks follow), and in
// view.
void PutCursorOn(CellIndex cell) {
    theView.hoveredCoord = IndexToCoord(cell);
    theView.hoveredCell = cell;
    theView.hoverFromKeyboard = true;
    ScrollToShow(cell);
    if (theGame.mode == MODE_TUTORIAL) TutorialHover();
    previousHovered = cell;
    UpdateHover();
    UpdateCoordinateItem();
}

bool MoveCursor(const KeyPress& press, BoardAxis axis, int direction) {
    const CellIndex from = KeyCell();
    // The first arrow shows the cursor where the keys would act.
    if (from == NO_CELL || !theView.hoverFromKeyboard) {
        PutCursorOn(from == NO_CELL ? 0 : from);
        return true;
    }
    CellCoord coord = IndexToCoord(from);
    if (StepCursor(theGame.shape, coord, axis, CursorLevel(press), direction)) PutCursorOn(CoordToIndex(coord));
    return true;
}

// A move made as the buttons make it, so every mode (the tutorial's tasks,
// the editor) judges it the same way; the cursor appears first where there
// is none.
template <typename Press, typename Release>
bool MoveAtCursor(Press press, Release release) {
    const CellIndex cell = KeyCell();
    if (cell == NO_CELL) {
        PutCursorOn(0);
        return true;
    }
    theView.hoverFromKeyboard = true;
    press();
    release(cell);
    return true;
}

}  // namespace

bool HandleBoardKey(const KeyPress& press) {
    const bool plain = !press.ctrl && !press.alt && !press.shift;
    if (plain && press.key == LetterKey('P')) {
        PauseGame(!theGame.paused);
        return true;
    }
    if (plain && press.key == LetterKey('L')) {
        HandleCommand(CMD_NEIGHBOURHOOD_LENS);
        return true;
    }
    // The board is hidden: no key may move on it until the game goes on.
    if (theGame.paused) return false;
    if (press.ctrl && !press.alt && (press.key == Key::Plus || press.key == Key::Minus)) {
        StepTileSize(press.key == Key::Plus ? +1 : -1);
        return true;
    }
    // Keys with Ctrl alone belong to the menus (Ctrl+S, Ctrl+O), except the
    // arrows of the 5-D and 6-D tables.
    switch (press.key) {
        case Key::Left: return MoveCursor(press, BoardAxis::Across, -1);
        case Key::Right: return MoveCursor(press, BoardAxis::Across, +1);
        case Key::Up: return MoveCursor(press, BoardAxis::Down, -1);
        case Key::Down: return MoveCursor(press, BoardAxis::Down, +1);
        case Key::PageUp: ScrollByPages(0, -1); return true;
        case Key::PageDown: ScrollByPages(0, +1); return true;
        case Key::Home: ScrollByPages(-1, 0); return true;
        case Key::End: ScrollByPages(+1, 0); return true;
        default: break;
    }
    if (press.ctrl || press.alt) return false;
    const Key key = press.key;
    if (key == Key::Space) return MoveAtCursor(LeftButtonDown, LeftButtonUp);
    if (key == Key::Menu || key == LetterKey('F'))
        return MoveAtCursor(RightButtonDown, [](CellIndex cell) { (void)RightButtonUp(cell); });
    // In a tutorial course Enter is the course's ">>>".
    if ((key == Key::Enter && theGame.mode != MODE_TUTORIAL) || key == LetterKey('C'))
        return MoveAtCursor(MiddleButtonDown, MiddleButtonUp);
    return false;
}
