/*
 * Checks the geometry of the field kept in the program-wide theGame: strides, the conversion
 * between index and coordinates, the walk over the box around a cell, and the win condition. The
 * tests share that one object, so each installs its own shape before it looks at anything. The box
 * walk is compared with plainer walks by whole lists, so a different order of the cells fails as
 * well as a missing one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "field/field.h"
#include "field/game.h"
#include "field/literal_level.h"
#include "recorder.h"

namespace {

// Dimensions not listed get size 1, which leaves the cell count unchanged and lets loops run over
// MAX_DIMS. ComputeShape comes last because it derives strides, counts and arrays from the sizes.
void SetShape(const std::vector<int32_t>& sizes) {
    theGame.shape.dimCount = static_cast<int32_t>(sizes.size());
    theGame.shape.sizes.fill(1);
    for (std::size_t d = 0; d < sizes.size(); ++d) theGame.shape.sizes[d] = sizes[d];
    ComputeShape();
}

TEST(FieldStore, TenByTenStridesAndIndex) {
    // A wrong value put in beforehand, so that the 100 expected below proves the count was set
    // anew.
    theGame.counters.closedCount = 5;
    SetShape({10, 10});
    // A stride is the product of the sizes before it: 1, 10, then 10 * 10 = 100, which the size-1
    // dimensions leave as it is. Cell (3, 7) is therefore 3 * 1 + 7 * 10 = 73.
    const std::array<int32_t, MAX_DIMS> strides{1, 10, 100, 100, 100, 100, 100, 100, 100, 100};
    EXPECT_EQ(theGame.shape.strides, strides);
    EXPECT_EQ(theGame.shape.cellCount, 100);
    EXPECT_EQ(theGame.counters.closedCount, 100);
    EXPECT_EQ(theGame.content.size(), 100u);
    EXPECT_EQ(theGame.state.size(), 100u);
    EXPECT_EQ(CoordToIndex(CellCoord{3, 7, 0, 0, 0, 0, 0, 0, 0, 0}), 73);
    EXPECT_EQ(IndexToCoord(73), (CellCoord{3, 7, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(FieldStore, ComputeShapeClearsBothArrays) {
    SetShape({4, 4});
    theGame.content[5] = CONTENT_BOMB;
    theGame.state[5] = STATE_FLAG;
    // The same shape again: the arrays keep their length, so merely resizing them would leave the
    // bomb and the flag in place.
    SetShape({4, 4});
    EXPECT_EQ(theGame.content[5], 0);
    EXPECT_EQ(theGame.state[5], 0);
}

TEST(FieldStore, IndicesOutsideTheFieldAreNoCell) {
    SetShape({6, 5, 3});
    EXPECT_EQ(IndexToCoord(-1), NoCellCoord());
    EXPECT_EQ(IndexToCoord(theGame.shape.cellCount), NoCellCoord());
    EXPECT_EQ(CoordToIndex(NoCellCoord()), NO_CELL);
    EXPECT_FALSE(IsCellIndex(-1));
    EXPECT_FALSE(IsCellIndex(NO_CELL));
    EXPECT_FALSE(IsCellIndex(theGame.shape.cellCount));
    EXPECT_TRUE(IsCellIndex(theGame.shape.cellCount - 1));
}

TEST(FieldStore, NextCoordKeepsStepWithTheIndex) {
    for (const auto& sizes : std::vector<std::vector<int32_t>>{{3, 4}, {2, 1, 3}, {3, 3, 3, 3, 3, 3, 3, 3, 3, 2}}) {
        SetShape(sizes);
        CellCoord c{};
        int32_t index = 0;
        do {
            ASSERT_EQ(CoordToIndex(c), index);
            ASSERT_EQ(IndexToCoord(index), c);
            ++index;
        } while (NextCoord(c));
        EXPECT_EQ(index, theGame.shape.cellCount);
        // The step past the last cell returns false and leaves the last dimension at its size; for
        // {3, 4} that is coordinate 1 in the tenth dimension.
        EXPECT_EQ(c[MAX_DIMS - 1], theGame.shape.sizes[MAX_DIMS - 1]);
    }
}

int BoxCount(const CellCoord& centre) {
    int count = 0;
    // Starts below index 0, so that a box beginning at the first cell passes the order check.
    CellIndex last = -1;
    ForEachInBox(centre, [&](CellIndex k) {
        EXPECT_GT(k, last) << "the walk goes in increasing index order";
        last = k;
        ++count;
    });
    EXPECT_EQ(BoxCellCount(BoxAround(centre)), count) << "the count agrees with the walk";
    return count;
}

TEST(FieldStore, BoxIsClippedAtTheBorders) {
    SetShape({5, 4});
    // A corner keeps two cells along each dimension, 2 * 2 = 4; a border cell keeps 2 * 3 = 6, an
    // inner one 3 * 3 = 9. Inside ten dimensions the box has 3^10 = 59049 cells.
    EXPECT_EQ(BoxCount({0, 0}), 4);
    EXPECT_EQ(BoxCount({4, 3}), 4);
    EXPECT_EQ(BoxCount({2, 0}), 6);
    EXPECT_EQ(BoxCount({0, 2}), 6);
    EXPECT_EQ(BoxCount({2, 2}), 9);
    SetShape({3, 3, 3});
    EXPECT_EQ(BoxCount({1, 1, 1}), 27);
    SetShape({3, 3, 3, 3, 3, 3, 3, 3, 3, 3});
    EXPECT_EQ(BoxCount({1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), 59049);
}

TEST(FieldStore, BoxHoldsExactlyTheCellsWithinOneStep) {
    SetShape({4, 3, 5});
    // The centre touches a border in the first and third dimensions, so the box is 2 * 3 * 2 = 12
    // cells.
    const CellCoord centre{3, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<CellIndex> walked;
    ForEachInBox(centre, [&](CellIndex k) { walked.push_back(k); });
    std::vector<CellIndex> expected;
    CellCoord c{};
    CellIndex i = 0;
    do {
        bool near = true;
        for (int d = 0; d < MAX_DIMS; ++d) near = near && c[d] - centre[d] <= 1 && centre[d] - c[d] <= 1;
        if (near) expected.push_back(i);
        ++i;
    } while (NextCoord(c));
    EXPECT_EQ(walked, expected);
}

// The stride walk against the literal one: the same cells in the same order,
// for every centre of small shapes (borders, size-1 dimensions, a single
// cell) and for a spread of centres of the 10-dimensional level.
TEST(FieldStore, StrideWalkVisitsWhatTheLiteralWalkVisits) {
    const std::vector<std::vector<int32_t>> shapes = {
        {1, 1}, {5, 4}, {1, 7}, {7, 1}, {3, 1, 4}, {2, 2, 2, 2, 2}, {3, 1, 1, 3, 1, 2}, {4, 4, 3, 3, 3, 3, 3, 3, 3, 3}};
    for (const std::vector<int32_t>& sizes : shapes) {
        SetShape(sizes);
        // The last shape has 4 * 4 * 3^8 = 104976 cells, so a step of 997 tries 106 centres. 997
        // shares no factor with 4 or 3, which keeps the low coordinates changing from one centre
        // to the next.
        const CellIndex step = theGame.shape.cellCount > 1000 ? 997 : 1;
        for (CellIndex centre = 0; centre < theGame.shape.cellCount; centre += step) {
            const CellCoord c = IndexToCoord(centre);
            std::vector<CellIndex> literal, strided;
            LiteralForEachInBox(theGame.shape, c, [&](CellIndex k) { literal.push_back(k); });
            ForEachInBox(c, [&](CellIndex k) { strided.push_back(k); });
            ASSERT_EQ(strided, literal) << "shape of " << sizes.size() << " dimensions, centre " << centre;
        }
    }
}

TEST(FieldStore, AllBombsCountsAsWonBeforeAnyMove) {
    // With a bomb in each of the nine cells there is no safe cell left to open.
    InstallTestField({3, 3}, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_TRUE(IsWon());
}

TEST(FieldStore, WonOnceEverySafeCellIsOpenHoweverManyBombsExploded) {
    // In the three winning states set below, closed plus exploded cells make 2, the number of
    // bombs: 2 + 0, 1 + 1 and 0 + 2.
    InstallTestField({3, 1}, {0, 2});
    EXPECT_FALSE(IsWon());
    theGame.counters.closedCount = 2;  // the middle cell open
    EXPECT_TRUE(IsWon());
    theGame.counters.closedCount = 1;
    theGame.counters.explodedCount = 1;
    EXPECT_TRUE(IsWon());
    theGame.counters.closedCount = 0;
    theGame.counters.explodedCount = 2;
    EXPECT_TRUE(IsWon());
}

}  // namespace
