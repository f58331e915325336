// The name dialog's procedure on the null platform: what it offers, what
// it refuses and what each way of closing it gives the new entry.
#include <gtest/gtest.h>

#include <string>

#include "common/text_table.h"
#include "field/game.h"
#include "field/level.h"
#include "persist/extra_options.h"
#include "persist/high_scores.h"
#include "platform/null/null_platform.h"
#include "shell/name_dialog.h"
#include "tests/persist/persist_test_support.h"

namespace {

// The player's part, set by each case: what is in the box when a key is
// pressed, then the key (DIALOG_OK or DIALOG_CANCEL).
std::string typed;
int pressed = DIALOG_OK;

void TypeAndPress(DialogHandle dialog, DialogProc proc) {
    SetDialogItemText(dialog, PLAYER_NAME_EDIT, typed);
    proc(dialog, DialogEvent::TextChanged, PLAYER_NAME_EDIT);
    proc(dialog, DialogEvent::Command, pressed);
}

bool OkEnabled(DialogHandle dialog) {
    const auto it = nullPlatform.dialogEnabled.find({dialog, DIALOG_OK});
    return it == nullPlatform.dialogEnabled.end() || it->second;
}

class NameDialogTest : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        std::filesystem::create_directories(folder / "config");
        LoadExtraOptions();
        ResetNullPlatform();
        ResetHighScores();
        theGame.levelId = 0;
        pendingPlace = 1;
    }
    void TearDown() override {
        theGame.levelId = -1;
        LoadExtraOptions();
        GameFolderTest::TearDown();
    }
};

// The name the dialog gave the pending place.
std::string Given() { return highScores[0][1].name; }

}  // namespace

// The dialog as it opens: its title and prompt in the player's language,
// the limit of the stored name asked of the box, and the last name offered
// as the table would keep it (a hand-edited file may hold a longer one).
// Nothing names the place until the dialog closes.
TEST_F(NameDialogTest, OpensWithTheLastNameCutAsTheTableKeepsIt) {
    SetExtraText(EXTRA_LAST_PLAYER_NAME, "Alexandra");
    nullPlatform.answerModalDialog = [](DialogHandle, DialogProc) {};
    nullPlatform.modalDialogResult = DIALOG_CANCEL;
    RunPlayerNameDialog();
    const DialogHandle d = nullPlatform.lastDialog;
    const std::string at = std::to_string(d) + ".";
    const std::vector<std::string> expected = {
        "RunModalDialog " + std::string(playerNameDialog.title),
        "SetDialogTitle " + std::to_string(d) + " " + GetText(TEXT_HALL_OF_FAME),
        "SetDialogItemText " + at + std::to_string(PLAYER_NAME_PROMPT) + " " + GetText(TEXT_NAME_PROMPT),
        "LimitDialogItemText " + at + std::to_string(PLAYER_NAME_EDIT) + " " + std::to_string(HIGH_SCORE_NAME_CHARS),
        "SetDialogItemText " + at + std::to_string(PLAYER_NAME_EDIT) + " Alexan",
        "EnableDialogItem " + at + std::to_string(DIALOG_OK) + " 1",
        "FocusDialogItem " + at + std::to_string(PLAYER_NAME_EDIT),
    };
    EXPECT_EQ(nullPlatform.calls, expected);
    EXPECT_EQ(Given(), "--") << "as the table was reset";
    EXPECT_EQ(playerNameDialog.frame, DialogFrame::CaptionWithClose);
}

// What each way of closing gives: OK a typed name (blanks round it
// dropped), Escape the same or, with the box empty, the last name entered
// ("--" before any); only a name the player gave becomes the last name.
TEST_F(NameDialogTest, EachWayOfClosingGivesAName) {
    struct Case {
        const char* what;
        const char* lastName;
        const char* typed;
        int pressed;
        const char* given;
        const char* lastNameAfter;
    };
    const Case cases[] = {
        {"OK takes the name", "", "Ann", DIALOG_OK, "Ann", "Ann"},
        {"the blanks round it are dropped", "Bo", "  Zoë W ", DIALOG_OK, "Zoë W", "Zoë W"},
        {"Escape keeps a typed name", "Bo", "Cy", DIALOG_CANCEL, "Cy", "Cy"},
        {"Escape with the box empty", "Bo", "", DIALOG_CANCEL, "Bo", "Bo"},
        {"Escape with blanks, no name before", "", "   ", DIALOG_CANCEL, "--", ""},
    };
    nullPlatform.answerModalDialog = TypeAndPress;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetExtraText(EXTRA_LAST_PLAYER_NAME, c.lastName);
        typed = c.typed;
        pressed = c.pressed;
        RunPlayerNameDialog();
        EXPECT_EQ(Given(), c.given);
        EXPECT_EQ(ExtraText(EXTRA_LAST_PLAYER_NAME), c.lastNameAfter);
        EXPECT_EQ(nullPlatform.calls.back(),
                  "CloseDialog " + std::to_string(nullPlatform.lastDialog) + " " + std::to_string(c.pressed));
    }
}

// OK is disabled while the box holds no name, and an OK that comes all the
// same (Enter on a toolkit that sends it) leaves the dialog open.
TEST_F(NameDialogTest, OkWaitsForAName) {
    static bool okWhenEmpty = true, okWithAName = false, closedByEmptyOk = true;
    nullPlatform.answerModalDialog = [](DialogHandle dialog, DialogProc proc) {
        okWhenEmpty = OkEnabled(dialog);
        proc(dialog, DialogEvent::Command, DIALOG_OK);
        closedByEmptyOk = nullPlatform.calls.back().starts_with("CloseDialog");
        SetDialogItemText(dialog, PLAYER_NAME_EDIT, " Dee");
        proc(dialog, DialogEvent::TextChanged, PLAYER_NAME_EDIT);
        okWithAName = OkEnabled(dialog);
        proc(dialog, DialogEvent::Command, DIALOG_OK);
    };
    RunPlayerNameDialog();
    EXPECT_EQ(Given(), "Dee");
    EXPECT_FALSE(okWhenEmpty);
    EXPECT_FALSE(closedByEmptyOk);
    EXPECT_TRUE(okWithAName);
}

// The system ending the program closes the dialog as Escape does, also
// with nothing typed, so the end is never held.
TEST_F(NameDialogTest, TheSystemsEndClosesIt) {
    SetExtraText(EXTRA_LAST_PLAYER_NAME, "Eve");
    nullPlatform.answerModalDialog = [](DialogHandle dialog, DialogProc) {
        SetDialogItemText(dialog, PLAYER_NAME_EDIT, "");
        EndModalBoxes();
    };
    RunPlayerNameDialog();
    EXPECT_EQ(Given(), "Eve");
    EXPECT_EQ(nullPlatform.calls.back(),
              "CloseDialog " + std::to_string(nullPlatform.lastDialog) + " " + std::to_string(DIALOG_CANCEL));
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RunWithProgramTexts();
}
