#include "common/bounded_format.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>

std::size_t WholeUtf8Length(const char* text, std::size_t length) {
    std::size_t lead = length;
    std::size_t trailing = 0;
    while (lead > 0 && trailing < 3 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) {
        --lead;
        ++trailing;
    }
    if (lead == 0) return length;  // stray continuation bytes: nothing to keep whole
    const auto first = static_cast<unsigned char>(text[lead - 1]);
    if (first < 0xC0) return length;  // ASCII (or a stray byte) ends the text
    const std::size_t needed = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
    return trailing + 1 < needed ? lead - 1 : length;
}

std::string FormatBounded(std::size_t maxBytes, const char* format, ...) {
    std::array<char, MAX_BOUNDED_BYTES + 1> buffer{};
    const std::size_t size = std::min(maxBytes, MAX_BOUNDED_BYTES) + 1;
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer.data(), size, format, args);
    va_end(args);
    if (written < 0) return {};
    std::size_t length = static_cast<std::size_t>(written);
    if (length >= size) length = WholeUtf8Length(buffer.data(), size - 1);
    return std::string(buffer.data(), length);
}
