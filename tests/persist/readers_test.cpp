#include <gtest/gtest.h>

#include <sstream>

#include "common/line_reader.h"
#include "common/number_reader.h"
#include "persist/tutorial_steps.h"
#include "tests/persist/persist_test_support.h"

namespace {

class ReadersTest : public GameFolderTest {};

void ParseSteps(const std::string& text) {
    std::istringstream in(text);
    ParseTutorialSteps(in);
}

}  // namespace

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

TEST(TutorialSteps, TheShippedTableHasALinePerStep) {
    const std::string text = ReadWholeFile(std::filesystem::path(KALVENTIS_TUTORIAL_DIR) / "settings.cfg");
    // One line "h n f" per step: two flags and the kind, read as it stands.
    ParseSteps(text);
    std::istringstream lines(text);
    std::string line;
    int step = 0;
    for (; std::getline(lines, line); ++step) {
        ASSERT_LT(step, TUTORIAL_STEPS);
        std::istringstream numbers(line);
        int has = -1, next = -1, flags = -1;
        ASSERT_TRUE(numbers >> has >> next >> flags) << "step " << step;
        EXPECT_EQ(hasPosition[std::size_t(step)], has == 1);
        EXPECT_EQ(nextEnabled[std::size_t(step)], next == 1);
        EXPECT_EQ(stepFlags[std::size_t(step)], flags);
    }
    EXPECT_EQ(step, TUTORIAL_STEPS);
}

// The kind is optional (an older two-number line reads as kind 0); a bad
// one ends the table there, unknown bits are dropped.
TEST(TutorialSteps, TheKindColumn) {
    ParseSteps("1 0 1\n0 1\n1 0 6\n1 0 64\n1 1 x\n1 1 1\n");
    EXPECT_EQ(stepFlags[0], STEP_SOLVE_ALONE);
    EXPECT_TRUE(nextEnabled[1]);
    EXPECT_EQ(stepFlags[1], 0);
    EXPECT_EQ(stepFlags[2], STEP_CHORD_TRY | STEP_SHOWS_STATUS);
    EXPECT_TRUE(hasPosition[3]);
    EXPECT_EQ(stepFlags[3], 0);
    EXPECT_TRUE(hasPosition[4]);
    EXPECT_EQ(stepFlags[4], 0);
    EXPECT_FALSE(hasPosition[5]) << "the table ends at the bad kind";
}

TEST(TutorialSteps, ShortOrBrokenTablesEndInFalse) {
    ParseSteps("1 1\r\n7 0\n-1");
    EXPECT_TRUE(hasPosition[0]);
    EXPECT_TRUE(nextEnabled[0]);
    EXPECT_TRUE(hasPosition[1]);
    EXPECT_FALSE(nextEnabled[1]);
    EXPECT_TRUE(hasPosition[2]);
    EXPECT_FALSE(nextEnabled[2]);
    EXPECT_FALSE(hasPosition[3]);

    std::string text;
    for (int step = 0; step < TUTORIAL_STEPS; ++step) text += step == 50 ? "1 yes\n" : "1 1\n";
    ParseSteps(text);
    EXPECT_TRUE(nextEnabled[49]);
    EXPECT_TRUE(hasPosition[50]);
    EXPECT_FALSE(nextEnabled[50]);
    EXPECT_FALSE(hasPosition[51]);
    EXPECT_FALSE(nextEnabled[TUTORIAL_STEPS - 1]);
}

TEST_F(ReadersTest, TheStepTableIsReadFromTheGameFolder) {
    WriteWholeFile(folder / "tutorial" / "settings.cfg", "1 0\n");
    ReadTutorialSteps();
    EXPECT_TRUE(hasPosition[0]);
    EXPECT_FALSE(nextEnabled[0]);
}

TEST_F(ReadersTest, AMissingStepTableEndsTheProgramWithCodeOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ReadTutorialSteps(), ::testing::ExitedWithCode(1), "");
}
