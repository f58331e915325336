#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "field/field.h"
#include "field/game.h"
#include "field/moves.h"
#include "tests/view/view_fixture.h"
#include "view/board_view.h"
#include "view/layout.h"
#include "view/lens.h"
#include "view/painter.h"
#include "view/view_state.h"
#include "view/window_fit.h"

namespace {

CellIndex Cell(const std::vector<int32_t>& coord) {
    CellCoord c{};
    std::copy(coord.begin(), coord.end(), c.begin());
    return CoordToIndex(c);
}

int Sign(int64_t v) { return (v > 0) - (v < 0); }

class LensTest : public ::testing::Test {
protected:
    void SetUp() override {
        theGame.mode = MODE_PLAY;
        theView.fit = WindowFit{};
    }
    // The lens of the current frame with the lens on, over the board's part of the window.
    static LensPanel LensOf(CellIndex hovered) {
        theView.hoveredCell = hovered;
        FrameInputs in = CurrentFrameInputs();
        in.lensShown = true;
        return PlaceLens(in, theView.fit.windowWidth, theView.fit.statusTop);
    }
};

// The lens holds every cell of the hovered cell's box and no other, cut
// where the board ends; its tiles lie apart inside the panel, the panel
// inside the window, the centre at the same place of the panel wherever
// the box is cut, and each pair of tiles lies the way round the board has
// them; a table is framed for every slice of the box on the board.
TEST_F(LensTest, ShowsExactlyTheBoxOfTheHoveredCell) {
    struct Case {
        std::vector<int32_t> sizes;
        TileSizeChoice choice;
        std::vector<std::vector<int32_t>> hovered;
    };
    const Case cases[] = {
        {{4, 5, 3}, 4, {{1, 2, 1}, {0, 0, 0}, {3, 4, 2}, {0, 2, 1}}},
        {{4, 3, 3, 4}, 3, {{1, 1, 1, 1}, {0, 0, 0, 0}, {3, 2, 2, 3}, {2, 0, 1, 3}}},
        {{3, 4, 3, 3, 3}, 2, {{1, 1, 1, 1, 1}, {2, 3, 0, 2, 0}}},
        {{3, 3, 3, 3, 3, 4}, 1, {{1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}, {2, 2, 2, 2, 2, 3}, {0, 1, 2, 0, 1, 2}}},
    };
    for (const Case& c : cases) {
        InstallShape(c.sizes, c.choice);
        const int32_t dims = theGame.shape.dimCount;
        std::set<std::pair<int32_t, int32_t>> centrePlaces;
        for (const std::vector<int32_t>& at : c.hovered) {
            SCOPED_TRACE(::testing::Message() << dims << "-D, cell " << ::testing::PrintToString(at));
            const CellIndex centre = Cell(at);
            const LensPanel lens = LensOf(centre);
            std::set<CellIndex> expected, shown;
            for (CellIndex k = 0; k < theGame.shape.cellCount; ++k) {
                const CellCoord kc = IndexToCoord(k);
                bool inBox = true;
                for (int d = 0; d < dims; ++d) inBox = inBox && std::abs(kc[size_t(d)] - at[size_t(d)]) <= 1;
                if (inBox) expected.insert(k);
            }
            for (const LensTile& tile : lens.tiles) EXPECT_TRUE(shown.insert(tile.cell).second) << tile.cell;
            EXPECT_EQ(shown, expected);

            const FrameRect& p = lens.panel;
            EXPECT_GE(p.left, 0);
            EXPECT_GE(p.top, 0);
            EXPECT_LE(p.right, theView.fit.windowWidth);
            EXPECT_LE(p.bottom, theView.fit.statusTop);
            const int32_t t = lens.tileSize;
            EXPECT_EQ(t, theView.layout.tile.tileSize);
            for (const LensTile& a : lens.tiles) {
                EXPECT_TRUE(a.x >= p.left && a.y >= p.top && a.x + t <= p.right && a.y + t <= p.bottom) << a.cell;
                if (a.cell == centre) centrePlaces.insert({a.x - p.left, a.y - p.top});
                for (const LensTile& b : lens.tiles) {
                    if (a.cell >= b.cell) continue;
                    EXPECT_TRUE(std::abs(a.x - b.x) >= t || std::abs(a.y - b.y) >= t) << a.cell << " and " << b.cell;
                    const int64_t boardDx =
                        int64_t(theView.layout.cellX[size_t(b.cell)]) - theView.layout.cellX[size_t(a.cell)];
                    const int64_t boardDy =
                        int64_t(theView.layout.cellY[size_t(b.cell)]) - theView.layout.cellY[size_t(a.cell)];
                    EXPECT_EQ(Sign(b.x - a.x), Sign(boardDx)) << a.cell << " and " << b.cell;
                    EXPECT_EQ(Sign(b.y - a.y), Sign(boardDy)) << a.cell << " and " << b.cell;
                }
            }
            size_t slices = 1;
            for (int d = 2; d < dims; ++d) {
                const int32_t low = std::max(at[size_t(d)] - 1, 0);
                const int32_t high = std::min(at[size_t(d)] + 1, c.sizes[size_t(d)] - 1);
                slices *= size_t(high - low + 1);
            }
            EXPECT_EQ(lens.tables.size(), slices);
        }
        EXPECT_EQ(centrePlaces.size(), 1u) << dims << "-D: the centre moved inside the panel";
    }
}

// No lens on a 2-D board, from seven dimensions on, while the lens is off,
// without a hovered cell and on a paused game's hidden board.
TEST_F(LensTest, NotShownWhereItDoesNotServe) {
    struct Case {
        const char* what;
        std::vector<int32_t> sizes;
        bool lensOn;
        bool hovered;
        bool hidden;
    };
    const Case cases[] = {
        {"2-D", {6, 5}, true, true, false},
        {"7-D", {3, 3, 3, 3, 3, 3, 3}, true, true, false},
        {"10-D", {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, true, true, false},
        {"off", {4, 4, 4, 4}, false, true, false},
        {"no cell", {4, 4, 4, 4}, true, false, false},
        {"hidden", {4, 4, 4, 4}, true, true, true},
    };
    for (const Case& c : cases) {
        InstallShape(c.sizes, 0);
        theView.hoveredCell = c.hovered ? theGame.shape.cellCount / 2 : NO_CELL;
        FrameInputs in = CurrentFrameInputs();
        in.lensShown = c.lensOn;
        in.boardHidden = c.hidden;
        const LensPanel lens = PlaceLens(in, theView.fit.windowWidth, theView.fit.statusTop);
        EXPECT_TRUE(lens.tiles.empty()) << c.what;
        EXPECT_TRUE(lens.tables.empty()) << c.what;
    }
}

// The panel lies beside the hovered cell without covering it where the
// window has room, and inside the window in every corner of the board.
TEST_F(LensTest, ThePanelLiesBesideTheCellInsideTheWindow) {
    InstallShape({5, 5, 4, 4}, 3);
    for (const std::vector<int32_t>& at :
         std::vector<std::vector<int32_t>>{{0, 0, 0, 0}, {4, 4, 3, 3}, {4, 0, 3, 0}, {0, 4, 0, 3}, {2, 2, 1, 2}}) {
        const CellIndex cell = Cell(at);
        const LensPanel lens = LensOf(cell);
        ASSERT_FALSE(lens.tiles.empty());
        const FrameRect& p = lens.panel;
        EXPECT_TRUE(p.left >= 0 && p.top >= 0 && p.right <= theView.fit.windowWidth &&
                    p.bottom <= theView.fit.statusTop)
            << ::testing::PrintToString(at);
        const int32_t x = theView.layout.cellX[size_t(cell)] - theView.fit.scrollX;
        const int32_t y = theView.layout.cellY[size_t(cell)] - theView.fit.scrollY;
        const int32_t t = theView.layout.tile.tileSize;
        const bool covers = x + t > p.left && x < p.right && y + t > p.top && y < p.bottom;
        EXPECT_FALSE(covers) << ::testing::PrintToString(at);
    }
}

}  // namespace
