// The text of formatted notices and the About template.
#include "shell/messages.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "common/text_table.h"
#include "common/version.h"

namespace {

std::string Format(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::string text = FormatMessageText(format, args);
    va_end(args);
    return text;
}

bool ValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

struct CutCase {
    std::string tail;     // after a run of 'a'
    std::size_t run;      // length of that run
    std::size_t expected; // bytes shown
};

TEST(FormattedMessage, CutAfter255BytesNeverInsideACharacter) {
    const CutCase cases[] = {
        {"", 300, 255},           // plain cut
        {"", 255, 255},           // exactly full
        {"\xC3\xA9", 253, 255},   // é ends at byte 255: kept
        {"\xC3\xA9", 254, 254},   // é would be split: dropped whole
        {"\xE2\x82\xAC", 253, 253},     // € would be split after one byte of three
        {"\xE2\x82\xAC", 254, 254},     // ... after two bytes of three
        {"\xF0\x9F\x98\x80", 252, 252}, // a four-byte character split at its end
        {"\xF0\x9F\x98\x80", 251, 255}, // ... and one that just fits
    };
    for (const CutCase& c : cases) {
        const std::string input = std::string(c.run, 'a') + c.tail + "zzzz";
        const std::string shown = Format("%s", input.c_str());
        EXPECT_EQ(shown.size(), c.expected) << c.run << " + " << c.tail.size();
        EXPECT_EQ(input.compare(0, shown.size(), shown), 0);
        EXPECT_TRUE(ValidUtf8(shown));
    }
}

TEST(FormattedMessage, FormatsAsPrintfDoes) {
    EXPECT_EQ(Format("Editor started"), "Editor started");
    EXPECT_EQ(Format("%d cells at most, %d or more", 100000, 3), "100000 cells at most, 3 or more");
    const std::string path(1000, '/');
    EXPECT_EQ(Format("Failed to load high score data from %s! High score reset.", path.c_str()).size(), 255u);
}

TEST(FormattedMessage, CutUtf8Edges) {
    EXPECT_EQ(CutUtf8("abc", 5), "abc");
    EXPECT_EQ(CutUtf8("abc", 0), "");
    EXPECT_EQ(CutUtf8("\xC3\xA9", 1), "");
    // A stray continuation byte at the front is not a character to keep.
    EXPECT_EQ(CutUtf8("\x80\x80\x80", 2), "");
}

TEST(AboutDialog, TemplateAndNameLine) {
    EXPECT_STREQ(aboutDialog.title, "About Kalventis");
    EXPECT_EQ(aboutDialog.width, 127);
    EXPECT_EQ(aboutDialog.height, 117);
    EXPECT_EQ(aboutDialog.frame, DialogFrame::CaptionWithClose);
    int defaults = 0;
    bool nameLine = false;
    for (int i = 0; i < aboutDialog.controlCount; ++i) {
        const DialogControl& c = aboutDialog.controls[i];
        if (c.kind == ControlKind::DefaultButton) {
            ++defaults;
            EXPECT_EQ(c.id, 1);
        }
        if (c.id == ABOUT_NAME_LINE) {
            nameLine = true;
            EXPECT_EQ(c.kind, ControlKind::CentredLabel);
            EXPECT_EQ(c.x, 33);
            EXPECT_EQ(c.width, 60);
        }
        // Every fixed line fits inside the dialog.
        EXPECT_LE(c.x + c.width, aboutDialog.width);
        EXPECT_LE(c.y + c.height, aboutDialog.height);
    }
    EXPECT_EQ(defaults, 1);
    EXPECT_TRUE(nameLine);
    EXPECT_EQ(AboutNameLine(), GetText(TEXT_PROGRAM_NAME) + " " + KALVENTIS_VERSION);
}

}  // namespace
