// The text of formatted notices and the About template.
#include "shell/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/text_table.h"
#include "common/version.h"
#include "platform/null/null_platform.h"

namespace {

// The text of the one message box shown since the null platform was reset.
std::string ShownText() {
    EXPECT_EQ(nullPlatform.calls.size(), 1u);
    if (nullPlatform.calls.empty()) return {};
    const std::string& call = nullPlatform.calls.back();
    const std::string box = "ShowMessageBox " + GetText(TEXT_PROGRAM_NAME) + "|";
    EXPECT_EQ(call.compare(0, box.size(), box), 0) << call;
    return call.substr(box.size());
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
    std::string tail;      // after a run of 'a'
    std::size_t run;       // length of that run
    std::size_t expected;  // bytes shown
};

TEST(FormattedMessage, CutAfter255BytesNeverInsideACharacter) {
    const CutCase cases[] = {
        {"", 300, 255},                  // plain cut
        {"", 255, 255},                  // exactly full
        {"\xC3\xA9", 253, 255},          // é ends at byte 255: kept
        {"\xC3\xA9", 254, 254},          // é would be split: dropped whole
        {"\xE2\x82\xAC", 253, 253},      // € would be split after one byte of three
        {"\xE2\x82\xAC", 254, 254},      // ... after two bytes of three
        {"\xF0\x9F\x98\x80", 252, 252},  // a four-byte character split at its end
        {"\xF0\x9F\x98\x80", 251, 255},  // ... and one that just fits
    };
    for (const CutCase& c : cases) {
        const std::string input = std::string(c.run, 'a') + c.tail + "zzzz";
        ResetNullPlatform();
        ShowFormattedMessage("%s", input.c_str());
        const std::string shown = ShownText();
        EXPECT_EQ(shown.size(), c.expected) << c.run << " + " << c.tail.size();
        EXPECT_EQ(input.compare(0, shown.size(), shown), 0);
        EXPECT_TRUE(ValidUtf8(shown));
    }
}

TEST(FormattedMessage, FormatsAsPrintfDoes) {
    ResetNullPlatform();
    ShowFormattedMessage("Editor started");
    EXPECT_EQ(ShownText(), "Editor started");
    ResetNullPlatform();
    ShowFormattedMessage("%d cells at most, %d or more", 100000, 3);
    EXPECT_EQ(ShownText(), "100000 cells at most, 3 or more");
    ResetNullPlatform();
    ShowFormattedMessage("Failed to load high score data from %s! High score reset.", std::string(1000, '/').c_str());
    EXPECT_EQ(ShownText().size(), 255u);
}

// The fixed lines of the template stay inside it, and Enter has one button.
TEST(AboutDialog, EveryLineFitsAndOkIsTheOneDefault) {
    int defaults = 0;
    for (int i = 0; i < aboutDialog.controlCount; ++i) {
        const DialogControl& c = aboutDialog.controls[i];
        if (c.kind == ControlKind::DefaultButton) {
            ++defaults;
            EXPECT_EQ(c.id, DIALOG_OK);
        }
        EXPECT_LE(c.x + c.width, aboutDialog.width) << c.id;
        EXPECT_LE(c.y + c.height, aboutDialog.height) << c.id;
    }
    EXPECT_EQ(defaults, 1);
}

int pressed = 0;

// Shown through the platform: the name line carries the program's name and
// version; OK and Escape end the dialog, any other command leaves it open.
TEST(AboutDialog, ShowsTheVersionAndEndsOnOkOrEscape) {
    EXPECT_EQ(AboutNameLine(), GetText(TEXT_PROGRAM_NAME) + " " + KALVENTIS_VERSION);
    for (const int button : {DIALOG_OK, DIALOG_CANCEL, ABOUT_NAME_LINE}) {
        ResetNullPlatform();
        pressed = button;
        nullPlatform.answerModalDialog = [](DialogHandle dialog, DialogProc proc) {
            proc(dialog, DialogEvent::Command, pressed);
        };
        ShowAboutDialog();
        const DialogHandle d = nullPlatform.lastDialog;
        EXPECT_EQ(DialogItemText(d, ABOUT_NAME_LINE), AboutNameLine());
        const std::string ended = "CloseDialog " + std::to_string(d) + " " + std::to_string(button);
        const bool endedThere =
            std::find(nullPlatform.calls.begin(), nullPlatform.calls.end(), ended) != nullPlatform.calls.end();
        EXPECT_EQ(endedThere, button != ABOUT_NAME_LINE) << button;
    }
}

}  // namespace
