#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "common/game_folder.h"
#include "common/text_table.h"
#include "field/field.h"
#include "field/game.h"
#include "field/level.h"
#include "field/moves.h"
#include "persist/high_scores.h"
#include "persist/settings.h"
#include "persist/startup.h"
#include "persist/tutorial_steps.h"
#include "platform/null/null_platform.h"
#include "tests/persist/persist_test_support.h"
#include "view/board_view.h"
#include "view/layout.h"
#include "view/view_state.h"
#include "view/window_fit.h"

namespace {

// putenv, which both POSIX and Windows have, keeps the string it is given.
void SetDataHome(const std::string& value) {
    static std::string setting;
    setting = "XDG_DATA_HOME=" + value;
    putenv(setting.data());
}

// Runs the start-up steps with a program folder of the test's own (texts,
// the step table), the user's data folder beside it and the current
// directory elsewhere: the folders come from the program's path, never from
// where it was started.
std::filesystem::path testProgramFolder;
std::filesystem::path TestProgramFolder() { return testProgramFolder; }

class StartupTest : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        program = folder / "program";
        dataHome = folder / "data";
        for (const auto& entry : std::filesystem::directory_iterator(KALVENTIS_TEXTS_DIR)) {
            WriteWholeFile(program / "texts" / entry.path().filename(), ReadWholeFile(entry.path()));
        }
        WriteWholeFile(program / "tutorial" / "settings.cfg", "1 0\n");
        std::filesystem::create_directories(folder / "elsewhere");
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder / "elsewhere");
        savedDirectory = gameDirectory;
        gameDirectory.clear();
        testProgramFolder = program;
        findProgramFolder = TestProgramFolder;
        const char* xdg = std::getenv("XDG_DATA_HOME");
        savedDataHome = xdg ? std::optional<std::string>(xdg) : std::nullopt;
        SetDataHome(dataHome.string());
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        gameDirectory = savedDirectory;
        playerDirectory.clear();
        findProgramFolder = ExecutableFolder;
        // An empty value counts as none.
        SetDataHome(savedDataHome.value_or(""));
        SetLanguage(0);
        GameFolderTest::TearDown();
    }
    std::filesystem::path program;
    std::filesystem::path dataHome;
    std::filesystem::path previous;
    std::filesystem::path savedDirectory;
    std::optional<std::string> savedDataHome;
};

}  // namespace

TEST_F(StartupTest, StepsRunInOrderFromTheProgramsFolder) {
    WriteWholeFile(program / "config" / "settings.cfg", "0 1 1 1 1 2 0\n3\n0 4 4 4 4 3 3 2 2 1 \n");
    theGame.shape.cellCount = 5;
    theGame.levelId = 4;
    theGame.mode = MODE_EDITOR;
    theView.fit.scrollX = 30;
    theView.mouseX = 7;
    ASSERT_FALSE(RunStartup().has_value());

    const std::string directory = gameDirectory.string();
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.back(), char(std::filesystem::path::preferred_separator));
    // Without the trailing separator: Windows compares the folder itself.
    EXPECT_EQ(std::filesystem::equivalent(gameDirectory.parent_path(), program), true);
    // config/ beside the program: the player's files stay there too.
    EXPECT_EQ(PlayerFolder(), gameDirectory);
    EXPECT_FALSE(std::filesystem::exists(dataHome));
    EXPECT_EQ(theGame.shape.cellCount, 800);
    EXPECT_EQ(theGame.counters.bombCount, 10);
    EXPECT_EQ(theGame.levelId, -1);
    EXPECT_EQ(theGame.mode, MODE_PLAY);
    EXPECT_EQ(theView.fit.scrollX, 0);
    EXPECT_EQ(theView.mouseX, 100);
    EXPECT_EQ(theView.layout.boardWidth, 200);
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
    std::ifstream in(program / "texts" / "strings_German.txt", std::ios::binary);
    ReadTextEntries(in, german);
    EXPECT_FALSE(german[95].empty());
    EXPECT_EQ(GetText(TEXT_HALL_OF_FAME), german[95]);
}

// What a killed save left behind goes at the next start, in the player's
// folder and its config/; a running copy's own and other files stay.
TEST_F(StartupTest, LeftoversOfKilledSavesGoAtStartUp) {
    const std::filesystem::path player = dataHome / "kalventis";
    const std::string dead = ".new2147483000";
    WriteWholeFile(player / ("autosave.sav" + dead), std::string(535, 'x'));
    WriteWholeFile(player / "config" / ("highscore.cfg" + dead), std::string(535, 'x'));
    WriteWholeFile(player / "notes.txt.new2147483000", "player's own");
    ASSERT_FALSE(RunStartup().has_value());
    EXPECT_FALSE(std::filesystem::exists(player / ("autosave.sav" + dead)));
    EXPECT_FALSE(std::filesystem::exists(player / "config" / ("highscore.cfg" + dead)));
    EXPECT_TRUE(std::filesystem::exists(player / "notes.txt.new2147483000"));
    EXPECT_TRUE(OwnsPlayerFolder());
}

// An installed game: no config/ beside the program. Texts and the tutorial
// still come from the program's folder; settings, scores and saves live in
// the user's data folder, whose config/ is made on the first start.
TEST_F(StartupTest, AnInstalledGameKeepsThePlayersFilesInTheUserDataFolder) {
    const std::filesystem::path player = dataHome / "kalventis";
    WriteWholeFile(player / "config" / "settings.cfg", "1 1 1 1 1 3 0\n2\n0 4 4 4 4 3 3 2 2 1 \n");
    ASSERT_FALSE(RunStartup().has_value());
    EXPECT_TRUE(std::filesystem::equivalent(gameDirectory, program));
    EXPECT_EQ(PlayerFolder(), player / "");
    EXPECT_EQ(language, 3) << "the settings come from the user's data folder";
    EXPECT_FALSE(firstStart) << "stored tile sizes are kept";
    EXPECT_EQ(OptionValue(OPTION_TILE_STYLE), 2);
    EXPECT_FALSE(firstLaunch);
    EXPECT_TRUE(hasPosition[0]) << "the step table comes from the program's folder";
    SaveSettings();
    SaveHighScores();
    EXPECT_TRUE(std::filesystem::exists(player / "config" / "highscore.cfg"));
    EXPECT_FALSE(std::filesystem::exists(program / "config"));
    EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere" / "config"));

    // The very first start: the folder is made, the defaults and the first
    // launch follow.
    std::filesystem::remove_all(dataHome);
    ASSERT_FALSE(RunStartup().has_value());
    EXPECT_TRUE(std::filesystem::is_directory(player / "config"));
    EXPECT_TRUE(firstLaunch);
    EXPECT_TRUE(firstStart) << "the window chooses tile sizes that fit the screen";
    EXPECT_EQ(language, 0);
}

// Start-up only reports; the shell shows the notice and ends with the code.
TEST_F(StartupTest, AMissingStepTableIsAFailureWithCodeOne) {
    std::filesystem::remove(program / "tutorial" / "settings.cfg");
    const std::optional<StartupFailure> failure = RunStartup();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->notice, GetText(TEXT_NO_STEP_TABLE));
    EXPECT_EQ(failure->exitCode, 1);
    EXPECT_FALSE(failure->beforeTexts);
    EXPECT_TRUE(shownMessages.empty()) << "nothing is shown from here";
}
