#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "field/game.h"
#include "tests/view/view_fixture.h"
#include "view/tiles.h"
#include "view/view_state.h"

namespace {

// A cell's state and content, whether the possible bombs are highlighted,
// and the tile it shows.
struct TileCase {
    CellState state;
    CellContent content;
    bool option;
    TilePosition tile;
};
constexpr CellState H = STATE_HIGHLIGHT;

TEST(Tiles, TileForCellRules) {
    const TileCase cases[] = {
        {STATE_OPENED, 0, true, {0, 0}},
        {STATE_OPENED, 7, true, {7, 0}},
        {STATE_OPENED, 9, true, {9, 0}},
        {STATE_OPENED, 10, true, {0, 1}},
        {STATE_OPENED, 17, true, {7, 1}},
        {STATE_OPENED | H, 19, true, {9, 1}},
        {STATE_OPENED, 20, true, {0, 2}},
        {STATE_OPENED, 28, true, {8, 2}},
        {STATE_OPENED, 29, true, {9, 2}},
        {STATE_OPENED, 35, true, {9, 2}},
        {STATE_OPENED, 59048, true, {9, 2}},
        {STATE_OPENED, 32768, true, {9, 2}},
        {0, 0, true, {0, 3}},
        {H, 0, true, {1, 3}},
        {H, 0, false, {0, 3}},
        {STATE_FLAG, 0, true, {7, 3}},
        {STATE_FLAG | H, 0, true, {8, 3}},
        {STATE_FLAG | H, 0, false, {7, 3}},
        {STATE_QUESTION, 3, true, {5, 3}},
        {STATE_QUESTION | H, 3, true, {6, 3}},
        {STATE_QUESTION | H, 3, false, {5, 3}},
        {STATE_FLAG | STATE_QUESTION, 0, true, {7, 3}},
        {STATE_OPENED | STATE_EXPLODED, CONTENT_BOMB, true, {3, 3}},
        {STATE_OPENED | STATE_EXPLODED | H, CONTENT_BOMB, true, {4, 3}},
        {STATE_OPENED | STATE_EXPLODED | H, CONTENT_BOMB, false, {4, 3}},
        {CellState(STATE_TUTORIAL_FRAME | STATE_TASK_LEFT), 0, true, {0, 3}},
        {0, CONTENT_BOMB, true, {0, 3}},
        {STATE_QUESTION, CONTENT_BOMB, true, {5, 3}},
    };
    for (const TileCase& c : cases) {
        highlightPossibleBombs = c.option;
        EXPECT_EQ(TileForCell(c.state, c.content), c.tile)
            << "state " << c.state << " content " << c.content << " option " << c.option;
    }
    highlightPossibleBombs = true;
}

// A finished game shows the bombs still hidden, lit where the highlight
// lights the closed cells; a flag set over a bomb stays a flag, exploded
// and open cells keep their tiles, and a closed safe cell (only a
// hand-made file finishes with one) stays closed.
TEST(Tiles, AFinishedGameShowsItsHiddenBombs) {
    const TileCase cases[] = {
        {0, CONTENT_BOMB, true, {SHOWN_BOMB_COLUMN, 3}},
        {H, CONTENT_BOMB, true, {SHOWN_BOMB_LIT_COLUMN, 3}},
        {H, CONTENT_BOMB, false, {SHOWN_BOMB_COLUMN, 3}},
        {STATE_QUESTION, CONTENT_BOMB, true, {SHOWN_BOMB_COLUMN, 3}},
        {STATE_QUESTION | H, CONTENT_BOMB, true, {SHOWN_BOMB_LIT_COLUMN, 3}},
        {STATE_FLAG, CONTENT_BOMB, true, {7, 3}},
        {STATE_FLAG | H, CONTENT_BOMB, true, {8, 3}},
        {STATE_OPENED | STATE_EXPLODED, CONTENT_BOMB, true, {3, 3}},
        {0, 3, true, {0, 3}},
        {STATE_QUESTION, 0, true, {5, 3}},
        {STATE_OPENED, 4, true, {4, 0}},
    };
    for (const TileCase& c : cases) {
        EXPECT_EQ(TileForCell(c.state, c.content, c.option, true), c.tile)
            << "state " << c.state << " content " << c.content << " option " << c.option;
        // In play the same cells keep their closed tiles and marks.
        const TilePosition inPlay = TileForCell(c.state, c.content, c.option, false);
        EXPECT_FALSE(inPlay.row == 3 && (inPlay.column == SHOWN_BOMB_COLUMN || inPlay.column == SHOWN_BOMB_LIT_COLUMN))
            << "state " << c.state;
    }
    const GameMode modeBefore = theGame.mode;
    for (GameMode mode : {MODE_PLAY, MODE_FINISHED, MODE_TUTORIAL, MODE_EDITOR}) {
        theGame.mode = mode;
        const TilePosition tile = TileForCell(0, CONTENT_BOMB);
        EXPECT_EQ(tile.column == SHOWN_BOMB_COLUMN, mode == MODE_FINISHED) << "mode " << mode;
    }
    theGame.mode = modeBefore;
}

TEST(Tiles, ResourceNames) {
    EXPECT_EQ(TileResourceName(1, 4), "TILES_LIGHTGRAY_16");
    EXPECT_EQ(TileResourceName(6, 0), "TILES_GEOGRAPHICAL_4");
    EXPECT_EQ(TileResourceName(0, 6), "TILES_HANDWRITING_32");
}

TEST(Tiles, BlitCopiesExactlyAndClips) {
    const PixelImage strip = MakeCodedStrip(16);
    GuardedSurface g(100, 60);
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 100; ++x) g.surface.pixels[y * g.surface.stride + x] = 0;

    BlitTile(strip, g.surface, 10, 20, 7 * 16, 0, 16, 16);  // the tile of a 7
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) ASSERT_EQ(g.At(10 + x, 20 + y), CodedPixel(7, 0, x, y));
    EXPECT_EQ(g.At(9, 20), 0u);
    EXPECT_EQ(g.At(26, 20), 0u);
    EXPECT_EQ(g.At(10, 36), 0u);

    // Partly outside on every side, and wholly outside.
    for (auto [x, y] : {std::pair{-5, -7},
                        {90, 50},
                        {-15, 30},
                        {50, -15},
                        {-16, 0},
                        {100, 0},
                        {0, 60},
                        {-1000000, 5},
                        {5, 1000000}}) {
        BlitTile(strip, g.surface, x, y, 16, 48, 16, 16);
        ASSERT_TRUE(g.GuardIntact()) << x << "," << y;
    }
    EXPECT_EQ(g.At(0, 0), CodedPixel(1, 3, 5, 7));
    EXPECT_EQ(g.At(99, 59), CodedPixel(1, 3, 9, 9));
    // A source rectangle reaching past the strip copies only what exists.
    BlitTile(strip, g.surface, 0, 40, 9 * 16 + 8, 3 * 16 + 8, 16, 16);
    EXPECT_TRUE(g.GuardIntact());
    EXPECT_EQ(g.At(7, 47), CodedPixel(9, 3, 15, 15));
    EXPECT_EQ(g.At(8, 47), 0u);

    // An unloaded strip draws nothing.
    BlitTile(PixelImage{}, g.surface, 50, 30, 0, 0, 16, 16);
    EXPECT_EQ(g.At(50, 30), 0u);
}

// Every number reads against its ground at a contrast of at least 4.5:1,
// in every style and at every size that draws digits (from 6 pixels; at 6
// the numbers from 10 on are a spot of the number's colour). The ground is
// the colour covering most of the tile's inside, the number's colour the
// most frequent of the others, not counting the mixes of the two that
// smooth the strokes' edges, nor the faint paper grain.
TEST(Tiles, NumbersStandOutFromTheirGround) {
    auto channel = [](uint32_t c, int i) { return int(c >> (16 - 8 * i) & 0xFF); };
    // c lies between the ground and d: an anti-aliased edge of a stroke of d.
    auto mixOf = [&](uint32_t c, uint32_t ground, uint32_t d) {
        int widest = 0;
        for (int i = 1; i < 3; ++i)
            if (std::abs(channel(d, i) - channel(ground, i)) > std::abs(channel(d, widest) - channel(ground, widest)))
                widest = i;
        const int span = channel(d, widest) - channel(ground, widest);
        if (std::abs(span) < 8) return false;
        const double f = double(channel(c, widest) - channel(ground, widest)) / span;
        if (f <= 0 || f >= 1) return false;
        for (int i = 0; i < 3; ++i)
            if (std::abs(channel(ground, i) + f * (channel(d, i) - channel(ground, i)) - channel(c, i)) > 3)
                return false;
        return true;
    };
    for (TileStyle s = 0; s < TILE_STYLE_COUNT; ++s) {
        for (TileSizeChoice k = 1; k < TILE_STRIP_COUNT; ++k) {
            const std::string name = TileResourceName(s, k);
            const int32_t t = tileSizeTable[size_t(k)].tileSize;
            PixelImage strip;
            ASSERT_TRUE(ReadBmp(std::filesystem::path(KALVENTIS_TILES_DIR) / (name + ".bmp"), strip));
            for (int n = 1; n <= 29; ++n) {
                std::map<uint32_t, int> counts;  // the inside: borders carry bevels and seams
                for (int32_t y = 1; y < t - 1; ++y)
                    for (int32_t x = 1; x < t - 1; ++x) ++counts[StripPixel(strip, t, n % 10, n / 10, x, y)];
                const uint32_t ground = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                            return a.second < b.second;
                                        })->first;
                std::vector<uint32_t> others;
                for (auto [colour, count] : counts)
                    if (colour != ground && ContrastRatio(colour, ground) >= 1.25) others.push_back(colour);
                uint32_t ink = ground;
                for (uint32_t c : others) {
                    const bool edge = std::any_of(others.begin(), others.end(),
                                                  [&](uint32_t d) { return d != c && mixOf(c, ground, d); });
                    if (!edge && (ink == ground || counts[c] > counts[ink])) ink = c;
                }
                EXPECT_GE(ContrastRatio(ink, ground), 4.5)
                    << name << " number " << n << std::hex << " ink " << ink << " on " << ground;
            }
        }
    }
}

// The looks the player relies on, checked on the drawn strips: closed and
// open cells differ clearly at every size, lit tiles differ from unlit ones,
// and no two numbers look the same.
TEST(Tiles, StripsTellTilesApart) {
    for (TileStyle s = 0; s < TILE_STYLE_COUNT; ++s) {
        for (TileSizeChoice k = 0; k < TILE_STRIP_COUNT; ++k) {
            const std::string name = TileResourceName(s, k);
            const int32_t t = tileSizeTable[size_t(k)].tileSize;
            PixelImage strip;
            ASSERT_TRUE(ReadBmp(std::filesystem::path(KALVENTIS_TILES_DIR) / (name + ".bmp"), strip));
            auto tile = [&](int col, int row) {
                std::vector<uint32_t> px;
                for (int32_t y = 0; y < t; ++y)
                    for (int32_t x = 0; x < t; ++x)
                        px.push_back(strip.pixels[size_t(row * t + y) * size_t(strip.width) + size_t(col * t + x)]);
                return px;
            };
            auto meanLuma = [](const std::vector<uint32_t>& px) {
                int64_t sum = 0;
                for (uint32_t p : px) sum += (299 * (p >> 16 & 255) + 587 * (p >> 8 & 255) + 114 * (p & 255)) / 1000;
                return double(sum) / double(px.size());
            };
            auto distance = [&](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
                int64_t d = 0;
                for (size_t i = 0; i < a.size(); ++i)
                    for (int sh : {16, 8, 0}) d += std::abs(int(a[i] >> sh & 255) - int(b[i] >> sh & 255));
                return double(d) / double(a.size());
            };
            // Closed against open empty: a clear difference per pixel on average.
            EXPECT_GT(distance(tile(0, 3), tile(0, 0)), 30) << name;
            EXPECT_GT(std::abs(meanLuma(tile(1, 3)) - meanLuma(tile(0, 3))) + distance(tile(1, 3), tile(0, 3)), 40)
                << name << " lit closed";
            for (int lit : {4, 6, 8}) EXPECT_GT(distance(tile(lit, 3), tile(lit - 1, 3)), 20) << name << " lit " << lit;
            // The bombs a finished game shows stand out from the closed
            // cells they lay under and from every mark, lit or not.
            const auto bomb = tile(SHOWN_BOMB_COLUMN, 3), litBomb = tile(SHOWN_BOMB_LIT_COLUMN, 3);
            for (int other : {0, 3, 5, 7}) {
                EXPECT_GT(distance(bomb, tile(other, 3)), 12) << name << " shown bomb against " << other;
                EXPECT_GT(distance(litBomb, tile(other + 1, 3)), 12) << name << " lit shown bomb against " << other;
            }
            EXPECT_GT(distance(litBomb, bomb), 20) << name << " lit shown bomb";
            for (int a = 0; a < 30; ++a)
                for (int b = a + 1; b < 30; ++b) {
                    if (t <= 4 && a <= 9 && b <= 9 && s < 4) continue;  // numbers shown as spots
                    const double d = distance(tile(a % 10, a / 10), tile(b % 10, b / 10));
                    if (t <= 6 && s >= 4 && ((a >= 10 && b >= 10 && s != 4) || (s == 5 && a >= 10)))
                        continue;  // same ground colour and too small for digits
                    if (t <= 6 && a >= 10 && b >= 10 && s < 4) continue;
                    EXPECT_GT(d, 0.5) << name << " numbers " << a << " and " << b;
                }
        }
    }
}

}  // namespace

namespace {

// The paint loop's table against the rules, over every state bit pattern
// that matters and counts round every boundary.
TEST(Tiles, LookupAgreesWithTileForCell) {
    const CellContent counts[] = {0, 1, 9, 10, 19, 20, 28, 29, 30, 35, 255, 32767, 32768, 59048, 65534, CONTENT_BOMB};
    for (bool option : {false, true})
        for (bool bombsShown : {false, true}) {
            const TileLookup lookup = MakeTileLookup(option, bombsShown);
            for (uint32_t bits = 0; bits < 0x2000; ++bits) {
                const CellState s = CellState(bits) & STATE_KNOWN_BITS;
                for (CellContent c : counts) {
                    const TilePosition tile = TileForCell(s, c, option, bombsShown);
                    ASSERT_EQ(TileNumber(lookup, s, c), tile.row * 10 + tile.column)
                        << s << " " << c << " " << option << " " << bombsShown;
                }
            }
        }
}

}  // namespace
