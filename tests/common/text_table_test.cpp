// The language file format, the fallback to English, the checks on the
// texts used as printf formats, and the four shipped language files.
#include "common/text_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/game_folder.h"

namespace {

namespace fs = std::filesystem;

// Entries "e0" ... "e<count-1>", one a line; the format texts get a valid
// format of their own instead.
std::string NumberedEntry(int i, const char* prefix = "e") {
    std::string entry = prefix + std::to_string(i);
    for (const FormatText& format : formatTexts) {
        if (format.id == i) {
            for (int k = 0; k < format.intCount; ++k) entry += " %d";
        }
    }
    return entry;
}

std::string NumberedEntries(int count, const char* prefix = "e") {
    std::string text;
    for (int i = 0; i < count; ++i) text += NumberedEntry(i, prefix) + "\n";
    return text;
}

// A game folder of its own in the temp directory; language files are
// written into its texts/ folder. Restores the program-wide values after.
class TextTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedDirectory = gameDirectory;
        savedLanguage = language;
        std::string pattern = (fs::temp_directory_path() / "kalventis_texts_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        fs::create_directories(folder / "texts");
        gameDirectory = folder / "";
        savedCerr = std::cerr.rdbuf(captured.rdbuf());
    }
    void TearDown() override {
        std::cerr.rdbuf(savedCerr);
        std::error_code ignored;
        fs::current_path(startDirectory, ignored);
        gameDirectory = savedDirectory;
        language = savedLanguage;
        fs::remove_all(folder, ignored);
    }
    void WriteLanguage(const char* name, const std::string& content) {
        std::ofstream out(folder / "texts" / (std::string("strings_") + name + ".txt"), std::ios::binary);
        out << content;
    }
    std::string Stderr() { return captured.str(); }

    fs::path folder;
    fs::path savedDirectory;
    fs::path startDirectory = fs::current_path();
    Language savedLanguage = 0;
    std::ostringstream captured;
    std::streambuf* savedCerr = nullptr;
};

struct ParseCase {
    const char* name;
    std::string file;
    int entries;
    std::vector<std::string> first;  // expected TextIds 0, 1, ...
};

TEST(ReadTextEntries, FollowsTheLineRules) {
    const std::vector<ParseCase> cases = {
        {"comment after a word keeps the blank", "word #comment\n", 1, {"word "}},
        {"leading comment and empty line", "# header\n\nFirst\nSecond\n", 2, {"First", "Second"}},
        {"line of blanks is an entry", "a\n   \nb\n", 3, {"a", "   ", "b"}},
        {"line of blanks before a comment", "  # note\nx\n", 2, {"  ", "x"}},
        {"only a hash is skipped", "#\n#\nx\n", 1, {"x"}},
        {"CR LF endings", "one\r\ntwo # c\r\n\r\nthree\r\n", 3, {"one", "two ", "three"}},
        {"blanks with CR LF", "   \r\nz\r\n", 2, {"   ", "z"}},
        {"no line end at the end", "a\nlast", 2, {"a", "last"}},
        {"everything after the first hash goes", "a#b#c\n", 1, {"a"}},
        {"tab and percent kept unchanged", "\t%d %%\n", 1, {"\t%d %%"}},
        {"CR inside a line stays", "a\rb\n", 1, {"a\rb"}},
        {"empty input", "", 0, {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextTable table;
        std::istringstream in(c.file);
        EXPECT_EQ(ReadTextEntries(in, table), c.entries);
        for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(table[i], c.first[i]) << "TextId " << i;
        for (std::size_t i = c.first.size(); i < table.size(); ++i) EXPECT_EQ(table[i], "");
    }
}

TEST(ReadTextEntries, StopsAfterTheLastEntry) {
    TextTable table;
    std::istringstream in(NumberedEntries(TEXT_COUNT + 6));
    EXPECT_EQ(ReadTextEntries(in, table), TEXT_COUNT);
    EXPECT_EQ(table[TEXT_COUNT - 1], NumberedEntry(TEXT_COUNT - 1));
    // The rest of the stream is left unread.
    std::string next;
    std::getline(in, next);
    EXPECT_EQ(next, NumberedEntry(TEXT_COUNT));
}

TEST(ReadTextEntries, CutsAnOverlongLineAtACharacterBoundary) {
    // "я" is two bytes; starting at an odd offset, byte 4096 falls inside one.
    std::string longLine = "x";
    while (longLine.size() < MAX_TEXT_BYTES + 100) longLine += "я";
    TextTable table;
    std::istringstream in(longLine + "\nnext\n");
    EXPECT_EQ(ReadTextEntries(in, table), 2);
    EXPECT_EQ(table[0].size(), MAX_TEXT_BYTES - 1);
    EXPECT_EQ(table[0], longLine.substr(0, MAX_TEXT_BYTES - 1));
    EXPECT_EQ(table[1], "next");
}

TEST(GetText, OutOfRangeGivesTheEmptyText) {
    for (TextId id : {-1, TEXT_COUNT, INT_MIN, INT_MAX, -2}) {
        EXPECT_EQ(GetText(id), "") << id;
    }
    // One shared empty string, not a temporary.
    EXPECT_EQ(&GetText(-1), &GetText(TEXT_COUNT));
}

TEST_F(TextTableTest, LoadsTheChosenLanguageFromTheGameFolder) {
    WriteLanguage("German", "\xEF\xBB\xBFKalventis\r\n" + NumberedEntries(TEXT_COUNT, "g").substr(3));
    WriteLanguage("English", NumberedEntries(TEXT_COUNT, "en"));
    language = 2;
    EXPECT_EQ(LoadTextTable(), TextsLoaded::Chosen);
    EXPECT_EQ(language, 2);
    EXPECT_EQ(GetText(0), "Kalventis");  // the editor's byte-order mark is not part of it
    EXPECT_EQ(GetText(1), "g1");
    EXPECT_EQ(GetText(TEXT_COUNT - 1), NumberedEntry(TEXT_COUNT - 1, "g"));
    EXPECT_EQ(Stderr(), "");
}

TEST_F(TextTableTest, ShortFileClearsTheEntriesItDoesNotReach) {
    WriteLanguage("English", NumberedEntries(TEXT_COUNT, "en"));
    WriteLanguage("French", NumberedEntries(100, "fr"));
    SetLanguage(0);
    ASSERT_EQ(GetText(150), "en150");
    SetLanguage(3);
    EXPECT_EQ(language, 3);
    EXPECT_EQ(GetText(99), "fr99");
    for (TextId id = 100; id < TEXT_COUNT; ++id) EXPECT_EQ(GetText(id), "") << id;
}

TEST_F(TextTableTest, MissingLanguageFallsBackToEnglishInTheGameFolder) {
    WriteLanguage("English", NumberedEntries(TEXT_COUNT, "en"));
    // A different English file in the current directory must not be used:
    // the file dialogs move the current directory.
    const fs::path elsewhere = folder / "elsewhere";
    fs::create_directories(elsewhere / "texts");
    std::ofstream(elsewhere / "texts" / "strings_English.txt") << "wrong\n";
    fs::current_path(elsewhere);

    SetLanguage(2);
    EXPECT_EQ(language, 0);
    EXPECT_EQ(GetText(5), "en5");
    const fs::path german = folder / "texts" / "strings_German.txt";
    EXPECT_EQ(Stderr(), "Can't open " + german.string() + "... Loading default language\n");

    captured.str("");
    language = 1;
    EXPECT_EQ(LoadTextTable(), TextsLoaded::English);
    EXPECT_EQ(language, 0);
}

TEST_F(TextTableTest, LaterFailureKeepsTheTextsInUse) {
    WriteLanguage("Russian", NumberedEntries(TEXT_COUNT, "ru"));
    SetLanguage(1);
    ASSERT_EQ(GetText(7), "ru7");
    // Neither French nor English exists: the game in play must go on.
    language = 3;
    EXPECT_EQ(LoadTextTable(), TextsLoaded::KeptInUse);
    EXPECT_EQ(language, 1);
    EXPECT_EQ(GetText(7), "ru7");
    const fs::path french = folder / "texts" / "strings_French.txt";
    const fs::path english = folder / "texts" / "strings_English.txt";
    EXPECT_EQ(Stderr(), "Can't open " + french.string() + "... Loading default language\n" + "Can't open " +
                            english.string() + "... Keeping the texts in use\n");
}

TEST_F(TextTableTest, SomethingElseInPlaceOfAFileCountsAsMissing) {
    WriteLanguage("English", NumberedEntries(TEXT_COUNT, "en"));
    const fs::path texts = folder / "texts";
    fs::create_directories(texts / "strings_German.txt");
    fs::create_symlink("/dev/zero", texts / "strings_Russian.txt");      // would never end
    ASSERT_EQ(mkfifo((texts / "strings_French.txt").c_str(), 0600), 0);  // would block
    for (Language lang : {2, 1, 3}) {
        SetLanguage(lang);
        EXPECT_EQ(language, 0) << lang;
        EXPECT_EQ(GetText(3), "en3");
    }
}

TEST_F(TextTableTest, OutOfRangeLanguageIsTakenAsEnglish) {
    WriteLanguage("English", NumberedEntries(TEXT_COUNT, "en"));
    SetLanguage(17);
    EXPECT_EQ(language, 0);
    EXPECT_EQ(GetText(4), "en4");
    EXPECT_EQ(Stderr(), "");
}

// A fresh process: no texts were ever loaded, so there is nothing to keep.
// The loader only says so (the process goes on, and its code here tells what
// SetLanguage answered); start-up ends the program with the notice.
TEST_F(TextTableTest, NoEnglishAtStartUpIsToldToTheCaller) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::cerr.rdbuf(savedCerr);
            std::_Exit(SetLanguage(2) == TextsLoaded::None ? 7 : 0);
        },
        ::testing::ExitedWithCode(7), "strings_English\\.txt\\.\\.\\. Exiting program!");
    EXPECT_EQ(NoTextsNotice(), "Kalventis cannot start: its English text file is missing or cannot be read:\n\n" +
                                   (folder / "texts" / "strings_English.txt").string());
}

struct FormatCase {
    const char* text;
    int intCount;
    bool valid;
};

TEST(IsIntFormat, AcceptsExactlyTheIntConversions) {
    const std::vector<FormatCase> cases = {
        {"%d", 1, true},
        {"Bombs %d, attempt %d", 2, true},
        {"%d of %d (%d %%)", 3, true},
        {"%d%%", 1, true},
        {"100%% %i", 1, true},
        {"%5d", 1, true},
        {"%-3d|%+d|% d|%05d", 4, true},
        {"%.2d", 1, true},
        {"%%d", 0, true},
        {"plain", 0, true},
        {"", 1, false},       // missing conversion
        {"%d", 2, false},     // one too few
        {"%d %d", 1, false},  // one too many
        {"%s", 1, false},
        {"%d %s", 1, false},
        {"%n", 1, false},
        {"%d%n", 1, false},
        {"%*d", 1, false},  // width taken from the arguments
        {"%.*d", 1, false},
        {"%1$d", 1, false},  // positional argument
        {"%ld", 1, false},   // reads a long
        {"%lld", 1, false},
        {"%hhd", 1, false},
        {"%x", 1, false},
        {"%u", 1, false},
        {"%c", 1, false},
        {"%f", 1, false},
        {"%p", 1, false},
        {"%", 0, false},  // dangling at the end
        {"%d%", 1, false},
        {"%1000d", 1, false},  // absurd width
        {"%.1000d", 1, false},
        {"%999d", 1, true},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(IsIntFormat(c.text, c.intCount), c.valid) << '"' << c.text << "\" with " << c.intCount;
    }
}

TEST_F(TextTableTest, BrokenFormatEntriesGetTheEnglishText) {
    std::string file;
    for (int i = 0; i < TEXT_COUNT; ++i) {
        switch (i) {
            case 71: file += "Bombs %d, attempt %d, %s\n"; break;  // stray %s
            case 81: file += "Dimension\n"; break;                 // no number
            case 86: file += "%n cells\n"; break;
            case 88: file += "At least %d x %d\n"; break;  // one too many
            case 89: file += "%d/%d (%d%%)\n"; break;      // fine as it is
            default: file += "t" + std::to_string(i) + "\n";
        }
    }
    WriteLanguage("German", file);
    SetLanguage(2);
    EXPECT_EQ(language, 2);
    for (const FormatText& format : formatTexts) {
        EXPECT_TRUE(IsIntFormat(GetText(format.id), format.intCount)) << format.id;
    }
    EXPECT_EQ(GetText(71), formatTexts[0].english);
    EXPECT_EQ(GetText(81), formatTexts[1].english);
    EXPECT_EQ(GetText(86), formatTexts[2].english);
    EXPECT_EQ(GetText(88), formatTexts[3].english);
    EXPECT_EQ(GetText(89), "%d/%d (%d%%)");
    EXPECT_EQ(GetText(87), "t87");
    const std::string messages = Stderr();
    for (const char* id : {"Text 71 ", "Text 81 ", "Text 86 ", "Text 88 "})
        EXPECT_NE(messages.find(id), std::string::npos) << id;
    EXPECT_EQ(messages.find("Text 89 "), std::string::npos);
}

TEST(FormatTexts, EnglishReplacementsAreValidThemselves) {
    for (const FormatText& format : formatTexts) {
        EXPECT_TRUE(IsIntFormat(format.english, format.intCount)) << format.id;
    }
}

bool IsValidUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

class ShippedLanguageFile : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedLanguageFile, HoldsAUsableEntryForEveryTextId) {
    const fs::path path = fs::path(KALVENTIS_TEXTS_DIR) / (std::string("strings_") + GetParam() + ".txt");
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file.is_open()) << path;
    TextTable table;
    ASSERT_EQ(ReadTextEntries(file, table), TEXT_COUNT);
    TextTable rest;
    EXPECT_EQ(ReadTextEntries(file, rest), 0) << "entries after the last TextId: " << rest[0];

    EXPECT_EQ(table[0], "Kalventis");
    for (TextId id = 0; id < TEXT_COUNT; ++id) {
        const std::string& text = table[static_cast<std::size_t>(id)];
        EXPECT_FALSE(text.find_first_not_of(' ') == std::string::npos) << "TextId " << id << " is empty";
        EXPECT_TRUE(IsValidUtf8(text)) << "TextId " << id;
        EXPECT_EQ(text.find('\r'), std::string::npos) << "TextId " << id;
        EXPECT_EQ(text.find('\t'), std::string::npos) << "TextId " << id;
        const bool isFormat = std::any_of(formatTexts.begin(), formatTexts.end(),
                                          [id](const FormatText& format) { return format.id == id; });
        if (!isFormat) {
            EXPECT_EQ(text.find('%'), std::string::npos) << "TextId " << id << ": " << text;
        }
    }
    for (const FormatText& format : formatTexts) {
        EXPECT_TRUE(IsIntFormat(table[static_cast<std::size_t>(format.id)], format.intCount))
            << "TextId " << format.id << ": " << table[static_cast<std::size_t>(format.id)];
    }
    // The status line puts nothing between a label and its number.
    for (TextId id : {68, 69, 70}) {
        EXPECT_EQ(table[static_cast<std::size_t>(id)].back(), ' ') << "TextId " << id;
    }
    // The program puts a blank after TextIds 65 and 66 itself (status line
    // and coordinate item), two blanks before them in the coordinate item
    // and one before 67: a blank of their own would double one.
    for (TextId id : {65, 66, 67}) {
        const std::string& text = table[static_cast<std::size_t>(id)];
        EXPECT_NE(text.front(), ' ') << "TextId " << id;
        EXPECT_NE(text.back(), ' ') << "TextId " << id;
    }
}

// The replacement for a broken format says what the shipped English file says.
TEST(FormatTexts, EnglishReplacementsMatchTheEnglishFile) {
    std::ifstream file(fs::path(KALVENTIS_TEXTS_DIR) / "strings_English.txt", std::ios::binary);
    TextTable table;
    ASSERT_EQ(ReadTextEntries(file, table), TEXT_COUNT);
    for (const FormatText& format : formatTexts) {
        EXPECT_EQ(table[static_cast<std::size_t>(format.id)], format.english) << "TextId " << format.id;
    }
}

// Where a language sets a blank that a line must not break at, it is a
// no-break one: French before : ; ! ? and inside guillemets, Russian before
// a dash, and every language between the digit groups of a number. Otherwise
// a wrapped message could start a line with the sign, or split "100 000".
bool SplitsANumber(const std::string& text) {
    auto digit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    for (std::size_t i = 1; i + 3 < text.size(); ++i) {
        if (text[i] == ' ' && digit(i - 1) && digit(i + 1) && digit(i + 2) && digit(i + 3) && !digit(i + 4))
            return true;
    }
    return false;
}

TEST(ShippedLanguageFiles, BlanksThatMustNotBreakAreNoBreakSpaces) {
    const struct {
        const char* language;
        std::vector<std::string> breakable;
    } cases[] = {
        {"English", {}},
        {"German", {}},
        {"French", {" :", " ;", " !", " ?", "\xC2\xAB ", " \xC2\xBB"}},
        {"Russian", {" \xE2\x80\x94"}},
    };
    for (const auto& c : cases) {
        std::ifstream file(fs::path(KALVENTIS_TEXTS_DIR) / (std::string("strings_") + c.language + ".txt"),
                           std::ios::binary);
        TextTable table;
        ASSERT_EQ(ReadTextEntries(file, table), TEXT_COUNT) << c.language;
        for (TextId id = 0; id < TEXT_COUNT; ++id) {
            const std::string& text = table[static_cast<std::size_t>(id)];
            for (const std::string& breakable : c.breakable) {
                EXPECT_EQ(text.find(breakable), std::string::npos) << c.language << " TextId " << id << ": " << text;
            }
            EXPECT_FALSE(SplitsANumber(text)) << c.language << " TextId " << id << ": " << text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, ShippedLanguageFile,
                         ::testing::Values("English", "Russian", "German", "French"));

}  // namespace
