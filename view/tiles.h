// The tile styles' strips (one per style and strip size, see view/tile_table.h),
// which tile a cell shows and the copy of a tile onto the paint surface.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "field/field.h"
#include "field/game.h"
#include "field/moves.h"
#include "platform/platform.h"
#include "view/device_pixels.h"
#include "view/layout.h"
#include "view/tile_table.h"
#include "view/view_state.h"

extern TileStyle tileStyle;
// The style in force; a value from outside the table counts as the default style.
inline TileStyle CurrentTileStyle() {
    return tileStyle >= 0 && tileStyle < TILE_STYLE_COUNT ? tileStyle : DEFAULT_TILE_STYLE;
}

// A strip of 10 x 4 tiles; width 0 stands for one that failed to load.
using TileStrip = PixelImage;
extern std::array<std::array<TileStrip, TILE_STRIP_COUNT>, TILE_STYLE_COUNT> tileBitmaps;

// Each strip is read from the program's resources when first asked for
// after LoadTileSets; tests may also set tileBitmaps themselves.
void LoadTileSets();
void ReleaseTileSets();
// The strip as read (width 0 when it could not be).
const TileStrip& LoadedStrip(TileStyle style, TileSizeChoice size);

// The strip with every pixel repeated as a factor x factor square.
TileStrip ScaleStrip(const TileStrip& strip, int32_t factor);
// The strip the painter copies from for this style at this scale: the
// loaded one at factor 1, otherwise a scaled copy made on first use and
// kept until the scale changes.
const TileStrip& ScaledStrip(TileStyle style, const TileScale& scale);

struct TilePosition {
    int32_t column = 0;
    int32_t row = 0;
    bool operator==(const TilePosition&) const = default;
};
// The tile of a cell, with the possible bombs highlighted or not, and with
// the bombs still hidden shown or not (a finished game shows them: view
// state only, the cell stays closed in the field and in every file). A
// flag over a bomb keeps its flag: it was set right.
inline TilePosition TileForCell(CellState cellState, CellContent cellContent, bool highlightShown, bool bombsShown) {
    const bool lit = highlightShown && (cellState & STATE_HIGHLIGHT);
    if (cellState & STATE_EXPLODED) return {(cellState & STATE_HIGHLIGHT) ? 4 : 3, 3};
    if (cellState & STATE_OPENED) {
        // Counts go up to 59,048 in ten dimensions; read as signed 16 bits,
        // those from 32,768 on would pick a tile left of the strip.
        const int32_t n = cellContent == CONTENT_BOMB ? 0 : int32_t(cellContent);
        if (n <= 9) return {n, 0};
        if (n <= 19) return {n - 10, 1};
        if (n <= 28) return {n - 20, 2};
        return {9, 2};
    }
    if (cellState & STATE_FLAG) return {lit ? 8 : 7, 3};
    if (bombsShown && cellContent == CONTENT_BOMB) return {lit ? SHOWN_BOMB_LIT_COLUMN : SHOWN_BOMB_COLUMN, 3};
    if (cellState & STATE_QUESTION) return {lit ? 6 : 5, 3};
    return {lit ? 1 : 0, 3};
}
// Whether the frame of a game in this mode shows its hidden bombs: once
// it is finished.
inline bool BombsShownIn(GameMode mode) { return mode == MODE_FINISHED; }
// With the option and the game's mode in force.
inline TilePosition TileForCell(CellState cellState, CellContent cellContent) {
    return TileForCell(cellState, cellContent, highlightPossibleBombs, BombsShownIn(theGame.mode));
}

// The same choice as TileForCell as one table look-up per cell, for the
// paint loop: tile number row * 10 + column. Built once per paint, since it
// depends on whether the possible bombs are highlighted and the hidden
// bombs shown.
struct TileLookup {
    std::array<int8_t, 64> byState{};  // -1: the tile follows the count
};
TileLookup MakeTileLookup(bool highlightShown, bool bombsShown);
inline int32_t TileNumber(const TileLookup& lookup, CellState cellState, CellContent cellContent) {
    const bool bomb = cellContent == CONTENT_BOMB;
    const int key = (cellState & 0x0F) | ((cellState & STATE_EXPLODED) ? 0x10 : 0) | (bomb ? 0x20 : 0);
    const int32_t byState = lookup.byState[size_t(key)];
    // Counts 0 ... 28 have the tile of their own number, 29 and up share 29.
    const int32_t count = bomb ? 0 : (cellContent < 29 ? cellContent : 29);
    return byState >= 0 ? byState : count;
}

// Copies a width x height rectangle of the strip to the surface, clipped to
// both; an unloaded strip draws nothing.
void BlitTile(const TileStrip& strip, PaintSurface& surface, int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY,
              int32_t width, int32_t height);
