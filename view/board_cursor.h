// The keyboard's cell on the board: arrow keys step it across the nested
// tables the way they lie on the screen.
#pragma once

#include "field/field.h"
#include "platform/platform.h"

// The board's two directions: dimensions 1, 3, 5, ... lie to the right,
// 2, 4, 6, ... downwards (dimension k is index k - 1 of a coordinate).
enum class BoardAxis { Across, Down };

// Which table level an arrow key steps through: plain arrows step from cell
// to cell, Shift from table to table of the 2-D tables (dimensions 3 and
// 4), Ctrl through dimensions 5 and 6, Alt through 7 and 8, Ctrl+Shift
// through 9 and 10.
int CursorLevel(const KeyPress& press);

// One step of coord along axis at table level `level`, forwards (+1) or
// back (-1). At the end of its table the step goes on into the next table
// the way the tables lie on the board, so the cursor crosses from one table
// into the one beside it; at the edge of the board it stays. True when the
// cursor moved.
bool StepCursor(const FieldShape& shape, CellCoord& coord, BoardAxis axis, int level, int direction);
