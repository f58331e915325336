#include "common/utf8.h"

std::size_t WholeUtf8Length(std::string_view text) {
    std::size_t lead = text.size();
    std::size_t trailing = 0;
    while (lead > 0 && trailing < 3 && IsContinuationByte(text[lead - 1])) {
        --lead;
        ++trailing;
    }
    if (lead == 0) return text.size();  // stray continuation bytes: nothing to keep whole
    const auto first = static_cast<unsigned char>(text[lead - 1]);
    if (first < 0xC0) return text.size();  // ASCII (or a stray byte) ends the text
    const std::size_t needed = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
    return trailing + 1 < needed ? lead - 1 : text.size();
}

std::string CutUtf8(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    return std::string(text.substr(0, WholeUtf8Length(text.substr(0, maxBytes))));
}
