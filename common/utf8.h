// Texts are UTF-8 bytes everywhere; these are the few rules the game needs
// to cut them without splitting a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A byte below the blank or DEL: a line break, a tab, a bell. None of them
// belongs inside a one-line value of a file.
constexpr bool IsControlCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}
constexpr bool HasControlCharacter(std::string_view text) {
    for (const char c : text)
        if (IsControlCharacter(c)) return true;
    return false;
}

// 10xxxxxx: a byte inside a character, never its first.
constexpr bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length of the longest prefix of text that does not end inside a
// character: a last character missing some of its bytes is dropped whole.
// Stray continuation bytes belong to no character and are kept.
std::size_t WholeUtf8Length(std::string_view text);

// At most maxBytes bytes of text, cut at a character boundary.
std::string CutUtf8(std::string_view text, std::size_t maxBytes);
