/*
 * Checks how the tutorial step table is read into hasPosition, nextEnabled and stepFlags, which
 * share one index, the step. Most tests feed text straight to the parser and look at these global
 * arrays; the last two go through ReadTutorialSteps and the test's game folder. Each parse is
 * expected to replace what the one before left, so a step past the end of a table reads as false.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "persist/tutorial_steps.h"
#include "tests/persist/persist_test_support.h"

namespace {

class ReadersTest : public GameFolderTest {};

void ParseSteps(const std::string& text) {
    std::istringstream in(text);
    ParseTutorialSteps(in);
}

}  // namespace

TEST(TutorialSteps, TheShippedTableHasALinePerStep) {
    const std::string text = ReadWholeFile(std::filesystem::path(KALVENTIS_TUTORIAL_DIR) / "settings.cfg");
    // One line "h n f" per step: two flags and the kind, read as it stands.
    ParseSteps(text);
    std::istringstream lines(text);
    std::string line;
    int step = 0;
    for (; std::getline(lines, line); ++step) {
        // Stops a table with too many lines before step is used as an index into the arrays.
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
    // Kind 6 sets two bits at once and 64 is dropped to 0. The x ends the table, but its line
    // keeps the position already read, and the good line after it is ignored.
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
    // Any number but 0 counts as true, so 7 and -1 both give a position; the missing second number
    // of the last line reads as false.
    ParseSteps("1 1\r\n7 0\n-1");
    EXPECT_TRUE(hasPosition[0]);
    EXPECT_TRUE(nextEnabled[0]);
    EXPECT_TRUE(hasPosition[1]);
    EXPECT_FALSE(nextEnabled[1]);
    EXPECT_TRUE(hasPosition[2]);
    EXPECT_FALSE(nextEnabled[2]);
    EXPECT_FALSE(hasPosition[3]);

    std::string text;
    // Only step 50 is bad: its first number still counts, while the good lines from 51 on are not
    // taken.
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
    EXPECT_TRUE(ReadTutorialSteps());
    EXPECT_TRUE(hasPosition[0]);
    EXPECT_FALSE(nextEnabled[0]);
}

TEST_F(ReadersTest, AMissingStepTableIsToldToTheCaller) { EXPECT_FALSE(ReadTutorialSteps()); }
