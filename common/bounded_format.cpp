/*
 * Formats into a fixed stack buffer, then copies out what fits; the variadic form only wraps the
 * va_list one.
 */
#include "common/bounded_format.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "common/utf8.h"

std::string FormatBoundedList(std::size_t maxBytes, const char* format, std::va_list args) {
    std::array<char, MAX_BOUNDED_BYTES + 1> buffer{};
    const std::size_t size = std::min(maxBytes, MAX_BOUNDED_BYTES) + 1;
    const int written = std::vsnprintf(buffer.data(), size, format, args);
    if (written < 0) return {};
    std::size_t length = static_cast<std::size_t>(written);
    // vsnprintf returns the length it wanted, not what it stored: with maxBytes 10, an 11-byte
    // result leaves 10 bytes, perhaps ending inside a character.
    if (length >= size) length = WholeUtf8Length(std::string_view(buffer.data(), size - 1));
    return std::string(buffer.data(), length);
}

std::string FormatBounded(std::size_t maxBytes, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatBoundedList(maxBytes, format, args);
    va_end(args);
    return text;
}
