// The neighbourhood lens: the hovered cell's 3 x 3 x ... box gathered in one
// small panel beside it, one 3 x 3 table per slice of the higher
// dimensions, the tables nested as the board nests its own, so every
// neighbour of a 3-D to 6-D cell is seen at once, however far apart the
// board draws them.
#pragma once

#include <cstdint>
#include <vector>

#include "field/field.h"
#include "view/layout.h"
#include "view/painter.h"

// The boards the lens serves: a 2-D board shows the box as it is, and from
// seven dimensions on it holds thousands of cells.
constexpr int32_t LENS_MIN_DIMS = 3;
constexpr int32_t LENS_MAX_DIMS = 6;

// One cell of the box and where its tile lies on the surface.
struct LensTile {
    CellIndex cell = NO_CELL;
    int32_t x = 0;
    int32_t y = 0;
};

// The panel on the surface, right and bottom exclusive, and the box's
// tiles inside it. A place of the box beyond the board's edge stays empty,
// so the centre keeps its place in the middle and the edge shows.
struct LensPanel {
    FrameRect panel;
    int32_t tileSize = 0;
    int32_t gap = 0;              // between the tables, as on the board
    int32_t line = 1;             // the board's scaled line
    std::vector<LensTile> tiles;  // in CellIndex order, the hovered cell among them
    // The tables' frames, one per 3 x 3 table (cut or not), surface pixels.
    std::vector<FrameRect> tables;
};

// The lens the frame shows: none (no tiles) while it is off, without a
// hovered cell, on a hidden board, or on a board of another dimension count.
// It lies beside the hovered cell, below and right of it where it fits,
// else on the other side, and always inside the board's part of the
// surface, width x boardBottom, as far as it is not larger.
LensPanel PlaceLens(const FrameInputs& in, int32_t width, int32_t boardBottom);
