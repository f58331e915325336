// printf formatting of the translatable format texts into fixed buffers: a
// long result is cut at the buffer's end, and never inside a UTF-8 character.
#pragma once

#include <cstddef>
#include <string>

constexpr std::size_t MAX_BOUNDED_BYTES = 255;

// At most min(maxBytes, MAX_BOUNDED_BYTES) bytes; empty if printf fails.
std::string FormatBounded(std::size_t maxBytes, const char* format, ...);
// The length of the longest prefix of text[0 .. length) that does not end in
// the middle of a UTF-8 character.
std::size_t WholeUtf8Length(const char* text, std::size_t length);
