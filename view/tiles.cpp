/*
 * Reads the tile strips on demand, keeps enlarged copies for the current scale, and copies tiles
 * from them to the paint surface with clipping. LoadTileSets only marks strips as due; LoadedStrip
 * reads one at its first request, and ScaledStrip builds on that result when the scale has a
 * factor above 1. A strip that cannot be used stays in the tables with width 0, which ScaleStrip
 * passes through and BlitTile skips. MakeTileLookup stands apart from the strips and tabulates
 * TileForCell for the paint loop.
 */
#include "view/tiles.h"

#include <cstring>

TileStyle tileStyle = 0;  // its default lives in the stored-options table
std::array<std::array<TileStrip, TILE_STRIP_COUNT>, TILE_STYLE_COUNT> tileBitmaps;

namespace {

// One scaled strip per style, all for the same scale.
struct ScaledStrips {
    TileScale scale;
    std::array<TileStrip, TILE_STYLE_COUNT> strips;
    // Tells a strip not scaled yet from one that was scaled but came out empty because its source
    // failed to load.
    std::array<bool, TILE_STYLE_COUNT> made{};
};
ScaledStrips scaledStrips;

// The strips LoadTileSets left to be read when first asked for: a start
// paints one of them, and reading all of them delayed its first frame.
std::array<std::array<bool, TILE_STRIP_COUNT>, TILE_STYLE_COUNT> stripDue{};

void LoadStrip(TileStyle s, TileSizeChoice k) {
    TileStrip& strip = tileBitmaps[std::size_t(s)][std::size_t(k)];
    strip = TileStrip{};
    const int32_t t = tileSizeTable[std::size_t(k)].tileSize;
    // A strip of the wrong size would make the painter read past its end;
    // treat it like a missing one.
    if (!LoadBitmapResource(TileResourceName(s, k), strip) || strip.width != 10 * t || strip.height != 4 * t ||
        strip.pixels.size() != std::size_t(strip.width) * strip.height)
        strip = TileStrip{};
}

}  // namespace

void LoadTileSets() {
    for (auto& style : tileBitmaps)
        for (auto& strip : style) strip = TileStrip{};
    for (auto& style : stripDue) style.fill(true);
    scaledStrips = ScaledStrips{};
}

// Clearing the due marks as well keeps a later LoadedStrip from reading again: it returns an empty
// strip until LoadTileSets runs.
void ReleaseTileSets() {
    for (auto& style : tileBitmaps)
        for (auto& strip : style) strip = TileStrip{};
    for (auto& style : stripDue) style.fill(false);
    scaledStrips = ScaledStrips{};
}

const TileStrip& LoadedStrip(TileStyle style, TileSizeChoice size) {
    bool& due = stripDue[std::size_t(style)][std::size_t(size)];
    if (due) {
        // Cleared before the read, so a strip that fails to load is not tried again at every
        // request.
        due = false;
        LoadStrip(style, size);
    }
    return tileBitmaps[std::size_t(style)][std::size_t(size)];
}

TileStrip ScaleStrip(const TileStrip& strip, int32_t factor) {
    if (factor <= 1 || strip.width <= 0) return strip;
    TileStrip scaled;
    scaled.width = strip.width * factor;
    scaled.height = strip.height * factor;
    scaled.pixels.resize(std::size_t(scaled.width) * std::size_t(scaled.height));
    for (int32_t y = 0; y < scaled.height; ++y) {
        // Integer division repeats each source row and pixel factor times: at factor 2, output
        // columns 6 and 7 both read input column 3.
        const uint32_t* in = strip.pixels.data() + std::size_t(y / factor) * std::size_t(strip.width);
        uint32_t* out = scaled.pixels.data() + std::size_t(y) * std::size_t(scaled.width);
        for (int32_t x = 0; x < scaled.width; ++x) out[x] = in[x / factor];
    }
    return scaled;
}

const TileStrip& ScaledStrip(TileStyle style, const TileScale& scale) {
    const TileStrip& loaded = LoadedStrip(style, scale.strip);
    if (scale.factor <= 1) return loaded;
    // A change of scale drops the copies of all styles at once, so the contents behind a reference
    // returned earlier last only until then.
    if (!(scaledStrips.scale == scale)) scaledStrips = ScaledStrips{scale, {}, {}};
    if (!scaledStrips.made[std::size_t(style)]) {
        scaledStrips.strips[std::size_t(style)] = ScaleStrip(loaded, scale.factor);
        scaledStrips.made[std::size_t(style)] = true;
    }
    return scaledStrips.strips[std::size_t(style)];
}

TileLookup MakeTileLookup(bool highlightShown, bool bombsShown) {
    static_assert(STATE_OPENED == 1 && STATE_FLAG == 2 && STATE_QUESTION == 4 && STATE_HIGHLIGHT == 8);
    TileLookup lookup;
    for (int key = 0; key < 64; ++key) {
        // Bits 0 to 3 of the key are the state bits asserted above, 0x10 stands for exploded and
        // 0x20 for a bomb; TileNumber must build its key the same way. With highlighting shown, a
        // highlighted flag has key 2 + 8 = 10 and gets row 3, column 8, stored as 38.
        const CellState s = CellState((key & 0x0F) | ((key & 0x10) ? STATE_EXPLODED : 0));
        const CellContent c = (key & 0x20) ? CONTENT_BOMB : 0;
        lookup.byState[size_t(key)] = (s & STATE_OPENED) && !(s & STATE_EXPLODED) ? int8_t(-1) : [&] {
            const TilePosition tile = TileForCell(s, c, highlightShown, bombsShown);
            return int8_t(tile.row * 10 + tile.column);
        }();
    }
    return lookup;
}

void BlitTile(const TileStrip& strip, PaintSurface& surface, int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY,
              int32_t width, int32_t height) {
    if (strip.width <= 0 || surface.pixels == nullptr) return;
    // Clip against the strip, then the surface, moving source and
    // destination together.
    if (srcX < 0) {
        dstX -= srcX;
        width += srcX;
        srcX = 0;
    }
    if (srcY < 0) {
        dstY -= srcY;
        height += srcY;
        srcY = 0;
    }
    // A tile starting 3 pixels left of the surface with width 16 is copied from 3 pixels further
    // into the strip, 13 wide. This only raises srcX, so the strip clip above still holds.
    if (dstX < 0) {
        srcX -= dstX;
        width += dstX;
        dstX = 0;
    }
    if (dstY < 0) {
        srcY -= dstY;
        height += dstY;
        dstY = 0;
    }
    // The room left can be negative when a start lies past the far edge; the test below catches
    // that before any pointer is formed.
    if (width > strip.width - srcX) width = strip.width - srcX;
    if (height > strip.height - srcY) height = strip.height - srcY;
    if (width > surface.width - dstX) width = surface.width - dstX;
    if (height > surface.height - dstY) height = surface.height - dstY;
    if (width <= 0 || height <= 0) return;
    const uint32_t* src = strip.pixels.data() + std::size_t(srcY) * strip.width + srcX;
    // The stride counts pixels, not bytes, and may differ from the surface's width.
    uint32_t* dst = surface.pixels + std::size_t(dstY) * surface.stride + dstX;
    const std::size_t bytes = std::size_t(width) * sizeof(uint32_t);
    for (int32_t row = 0; row < height; ++row) {
        std::memcpy(dst, src, bytes);
        src += strip.width;
        dst += surface.stride;
    }
}
