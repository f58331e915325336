// The bounded readers of hand-editable files: numbers in their ranges and
// lines without their ends, from a stream or from a text in memory, and the
// small rules every reader shares (byte-order mark, blanks).
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "common/line_reader.h"
#include "common/number_reader.h"
#include "common/text_cursor.h"
#include "common/utf8.h"

namespace {

// Every reader takes a stream or a text in memory; both read alike.
template <typename Input>
class NumberReader : public ::testing::Test {};

struct FromStream {
    std::istringstream in;
    explicit FromStream(const std::string& text) : in(text) {}
};
struct FromMemory {
    std::string text;
    TextCursor in;
    explicit FromMemory(const std::string& t) : text(t), in(text) {}
};
using Inputs = ::testing::Types<FromStream, FromMemory>;
TYPED_TEST_SUITE(NumberReader, Inputs);

TYPED_TEST(NumberReader, TokensAndTheirRanges) {
    struct Case {
        const char* text;
        TokenResult result;
        int64_t value;
    };
    const Case cases[] = {
        {"  \r\n\t42 ", TokenResult::Number, 42},
        {"-1", TokenResult::Number, -1},
        {"+7", TokenResult::Number, 7},
        {"007", TokenResult::Number, 7},
        {"-9223372036854775808", TokenResult::Number, INT64_MIN},
        {"99999999999999999999999", TokenResult::Number, INT64_MAX},
        {"-99999999999999999999999", TokenResult::Number, INT64_MIN},
        {"12abc", TokenResult::NotNumber, 0},
        {"-", TokenResult::NotNumber, 0},
        {"1.5", TokenResult::NotNumber, 0},
        {"\xC3\xA9", TokenResult::NotNumber, 0},
        {"", TokenResult::End, 0},
        {" \n ", TokenResult::End, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TypeParam input(c.text);
        int64_t value = 0;
        EXPECT_EQ(ReadNumberToken(input.in, value), c.result);
        if (c.result == TokenResult::Number) {
            EXPECT_EQ(value, c.value);
        }
    }
    TypeParam longToken(std::string(41, '1'));
    int64_t value = 0;
    EXPECT_EQ(ReadNumberToken(longToken.in, value), TokenResult::NotNumber);

    TypeParam sixteen("32767 -32768 32768 -32769 12\n-3");
    int16_t small = 0;
    EXPECT_TRUE(ReadInt16(sixteen.in, small));
    EXPECT_EQ(small, 32767);
    EXPECT_TRUE(ReadInt16(sixteen.in, small));
    EXPECT_EQ(small, -32768);
    EXPECT_FALSE(ReadInt16(sixteen.in, small));
    EXPECT_FALSE(ReadInt16(sixteen.in, small));
    int32_t wide = 0;
    EXPECT_TRUE(ReadInt32(sixteen.in, wide));
    EXPECT_EQ(wide, 12);
    EXPECT_TRUE(ReadInt32(sixteen.in, wide));
    EXPECT_EQ(wide, -3);
    EXPECT_EQ(ReadNumberToken(sixteen.in, value), TokenResult::End);
}

TYPED_TEST(NumberReader, LinesLoseTheirLineEnd) {
    TypeParam input("one\r\ntwo\nthree 4");
    std::string line;
    ASSERT_TRUE(ReadLine(input.in, line, 100));
    EXPECT_EQ(line, "one");
    ASSERT_TRUE(ReadLine(input.in, line, 100));
    EXPECT_EQ(line, "two");
    ASSERT_TRUE(ReadLine(input.in, line, 2));
    EXPECT_EQ(line, "th");
    EXPECT_FALSE(ReadLine(input.in, line, 100));
}

// Only the whole three-byte mark is skipped; a file that merely starts with
// one of its bytes is read from its first byte.
TEST(ByteOrderMark, OnlyTheWholeMarkIsSkipped) {
    const struct {
        std::string file;
        std::string rest;
    } cases[] = {
        {"\xEF\xBB\xBF"
         "7 1",
         "7 1"},
        {"\xEF\xBB\xBF", ""},
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "1",
         "\xEF\xBB\xBF"
         "1"},  // one mark, not two
        {"\xEF\xBB"
         "x1",
         "\xEF\xBB"
         "x1"},
        {"\xEF\xBB", "\xEF\xBB"},  // cut short at the end of the file
        {"\xEF"
         "abc",
         "\xEF"
         "abc"},
        {"7 1", "7 1"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.file);
        SkipByteOrderMark(in);
        std::string rest;
        std::getline(in, rest, '\0');
        EXPECT_EQ(rest, c.rest) << testing::PrintToString(c.file);
    }
}

TEST(Blanks, TrimAndBlankLines) {
    EXPECT_EQ(Trim(" \t key = v \t"), "key = v");
    EXPECT_EQ(Trim("\t \t"), "");
    EXPECT_EQ(Trim("a\r"), "a\r");  // a line end is the line reader's matter
    for (const char* blank : {"", " ", "\t \t", "\r", " \f\v "}) EXPECT_TRUE(IsBlankLine(blank)) << blank;
    for (const char* text : {"0", " x ", "\t#", "\xC2\xA0"}) EXPECT_FALSE(IsBlankLine(text)) << text;
}

TEST(ControlCharacters, AnyOneMakesTheValueUnfit) {
    EXPECT_FALSE(HasControlCharacter(""));
    EXPECT_FALSE(HasControlCharacter("Bo Li \xC3\xA9~"));
    for (const char* bad : {"a\tb", "a\nb", "\rab", "ab\x7F", "\x1B[0m"}) EXPECT_TRUE(HasControlCharacter(bad)) << bad;
    EXPECT_TRUE(HasControlCharacter(std::string_view("a\0b", 3)));
}

}  // namespace
