// The bounded readers of hand-editable files: numbers in their ranges and
// lines without their ends, from a stream or from a text in memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "common/line_reader.h"
#include "common/number_reader.h"
#include "common/text_cursor.h"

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

}  // namespace
