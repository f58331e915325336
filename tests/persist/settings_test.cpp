/*
 * Checks how the option globals travel to and from settings.cfg: what a load gives for missing,
 * damaged, refused and unreadable files, and which bytes a save leaves behind. Typically a test
 * writes the file or hands text to ParseSettings, spoils the globals with ScrambleOptions, loads,
 * and compares. A load comes before a save, because it sets the values and also decides how the
 * next save may treat the file. Tile sizes above 32 pixels take a second path through the
 * extension file.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "common/text_table.h"
#include "persist/extra_options.h"
#include "persist/settings.h"
#include "tests/persist/persist_test_support.h"
#include "view/board_view.h"
#include "view/layout.h"
#include "view/tiles.h"
#include "view/view_state.h"

namespace {

// Gives each test an empty config folder and freshly loaded defaults. SaveSettings does not make
// that folder itself, so SetUp has to. The language is a global and is put back afterwards.
class SettingsTest : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        std::filesystem::create_directories(folder / "config");
        savedLanguage = language;
        // No file: the defaults, and a write-back rule of this folder.
        LoadSettings();
    }
    void TearDown() override {
        language = savedLanguage;
        GameFolderTest::TearDown();
    }
    Language savedLanguage = 0;
};

// Indexed by the number of dimensions. settings.cfg stores entries 0 to 9; entry 10 is 1 only when
// no file was read, and 0 after one was.
const std::array<TileSizeChoice, 11> defaultTiles{0, 4, 4, 4, 4, 3, 3, 2, 2, 1, 1};

// Overwrites the options so that a load which leaves one untouched can be noticed. Language does
// not move, as its minimum, 0, is also its default. The tile choice for ten dimensions is not
// written to the file and is set by hand.
void ScrambleOptions() {
    for (int i = 0; i < STORED_OPTION_COUNT; ++i) SetOptionValue(i, storedOptions[std::size_t(i)].minValue);
    highlightPossibleBombs = false;
    firstLaunch = false;
    theView.tileChoiceByDims[10] = 5;
}

void Parse(const std::string& text) {
    std::istringstream in(text);
    EXPECT_TRUE(ParseSettings(in));
}

}  // namespace

TEST_F(SettingsTest, WithoutAFileEverythingIsDefault) {
    ScrambleOptions();
    LoadSettings();
    EXPECT_TRUE(highlightPossibleBombs);
    EXPECT_TRUE(showFrames2D);
    EXPECT_TRUE(showFrames4D);
    EXPECT_TRUE(showFrames6D);
    EXPECT_TRUE(showFrames8D);
    EXPECT_EQ(language, 0);
    EXPECT_TRUE(firstLaunch);
    EXPECT_EQ(tileStyle, 1);
    EXPECT_EQ(theView.tileChoiceByDims, defaultTiles);
    EXPECT_TRUE(shownMessages.empty());
}

TEST_F(SettingsTest, GermanAfterAFirstRunIsWrittenExactly) {
    LoadSettings();
    language = 2;
    firstLaunch = false;
    SaveSettings();
    EXPECT_EQ(ReadWholeFile(SettingsPath()), "1 1 1 1 1 2 0\n1\n0 4 4 4 4 3 3 2 2 1 \n");
    EXPECT_EQ(FolderEntries(folder / "config"), std::vector<std::string>{"settings.cfg"});
}

TEST_F(SettingsTest, FrenchWithoutFirstLaunch) {
    WriteWholeFile(SettingsPath(), "1 1 1 1 1 3 0\n1\n0 4 4 4 4 3 3 2 2 1 \n");
    ScrambleOptions();
    // ScrambleOptions has just cleared it, so without this line the check below would pass even if
    // the load ignored the value.
    firstLaunch = true;
    LoadSettings();
    EXPECT_EQ(language, 3);
    EXPECT_FALSE(firstLaunch);
}

// Flags have no range: -1 and 99999999999, too big for 32 bits, both count as true. The save turns
// 5, -1 and 7 into 1 and CR LF into plain line ends.
TEST_F(SettingsTest, AnyNonZeroBooleanIsTrueAndWrittenAsOne) {
    WriteWholeFile(SettingsPath(), "5 -1 0 99999999999 1 1 7\r\n2\r\n0 1 2 3 4 5 6 0 1 2 \r\n");
    LoadSettings();
    EXPECT_TRUE(highlightPossibleBombs);
    EXPECT_TRUE(showFrames2D);
    EXPECT_FALSE(showFrames4D);
    EXPECT_TRUE(showFrames6D);
    EXPECT_TRUE(firstLaunch);
    EXPECT_EQ(tileStyle, 2);
    SaveSettings();
    EXPECT_EQ(ReadWholeFile(SettingsPath()), "1 1 0 1 1 1 1\n2\n0 1 2 3 4 5 6 0 1 2 \n");
}

TEST_F(SettingsTest, TileSizesSurviveARestartExceptTenDimensions) {
    LoadSettings();
    EXPECT_EQ(theView.tileChoiceByDims[10], 1);
    theView.tileChoiceByDims[3] = 6;   // 32-pixel tiles for 3-D levels
    theView.tileChoiceByDims[10] = 5;  // lost at the end of the run
    SaveSettings();
    std::istringstream file(ReadWholeFile(SettingsPath()));
    std::string line;
    std::getline(file, line);
    std::getline(file, line);
    std::getline(file, line);
    EXPECT_EQ(line, "0 4 4 6 4 3 3 2 2 1 ");
    ScrambleOptions();
    LoadSettings();
    EXPECT_EQ(theView.tileChoiceByDims[3], 6);
    EXPECT_EQ(theView.tileChoiceByDims[10], 0);
}

std::string TileLine() {
    std::istringstream file(ReadWholeFile(SettingsPath()));
    std::string line;
    for (int n = 0; n < 3; ++n) std::getline(file, line);
    return line;
}

// The order matters: TakeLargeTileSizes compares the two files, so both must be loaded first. It
// raises a choice only where settings.cfg gave 6 (32 pixels) and the extension file names 48 or
// 64.
void LoadBothFiles() {
    LoadSettings();
    LoadExtraOptions();
    TakeLargeTileSizes();
}

// 48 and 64 pixels: settings.cfg keeps its format and holds 32 pixels, all
// an older copy reads (it resets anything larger); the extension file names
// the size, and is taken back only while settings.cfg still says 32.
TEST_F(SettingsTest, LargeTileSizesAreKeptInTheExtensionFile) {
    LoadBothFiles();
    theView.tileChoiceByDims[2] = 8;  // 64 pixels
    theView.tileChoiceByDims[4] = 7;  // 48 pixels
    theView.tileChoiceByDims[3] = 6;  // 32 pixels: settings.cfg alone
    SaveSettings();
    EXPECT_EQ(TileLine(), "0 4 6 6 6 3 3 2 2 1 ");
    EXPECT_EQ(ReadWholeFile(ExtraOptionsPath()), "view.tile.size.2d = 64\nview.tile.size.4d = 48\n");
    ScrambleOptions();
    LoadBothFiles();
    EXPECT_EQ(theView.tileChoiceByDims[2], 8);
    EXPECT_EQ(theView.tileChoiceByDims[3], 6);
    EXPECT_EQ(theView.tileChoiceByDims[4], 7);

    // An older copy set 12 pixels for 2-D levels and left the extension
    // file alone: its choice wins, and the next save drops the stale row.
    WriteWholeFile(SettingsPath(), "1 1 1 1 1 0 0\n1\n0 4 3 6 6 3 3 2 2 1 \n");
    LoadBothFiles();
    EXPECT_EQ(theView.tileChoiceByDims[2], 3);
    EXPECT_EQ(theView.tileChoiceByDims[4], 7);
    SaveSettings();
    EXPECT_EQ(ReadWholeFile(ExtraOptionsPath()), "view.tile.size.4d = 48\n");

    // A size in range that is not one without a strip changes nothing; one
    // out of range costs only its row.
    WriteWholeFile(ExtraOptionsPath(), "view.tile.size.4d = 32\nview.tile.size.5d = 50\nview.tile.size.6d = 65\n");
    // Entries 4, 5 and 6 all say 32 pixels here, so a large size in the extension file would be
    // taken; 32, 50 and 65 are none, and all three stay 6.
    WriteWholeFile(SettingsPath(), "1 1 1 1 1 0 0\n1\n0 4 3 6 6 6 6 2 2 1 \n");
    LoadBothFiles();
    const std::array<TileSizeChoice, 11> expected{0, 4, 3, 6, 6, 6, 6, 2, 2, 1, 0};
    EXPECT_EQ(theView.tileChoiceByDims, expected);
    // This object is shared as well; emptied so that its rows do not reach later tests.
    CurrentExtraOptions() = ExtraOptions();
}

// A number out of range gets its option's default, not the nearest limit: language 4 becomes 0 and
// style 7 becomes 1. Among the tile choices -1 and 9 become 4, 70000 becomes 1, and the 5s stay.
TEST_F(SettingsTest, OutOfRangeValuesGetTheirOwnDefaults) {
    Parse("0 0 0 0 0 4 0 7 0 -1 9 5 5 5 5 5 5 70000\n");
    EXPECT_FALSE(highlightPossibleBombs);
    EXPECT_EQ(language, 0);
    EXPECT_EQ(tileStyle, 1);
    const std::array<TileSizeChoice, 11> expected{0, 4, 4, 5, 5, 5, 5, 5, 5, 1, 0};
    EXPECT_EQ(theView.tileChoiceByDims, expected);
    Parse("0 0 0 0 0 -1 0 -7 0 0 0 0 0 0 0 0 0 0");
    EXPECT_EQ(language, 0);
    EXPECT_EQ(tileStyle, 1);
}

// An unreadable word still uses up its position, so the values after it keep their meaning: 5x
// leaves entry 1 at its default 4, and the 2 after it still lands in entry 2.
TEST_F(SettingsTest, ABadOrMissingValueCostsOnlyItsOwnOption) {
    struct Case {
        const char* text;
        bool read;  // false: refused as a whole
        bool highlight, frames2D, frames4D;
        Language lang;
        bool first;
        TileStyle style;
        TileSizeChoice tiles1, tiles2;
    };
    // A whole byte-order mark is skipped, so the first flag reads 0; a cut-off one sticks to the 0
    // and makes that word unreadable, so the flag gets its default. The mark is a literal of its
    // own because its hex escape would swallow the digit after it.
    const Case cases[] = {
        {"", false, true, true, true, 0, true, 1, 4, 4},
        {"\x01\x02 not a settings file", false, true, true, true, 0, true, 1, 4, 4},
        // Values the file does not reach get their defaults, but a read
        // file never starts a first launch of its own accord.
        {"0 0", true, false, false, true, 0, false, 1, 4, 4},
        {"0 0 0 0 0 2 0 3 0 5", true, false, false, false, 2, false, 3, 5, 4},
        {"0 0 x 0 0 2 0 3 0 5", true, false, false, true, 2, false, 3, 5, 4},
        {"0 0 0 0 0 2 0 3 0 5x 2", true, false, false, false, 2, false, 3, 4, 2},
        {"0 0 0 0 0 2 0 3.5 0 5", true, false, false, false, 2, false, 1, 5, 4},
        {"0 0 0 0 0 2 yes 3", true, false, false, false, 2, false, 3, 4, 4},
        {"0 0 0 0 0 2 1 3", true, false, false, false, 2, true, 3, 4, 4},
        // German after a first run, one unreadable character on line 1.
        {"1 1 x 1 1 2 0\n1\n0 4 4 4 4 3 3 2 2 1 \n", true, true, true, true, 2, false, 1, 4, 4},
        // An editor's byte-order mark.
        {"\xEF\xBB\xBF"
         "0 1 1 1 1 2 0\n1\n0 4 4 4 4 3 3 2 2 1 \n",
         true, false, true, true, 2, false, 1, 4, 4},
        {"\xEF\xBB"
         "0 1 1 1 1 2 0\n",
         true, true, true, true, 2, false, 1, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScrambleOptions();
        std::istringstream in(c.text);
        EXPECT_EQ(ParseSettings(in), c.read);
        EXPECT_EQ(highlightPossibleBombs, c.highlight);
        EXPECT_EQ(showFrames2D, c.frames2D);
        EXPECT_EQ(showFrames4D, c.frames4D);
        EXPECT_EQ(language, c.lang);
        EXPECT_EQ(firstLaunch, c.first);
        EXPECT_EQ(tileStyle, c.style);
        EXPECT_EQ(theView.tileChoiceByDims[1], c.tiles1);
        EXPECT_EQ(theView.tileChoiceByDims[2], c.tiles2);
        EXPECT_EQ(theView.tileChoiceByDims[9], 1);
        EXPECT_EQ(theView.tileChoiceByDims[10], c.read ? 0 : 1);
    }
}

TEST_F(SettingsTest, ARefusedFileIsKeptAsideBeforeItIsReplaced) {
    const std::string refused = "\x89PNG\r\n not settings";
    WriteWholeFile(SettingsPath(), refused);
    ScrambleOptions();
    // The outcome speaks of the bytes, not of their meaning: the content was refused and the
    // defaults are in force.
    EXPECT_EQ(LoadSettings(), ReadOutcome::Read);
    EXPECT_TRUE(firstLaunch);
    EXPECT_EQ(tileStyle, 1);
    // Reading writes nothing.
    EXPECT_EQ(FolderEntries(folder / "config"), std::vector<std::string>{"settings.cfg"});
    SaveSettings();
    EXPECT_EQ(ReadWholeFile(RefusedSettingsPath()), refused);
    EXPECT_EQ(ReadWholeFile(SettingsPath()), FormatSettings());
    // Once: the file written now is ours, and the next save keeps the copy.
    WriteWholeFile(RefusedSettingsPath(), "player's edit");
    SaveSettings();
    EXPECT_EQ(ReadWholeFile(RefusedSettingsPath()), "player's edit");
    EXPECT_TRUE(shownMessages.empty());
}

// A folder in the file's place cannot be read as a file. What it holds is unknown to the load, so
// the save must leave it alone and makes no copy either.
TEST_F(SettingsTest, AFileThatCannotBeReadIsNeverReplaced) {
    std::filesystem::create_directories(SettingsPath() / "inside");
    ScrambleOptions();
    EXPECT_EQ(LoadSettings(), ReadOutcome::Unreadable);
    EXPECT_TRUE(firstLaunch);
    EXPECT_EQ(language, 0);
    SaveSettings();
    EXPECT_TRUE(std::filesystem::is_directory(SettingsPath() / "inside"));
    EXPECT_EQ(FolderEntries(folder / "config"), std::vector<std::string>{"settings.cfg"});
}

TEST_F(SettingsTest, TheTableNamesEveryOptionOnce) {
    std::vector<std::string> names;
    for (const StoredOption& option : storedOptions) {
        // Both sides are null checks, so unequal means that exactly one pointer is set: an option
        // is either a flag or a number.
        EXPECT_NE(option.flag == nullptr, option.number == nullptr) << option.name;
        EXPECT_GE(option.defaultValue, option.minValue) << option.name;
        EXPECT_LE(option.defaultValue, option.maxValue) << option.name;
        names.emplace_back(option.name);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    EXPECT_EQ(storedOptions[OPTION_LANGUAGE].number, &language);
    EXPECT_EQ(storedOptions[OPTION_TILE_STYLE].number, &tileStyle);
    EXPECT_EQ(storedOptions[OPTION_TILE_CHOICE_0 + 9].number, &theView.tileChoiceByDims[9]);
}

// A save does not create the folder, shows no message and leaves no stray file one level up.
TEST_F(SettingsTest, AMissingConfigFolderIsSilent) {
    std::filesystem::remove_all(folder / "config");
    SaveSettings();
    EXPECT_FALSE(std::filesystem::exists(folder / "config"));
    EXPECT_TRUE(FolderEntries(folder).empty());
    EXPECT_TRUE(shownMessages.empty());
}
