// The tutorial: its data files against their generator, every prepared
// position loaded and played through the real click filter, the step rules
// without a window, and the window itself in the running program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/game_folder.h"
#include "common/text_table.h"
#include "field/field.h"
#include "field/hooks.h"
#include "field/level.h"
#include "field/moves.h"
#include "persist/high_scores.h"
#include "persist/saved_game.h"
#include "persist/settings.h"
#include "persist/tutorial_steps.h"
#include "platform/platform.h"
#include "shell/main_window.h"
#include "shell/menu_tree.h"
#include "shell/tutorial.h"
#include "tests/platform/qt_test_support.h"
#include "tools/tutorial_positions.h"
#include "view/layout.h"
#include "view/view_state.h"
#include "view/window_fit.h"

namespace fs = std::filesystem;

namespace {

int savedArgc = 1;
char** savedArgv = nullptr;

using qt_test::Abandon;
using qt_test::ClickMenuItem;
using qt_test::GameWindow;
using qt_test::Later;

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const fs::path sourceData = fs::path(KALVENTIS_SOURCE_DIR) / "data";

// Every message box is answered at once and its text kept.
std::vector<std::string> boxTexts;
void AnswerMessageBoxes() {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (!box->isVisible()) return;
            boxTexts.push_back(box->text().toStdString());
            box->accept();
        }
    });
    timer->start(10);
}

CellIndex pointerCell = NO_CELL;
std::vector<std::string> hookMessages;

// A game folder of its own with the real texts and tutorial data.
class TutorialTest : public ::testing::Test {
protected:
    fs::path folder;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() /
                 ("kalventis-tutorial-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "config");
        fs::copy(sourceData / "texts", folder / "texts", fs::copy_options::recursive);
        fs::copy(sourceData / "tutorial", folder / "tutorial", fs::copy_options::recursive);
        fs::current_path(folder);
        gameDirectory = folder / "";
        StartPlatform(savedArgc, savedArgv);
        Later(40000, [] { Abandon("watchdog"); });
        boxTexts.clear();
        hookMessages.clear();
    }
    void TearDown() override {
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(folder);
    }

    // The rules without a window: the hooks a running program would have.
    void PrepareRules() {
        SetLanguage(0);
        ReadTutorialSteps();
        AnswerMessageBoxes();
        gameHooks.cellAtPointer = [](int32_t, int32_t) {
            hoveredCell = pointerCell;
            return pointerCell;
        };
        gameHooks.tutorialClickAllowed = TutorialClickAllowed;
        gameHooks.closeTutorialWindow = CloseTutorialWindow;
        gameHooks.computeLayout = ComputeLayout;
        gameHooks.showTextMessage = [](const std::string& text) { hookMessages.push_back(text); };
        CreateLevel(startupLevel);
    }
};

void Left(CellIndex cell) {
    pointerCell = cell;
    LeftButtonDown(0, 0);
    LeftButtonUp(0, 0);
}
bool Right(CellIndex cell) {
    pointerCell = cell;
    RightButtonDown(0, 0);
    return RightButtonUp(0, 0);
}
void Chord(CellIndex cell) {
    pointerCell = cell;
    LeftButtonDown(0, 0);
    RightButtonDown(0, 0);
    LeftButtonUp(0, 0);
    RightButtonUp(0, 0);
}
void Point(CellIndex cell) {
    hoveredCell = cell;
    TutorialHover();
}

std::vector<CellIndex> CellsWith(CellState bits) {
    std::vector<CellIndex> cells;
    for (CellIndex i = 0; i < fieldShape.cellCount; ++i)
        if ((state[std::size_t(i)] & bits) == bits) cells.push_back(i);
    return cells;
}

// Does what the step asks, as a player would: the chords, then the rest.
void DoTasks() {
    for (CellIndex i : CellsWith(STATE_TASK_LEFT | STATE_TASK_RIGHT)) Chord(i);
    for (CellIndex i = 0; i < fieldShape.cellCount; ++i) {
        const CellState s = state[std::size_t(i)];
        if ((s & STATE_TASK_HOVER) != 0) Point(i);
        if ((s & STATE_TASK_LEFT) != 0) Left(i);
        if ((s & STATE_TASK_RIGHT) != 0) Right(i);
    }
}

// ---------------------------------------------------------------- data

TEST_F(TutorialTest, CommittedDataIsWhatTheGeneratorWrites) {
    const TutorialFiles files = BuildTutorialFiles();
    EXPECT_EQ(ReadWhole(sourceData / "tutorial" / "settings.cfg"), files.settings);
    for (const auto& [step, text] : files.positions)
        EXPECT_EQ(ReadWhole(sourceData / "tutorial" / ("tutorial" + std::to_string(step) + ".sav")), text)
            << "step " << step;
    int committed = 0;
    for (const auto& entry : fs::directory_iterator(sourceData / "tutorial"))
        if (entry.path().extension() == ".sav") ++committed;
    EXPECT_EQ(committed, int(files.positions.size())) << "a position without a step";
}

// Every position loads and asks only for what a click can do; the step
// table agrees with the tasks.
TEST_F(TutorialTest, EveryPositionLoadsAndItsTasksArePossible) {
    SetLanguage(0);
    ReadTutorialSteps();
    for (int step = 0; step < TUTORIAL_STEPS; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const auto s = std::size_t(step);
        ASSERT_EQ(hasPosition[s], fs::exists(TutorialPositionPath(step)));
        if (!hasPosition[s]) continue;
        ASSERT_TRUE(LoadGameFromFile(TutorialPositionPath(step)));
        EXPECT_EQ(gameMode, MODE_TUTORIAL);
        bool anyTask = false;
        for (CellIndex i = 0; i < fieldShape.cellCount; ++i) {
            const CellState st = state[std::size_t(i)];
            const bool left = (st & STATE_TASK_LEFT) != 0, right = (st & STATE_TASK_RIGHT) != 0;
            if ((st & STATE_TASK_MASK) == 0) {
                EXPECT_EQ(st & STATE_TUTORIAL_FRAME, 0) << "a frame without a task";
                continue;
            }
            anyTask = true;
            EXPECT_NE(st & STATE_TUTORIAL_FRAME, 0) << "a task without a frame";
            const bool open = (st & STATE_OPENED) != 0;
            const bool bomb = content[std::size_t(i)] == CONTENT_BOMB;
            if (left && right) {
                // A chord: the flags around the open number match it and are right.
                ASSERT_TRUE(open);
                int32_t flags = 0;
                bool wrong = false;
                ForEachInBox(IndexToCoord(i), [&](CellIndex j) {
                    const CellState t = state[std::size_t(j)];
                    if ((t & STATE_FLAG) != 0) ++flags;
                    if ((t & (STATE_FLAG | STATE_OPENED)) == 0 && content[std::size_t(j)] == CONTENT_BOMB) wrong = true;
                });
                EXPECT_EQ(flags, int16_t(content[std::size_t(i)]));
                EXPECT_FALSE(wrong) << "the chord explodes a bomb";
            } else if (left) {
                EXPECT_FALSE(open);
                EXPECT_EQ(st & (STATE_FLAG | STATE_QUESTION), 0);
                // Only step 15 opens a bomb on purpose.
                EXPECT_EQ(bomb, step == 15);
            } else if (right) {
                EXPECT_FALSE(open);
                if ((st & (STATE_FLAG | STATE_QUESTION)) == 0) {
                    EXPECT_TRUE(bomb) << "a flag on a safe cell";
                }
            }
        }
        EXPECT_EQ(nextEnabled[s], !anyTask);
    }
    // The end of each part waits for the player's choice in the menu.
    for (int stop : {30, 83}) {
        EXPECT_FALSE(hasPosition[std::size_t(stop)]);
        EXPECT_FALSE(nextEnabled[std::size_t(stop)]);
    }
    EXPECT_TRUE(nextEnabled[109]);
}

// ---------------------------------------------------------------- rules

// The whole tutorial, every task done through the click filter and the
// hover check: no step refuses what it asks for, ">>>" comes once the tasks
// are done, and each part stops where it should.
TEST_F(TutorialTest, EveryStepCanBePlayedThrough) {
    PrepareRules();
    for (const TutorialStep part : {BASIC_TUTORIAL_STEP, ADVANCED_TUTORIAL_STEP, TIPS_FOR_PROS_STEP}) {
        StartTutorial(part);
        for (;;) {
            SCOPED_TRACE("step " + std::to_string(tutorialStep));
            ASSERT_EQ(gameMode, MODE_TUTORIAL);
            EXPECT_EQ(tutorialNextEnabled, TutorialTasksDone() && nextEnabled[std::size_t(tutorialStep)]);
            DoTasks();
            ASSERT_TRUE(boxTexts.empty()) << boxTexts.front();
            EXPECT_TRUE(TutorialTasksDone());
            if (tutorialStep == 30 || tutorialStep == 83) {
                EXPECT_FALSE(tutorialNextEnabled) << "the end of a part";
                break;
            }
            ASSERT_TRUE(tutorialNextEnabled);
            if (tutorialStep == TUTORIAL_STEPS - 1) break;
            NextTutorialStep();
        }
    }
    EXPECT_EQ(tutorialStep, TUTORIAL_STEPS - 1);
}

TEST_F(TutorialTest, AdvancedTutorialStartsAtStep31WithItsPosition) {
    PrepareRules();
    StartTutorial(ADVANCED_TUTORIAL_STEP);
    EXPECT_EQ(tutorialStep, 31);
    EXPECT_EQ(gameMode, MODE_TUTORIAL);
    std::ostringstream shown;
    WriteGame(shown);
    EXPECT_EQ(shown.str(), ReadWhole(TutorialPositionPath(31)));
    EXPECT_TRUE(highlightPossibleBombs);
    EXPECT_TRUE(showFrames2D);
}

// A position without tasks on a step whose ">>>" is off: nothing the player
// clicks is accepted, and the refusal is said.
TEST_F(TutorialTest, StepWithoutTasksRefusesEveryClick) {
    PrepareRules();
    fs::copy_file(TutorialPositionPath(0), TutorialPositionPath(5), fs::copy_options::overwrite_existing);
    nextEnabled[5] = false;
    StartTutorial(5);
    EXPECT_FALSE(tutorialNextEnabled);
    const std::vector<CellState> before = state;
    const FieldCounters counters = fieldCounters;
    CellIndex closed = NO_CELL;
    for (CellIndex i = 0; i < fieldShape.cellCount && closed == NO_CELL; ++i)
        if ((state[std::size_t(i)] & STATE_OPENED) == 0 && content[std::size_t(i)] != CONTENT_BOMB) closed = i;
    ASSERT_NE(closed, NO_CELL);
    Left(closed);
    EXPECT_FALSE(Right(closed)) << "a refused right click goes on to the window";
    ASSERT_EQ(boxTexts.size(), 2u);
    EXPECT_EQ(boxTexts[0], GetText(TEXT_NOT_THIS_TASK));
    EXPECT_EQ(boxTexts[1], GetText(TEXT_NOT_THIS_TASK));
    EXPECT_EQ(state, before);
    EXPECT_EQ(fieldCounters.closedCount, counters.closedCount);
    EXPECT_EQ(fieldCounters.flagCount, counters.flagCount);
    EXPECT_FALSE(tutorialNextEnabled);
    // Beside the board nothing is refused and nothing happens.
    Left(NO_CELL);
    EXPECT_EQ(boxTexts.size(), 2u);
}

TEST_F(TutorialTest, PointingDoesTheLookTasksAndOnlyThenEnablesNext) {
    PrepareRules();
    StartTutorial(19);  // two numbers to look at, one cell to open
    const std::vector<CellIndex> looks = CellsWith(STATE_TASK_HOVER);
    const std::vector<CellIndex> opens = CellsWith(STATE_TASK_LEFT);
    ASSERT_EQ(looks.size(), 2u);
    ASSERT_EQ(opens.size(), 1u);
    Point(looks[0]);
    EXPECT_EQ(state[std::size_t(looks[0])] & (STATE_TASK_HOVER | STATE_TUTORIAL_FRAME), 0);
    // Staying on the same cell: the next check finds the task already done.
    Point(looks[0]);
    Point(looks[1]);
    EXPECT_FALSE(tutorialNextEnabled) << "a cell is still to be opened";
    // A look at the cell to open does not do its click.
    Point(opens[0]);
    EXPECT_NE(state[std::size_t(opens[0])] & STATE_TASK_LEFT, 0);
    Left(opens[0]);
    EXPECT_NE(state[std::size_t(opens[0])] & STATE_OPENED, 0);
    EXPECT_TRUE(TutorialTasksDone());
    EXPECT_TRUE(tutorialNextEnabled);
    EXPECT_TRUE(boxTexts.empty());

    // A step of look tasks only.
    StartTutorial(2);
    EXPECT_FALSE(tutorialNextEnabled);
    Point(CellsWith(STATE_TASK_HOVER).at(0));
    EXPECT_TRUE(tutorialNextEnabled);
}

TEST_F(TutorialTest, ChordTaskTakesBothButtons) {
    PrepareRules();
    StartTutorial(13);
    const std::vector<CellIndex> chord = CellsWith(STATE_TASK_LEFT | STATE_TASK_RIGHT);
    ASSERT_EQ(chord.size(), 1u);
    const int32_t closedBefore = fieldCounters.closedCount;
    // The right button alone on the number is accepted but opens nothing.
    pointerCell = chord[0];
    RightButtonDown(0, 0);
    LeftButtonDown(0, 0);
    EXPECT_TRUE(RightButtonUp(0, 0));
    EXPECT_LT(fieldCounters.closedCount, closedBefore) << "right released over a held left chords";
    LeftButtonUp(0, 0);
    EXPECT_TRUE(boxTexts.empty());
    EXPECT_EQ(fieldCounters.explodedCount, 0);
    EXPECT_TRUE(tutorialNextEnabled);
}

TEST_F(TutorialTest, NextOnTheLastStepDealsAFreshLevelOfTheLastShape) {
    PrepareRules();
    StartTutorial(TIPS_FOR_PROS_STEP);
    const FieldShape shape = fieldShape;
    const int32_t bombs = fieldCounters.bombCount;
    tutorialStep = TUTORIAL_STEPS - 2;
    NextTutorialStep();
    EXPECT_EQ(tutorialStep, TUTORIAL_STEPS - 1);
    EXPECT_EQ(gameMode, MODE_TUTORIAL);
    NextTutorialStep();
    EXPECT_EQ(gameMode, MODE_PLAY);
    EXPECT_EQ(tutorialStep, 0);
    EXPECT_EQ(fieldShape.sizes, shape.sizes);
    EXPECT_EQ(fieldCounters.bombCount, bombs);
    EXPECT_EQ(fieldCounters.flagCount, 0);
    EXPECT_TRUE(CellsWith(STATE_TUTORIAL_FRAME).empty());
    EXPECT_TRUE(TutorialTasksDone());
}

TEST_F(TutorialTest, MissingPositionEndsTheTutorialAfterTheLoadMessage) {
    PrepareRules();
    fs::remove(TutorialPositionPath(31));
    const FieldShape shape = fieldShape;
    StartTutorial(ADVANCED_TUTORIAL_STEP);
    // The saved-game reader reports through the hooks; the shell shows it.
    ASSERT_EQ(hookMessages.size(), 1u);
    EXPECT_EQ(hookMessages[0], GetText(TEXT_LOAD_FAILED));
    EXPECT_TRUE(boxTexts.empty());
    EXPECT_EQ(gameMode, MODE_PLAY);
    EXPECT_EQ(tutorialStep, 0);
    EXPECT_EQ(fieldShape.sizes, shape.sizes) << "a fresh level of the field shown before";
}

TEST_F(TutorialTest, ANewLevelLeavesTheTutorial) {
    PrepareRules();
    StartTutorial(BASIC_TUTORIAL_STEP);
    CreateLevel(presetLevels[0].spec);
    EXPECT_EQ(gameMode, MODE_PLAY);
    EXPECT_EQ(tutorialWindow, 0);
    // Clicks are the game's again.
    Left(CellsWith(0).empty() ? 0 : CellsWith(0).front());
    EXPECT_TRUE(boxTexts.empty());
}

// ---------------------------------------------------------------- the window

QDialog* TutorialWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(w);
        if (!dialog || !dialog->isVisible()) continue;
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == ">>>") return dialog;
    }
    return nullptr;
}
QPushButton* NextButton(QDialog* window) {
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->text() == ">>>") return b;
    return nullptr;
}
QLabel* StepLabel(QDialog* window) { return window->findChild<QLabel*>(); }


// The Basic Tutorial from the menu: the window below the main window, its
// text, ">>>" and the keys, a look task done with the pointer, and a preset
// level that ends it.
TEST_F(TutorialTest, BasicTutorialFromTheMenu) {
    SetDefaultOptions();
    firstLaunch = false;
    SaveSettings();
    ResetHighScores();
    SaveHighScores();
    bool walked = false;
    Later(0, [&] {
        qt_test::stage = "menu";
        ClickMenuItem(0, GetText(6), GetText(5));
        QDialog* window = TutorialWindow();
        if (!window) Abandon("no tutorial window");
        EXPECT_EQ(gameMode, MODE_TUTORIAL);
        EXPECT_EQ(StepLabel(window)->text().toStdString(), GetText(FIRST_TUTORIAL_TEXT));
        EXPECT_TRUE(NextButton(window)->isEnabled());
        const ScreenRect main = MainWindowRect();
        EXPECT_EQ(window->frameGeometry().left(), main.left);
        EXPECT_EQ(window->frameGeometry().top(), main.bottom);
        EXPECT_TRUE(IsCommandChecked(CMD_HIGHLIGHT_POSSIBLE_BOMBS));
        EXPECT_TRUE(IsCommandChecked(CMD_FRAMES_2D));

        // Every step text fits the window's text field.
        QLabel* label = StepLabel(window);
        for (int step = 0; step < TUTORIAL_STEPS; ++step) {
            label->setText(QString::fromStdString(GetText(FIRST_TUTORIAL_TEXT + step)));
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << "step " << step << " is cut off";
        }
        label->setText(QString::fromStdString(GetText(FIRST_TUTORIAL_TEXT)));

        qt_test::stage = ">>>";
        QTest::mouseClick(NextButton(window), Qt::LeftButton);
        EXPECT_EQ(tutorialStep, 1);
        QTest::keyClick(window, Qt::Key_Return);
        EXPECT_EQ(tutorialStep, 2);
        EXPECT_EQ(StepLabel(window)->text().toStdString(), GetText(FIRST_TUTORIAL_TEXT + 2));
        EXPECT_FALSE(NextButton(window)->isEnabled()) << "step 2 waits for a look";
        // Keys do not skip a step that waits.
        QTest::keyClick(window, Qt::Key_Escape);
        QTest::keyClick(window, Qt::Key_Return);
        EXPECT_EQ(tutorialStep, 2);

        qt_test::stage = "look";
        const std::vector<CellIndex> looks = CellsWith(STATE_TASK_HOVER);
        ASSERT_EQ(looks.size(), 1u);
        const auto cell = std::size_t(looks[0]);
        const int32_t tile = CurrentTileSize();
        HandleMouseMove(boardLayout.cellX[cell] + tile / 2 - scrollX, boardLayout.cellY[cell] + tile / 2 - scrollY);
        EXPECT_EQ(hoveredCell, looks[0]);
        EXPECT_TRUE(NextButton(window)->isEnabled());
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_EQ(tutorialStep, 3);

        // A language switch gives the window the step's new text.
        qt_test::stage = "language";
        HandleCommand(CMD_LANGUAGE_GERMAN);
        EXPECT_EQ(StepLabel(window)->text().toStdString(), GetText(FIRST_TUTORIAL_TEXT + 3));
        HandleCommand(CMD_LANGUAGE_ENGLISH);

        qt_test::stage = "level";
        HandleCommand(CMD_LEVEL_2D_EASY);
        QApplication::processEvents();
        EXPECT_EQ(gameMode, MODE_PLAY);
        EXPECT_EQ(tutorialWindow, 0);
        EXPECT_EQ(TutorialWindow(), nullptr);
        walked = true;
        HandleCloseRequest();
    });
    EXPECT_EQ(RunProgram(savedArgc, savedArgv), 0);
    EXPECT_TRUE(walked);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    savedArgc = argc;
    savedArgv = argv;
    qt_test::PrepareHeadless(KALVENTIS_TEST_RUNTIME_DIR);
    return RUN_ALL_TESTS();
}
