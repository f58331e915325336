// Where the game's files are: beside a program that has a config/ folder,
// in the user's data folder beside one that has none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/game_folder.h"

namespace fs = std::filesystem;

namespace {

// Each test works in a temp directory of its own, where program/ exists and data/ does not, so a
// test makes only the folders its case depends on.
class GameFoldersTest : public ::testing::Test {
protected:
    fs::path root;
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("kalventis_folders_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run stopped before TearDown leaves its tree behind, and an old config/ in it would
        // turn the next run into the portable case.
        fs::remove_all(root);
        fs::create_directories(root / "program");
    }
    void TearDown() override {
        // These globals outlive the fixture; folders set by FindGameFolders would otherwise carry
        // over into the next test.
        gameDirectory.clear();
        playerDirectory.clear();
        fs::remove_all(root);
    }
};

TEST_F(GameFoldersTest, ConfigBesideTheProgramKeepsEverythingThere) {
    fs::create_directories(root / "program" / "config");
    const GameFolders folders = ChooseGameFolders(root / "program", root / "data");
    EXPECT_TRUE(folders.portable);
    // Appending "" ends the path in a separator. Paths compare element by element, so program and
    // program/ differ, and this also checks the trailing separator.
    EXPECT_EQ(folders.program, root / "program" / "");
    EXPECT_EQ(folders.player, root / "program" / "");
}

TEST_F(GameFoldersTest, WithoutConfigThePlayersFilesGoToTheUserDataFolder) {
    const GameFolders folders = ChooseGameFolders(root / "program", root / "data");
    EXPECT_FALSE(folders.portable);
    EXPECT_EQ(folders.program, root / "program" / "");
    EXPECT_EQ(folders.player, root / "data" / "kalventis" / "");
    // A file called config is not the folder.
    { std::ofstream(root / "program" / "config") << "x"; }
    EXPECT_FALSE(ChooseGameFolders(root / "program", root / "data").portable);
    // Without any user data folder the files stay beside the program.
    EXPECT_EQ(ChooseGameFolders(root / "program", {}).player, root / "program" / "");
}

TEST_F(GameFoldersTest, FindingTheFoldersMakesConfigOnlyInTheUserDataFolder) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer getenv returned; afterwards saved only
    // tells an unset variable from an empty one.
    const std::string previous = saved ? saved : "";
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    ASSERT_TRUE(FindGameFolders(root / "program"));
    EXPECT_EQ(gameDirectory, root / "program" / "");
    EXPECT_EQ(PlayerFolder(), root / "data" / "kalventis" / "");
    EXPECT_TRUE(fs::is_directory(root / "data" / "kalventis" / "config"));
    EXPECT_FALSE(fs::exists(root / "program" / "config"));

    // With data/ gone, the check below can show that the second call does not make it again,
    // although XDG_DATA_HOME still points there.
    fs::remove_all(root / "data");
    fs::create_directories(root / "program" / "config");
    ASSERT_TRUE(FindGameFolders(root / "program"));
    EXPECT_EQ(PlayerFolder(), root / "program" / "");
    EXPECT_FALSE(fs::exists(root / "data")) << "a portable copy writes nothing elsewhere";

    EXPECT_FALSE(FindGameFolders({})) << "an unknown program folder";
    if (saved)
        setenv("XDG_DATA_HOME", previous.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

// Both values are passed as arguments, so this test needs neither the fixture nor a changed
// environment.
TEST(UserDataHome, FromTheEnvironment) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        fs::path expected;
    };
    // An unset, empty or relative first value falls back to .local/share under home. If home is
    // relative or unset too, the result is the empty path, with which ChooseGameFolders keeps the
    // player's files beside the program.
    const Case cases[] = {
        {"/data/me", "/home/me", "/data/me"},
        {nullptr, "/home/me", "/home/me/.local/share"},
        {"", "/home/me", "/home/me/.local/share"},
        {"relative/data", "/home/me", "/home/me/.local/share"},  // relative: ignored
        {nullptr, "relative", {}},
        {nullptr, nullptr, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserDataHome(c.xdgDataHome, c.home), c.expected)
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

}  // namespace
