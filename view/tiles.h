// The seven tile styles, their 49 strips (one per style and tile size), which
// tile a cell shows and the copy of a tile onto the paint surface.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "field/field.h"
#include "platform/platform.h"
#include "view/layout.h"

using TileStyle = int32_t;
constexpr int TILE_STYLE_COUNT = 7;
extern TileStyle tileStyle;

struct TileStyleInfo {
    const char* namePart;  // "LIGHTGRAY" in "TILES_LIGHTGRAY_16"
    uint32_t background;   // 0xFFRRGGBB, window background
    uint32_t frame;        // table frames
};
extern const std::array<TileStyleInfo, TILE_STYLE_COUNT> tileStyleInfo;

// A strip of 10 x 4 tiles; width 0 stands for one that failed to load.
using TileStrip = PixelImage;
extern std::array<std::array<TileStrip, TILE_SIZE_COUNT>, TILE_STYLE_COUNT> tileBitmaps;

// "TILES_" + name part + "_" + tile size.
std::string TileResourceName(TileStyle style, TileSizeChoice choice);
void LoadTileSets();
void ReleaseTileSets();

struct TilePosition {
    int32_t column = 0;
    int32_t row = 0;
    bool operator==(const TilePosition&) const = default;
};
TilePosition TileForCell(CellState cellState, CellContent cellContent);

// Copies a width x height rectangle of the strip to the surface, clipped to
// both; an unloaded strip draws nothing.
void BlitTile(const TileStrip& strip, PaintSurface& surface, int32_t dstX, int32_t dstY, int32_t srcX,
              int32_t srcY, int32_t width, int32_t height);
