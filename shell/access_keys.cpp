#include "shell/access_keys.h"

#include <cstddef>
#include <set>

#include "common/utf8.h"

namespace {

struct Character {
    std::size_t offset;
    char32_t code;
};

// The characters of a UTF-8 text with their byte offsets; a byte that
// starts no whole character stands for itself.
std::vector<Character> Characters(const std::string& text) {
    std::vector<Character> characters;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        std::size_t n = 1;
        for (; n < length && i + n < text.size() && IsContinuationByte(text[i + n]); ++n)
            code = (code << 6) | (static_cast<unsigned char>(text[i + n]) & 0x3F);
        if (n < length) code = lead, n = 1;
        characters.push_back({i, code});
        i += n;
    }
    return characters;
}

// Letters and digits: the Latin, Greek and Cyrillic letters of the four
// languages and more, none of the punctuation or spaces.
bool MayBeKey(char32_t c) {
    if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return c >= 0xC0 && c != 0xD7 && c != 0xF7 && c < 0x2000;
}

// The small letter of a capital, as the toolkits match keys.
char32_t Folded(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

std::string Marked(const std::string& caption, int offset) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (int(i) == offset) out += '&';
        if (caption[i] == '&') out += '&';
        out += caption[i];
    }
    return out;
}

}  // namespace

std::vector<std::string> WithAccessKeys(const std::vector<const char*>& captions, const std::vector<int>& keyOf) {
    std::set<char32_t> taken;
    std::vector<int> chosen(captions.size(), -1);
    std::vector<std::vector<Character>> characters(captions.size());
    for (std::size_t i = 0; i < captions.size(); ++i)
        if (captions[i] != nullptr) characters[i] = Characters(captions[i]);
    // The keys another menu chose for the same command, kept so that the
    // item reads the same in both.
    for (std::size_t i = 0; i < captions.size(); ++i) {
        if (i >= keyOf.size() || keyOf[i] < 0) continue;
        for (const Character& c : characters[i])
            if (int(c.offset) == keyOf[i] && MayBeKey(c.code)) {
                chosen[i] = keyOf[i];
                taken.insert(Folded(c.code));
            }
    }
    for (std::size_t i = 0; i < captions.size(); ++i) {
        if (captions[i] == nullptr || chosen[i] >= 0) continue;
        // First letter, then the start of a later word, then any letter.
        for (int tier = 0; tier < 3 && chosen[i] < 0; ++tier) {
            for (std::size_t k = 0; k < characters[i].size(); ++k) {
                const Character& c = characters[i][k];
                const bool wordStart = k == 0 || !MayBeKey(characters[i][k - 1].code);
                const bool fits = tier == 0 ? k == 0 : tier == 1 ? wordStart : true;
                if (!fits || !MayBeKey(c.code) || taken.count(Folded(c.code)) != 0) continue;
                chosen[i] = int(c.offset);
                taken.insert(Folded(c.code));
                break;
            }
        }
    }
    std::vector<std::string> marked;
    for (std::size_t i = 0; i < captions.size(); ++i)
        marked.push_back(captions[i] == nullptr ? std::string() : Marked(captions[i], chosen[i]));
    return marked;
}

int AccessKeyOffset(const std::string& marked) {
    int shown = 0;
    for (std::size_t i = 0; i < marked.size(); ++i, ++shown) {
        if (marked[i] != '&' || i + 1 >= marked.size()) continue;
        if (marked[i + 1] != '&') return shown;
        ++i;  // a doubled '&' shows one
    }
    return -1;
}
