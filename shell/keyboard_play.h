// Playing without the mouse: the arrows move a cursor over the board, the
// view follows it, and keys make the moves the buttons make.
#pragma once

#include "platform/platform.h"

// Handles a key of keyboard play in the main window; false for a key that
// is not one of them.
//   arrows              the cursor, from cell to cell and on into the next table;
//                       with Shift, Ctrl, Alt or Ctrl+Shift a whole table of
//                       the next level at a time
//   Space               opens the cursor's cell
//   F, the menu key     marks it (a flag, a question mark, nothing)
//   C, Enter            a chord on it (Enter not while a tutorial course runs)
//   PgUp, PgDn          the board a screen up or down; Home, End: left or right
//   P                   pauses the game (the board hidden, the clock still)
//                       and goes on
//   L                   the neighbourhood lens on or off (Options menu)
//   Ctrl+Plus, Ctrl+Minus  the next larger or smaller tile size
bool HandleBoardKey(const KeyPress& press);
