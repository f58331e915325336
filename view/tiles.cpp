#include "view/tiles.h"

TileStyle tileStyle = 1;
const std::array<TileStyleInfo, TILE_STYLE_COUNT> tileStyleInfo{{
    {"HANDWRITING", 0xFFFFFFFF, 0xFFC0C0C0},
    {"LIGHTGRAY", 0xFF808080, 0xFF404040},
    {"DARKGRAY", 0xFF404040, 0xFF000000},
    {"WHITECELLS", 0xFFFFFFFF, 0xFFC0C0C0},
    {"FLASH", 0xFF404040, 0xFF000000},
    {"GRAYSCALE", 0xFF808080, 0xFFC0C0C0},
    {"GEOGRAPHICAL", 0xFFC0C0C0, 0xFF808080},
}};
std::array<std::array<TileStrip, TILE_SIZE_COUNT>, TILE_STYLE_COUNT> tileBitmaps;

std::string TileResourceName(TileStyle style, TileSizeChoice choice) {
    return std::string("TILES_") + tileStyleInfo[style].namePart + "_" +
           std::to_string(tileSizeTable[choice].tileSize);
}
void LoadTileSets() {}
void ReleaseTileSets() {}
TilePosition TileForCell(CellState, CellContent) { return {}; }
void BlitTile(const TileStrip&, PaintSurface&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
