// Cutting UTF-8 text at character boundaries, and the bounded formatter
// built on it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common/bounded_format.h"
#include "common/utf8.h"

namespace {

struct WholeCase {
    std::string_view text;
    std::size_t expected;
};

TEST(Utf8, WholeLengthDropsOnlyASplitLastCharacter) {
    using namespace std::string_view_literals;
    const WholeCase cases[] = {
        {""sv, 0},
        {"abc"sv, 3},
        {"a\xC3"sv, 1},              // two-byte character, one byte there
        {"a\xC3\xA9"sv, 3},          // ... whole
        {"a\xE2\x82"sv, 1},          // three-byte character, two there
        {"a\xF0\x9F\x98"sv, 1},      // four-byte character, three there
        {"a\xF0\x9F\x98\x80"sv, 5},  // ... whole
        {"\x80\x80"sv, 2},           // stray continuation bytes belong to no character
        {"a\x80\x80\x80\x80"sv, 5},  // more than a character can carry: strays too
    };
    for (const WholeCase& c : cases) EXPECT_EQ(WholeUtf8Length(c.text), c.expected) << c.text.size();
}

TEST(Utf8, CutKeepsWholeCharactersWithinTheLimit) {
    EXPECT_EQ(CutUtf8("abc", 5), "abc");
    EXPECT_EQ(CutUtf8("abc", 0), "");
    EXPECT_EQ(CutUtf8("\xC3\xA9", 1), "");
    EXPECT_EQ(CutUtf8("a\xE2\x82\xACz", 3), "a");
    EXPECT_EQ(CutUtf8("a\xE2\x82\xACz", 4), "a\xE2\x82\xAC");
    EXPECT_EQ(CutUtf8("\x80\x80\x80", 2), "\x80\x80");
}

TEST(BoundedFormat, CutsAtTheLimitAndAtCharacterBoundaries) {
    EXPECT_EQ(FormatBounded(5, "%d", 1234567), "12345");
    EXPECT_EQ(FormatBounded(300, "%s", std::string(400, 'y').c_str()), std::string(MAX_BOUNDED_BYTES, 'y'));
    // A four-byte character cut after one, two or three of its bytes.
    for (std::size_t keep = 1; keep <= 3; ++keep) {
        const std::string text = "ab\xf0\x9f\x98\x80";
        EXPECT_EQ(FormatBounded(2 + keep, "%s", text.c_str()), "ab") << keep;
    }
    EXPECT_EQ(FormatBounded(6, "%s", "ab\xf0\x9f\x98\x80"), "ab\xf0\x9f\x98\x80");
}

}  // namespace
