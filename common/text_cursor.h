// A text already in memory, read front to back: what the line and number
// readers take besides streams, so that a whole file read at once is parsed
// without a call per character.
#pragma once

#include <string_view>

struct TextCursor {
    const char* at;
    const char* end;
    explicit TextCursor(std::string_view text) : at(text.data()), end(text.data() + text.size()) {}
    bool AtEnd() const { return at == end; }
};
