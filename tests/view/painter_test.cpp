#include <gtest/gtest.h>

#include <random>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "common/text_table.h"
#include "field/game.h"
#include "field/game_end.h"
#include "field/hooks.h"
#include "field/level.h"
#include "field/moves.h"
#include "platform/null/null_platform.h"
#include "tests/support/scoped_restore.h"
#include "tests/view/view_fixture.h"
#include "view/board_view.h"
#include "view/layout.h"
#include "view/lens.h"
#include "view/painter.h"
#include "view/tiles.h"
#include "view/view_state.h"
#include "view/window_fit.h"

namespace {

CellIndex Cell(std::vector<int32_t> coord) {
    CellCoord c{};
    std::copy(coord.begin(), coord.end(), c.begin());
    return CoordToIndex(c);
}

class Painter : public ::testing::Test {
protected:
    void SetUp() override {
        theGame.mode = MODE_PLAY;
        theGame.levelId = -1;
        theGame.elapsedMs = 0;
        tileStyle = 1;
        highlightPossibleBombs = showFrames2D = showFrames4D = showFrames6D = showFrames8D = true;
        highlightWholeBox = false;
        neighbourhoodLens = false;
        theView.menuBarDirty = false;
        theView.fit = WindowFit{};
    }
    void TearDown() override { ReleaseTileSets(); }
    // Every strip of the current style replaced by a coded one.
    void CodedStrips() {
        for (TileSizeChoice k = 0; k < TILE_STRIP_COUNT; ++k)
            tileBitmaps[size_t(tileStyle)][size_t(k)] = MakeCodedStrip(tileSizeTable[size_t(k)].tileSize);
    }
};

TEST_F(Painter, StatusTextOfEachMode) {
    InstallShape({20, 10}, 4);
    theGame.counters.bombCount = 20;
    theGame.counters.flagCount = 3;
    const std::string counts = GetText(TEXT_BOMBS_WORD) + " " + GetText(TEXT_STATUS_TOTAL) + "20, " +
                               GetText(TEXT_STATUS_FLAGGED) + "3, " + GetText(TEXT_STATUS_EXPLODED);
    ASSERT_FALSE(GetText(TEXT_BOMBS_WORD).empty());

    theGame.levelId = 0;
    theGame.elapsedMs = 65000;
    EXPECT_EQ(StatusText(), "01:05       " + counts + "0 :-)");
    theGame.levelId = -1;
    EXPECT_EQ(StatusText(), counts + "0 :-)");
    theGame.mode = MODE_FINISHED;
    theGame.counters.explodedCount = 1;
    EXPECT_EQ(StatusText(), GetText(TEXT_GAME_OVER) + "    " + counts + "1 :-(");
    theGame.mode = MODE_EDITOR;
    theGame.levelId = 3;
    EXPECT_EQ(StatusText(), counts + "1 :-(");
}

// An open 2 touching one flag and three closed cells, one of them marked
// with a question.
TEST_F(Painter, HoverCountsAndHighlight) {
    InstallShape({4, 3}, 4);
    for (CellState& s : theGame.state) s = STATE_OPENED;
    const CellIndex centre = Cell({1, 1});
    theGame.content[size_t(centre)] = 2;
    theGame.state[size_t(Cell({0, 0}))] = STATE_FLAG;
    theGame.state[size_t(Cell({1, 0}))] = 0;
    theGame.state[size_t(Cell({2, 0}))] = STATE_QUESTION;
    theGame.state[size_t(Cell({0, 2}))] = 0;
    theGame.state[size_t(Cell({3, 2}))] = STATE_HIGHLIGHT;  // outside the box, stale
    HitTest(theView.layout.cellX[size_t(centre)] + 3, theView.layout.cellY[size_t(centre)] + 3);
    ASSERT_EQ(theView.hoveredCell, centre);
    UpdateHover();
    EXPECT_EQ(theView.hoverFlagged, 1);
    EXPECT_EQ(theView.hoverClosed, 3);
    for (CellIndex i = 0; i < theGame.shape.cellCount; ++i) {
        const bool lit = i == Cell({0, 0}) || i == Cell({1, 0}) || i == Cell({2, 0}) || i == Cell({0, 2});
        EXPECT_EQ((theGame.state[size_t(i)] & STATE_HIGHLIGHT) != 0, lit) << i;
    }
    highlightPossibleBombs = true;
    EXPECT_EQ(TileForCell(theGame.state[size_t(Cell({0, 0}))], 0), (TilePosition{8, 3}));
    EXPECT_EQ(TileForCell(theGame.state[size_t(Cell({2, 0}))], 0), (TilePosition{6, 3}));

    // Onto a closed cell: everything cleared.
    HitTest(theView.layout.cellX[size_t(Cell({1, 0}))], theView.layout.cellY[size_t(Cell({1, 0}))]);
    UpdateHover();
    EXPECT_EQ(theView.hoverFlagged + theView.hoverClosed, 0);
    for (CellState s : theGame.state) EXPECT_EQ(s & STATE_HIGHLIGHT, 0);

    // An exploded bomb and no cell at all leave nothing lit either.
    theGame.state[size_t(Cell({3, 0}))] = STATE_OPENED | STATE_EXPLODED;
    theGame.content[size_t(Cell({3, 0}))] = CONTENT_BOMB;
    for (CellIndex hovered : {Cell({3, 0}), NO_CELL}) {
        theView.hoveredCell = hovered;
        theView.hoveredCoord = IndexToCoord(hovered);
        UpdateHover();
        EXPECT_EQ(theView.hoverFlagged + theView.hoverClosed, 0);
        for (CellState s : theGame.state) EXPECT_EQ(s & STATE_HIGHLIGHT, 0);
    }

    // Exploded bombs around a number count with the flags.
    theView.hoveredCell = Cell({2, 1});
    theView.hoveredCoord = IndexToCoord(theView.hoveredCell);
    theGame.content[size_t(theView.hoveredCell)] = 2;
    UpdateHover();
    EXPECT_EQ(theView.hoverFlagged, 1);  // the exploded bomb at (3, 0)
    EXPECT_EQ(theView.hoverClosed, 3);   // (1, 0), (2, 0) with its question, (3, 2)
}

// The hover clears only the last box where it is small; the literal way,
// every mark in the field cleared first, is the oracle. Random opens,
// flags and hovers on boards whose boxes are small and large against the
// field, a new layout (as a field from a file brings) in between.
TEST_F(Painter, HoverMarksMatchClearingTheWholeField) {
    auto literalHover = [](std::vector<CellState> cells) {
        for (CellState& c : cells) c &= CellState(~STATE_HIGHLIGHT);
        if (!IsCellIndex(theView.hoveredCell)) return cells;
        const auto centre = size_t(theView.hoveredCell);
        if (theGame.content[centre] == CONTENT_BOMB || !(cells[centre] & STATE_OPENED)) return cells;
        ForEachInBox(IndexToCoord(theView.hoveredCell), [&cells](CellIndex w) {
            CellState& c = cells[size_t(w)];
            if ((c & (STATE_FLAG | STATE_EXPLODED)) || !(c & STATE_OPENED)) c |= STATE_HIGHLIGHT;
        });
        return cells;
    };
    std::mt19937 random(23);
    for (const std::vector<int32_t>& sizes : std::vector<std::vector<int32_t>>{{30, 16}, {6, 6, 6, 6}, {3, 3, 3}}) {
        SCOPED_TRACE(sizes.size());
        InstallShape(sizes, 4);
        const auto cellCount = uint32_t(theGame.shape.cellCount);
        for (int step = 0; step < 400; ++step) {
            const auto cell = size_t(random() % cellCount);
            switch (random() % 6) {
                case 0: theGame.state[cell] |= STATE_OPENED; break;
                case 1: theGame.state[cell] ^= STATE_FLAG; break;
                case 2: theGame.content[cell] = CellContent(1 + random() % 3); break;
                case 3:
                    // A field with marks of its own, laid out afresh.
                    theGame.state[cell] |= STATE_HIGHLIGHT;
                    ComputeLayout();
                    break;
                default: {
                    theView.hoveredCell = random() % 8 == 0 ? NO_CELL : CellIndex(cell);
                    theView.hoveredCoord = IndexToCoord(theView.hoveredCell);
                    const std::vector<CellState> expected = literalHover(theGame.state);
                    UpdateHover();
                    ASSERT_EQ(theGame.state, expected) << "step " << step;
                }
            }
        }
    }
}

// A 3 x 2 board at 16 pixels, painted with coded strips: every pixel the
// rules fix.
TEST_F(Painter, PixelsOfOnePaintedBoard) {
    InstallShape({3, 2, 2}, 4);
    CodedStrips();
    theGame.content[size_t(Cell({1, 0, 0}))] = 3;
    theGame.state[size_t(Cell({1, 0, 0}))] = STATE_OPENED;
    theGame.state[size_t(Cell({2, 1, 1}))] = STATE_FLAG;
    theView.hoveredCell = Cell({0, 1, 1});
    GuardedSurface g(theView.fit.windowWidth,
                     theView.fit.windowHeight - (theView.fit.windowHeight - theView.fit.statusTop - STATUS_HEIGHT));
    PaintWindow(g.surface);
    ASSERT_TRUE(g.GuardIntact());

    const uint32_t background = tileStyleInfo[1].background, frame = tileStyleInfo[1].frame;
    auto at = [&](CellIndex i, int dx, int dy) {
        return g.At(theView.layout.cellX[size_t(i)] - theView.fit.scrollX + dx,
                    theView.layout.cellY[size_t(i)] - theView.fit.scrollY + dy);
    };
    EXPECT_EQ(at(Cell({0, 0, 0}), 5, 6), CodedPixel(0, 3, 5, 6));      // closed
    EXPECT_EQ(at(Cell({1, 0, 0}), 15, 15), CodedPixel(3, 0, 15, 15));  // an open 3
    EXPECT_EQ(at(Cell({2, 1, 1}), 0, 0), CodedPixel(7, 3, 0, 0));      // flag
    // The hover frame runs round the outside of the tile, two pixels wide.
    const uint32_t hover = tileStyleInfo[1].hover;
    EXPECT_EQ(at(Cell({0, 1, 1}), -1, 0), hover);
    EXPECT_EQ(at(Cell({0, 1, 1}), -2, 7), hover);
    EXPECT_EQ(at(Cell({0, 1, 1}), 17, 16), hover);
    EXPECT_EQ(at(Cell({0, 1, 1}), 0, 0), CodedPixel(0, 3, 0, 0));
    EXPECT_EQ(at(Cell({0, 1, 1}), 15, 15), CodedPixel(0, 3, 15, 15));
    // 2-D frames in the margin, one pixel inside each table's box.
    const FrameRect f = theView.layout.frames2D.At(1, 0);
    EXPECT_EQ(g.At(f.left - theView.fit.scrollX, f.top + 10 - theView.fit.scrollY), frame);
    EXPECT_EQ(g.At(f.right - 1 - theView.fit.scrollX, f.top + 10 - theView.fit.scrollY), frame);
    EXPECT_EQ(g.At(f.left - 1 - theView.fit.scrollX, f.top + 10 - theView.fit.scrollY), background);
    // Window background outside the board, status strip below it.
    EXPECT_EQ(g.At(1, 1), background);
    EXPECT_EQ(g.At(2, theView.fit.statusTop + 1), 0xFFC0C0C0u);
    EXPECT_EQ(g.At(g.surface.width - 1, theView.fit.statusTop + STATUS_HEIGHT - 1), 0xFFC0C0C0u);
    EXPECT_EQ(g.At(2, theView.fit.statusTop - 1), background);

    // Without frames and hover, the same places show background and tile.
    showFrames2D = false;
    theView.hoveredCell = NO_CELL;
    PaintWindow(g.surface);
    EXPECT_EQ(g.At(f.left - theView.fit.scrollX, f.top + 10 - theView.fit.scrollY), background);
    EXPECT_EQ(at(Cell({0, 1, 1}), -1, 0), background);
}

// Once the game is over the bombs that lay hidden show their own tile,
// the lit one round the hovered number; flags, exploded bombs and open
// cells keep theirs, and the cells themselves stay as they were.
TEST_F(Painter, AFinishedBoardShowsTheBombsThatLayHidden) {
    InstallShape({4, 3}, 4);
    CodedStrips();
    for (CellState& s : theGame.state) s = STATE_OPENED;
    for (CellContent& c : theGame.content) c = 1;
    const CellIndex hidden = Cell({0, 0}), questioned = Cell({3, 0}), flagged = Cell({0, 2}), exploded = Cell({3, 2}),
                    lit = Cell({1, 0});
    for (CellIndex bomb : {hidden, questioned, flagged, exploded, lit}) theGame.content[size_t(bomb)] = CONTENT_BOMB;
    theGame.state[size_t(hidden)] = 0;
    theGame.state[size_t(questioned)] = STATE_QUESTION;
    theGame.state[size_t(flagged)] = STATE_FLAG;
    theGame.state[size_t(exploded)] = STATE_OPENED | STATE_EXPLODED;
    theGame.state[size_t(lit)] = STATE_HIGHLIGHT;
    const std::vector<CellState> cells = theGame.state;
    GuardedSurface g(theView.fit.windowWidth, theView.fit.windowHeight);
    auto tileAt = [&](CellIndex i) {
        const int32_t x = theView.layout.cellX[size_t(i)] - theView.fit.scrollX + 3;
        const int32_t y = theView.layout.cellY[size_t(i)] - theView.fit.scrollY + 5;
        return g.At(x, y);
    };
    const struct {
        CellIndex cell;
        TilePosition inPlay, finished;
    } expected[] = {
        {hidden, {0, 3}, {SHOWN_BOMB_COLUMN, 3}},
        {questioned, {5, 3}, {SHOWN_BOMB_COLUMN, 3}},
        {lit, {1, 3}, {SHOWN_BOMB_LIT_COLUMN, 3}},
        {flagged, {7, 3}, {7, 3}},
        {exploded, {3, 3}, {3, 3}},
        {Cell({1, 1}), {1, 0}, {1, 0}},
    };
    for (GameMode mode : {MODE_PLAY, MODE_FINISHED, MODE_PLAY}) {
        theGame.mode = mode;
        PaintWindow(g.surface);
        ASSERT_TRUE(g.GuardIntact());
        for (const auto& e : expected) {
            const TilePosition want = mode == MODE_FINISHED ? e.finished : e.inPlay;
            EXPECT_EQ(tileAt(e.cell), CodedPixel(want.column, want.row, 3, 5)) << "cell " << e.cell << " mode " << mode;
        }
        EXPECT_EQ(theGame.state, cells);
    }
}

// A 48 or 64 pixel board is painted exactly as the 24 or 32 pixel board on
// a screen of twice the pixel ratio: every tile pixel a 2 x 2 square, the
// frames, gaps and hover frame twice as thick, nothing blurred.
TEST_F(Painter, TheLargeSizesPaintTheirStripsBoardDoubled) {
    ScopedRestore<SystemMetrics> restoreMetrics{nullPlatform.metrics};
    nullPlatform.metrics = SystemMetrics{3840, 2160, 0, 0, 0, 0};
    CodedStrips();
    auto paint = [](TileSizeChoice choice, double ratio) {
        nullPlatform.metrics.pixelRatio = ratio;
        // Wider than the narrowest window at both ratios.
        InstallShape({12, 3, 2, 2}, choice);
        theGame.state[size_t(Cell({1, 0, 0, 0}))] = STATE_OPENED;
        theGame.content[size_t(Cell({1, 0, 0, 0}))] = 3;
        theGame.state[size_t(Cell({2, 1, 1, 0}))] = STATE_FLAG;
        theView.hoveredCell = Cell({0, 1, 1, 1});
        // The board's part of the window: the status strip is drawn at the
        // ratio's own size.
        GuardedSurface g(theView.fit.windowWidth, theView.fit.statusTop);
        PaintWindow(g.surface);
        EXPECT_TRUE(g.GuardIntact());
        return std::vector<uint32_t>(g.buffer);
    };
    struct Pair {
        TileSizeChoice large, small;
    };
    for (const Pair pair : {Pair{7, 5}, Pair{8, 6}}) {
        SCOPED_TRACE(tileSizeTable[size_t(pair.large)].tileSize);
        const std::vector<uint32_t> small = paint(pair.small, 2);
        const std::vector<uint32_t> large = paint(pair.large, 1);
        ASSERT_EQ(large.size(), small.size());
        const auto differ = std::mismatch(large.begin(), large.end(), small.begin());
        EXPECT_TRUE(differ.first == large.end()) << "first difference at " << (differ.first - large.begin());
    }
}

// Every table of every level asked for carries its frame, wherever it lies
// on the board: found from the first cell of each table (its coordinates
// below the level all 0), which sits one margin per level inside the
// table's box. Up to six dimensions the frame lies one pixel inside the box,
// from seven on it is the box. Scrolled cases see the middle and the far
// corner of a board larger than the surface.
TEST_F(Painter, FramesAroundEveryTableOfEveryLevel) {
    struct Case {
        std::vector<int32_t> sizes;
        TileSizeChoice choice;
        std::array<bool, 4> on;  // 2-D, 4-D, 6-D, 8-D frames
        int32_t width, height;   // surface
        std::vector<std::pair<int32_t, int32_t>> scrolls;
    };
    const Case cases[] = {
        {{3, 2, 2, 2, 2, 2}, 2, {true, true, false, false}, 400, 300, {{0, 0}}},
        {{3, 2, 2, 2, 2, 2}, 2, {false, true, false, false}, 400, 300, {{0, 0}}},
        {{2, 2, 3, 2, 2}, 0, {true, true, false, false}, 200, 100, {{0, 0}}},  // frames over 4-px tiles
        {{2, 2, 2, 2, 2, 2, 2}, 3, {true, true, true, false}, 500, 400, {{0, 0}}},
        {{2, 3, 2, 3, 2, 3, 2, 3, 2, 3},
         2,
         {true, true, true, true},
         300,
         200,
         {{0, 0}, {150, 1000}, {80, 2428 - 200}, {-40, 300}}},
        {{2, 3, 2, 3, 2, 3, 2, 3, 2, 3}, 2, {true, false, true, false}, 300, 200, {{150, 1000}}},
    };
    for (const Case& c : cases) {
        InstallShape(c.sizes, c.choice);
        CodedStrips();
        auto showLevels = [](std::array<bool, 4> on) {
            showFrames2D = on[0];
            showFrames4D = on[1];
            showFrames6D = on[2];
            showFrames8D = on[3];
        };
        showLevels(c.on);
        GuardedSurface g(c.width, c.height);
        theView.fit.statusTop = c.height;  // no status strip in the way
        const uint32_t frame = tileStyleInfo[1].frame;
        const int32_t gap = CurrentTileGap(), depth = TableDepth(theGame.shape.dimCount);
        const int32_t inset = theGame.shape.dimCount <= 6 ? 1 : 0;
        for (auto [sx, sy] : c.scrolls) {
            theView.fit.scrollX = sx;
            theView.fit.scrollY = sy;
            PaintWindow(g.surface);
            ASSERT_TRUE(g.GuardIntact());
            int checked = 0;
            for (CellIndex i = 0; i < theGame.shape.cellCount; ++i) {
                const CellCoord coord = IndexToCoord(i);
                for (int level = 1; level < depth; ++level) {
                    if (std::any_of(coord.begin(), coord.begin() + 2 * level, [](int32_t v) { return v != 0; })) break;
                    const auto& b = theView.layout.blockSize;
                    const int32_t left = theView.layout.cellX[size_t(i)] - level * gap + inset - theView.fit.scrollX;
                    const int32_t top = theView.layout.cellY[size_t(i)] - level * gap + inset - theView.fit.scrollY;
                    const int32_t right = left + b[size_t(2 * level - 2)] - 2 * inset - 1;
                    const int32_t bottom = top + b[size_t(2 * level - 1)] - 2 * inset - 1;
                    auto inside = [&](int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < c.width && y < c.height; };
                    const bool on = c.on[size_t(level - 1)];
                    for (int32_t y = top; y <= bottom; ++y) {
                        for (int32_t x : {left, right}) {
                            if (!inside(x, y)) continue;
                            ASSERT_EQ(g.At(x, y) == frame, on)
                                << "cell " << i << " level " << level << " at " << x << "," << y;
                            ++checked;
                        }
                    }
                    for (int32_t x = left; x <= right; ++x) {
                        if (!on || !inside(x, top)) continue;
                        ASSERT_EQ(g.At(x, top), frame) << i;
                    }
                }
            }
            EXPECT_GT(checked, 0) << sx << "," << sy;

            // The same picture as the plain way: the board without frames,
            // then every frame of every level drawn over it.
            const std::vector<uint32_t> painted = g.buffer;
            showLevels({false, false, false, false});
            PaintWindow(g.surface);
            for (int level = 1; level < depth; ++level) {
                if (!c.on[size_t(level - 1)]) continue;
                std::vector<FrameSpan> columns, rows;
                VisibleFrameSpans(level, 0, -1000000, 1000000, columns);
                VisibleFrameSpans(level, 1, -1000000, 1000000, rows);
                auto put = [&](int64_t x, int64_t y) {
                    x -= theView.fit.scrollX;
                    y -= theView.fit.scrollY;
                    if (x >= 0 && y >= 0 && x < c.width && y < c.height)
                        g.surface.pixels[y * g.surface.stride + x] = frame;
                };
                for (const FrameSpan& column : columns)
                    for (const FrameSpan& row : rows) {
                        for (int64_t x = column.from; x < column.to; ++x) {
                            put(x, row.from);
                            put(x, row.to - 1);
                        }
                        for (int64_t y = row.from; y < row.to; ++y) {
                            put(column.from, y);
                            put(column.to - 1, y);
                        }
                    }
            }
            ASSERT_TRUE(painted == g.buffer) << "scrolled to " << sx << "," << sy;
            showLevels(c.on);
        }
    }
}

// Round a hovered open number, in every style and size with the real
// strips: the frame's rings lie just outside the tile in the style's hover
// colours, the tile itself and the neighbours beyond the rings show as
// drawn, and the frame stands out against the open and the closed tile.
TEST_F(Painter, HoverFrameRoundAnOpenCellInEveryStyle) {
    for (TileStyle style = 0; style < TILE_STYLE_COUNT; ++style)
        for (TileSizeChoice k = 0; k < TILE_STRIP_COUNT; ++k)
            ASSERT_TRUE(ReadBmp(std::filesystem::path(KALVENTIS_TILES_DIR) / (TileResourceName(style, k) + ".bmp"),
                                tileBitmaps[size_t(style)][size_t(k)]));
    for (TileStyle style = 0; style < TILE_STYLE_COUNT; ++style) {
        const TileStyleInfo& look = tileStyleInfo[size_t(style)];
        for (TileSizeChoice k = 0; k < TILE_SIZE_COUNT; ++k) {
            tileStyle = style;
            InstallShape({5, 5}, k);
            for (CellIndex i = 0; i < theGame.shape.cellCount; ++i) {
                theGame.state[size_t(i)] = STATE_OPENED;
                theGame.content[size_t(i)] = 1;
            }
            theView.hoveredCell = Cell({2, 2});
            theGame.content[size_t(theView.hoveredCell)] = 3;
            theGame.state[size_t(Cell({3, 2}))] = 0;  // a closed neighbour to the right
            GuardedSurface g(theView.fit.windowWidth, theView.fit.statusTop + STATUS_HEIGHT);
            PaintWindow(g.surface);
            ASSERT_TRUE(g.GuardIntact());

            // 48 and 64 pixels: the 24 and 32 pixel strips and frames doubled.
            const int32_t t = CurrentTileSize(), w = HoverFrameWidth(t) * theView.layout.line;
            const TileStrip& strip = ScaledStrip(style, theView.layout.tile);
            ASSERT_EQ(strip.width, 10 * t);
            const int32_t x0 = theView.layout.cellX[size_t(theView.hoveredCell)] - theView.fit.scrollX;
            const int32_t y0 = theView.layout.cellY[size_t(theView.hoveredCell)] - theView.fit.scrollY;
            const std::string where = std::string(look.namePart) + " " + std::to_string(t);
            for (int32_t ring = 1; ring <= w; ++ring) {
                const uint32_t colour = ring > w - theView.layout.line ? look.hoverEdge : look.hover;
                for (int32_t i = -ring; i < t + ring; ++i) {
                    ASSERT_EQ(g.At(x0 + i, y0 - ring), colour) << where << " ring " << ring;
                    ASSERT_EQ(g.At(x0 + i, y0 + t - 1 + ring), colour) << where << " ring " << ring;
                    ASSERT_EQ(g.At(x0 - ring, y0 + i), colour) << where << " ring " << ring;
                    ASSERT_EQ(g.At(x0 + t - 1 + ring, y0 + i), colour) << where << " ring " << ring;
                }
            }
            for (int32_t y = 0; y < t; ++y)
                for (int32_t x = 0; x < t; ++x)
                    ASSERT_EQ(g.At(x0 + x, y0 + y), StripPixel(strip, t, 3, 0, x, y)) << where;
            EXPECT_EQ(g.At(x0 - w - 1, y0 + t / 2), StripPixel(strip, t, 1, 0, t - w - 1, t / 2)) << where;
            EXPECT_EQ(g.At(x0 + t + w, y0 + t / 2), StripPixel(strip, t, 0, 3, w, t / 2)) << where;

            // Against the colour of the empty open and the closed tile, read
            // at their centres (at 4 pixels their edges cover most of them).
            for (auto [column, row] : {std::pair{0, 0}, {0, 3}}) {
                const uint32_t ground = StripPixel(strip, t, column, row, t / 2, t / 2);
                const double best = std::max(ContrastRatio(look.hover, ground), ContrastRatio(look.hoverEdge, ground));
                EXPECT_GE(best, 3.0) << where << (row == 0 ? " open" : " closed");
            }
        }
    }

    // A hovered cell half under the status strip (a board taller than the
    // screen): the strip stays whole, the frame shows above it.
    tileStyle = 1;
    InstallShape({5, 5}, 4);
    theView.hoveredCell = Cell({2, 2});
    const int32_t x0 = theView.layout.cellX[size_t(theView.hoveredCell)] - theView.fit.scrollX;
    const int32_t y0 = theView.layout.cellY[size_t(theView.hoveredCell)] - theView.fit.scrollY;
    theView.fit.statusTop = y0 + 8;
    GuardedSurface g(theView.fit.windowWidth, theView.fit.statusTop + STATUS_HEIGHT);
    PaintWindow(g.surface);
    EXPECT_EQ(g.At(x0 - 1, y0 + 7), tileStyleInfo[1].hover);
    EXPECT_EQ(g.At(x0 - 1, y0 + 8), 0xFFC0C0C0u);
    EXPECT_EQ(g.At(x0 + 16, y0 + 16), 0xFFC0C0C0u);
}

// In tutorial mode the open cell under the pointer tints its whole box, in
// every table it reaches and open cells included; nothing else changes,
// and outside the tutorial nothing is tinted.
TEST_F(Painter, TutorialTintsTheWholeBoxOfTheHoveredCell) {
    InstallShape({4, 4, 3}, 3);  // 12-pixel tiles, three tables
    CodedStrips();
    for (CellState& s : theGame.state) s = STATE_OPENED;
    const CellIndex centre = Cell({1, 1, 1});
    theGame.content[size_t(centre)] = 1;
    theView.hoveredCell = centre;
    GuardedSurface g(theView.fit.windowWidth, theView.fit.statusTop + STATUS_HEIGHT);
    auto middle = [&](CellIndex i) {
        return g.At(theView.layout.cellX[size_t(i)] - theView.fit.scrollX + 6,
                    theView.layout.cellY[size_t(i)] - theView.fit.scrollY + 6);
    };
    std::vector<uint32_t> plain, tutorial;
    for (GameMode mode : {MODE_PLAY, MODE_TUTORIAL}) {
        theGame.mode = mode;
        PaintWindow(g.surface);
        for (CellIndex i = 0; i < theGame.shape.cellCount; ++i)
            (mode == MODE_PLAY ? plain : tutorial).push_back(middle(i));
    }
    constexpr uint32_t tint = 0xFFFFD84A;
    for (CellIndex i = 0; i < theGame.shape.cellCount; ++i) {
        const CellCoord c = IndexToCoord(i);
        const bool inBox = c[0] <= 2 && c[1] <= 2;  // every table is within one of the middle one
        const uint32_t blended = 0xFF000000u | (((plain[size_t(i)] >> 1) & 0x7F7F7F) + ((tint >> 1) & 0x7F7F7F));
        EXPECT_EQ(tutorial[size_t(i)], inBox ? blended : plain[size_t(i)]) << i;
    }
    // A closed cell under the pointer has no box to show.
    SetCellState(centre, 0);
    PaintWindow(g.surface);
    EXPECT_EQ(middle(Cell({0, 0, 0})), plain[size_t(Cell({0, 0, 0}))]);
    EXPECT_TRUE(g.GuardIntact());
}

// With the player's option on, the hovered cell's whole box is tinted in
// play and after the end, round any cell, and cut where the board ends; the
// tutorial keeps its own rule (open numbers only).
TEST_F(Painter, TheWholeNeighbourhoodOptionTintsTheBoxOfAnyHoveredCell) {
    InstallShape({4, 4, 3}, 3);  // 12-pixel tiles, three tables
    CodedStrips();
    GuardedSurface g(theView.fit.windowWidth, theView.fit.statusTop + STATUS_HEIGHT);
    auto middles = [&] {
        std::vector<uint32_t> pixels;
        for (CellIndex i = 0; i < theGame.shape.cellCount; ++i)
            pixels.push_back(g.At(theView.layout.cellX[size_t(i)] - theView.fit.scrollX + 6,
                                  theView.layout.cellY[size_t(i)] - theView.fit.scrollY + 6));
        return pixels;
    };
    struct Case {
        GameMode mode;
        bool option;
        std::vector<int32_t> hovered;  // empty: no cell
        bool opened;
        bool tinted;
    };
    const Case cases[] = {
        {MODE_PLAY, true, {0, 0, 0}, false, true},  // a corner: the box is cut by two edges and a table
        {MODE_PLAY, true, {3, 2, 2}, true, true},   // the last table, on the right edge
        {MODE_FINISHED, true, {1, 3, 1}, false, true},  {MODE_PLAY, false, {1, 1, 1}, false, false},
        {MODE_TUTORIAL, true, {1, 1, 1}, false, false}, {MODE_PLAY, true, {}, false, false},
    };
    constexpr uint32_t tint = 0xFFFFD84A;
    for (const Case& c : cases) {
        for (CellState& s : theGame.state) s = c.opened ? STATE_OPENED : 0;
        BoardChanged();
        theView.hoveredCell = NO_CELL;
        theGame.mode = MODE_PLAY;
        highlightWholeBox = false;
        PaintWindow(g.surface);
        const std::vector<uint32_t> plain = middles();
        theView.hoveredCell = c.hovered.empty() ? NO_CELL : Cell(c.hovered);
        theGame.mode = c.mode;
        highlightWholeBox = c.option;
        PaintWindow(g.surface);
        const std::vector<uint32_t> shown = middles();
        const CellCoord centre = IndexToCoord(theView.hoveredCell == NO_CELL ? 0 : theView.hoveredCell);
        for (CellIndex i = 0; i < theGame.shape.cellCount; ++i) {
            const CellCoord k = IndexToCoord(i);
            bool inBox = c.tinted;
            for (int d = 0; d < 3; ++d) inBox = inBox && std::abs(k[size_t(d)] - centre[size_t(d)]) <= 1;
            const uint32_t blended = 0xFF000000u | (((plain[size_t(i)] >> 1) & 0x7F7F7F) + ((tint >> 1) & 0x7F7F7F));
            EXPECT_EQ(shown[size_t(i)], inBox ? blended : plain[size_t(i)])
                << "case " << (&c - cases) << ", cell " << i;
        }
    }
    EXPECT_TRUE(g.GuardIntact());
}

// The lens draws each cell of the box with the tile the board gives it, at
// the board's size, inside its panel; the board outside the panel is drawn
// as without the lens, and on a 2-D board the lens changes nothing.
TEST_F(Painter, TheLensDrawsTheBoxWithTheBoardsTiles) {
    for (const std::vector<int32_t>& sizes : std::vector<std::vector<int32_t>>{{5, 4, 4, 3}, {5, 6}}) {
        InstallShape(sizes, 3);  // 12-pixel tiles
        CodedStrips();
        for (CellIndex i = 0; i < theGame.shape.cellCount; ++i) {
            theGame.state[size_t(i)] = i % 3 == 0 ? STATE_OPENED : i % 3 == 1 ? STATE_FLAG : 0;
            theGame.content[size_t(i)] = CellContent(i % 5);
        }
        BoardChanged();
        theView.hoveredCell = theGame.shape.cellCount / 2;
        GuardedSurface g(theView.fit.windowWidth, theView.fit.statusTop + STATUS_HEIGHT);
        auto pixels = [&] {
            return std::vector<uint32_t>(g.surface.pixels,
                                         g.surface.pixels + size_t(g.surface.height) * size_t(g.surface.stride));
        };
        neighbourhoodLens = false;
        PaintWindow(g.surface);
        const std::vector<uint32_t> without = pixels();
        neighbourhoodLens = true;
        PaintWindow(g.surface);
        const std::vector<uint32_t> with = pixels();
        FrameInputs in = CurrentFrameInputs();
        const LensPanel lens = PlaceLens(in, g.surface.width, theView.fit.statusTop);
        neighbourhoodLens = false;
        EXPECT_EQ(lens.tiles.empty(), sizes.size() == 2);
        const int32_t t = theView.layout.tile.tileSize;
        for (const LensTile& tile : lens.tiles) {
            const int32_t bx = theView.layout.cellX[size_t(tile.cell)] - theView.fit.scrollX;
            const int32_t by = theView.layout.cellY[size_t(tile.cell)] - theView.fit.scrollY;
            // A row of the tile's middle, away from the centre's frame.
            for (int32_t x = 3; x < t - 3; ++x)
                EXPECT_EQ(g.At(tile.x + x, tile.y + t / 2),
                          without[size_t(by + t / 2) * size_t(g.surface.stride) + size_t(bx + x)])
                    << "cell " << tile.cell;
        }
        const FrameRect& p = lens.panel;
        for (int32_t y = 0; y < g.surface.height; ++y)
            for (int32_t x = 0; x < g.surface.width; ++x) {
                const bool inPanel = x >= p.left && x < p.right && y >= p.top && y < p.bottom;
                if (inPanel) continue;
                const size_t k = size_t(y) * size_t(g.surface.stride) + size_t(x);
                ASSERT_EQ(with[k], without[k]) << x << ", " << y;
            }
        EXPECT_TRUE(g.GuardIntact());
    }
}

TEST_F(Painter, TutorialFrameScrolledColumnAndMissingStrip) {
    InstallShape({40, 3}, 6);  // 32-pixel tiles, wider than 480
    CodedStrips();
    theGame.mode = MODE_TUTORIAL;
    const CellIndex marked = Cell({2, 1});
    theGame.state[size_t(marked)] = STATE_TUTORIAL_FRAME;
    GuardedSurface g(theView.fit.windowWidth, theView.fit.statusTop + STATUS_HEIGHT);
    PaintWindow(g.surface);
    auto at = [&](CellIndex i, int dx, int dy) {
        return g.At(theView.layout.cellX[size_t(i)] - theView.fit.scrollX + dx,
                    theView.layout.cellY[size_t(i)] - theView.fit.scrollY + dy);
    };
    EXPECT_EQ(at(marked, 0, 5), 0xFFFFFFFFu);  // white, up and left
    EXPECT_EQ(at(marked, 1, 5), 0xFF000000u);  // black beside it
    EXPECT_EQ(at(marked, 30, 5), 0xFFFFFFFFu);
    EXPECT_EQ(at(marked, 31, 5), 0xFF000000u);
    // At large tiles a red band inside keeps the frame off the bevel.
    EXPECT_EQ(at(marked, 2, 5), 0xFFD02818u);
    EXPECT_EQ(at(marked, 3, 5), 0xFFD02818u);
    EXPECT_EQ(at(marked, 29, 5), 0xFFD02818u);
    EXPECT_EQ(at(marked, 4, 5), CodedPixel(0, 3, 4, 5));
    EXPECT_EQ(g.At(20, theView.fit.statusTop + 5), 0xFFC0C0C0u);  // the tutorial's strip is empty grey

    // One step right: the first column starts at a negative x and is not drawn.
    theView.fit.scrollX = 16;
    PaintWindow(g.surface);
    EXPECT_EQ(g.At(0, theView.layout.cellY[0] + 3), tileStyleInfo[1].background);
    EXPECT_EQ(at(Cell({1, 0}), 0, 3), CodedPixel(0, 3, 0, 3));
    EXPECT_TRUE(g.GuardIntact());

    // A strip that failed to load leaves only background, frames and strip.
    tileBitmaps[1][6] = PixelImage{};
    theView.fit.scrollX = 0;
    theGame.mode = MODE_PLAY;
    theView.hoveredCell = Cell({3, 0});
    PaintWindow(g.surface);
    EXPECT_EQ(at(Cell({5, 1}), 10, 10), tileStyleInfo[1].background);
    EXPECT_EQ(at(Cell({3, 0}), -1, 10), tileStyleInfo[1].hover);
    EXPECT_EQ(at(Cell({3, 0}), 34, 10), tileStyleInfo[1].hover);
}

// A board far larger than the window, scrolled into its middle, every frame
// level on, the hover frame on a cell half outside, editor letters: nothing
// is written outside the surface (the guard, and AddressSanitizer, see it).
TEST_F(Painter, LargeScrolledBoardStaysInsideSurface) {
    for (TileStyle style : {0, 3, 6}) {
        tileStyle = style;
        InstallShape({4, 3, 3, 3, 3, 3, 3, 3, 3, 3}, 4);
        CodedStrips();
        theGame.mode = MODE_EDITOR;
        for (CellIndex i = 0; i < theGame.shape.cellCount; i += 7)
            theGame.state[size_t(i)] = STATE_TUTORIAL_FRAME | STATE_TASK_HOVER | STATE_TASK_LEFT | STATE_TASK_RIGHT;
        GuardedSurface g(640, 400);
        theView.fit.statusTop = 400 - STATUS_HEIGHT;
        theView.fit.windowWidth = 640;
        for (auto [sx, sy] : {std::pair{3000, 2000},
                              {-300, -300},
                              {theView.layout.boardWidth - 100, 10},
                              {theView.layout.boardWidth + 500, theView.layout.boardHeight + 500}}) {
            theView.fit.scrollX = sx;
            theView.fit.scrollY = sy;
            theView.hoveredCell = HitTest(sx + 635, sy + 10);
            if (theView.hoveredCell < 0) theView.hoveredCell = theGame.shape.cellCount - 1;
            PaintWindow(g.surface);
            ASSERT_TRUE(g.GuardIntact()) << style << " " << sx << "," << sy;
        }
    }
}

TEST_F(Painter, MenuBarRedrawnOnceAndTheClockLeftToTheTicker) {
    InstallShape({5, 5}, 4);
    GuardedSurface g(theView.fit.windowWidth, theView.fit.statusTop + STATUS_HEIGHT);
    theView.menuBarDirty = true;
    const ScopedRestore restoreClock(gameHooks);
    gameHooks.tickCount = [] { return uint32_t(5000); };
    ResetClockReference();
    AdvanceClock();
    gameHooks.tickCount = [] { return uint32_t(9000); };
    theGame.elapsedMs = 1234;
    EXPECT_TRUE(FrameOutOfDate());
    ResetNullPlatform();
    PaintWindow(g.surface);
    PaintWindow(g.surface);
    EXPECT_EQ(std::count(nullPlatform.calls.begin(), nullPlatform.calls.end(), "RedrawMenuBar"), 1)
        << "two paints, one redraw of the bar";
    EXPECT_FALSE(theView.menuBarDirty);
    EXPECT_FALSE(FrameOutOfDate());
    EXPECT_EQ(theGame.elapsedMs, 1234);
}

// Each change that shows makes the frame out of date, and a paint brings it
// up to date again; what draws the same pixels does not.
enum class Shows { Nothing, InTiles, InStatusText };
struct FrameChange {
    const char* what;
    void (*change)();
    Shows shows;
};

class FrameChangeTest : public Painter, public ::testing::WithParamInterface<FrameChange> {};

TEST_P(FrameChangeTest, OutOfDateExactlyWhenThePictureChanges) {
    InstallShape({6, 5, 2}, 4);
    CodedStrips();
    theGame.levelId = 0;
    theGame.elapsedMs = 61200;
    theView.hoveredCell = 3;
    GuardedSurface g(theView.fit.windowWidth, theView.fit.statusTop + STATUS_HEIGHT);
    PaintWindow(g.surface);
    ASSERT_FALSE(FrameOutOfDate());
    const std::vector<uint32_t> before(g.buffer);
    const std::string statusBefore = StatusText();
    GetParam().change();
    EXPECT_EQ(FrameOutOfDate(), GetParam().shows != Shows::Nothing);
    PaintWindow(g.surface);
    EXPECT_FALSE(FrameOutOfDate());
    // Guards the table itself: a change said to show does show. The text
    // goes through the desktop backend, which these tests do without.
    EXPECT_EQ(g.buffer != before, GetParam().shows == Shows::InTiles);
    EXPECT_EQ(StatusText() != statusBefore, GetParam().shows == Shows::InStatusText);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FrameChangeTest,
    ::testing::Values(FrameChange{"flag", [] { SetCellState(7, theGame.state[7] | STATE_FLAG); }, Shows::InTiles},
                      FrameChange{"opened number",
                                  [] {
                                      SetCellState(8, STATE_OPENED);
                                      theGame.content[8] = 2;
                                  },
                                  Shows::InTiles},
                      FrameChange{"opened empty cell", [] { SetCellState(9, STATE_OPENED); }, Shows::InTiles},
                      FrameChange{"hovered cell", [] { theView.hoveredCell = 4; }, Shows::InTiles},
                      FrameChange{"scroll", [] { theView.fit.scrollX += 4; }, Shows::InTiles},
                      FrameChange{"tile style", [] { tileStyle = 2; }, Shows::InTiles},
                      FrameChange{"frames option", [] { showFrames2D = false; }, Shows::InTiles},
                      FrameChange{"highlight", [] { SetCellState(10, theGame.state[10] | STATE_HIGHLIGHT); },
                                  Shows::InTiles},
                      FrameChange{"mode", [] { theGame.mode = MODE_TUTORIAL; }, Shows::InStatusText},
                      FrameChange{"flag count", [] { theGame.counters.flagCount += 1; }, Shows::InStatusText},
                      FrameChange{"shown second", [] { theGame.elapsedMs = 62000; }, Shows::InStatusText},
                      FrameChange{"time within the shown second", [] { theGame.elapsedMs = 61999; }, Shows::Nothing},
                      FrameChange{"nothing", [] {}, Shows::Nothing}),
    [](const ::testing::TestParamInfo<FrameChange>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

}  // namespace

namespace {

// The frame signature against every field of the frame's inputs: a change
// of any one field alone gives another signature. The table must name each
// field, so a new input breaks the build here until it has its row.
struct InputChange {
    const char* field;
    void (*change)(FrameInputs& inputs);
};

// A layout other than the one in play, for the row that points elsewhere.
BoardLayout otherLayout;
const HintMark otherHint{3, false, {2, 4}, ""};

constexpr InputChange inputChanges[] = {
    {"windowWidth", [](FrameInputs& in) { in.windowWidth += 1; }},
    {"windowHeight", [](FrameInputs& in) { in.windowHeight += 1; }},
    {"statusTop", [](FrameInputs& in) { in.statusTop += 1; }},
    {"statusHeight", [](FrameInputs& in) { in.statusHeight += 1; }},
    {"screenWidth", [](FrameInputs& in) { in.screenWidth += 1; }},
    {"screenHeight", [](FrameInputs& in) { in.screenHeight += 1; }},
    {"scrollX", [](FrameInputs& in) { in.scrollX += 1; }},
    {"scrollY", [](FrameInputs& in) { in.scrollY += 1; }},
    {"tileStyle", [](FrameInputs& in) { in.tileStyle = (in.tileStyle + 1) % TILE_STYLE_COUNT; }},
    {"tileChoice", [](FrameInputs& in) { in.tileChoice = (in.tileChoice + 1) % TILE_SIZE_COUNT; }},
    {"highlightPossibleBombs", [](FrameInputs& in) { in.highlightPossibleBombs = !in.highlightPossibleBombs; }},
    {"wholeBoxTinted", [](FrameInputs& in) { in.wholeBoxTinted = !in.wholeBoxTinted; }},
    {"framesShown", [](FrameInputs& in) { in.framesShown[3] = !in.framesShown[3]; }},
    {"gameMode", [](FrameInputs& in) { in.gameMode = MODE_TUTORIAL; }},
    {"statusTextShown", [](FrameInputs& in) { in.statusTextShown = !in.statusTextShown; }},
    {"hoveredCell", [](FrameInputs& in) { in.hoveredCell += 1; }},
    {"hoverFromKeyboard", [](FrameInputs& in) { in.hoverFromKeyboard = !in.hoverFromKeyboard; }},
    {"boardHidden", [](FrameInputs& in) { in.boardHidden = !in.boardHidden; }},
    {"layout",
     [](FrameInputs& in) {
         otherLayout = *in.layout;
         otherLayout.gap += 1;
         in.layout = &otherLayout;
     }},
    {"shape", [](FrameInputs& in) { in.shape.sizes[2] += 1; }},
    {"content", [](FrameInputs& in) { in.content = in.content.first(in.content.size() - 1); }},
    {"state", [](FrameInputs& in) { in.state = in.state.subspan(1); }},
    {"boardVersion", [](FrameInputs& in) { in.boardVersion += 1; }},
    {"statusText", [](FrameInputs& in) { in.statusText += "!"; }},
    {"hint", [](FrameInputs& in) { in.hint = &otherHint; }},
    {"lensShown", [](FrameInputs& in) { in.lensShown = !in.lensShown; }},
};
static_assert(std::size(inputChanges) == FRAME_INPUT_FIELDS, "every frame input needs a row here");

TEST_F(Painter, EveryFrameInputChangesTheSignature) {
    InstallShape({6, 5, 2}, 4);
    const FrameInputs now = CurrentFrameInputs();
    EXPECT_EQ(FrameSignature(now), FrameSignature());
    for (const InputChange& row : inputChanges) {
        FrameInputs changed = now;
        row.change(changed);
        EXPECT_NE(FrameSignature(changed), FrameSignature(now)) << row.field;
    }
}

// A tutorial step that only shows or hides the status line's numbers puts
// the frame out of date by itself: the line changes at once, not with the
// next move.
TEST_F(Painter, TheTutorialStatusLineAloneMakesANewFrame) {
    InstallShape({6, 5}, 4);
    const ScopedRestore restoreShown(theView.statusShownInTutorial);
    theGame.mode = MODE_TUTORIAL;
    theView.statusShownInTutorial = false;
    GuardedSurface g(theView.fit.windowWidth, theView.fit.statusTop + STATUS_HEIGHT);
    PaintWindow(g.surface);
    ASSERT_FALSE(FrameOutOfDate());
    EXPECT_FALSE(CurrentFrameInputs().statusTextShown);
    theView.statusShownInTutorial = true;
    EXPECT_TRUE(FrameOutOfDate());
    PaintWindow(g.surface);
    EXPECT_FALSE(FrameOutOfDate());
    theView.statusShownInTutorial = false;
    EXPECT_TRUE(FrameOutOfDate());
}

}  // namespace

namespace {

// Painting only what changed: after each event of a seeded game the frame
// painted in parts onto the last one is byte for byte the whole frame of
// the same state, every pixel that changed lies in the rectangles reported
// as painted, and a single move paints a small part of the window.
struct DamageBoard {
    const char* name;
    std::vector<int32_t> sizes;
    TileSizeChoice choice;
    int32_t scrollX = 0;  // a board larger than the window, scrolled
    int32_t scrollY = 0;
};

void PrintTo(const DamageBoard& board, std::ostream* out) { *out << board.name; }

class DamageTest : public Painter, public ::testing::WithParamInterface<DamageBoard> {};

int64_t PaintedArea(const PaintSurface& s) {
    int64_t area = 0;
    for (const SurfaceRect& r : s.painted) area += int64_t(r.right - r.left) * (r.bottom - r.top);
    return area;
}

bool InPainted(const PaintSurface& s, int32_t x, int32_t y) {
    return std::any_of(s.painted.begin(), s.painted.end(),
                       [&](const SurfaceRect& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; });
}

TEST_P(DamageTest, PartsPaintExactlyTheWholeFrame) {
    const DamageBoard& board = GetParam();
    InstallShape(board.sizes, board.choice);
    CodedStrips();
    std::mt19937 rng(23);
    for (CellContent& c : theGame.content) c = rng() % 7 == 0 ? CONTENT_BOMB : CellContent(rng() % 9);
    theGame.levelId = 0;
    const int32_t width = board.scrollX > 0 ? 300 : theView.fit.windowWidth;
    const int32_t height = board.scrollY > 0 ? 220 : theView.fit.statusTop + STATUS_HEIGHT;
    theView.fit.windowWidth = width;
    theView.fit.statusTop = height - STATUS_HEIGHT;
    theView.fit.scrollX = board.scrollX;
    theView.fit.scrollY = board.scrollY;
    GuardedSurface parts(width, height), whole(width, height);
    PaintWindow(parts.surface);
    std::vector<uint32_t> before = parts.buffer;
    const auto randomCell = [&] { return CellIndex(rng() % uint32_t(theGame.shape.cellCount)); };
    int smallPaints = 0;
    for (int event = 0; event < 300; ++event) {
        const uint32_t kind = rng() % 10;
        std::string what;
        if (kind < 3) {
            what = "open";
            ApplyMove(randomCell(), MoveKind::Open);
        } else if (kind < 5) {
            what = "mark";
            ApplyMove(randomCell(), MoveKind::Mark);
        } else if (kind < 6) {
            what = "chord";
            ApplyMove(randomCell(), MoveKind::Chord);
        } else if (kind < 8) {
            what = "hover";
            theView.hoveredCell = rng() % 8 == 0 ? NO_CELL : randomCell();
        } else if (kind < 9) {
            what = "cursor";
            theView.hoverFromKeyboard = !theView.hoverFromKeyboard;
        } else {
            what = "clock";
            theGame.elapsedMs += 1000;
        }
        if (event == 250) {
            what = "end";
            theGame.mode = MODE_FINISHED;
        }
        UpdateHover();
        const bool oneMove = what == "open" && FrameDamage().size() == 1;
        parts.surface.holdsLastFrame = true;
        parts.surface.asked = FrameDamage();
        PaintWindow(parts.surface);
        PaintFrame(whole.surface, CurrentFrameInputs());
        ASSERT_EQ(parts.buffer, whole.buffer) << what << " at event " << event;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const size_t at = size_t(y + GuardedSurface::GUARD) * size_t(parts.surface.stride) +
                                  size_t(x + GuardedSurface::GUARD);
                const bool changed = parts.buffer[at] != before[at];
                ASSERT_TRUE(!changed || InPainted(parts.surface, x, y)) << what << " changed " << x << "," << y;
            }
        if (oneMove && PaintedArea(parts.surface) * 20 < int64_t(width) * height) ++smallPaints;
        before = parts.buffer;
    }
    EXPECT_GT(smallPaints, 5) << "moves paint their tiles, not the window";
    EXPECT_TRUE(parts.GuardIntact());
}

// With the lens (where it serves) or the whole-box tint on, a new hover
// repaints the whole window, so no old panel or tint is left behind; on a
// 2-D board the lens draws nothing and a hover paints its frames only.
TEST_F(Painter, TheLensAndTheWholeBoxTintRepaintTheWholeWindowOnAHover) {
    struct Case {
        const char* what;
        std::vector<int32_t> sizes;
        bool lens;
        bool tint;
        bool wholeWindow;
    };
    const Case cases[] = {
        {"lens on 4-D", {5, 4, 3, 3}, true, false, true},
        {"tint on 4-D", {5, 4, 3, 3}, false, true, true},
        {"lens on 2-D", {9, 8}, true, false, false},
        {"neither", {5, 4, 3, 3}, false, false, false},
    };
    for (const Case& c : cases) {
        InstallShape(c.sizes, 3);
        CodedStrips();
        neighbourhoodLens = c.lens;
        highlightWholeBox = c.tint;
        theView.hoveredCell = 0;
        const int32_t width = theView.fit.windowWidth, height = theView.fit.statusTop + STATUS_HEIGHT;
        GuardedSurface parts(width, height), whole(width, height);
        PaintWindow(parts.surface);
        theView.hoveredCell = theGame.shape.cellCount / 2;
        const std::vector<SurfaceRect> damage = FrameDamage();
        const bool wholeWindow = damage.size() == 1 && damage[0].left == 0 && damage[0].top == 0 &&
                                 damage[0].right == width && damage[0].bottom == height;
        EXPECT_EQ(wholeWindow, c.wholeWindow) << c.what;
        parts.surface.holdsLastFrame = true;
        parts.surface.asked = damage;
        PaintWindow(parts.surface);
        PaintFrame(whole.surface, CurrentFrameInputs());
        EXPECT_EQ(parts.buffer, whole.buffer) << c.what;
    }
    neighbourhoodLens = highlightWholeBox = false;
}

INSTANTIATE_TEST_SUITE_P(Boards, DamageTest,
                         ::testing::Values(DamageBoard{"plain2D", {16, 12}, 3},
                                           DamageBoard{"tables4D", {5, 4, 3, 3}, 2},
                                           DamageBoard{"framesOnTiles4D", {6, 5, 3, 2}, 0},
                                           DamageBoard{"scrolled2D", {40, 30}, 4, 37, 23},
                                           DamageBoard{"scrolled4D", {6, 6, 5, 5}, 3, 101, 55}),
                         [](const ::testing::TestParamInfo<DamageBoard>& info) { return info.param.name; });

}  // namespace
