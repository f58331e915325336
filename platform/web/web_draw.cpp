// Text on the paint surface (drawn by the browser's canvas) and the tile
// strips, read from the page's data package as .bmp files.
#include <fstream>
#include <iterator>

#include "platform/web/web_internal.h"

// Text is passed to kv_draw_text with the surface's raw pixels and pixel ratio, and dropped when
// there is no buffer, area or text. Separately, LoadBitmapResource reads a whole file into memory,
// checks header fields decoded by Little, then converts the rows to opaque 0xAARRGGBB pixels, top
// row first. The image is written only after the checks pass, so a false return leaves it as it
// was.
void DrawSurfaceText(PaintSurface& surface, int32_t x, int32_t y, const std::string& text) {
    if (!surface.pixels || surface.width <= 0 || surface.height <= 0 || text.empty()) return;
    kv_draw_text(surface.pixels, surface.stride, surface.width, surface.height, x, y, text.c_str(), surface.pixelRatio);
}

namespace {

// Works from the last byte down, so the first ends up lowest: 36 00 00 00 gives 0x36. The caller
// must ensure that at + count lies within bytes.
uint32_t Little(const std::string& bytes, std::size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | uint8_t(bytes[at + std::size_t(i)]);
    return value;
}

}  // namespace

bool LoadBitmapResource(const std::string& name, PixelImage& image) {
    // Names are the game's own: letters, digits and underscores.
    for (const char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    std::ifstream file("/tiles/" + name + ".bmp", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The file header (14 bytes), then the info header; the strips are
    // uncompressed 24- or 32-bit bitmaps.
    constexpr std::size_t FILE_HEADER = 14;
    // A file that could not be opened gives no bytes and fails here. The fixed header reads below
    // rely on this length.
    if (bytes.size() < FILE_HEADER + 40 || bytes.compare(0, 2, "BM") != 0) return false;
    const std::size_t offset = Little(bytes, 10, 4);
    const uint32_t headerSize = Little(bytes, FILE_HEADER, 4);
    const auto width = int32_t(Little(bytes, FILE_HEADER + 4, 4));
    const auto rawHeight = int32_t(Little(bytes, FILE_HEADER + 8, 4));
    const uint32_t planes = Little(bytes, FILE_HEADER + 12, 2);
    const uint32_t bitCount = Little(bytes, FILE_HEADER + 14, 2);
    const uint32_t compression = Little(bytes, FILE_HEADER + 16, 4);
    // Bounding rawHeight below keeps its negation from overflowing.
    if (headerSize < 40 || planes != 1 || compression != 0 || (bitCount != 24 && bitCount != 32) || width <= 0 ||
        rawHeight == 0 || width > 65536 || rawHeight > 65536 || rawHeight < -65536)
        return false;
    const bool bottomUp = rawHeight > 0;
    const int32_t height = bottomUp ? rawHeight : -rawHeight;
    const std::size_t bytesPerPixel = bitCount / 8u;
    // Stored rows are padded to four bytes: 5 pixels of 24 bits take 15 bytes, rounded to 16.
    const std::size_t rowBytes = (std::size_t(width) * bytesPerPixel + 3u) & ~std::size_t(3);
    if (offset > bytes.size() || rowBytes * std::size_t(height) > bytes.size() - offset) return false;
    image.width = width;
    image.height = height;
    image.pixels.resize(std::size_t(width) * std::size_t(height));
    for (int32_t row = 0; row < height; ++row) {
        // With height 3 and bottomUp, row 0 reads stored row 2.
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.data()) + offset +
                         rowBytes * std::size_t(bottomUp ? height - 1 - row : row);
        uint32_t* out = image.pixels.data() + std::size_t(row) * std::size_t(width);
        // A 32-bit pixel's fourth byte is ignored; alpha is always 255.
        for (int32_t col = 0; col < width; ++col, in += bytesPerPixel)
            out[col] = 0xFF000000u | (uint32_t(in[2]) << 16) | (uint32_t(in[1]) << 8) | uint32_t(in[0]);
    }
    return true;
}
