// The "PLAYERNAME" dialog on the real desktop layer, offscreen: a timer
// types into it once it is up, as a player would.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "common/text_table.h"
#include "field/field.h"
#include "field/game.h"
#include "field/game_end.h"
#include "field/level.h"
#include "persist/high_scores.h"
#include "tests/persist/persist_test_support.h"
#include "tests/platform/qt_test_support.h"

namespace {

using qt_test::WhenModal;

// A game folder of its own: the new entry is saved at once.
class PlayerNameDialogTest : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        std::filesystem::create_directories(folder / "config");
        ResetHighScores();
        runPlayerNameDialog = [] { RunModalDialog(playerNameDialog, PlayerNameDialogProc); };
        theGame.counters.explodedCount = 0;
        theGame.levelId = 6;
        theGame.elapsedMs = 83500;
    }
    void TearDown() override {
        theGame.levelId = -1;
        GameFolderTest::TearDown();
    }
};

}  // namespace

TEST_F(PlayerNameDialogTest, OkTakesTheFirstSixCharactersThenShowsTheTable) {
    std::string prompt;
    bool editHasFocus = false;
    WhenModal([&](QWidget* dialog) {
        for (QLabel* label : dialog->findChildren<QLabel*>()) prompt = label->text().toStdString();
        QLineEdit* edit = dialog->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        editHasFocus = dialog->focusWidget() == edit;
        QTest::keyClicks(edit, "Alexandra");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EnterHighScore();
    EXPECT_EQ(prompt, GetText(TEXT_NAME_PROMPT));
    EXPECT_FALSE(GetText(TEXT_NAME_PROMPT).empty());
    EXPECT_TRUE(editHasFocus);
    EXPECT_EQ(highScores[6][0].time, 83500);
    EXPECT_EQ(highScores[6][0].name, "Alexan");
    EXPECT_EQ(shownMessages, std::vector<std::string>{HallOfFameText()});
}

TEST_F(PlayerNameDialogTest, EscapeKeepsTheTypedNameLikeOk) {
    WhenModal([](QWidget* dialog) {
        QLineEdit* edit = dialog->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, "Bo Ng");
        QTest::keyClick(edit, Qt::Key_Escape);
    });
    EnterHighScore();
    EXPECT_EQ(highScores[6][0].name, "Bo Ng");
    EXPECT_EQ(shownMessages.size(), 1u);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Also when the test list is taken at build time, without the test
    // environment.
    qt_test::PrepareHeadless(KALVENTIS_TEST_RUNTIME_DIR);
    StartPlatform(argc, argv);
    const int result = RunWithProgramTexts();
    StopPlatform();
    return result;
}
