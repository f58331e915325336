// printf formatting of the translatable format texts and notices into
// bounded text: a long result is cut at the limit, never inside a UTF-8
// character.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

constexpr std::size_t MAX_BOUNDED_BYTES = 255;

// At most min(maxBytes, MAX_BOUNDED_BYTES) bytes; empty if printf fails.
std::string FormatBounded(std::size_t maxBytes, const char* format, ...);
std::string FormatBoundedList(std::size_t maxBytes, const char* format, std::va_list args);
