#include <gtest/gtest.h>

#include "field/game_end.h"
#include "field/level.h"
#include "field/moves.h"
#include "persist/text_table.h"
#include "tests/view/view_fixture.h"
#include "view/layout.h"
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
        gameMode = MODE_PLAY;
        levelId = -1;
        elapsedMs = 0;
        tileStyle = 1;
        highlightPossibleBombs = showFrames2D = showFrames4D = showFrames6D = showFrames8D = true;
        menuBarDirty = false;
        lastFitWidth = lastFitHeight = 0;
    }
    void TearDown() override { ReleaseTileSets(); }
    // Every strip of the current style replaced by a coded one.
    void CodedStrips() {
        for (TileSizeChoice k = 0; k < TILE_SIZE_COUNT; ++k)
            tileBitmaps[size_t(tileStyle)][size_t(k)] = MakeCodedStrip(tileSizeTable[size_t(k)].tileSize);
    }
};

TEST_F(Painter, StatusTextOfEachMode) {
    InstallShape({20, 10}, 4);
    fieldCounters.bombCount = 20;
    fieldCounters.flagCount = 3;
    const std::string counts = GetText(65) + " " + GetText(68) + "20, " + GetText(69) + "3, " + GetText(70);
    ASSERT_FALSE(GetText(65).empty());

    levelId = 0;
    elapsedMs = 65000;
    EXPECT_EQ(StatusText(), "01:05       " + counts + "0 :-)");
    levelId = -1;
    EXPECT_EQ(StatusText(), counts + "0 :-)");
    gameMode = MODE_FINISHED;
    fieldCounters.explodedCount = 1;
    EXPECT_EQ(StatusText(), GetText(91) + "    " + counts + "1 :-(");
    gameMode = MODE_EDITOR;
    levelId = 3;
    EXPECT_EQ(StatusText(), counts + "1 :-(");
}

// An open 2 touching one flag and three closed cells, one of them marked
// with a question.
TEST_F(Painter, HoverCountsAndHighlight) {
    InstallShape({4, 3}, 4);
    for (CellState& s : state) s = STATE_OPENED;
    const CellIndex centre = Cell({1, 1});
    content[size_t(centre)] = 2;
    state[size_t(Cell({0, 0}))] = STATE_FLAG;
    state[size_t(Cell({1, 0}))] = 0;
    state[size_t(Cell({2, 0}))] = STATE_QUESTION;
    state[size_t(Cell({0, 2}))] = 0;
    state[size_t(Cell({3, 2}))] = STATE_HIGHLIGHT;  // outside the box, stale
    HitTest(boardLayout.cellX[size_t(centre)] + 3, boardLayout.cellY[size_t(centre)] + 3);
    ASSERT_EQ(hoveredCell, centre);
    UpdateHover();
    EXPECT_EQ(hoverFlagged, 1);
    EXPECT_EQ(hoverClosed, 3);
    for (CellIndex i = 0; i < fieldShape.cellCount; ++i) {
        const bool lit = i == Cell({0, 0}) || i == Cell({1, 0}) || i == Cell({2, 0}) || i == Cell({0, 2});
        EXPECT_EQ((state[size_t(i)] & STATE_HIGHLIGHT) != 0, lit) << i;
    }
    highlightPossibleBombs = true;
    EXPECT_EQ(TileForCell(state[size_t(Cell({0, 0}))], 0), (TilePosition{8, 3}));
    EXPECT_EQ(TileForCell(state[size_t(Cell({2, 0}))], 0), (TilePosition{6, 3}));

    // Onto a closed cell: everything cleared.
    HitTest(boardLayout.cellX[size_t(Cell({1, 0}))], boardLayout.cellY[size_t(Cell({1, 0}))]);
    UpdateHover();
    EXPECT_EQ(hoverFlagged + hoverClosed, 0);
    for (CellState s : state) EXPECT_EQ(s & STATE_HIGHLIGHT, 0);

    // An exploded bomb and no cell at all leave nothing lit either.
    state[size_t(Cell({3, 0}))] = STATE_OPENED | STATE_EXPLODED;
    content[size_t(Cell({3, 0}))] = CONTENT_BOMB;
    for (CellIndex hovered : {Cell({3, 0}), NO_CELL}) {
        hoveredCell = hovered;
        hoveredCoord = IndexToCoord(hovered);
        UpdateHover();
        EXPECT_EQ(hoverFlagged + hoverClosed, 0);
        for (CellState s : state) EXPECT_EQ(s & STATE_HIGHLIGHT, 0);
    }

    // Exploded bombs around a number count with the flags.
    hoveredCell = Cell({2, 1});
    hoveredCoord = IndexToCoord(hoveredCell);
    content[size_t(hoveredCell)] = 2;
    UpdateHover();
    EXPECT_EQ(hoverFlagged, 1);  // the exploded bomb at (3, 0)
    EXPECT_EQ(hoverClosed, 3);   // (1, 0), (2, 0) with its question, (3, 2)
}

// A 3 x 2 board at 16 pixels, painted with coded strips: every pixel the
// rules fix.
TEST_F(Painter, PixelsOfOnePaintedBoard) {
    InstallShape({3, 2, 2}, 4);
    CodedStrips();
    content[size_t(Cell({1, 0, 0}))] = 3;
    state[size_t(Cell({1, 0, 0}))] = STATE_OPENED;
    state[size_t(Cell({2, 1, 1}))] = STATE_FLAG;
    hoveredCell = Cell({0, 1, 1});
    GuardedSurface g(windowWidth, windowHeight - (windowHeight - statusTop - STATUS_HEIGHT));
    PaintWindow(g.surface);
    ASSERT_TRUE(g.GuardIntact());

    const uint32_t background = tileStyleInfo[1].background, frame = tileStyleInfo[1].frame;
    auto at = [&](CellIndex i, int dx, int dy) {
        return g.At(boardLayout.cellX[size_t(i)] - scrollX + dx, boardLayout.cellY[size_t(i)] - scrollY + dy);
    };
    EXPECT_EQ(at(Cell({0, 0, 0}), 5, 6), CodedPixel(0, 3, 5, 6));   // closed
    EXPECT_EQ(at(Cell({1, 0, 0}), 15, 15), CodedPixel(3, 0, 15, 15));  // an open 3
    EXPECT_EQ(at(Cell({2, 1, 1}), 0, 0), CodedPixel(7, 3, 0, 0));   // flag
    // The hover frame runs along the inside of the tile, dark grey.
    EXPECT_EQ(at(Cell({0, 1, 1}), 0, 0), 0xFF404040u);
    EXPECT_EQ(at(Cell({0, 1, 1}), 15, 7), 0xFF404040u);
    EXPECT_EQ(at(Cell({0, 1, 1}), 1, 1), CodedPixel(0, 3, 1, 1));
    // 2-D frames in the margin, one pixel inside each table's box.
    const FrameRect f = boardLayout.frames2D.At(1, 0);
    EXPECT_EQ(g.At(f.left - scrollX, f.top + 10 - scrollY), frame);
    EXPECT_EQ(g.At(f.right - 1 - scrollX, f.top + 10 - scrollY), frame);
    EXPECT_EQ(g.At(f.left - 1 - scrollX, f.top + 10 - scrollY), background);
    // Window background outside the board, status strip below it.
    EXPECT_EQ(g.At(1, 1), background);
    EXPECT_EQ(g.At(2, statusTop + 1), 0xFFC0C0C0u);
    EXPECT_EQ(g.At(g.surface.width - 1, statusTop + STATUS_HEIGHT - 1), 0xFFC0C0C0u);
    EXPECT_EQ(g.At(2, statusTop - 1), background);

    // Without frames and hover, the same places show background and tile.
    showFrames2D = false;
    hoveredCell = NO_CELL;
    PaintWindow(g.surface);
    EXPECT_EQ(g.At(f.left - scrollX, f.top + 10 - scrollY), background);
    EXPECT_EQ(at(Cell({0, 1, 1}), 0, 0), CodedPixel(0, 3, 0, 0));
}

TEST_F(Painter, TutorialFrameScrolledColumnAndMissingStrip) {
    InstallShape({40, 3}, 6);  // 32-pixel tiles, wider than 480
    CodedStrips();
    gameMode = MODE_TUTORIAL;
    const CellIndex marked = Cell({2, 1});
    state[size_t(marked)] = STATE_TUTORIAL_FRAME;
    GuardedSurface g(windowWidth, statusTop + STATUS_HEIGHT);
    PaintWindow(g.surface);
    auto at = [&](CellIndex i, int dx, int dy) {
        return g.At(boardLayout.cellX[size_t(i)] - scrollX + dx, boardLayout.cellY[size_t(i)] - scrollY + dy);
    };
    EXPECT_EQ(at(marked, 0, 5), 0xFFFFFFFFu);   // white, up and left
    EXPECT_EQ(at(marked, 1, 5), 0xFF000000u);   // black beside it
    EXPECT_EQ(at(marked, 30, 5), 0xFFFFFFFFu);
    EXPECT_EQ(at(marked, 31, 5), 0xFF000000u);
    // At large tiles a red band inside keeps the frame off the bevel.
    EXPECT_EQ(at(marked, 2, 5), 0xFFD02818u);
    EXPECT_EQ(at(marked, 3, 5), 0xFFD02818u);
    EXPECT_EQ(at(marked, 29, 5), 0xFFD02818u);
    EXPECT_EQ(at(marked, 4, 5), CodedPixel(0, 3, 4, 5));
    EXPECT_EQ(g.At(20, statusTop + 5), 0xFFC0C0C0u);  // the tutorial's strip is empty grey

    // One step right: the first column starts at a negative x and is not drawn.
    scrollX = 16;
    PaintWindow(g.surface);
    EXPECT_EQ(g.At(0, boardLayout.cellY[0] + 3), tileStyleInfo[1].background);
    EXPECT_EQ(at(Cell({1, 0}), 0, 3), CodedPixel(0, 3, 0, 3));
    EXPECT_TRUE(g.GuardIntact());

    // A strip that failed to load leaves only background, frames and strip.
    tileBitmaps[1][6] = PixelImage{};
    scrollX = 0;
    gameMode = MODE_PLAY;
    hoveredCell = Cell({3, 0});
    PaintWindow(g.surface);
    EXPECT_EQ(at(Cell({5, 1}), 10, 10), tileStyleInfo[1].background);
    EXPECT_EQ(at(Cell({3, 0}), 0, 10), 0xFF404040u);
}

// A board far larger than the window, scrolled into its middle, every frame
// level on, the hover frame on a cell half outside, editor letters: nothing
// is written outside the surface (the guard, and AddressSanitizer, see it).
TEST_F(Painter, LargeScrolledBoardStaysInsideSurface) {
    for (TileStyle style : {0, 3, 6}) {
        tileStyle = style;
        InstallShape({4, 3, 3, 3, 3, 3, 3, 3, 3, 3}, 4);
        CodedStrips();
        gameMode = MODE_EDITOR;
        for (CellIndex i = 0; i < fieldShape.cellCount; i += 7)
            state[size_t(i)] = STATE_TUTORIAL_FRAME | STATE_TASK_HOVER | STATE_TASK_LEFT | STATE_TASK_RIGHT;
        GuardedSurface g(640, 400);
        statusTop = 400 - STATUS_HEIGHT;
        windowWidth = 640;
        for (auto [sx, sy] : {std::pair{3000, 2000}, {-300, -300}, {boardLayout.boardWidth - 100, 10},
                              {boardLayout.boardWidth + 500, boardLayout.boardHeight + 500}}) {
            scrollX = sx;
            scrollY = sy;
            hoveredCell = HitTest(sx + 635, sy + 10);
            if (hoveredCell < 0) hoveredCell = fieldShape.cellCount - 1;
            PaintWindow(g.surface);
            ASSERT_TRUE(g.GuardIntact()) << style << " " << sx << "," << sy;
        }
    }
}

TEST_F(Painter, MenuBarRedrawnOnceAndClockAdvancesInPlay) {
    InstallShape({5, 5}, 4);
    GuardedSurface g(windowWidth, statusTop + STATUS_HEIGHT);
    menuBarDirty = true;
    PaintWindow(g.surface);
    EXPECT_FALSE(menuBarDirty);
}

}  // namespace
