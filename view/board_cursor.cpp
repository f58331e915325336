#include "view/board_cursor.h"

int CursorLevel(const KeyPress& press) {
    if (press.ctrl && press.shift) return 4;
    if (press.alt) return 3;
    if (press.ctrl) return 2;
    if (press.shift) return 1;
    return 0;
}

bool StepCursor(const FieldShape& shape, CellCoord& coord, BoardAxis axis, int level, int direction) {
    // The dimensions of one direction, innermost first: stepping one of them
    // past its end starts it again and carries into the next, as an
    // odometer does, which is where the next table lies on the board.
    const CellCoord before = coord;
    for (int dim = 2 * level + (axis == BoardAxis::Down ? 1 : 0); dim < shape.dimCount; dim += 2) {
        int32_t& value = coord[std::size_t(dim)];
        const int32_t size = shape.sizes[std::size_t(dim)];
        value += direction;
        if (value >= 0 && value < size) return true;
        value = direction > 0 ? 0 : size - 1;
    }
    coord = before;
    return false;
}
