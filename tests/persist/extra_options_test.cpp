#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "persist/extra_options.h"
#include "tests/persist/persist_test_support.h"
#include "view/view_state.h"

namespace fs = std::filesystem;

namespace {

class ExtraOptionsTest : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        fs::create_directories(folder / "config");
    }
    void TearDown() override {
        // The next test starts without this test's values.
        CurrentExtraOptions() = ExtraOptions();
        GameFolderTest::TearDown();
    }
    void WriteFile(const std::string& text) { WriteWholeFile(ExtraOptionsPath(), text); }
};

TEST_F(ExtraOptionsTest, WithoutAFileTheDefaultsAndNoFileIsWritten) {
    SetExtraText(EXTRA_LAST_PLAYER_NAME, "Ann");
    EXPECT_EQ(LoadExtraOptions(), ReadOutcome::Missing);
    EXPECT_EQ(ExtraText(EXTRA_LAST_PLAYER_NAME), "");
    EXPECT_FALSE(ExtraFlag(EXTRA_NO_GUESS_LEVELS));
    SaveExtraOptions();
    EXPECT_FALSE(fs::exists(ExtraOptionsPath())) << "nothing differs from the defaults";
}

TEST_F(ExtraOptionsTest, ValuesGoThroughTheFileAndBack) {
    LoadExtraOptions();
    SetExtraFlag(EXTRA_NO_GUESS_LEVELS, true);
    SetExtraText(EXTRA_LAST_PLAYER_NAME, "Zoë");
    SetExtraText(EXTRA_LAST_GAME_FOLDER, "/home/zoë/My games");
    SaveExtraOptions();
    EXPECT_EQ(ReadWholeFile(ExtraOptionsPath()),
              "levels.no.guess = 1\nplayer.last.name = Zoë\nfiles.last.folder = /home/zoë/My games\n");
    CurrentExtraOptions() = ExtraOptions();
    EXPECT_EQ(LoadExtraOptions(), ReadOutcome::Read);
    EXPECT_TRUE(ExtraFlag(EXTRA_NO_GUESS_LEVELS));
    EXPECT_EQ(ExtraText(EXTRA_LAST_PLAYER_NAME), "Zoë");
    EXPECT_EQ(ExtraText(EXTRA_LAST_GAME_FOLDER), "/home/zoë/My games");
    // Back at its default, a value leaves the file.
    SetExtraFlag(EXTRA_NO_GUESS_LEVELS, false);
    SaveExtraOptions();
    EXPECT_EQ(ReadWholeFile(ExtraOptionsPath()), "player.last.name = Zoë\nfiles.last.folder = /home/zoë/My games\n");
    EXPECT_FALSE(fs::exists(RefusedExtraOptionsPath()));
}

// The view reads its copy of a view option: every load and every change
// keep it equal to the value, a refused value and a missing file included.
TEST_F(ExtraOptionsTest, TheViewsCopyFollowsItsFlag) {
    struct Case {
        const char* file;  // nullptr: no file
        bool before;
        bool expected;
    };
    const Case cases[] = {
        {"view.highlight.whole.box = 1\n", false, true},
        {"view.highlight.whole.box = 0\n", true, false},
        {"view.highlight.whole.box = 2\n", true, false},
        {"levels.no.guess = 1\n", true, false},
        {nullptr, true, false},
    };
    for (const Case& c : cases) {
        fs::remove(ExtraOptionsPath());
        if (c.file != nullptr) WriteFile(c.file);
        highlightWholeBox = c.before;
        LoadExtraOptions();
        EXPECT_EQ(highlightWholeBox, c.expected) << (c.file ? c.file : "no file");
        SetExtraFlag(EXTRA_HIGHLIGHT_WHOLE_BOX, !c.expected);
        EXPECT_EQ(highlightWholeBox, !c.expected) << (c.file ? c.file : "no file");
    }
    SetExtraFlag(EXTRA_HIGHLIGHT_WHOLE_BOX, false);
}

TEST_F(ExtraOptionsTest, AnEditorsMarkLineEndsAndBlanksAreRead) {
    // The second line as a file pasted into this one would bring it.
    WriteFile("\xEF\xBB\xBF  player.last.name\t=  Bo Li \r\n\xEF\xBB\xBFlevels.no.guess=1\r\n");
    EXPECT_EQ(LoadExtraOptions(), ReadOutcome::Read);
    EXPECT_EQ(ExtraText(EXTRA_LAST_PLAYER_NAME), "Bo Li");
    EXPECT_TRUE(ExtraFlag(EXTRA_NO_GUESS_LEVELS));
    SaveExtraOptions();
    EXPECT_FALSE(fs::exists(RefusedExtraOptionsPath())) << "a file read whole is not kept aside";
}

// A newer copy's values, comments and blank lines survive this copy's write.
TEST_F(ExtraOptionsTest, LinesThisCopyDoesNotKnowAreWrittenBack) {
    WriteFile("# my notes\nview.zoom.steps = 7\n\nplayer.last.name = Bo\n");
    LoadExtraOptions();
    SetExtraText(EXTRA_LAST_PLAYER_NAME, "Al");
    SaveExtraOptions();
    EXPECT_EQ(ReadWholeFile(ExtraOptionsPath()), "player.last.name = Al\n# my notes\nview.zoom.steps = 7\n\n");
}

struct BadLine {
    const char* what;
    std::string line;
};

class ExtraOptionsBadLine : public ExtraOptionsTest, public ::testing::WithParamInterface<BadLine> {};

// The bad line's value keeps what it had (the default, or an earlier line's),
// the others are taken, and the file as it was is kept aside before it is
// written over.
TEST_P(ExtraOptionsBadLine, CostsOnlyItsOwnValue) {
    const std::string file = "player.last.name = Ann\n" + GetParam().line + "\nfiles.last.folder = /g\n";
    WriteFile(file);
    EXPECT_EQ(LoadExtraOptions(), ReadOutcome::Read);
    EXPECT_EQ(ExtraText(EXTRA_LAST_PLAYER_NAME), "Ann");
    EXPECT_EQ(ExtraText(EXTRA_LAST_GAME_FOLDER), "/g");
    EXPECT_FALSE(ExtraFlag(EXTRA_NO_GUESS_LEVELS));
    SaveExtraOptions();
    EXPECT_EQ(ReadWholeFile(RefusedExtraOptionsPath()), file);
    EXPECT_EQ(ReadWholeFile(ExtraOptionsPath()), "player.last.name = Ann\nfiles.last.folder = /g\n");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ExtraOptionsBadLine,
    ::testing::Values(BadLine{"no equals sign", "levels.no.guess 1"}, BadLine{"out of range", "levels.no.guess = 2"},
                      BadLine{"not a number", "levels.no.guess = yes"}, BadLine{"two numbers", "levels.no.guess = 1 1"},
                      BadLine{"no value", "levels.no.guess ="}, BadLine{"cut character", "player.last.name = Bob\xC3"},
                      BadLine{"control character", "player.last.name = B\x01ob"},
                      BadLine{"too long", "files.last.folder = /" + std::string(9000, 'x')}),
    [](const ::testing::TestParamInfo<BadLine>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

TEST_F(ExtraOptionsTest, AFileThatCannotBeReadIsNeverReplaced) {
    fs::create_directories(ExtraOptionsPath());  // a folder in its place
    EXPECT_EQ(LoadExtraOptions(), ReadOutcome::Unreadable);
    SetExtraText(EXTRA_LAST_PLAYER_NAME, "Ann");
    SaveExtraOptions();
    EXPECT_TRUE(fs::is_directory(ExtraOptionsPath()));
    EXPECT_FALSE(fs::exists(RefusedExtraOptionsPath()));
}

TEST_F(ExtraOptionsTest, SetValuesAreKeptToWhatTheFileCanHold) {
    SetExtraNumber(EXTRA_NO_GUESS_LEVELS, 5);
    EXPECT_FALSE(ExtraFlag(EXTRA_NO_GUESS_LEVELS)) << "out of range: the default";
    SetExtraText(EXTRA_LAST_PLAYER_NAME, "two\nlines");
    EXPECT_EQ(ExtraText(EXTRA_LAST_PLAYER_NAME), "");
    // Cut at a character boundary: "é" is two bytes.
    SetExtraText(EXTRA_LAST_PLAYER_NAME, std::string(254, 'a') + "é");
    EXPECT_EQ(ExtraText(EXTRA_LAST_PLAYER_NAME), std::string(254, 'a'));
}

}  // namespace
