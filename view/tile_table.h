// The tile styles and tile sizes as data, read by the view and by the tile
// generator (tools/tilegen.cpp), which draws one strip for every style and
// size listed here. A new style is a row of tileStyleInfo (at the end: the
// settings file stores a style by its number), its art in tools/tilegen.cpp
// and its menu caption in common/text_ids.h and the language files; the
// menu item, its command and the strips' names follow from the row.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/command_ids.h"
#include "common/text_ids.h"

// 0 ... 8 for tiles of 4, 6, 8, 12, 16, 24, 32, 48 and 64 pixels. The
// first TILE_STRIP_COUNT sizes have strips of their own; the larger ones are
// the 24 and 32 pixel boards with every pixel doubled (gaps included), so
// they are never blurred.
using TileSizeChoice = int32_t;
constexpr int TILE_SIZE_COUNT = 9;
constexpr int TILE_STRIP_COUNT = 7;

struct TileSizeEntry {
    int32_t tileSize;
    int32_t tileGap;
};
constexpr std::array<TileSizeEntry, TILE_SIZE_COUNT> tileSizeTable{
    {{4, 1}, {6, 1}, {8, 2}, {12, 3}, {16, 4}, {24, 5}, {32, 6}, {48, 10}, {64, 12}}};
constexpr int32_t LARGEST_STRIP_TILE = tileSizeTable[TILE_STRIP_COUNT - 1].tileSize;

// How many times every strip pixel is repeated across and down for a size
// at a device pixel ratio of 1: 1 for a size with a strip of its own.
constexpr int32_t StripEnlargement(int32_t logicalTile) {
    return logicalTile <= LARGEST_STRIP_TILE ? 1 : (logicalTile + LARGEST_STRIP_TILE - 1) / LARGEST_STRIP_TILE;
}
// Every size without a strip is a strip's size times its enlargement.
consteval bool LargeSizesComeFromStrips() {
    for (int k = TILE_STRIP_COUNT; k < TILE_SIZE_COUNT; ++k) {
        const int32_t factor = StripEnlargement(tileSizeTable[std::size_t(k)].tileSize);
        bool found = false;
        for (int s = 0; s < TILE_STRIP_COUNT; ++s)
            found = found || tileSizeTable[std::size_t(s)].tileSize * factor == tileSizeTable[std::size_t(k)].tileSize;
        if (!found) return false;
    }
    return true;
}
static_assert(LargeSizesComeFromStrips(), "a tile size without a strip must be a strip's size times a whole number");

// The columns of the strip's row 3 (the closed cells and marks) that hold
// the bomb a finished game shows where it lay hidden, plain and lit: the
// places beside the closed cells and after the lit flag.
constexpr int32_t SHOWN_BOMB_COLUMN = 2;
constexpr int32_t SHOWN_BOMB_LIT_COLUMN = 9;

using TileStyle = int32_t;

struct TileStyleInfo {
    const char* namePart;  // "LIGHTGRAY" in "TILES_LIGHTGRAY_16"
    TextId caption;        // its item in the style menu
    uint32_t background;   // 0xFFRRGGBB, window background
    uint32_t frame;        // table frames
    // The frame round the hovered cell, chosen for a contrast of at least
    // 3:1 against both the open and the closed tile; a style whose tiles
    // allow no single such colour adds an edge of another.
    uint32_t hover;
    uint32_t hoverEdge;
};

constexpr std::array tileStyleInfo{
    TileStyleInfo{"HANDWRITING", TEXT_MENU_HANDWRITING, 0xFFFFFFFF, 0xFFC0C0C0, 0xFF1F3FBF,
                  0xFF1F3FBF},  // a blue felt pen
    TileStyleInfo{"LIGHTGRAY", TEXT_MENU_LIGHT_GREY, 0xFF808080, 0xFF404040, 0xFF000000, 0xFF000000},
    TileStyleInfo{"DARKGRAY", TEXT_MENU_DARK_GREY, 0xFF404040, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF},
    TileStyleInfo{"WHITECELLS", TEXT_MENU_WHITE_CELLS, 0xFFFFFFFF, 0xFFC0C0C0, 0xFF10208F, 0xFF10208F},
    TileStyleInfo{"FLASH", TEXT_MENU_FLASH, 0xFF404040, 0xFF000000, 0xFFFFFFFF,
                  0xFF000000},  // dark open, pale closed cells
    TileStyleInfo{"GRAYSCALE", TEXT_MENU_GREYSCALE, 0xFF808080, 0xFFC0C0C0, 0xFF0030FF, 0xFF0030FF},
    TileStyleInfo{"GEOGRAPHICAL", TEXT_MENU_GEOGRAPHICAL, 0xFFC0C0C0, 0xFF808080, 0xFF000000, 0xFF000000},
};
constexpr int TILE_STYLE_COUNT = int(tileStyleInfo.size());

// The number of the style with this name part; a name no row has does not
// compile.
consteval TileStyle StyleNamed(std::string_view namePart) {
    for (std::size_t s = 0; s < tileStyleInfo.size(); ++s)
        if (namePart == tileStyleInfo[s].namePart) return TileStyle(s);
    throw "no tile style has this name";
}
constexpr TileStyle DEFAULT_TILE_STYLE = StyleNamed("LIGHTGRAY");

// The strip's name among the program's resources (choice < TILE_STRIP_COUNT): "TILES_" + name part + "_"
// + tile size, as the generator names its file (with ".bmp").
inline std::string TileResourceName(TileStyle style, TileSizeChoice choice) {
    return std::string("TILES_") + tileStyleInfo[std::size_t(style)].namePart + "_" +
           std::to_string(tileSizeTable[std::size_t(choice)].tileSize);
}

// The style menu's commands are consecutive, one per style in the table's
// order; the next command number in use ends the room they have.
constexpr CommandId StyleCommand(TileStyle style) { return CMD_STYLE_FIRST + style; }
static_assert(StyleCommand(TILE_STYLE_COUNT - 1) < CMD_STYLES_END, "no command number is left for another style");
