#include "platform/typed_text.h"

#include <algorithm>

namespace {

bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

std::size_t CodePoints(const std::u16string& text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(IsLowSurrogate(text[i]) && i > 0 && IsHighSurrogate(text[i - 1]))) ++count;
    return count;
}

// The start of the code point that ends just before end.
std::size_t PreviousCharacter(const std::u16string& text, std::size_t end) {
    if (end >= 2 && IsLowSurrogate(text[end - 1]) && IsHighSurrogate(text[end - 2])) return end - 2;
    return end - 1;
}

}  // namespace

bool FitTypedText(std::u16string& text, std::size_t& caret, int maxCharacters) {
    const std::size_t most = std::size_t(std::max(maxCharacters, 0));
    std::size_t excess = CodePoints(text);
    if (excess <= most) return false;
    excess -= most;
    caret = std::min(caret, text.size());
    // A caret inside a pair stands after it.
    if (caret > 0 && caret < text.size() && IsHighSurrogate(text[caret - 1]) && IsLowSurrogate(text[caret])) ++caret;
    std::size_t from = caret;
    while (excess > 0 && from > 0) {
        from = PreviousCharacter(text, from);
        --excess;
    }
    text.erase(from, caret - from);
    caret = from;
    // More than came in before the caret (a text set too long to begin
    // with): the end goes.
    std::size_t end = text.size();
    while (excess > 0 && end > 0) {
        end = PreviousCharacter(text, end);
        --excess;
    }
    text.erase(end);
    caret = std::min(caret, text.size());
    return true;
}
