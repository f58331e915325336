// Where the save and open dialogs start, in one run and the next, on the
// null platform: the file dialogs record the path they were given.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/game_folder.h"
#include "persist/extra_options.h"
#include "platform/null/null_platform.h"
#include "shell/file_dialogs.h"
#include "tests/persist/persist_test_support.h"

namespace {

namespace fs = std::filesystem;

class FileDialogsTest : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        fs::create_directories(folder / "config");
        games = folder / "Spielstände Ёжик";
        fs::create_directories(games);
        LoadExtraOptions();
        ResetNullPlatform();
        PrepareFileDialogs();
    }
    void TearDown() override {
        PrepareFileDialogs();
        LoadExtraOptions();
        GameFolderTest::TearDown();
    }
    // The path the last file dialog was given.
    static std::string Opened() {
        const std::string& call = nullPlatform.calls.back();
        return call.substr(call.find(' ') + 1);
    }
    // The start of another run: what this one chose is forgotten, the file
    // of extra options read again.
    static void NextRun() {
        PrepareFileDialogs();
        LoadExtraOptions();
    }
    fs::path games;
};

std::string Slashed(const fs::path& folder) { return (folder / "").string(); }

std::string Utf8(const fs::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

}  // namespace

// Save and Open share the folder last chosen in either, this run and the
// next; within a run a dialog offers the file last chosen in it while that
// lies in the folder.
TEST_F(FileDialogsTest, BothDialogsStartWhereTheLastFileWasChosen) {
    SaveGameCommand();
    EXPECT_EQ(Opened(), Slashed(PlayerFolder())) << "the first time, in the player's folder";
    nullPlatform.chosenFile = games / "one.sav";
    SaveGameCommand();
    EXPECT_TRUE(fs::exists(games / "one.sav"));
    EXPECT_EQ(ExtraText(EXTRA_LAST_GAME_FOLDER), Utf8(games));
    EXPECT_NE(ReadWholeFile(ExtraOptionsPath()).find("files.last.folder = " + Utf8(games) + "\n"), std::string::npos);
    LoadGameCommand();
    EXPECT_EQ(Opened(), Slashed(games));
    SaveGameCommand();
    EXPECT_EQ(Opened(), (games / "one.sav").string());

    NextRun();
    LoadGameCommand();
    EXPECT_EQ(Opened(), Slashed(games)) << "the next run starts there too";
    nullPlatform.chosenFile.clear();
    SaveGameCommand();
    EXPECT_EQ(Opened(), Slashed(games)) << "a cancelled dialog changes nothing";
}

// A kept folder that is gone, or that is no folder the game can find
// again, gives the player's folder.
TEST_F(FileDialogsTest, AFolderThatIsGoneFallsBackToThePlayersFolder) {
    WriteWholeFile(folder / "a file", "not a folder");
    const std::string cases[] = {Utf8(folder / "gone"), "relative/games", Utf8(folder / "a file")};
    for (const std::string& kept : cases) {
        SCOPED_TRACE(kept);
        SetExtraText(EXTRA_LAST_GAME_FOLDER, kept);
        LoadGameCommand();
        EXPECT_EQ(Opened(), Slashed(PlayerFolder()));
    }
    // Gone while the game runs.
    nullPlatform.chosenFile = games / "two.sav";
    SaveGameCommand();
    fs::remove_all(games);
    LoadGameCommand();
    EXPECT_EQ(Opened(), Slashed(PlayerFolder()));
}

// A folder the file cannot hold as one line within its length is not kept:
// the next run starts where this one started, while this run still starts
// in it.
TEST_F(FileDialogsTest, AFolderTooLongOrNotOneLineIsNotKept) {
    nullPlatform.chosenFile = games / "kept.sav";
    SaveGameCommand();
    const std::string kept = ExtraText(EXTRA_LAST_GAME_FOLDER);
    ASSERT_FALSE(kept.empty());
    std::string deep = folder.string();
    const std::size_t most = std::size_t(extraOptionRows[EXTRA_LAST_GAME_FOLDER].maxValue);
    while (deep.size() <= most) deep += "/" + std::string(200, 'd');
    const fs::path chosen[] = {fs::path(deep) / "a.sav", folder / "two\nlines" / "b.sav"};
    for (const fs::path& file : chosen) {
        SCOPED_TRACE(file.string().substr(0, 80));
        RememberFolderOf(file);
        EXPECT_EQ(ExtraText(EXTRA_LAST_GAME_FOLDER), kept);
    }
    // Windows takes no line break in a name: there the folder is only
    // refused above.
    const fs::path oddName = folder / "two\nlines";
    std::error_code noSuchName;
    if (!fs::create_directories(oddName, noSuchName)) return;
    nullPlatform.chosenFile = oddName / "c.sav";
    SaveGameCommand();
    LoadGameCommand();
    EXPECT_EQ(Opened(), Slashed(oddName)) << "this run starts in it";
    NextRun();
    LoadGameCommand();
    EXPECT_EQ(Opened(), Slashed(games));
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RunWithProgramTexts();
}
