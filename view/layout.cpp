#include "view/layout.h"

#include <algorithm>

#include "field/game.h"
#include "view/board_view.h"
#include "view/painter.h"
#include "view/window_fit.h"

BoardView theView;

int32_t TableDepth(int32_t dimCount) {
    if (dimCount <= 4) return 2;
    if (dimCount >= MAX_DIMS) return 5;
    return (dimCount + 1) / 2;
}

TileSizeChoice CurrentTileChoice() {
    if (theView.tutorialTileChoice >= 0 && theView.tutorialTileChoice < TILE_SIZE_COUNT)
        return theView.tutorialTileChoice;
    const int32_t dims = theGame.shape.dimCount;
    TileSizeChoice choice = (dims >= 0 && dims <= 10) ? theView.tileChoiceByDims[dims] : 0;
    // A hand-edited settings file may carry anything; fall back to 4 pixels.
    if (choice < 0 || choice >= TILE_SIZE_COUNT) choice = 0;
    return std::min(choice, theView.tileSizeCap);
}
int32_t CurrentTileSize() { return tileSizeTable[CurrentTileChoice()].tileSize; }
int32_t CurrentTileGap() { return tileSizeTable[CurrentTileChoice()].tileGap; }

BoardSizes MeasureBoard(const FieldShape& shape, int32_t tileSize, int32_t tileGap) {
    const int32_t depth = TableDepth(shape.dimCount);
    const auto& s = shape.sizes;
    BoardSizes sizes;
    auto& b = sizes.blockSize;
    b[0] = tileSize * s[0] + 2 * tileGap;
    b[1] = tileSize * s[1] + 2 * tileGap;
    for (int d = 2; d < 2 * depth; ++d) b[d] = b[d - 2] * s[d] + 2 * tileGap;
    sizes.width = b[2 * depth - 2];
    sizes.height = b[2 * depth - 1];
    return sizes;
}

void ComputeLayout() {
    // A new layout comes with every new field, whose marks may lie anywhere.
    ForgetHighlightPlace();
    const SystemMetrics metrics = ReadSystemMetrics();
    LayOutBoard(metrics.pixelRatio);
    FitWindow(metrics);
}

void LayOutBoard(double pixelRatio) {
    const int32_t logicalTile = CurrentTileSize();
    const int32_t logicalGap = CurrentTileGap();
    const int32_t depth = TableDepth(theGame.shape.dimCount);
    const BoardSizes logical = MeasureBoard(theGame.shape, logicalTile, logicalGap);
    // Only the levels the field has: the others keep what a loaded game
    // brought, and saving writes them back unchanged.
    for (int d = 0; d < 2 * depth; ++d) theView.layout.blockSize[size_t(d)] = logical.blockSize[size_t(d)];
    theView.layout.boardWidth = logical.width;
    theView.layout.boardHeight = logical.height;

    // The drawn board is the logical one scaled by the tile's own factor, as
    // closely as whole device pixels allow.
    theView.layout.tile = ChooseTileScale(logicalTile, pixelRatio);
    const int32_t t = theView.layout.tile.tileSize;
    const int32_t g = DeviceGap(logicalGap, logicalTile, t);
    theView.layout.gap = g;
    // Lines thicken with the tile. A size without a strip of its own is a
    // smaller size's board with every pixel doubled, frames and all, so its
    // lines are as thick as that board's would be.
    theView.layout.line = std::max(1, t / (logicalTile / StripEnlargement(logicalTile)));
    theView.layout.device = MeasureBoard(theGame.shape, t, g);

    const auto& b = theView.layout.device.blockSize;
    const auto& s = theGame.shape.sizes;
    // Per-dimension pixel steps: a cell's position is the origin plus, per
    // dimension, its coordinate times that dimension's step.
    std::array<int32_t, MAX_DIMS> stepX{}, stepY{};
    stepX[0] = t;
    stepY[1] = t;
    for (int k = 1; k < depth; ++k) {
        stepX[2 * k] = b[2 * k - 2];
        stepY[2 * k + 1] = b[2 * k - 1];
    }
    // Dimension by dimension: the cells laid out so far are one block, and
    // each further coordinate along the next dimension is that block again,
    // shifted by its step. Every position is written once, in index order.
    const auto count = static_cast<std::size_t>(std::max(theGame.shape.cellCount, 0));
    theView.layout.cellX.resize(count);
    theView.layout.cellY.resize(count);
    if (count > 0) {
        int32_t* x = theView.layout.cellX.data();
        int32_t* y = theView.layout.cellY.data();
        x[0] = depth * g;
        y[0] = depth * g;
        std::size_t block = 1;
        for (int d = 0; d < MAX_DIMS && block < count; ++d) {
            const auto size = static_cast<std::size_t>(std::max(s[d], 1));
            for (std::size_t k = 1; k < size && k * block < count; ++k) {
                const int32_t dx = int32_t(k) * stepX[d], dy = int32_t(k) * stepY[d];
                const std::size_t n = std::min(block, count - k * block);
                int32_t* tx = x + k * block;
                int32_t* ty = y + k * block;
                for (std::size_t i = 0; i < n; ++i) {
                    tx[i] = x[i] + dx;
                    ty[i] = y[i] + dy;
                }
            }
            block *= size;
        }
    }

    ComputeFrames();
}

namespace {

// From seven dimensions on a table's frame is its whole box, so the frames
// of neighbouring tables touch as a double line; below, each frame lies a
// line inside its box and neighbours stay apart.
constexpr int32_t FIRST_DIMS_WITH_TOUCHING_FRAMES = 7;

}  // namespace

void ComputeFrames() {
    const int32_t g = theView.layout.gap;
    const int32_t line = theView.layout.line;
    const int32_t depth = TableDepth(theGame.shape.dimCount);
    const bool touching = theGame.shape.dimCount >= FIRST_DIMS_WITH_TOUCHING_FRAMES;
    const auto& s = theGame.shape.sizes;
    const auto& b = theView.layout.device.blockSize;
    for (int k = 1; k <= TABLE_FRAME_LEVELS; ++k) {
        TableFrames& grid = theView.layout.Frames(k);
        grid.columns = s[2 * k];
        grid.rows = s[2 * k + 1];
        grid.rects.assign(std::size_t(grid.columns) * std::size_t(grid.rows), FrameRect{});
        if (k >= depth) continue;
        const int32_t m = (depth - k) * g;
        const int32_t w = b[2 * k - 2], h = b[2 * k - 1];
        for (int32_t a = 0; a < grid.columns; ++a) {
            for (int32_t r = 0; r < grid.rows; ++r) {
                FrameRect f;
                f.left = a * w + m;
                f.top = r * h + m;
                if (touching) {
                    f.right = f.left + w;
                    f.bottom = f.top + h;
                } else {
                    f.left += line;
                    f.top += line;
                    f.right = f.left + w - 2 * line;
                    f.bottom = f.top + h - 2 * line;
                }
                grid.rects[std::size_t(a) * std::size_t(grid.rows) + std::size_t(r)] = f;
            }
        }
    }
}

namespace {

// Calls visit(index, offset) for each i in 0 ... count - 1 whose extent
// [first.from + i * step, first.to + i * step) reaches into [from, to).
template <typename Visit>
void ForEachReaching(int32_t count, FrameSpan first, int64_t step, int64_t from, int64_t to, Visit visit) {
    if (count <= 0 || step <= 0) return;
    // Any extent reaching the range starts before `to` and ends after `from`.
    auto floorDiv = [](int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    const int64_t lowest = std::max<int64_t>(0, floorDiv(from - first.to, step));
    const int64_t highest = std::min<int64_t>(count - 1, floorDiv(to - 1 - first.from, step));
    for (int64_t i = lowest; i <= highest; ++i) {
        const int64_t offset = i * step;
        if (first.to + offset > from && first.from + offset < to) visit(offset);
    }
}

}  // namespace

void VisibleFrameSpans(const BoardLayout& layout, const FieldShape& shape, int level, int axis, int64_t visibleFrom,
                       int64_t visibleTo, std::vector<FrameSpan>& spans) {
    spans.clear();
    const int32_t depth = TableDepth(shape.dimCount);
    if (level < 1 || level >= depth || axis < 0 || axis > 1) return;
    const TableFrames& grid = layout.Frames(level);
    const int32_t count = axis == 0 ? grid.columns : grid.rows;
    if (count <= 0 || grid.rects.size() != std::size_t(grid.columns) * std::size_t(grid.rows)) return;
    const FrameRect& firstRect = grid.At(0, 0);
    const FrameSpan first =
        axis == 0 ? FrameSpan{firstRect.left, firstRect.right} : FrameSpan{firstRect.top, firstRect.bottom};
    const int32_t g = layout.gap;
    const auto& s = shape.sizes;
    const auto& b = layout.device.blockSize;

    // From the outermost enclosing level inwards: enclosing level j moves its
    // tables on by b[2j - 2 + axis]; its tables' boxes start (depth - j)
    // margins in.
    auto walk = [&](auto& self, int j, int64_t offset) -> void {
        if (j == level) {
            const FrameSpan shifted{first.from + offset, first.to + offset};
            ForEachReaching(count, shifted, b[2 * level - 2 + axis], visibleFrom, visibleTo, [&](int64_t at) {
                spans.push_back({shifted.from + at, shifted.to + at});
            });
            return;
        }
        const int64_t step = b[2 * j - 2 + axis];
        const FrameSpan box{offset + int64_t(depth - j) * g, offset + int64_t(depth - j) * g + step};
        ForEachReaching(s[2 * j + axis], box, step, visibleFrom, visibleTo,
                        [&](int64_t at) { self(self, j - 1, offset + at); });
    };
    walk(walk, depth - 1, 0);
}

void VisibleFrameSpans(int level, int axis, int64_t visibleFrom, int64_t visibleTo, std::vector<FrameSpan>& spans) {
    VisibleFrameSpans(theView.layout, theGame.shape, level, axis, visibleFrom, visibleTo, spans);
}

CellCoord CellCoordAt(const BoardLayout& layout, const FieldShape& shape, int64_t x, int64_t y) {
    const int32_t t = layout.tile.tileSize;
    const int32_t g = layout.gap;
    const int32_t depth = TableDepth(shape.dimCount);
    const auto& b = layout.device.blockSize;

    CellCoord coord{};
    // 64 bits: a scrolled pointer position plus a wide board must not wrap.
    int64_t px = x - g, py = y - g;
    bool found = py > 0 && py < b[2 * depth - 1] - 2 * g && px > 0 && px < b[2 * depth - 2] - 2 * g;
    for (int k = depth - 1; found && k >= 1; --k) {
        const int64_t row = py / b[2 * k - 1], column = px / b[2 * k - 2];
        coord[2 * k + 1] = int32_t(row);
        coord[2 * k] = int32_t(column);
        py -= row * b[2 * k - 1] + g;
        px -= column * b[2 * k - 2] + g;
        found = py < b[2 * k - 1] - 2 * g && px < b[2 * k - 2] - 2 * g;
    }
    if (!found) {
        coord[0] = NO_CELL;
        return coord;
    }
    // Each level above the tiles takes off one more margin, so a point in
    // the leading margins of several nested tables can lie a whole tile
    // (or more) left of or above the first tile column or row: with 9 or
    // 10 dimensions and tiles of 4, 8, 12 or 16 pixels a plain division
    // would give -1, the wrong cell. Such a point belongs to column or row 0.
    coord[1] = py < 0 ? 0 : int32_t(py / t);
    coord[0] = px < 0 ? 0 : int32_t(px / t);
    return coord;
}

CellIndex HitTest(int32_t x, int32_t y) {
    theView.hoveredCoord = CellCoordAt(theView.layout, theGame.shape, x, y);
    theView.hoveredCell = CoordToIndex(theView.hoveredCoord);
    return theView.hoveredCell;
}
