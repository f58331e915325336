#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "common/game_folder.h"
#include "common/text_table.h"
#include "field/field.h"
#include "field/level.h"
#include "field/moves.h"
#include "persist/high_scores.h"
#include "persist/settings.h"
#include "persist/startup.h"
#include "persist/tutorial_steps.h"
#include "platform/null/null_platform.h"
#include "tests/persist/persist_test_support.h"
#include "view/layout.h"
#include "view/view_state.h"
#include "view/window_fit.h"

namespace {

// Runs the start-up steps with the test's folder as the current directory.
class StartupTest : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        for (const auto& entry : std::filesystem::directory_iterator(KALVENTIS_TEXTS_DIR)) {
            WriteWholeFile(folder / "texts" / entry.path().filename(), ReadWholeFile(entry.path()));
        }
        WriteWholeFile(folder / "tutorial" / "settings.cfg", "1 0\n");
        std::filesystem::create_directories(folder / "config");
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        savedDirectory = gameDirectory;
        gameDirectory.clear();
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        gameDirectory = savedDirectory;
        SetLanguage(0);
        GameFolderTest::TearDown();
    }
    std::filesystem::path previous;
    std::filesystem::path savedDirectory;
};

}  // namespace

TEST_F(StartupTest, StepsRunInOrderFromTheCurrentDirectory) {
    WriteWholeFile(folder / "config" / "settings.cfg", "0 1 1 1 1 2 0\n3\n0 4 4 4 4 3 3 2 2 1 \n");
    fieldShape.cellCount = 5;
    levelId = 4;
    gameMode = MODE_EDITOR;
    scrollX = 30;
    mouseX = 7;
    RunStartup();

    const std::string directory = gameDirectory.string();
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.back(), char(std::filesystem::path::preferred_separator));
    // Without the trailing separator: Windows compares the folder itself.
    EXPECT_EQ(std::filesystem::equivalent(gameDirectory.parent_path(), folder), true);
    EXPECT_EQ(fieldShape.cellCount, 800);
    EXPECT_EQ(fieldCounters.bombCount, 10);
    EXPECT_EQ(levelId, -1);
    EXPECT_EQ(gameMode, MODE_PLAY);
    EXPECT_EQ(scrollX, 0);
    EXPECT_EQ(mouseX, 100);
    EXPECT_EQ(boardLayout.boardWidth, 200);
    // The settings file overrides the start values, then the language is
    // loaded, then the step table and the high scores are read.
    EXPECT_FALSE(highlightPossibleBombs);
    EXPECT_EQ(language, 2);
    EXPECT_FALSE(firstLaunch);
    EXPECT_TRUE(hasPosition[0]);
    EXPECT_FALSE(nextEnabled[0]);
    // A first start without a high-score file is no error.
    EXPECT_TRUE(shownMessages.empty());
    EXPECT_EQ(highScores, HighScoreTable{});
    TextTable german;
    std::ifstream in(folder / "texts" / "strings_German.txt", std::ios::binary);
    ReadTextEntries(in, german);
    EXPECT_FALSE(german[95].empty());
    EXPECT_EQ(GetText(TEXT_HALL_OF_FAME), german[95]);
}

TEST_F(StartupTest, NoTextsAtAllEndInABoxAndCodeOne) {
    RunStartup();
    ASSERT_NE(endWithoutTexts, nullptr);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            nullPlatform.calls.clear();
            std::atexit([] {
                for (const std::string& call : nullPlatform.calls) std::fprintf(stderr, "%s\n", call.c_str());
            });
            endWithoutTexts("the notice");
        },
        ::testing::ExitedWithCode(1), "ShowMessageBox Kalventis\\|the notice");
}

TEST_F(StartupTest, AMissingStepTableEndsWithCodeOne) {
    std::filesystem::remove(folder / "tutorial" / "settings.cfg");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunStartup(), ::testing::ExitedWithCode(1), "");
}
