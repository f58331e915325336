#include "view/board_cursor.h"
#include "field/game.h"
#include "view/board_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/view/view_fixture.h"
#include "view/layout.h"

namespace {

CellCoord Coord(std::vector<int32_t> values) {
    CellCoord c{};
    std::copy(values.begin(), values.end(), c.begin());
    return c;
}

FieldShape Shape(std::vector<int32_t> sizes) {
    FieldShape shape;
    shape.dimCount = int32_t(sizes.size());
    std::copy(sizes.begin(), sizes.end(), shape.sizes.begin());
    ComputeStrides(shape);
    return shape;
}

TEST(BoardCursor, ModifiersChooseTheTableLevel) {
    struct Case {
        bool shift, ctrl, alt;
        int level;
    };
    const Case cases[] = {{false, false, false, 0},
                          {true, false, false, 1},
                          {false, true, false, 2},
                          {false, false, true, 3},
                          {true, true, false, 4}};
    for (const Case& c : cases) EXPECT_EQ(CursorLevel({Key::Right, c.shift, c.ctrl, c.alt}), c.level);
}

// Steps on 2-D, 4-D and 10-D shapes: within a table, into the next table,
// at the board's edge, and through the higher table levels.
TEST(BoardCursor, StepsCrossTablesTheWayTheyLie) {
    struct Case {
        std::vector<int32_t> sizes;
        std::vector<int32_t> from;
        BoardAxis axis;
        int level, direction;
        std::vector<int32_t> to;  // the same as from: it stays
    };
    const BoardAxis A = BoardAxis::Across, D = BoardAxis::Down;
    const Case cases[] = {
        {{8, 8}, {3, 4}, A, 0, +1, {4, 4}},
        {{8, 8}, {3, 4}, D, 0, -1, {3, 3}},
        {{8, 8}, {7, 4}, A, 0, +1, {7, 4}},                    // the right edge
        {{8, 8}, {0, 0}, D, 0, -1, {0, 0}},                    // the top edge
        {{8, 8}, {3, 4}, A, 1, +1, {3, 4}},                    // no tables to step through
        {{4, 4, 3, 3}, {3, 1, 0, 2}, A, 0, +1, {0, 1, 1, 2}},  // into the table to the right
        {{4, 4, 3, 3}, {0, 1, 1, 2}, A, 0, -1, {3, 1, 0, 2}},  // and back
        {{4, 4, 3, 3}, {2, 3, 1, 0}, D, 0, +1, {2, 0, 1, 1}},  // into the table below
        {{4, 4, 3, 3}, {3, 3, 2, 2}, A, 0, +1, {3, 3, 2, 2}},  // the board's last cell
        {{4, 4, 3, 3}, {2, 1, 0, 0}, A, 1, +1, {2, 1, 1, 0}},  // Shift: a whole table on
        {{4, 4, 3, 3}, {2, 1, 2, 0}, A, 1, +1, {2, 1, 2, 0}},  // the last table of the row
        {{4, 4, 3}, {1, 3, 0}, D, 0, +1, {1, 3, 0}},           // 3-D: the tables stand in one row
        {{3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, {2, 0, 2, 0, 2, 0, 0, 0, 0, 0}, A, 0, +1, {0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
        {{3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, {0, 0, 0, 0, 0, 0, 0, 0, 2, 1}, D, 4, +1, {0, 0, 0, 0, 0, 0, 0, 0, 2, 2}},
        {{3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 2}, D, 4, +1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
        {{3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, {0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, A, 3, -1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CellCoord coord = Coord(c.from);
        const bool moved = StepCursor(Shape(c.sizes), coord, c.axis, c.level, c.direction);
        EXPECT_EQ(coord, Coord(c.to)) << "from " << ::testing::PrintToString(c.from);
        EXPECT_EQ(moved, c.from != c.to);
    }
}

// On the laid-out board a plain arrow lands on the nearest cell in its
// direction on the same row (or column) of the screen, for every cell.
TEST(BoardCursor, PlainArrowsStepToTheNeighbourOnTheScreen) {
    for (const std::vector<int32_t>& sizes :
         {std::vector<int32_t>{5, 4}, {3, 2, 3, 2}, {2, 3, 2, 2, 3}, {2, 2, 2, 2, 2, 2}}) {
        InstallShape(sizes, 4);
        for (CellIndex cell = 0; cell < theGame.shape.cellCount; ++cell) {
            for (const BoardAxis axis : {BoardAxis::Across, BoardAxis::Down}) {
                for (const int direction : {-1, +1}) {
                    // The nearest cell that way on the same line of the screen.
                    const auto along = [&](CellIndex k) {
                        return axis == BoardAxis::Across ? theView.layout.cellX[size_t(k)]
                                                         : theView.layout.cellY[size_t(k)];
                    };
                    const auto across = [&](CellIndex k) {
                        return axis == BoardAxis::Across ? theView.layout.cellY[size_t(k)]
                                                         : theView.layout.cellX[size_t(k)];
                    };
                    CellIndex expected = cell;
                    for (CellIndex k = 0; k < theGame.shape.cellCount; ++k) {
                        if (across(k) != across(cell) || (along(k) - along(cell)) * direction <= 0) continue;
                        if (expected == cell || (along(k) - along(expected)) * direction < 0) expected = k;
                    }
                    CellCoord coord = IndexToCoord(cell);
                    StepCursor(theGame.shape, coord, axis, 0, direction);
                    EXPECT_EQ(CoordToIndex(coord), expected)
                        << "shape of " << sizes.size() << " dimensions, cell " << cell;
                }
            }
        }
    }
}

}  // namespace
