#include "view/lens.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

// The box's own shape: three places along each of the board's dimensions.
FieldShape BoxShape(int32_t dimCount) {
    FieldShape box;
    box.dimCount = dimCount;
    for (int d = 0; d < dimCount; ++d) box.sizes[std::size_t(d)] = 3;
    return box;
}

// One side of the panel: after the hovered tile with a tile of room, where
// it fits; else before it; always inside 0 ... room where it is not larger.
int32_t PanelStart(int64_t tileStart, int32_t tileSize, int32_t length, int32_t room) {
    int64_t start = tileStart + 2 * int64_t(tileSize);
    if (start + length > room) start = tileStart - tileSize - length;
    return int32_t(std::clamp<int64_t>(start, 0, std::max(0, room - length)));
}

}  // namespace

LensPanel PlaceLens(const FrameInputs& in, int32_t width, int32_t boardBottom) {
    LensPanel lens;
    const int32_t dims = in.shape.dimCount;
    if (!in.lensShown || in.boardHidden || in.layout == nullptr || dims < LENS_MIN_DIMS || dims > LENS_MAX_DIMS)
        return lens;
    const BoardLayout& layout = *in.layout;
    const auto hovered = std::size_t(in.hoveredCell);
    if (in.hoveredCell < 0 || in.hoveredCell >= in.shape.cellCount || hovered >= layout.cellX.size() ||
        hovered >= layout.cellY.size())
        return lens;
    const int32_t t = layout.tile.tileSize;
    // At least two lines between the tables, so their frames show at every size.
    const int32_t g = std::max(layout.gap, 2 * layout.line);
    lens.tileSize = t;
    lens.gap = g;
    lens.line = layout.line;

    // The box measured and stepped as the board lays out its field.
    const BoardSizes sizes = MeasureBoard(BoxShape(dims), t, g);
    const int32_t depth = TableDepth(dims);
    std::array<int32_t, MAX_DIMS> stepX{}, stepY{};
    stepX[0] = t;
    stepY[1] = t;
    for (int k = 1; k < depth; ++k) {
        stepX[std::size_t(2 * k)] = sizes.blockSize[std::size_t(2 * k - 2)];
        stepY[std::size_t(2 * k + 1)] = sizes.blockSize[std::size_t(2 * k - 1)];
    }
    const int32_t left = PanelStart(int64_t(layout.cellX[hovered]) - in.scrollX, t, sizes.width, width);
    const int32_t top = PanelStart(int64_t(layout.cellY[hovered]) - in.scrollY, t, sizes.height, boardBottom);
    lens.panel = {left, top, left + sizes.width, top + sizes.height};

    // A place of the box: its offset from the centre plus one, per dimension.
    auto placeX = [&](const CellCoord& place) {
        int32_t x = left + depth * g;
        for (int d = 0; d < dims; ++d) x += place[std::size_t(d)] * stepX[std::size_t(d)];
        return x;
    };
    auto placeY = [&](const CellCoord& place) {
        int32_t y = top + depth * g;
        for (int d = 0; d < dims; ++d) y += place[std::size_t(d)] * stepY[std::size_t(d)];
        return y;
    };
    const CellCoord centre = IndexToCoord(in.shape, in.hoveredCell);
    ForEachInBox(in.shape, centre, [&](CellIndex cell) {
        const CellCoord at = IndexToCoord(in.shape, cell);
        CellCoord place{};
        for (int d = 0; d < dims; ++d) place[std::size_t(d)] = at[std::size_t(d)] - centre[std::size_t(d)] + 1;
        lens.tiles.push_back({cell, placeX(place), placeY(place)});
    });
    // Every table of the box that lies on the board, framed along the inside
    // of its block as on the board; a slice beyond the board's edge stays bare.
    int32_t tables = 1;
    for (int d = 2; d < dims; ++d) tables *= 3;
    for (int32_t n = 0; n < tables; ++n) {
        CellCoord place{};
        bool onBoard = true;
        for (int32_t d = 2, rest = n; d < dims; ++d, rest /= 3) {
            place[std::size_t(d)] = rest % 3;
            const int32_t at = centre[std::size_t(d)] + rest % 3 - 1;
            onBoard = onBoard && at >= 0 && at < in.shape.sizes[std::size_t(d)];
        }
        if (!onBoard) continue;
        const int32_t x = placeX(place) - g, y = placeY(place) - g;
        lens.tables.push_back({x, y, x + sizes.blockSize[0], y + sizes.blockSize[1]});
    }
    return lens;
}
