/*
 * Parses whitespace-separated integers from a stream's buffer or a TextCursor through one shared
 * template. ReadToken classifies and saturates, ReadNumberIn adds the range check, and ReadIntOf
 * takes that range from the integer type. A refused token is consumed all the same, and the
 * caller's value stays as it was.
 */
#include "common/number_reader.h"

#include <limits>

namespace {

constexpr int END = std::char_traits<char>::eof();
// No plain number is longer; a longer token is not one we wrote.
constexpr int MAX_TOKEN_CHARS = 40;

bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The two inputs as one: Peek gives the current character (END at the end),
// Next moves on and gives the new current one.
struct StreamChars {
    std::streambuf* buffer;
    int Peek() { return buffer->sgetc(); }
    int Next() { return buffer->snextc(); }
};
struct CursorChars {
    TextCursor& text;
    int Peek() { return text.at < text.end ? static_cast<unsigned char>(*text.at) : END; }
    // Only valid before the end: ReadToken calls it just after seeing a character other than END.
    int Next() {
        ++text.at;
        return Peek();
    }
};

// Stops at the whitespace after the token without consuming it, so a line end is still there for
// the next reader.
template <typename Chars>
TokenResult ReadToken(Chars chars, int64_t& value) {
    int c = chars.Peek();
    while (c != END && IsSpace(c)) c = chars.Next();
    if (c == END) return TokenResult::End;

    bool negative = false;
    if (c == '-' || c == '+') {
        negative = c == '-';
        c = chars.Next();
    }
    bool digits = false;
    bool other = false;
    int length = 0;
    // Accumulate as a negative number: its range holds the int64 minimum.
    int64_t magnitude = 0;
    constexpr int64_t LOWEST = std::numeric_limits<int64_t>::min();
    while (c != END && !IsSpace(c)) {
        // An overlong token is still read to its end, so the next read does not start in its
        // middle.
        if (++length > MAX_TOKEN_CHARS) other = true;
        if (c >= '0' && c <= '9' && !other) {
            digits = true;
            const int digit = c - '0';
            // True when another digit would pass the minimum. At -922337203685477580 the digit 8
            // still fits and gives exactly LOWEST, while 9 saturates; once there, further digits
            // keep it there.
            if (magnitude < (LOWEST + digit) / 10) {
                magnitude = LOWEST;
            } else {
                magnitude = magnitude * 10 - digit;
            }
        } else {
            other = true;
        }
        c = chars.Next();
    }
    // Refuses a lone sign as well as tokens such as 12x.
    if (!digits || other) return TokenResult::NotNumber;
    if (negative) {
        value = magnitude;
    } else {
        // LOWEST has no positive counterpart, so negating it would overflow.
        value = magnitude == LOWEST ? std::numeric_limits<int64_t>::max() : -magnitude;
    }
    return TokenResult::Number;
}

template <typename Input>
bool ReadNumberIn(Input& in, int64_t minValue, int64_t maxValue, int64_t& value) {
    int64_t read = 0;
    if (ReadNumberToken(in, read) != TokenResult::Number) return false;
    // A saturated number is refused here by any range that excludes the int64 limits; for int16_t,
    // 40000 fails against 32767.
    if (read < minValue || read > maxValue) return false;
    value = read;
    return true;
}

template <typename Int, typename Input>
bool ReadIntOf(Input& in, Int& value) {
    int64_t read = 0;
    if (!ReadNumberIn(in, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max(), read)) return false;
    value = static_cast<Int>(read);
    return true;
}

}  // namespace

TokenResult ReadNumberToken(std::istream& in, int64_t& value) {
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr) return TokenResult::End;
    return ReadToken(StreamChars{buffer}, value);
}

TokenResult ReadNumberToken(TextCursor& in, int64_t& value) { return ReadToken(CursorChars{in}, value); }

bool ReadNumber(std::istream& in, int64_t minValue, int64_t maxValue, int64_t& value) {
    return ReadNumberIn(in, minValue, maxValue, value);
}
bool ReadNumber(TextCursor& in, int64_t minValue, int64_t maxValue, int64_t& value) {
    return ReadNumberIn(in, minValue, maxValue, value);
}

bool ReadInt32(std::istream& in, int32_t& value) { return ReadIntOf(in, value); }
bool ReadInt16(std::istream& in, int16_t& value) { return ReadIntOf(in, value); }
bool ReadInt32(TextCursor& in, int32_t& value) { return ReadIntOf(in, value); }
bool ReadInt16(TextCursor& in, int16_t& value) { return ReadIntOf(in, value); }
