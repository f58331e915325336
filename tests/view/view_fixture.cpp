/*
 * Sets up and inspects what the board view tests work on. One part writes a field shape straight
 * into the globals theGame and theView, so whatever a test installs stays in place until something
 * overwrites it. The rest handles pixels in memory: a surface with a guard border, a synthetic
 * tile strip, a bitmap reader, and colour measures that run on such strips.
 */
#include "tests/view/view_fixture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "field/game.h"
#include "view/board_view.h"

void InstallShape(const std::vector<int32_t>& sizes, TileSizeChoice choice) {
    theGame.shape.dimCount = int32_t(sizes.size());
    // Unused dimensions count as 1, so {20, 10} becomes 20, 10, 1, 1 and so on. The copy checks no
    // bounds: sizes must not be longer than the shape's array.
    theGame.shape.sizes.fill(1);
    std::copy(sizes.begin(), sizes.end(), theGame.shape.sizes.begin());
    ComputeShape();
    theGame.counters = FieldCounters{0, theGame.shape.cellCount, 0, 0};
    // Set before ComputeLayout, under the dimension count just installed.
    theView.tileChoiceByDims[size_t(theGame.shape.dimCount)] = choice;
    theView.hoveredCell = NO_CELL;
    ComputeLayout();
}

GuardedSurface::GuardedSurface(int32_t width, int32_t height)
    : buffer(size_t(width + 2 * GUARD) * size_t(height + 2 * GUARD), GUARD_COLOUR) {
    surface.width = width;
    surface.height = height;
    surface.stride = width + 2 * GUARD;
    // Skips GUARD full rows and GUARD pixels: for width 10 the stride is 138 and the offset 64 *
    // 138 + 64 = 8896.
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
    // With t = 16, pixel (35, 20) lies in column 2, row 1 at (3, 4), giving 0xFF210403.
    for (int32_t y = 0; y < strip.height; ++y)
        for (int32_t x = 0; x < strip.width; ++x)
            strip.pixels[size_t(y) * size_t(strip.width) + size_t(x)] = CodedPixel(x / t, y / t, x % t, y % t);
    return strip;
}

bool ReadBmp(const std::filesystem::path& path, PixelImage& image) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t at) {
        return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
               uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
    };
    // The size test comes first so that the header reads stay in range; a file that did not open
    // reads as empty and fails here.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    if ((u32(28) & 0xFFFF) != 24 || u32(30) != 0) return false;  // 24 bits, uncompressed
    image.width = int32_t(u32(18));
    image.height = int32_t(u32(22));
    // Rows are padded to a multiple of 4 bytes: 10 pixels take 30 bytes, stored as 32.
    const size_t rowBytes = (size_t(image.width) * 3 + 3) & ~size_t(3);
    if (bytes.size() < u32(10) + rowBytes * size_t(image.height)) return false;
    image.pixels.resize(size_t(image.width) * size_t(image.height));
    for (int32_t y = 0; y < image.height; ++y) {
        // The file stores the bottom row first.
        const size_t row = u32(10) + rowBytes * size_t(image.height - 1 - y);
        for (int32_t x = 0; x < image.width; ++x) {
            const size_t p = row + size_t(x) * 3;
            image.pixels[size_t(y) * size_t(image.width) + size_t(x)] =
                0xFF000000u | uint32_t(uint8_t(bytes[p + 2])) << 16 | uint32_t(uint8_t(bytes[p + 1])) << 8 |
                uint32_t(uint8_t(bytes[p]));
        }
    }
    return true;
}

namespace {
double RelativeLuminance(uint32_t colour) {
    auto channel = [](uint32_t v) {
        const double c = double(v & 0xFF) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour >> 16) + 0.7152 * channel(colour >> 8) + 0.0722 * channel(colour);
}
}  // namespace

double ContrastRatio(uint32_t a, uint32_t b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

uint32_t GroundColour(const PixelImage& strip, int32_t t, int32_t column, int32_t row) {
    std::map<uint32_t, int> counts;
    for (int32_t y = 0; y < t; ++y)
        for (int32_t x = 0; x < t; ++x) ++counts[StripPixel(strip, t, column, row, x, y)];
    // On a tie the numerically smallest colour wins, as the map is sorted by colour. Needs t of at
    // least 1, or there is no element to read.
    return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}
