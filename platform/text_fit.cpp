#include "platform/text_fit.h"

#include <vector>

std::string ElideText(const std::string& utf8, int width, const std::function<int(const std::string&)>& measure) {
    if (measure(utf8) <= width) return utf8;
    const std::string ellipsis = "\u2026";
    if (measure(ellipsis) > width) return {};
    // Cut points: the starts of code points (never a continuation byte).
    std::vector<std::size_t> cuts;
    for (std::size_t i = 0; i < utf8.size(); ++i)
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) cuts.push_back(i);
    if (cuts.empty()) return ellipsis;
    // The widest prefix that fits, by halving: a longer prefix never
    // measures less. cuts[0] == 0, the ellipsis alone, always fits.
    std::size_t low = 0;
    std::size_t high = cuts.size() - 1;
    while (low < high) {
        const std::size_t mid = (low + high + 1) / 2;
        if (measure(utf8.substr(0, cuts[mid]) + ellipsis) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return utf8.substr(0, cuts[low]) + ellipsis;
}

std::string ElideAtWords(const std::string& utf8, int width, const std::function<int(const std::string&)>& measure) {
    if (measure(utf8) <= width) return utf8;
    // The ends of the words: the text before each run of blanks. A longer
    // prefix never measures less, so the last one that fits is the answer.
    std::string fitted;
    for (std::size_t i = 1; i < utf8.size(); ++i) {
        if (utf8[i] != ' ' || utf8[i - 1] == ' ') continue;
        const std::string candidate = utf8.substr(0, i) + "\u2026";
        if (measure(candidate) > width) break;
        fitted = candidate;
    }
    return fitted.empty() ? ElideText(utf8, width, measure) : fitted;
}
