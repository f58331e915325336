// Drawing on screens with more device pixels than the player's (logical)
// pixels: a desktop at 200 % shows every logical pixel as 2 x 2 device
// pixels. Tiles are never resampled: each one is copied from a strip whose
// every pixel becomes a whole square of device pixels, so edges and digits
// stay sharp at every ratio.
#pragma once

#include <cstdint>

struct TileScale {
    int32_t strip = 0;     // TileSizeChoice of the strip the tiles come from
    int32_t factor = 1;    // each strip pixel becomes factor x factor device pixels
    int32_t tileSize = 4;  // device pixels: the strip's tile size times factor
    bool operator==(const TileScale&) const = default;
};

// The strip and whole-number factor whose device tile size is closest to
// logicalTile x ratio. Among equally close ones the larger strip wins (more
// detail), then the smaller factor. The factor stays at or below the ratio
// rounded up (times the size's own enlargement for the sizes without a strip
// of their own), so a coarse strip is never blown up into blocks: at 125 % a
// 16-pixel tile comes from the 24-pixel strip, not from 4 pixels times 5.
// A ratio that is not a positive number counts as 1.
TileScale ChooseTileScale(int32_t logicalTile, double ratio);

// A length of the player's pixels on this screen, rounded to whole device
// pixels; never 0 for a length that is not 0.
int32_t DeviceLength(int32_t logicalLength, double ratio);

// The gap between tables for a device tile size: the logical gap scaled
// like the tile, rounded.
int32_t DeviceGap(int32_t logicalGap, int32_t logicalTile, int32_t deviceTile);
