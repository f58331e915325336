// What every backend reads from the same plain code: where each entry of a
// menu tree goes, the ellipsis search and the character limit of an edit box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/menu_places.h"
#include "platform/text_fit.h"
#include "platform/typed_text.h"

namespace {

using Kind = MenuPlaceKind;

struct Expected {
    int entry;
    Kind kind;
    int parent;
    int position;
};

std::vector<Expected> Places(const std::vector<MenuEntry>& tree) {
    std::vector<Expected> out;
    for (const MenuPlace& p : PlaceMenuEntries(tree.data(), int(tree.size())))
        out.push_back({p.entry, p.kind, p.parent, p.position});
    return out;
}

bool operator==(const Expected& a, const Expected& b) {
    return a.entry == b.entry && a.kind == b.kind && a.parent == b.parent && a.position == b.position;
}

void PrintTo(const Expected& e, std::ostream* os) {
    *os << "{" << e.entry << ", kind " << int(e.kind) << ", parent " << e.parent << ", at " << e.position << "}";
}

TEST(MenuPlaces, MenusSeparatorsCommandsAndTheInfoItem) {
    const std::vector<MenuEntry> tree{
        {0, "Game", 0, false},         // 0
        {1, "Level", 0, false},        // 1
        {2, "Easy", 11, false},        // 2
        {2, "Hard", 12, false},        // 3
        {1, nullptr, 0, false},        // 4
        {1, "Exit", 13, false},        // 5
        {0, "Help", 0, false},         // 6
        {1, "About", 14, false},       // 7
        {0, "Coordinate", 15, false},  // 8: the first command on the bar
        {0, "Later", 16, false},       // 9: a plain command on the bar
    };
    const std::vector<Expected> expected{
        {0, Kind::OpensMenu, -1, 0}, {1, Kind::OpensMenu, 0, 0}, {2, Kind::Command, 1, 0},    {3, Kind::Command, 1, 1},
        {4, Kind::Separator, 0, 1},  {5, Kind::Command, 0, 2},   {6, Kind::OpensMenu, -1, 1}, {7, Kind::Command, 6, 0},
        {8, Kind::InfoItem, -1, 2},  {9, Kind::Command, -1, 3},
    };
    EXPECT_EQ(Places(tree), expected);
}

// A tree written wrong loses only the entries that have no menu to go in.
TEST(MenuPlaces, EntriesWithoutAMenuAreLeftOut) {
    const std::vector<MenuEntry> tree{
        {2, "Orphan", 1, false},  // nothing open at depth 1
        {0, "Game", 0, false},      {1, "Level", 0, false},    {2, "Easy", 2, false},
        {1, "Exit", 3, false},      {3, "Too deep", 4, false},  // Exit opens no menu
        {-1, "Negative", 5, false},
    };
    const std::vector<Expected> expected{
        {1, Kind::OpensMenu, -1, 0}, {2, Kind::OpensMenu, 1, 0}, {3, Kind::Command, 2, 0}, {4, Kind::Command, 1, 1}};
    EXPECT_EQ(Places(tree), expected);
}

// Every byte one unit wide: the search's answer can be checked by hand.
int Bytes(const std::string& text) { return int(text.size()); }

TEST(ElideText, LongestWholeCharacterPrefixThatFits) {
    struct Case {
        std::string text;
        int width;
        std::string expected;
    };
    const std::string e = "\u2026";  // three bytes
    const Case cases[] = {
        {"short", 5, "short"}, {"abcdefgh", 7, "abcd" + e}, {"abcdefgh", 3, e}, {"abcdefgh", 2, ""},
        {"ää", 3, e},  // half of an ä never stays
        {"ää", 6, "ää"},       {"äää", 5, "ä" + e},         {"😀😀", 7, "😀" + e}, {"", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ElideText(c.text, c.width, Bytes), c.expected) << c.text << " " << c.width;
}

// The coordinate item is cut before a word, never inside one; a first word
// that does not fit is cut like any text.
TEST(ElideAtWords, CutsBeforeAWord) {
    struct Case {
        std::string text;
        int width;
        std::string expected;
    };
    const std::string e = "\u2026";  // three bytes
    const std::string item = "[1,2]  Bombs: 3  Closed: 5+2 flagged";
    const Case cases[] = {
        {item, int(item.size()), item},
        {item, int(item.size()) - 1, "[1,2]  Bombs: 3  Closed: 5+2" + e},
        {item, 20, "[1,2]  Bombs: 3" + e},
        {item, 18, "[1,2]  Bombs: 3" + e},
        {item, 17, "[1,2]  Bombs:" + e},
        {item, 8, "[1,2]" + e},
        {item, 7, "[1,2" + e},
        {"", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ElideAtWords(c.text, c.width, Bytes), c.expected) << c.text << " " << c.width;
}

// The box's text after a key or a paste left the caret at the end of what
// came in: what passes the limit goes from just before the caret.
TEST(FitTypedText, CutsWhatCameInPastTheLimit) {
    const std::u16string smile = u"\U0001F600";  // one character, two units
    struct Case {
        const char* what;
        std::u16string text;
        std::size_t caret;
        std::u16string expected;
        std::size_t caretAfter;
    };
    const Case cases[] = {
        {"within the limit", u"Alexan", 6, u"Alexan", 6},
        {"a seventh key at the end is refused", u"Alexand", 7, u"Alexan", 6},
        {"a key in the middle is refused", u"AlXexan", 3, u"Alexan", 2},
        {"a paste keeps its start and both sides", u"a123456789b", 10, u"a1234b", 5},
        {"a pasted pair is one character", u"abcde" + smile, 7, u"abcde" + smile, 7},
        {"a pair past the limit goes whole", u"abcdef" + smile, 8, u"abcdef", 6},
        {"a caret inside a pair counts after it", u"abcdef" + smile, 7, u"abcdef", 6},
        {"a text too long from the start loses its end", u"abcdefgh", 0, u"abcdef", 0},
        {"a caret past the end", u"abcdefg", 99, u"abcdef", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::u16string text = c.text;
        std::size_t caret = c.caret;
        const bool cut = FitTypedText(text, caret, 6);
        EXPECT_EQ(cut, c.expected != c.text);
        EXPECT_TRUE(text == c.expected);
        EXPECT_EQ(caret, c.caretAfter);
    }
    std::u16string empty;
    std::size_t caret = 0;
    EXPECT_FALSE(FitTypedText(empty, caret, 0));
}

}  // namespace
