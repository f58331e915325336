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

TEST(NumberReader, TokensAndTheirRanges) {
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
        std::istringstream in(c.text);
        int64_t value = 0;
        EXPECT_EQ(ReadNumberToken(in, value), c.result);
        if (c.result == TokenResult::Number) {
            EXPECT_EQ(value, c.value);
        }
    }
    std::istringstream longToken(std::string(41, '1'));
    int64_t value = 0;
    EXPECT_EQ(ReadNumberToken(longToken, value), TokenResult::NotNumber);

    std::istringstream sixteen("32767 -32768 32768 -32769");
    int16_t small = 0;
    EXPECT_TRUE(ReadInt16(sixteen, small));
    EXPECT_EQ(small, 32767);
    EXPECT_TRUE(ReadInt16(sixteen, small));
    EXPECT_EQ(small, -32768);
    EXPECT_FALSE(ReadInt16(sixteen, small));
    EXPECT_FALSE(ReadInt16(sixteen, small));
}

TEST(NumberReader, LinesLoseTheirLineEnd) {
    std::istringstream in("one\r\ntwo\nthree");
    std::string line;
    ASSERT_TRUE(ReadLine(in, line, 100));
    EXPECT_EQ(line, "one");
    ASSERT_TRUE(ReadLine(in, line, 100));
    EXPECT_EQ(line, "two");
    ASSERT_TRUE(ReadLine(in, line, 2));
    EXPECT_EQ(line, "th");
    EXPECT_FALSE(ReadLine(in, line, 100));
}

TEST(TutorialSteps, TheShippedTableHasAPairPerStep) {
    const std::string text = ReadWholeFile(std::filesystem::path(KALVENTIS_TUTORIAL_DIR) / "settings.cfg");
    // One line "h n" of two flags per step, and the reader takes each as it stands.
    ASSERT_EQ(text.size(), std::size_t(TUTORIAL_STEPS) * 4);
    hasPosition.fill(false);
    nextEnabled.fill(false);
    ParseSteps(text);
    for (int step = 0; step < TUTORIAL_STEPS; ++step) {
        const std::string line = text.substr(std::size_t(step) * 4, 4);
        ASSERT_TRUE((line[0] == '0' || line[0] == '1') && line[1] == ' ' && (line[2] == '0' || line[2] == '1') &&
                    line[3] == '\n')
            << "step " << step;
        EXPECT_EQ(hasPosition[std::size_t(step)], line[0] == '1');
        EXPECT_EQ(nextEnabled[std::size_t(step)], line[2] == '1');
    }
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
    EXPECT_FALSE(nextEnabled[109]);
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
