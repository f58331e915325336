// Small helpers shared by the board view tests: install a field of given
// sizes and tile size, and a paint surface with guard pixels round it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "field/field.h"
#include "platform/platform.h"
#include "view/layout.h"

// All cells closed, no bombs; lays the board out (which fits the window).
void InstallShape(const std::vector<int32_t>& sizes, TileSizeChoice choice);

// A surface inside a larger buffer: writes outside it land in the guard.
struct GuardedSurface {
    static constexpr int32_t GUARD = 64;
    static constexpr uint32_t GUARD_COLOUR = 0x12345678;
    std::vector<uint32_t> buffer;
    PaintSurface surface;
    GuardedSurface(int32_t width, int32_t height);
    uint32_t At(int32_t x, int32_t y) const { return surface.pixels[y * surface.stride + x]; }
    bool GuardIntact() const;
};

// A strip whose every tile pixel tells its tile and its place in the tile.
PixelImage MakeCodedStrip(int32_t tileSize);
constexpr uint32_t CodedPixel(int32_t column, int32_t row, int32_t x, int32_t y) {
    return 0xFF000000u | uint32_t(column) << 20 | uint32_t(row) << 16 | uint32_t(y) << 8 | uint32_t(x);
}

// A committed strip as plain pixels, read from the 24-bit file itself.
bool ReadBmp(const std::filesystem::path& path, PixelImage& image);

// The contrast ratio of two 0xFFRRGGBB colours as the accessibility
// guidelines define it: 1 (the same) ... 21 (black on white).
double ContrastRatio(uint32_t a, uint32_t b);
// The colour that covers most of one tile of a strip: the tile's ground.
uint32_t GroundColour(const PixelImage& strip, int32_t tileSize, int32_t column, int32_t row);
inline uint32_t StripPixel(const PixelImage& strip, int32_t tileSize, int32_t column, int32_t row, int32_t x,
                           int32_t y) {
    return strip.pixels[size_t(row * tileSize + y) * size_t(strip.width) + size_t(column * tileSize + x)];
}
