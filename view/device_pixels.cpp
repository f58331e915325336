#include "view/device_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "view/layout.h"

namespace {

double SaneRatio(double ratio) { return std::isfinite(ratio) && ratio > 0 ? ratio : 1.0; }

}  // namespace

TileScale ChooseTileScale(int32_t logicalTile, double ratio) {
    ratio = SaneRatio(ratio);
    const double wanted = double(logicalTile) * ratio;
    // A little slack: 1.25 x 4 must not count as a hair above 5.
    const int32_t maxFactor = std::max(1, int32_t(std::ceil(ratio - 1e-9))) * StripEnlargement(logicalTile);
    TileScale best;
    double bestDistance = -1;
    // Larger strips first and smaller factors first: a later candidate has
    // to be strictly closer to win.
    for (TileSizeChoice strip = TILE_STRIP_COUNT - 1; strip >= 0; --strip) {
        for (int32_t factor = 1; factor <= maxFactor; ++factor) {
            const int32_t size = tileSizeTable[size_t(strip)].tileSize * factor;
            const double distance = std::abs(double(size) - wanted);
            if (bestDistance < 0 || distance < bestDistance - 1e-9) {
                best = {strip, factor, size};
                bestDistance = distance;
            }
        }
    }
    return best;
}

int32_t DeviceLength(int32_t logicalLength, double ratio) {
    const auto length = int32_t(std::lround(double(logicalLength) * SaneRatio(ratio)));
    if (length == 0 && logicalLength != 0) return logicalLength > 0 ? 1 : -1;
    return length;
}

int32_t DeviceGap(int32_t logicalGap, int32_t logicalTile, int32_t deviceTile) {
    return (logicalGap * deviceTile + logicalTile / 2) / logicalTile;
}
