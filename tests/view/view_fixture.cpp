#include "tests/view/view_fixture.h"

#include <algorithm>

void InstallShape(const std::vector<int32_t>& sizes, TileSizeChoice choice) {
    fieldShape.dimCount = int32_t(sizes.size());
    fieldShape.sizes.fill(1);
    std::copy(sizes.begin(), sizes.end(), fieldShape.sizes.begin());
    ComputeShape();
    fieldCounters = FieldCounters{0, fieldShape.cellCount, 0, 0};
    tileChoiceByDims[size_t(fieldShape.dimCount)] = choice;
    hoveredCell = NO_CELL;
    ComputeLayout();
}

GuardedSurface::GuardedSurface(int32_t width, int32_t height)
    : buffer(size_t(width + 2 * GUARD) * size_t(height + 2 * GUARD), GUARD_COLOUR) {
    surface.width = width;
    surface.height = height;
    surface.stride = width + 2 * GUARD;
    surface.pixels = buffer.data() + size_t(GUARD) * size_t(surface.stride) + GUARD;
}

bool GuardedSurface::GuardIntact() const {
    const int32_t stride = surface.stride;
    for (int32_t y = 0; y < surface.height + 2 * GUARD; ++y)
        for (int32_t x = 0; x < stride; ++x) {
            const bool inside = y >= GUARD && y < GUARD + surface.height && x >= GUARD && x < GUARD + surface.width;
            if (!inside && buffer[size_t(y) * size_t(stride) + size_t(x)] != GUARD_COLOUR) return false;
        }
    return true;
}

PixelImage MakeCodedStrip(int32_t t) {
    PixelImage strip;
    strip.width = 10 * t;
    strip.height = 4 * t;
    strip.pixels.resize(size_t(strip.width) * size_t(strip.height));
    for (int32_t y = 0; y < strip.height; ++y)
        for (int32_t x = 0; x < strip.width; ++x)
            strip.pixels[size_t(y) * size_t(strip.width) + size_t(x)] = CodedPixel(x / t, y / t, x % t, y % t);
    return strip;
}
