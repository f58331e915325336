#include <gtest/gtest.h>

#include <algorithm>

#include <random>

#include "field/game.h"
#include "tests/view/view_fixture.h"
#include "view/board_view.h"
#include "view/layout.h"

namespace {

CellIndex Cell(std::vector<int32_t> coord) {
    CellCoord c{};
    std::copy(coord.begin(), coord.end(), c.begin());
    return CoordToIndex(c);
}

// 2 to 10 dimensions of at most 20,000 cells, longer sides in fewer
// dimensions.
std::vector<int32_t> RandomShape(std::mt19937& rng) {
    const int dims = 2 + int(rng() % 9);
    std::vector<int32_t> sizes;
    int64_t cells = 1;
    for (int d = 0; d < dims; ++d) {
        int32_t s = 1 + int32_t(rng() % (dims <= 3 ? 12 : dims <= 6 ? 5 : 3));
        if (cells * s > 20000) s = 1;
        sizes.push_back(s);
        cells *= s;
    }
    return sizes;
}

// The positions as the layout rules state them, cell by cell.
std::pair<int64_t, int64_t> LiteralOrigin(CellIndex i) {
    const CellCoord c = IndexToCoord(i);
    const int64_t t = CurrentTileSize(), g = CurrentTileGap(), depth = TableDepth(theGame.shape.dimCount);
    const auto& b = theView.layout.blockSize;
    int64_t x = t * c[0] + depth * g, y = t * c[1] + depth * g;
    for (int k = 1; k < depth; ++k) {
        x += int64_t(c[2 * k]) * b[2 * k - 2];
        y += int64_t(c[2 * k + 1]) * b[2 * k - 1];
    }
    return {x, y};
}

TEST(Layout, TwentyByTenAtSixteenPixels) {
    InstallShape({20, 10}, 4);
    EXPECT_EQ(theView.layout.blockSize[0], 328);
    EXPECT_EQ(theView.layout.blockSize[1], 168);
    EXPECT_EQ(theView.layout.blockSize[2], 336);
    EXPECT_EQ(theView.layout.blockSize[3], 176);
    EXPECT_EQ(theView.layout.boardWidth, 336);
    EXPECT_EQ(theView.layout.boardHeight, 176);
    ASSERT_EQ(theView.layout.cellX.size(), 200u);
    EXPECT_EQ(Cell({3, 7}), 143);
    EXPECT_EQ(theView.layout.cellX[143], 56);
    EXPECT_EQ(theView.layout.cellY[143], 120);

    struct Probe {
        int32_t x, y;
        CellIndex expected;
    };
    const Probe probes[] = {
        {60, 125, 143},      {4, 50, NO_CELL},  {3, 50, NO_CELL},   {6, 50, Cell({0, 2})},     {330, 50, NO_CELL},
        {-100, 50, NO_CELL}, {50, -1, NO_CELL}, {50, 176, NO_CELL}, {100000, 100000, NO_CELL},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(HitTest(p.x, p.y), p.expected) << p.x << "," << p.y;
        EXPECT_EQ(theView.hoveredCell, p.expected);
        EXPECT_EQ(CoordToIndex(theView.hoveredCoord), p.expected);
    }
    HitTest(60, 125);
    EXPECT_EQ(theView.hoveredCoord[0], 3);
    EXPECT_EQ(theView.hoveredCoord[1], 7);
    HitTest(3, 50);
    EXPECT_EQ(theView.hoveredCoord[0], NO_CELL);
}

TEST(Layout, ThreeDimensionsMarginsBetweenTables) {
    InstallShape({6, 8, 5}, 4);
    EXPECT_EQ(theView.layout.blockSize[0], 104);
    EXPECT_EQ(theView.layout.blockSize[1], 136);
    EXPECT_EQ(theView.layout.blockSize[2], 528);
    EXPECT_EQ(theView.layout.blockSize[3], 144);
    EXPECT_EQ(theView.layout.cellX[size_t(Cell({0, 0, 2}))], 216);
    const int32_t y = theView.layout.cellY[size_t(Cell({0, 3, 0}))] + 5;
    for (int32_t x = 212; x <= 215; ++x) EXPECT_EQ(HitTest(x, y), Cell({0, 3, 2})) << x;
    for (int32_t x = 208; x <= 211; ++x) EXPECT_EQ(HitTest(x, y), NO_CELL) << x;
    EXPECT_EQ(HitTest(315, y), NO_CELL);  // the third table's own trailing margin
    EXPECT_EQ(HitTest(311, y), Cell({5, 3, 2}));
}

TEST(Layout, TenDimensionsAtThirtyTwoPixels) {
    InstallShape({4, 4, 3, 3, 3, 3, 3, 3, 3, 3}, 6);
    const int32_t expected[10] = {140, 140, 432, 432, 1308, 1308, 3936, 3936, 11820, 11820};
    for (int d = 0; d < 10; ++d) EXPECT_EQ(theView.layout.blockSize[size_t(d)], expected[d]) << d;
    EXPECT_EQ(theView.layout.boardWidth, 11820);
    for (CellIndex i = 0; i < theGame.shape.cellCount; ++i) {
        ASSERT_LT(theView.layout.cellX[size_t(i)], 32768);
        ASSERT_LT(theView.layout.cellY[size_t(i)], 32768);
        const auto [x, y] = LiteralOrigin(i);
        ASSERT_EQ(theView.layout.cellX[size_t(i)], x);
        ASSERT_EQ(theView.layout.cellY[size_t(i)], y);
    }
}

// The layout is built dimension by dimension; every position must still be
// the one the rules give cell by cell, on any shape, after any earlier one.
TEST(Layout, PositionsOfRandomShapesAreTheLiteralOnes) {
    std::mt19937 rng(11);
    for (int round = 0; round < 60; ++round) {
        InstallShape(RandomShape(rng), TileSizeChoice(rng() % 7));
        ASSERT_EQ(theView.layout.cellX.size(), size_t(theGame.shape.cellCount));
        for (CellIndex i = 0; i < theGame.shape.cellCount; ++i) {
            const auto [x, y] = LiteralOrigin(i);
            ASSERT_EQ(theView.layout.cellX[size_t(i)], x) << "round " << round << " cell " << i;
            ASSERT_EQ(theView.layout.cellY[size_t(i)], y) << "round " << round << " cell " << i;
        }
    }
}

// Positions wider than 16 bits stay exact instead of wrapping.
TEST(Layout, BoardsWiderThanSixteenBits) {
    InstallShape({3000, 2}, 6);
    EXPECT_EQ(theView.layout.boardWidth, 3000 * 32 + 4 * 6);
    const CellIndex last = theGame.shape.cellCount - 1;
    EXPECT_EQ(theView.layout.cellX[size_t(last)], 2999 * 32 + 12);
    EXPECT_EQ(HitTest(theView.layout.cellX[size_t(last)] + 31, theView.layout.cellY[size_t(last)] + 31), last);
    InstallShape({20, 20, 20, 10, 5, 2}, 6);  // 80,000 cells, 6 dimensions
    for (CellIndex i = 0; i < theGame.shape.cellCount; i += 997) {
        const auto [x, y] = LiteralOrigin(i);
        ASSERT_EQ(theView.layout.cellX[size_t(i)], x);
        ASSERT_EQ(theView.layout.cellY[size_t(i)], y);
        ASSERT_EQ(HitTest(int32_t(x), int32_t(y)), i);
    }
    EXPECT_GT(theView.layout.boardWidth, 32767);
}

// Up to six dimensions frames lie one pixel inside each table's box; from
// seven on they are the box itself.
TEST(Layout, FramesOfThreeFiveAndSevenDimensions) {
    InstallShape({6, 8, 5}, 4);
    ASSERT_EQ(theView.layout.frames2D.columns, 5);
    ASSERT_EQ(theView.layout.frames2D.rows, 1);
    EXPECT_EQ(theView.layout.frames2D.At(2, 0), (FrameRect{2 * 104 + 5, 5, 2 * 104 + 5 + 102, 5 + 134}));
    EXPECT_EQ(theView.layout.frames4D.rects.size(), 1u);
    EXPECT_EQ(theView.layout.frames4D.At(0, 0), FrameRect{});

    InstallShape({4, 4, 3, 2, 3, 2}, 3);  // 12-pixel tiles, gap 3
    const auto& b = theView.layout.blockSize;
    ASSERT_EQ(theView.layout.frames4D.columns, 3);
    ASSERT_EQ(theView.layout.frames4D.rows, 2);
    EXPECT_EQ(theView.layout.frames4D.At(2, 1),
              (FrameRect{2 * b[2] + 3 + 1, b[3] + 3 + 1, 2 * b[2] + 3 + b[2] - 1, b[3] + 3 + b[3] - 1}));
    // The 2-D frames describe the top-left 4-D table only.
    ASSERT_EQ(theView.layout.frames2D.rects.size(), 6u);
    for (const FrameRect& f : theView.layout.frames2D.rects) {
        EXPECT_GE(f.left, theView.layout.frames4D.At(0, 0).left);
        EXPECT_LE(f.right, theView.layout.frames4D.At(0, 0).right);
        EXPECT_LE(f.bottom, theView.layout.frames4D.At(0, 0).bottom);
    }
    EXPECT_EQ(theView.layout.frames2D.At(1, 1).left, b[0] + 2 * 3 + 1);
    // One pixel inside the box, g - 1 outside the tiles.
    EXPECT_EQ(theView.layout.frames2D.At(0, 0).left, theView.layout.cellX[0] - 2);

    InstallShape({3, 3, 2, 2, 2, 2, 2}, 2);  // 8-pixel tiles, gap 2
    EXPECT_EQ(theView.layout.frames6D.columns, 2);
    EXPECT_EQ(theView.layout.frames6D.At(1, 0), (FrameRect{b[4] + 2, 2, 2 * b[4] + 2, 2 + b[5]}));
    EXPECT_EQ(theView.layout.frames2D.At(0, 0).left, theView.layout.cellX[0] - 2);  // touching the tiles' margin
    EXPECT_EQ(theView.layout.frames8D.rects.size(), 1u);
    EXPECT_EQ(theView.layout.frames8D.At(0, 0), FrameRect{});
}

// Random shapes of every depth and tile size: the hit test finds every cell
// under its whole tile, never answers outside the field, takes a table's
// leading margin for its first column or row and its trailing margin for
// no cell.
// The spans of every table of a level, culled to a range, against the full
// list found from the first cell of each table (one margin per level inside
// its box): the same spans, none missing, none outside the range.
TEST(Layout, VisibleFrameSpansOfEveryTable) {
    std::mt19937 rng(17);
    for (auto [sizes, choice] : {std::pair{std::vector<int32_t>{3, 2, 2, 3, 2, 2}, 2},
                                 {std::vector<int32_t>{2, 3, 2, 3, 2, 3, 2, 3, 2, 3}, 0},
                                 {std::vector<int32_t>{2, 2, 3, 2, 4, 1, 2, 3, 1}, 3}}) {
        InstallShape(sizes, choice);
        const int32_t g = CurrentTileGap(), depth = TableDepth(theGame.shape.dimCount);
        const int32_t inset = theGame.shape.dimCount <= 6 ? 1 : 0;
        for (int level = 1; level < depth; ++level) {
            for (int axis = 0; axis < 2; ++axis) {
                std::vector<FrameSpan> all;
                for (CellIndex i = 0; i < theGame.shape.cellCount; ++i) {
                    const CellCoord c = IndexToCoord(i);
                    if (std::any_of(c.begin(), c.begin() + 2 * level, [](int32_t v) { return v != 0; })) continue;
                    const int64_t origin =
                        axis == 0 ? theView.layout.cellX[size_t(i)] : theView.layout.cellY[size_t(i)];
                    const int64_t from = origin - level * g + inset;
                    all.push_back({from, from + theView.layout.blockSize[size_t(2 * level - 2 + axis)] - 2 * inset});
                }
                std::sort(all.begin(), all.end(), [](FrameSpan a, FrameSpan b) { return a.from < b.from; });
                all.erase(std::unique(all.begin(), all.end()), all.end());
                const int64_t extent = axis == 0 ? theView.layout.boardWidth : theView.layout.boardHeight;
                std::vector<std::pair<int64_t, int64_t>> ranges = {
                    {-1000, extent + 1000}, {-50, 3}, {extent - 2, extent + 9}};
                for (int r = 0; r < 40; ++r) {
                    const int64_t from = int64_t(rng() % uint32_t(extent + 40)) - 20;
                    ranges.push_back({from, from + 1 + int64_t(rng() % 300)});
                }
                for (auto [from, to] : ranges) {
                    std::vector<FrameSpan> expected;
                    for (const FrameSpan& f : all)
                        if (f.to > from && f.from < to) expected.push_back(f);
                    std::vector<FrameSpan> spans;
                    VisibleFrameSpans(level, axis, from, to, spans);
                    ASSERT_EQ(spans, expected) << "level " << level << " axis " << axis << " " << from << "..." << to;
                }
            }
        }
        std::vector<FrameSpan> none{{1, 2}};
        VisibleFrameSpans(depth, 0, -1000, 100000, none);  // the board itself has no frame
        EXPECT_TRUE(none.empty());
    }
}

TEST(Layout, HitTestOnRandomShapes) {
    std::mt19937 rng(20261219);
    for (int round = 0; round < 120; ++round) {
        const std::vector<int32_t> sizes = RandomShape(rng);
        const int dims = int(sizes.size());
        InstallShape(sizes, TileSizeChoice(rng() % 7));
        const int32_t t = CurrentTileSize(), g = CurrentTileGap();
        SCOPED_TRACE(::testing::Message() << "round " << round << " dims " << dims << " tile " << t);
        const int32_t n = theGame.shape.cellCount;
        const int32_t step = n > 400 ? n / 400 : 1;
        for (CellIndex i = 0; i < n; i += step) {
            const int32_t x = theView.layout.cellX[size_t(i)], y = theView.layout.cellY[size_t(i)];
            for (const auto& [dx, dy] : {std::pair{0, 0}, {t - 1, 0}, {0, t - 1}, {t - 1, t - 1}, {t / 2, t / 3}})
                ASSERT_EQ(HitTest(x + dx, y + dy), i) << "cell " << i;
            const CellCoord c = IndexToCoord(i);
            // Left and top margins of the cell's 2-D table hit its first column and row.
            if (c[0] == 0) {
                // (The board's own outer test is strict: its first margin pixel row and column hit nothing.)
                for (int32_t j = 1; j <= g && x - j > g; ++j) ASSERT_EQ(HitTest(x - j, y), i) << "leading x " << j;
            }
            if (c[1] == 0) {
                for (int32_t j = 1; j <= g && y - j > g; ++j) ASSERT_EQ(HitTest(x, y - j), i) << "leading y " << j;
            }
            if (c[0] == theGame.shape.sizes[0] - 1) {
                for (int32_t j = 0; j < g; ++j) ASSERT_EQ(HitTest(x + t + j, y), NO_CELL) << "trailing x " << j;
            }
            if (c[1] == theGame.shape.sizes[1] - 1) {
                for (int32_t j = 0; j < g; ++j) ASSERT_EQ(HitTest(x, y + t + j), NO_CELL) << "trailing y " << j;
            }
        }
        for (int probe = 0; probe < 3000; ++probe) {
            const int32_t x = int32_t(rng() % uint32_t(theView.layout.boardWidth + 80)) - 40;
            const int32_t y = int32_t(rng() % uint32_t(theView.layout.boardHeight + 80)) - 40;
            const CellIndex hit = HitTest(x, y);
            ASSERT_TRUE(hit == NO_CELL || (hit >= 0 && hit < n)) << x << "," << y << " -> " << hit;
            if (hit == NO_CELL) continue;
            for (int d = 0; d < MAX_DIMS; ++d) {
                ASSERT_GE(theView.hoveredCoord[size_t(d)], 0);
                ASSERT_LT(theView.hoveredCoord[size_t(d)], theGame.shape.sizes[size_t(d)]);
            }
            // A hit lies under the cell's tile or in a margin beside it.
            const int64_t cx = theView.layout.cellX[size_t(hit)], cy = theView.layout.cellY[size_t(hit)];
            ASSERT_TRUE(x >= cx - 4 * g && x < cx + t && y >= cy - 4 * g && y < cy + t) << x << "," << y;
        }
    }
}

// Nine and ten dimensions at 4 to 16 pixels: the leading margins of four
// nested tables add up to a whole tile. The point must still hit column 0
// of its own table, not the last cell of the table before it.
TEST(Layout, NestedLeadingMarginsDeepFields) {
    for (TileSizeChoice choice : {0, 2, 3, 4}) {
        InstallShape({2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, choice);
        const int32_t g = CurrentTileGap();
        const CellIndex first = Cell({0, 0, 0, 0, 0, 0, 0, 0, 1, 0});
        const int32_t x = theView.layout.cellX[size_t(first)], y = theView.layout.cellY[size_t(first)];
        for (int32_t j = 1; j <= 4 * g; ++j) EXPECT_EQ(HitTest(x - j, y), first) << choice << " " << j;
    }
}

TEST(Layout, TileSizeChangeMovesEverythingTogether) {
    InstallShape({7, 5, 6, 5}, 4);
    const int32_t width16 = theView.layout.boardWidth;
    const int32_t x16 = theView.layout.cellX.back();
    const FrameRect frame16 = theView.layout.frames2D.At(3, 2);
    InstallShape({7, 5, 6, 5}, 6);
    EXPECT_GT(theView.layout.boardWidth, width16);
    EXPECT_GT(theView.layout.cellX.back(), x16);
    EXPECT_NE(theView.layout.frames2D.At(3, 2), frame16);
    EXPECT_EQ(CurrentTileSize(), 32);
}

TEST(Layout, TileChoiceOutOfRangeFallsBackToSmallest) {
    InstallShape({5, 5}, 4);
    theView.tileChoiceByDims[2] = 99;
    EXPECT_EQ(CurrentTileSize(), 4);
    theView.tileChoiceByDims[2] = -3;
    EXPECT_EQ(CurrentTileSize(), 4);
    theView.tileChoiceByDims[2] = 4;
}

}  // namespace
