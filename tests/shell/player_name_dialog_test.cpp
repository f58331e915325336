// The Hall of Fame's name dialog on the real desktop layer, offscreen: a
// timer types into it once it is up, as a player would.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/text_table.h"
#include "field/field.h"
#include "field/game.h"
#include "field/game_end.h"
#include "field/level.h"
#include "persist/extra_options.h"
#include "persist/high_scores.h"
#include "shell/name_dialog.h"
#include "tests/persist/persist_test_support.h"
#include "tests/platform/qt_test_support.h"
#include "tests/platform/quiet_handlers.h"

namespace {

using qt_test::WhenModal;

QLineEdit* NameEdit(QWidget* dialog) {
    QLineEdit* edit = dialog->findChild<QLineEdit*>();
    if (!edit) qt_test::Abandon("no edit box");
    return edit;
}

// Types any text, a key event per character (QTest::keyClicks takes ASCII
// only).
void TypeText(QWidget* widget, const QString& text) {
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

QPushButton* OkButton(QWidget* dialog) {
    QPushButton* ok = dialog->findChild<QPushButton*>();
    if (!ok) qt_test::Abandon("no OK button");
    return ok;
}

// A game folder of its own: the new entry and the last name are saved at
// once. No name has been entered before.
class PlayerNameDialogTest : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        std::filesystem::create_directories(folder / "config");
        LoadExtraOptions();
        ResetHighScores();
        runPlayerNameDialog = RunPlayerNameDialog;
        theGame.counters.explodedCount = 0;
        theGame.levelId = 6;
        theGame.elapsedMs = 83500;
    }
    void TearDown() override {
        theGame.levelId = -1;
        LoadExtraOptions();
        GameFolderTest::TearDown();
    }
    ScopedRestore<void (*)()> restoreDialog{runPlayerNameDialog};
};

}  // namespace

// A title of its own, the game's window as owner, no longer above every
// other program; the prompt from the texts and the keyboard in the box.
TEST_F(PlayerNameDialogTest, ATitledDialogOwnedByTheGameWindow) {
    QString title, prompt;
    QWidget* owner = nullptr;
    Qt::WindowFlags flags;
    bool editHasFocus = false;
    WhenModal([&](QWidget* dialog) {
        title = dialog->windowTitle();
        owner = dialog->parentWidget();
        flags = dialog->windowFlags();
        for (QLabel* label : dialog->findChildren<QLabel*>()) prompt = label->text();
        editHasFocus = dialog->focusWidget() == NameEdit(dialog);
        QTest::keyClicks(NameEdit(dialog), "Ann");
        QTest::keyClick(NameEdit(dialog), Qt::Key_Return);
    });
    EnterHighScore();
    EXPECT_EQ(title.toStdString(), GetText(TEXT_HALL_OF_FAME));
    EXPECT_NE(owner, nullptr);
    EXPECT_EQ(owner, qt_test::GameWindow());
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(flags & Qt::FramelessWindowHint);
    EXPECT_EQ(prompt.toStdString(), GetText(TEXT_NAME_PROMPT));
    EXPECT_TRUE(editHasFocus);
    EXPECT_EQ(highScores[6][0], (HighScorePlace{83500, "Ann"}));
    EXPECT_EQ(shownMessages, std::vector<std::string>{HallOfFameText()});
}

// The box takes no more characters than the table keeps, counted as the
// file counts them: a character outside the first plane is one, a key past
// the limit does nothing, a paste is cut to fit around the caret.
TEST_F(PlayerNameDialogTest, TypingStopsAtTheStoredLength) {
    QString afterTyping, afterEmoji, afterPaste;
    WhenModal([&](QWidget* dialog) {
        QLineEdit* edit = NameEdit(dialog);
        QTest::keyClicks(edit, "Alexandra");
        afterTyping = edit->text();
        edit->clear();
        QTest::keyClicks(edit, "abcde");
        edit->insert(QString::fromUtf8("\xF0\x9F\x98\x80"));
        QTest::keyClicks(edit, "xy");
        afterEmoji = edit->text();
        edit->setText("ab");
        edit->setCursorPosition(1);
        edit->insert("123456789");
        afterPaste = edit->text();
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EnterHighScore();
    EXPECT_EQ(afterTyping.toStdString(), "Alexan");
    EXPECT_EQ(afterEmoji.toStdString(), "abcde\xF0\x9F\x98\x80");
    EXPECT_EQ(afterPaste.toStdString(), "a1234b");
    EXPECT_EQ(highScores[6][0].name, "a1234b");
}

// The last name entered is offered, selected, so typing replaces it; the
// new name is offered from then on, also by the file the next run reads.
TEST_F(PlayerNameDialogTest, TheLastNameIsOfferedAndTheNewOneKept) {
    SetExtraText(EXTRA_LAST_PLAYER_NAME, "Zoë W");
    QString offered, selected;
    WhenModal([&](QWidget* dialog) {
        offered = NameEdit(dialog)->text();
        selected = NameEdit(dialog)->selectedText();
        TypeText(NameEdit(dialog), QString::fromUtf8("Игорь"));
        QTest::keyClick(NameEdit(dialog), Qt::Key_Return);
    });
    EnterHighScore();
    EXPECT_EQ(offered.toStdString(), "Zoë W");
    EXPECT_EQ(selected, offered);
    EXPECT_EQ(highScores[6][0].name, "Игорь");
    EXPECT_EQ(ExtraText(EXTRA_LAST_PLAYER_NAME), "Игорь");
    EXPECT_NE(ReadWholeFile(ExtraOptionsPath()).find("player.last.name = Игорь\n"), std::string::npos);
}

// With the box empty (or blank) OK is disabled and Enter does nothing; the
// dialog stays until a name is typed.
TEST_F(PlayerNameDialogTest, AnEmptyNameIsRefused) {
    bool okAtFirst = true, okWhenBlank = true, okWithAName = false, openAfterEnter = false;
    WhenModal([&](QWidget* dialog) {
        QLineEdit* edit = NameEdit(dialog);
        okAtFirst = OkButton(dialog)->isEnabled();
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, "  ");
        okWhenBlank = OkButton(dialog)->isEnabled();
        QTest::keyClick(edit, Qt::Key_Return);
        openAfterEnter = dialog->isVisible();
        QTest::keyClicks(edit, "Bo");
        okWithAName = OkButton(dialog)->isEnabled();
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EnterHighScore();
    EXPECT_FALSE(okAtFirst);
    EXPECT_FALSE(okWhenBlank);
    EXPECT_TRUE(openAfterEnter);
    EXPECT_TRUE(okWithAName);
    EXPECT_EQ(highScores[6][0].name, "Bo") << "the blanks round a name are no part of it";
}

TEST_F(PlayerNameDialogTest, EscapeKeepsTheTypedNameLikeOk) {
    WhenModal([](QWidget* dialog) {
        QTest::keyClicks(NameEdit(dialog), "Bo Ng");
        QTest::keyClick(NameEdit(dialog), Qt::Key_Escape);
    });
    EnterHighScore();
    EXPECT_EQ(highScores[6][0].name, "Bo Ng");
    EXPECT_EQ(shownMessages.size(), 1u);
    EXPECT_EQ(ExtraText(EXTRA_LAST_PLAYER_NAME), "Bo Ng");
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Also when the test list is taken at build time, without the test
    // environment.
    qt_test::PrepareHeadless(KALVENTIS_TEST_RUNTIME_DIR);
    StartPlatform(argc, argv);
    if (!CreateMainWindow("Kalventis", quietHandlers)) return 3;
    const int result = RunWithProgramTexts();
    StopPlatform();
    return result;
}
