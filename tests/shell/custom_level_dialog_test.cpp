// The real dialog "CUSTOMLEVEL" on the Qt layer, driven by mouse clicks
// from inside its own modal loop.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/game_folder.h"
#include "common/text_table.h"
#include "field/field.h"
#include "field/game.h"
#include "field/level.h"
#include "persist/high_scores.h"
#include "platform/platform.h"
#include "shell/custom_level.h"
#include "shell/custom_level_dialog.h"
#include "shell/menu_tree.h"
#include "shell/messages.h"

namespace {

// The dialog's widgets by control id. The platform creates the group boxes
// first and then every other control in template order; the texts the
// dialog never replaces confirm the match.
std::map<int, QWidget*> ControlsOf(QWidget* dialog) {
    std::vector<QWidget*> widgets;
    for (QObject* child : dialog->children()) {
        if (qobject_cast<QLabel*>(child) || qobject_cast<QAbstractButton*>(child) || qobject_cast<QGroupBox*>(child) ||
            qobject_cast<QLineEdit*>(child))
            widgets.push_back(static_cast<QWidget*>(child));
    }
    std::vector<const DialogControl*> order;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < customLevelDialog.controlCount; ++i) {
            const DialogControl& c = customLevelDialog.controls[i];
            if ((c.kind == ControlKind::GroupBox) == (pass == 0)) order.push_back(&c);
        }
    std::map<int, QWidget*> controls;
    EXPECT_EQ(widgets.size(), order.size());
    for (std::size_t i = 0; i < widgets.size() && i < order.size(); ++i) {
        const std::string text = order[i]->text;
        if (text == "+" || text == "-" || text == "+10" || text == "-10") {
            EXPECT_EQ(static_cast<QAbstractButton*>(widgets[i])->text().toStdString(), text) << order[i]->id;
        }
        controls[order[i]->id] = widgets[i];
    }
    return controls;
}

std::string TextOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text().toStdString();
    if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title().toStdString();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text().toStdString();
    return {};
}

void Click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// Runs the dialog; steps runs inside its modal loop with its controls.
void WithDialog(const std::function<void(QWidget*, std::map<int, QWidget*>&)>& steps) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        std::map<int, QWidget*> controls = ControlsOf(dialog);
        ran = true;
        const QPointer<QWidget> open(dialog);
        steps(dialog, controls);
        // Steps that stopped early must not leave the loop running.
        if (open && open->isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            QTest::keyClick(open, Qt::Key_Escape);
        }
    });
    RunCustomLevelDialog();
    EXPECT_TRUE(ran);
}

// Types into a value field as a player does: the field is clicked, its
// text selected and typed over, key by key.
void TypeInto(QWidget* field, const char* text) {
    auto* edit = qobject_cast<QLineEdit*>(field);
    ASSERT_NE(edit, nullptr);
    Click(edit);
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

// A message of the live line in the current language.
std::string Said(const CustomLevelMessage& message) {
    std::string text = GetText(message.text);
    if (message.formatted) text.replace(text.find("%d"), 2, std::to_string(message.argument));
    return text;
}

std::string CellsSaid(int cells) {
    std::string text = GetText(TEXT_CUSTOM_CELL_COUNT);
    text.replace(text.find("%d"), 2, std::to_string(cells));
    text.replace(text.find("%d"), 2, std::to_string(CUSTOM_MAX_CELLS));
    return text;
}

class CustomLevelDialog : public testing::Test {
protected:
    void SetUp() override {
        SetLanguage(0);
        customLevel = CustomLevelState{};
        CreateLevel(startupLevel);
    }
};

TEST_F(CustomLevelDialog, ButtonsThenStartPutTheNewLevelInPlay) {
    WithDialog([](QWidget* dialog, std::map<int, QWidget*>& c) {
        EXPECT_EQ(dialog->windowTitle().toStdString(), GetText(TEXT_CUSTOM_TITLE));
        EXPECT_EQ(TextOf(c[CL_SIZE_LABEL + 3]), "Dimension 3:");
        EXPECT_EQ(TextOf(c[CL_DIMS_VALUE]), "2");
        EXPECT_EQ(TextOf(c[CL_BOMBS_VALUE]), "10");
        EXPECT_EQ(TextOf(c[CL_SIZE_VALUE + 1]), "10");
        EXPECT_EQ(TextOf(c[CL_SIZE_VALUE + 3]), "1");
        EXPECT_FALSE(c[CL_SIZE_PLUS + 3]->isEnabled());
        EXPECT_FALSE(c[CL_MIN_PLUS]->isEnabled());

        Click(c[CL_DIMS_PLUS]);
        EXPECT_EQ(TextOf(c[CL_DIMS_VALUE]), "3");
        EXPECT_EQ(TextOf(c[CL_SIZE_VALUE + 3]), "3");
        EXPECT_TRUE(c[CL_SIZE_LABEL + 3]->isEnabled());
        EXPECT_TRUE(c[CL_SIZE_MINUS + 3]->isEnabled());
        EXPECT_FALSE(c[CL_SIZE_MINUS + 4]->isEnabled());

        // A press that a limit stops says so in the live line, no box.
        EXPECT_EQ(TextOf(c[CL_STATUS]), CellsSaid(300));
        Click(c[CL_SIZE_MINUS + 3]);
        EXPECT_EQ(QApplication::activeModalWidget(), dialog);
        EXPECT_EQ(TextOf(c[CL_STATUS]), Said(SIZE_TOO_SMALL));
        EXPECT_EQ(TextOf(c[CL_SIZE_VALUE + 3]), "3");
        Click(c[CL_SIZE1_MINUS10]);
        EXPECT_EQ(TextOf(c[CL_SIZE_VALUE + 1]), "3");
        Click(c[CL_BOMBS_PLUS10]);
        Click(c[CL_BOMBS_MINUS]);
        EXPECT_EQ(TextOf(c[CL_BOMBS_VALUE]), "19");

        Click(c[CL_RESTRICT_CHECK]);
        EXPECT_TRUE(c[CL_MIN_PLUS]->isEnabled());
        EXPECT_TRUE(c[CL_MAX_LABEL]->isEnabled());
        Click(c[CL_MAX_PLUS10]);
        EXPECT_EQ(TextOf(c[CL_MAX_VALUE]), "110");

        Click(c[CL_START]);
    });
    EXPECT_EQ(theGame.shape.dimCount, 3);
    EXPECT_EQ(theGame.shape.sizes, (CellCoord{3, 10, 3, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(theGame.shape.cellCount, 90);
    EXPECT_EQ(theGame.counters.bombCount, 19);
    EXPECT_EQ(theGame.levelId, -1);
    EXPECT_TRUE(customLevel.restrict);
    EXPECT_EQ(customLevel.maxClosed, 110);
}

TEST_F(CustomLevelDialog, RefusalKeepsTheDialogOpenAndCancelKeepsTheLevel) {
    customLevel.restrict = true;
    customLevel.minClosed = 7;
    WithDialog([](QWidget* dialog, std::map<int, QWidget*>& c) {
        EXPECT_TRUE(static_cast<QCheckBox*>(c[CL_RESTRICT_CHECK])->isChecked());
        EXPECT_EQ(TextOf(c[CL_MIN_VALUE]), "7");
        EXPECT_TRUE(c[CL_MIN_MINUS]->isEnabled());
        for (int i = 0; i < 9; ++i) Click(c[CL_BOMBS_PLUS10]);
        EXPECT_EQ(TextOf(c[CL_STATUS]), Said(AS_MANY_BOMBS_AS_CELLS));
        EXPECT_FALSE(c[CL_START]->isEnabled());
        Click(c[CL_BOMBS_PLUS10]);
        EXPECT_EQ(TextOf(c[CL_STATUS]), Said(TOO_MANY_BOMBS));
        EXPECT_FALSE(c[CL_START]->isEnabled());
        Click(c[CL_START]);
        QTest::keyClick(dialog, Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        Click(c[CL_RESTRICT_CHECK]);
        EXPECT_FALSE(c[CL_MIN_MINUS]->isEnabled());
        EXPECT_EQ(TextOf(c[CL_MIN_VALUE]), "7");  // a disabled field keeps its value
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(theGame.shape.sizes, startupLevel.sizes);
    EXPECT_EQ(theGame.counters.bombCount, 10);
    EXPECT_FALSE(customLevel.restrict);
    EXPECT_EQ(customLevel.minClosed, 7);
}

// Values typed into the boxes: the live line follows every key, "Start!"
// waits while the values make no level, and Enter in a box starts the
// level typed; the buttons go on from a typed value.
TEST_F(CustomLevelDialog, TypedValuesAreCheckedAsTheyChange) {
    WithDialog([](QWidget* dialog, std::map<int, QWidget*>& c) {
        TypeInto(c[CL_SIZE_VALUE + 1], "403");
        EXPECT_EQ(TextOf(c[CL_STATUS]), CellsSaid(4030));
        TypeInto(c[CL_SIZE_VALUE + 2], "303");
        EXPECT_EQ(TextOf(c[CL_STATUS]), Said(TOO_MANY_CELLS));
        EXPECT_FALSE(c[CL_START]->isEnabled());
        TypeInto(c[CL_SIZE_VALUE + 2], "248");
        EXPECT_EQ(TextOf(c[CL_STATUS]), CellsSaid(99944));
        EXPECT_TRUE(c[CL_START]->isEnabled());
        // Letters never reach a box; an empty one is named.
        TypeInto(c[CL_SIZE_VALUE + 1], "4x0");
        EXPECT_EQ(TextOf(c[CL_SIZE_VALUE + 1]), "40");
        TypeInto(c[CL_SIZE_VALUE + 2], "25");
        EXPECT_EQ(TextOf(c[CL_STATUS]), CellsSaid(1000));
        TypeInto(c[CL_BOMBS_VALUE], "");
        QTest::keyClick(c[CL_BOMBS_VALUE], Qt::Key_Backspace);
        EXPECT_EQ(TextOf(c[CL_STATUS]), Said(BLANK_FIELD));
        TypeInto(c[CL_BOMBS_VALUE], "0");
        EXPECT_EQ(TextOf(c[CL_STATUS]), Said(NO_BOMBS));
        EXPECT_EQ(TextOf(c[CL_BOMBS_VALUE]), "0") << "not clamped";
        TypeInto(c[CL_BOMBS_VALUE], "1000");
        EXPECT_EQ(TextOf(c[CL_STATUS]), Said(AS_MANY_BOMBS_AS_CELLS));
        EXPECT_FALSE(c[CL_START]->isEnabled());
        // At most six digits.
        TypeInto(c[CL_BOMBS_VALUE], "12345678");
        EXPECT_EQ(TextOf(c[CL_BOMBS_VALUE]), "123456");
        TypeInto(c[CL_BOMBS_VALUE], "140");
        Click(c[CL_BOMBS_PLUS10]);
        EXPECT_EQ(TextOf(c[CL_BOMBS_VALUE]), "150");
        // More dimensions typed open their rows at the least size.
        TypeInto(c[CL_DIMS_VALUE], "3");
        EXPECT_TRUE(c[CL_SIZE_VALUE + 3]->isEnabled());
        EXPECT_EQ(TextOf(c[CL_SIZE_VALUE + 3]), "3");
        TypeInto(c[CL_DIMS_VALUE], "2");
        EXPECT_FALSE(c[CL_SIZE_VALUE + 3]->isEnabled());
        EXPECT_TRUE(dialog->isVisible());
        QTest::keyClick(c[CL_BOMBS_VALUE], Qt::Key_Return);
    });
    EXPECT_EQ(theGame.shape.dimCount, 2);
    EXPECT_EQ(theGame.shape.sizes, (CellCoord{40, 25, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(theGame.counters.bombCount, 150);
    EXPECT_EQ(theGame.levelId, -1);
}

int TextWidth(QWidget* widget) {
    return QFontMetrics(widget->font()).horizontalAdvance(QString::fromStdString(TextOf(widget)));
}

// Every text of every language fits its control on one line (the live
// line wraps, and is checked wrapped), and nothing overlaps: a label and
// its value each have their own room.
void CheckLayout(Language l, QWidget* dialog, std::map<int, QWidget*>& c) {
    for (auto& [id, widget] : c) {
        const QFontMetrics metrics(widget->font());
        const int text = TextWidth(widget);
        int room = widget->contentsRect().width();
        if (auto* box = qobject_cast<QCheckBox*>(widget)) room -= box->sizeHint().width() - text;
        if (qobject_cast<QPushButton*>(widget)) room -= 4;  // the button's frame
        if (qobject_cast<QGroupBox*>(widget)) room -= metrics.averageCharWidth() * 2;
        const std::string where =
            "language " + std::to_string(l) + ", control " + std::to_string(id) + " \"" + TextOf(widget) + "\"";
        if (id != CL_STATUS) {
            EXPECT_LE(text, room) << where;
        }
        EXPECT_LE(metrics.height(), widget->height()) << where;
        EXPECT_TRUE(dialog->rect().contains(widget->geometry())) << where;
        for (auto& [other, otherWidget] : c) {
            if (other <= id || qobject_cast<QGroupBox*>(widget) || qobject_cast<QGroupBox*>(otherWidget)) continue;
            EXPECT_FALSE(widget->geometry().intersects(otherWidget->geometry())) << where << " overlaps " << other;
        }
    }
}

TEST_F(CustomLevelDialog, TextsFitInEveryLanguage) {
    // The values of the startup level, of the "Tube" level (200 x 6, 200
    // bombs), and the widest a player can start: five-digit sizes, and a
    // bomb count and bounds of 100000.
    const LevelSpec* tube = LevelForCommand(CMD_LEVEL_TUBE);
    ASSERT_NE(tube, nullptr);
    ASSERT_EQ(tube->sizes[0], 200);
    for (int inPlay = 0; inPlay < 3; ++inPlay) {
        CreateLevel(inPlay == 1 ? *tube : startupLevel);
        customLevel.maxClosed = 100000;
        customLevel.minClosed = inPlay == 2 ? 100000 : 0;
        if (inPlay == 2) {
            // Only what the dialog reads of the level in play.
            theGame.shape.dimCount = 6;
            theGame.shape.sizes.fill(33333);
            theGame.counters.bombCount = 100000;
        }
        for (Language l = 0; l < LANGUAGE_COUNT; ++l) {
            SetLanguage(l);
            for (bool restrict : {false, true}) {
                customLevel.restrict = restrict;
                WithDialog([l](QWidget* dialog, std::map<int, QWidget*>& c) {
                    CheckLayout(l, dialog, c);
                    // Every message of the live line fits its room, wrapped.
                    QWidget* status = c[CL_STATUS];
                    for (const CustomLevelMessage& m :
                         {TOO_MANY_CELLS, TOO_MANY_BOMBS, SIZE_TOO_SMALL, AS_MANY_BOMBS_AS_CELLS, NO_BOMBS,
                          DIMS_OUT_OF_RANGE, MIN_ABOVE_MAX, BLANK_FIELD}) {
                        const QRect room = status->contentsRect();
                        const QRect needed = QFontMetrics(status->font())
                                                 .boundingRect(room, Qt::TextWordWrap, QString::fromStdString(Said(m)));
                        EXPECT_LE(needed.height(), room.height()) << "language " << l << ": " << Said(m);
                        EXPECT_LE(needed.width(), room.width()) << "language " << l << ": " << Said(m);
                    }
                    Click(c[CL_DIMS_PLUS]);
                    for (int i = 0; i < 9; ++i) Click(c[CL_SIZE_PLUS + 3]);
                    for (int i = 0; i < 10; ++i) Click(c[CL_SIZE2_PLUS10]);
                    CheckLayout(l, dialog, c);
                    QTest::keyClick(dialog, Qt::Key_Escape);
                });
            }
        }
    }
    CreateLevel(startupLevel);
}

// The About box in every language: its title and lines from the language
// file, every line centred and whole inside its room (a wrapped line has no
// word cut and no line below the label's edge).
TEST(AboutBox, TextsAreTranslatedCentredAndFitInEveryLanguage) {
    for (Language l = 0; l < LANGUAGE_COUNT; ++l) {
        SetLanguage(l);
        bool ran = false;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            ran = true;
            EXPECT_EQ(dialog->windowTitle().toStdString(), GetText(TEXT_ABOUT_TITLE));
            std::vector<std::string> texts;
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                const std::string where = "language " + std::to_string(l) + " \"" + TextOf(label) + "\"";
                texts.push_back(TextOf(label));
                EXPECT_TRUE(label->alignment() & Qt::AlignHCenter) << where;
                const QFontMetrics metrics(label->font());
                const int room = label->contentsRect().width();
                for (const QString& word : label->text().split(' '))
                    EXPECT_LE(metrics.horizontalAdvance(word), room) << where;
                const int height = label->wordWrap() ? label->heightForWidth(room) : metrics.height();
                EXPECT_LE(height, label->contentsRect().height()) << where;
                if (!label->wordWrap()) {
                    EXPECT_LE(metrics.horizontalAdvance(label->text()), room) << where;
                }
                EXPECT_TRUE(dialog->rect().contains(label->geometry())) << where;
            }
            for (TextId id : {TEXT_ABOUT_DESCRIPTION, TEXT_ABOUT_THANKS})
                EXPECT_NE(std::find(texts.begin(), texts.end(), GetText(id)), texts.end()) << l << " " << id;
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        ShowAboutDialog();
        EXPECT_TRUE(ran);
    }
    SetLanguage(0);
}

// A message box is wide enough for its title beside a title bar's buttons,
// also the narrow table of an empty Hall of Fame.
TEST(MessageBoxes, EmptyHallOfFameIsWideEnoughForItsTitle) {
    ResetHighScores();
    for (Language l = 0; l < LANGUAGE_COUNT; ++l) {
        SetLanguage(l);
        int width = 0;
        QString title;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            width = box->width();
            title = box->windowTitle();
            static_cast<QMessageBox*>(box)->done(QMessageBox::Ok);
        });
        ShowMessageBox(GetText(TEXT_PROGRAM_NAME), HallOfFameText());
        const QFontMetrics metrics(QApplication::font());
        // Three title bar buttons, an icon and their gaps.
        EXPECT_GE(width, metrics.horizontalAdvance(title) + 6 * metrics.height()) << l;
    }
    SetLanguage(0);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    StartPlatform(argc, argv);
    gameDirectory = KALVENTIS_TEST_GAME_DIR;
    const int result = RUN_ALL_TESTS();
    StopPlatform();
    return result;
}
