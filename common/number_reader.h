// Whitespace-separated numbers from a file that may be truncated, edited by
// hand or hostile: a token is read with bounded memory, and a number that
// does not fit its range is reported instead of wrapping.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

#include "common/text_cursor.h"

enum class TokenResult {
    Number,     // value holds it (saturated at the int64 limits)
    NotNumber,  // a token that is not a plain decimal number
    End,        // no token before the end of the input
};

// Skips blanks, tabs and line ends, then reads one token. Accepts an optional
// sign and decimal digits.
TokenResult ReadNumberToken(std::istream& in, int64_t& value);
TokenResult ReadNumberToken(TextCursor& in, int64_t& value);

// A number within [minValue, maxValue]; false for anything else.
bool ReadNumber(std::istream& in, int64_t minValue, int64_t maxValue, int64_t& value);
bool ReadNumber(TextCursor& in, int64_t minValue, int64_t maxValue, int64_t& value);
bool ReadInt32(std::istream& in, int32_t& value);
bool ReadInt16(std::istream& in, int16_t& value);
bool ReadInt32(TextCursor& in, int32_t& value);
bool ReadInt16(TextCursor& in, int16_t& value);
