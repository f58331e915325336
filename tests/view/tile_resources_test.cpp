// The strips as the desktop backend carries them in the program's resources.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/view/view_fixture.h"
#include "view/tiles.h"

namespace {

// Every strip of the tile table is built into the program, loads with 10 x 4
// tiles of its size, and carries exactly the committed file's pixels.
TEST(Tiles, EveryStripOfTheTableLoads) {
    LoadTileSets();
    for (TileStyle s = 0; s < TILE_STYLE_COUNT; ++s) {
        for (TileSizeChoice k = 0; k < TILE_STRIP_COUNT; ++k) {
            const std::string name = TileResourceName(s, k);
            const int32_t t = tileSizeTable[size_t(k)].tileSize;
            const TileStrip& strip = LoadedStrip(s, k);
            ASSERT_EQ(strip.width, 10 * t) << name;
            ASSERT_EQ(strip.height, 4 * t) << name;
            PixelImage file;
            ASSERT_TRUE(ReadBmp(std::filesystem::path(KALVENTIS_TILES_DIR) / (name + ".bmp"), file)) << name;
            ASSERT_EQ(strip.pixels, file.pixels) << name;
        }
    }
    PixelImage missing;
    EXPECT_FALSE(LoadBitmapResource("TILES_NOSUCHSTYLE_16", missing));
    ReleaseTileSets();
    EXPECT_EQ(tileBitmaps[1][4].width, 0);
}

// A start reads only the strip it paints with, when it first paints.
TEST(Tiles, AStripIsReadWhenFirstAskedFor) {
    LoadTileSets();
    EXPECT_EQ(tileBitmaps[1][4].width, 0);
    EXPECT_EQ(LoadedStrip(1, 4).width, 10 * tileSizeTable[4].tileSize);
    EXPECT_EQ(tileBitmaps[1][4].width, 10 * tileSizeTable[4].tileSize);
    EXPECT_EQ(tileBitmaps[1][3].width, 0);
    EXPECT_EQ(tileBitmaps[0][4].width, 0);
    ReleaseTileSets();
    EXPECT_EQ(LoadedStrip(1, 4).width, 0);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests (at build time) needs no desktop.
    if (!GTEST_FLAG_GET(list_tests)) StartPlatform(argc, argv);
    const int result = RUN_ALL_TESTS();
    StopPlatform();
    return result;
}
