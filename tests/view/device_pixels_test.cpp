#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/view/view_fixture.h"
#include "view/board_view.h"
#include "view/device_pixels.h"
#include "view/layout.h"
#include "view/tiles.h"

namespace {

TEST(DevicePixels, StripAndFactorClosestToTheWantedSize) {
    struct Case {
        int32_t logicalTile;
        double ratio;
        TileScale expected;  // strip choice, factor, device tile size
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {16, 1, {4, 1, 16}},
        {4, 1, {0, 1, 4}},
        {32, 1, {6, 1, 32}},
        // 200 %: the strip of twice the size where there is one, else doubled.
        {16, 2, {6, 1, 32}},
        {8, 2, {4, 1, 16}},
        {24, 2, {5, 2, 48}},
        {32, 2, {6, 2, 64}},
        // 125 %: 20 wanted, 16 and 24 equally close, the larger strip wins;
        // 4 x 5 would hit 20 exactly but a factor above 2 is never taken.
        {16, 1.25, {5, 1, 24}},
        {32, 1.25, {6, 1, 32}},
        {4, 1.25, {1, 1, 6}},
        {24, 1.25, {6, 1, 32}},
        // 150 %: 48 from 24 x 2, 24 from the 24-pixel strip.
        {32, 1.5, {5, 2, 48}},
        {16, 1.5, {5, 1, 24}},
        {6, 1.5, {2, 1, 8}},
        // 300 %: the 6-pixel strip tripled is exact; 48 from 24 x 2 before 16 x 3.
        {6, 3, {1, 3, 18}},
        {16, 3, {5, 2, 48}},
        {32, 3, {6, 3, 96}},
        {4, 3, {3, 1, 12}},
        {16, 0.5, {2, 1, 8}},
        // The sizes without a strip: 24 and 32 doubled, and at 200 % the
        // same rule as every size (32 x 3 before 24 x 4 for 96).
        {48, 1, {5, 2, 48}},
        {64, 1, {6, 2, 64}},
        {48, 2, {6, 3, 96}},
        {64, 2, {6, 4, 128}},
        {48, 1.5, {5, 3, 72}},
        {64, 1.5, {6, 3, 96}},
        // 125 %: 80 wanted; 16 x 5 would hit it but blows the strip up.
        {64, 1.25, {5, 3, 72}},
        // Nonsense ratios count as 1.
        {16, 0, {4, 1, 16}},
        {16, -2, {4, 1, 16}},
        {16, nan, {4, 1, 16}},
    };
    for (const Case& c : cases) {
        const TileScale got = ChooseTileScale(c.logicalTile, c.ratio);
        EXPECT_EQ(got, c.expected) << c.logicalTile << " at " << c.ratio << ": strip " << got.strip << " x "
                                   << got.factor;
        EXPECT_EQ(got.tileSize, tileSizeTable[size_t(got.strip)].tileSize * got.factor);
    }
}

TEST(DevicePixels, LengthsRoundToWholeDevicePixels) {
    struct Case {
        int32_t logical;
        double ratio;
        int32_t device;
    };
    for (const Case& c : {Case{480, 1, 480}, Case{480, 1.25, 600}, Case{15, 1.25, 19}, Case{15, 1.5, 23},
                          Case{15, 3, 45}, Case{1, 0.25, 1}, Case{0, 2, 0}, Case{-10, 2, -20}})
        EXPECT_EQ(DeviceLength(c.logical, c.ratio), c.device) << c.logical << " at " << c.ratio;
}

// At ratio 2 the drawn board is the ratio-1 board with every length doubled,
// the pointer finds the same cells at the doubled points, and the sizes that
// saved games keep do not change.
TEST(DevicePixels, TheDrawnBoardIsTheLogicalOneScaled) {
    for (const TileSizeChoice choice : {1, 4, 6}) {
        SCOPED_TRACE(choice);
        InstallShape({4, 3, 2, 3, 2}, choice);
        LayOutBoard(1.0);
        const BoardLayout one = theView.layout;
        EXPECT_EQ(one.device.width, one.boardWidth);
        EXPECT_EQ(one.line, 1);
        LayOutBoard(2.0);
        const BoardLayout two = theView.layout;
        EXPECT_EQ(two.blockSize, one.blockSize);
        EXPECT_EQ(two.boardWidth, one.boardWidth);
        EXPECT_EQ(two.boardHeight, one.boardHeight);
        EXPECT_EQ(two.tile.tileSize, 2 * one.tile.tileSize);
        EXPECT_EQ(two.line, 2);
        EXPECT_EQ(two.device.width, 2 * one.boardWidth);
        EXPECT_EQ(two.device.height, 2 * one.boardHeight);
        for (size_t i = 0; i < one.cellX.size(); ++i) {
            ASSERT_EQ(two.cellX[i], 2 * one.cellX[i]) << i;
            ASSERT_EQ(two.cellY[i], 2 * one.cellY[i]) << i;
        }
        for (const auto grid : {&BoardLayout::frames2D, &BoardLayout::frames4D}) {
            ASSERT_EQ((two.*grid).rects.size(), (one.*grid).rects.size());
            for (size_t r = 0; r < (one.*grid).rects.size(); ++r) {
                const FrameRect& a = (one.*grid).rects[r];
                EXPECT_EQ((two.*grid).rects[r], (FrameRect{2 * a.left, 2 * a.top, 2 * a.right, 2 * a.bottom}));
            }
        }
        for (int32_t y = -3; y < one.boardHeight + 3; y += 3)
            for (int32_t x = -3; x < one.boardWidth + 3; x += 2) {
                theView.layout = one;
                const CellIndex expected = HitTest(x, y);
                theView.layout = two;
                ASSERT_EQ(HitTest(2 * x, 2 * y), expected) << x << "," << y;
            }
        theView.layout = two;
        const int32_t middle = two.tile.tileSize / 2;
        for (size_t i = 0; i < two.cellX.size(); ++i)
            ASSERT_EQ(HitTest(two.cellX[i] + middle, two.cellY[i] + middle), CellIndex(i));
    }
    LayOutBoard(1.0);
}

// The sizes without a strip of their own are the 24 and 32 pixel boards
// doubled: at every ratio their drawn board is the smaller size's at twice
// the ratio, tile, gaps, frame lines and all, and the sizes saved games keep
// are twice the smaller size's.
TEST(DevicePixels, TheLargeSizesAreTheirStripsBoardsDoubled) {
    struct Pair {
        TileSizeChoice large, small;
    };
    for (const Pair pair : {Pair{7, 5}, Pair{8, 6}})
        for (const double ratio : {1.0, 1.5, 2.0}) {
            SCOPED_TRACE(testing::Message() << tileSizeTable[size_t(pair.large)].tileSize << " at " << ratio);
            InstallShape({4, 3, 2, 3, 2}, pair.small);
            LayOutBoard(2 * ratio);
            const BoardLayout small = theView.layout;
            InstallShape({4, 3, 2, 3, 2}, pair.large);
            LayOutBoard(ratio);
            EXPECT_EQ(theView.layout.tile, small.tile);
            EXPECT_EQ(theView.layout.gap, small.gap);
            EXPECT_EQ(theView.layout.line, small.line);
            EXPECT_EQ(theView.layout.device.width, small.device.width);
            EXPECT_EQ(theView.layout.device.height, small.device.height);
            EXPECT_EQ(theView.layout.cellX, small.cellX);
            EXPECT_EQ(theView.layout.cellY, small.cellY);
            EXPECT_EQ(theView.layout.frames4D.rects, small.frames4D.rects);
            EXPECT_EQ(theView.layout.boardWidth, 2 * small.boardWidth);
            EXPECT_EQ(theView.layout.boardHeight, 2 * small.boardHeight);
        }
    LayOutBoard(1.0);
}

TEST(DevicePixels, ScaledStripsRepeatEveryPixel) {
    const TileStrip strip = MakeCodedStrip(4);
    const TileStrip scaled = ScaleStrip(strip, 3);
    ASSERT_EQ(scaled.width, 120);
    ASSERT_EQ(scaled.height, 48);
    for (int32_t y = 0; y < scaled.height; ++y)
        for (int32_t x = 0; x < scaled.width; ++x)
            ASSERT_EQ(scaled.pixels[size_t(y * scaled.width + x)], strip.pixels[size_t(y / 3 * strip.width + x / 3)])
                << x << "," << y;
    EXPECT_EQ(ScaleStrip(strip, 1).pixels, strip.pixels);
    EXPECT_EQ(ScaleStrip(TileStrip{}, 2).width, 0) << "a missing strip stays missing";

    // The painter's strips: the loaded one at factor 1, a kept copy otherwise.
    tileBitmaps[1][0] = strip;
    EXPECT_EQ(&ScaledStrip(1, TileScale{0, 1, 4}), &tileBitmaps[1][0]);
    const TileStrip& tripled = ScaledStrip(1, TileScale{0, 3, 12});
    EXPECT_EQ(tripled.pixels, scaled.pixels);
    EXPECT_EQ(&ScaledStrip(1, TileScale{0, 3, 12}), &tripled);
    EXPECT_EQ(ScaledStrip(1, TileScale{0, 2, 8}).width, 80) << "a new scale makes a new copy";
    ReleaseTileSets();
}

}  // namespace
