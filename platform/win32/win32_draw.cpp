// Text on the paint surface and bitmaps from the resources.
#include <algorithm>
#include <cstring>

#include "platform/win32/win32_internal.h"

// Draws text with GDI into 32-bit pixel surfaces and decodes bitmap resources into opaque pixels
// of the same width. Text goes straight onto a surface that has a device context, or through a
// temporary bitmap when there is none; both paths end by restoring the alpha bytes of the touched
// rectangle. The font for it is cached in win32 and rebuilt when the DPI changes. Metrics are read
// through a pointer in win32.dpi, which must be filled in before any text is drawn or font
// created.
bool ReadNonClientMetrics(UINT dpi, NONCLIENTMETRICSW& metrics) {
    metrics = NONCLIENTMETRICSW{};
    // The system call checks cbSize, so it is set after the clearing.
    metrics.cbSize = sizeof(metrics);
    return win32.dpi.SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi);
}

HFONT CreateMessageFont(UINT dpi) {
    NONCLIENTMETRICSW metrics;
    return ReadNonClientMetrics(dpi, metrics) ? CreateFontIndirectW(&metrics.lfMessageFont) : nullptr;
}

namespace {

// The status strip's font: the system's status bar font, 15 pixels high at
// most at 96 DPI so a line fits the strip.
HFONT StatusFont(UINT dpi) {
    if (win32.textFont && win32.textFontDpi == dpi) return win32.textFont;
    // No device context still holds the old font, because DrawOn selects it out before returning.
    if (win32.textFont) DeleteObject(win32.textFont);
    NONCLIENTMETRICSW metrics;
    LOGFONTW font{};
    if (ReadNonClientMetrics(dpi, metrics)) font = metrics.lfStatusFont;
    const LONG most = -LONG(MulDiv(11, int(dpi), 96));
    // Negative heights measure the characters, so the smaller number is the larger font: at 96 DPI
    // the limit is -11, -12 becomes -11 and -9 stays. Zero means the metrics could not be read.
    if (font.lfHeight == 0 || font.lfHeight < most) font.lfHeight = most;
    win32.textFont = CreateFontIndirectW(&font);
    win32.textFontDpi = dpi;
    return win32.textFont;
}

// Draws the text and returns the part of the surface it may have touched.
RECT DrawOn(HDC dc, UINT dpi, int32_t width, int32_t height, int32_t x, int32_t y, const std::wstring& text) {
    HGDIOBJ oldFont = SelectObject(dc, StatusFont(dpi));
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &extent);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    const RECT clip{0, 0, width, height};
    ExtTextOutW(dc, x, y, ETO_CLIPPED, &clip, text.c_str(), UINT(text.size()), nullptr);
    SelectObject(dc, oldFont);
    // GDI may batch its calls; the callers read the pixels directly, so the drawing must be
    // finished here.
    GdiFlush();
    // Overhanging glyphs reach a little beyond the advance.
    const LONG slack = extent.cy / 2;
    // A 40 by 14 text at x = 3 has a slack of 7 and gives columns 0 to 50. Text wholly outside
    // gives an empty or inverted rectangle, over which the caller's loops do nothing.
    return RECT{std::max<LONG>(x - slack, 0), std::max<LONG>(y, 0), std::min<LONG>(x + extent.cx + slack, width),
                std::min<LONG>(y + extent.cy, height)};
}

}  // namespace

void DrawSurfaceText(PaintSurface& surface, int32_t x, int32_t y, const std::string& text) {
    if (!surface.pixels || surface.width <= 0 || surface.height <= 0 || text.empty()) return;
    const std::wstring wide = Widen(text);
    // Rounds to the nearest whole DPI: a ratio of 1.5 gives 144.
    const UINT dpi = UINT(surface.pixelRatio * USER_DEFAULT_SCREEN_DPI + 0.5);
    RECT touched{};
    if (surface.native) {
        touched = DrawOn(static_cast<HDC>(surface.native), dpi, surface.width, surface.height, x, y, wide);
    } else {
        // Someone else's pixels: drawn on a copy, which is copied back.
        HDC dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = surface.width;
        // A negative height stores the top row first, so row r of the copy is row r of the
        // surface.
        info.bmiHeader.biHeight = -surface.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap) {
            auto* copy = static_cast<uint32_t*>(bits);
            const std::size_t row = std::size_t(surface.width) * sizeof(uint32_t);
            // The existing pixels go in first because the text is drawn with a transparent
            // background. The stride counts pixels and may exceed the width; the copy's rows have
            // no padding.
            for (int32_t r = 0; r < surface.height; ++r)
                std::memcpy(copy + std::size_t(r) * std::size_t(surface.width),
                            surface.pixels + std::size_t(r) * std::size_t(surface.stride), row);
            HGDIOBJ old = SelectObject(dc, bitmap);
            touched = DrawOn(dc, dpi, surface.width, surface.height, x, y, wide);
            for (int32_t r = 0; r < surface.height; ++r)
                std::memcpy(surface.pixels + std::size_t(r) * std::size_t(surface.stride),
                            copy + std::size_t(r) * std::size_t(surface.width), row);
            // A bitmap cannot be deleted properly while selected, so the old one goes back first.
            SelectObject(dc, old);
            DeleteObject(bitmap);
        }
        DeleteDC(dc);
    }
    // GDI leaves the unused byte of the pixels it touched at zero; the
    // surface's pixels are opaque.
    for (LONG r = touched.top; r < touched.bottom; ++r) {
        uint32_t* line = surface.pixels + std::size_t(r) * std::size_t(surface.stride);
        for (LONG c = touched.left; c < touched.right; ++c) line[c] |= 0xFF000000u;
    }
}

bool LoadBitmapResource(const std::string& name, PixelImage& image) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, Widen(name).c_str(), RT_BITMAP);
    if (!found) return false;
    HGLOBAL loaded = LoadResource(module, found);
    const auto* bytes = static_cast<const unsigned char*>(loaded ? LockResource(loaded) : nullptr);
    const DWORD size = SizeofResource(module, found);
    if (!bytes || size < sizeof(BITMAPINFOHEADER)) return false;
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes, sizeof(header));
    // The strips are stored as 24- or 32-bit uncompressed bitmaps.
    if (header.biSize < sizeof(header) || header.biPlanes != 1 || header.biCompression != BI_RGB ||
        (header.biBitCount != 24 && header.biBitCount != 32) || header.biWidth <= 0 || header.biHeight == 0)
        return false;
    const int32_t width = header.biWidth;
    const bool bottomUp = header.biHeight > 0;
    const int32_t height = bottomUp ? header.biHeight : -header.biHeight;
    const std::size_t bytesPerPixel = header.biBitCount / 8u;
    // Stored rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes,
    // stored as 16.
    const std::size_t rowBytes = (std::size_t(width) * bytesPerPixel + 3u) & ~std::size_t(3);
    const std::size_t offset = header.biSize + (header.biClrUsed * sizeof(RGBQUAD));
    if (offset + rowBytes * std::size_t(height) > size) return false;
    // The image is first changed here, after the last check, so a false return leaves it as it
    // was.
    image.width = width;
    image.height = height;
    image.pixels.resize(std::size_t(width) * std::size_t(height));
    for (int32_t row = 0; row < height; ++row) {
        // Output rows run from the top: with a bottom-up bitmap of height 3, row 0 reads stored
        // row 2.
        const unsigned char* in = bytes + offset + rowBytes * std::size_t(bottomUp ? height - 1 - row : row);
        uint32_t* out = image.pixels.data() + std::size_t(row) * std::size_t(width);
        // Stored bytes run blue, green, red; a fourth byte is skipped and alpha is set to opaque.
        for (int32_t col = 0; col < width; ++col, in += bytesPerPixel)
            out[col] = 0xFF000000u | (uint32_t(in[2]) << 16) | (uint32_t(in[1]) << 8) | uint32_t(in[0]);
    }
    return true;
}
