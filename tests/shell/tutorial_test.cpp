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
#include "field/game.h"
#include "field/hooks.h"
#include "field/level.h"
#include "field/moves.h"
#include "field/sure_moves.h"
#include "persist/high_scores.h"
#include "persist/saved_game.h"
#include "persist/settings.h"
#include "persist/startup.h"
#include "persist/tutorial_steps.h"
#include "platform/platform.h"
#include "shell/main_window.h"
#include "shell/menu_tree.h"
#include "shell/tutorial.h"
#include "tests/platform/qt_test_support.h"
#include "tools/tutorial_positions.h"
#include "view/board_view.h"
#include "view/layout.h"
#include "view/painter.h"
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
// The cell a release lands on, hovered as under a real pointer.
CellIndex Aim() {
    theView.hoveredCell = pointerCell;
    return pointerCell;
}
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
        qt_test::programFolder = folder;
        findProgramFolder = qt_test::ProgramFolder;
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
        ASSERT_TRUE(ReadTutorialSteps());
        AnswerMessageBoxes();
        gameHooks.tutorialJudgesMove = TutorialJudgesMove;
        gameHooks.closeTutorialWindow = CloseTutorialWindow;
        gameHooks.computeLayout = ComputeLayout;
        gameHooks.showTextMessage = [](const std::string& text) { hookMessages.push_back(text); };
        CreateLevel(startupLevel);
    }
};

void Left(CellIndex cell) {
    pointerCell = cell;
    LeftButtonDown();
    LeftButtonUp(Aim());
}
bool Right(CellIndex cell) {
    pointerCell = cell;
    RightButtonDown();
    return RightButtonUp(Aim());
}
void Chord(CellIndex cell) {
    pointerCell = cell;
    LeftButtonDown();
    RightButtonDown();
    LeftButtonUp(Aim());
    RightButtonUp(Aim());
}
void Point(CellIndex cell) {
    theView.hoveredCell = cell;
    TutorialHover();
}

std::vector<CellIndex> CellsWith(CellState bits) {
    std::vector<CellIndex> cells;
    for (CellIndex i = 0; i < theGame.shape.cellCount; ++i)
        if ((theGame.state[std::size_t(i)] & bits) == bits) cells.push_back(i);
    return cells;
}

// Does what the step asks, as a player would: looks, single clicks (a mark
// clicked on until its task is done), then the chords; on a board to solve
// alone, the sure moves until it is won.
void DoTasks() {
    if ((stepFlags[std::size_t(theTutorial.step)] & STEP_SOLVE_ALONE) != 0) {
        while (const std::optional<SureMove> move = FindSureMove())
            for (CellIndex i : move->cells) move->bombs ? void(Right(i)) : Left(i);
        return;
    }
    for (CellIndex i = 0; i < theGame.shape.cellCount; ++i) {
        const CellState s = theGame.state[std::size_t(i)];
        if ((s & STATE_TASK_HOVER) != 0) Point(i);
        if ((s & STATE_TASK_LEFT) != 0 && (s & STATE_TASK_RIGHT) == 0) Left(i);
        for (int turn = 0;
             turn < 3 && (theGame.state[std::size_t(i)] & STATE_TASK_RIGHT) != 0 && (s & STATE_TASK_LEFT) == 0; ++turn)
            Right(i);
    }
    for (CellIndex i : CellsWith(STATE_TASK_LEFT | STATE_TASK_RIGHT)) Chord(i);
}

CellIndex FirstWith(CellState bits) {
    const std::vector<CellIndex> cells = CellsWith(bits);
    return cells.empty() ? NO_CELL : cells.front();
}
// A closed, unflagged safe cell that no task of the step is about.
CellIndex ClosedCellWithoutTask() {
    for (CellIndex i = 0; i < theGame.shape.cellCount; ++i)
        if ((theGame.state[std::size_t(i)] & (STATE_OPENED | STATE_FLAG | STATE_QUESTION | STATE_TASK_MASK)) == 0 &&
            theGame.content[std::size_t(i)] != CONTENT_BOMB)
            return i;
    return NO_CELL;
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

// Every position loads and asks only for what a move can do: an open task
// on a safe cell, a flag task on a bomb, a chord whose flags match (a wrong
// one only where a step shows it; too few only on the step that tries it);
// a board to solve alone has no task; every look is said in the text.
TEST_F(TutorialTest, EveryPositionLoadsAndItsTasksArePossible) {
    SetLanguage(0);
    ASSERT_TRUE(ReadTutorialSteps());
    int wrongFlagSteps = 0;
    int solveSteps = 0;
    for (int step = 0; step < TUTORIAL_STEPS; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const auto s = std::size_t(step);
        ASSERT_EQ(hasPosition[s], fs::exists(TutorialPositionPath(step)));
        if (!hasPosition[s]) continue;
        ASSERT_TRUE(LoadGameFromFile(TutorialPositionPath(step)));
        EXPECT_EQ(theGame.mode, MODE_TUTORIAL);
        bool anyTask = false, anyLook = false;
        for (CellIndex i = 0; i < theGame.shape.cellCount; ++i) {
            const CellState st = theGame.state[std::size_t(i)];
            const bool left = (st & STATE_TASK_LEFT) != 0, right = (st & STATE_TASK_RIGHT) != 0;
            if ((st & STATE_TASK_MASK) == 0) continue;
            anyTask = true;
            anyLook = anyLook || (st & STATE_TASK_HOVER) != 0;
            const bool open = (st & STATE_OPENED) != 0;
            const bool bomb = theGame.content[std::size_t(i)] == CONTENT_BOMB;
            if (left && right) {
                ASSERT_TRUE(open);
                EXPECT_NE(st & STATE_TUTORIAL_FRAME, 0) << "a chord on a number the text does not show";
                int32_t flags = 0, flagTasks = 0;
                bool bombBehind = false;
                ForEachInBox(IndexToCoord(i), [&](CellIndex j) {
                    const CellState t = theGame.state[std::size_t(j)];
                    if ((t & STATE_FLAG) != 0) ++flags;
                    if ((t & STATE_TASK_RIGHT) != 0 && (t & STATE_OPENED) == 0) ++flagTasks;
                    if ((t & (STATE_FLAG | STATE_OPENED)) == 0 && theGame.content[std::size_t(j)] == CONTENT_BOMB)
                        bombBehind = true;
                });
                const int32_t number = int16_t(theGame.content[std::size_t(i)]);
                if ((stepFlags[s] & STEP_CHORD_TRY) != 0)
                    EXPECT_LT(flags, number);
                else
                    EXPECT_EQ(flags + flagTasks, number);
                if (bombBehind && flagTasks == 0 && (stepFlags[s] & STEP_CHORD_TRY) == 0) ++wrongFlagSteps;
            } else if (left) {
                EXPECT_FALSE(open);
                EXPECT_EQ(st & (STATE_FLAG | STATE_QUESTION), 0);
                EXPECT_FALSE(bomb);
            } else if (right) {
                EXPECT_FALSE(open);
                if ((st & (STATE_FLAG | STATE_QUESTION)) == 0) {
                    EXPECT_TRUE(bomb) << "a flag on a safe cell";
                }
            } else {
                EXPECT_NE(st & STATE_TUTORIAL_FRAME, 0) << "a look at a cell the text does not show";
            }
        }
        if (anyLook) {
            EXPECT_NE(GetText(FIRST_TUTORIAL_TEXT + step).find("Point at"), std::string::npos) << "a hidden look task";
        }
        if ((stepFlags[s] & STEP_SOLVE_ALONE) != 0) {
            ++solveSteps;
            EXPECT_FALSE(anyTask);
            EXPECT_FALSE(nextEnabled[s]);
            EXPECT_FALSE(IsWon());
        } else {
            EXPECT_EQ(nextEnabled[s], !anyTask);
        }
    }
    EXPECT_EQ(wrongFlagSteps, 1) << "one step shows what a wrong flag does";
    // A 2D board in the basic course, a 3D and a 4D one in the advanced.
    EXPECT_EQ(solveSteps, 3);
    // The end of each course is a text that leads on to the next; the last
    // one's only way on is Close.
    for (int stop : {ADVANCED_TUTORIAL_STEP - 1, TIPS_FOR_PROS_STEP - 1}) {
        EXPECT_FALSE(hasPosition[std::size_t(stop)]);
        EXPECT_TRUE(nextEnabled[std::size_t(stop)]);
    }
    EXPECT_FALSE(nextEnabled[TUTORIAL_STEPS - 1]);
}

// ---------------------------------------------------------------- rules

// The whole tutorial, every task done through the click filter and the
// hover check: no step refuses what it asks for, ">>>" comes once the tasks
// are done, and each part stops where it should.
TEST_F(TutorialTest, EveryStepCanBePlayedThrough) {
    PrepareRules();
    StartTutorial(BASIC_TUTORIAL_STEP);
    for (;;) {
        SCOPED_TRACE("step " + std::to_string(theTutorial.step));
        ASSERT_EQ(theGame.mode, MODE_TUTORIAL);
        EXPECT_EQ(theTutorial.nextEnabled, TutorialTasksDone() && nextEnabled[std::size_t(theTutorial.step)]);
        DoTasks();
        ASSERT_TRUE(boxTexts.empty()) << boxTexts.front();
        for (const TextId refusal :
             {TEXT_NOT_THIS_TASK, TEXT_FEEDBACK_NEEDS_CHORD, TEXT_FEEDBACK_FLAGS_DO_NOT_MATCH, TEXT_FEEDBACK_BOMB,
              TEXT_FEEDBACK_OTHER_BUTTON, TEXT_FEEDBACK_NOT_PROVED, TEXT_FEEDBACK_SHARED_PAIR})
            ASSERT_NE(theTutorial.feedback, GetText(refusal));
        EXPECT_TRUE(TutorialTasksDone());
        if (theTutorial.step == TUTORIAL_STEPS - 1) {
            EXPECT_FALSE(theTutorial.nextEnabled) << "the end of the last course";
            break;
        }
        // The end of a course leads on to the next.
        ASSERT_TRUE(theTutorial.nextEnabled);
        NextTutorialStep();
    }
    EXPECT_EQ(theTutorial.step, TUTORIAL_STEPS - 1);
}

TEST_F(TutorialTest, AdvancedTutorialStartsWithItsPosition) {
    PrepareRules();
    StartTutorial(ADVANCED_TUTORIAL_STEP);
    EXPECT_EQ(theTutorial.step, ADVANCED_TUTORIAL_STEP);
    EXPECT_EQ(theGame.mode, MODE_TUTORIAL);
    const std::vector<CellState> shownState = theGame.state;
    const std::vector<CellContent> shownContent = theGame.content;
    EXPECT_EQ(CurrentTileSize(), 24) << "the tutorial's own tile size";
    ASSERT_TRUE(LoadGameFromFile(TutorialPositionPath(ADVANCED_TUTORIAL_STEP)));
    EXPECT_EQ(shownState, theGame.state);
    EXPECT_EQ(shownContent, theGame.content);
    EXPECT_TRUE(highlightPossibleBombs);
    EXPECT_TRUE(showFrames2D);
}

// A position without tasks on a step whose ">>>" is off: no move on the
// board is taken, the feedback line says so, and no box covers the board.
TEST_F(TutorialTest, StepWithoutTasksRefusesEveryMoveInItsFeedbackLine) {
    PrepareRules();
    fs::copy_file(TutorialPositionPath(0), TutorialPositionPath(5), fs::copy_options::overwrite_existing);
    nextEnabled[5] = false;
    StartTutorial(5);
    EXPECT_FALSE(theTutorial.nextEnabled);
    const std::vector<CellState> before = theGame.state;
    const FieldCounters counters = theGame.counters;
    const CellIndex closed = ClosedCellWithoutTask();
    ASSERT_NE(closed, NO_CELL);
    Left(closed);
    EXPECT_EQ(theTutorial.feedback, GetText(TEXT_NOT_THIS_TASK));
    EXPECT_FALSE(Right(closed)) << "a refused right click goes on to the window";
    EXPECT_TRUE(boxTexts.empty());
    EXPECT_TRUE(hookMessages.empty());
    EXPECT_EQ(theGame.state, before);
    EXPECT_EQ(theGame.counters.closedCount, counters.closedCount);
    EXPECT_EQ(theGame.counters.flagCount, counters.flagCount);
    EXPECT_FALSE(theTutorial.nextEnabled);
    // The next step starts with an empty line.
    nextEnabled[5] = true;
    NextTutorialStep();
    EXPECT_EQ(theTutorial.feedback, "");
}

TEST_F(TutorialTest, PointingDoesTheLookTasksAndOnlyThenEnablesNext) {
    PrepareRules();
    StartTutorial(2);  // looks at the 1 on the top edge and at the empty corner
    EXPECT_FALSE(theTutorial.nextEnabled);
    const std::vector<CellIndex> looks = CellsWith(STATE_TASK_HOVER);
    ASSERT_EQ(looks.size(), 2u);
    // Any other cell is not one of them.
    Point(ClosedCellWithoutTask());
    EXPECT_FALSE(theTutorial.nextEnabled);
    Point(looks[0]);
    EXPECT_EQ(theGame.state[std::size_t(looks[0])] & (STATE_TASK_HOVER | STATE_TUTORIAL_FRAME), 0);
    EXPECT_NE(theGame.state[std::size_t(looks[1])] & STATE_TUTORIAL_FRAME, 0) << "the other look keeps its frame";
    EXPECT_FALSE(theTutorial.nextEnabled);
    EXPECT_EQ(theTutorial.feedback, "");
    Point(looks[1]);
    EXPECT_TRUE(theTutorial.nextEnabled);
    EXPECT_EQ(theTutorial.feedback, GetText(TEXT_FEEDBACK_DONE));
}

// The chord step: single buttons on the number are not a chord, and a
// stray click costs nothing; only a real chord that opens cells does it.
TEST_F(TutorialTest, ChordTaskTakesARealChord) {
    PrepareRules();
    StartTutorial(12);
    const CellIndex number = FirstWith(STATE_TASK_LEFT | STATE_TASK_RIGHT);
    ASSERT_NE(number, NO_CELL);
    const int32_t closed = theGame.counters.closedCount;
    Left(number);
    EXPECT_EQ(theTutorial.feedback, GetText(TEXT_FEEDBACK_NEEDS_CHORD));
    Right(number);
    EXPECT_EQ(theTutorial.feedback, GetText(TEXT_FEEDBACK_NEEDS_CHORD));
    // A stray click on a closed cell, in place of the chord.
    Left(ClosedCellWithoutTask());
    EXPECT_EQ(theTutorial.feedback, GetText(TEXT_FEEDBACK_NEEDS_CHORD));
    EXPECT_EQ(theGame.counters.closedCount, closed);
    EXPECT_FALSE(theTutorial.nextEnabled);
    EXPECT_NE(theGame.state[std::size_t(number)] & STATE_TUTORIAL_FRAME, 0) << "the frame stays until the chord";
    // Right released first, then left: the chord, and the second release is no move.
    pointerCell = number;
    RightButtonDown();
    LeftButtonDown();
    EXPECT_TRUE(RightButtonUp(Aim()));
    LeftButtonUp(Aim());
    EXPECT_LT(theGame.counters.closedCount, closed);
    EXPECT_TRUE(theTutorial.nextEnabled);
    EXPECT_EQ(theTutorial.feedback, GetText(TEXT_FEEDBACK_DONE));
    EXPECT_EQ(theGame.counters.explodedCount, 0);
    EXPECT_TRUE(boxTexts.empty());
}

// Too few flags: the chord opens nothing and says why; the step that tries
// it on purpose takes that, and the next one wants the flag first.
TEST_F(TutorialTest, AChordWithTooFewFlagsOpensNothing) {
    PrepareRules();
    StartTutorial(13);
    ASSERT_NE(stepFlags[13] & STEP_CHORD_TRY, 0);
    const CellIndex number = FirstWith(STATE_TASK_LEFT | STATE_TASK_RIGHT);
    const int32_t closed = theGame.counters.closedCount;
    Chord(number);
    EXPECT_EQ(theGame.counters.closedCount, closed);
    EXPECT_TRUE(theTutorial.nextEnabled);
    EXPECT_EQ(theTutorial.feedback, GetText(TEXT_FEEDBACK_CHORD_TRIED));
    NextTutorialStep();
    Chord(FirstWith(STATE_TASK_LEFT | STATE_TASK_RIGHT));
    EXPECT_EQ(theTutorial.feedback, GetText(TEXT_FEEDBACK_FLAGS_DO_NOT_MATCH));
    EXPECT_EQ(theGame.counters.closedCount, closed);
    EXPECT_FALSE(theTutorial.nextEnabled);
    DoTasks();
    EXPECT_LT(theGame.counters.closedCount, closed);
    EXPECT_TRUE(theTutorial.nextEnabled);
}

// A task is a result: the safe neighbours of a complete number may be
// opened one by one or with one chord on it, and a flag task refuses the
// left button.
TEST_F(TutorialTest, AnyMoveThatDoesTheTaskIsTaken) {
    PrepareRules();
    StartTutorial(8);
    const std::vector<CellIndex> opens = CellsWith(STATE_TASK_LEFT);
    ASSERT_EQ(opens.size(), 2u);
    CellIndex number = NO_CELL;
    for (CellIndex i : CellsWith(STATE_TUTORIAL_FRAME))
        if ((theGame.state[std::size_t(i)] & STATE_TASK_MASK) == 0) number = i;
    ASSERT_NE(number, NO_CELL) << "the 2 is framed without a task of its own";
    for (CellIndex i : opens)
        EXPECT_EQ(theGame.state[std::size_t(i)] & STATE_TUTORIAL_FRAME, 0) << "the answer is not framed";
    Chord(number);
    for (CellIndex i : opens) EXPECT_NE(theGame.state[std::size_t(i)] & STATE_OPENED, 0);
    EXPECT_TRUE(theTutorial.nextEnabled);

    StartTutorial(6);  // the 1's bomb is to be flagged
    const CellIndex bomb = FirstWith(STATE_TASK_RIGHT);
    Left(bomb);
    EXPECT_EQ(theTutorial.feedback, GetText(TEXT_FEEDBACK_OTHER_BUTTON));
    EXPECT_EQ(theGame.counters.explodedCount, 0);
    EXPECT_EQ(theGame.state[std::size_t(bomb)] & STATE_OPENED, 0);
    Right(bomb);
    EXPECT_TRUE(theTutorial.nextEnabled);
}

// The mark cycle round to the flag: the task stays through the plain
// state and is done with the flag.
TEST_F(TutorialTest, TheMarkCycleTaskEndsOnTheFlag) {
    PrepareRules();
    StartTutorial(10);
    const CellIndex cell = FirstWith(STATE_TASK_RIGHT);
    ASSERT_NE(theGame.state[std::size_t(cell)] & STATE_QUESTION, 0);
    Right(cell);
    EXPECT_FALSE(theTutorial.nextEnabled);
    EXPECT_NE(theGame.state[std::size_t(cell)] & STATE_TUTORIAL_FRAME, 0);
    Right(cell);
    EXPECT_NE(theGame.state[std::size_t(cell)] & STATE_FLAG, 0);
    EXPECT_TRUE(theTutorial.nextEnabled);
}

// The step of the wrong flag: the chord trusts it and a bomb goes off,
// with no box but the board's own result later.
TEST_F(TutorialTest, AWrongFlagLetsTheChordOpenABomb) {
    PrepareRules();
    StartTutorial(15);
    Chord(FirstWith(STATE_TASK_LEFT | STATE_TASK_RIGHT));
    EXPECT_EQ(theGame.counters.explodedCount, 1);
    EXPECT_TRUE(theTutorial.nextEnabled);
    EXPECT_EQ(theTutorial.feedback, GetText(TEXT_FEEDBACK_WRONG_FLAG_CHORD));
    EXPECT_TRUE(boxTexts.empty());
}

// The patterns' steps: a click on a cell both framed numbers see says why
// it is not the one, and "Show answer" frames the task with a sentence.
TEST_F(TutorialTest, APatternStepExplainsTheSharedCellsAndItsAnswer) {
    PrepareRules();
    for (const TutorialStep step : {19, 20}) {
        StartTutorial(step);
        SCOPED_TRACE("step " + std::to_string(step));
        const CellIndex extra = FirstWith(step == 19 ? STATE_TASK_LEFT : STATE_TASK_RIGHT);
        ASSERT_NE(extra, NO_CELL);
        // A closed cell in the box of both framed numbers.
        const std::vector<CellIndex> numbers = CellsWith(STATE_OPENED | STATE_TUTORIAL_FRAME);
        ASSERT_EQ(numbers.size(), 2u);
        CellIndex shared = NO_CELL;
        ForEachInBox(IndexToCoord(numbers[0]), [&](CellIndex i) {
            bool seenByBoth = false;
            ForEachInBox(IndexToCoord(numbers[1]), [&](CellIndex k) { seenByBoth = seenByBoth || k == i; });
            if (seenByBoth && i != extra && (theGame.state[std::size_t(i)] & (STATE_OPENED | STATE_FLAG)) == 0)
                shared = i;
        });
        ASSERT_NE(shared, NO_CELL);
        const std::vector<CellState> shown = theGame.state;
        Left(shared);
        EXPECT_EQ(theTutorial.feedback, GetText(TEXT_FEEDBACK_SHARED_PAIR));
        EXPECT_EQ(theGame.state, shown);
        ShowTutorialAnswer();
        EXPECT_EQ(theTutorial.feedback, GetText(TEXT_ANSWER_TASKS));
        EXPECT_NE(theGame.state[std::size_t(extra)] & STATE_TUTORIAL_FRAME, 0);
    }
}

// The literal answer for one cell: does some bomb layout over the closed
// cells next to open numbers agree with every open number and put the
// wanted content on the cell? An exhaustive search, cell by cell, that
// knows the exploded bombs and nothing of the flags.
class ExactSearch {
public:
    ExactSearch() {
        std::vector<int32_t> slotOf(std::size_t(theGame.shape.cellCount), -1);
        for (CellIndex i = 0; i < theGame.shape.cellCount; ++i) {
            const CellState s = theGame.state[std::size_t(i)];
            if ((s & STATE_OPENED) == 0 || (s & STATE_EXPLODED) != 0) continue;
            Number number{int32_t(theGame.content[std::size_t(i)]), {}};
            ForEachInBox(IndexToCoord(i), [&](CellIndex k) {
                const CellState t = theGame.state[std::size_t(k)];
                if ((t & STATE_EXPLODED) != 0) {
                    --number.need;
                } else if ((t & STATE_OPENED) == 0) {
                    if (slotOf[std::size_t(k)] < 0) {
                        slotOf[std::size_t(k)] = int32_t(cells.size());
                        cells.push_back(k);
                        numbersOf.emplace_back();
                    }
                    number.around.push_back(std::size_t(slotOf[std::size_t(k)]));
                }
            });
            for (std::size_t slot : number.around) numbersOf[slot].push_back(numbers.size());
            numbers.push_back(std::move(number));
        }
        slotOfCell = std::move(slotOf);
    }
    // Whether the cell holds the same in every layout: a cell no number
    // sees never does.
    bool Certain(CellIndex cell, bool bomb) {
        const int32_t slot = slotOfCell[std::size_t(cell)];
        if (slot < 0) return false;
        value.assign(cells.size(), -1);
        value[std::size_t(slot)] = bomb ? 0 : 1;  // the other content
        return !Layout(0);
    }

private:
    struct Number {
        int32_t need;
        std::vector<std::size_t> around;  // the slots of its closed cells
    };
    // Whether the slots from next on can be filled so that every number
    // gets exactly its bombs.
    bool Layout(std::size_t next) {
        for (const std::size_t n : NumbersTouched(next))
            if (!StillPossible(numbers[n])) return false;
        if (next == cells.size()) return true;
        if (value[next] >= 0) return Layout(next + 1);
        for (int v : {0, 1}) {
            value[next] = v;
            if (Layout(next + 1)) return true;
        }
        value[next] = -1;
        return false;
    }
    std::vector<std::size_t> NumbersTouched(std::size_t next) const {
        if (next == 0 || next == cells.size()) {
            std::vector<std::size_t> all(numbers.size());
            for (std::size_t n = 0; n < all.size(); ++n) all[n] = n;
            return all;
        }
        return numbersOf[next - 1];
    }
    bool StillPossible(const Number& number) const {
        int32_t bombs = 0, open = 0;
        for (std::size_t slot : number.around) {
            if (value[slot] < 0)
                ++open;
            else
                bombs += value[slot];
        }
        return bombs <= number.need && bombs + open >= number.need;
    }

    std::vector<CellIndex> cells;
    std::vector<std::vector<std::size_t>> numbersOf;
    std::vector<Number> numbers;
    std::vector<int32_t> slotOfCell;
    std::vector<int> value;
};

std::vector<TutorialStep> SolveAloneSteps() {
    std::vector<TutorialStep> steps;
    for (TutorialStep step = 0; step < TUTORIAL_STEPS; ++step)
        if ((stepFlags[std::size_t(step)] & STEP_SOLVE_ALONE) != 0) steps.push_back(step);
    return steps;
}

// A board to solve alone: a guess is refused without a word on what the
// cell holds, "Show answer" frames one sure move, a proved move is taken,
// and the win brings ">>>".
TEST_F(TutorialTest, TheBoardToSolveAloneTakesOnlyProvedMoves) {
    PrepareRules();
    const std::vector<TutorialStep> solve = SolveAloneSteps();
    ASSERT_FALSE(solve.empty());
    ASSERT_LT(solve.front(), ADVANCED_TUTORIAL_STEP) << "the basic course has one";
    // On every board: a guess on a bomb and one on a safe cell that the
    // numbers do not settle get the same answer, and neither is made.
    for (const TutorialStep step : solve) {
        StartTutorial(step);
        EXPECT_TRUE(CellsWith(STATE_TUTORIAL_FRAME).empty()) << "nothing is given away";
        ExactSearch search;
        for (const bool bomb : {true, false}) {
            CellIndex guess = NO_CELL;
            for (CellIndex i = 0; i < theGame.shape.cellCount && guess == NO_CELL; ++i)
                if ((theGame.state[std::size_t(i)] & STATE_OPENED) == 0 &&
                    (theGame.content[std::size_t(i)] == CONTENT_BOMB) == bomb && !search.Certain(i, false) &&
                    !search.Certain(i, true))
                    guess = i;
            ASSERT_NE(guess, NO_CELL) << "step " << step << ", a guess on a bomb: " << bomb;
            const std::vector<CellState> shown = theGame.state;
            Left(guess);
            EXPECT_EQ(theTutorial.feedback, GetText(TEXT_FEEDBACK_NOT_PROVED)) << step << " " << bomb;
            Right(guess);
            EXPECT_EQ(theTutorial.feedback, GetText(TEXT_FEEDBACK_NOT_PROVED)) << step << " " << bomb;
            EXPECT_EQ(theGame.state, shown) << step << " " << bomb;
        }
    }
    StartTutorial(solve.front());
    EXPECT_EQ(theGame.counters.explodedCount, 0);
    const std::optional<SureMove> move = FindSureMove();
    ASSERT_TRUE(move.has_value());
    ShowTutorialAnswer();
    for (CellIndex i : move->cells) EXPECT_NE(theGame.state[std::size_t(i)] & STATE_TUTORIAL_FRAME, 0);
    for (CellIndex i : move->clues) EXPECT_NE(theGame.state[std::size_t(i)] & STATE_TUTORIAL_FRAME, 0);
    EXPECT_EQ(theTutorial.feedback, GetText(move->bombs ? TEXT_ANSWER_BOMBS : TEXT_ANSWER_SAFE));
    EXPECT_FALSE(theTutorial.nextEnabled);
    // The first move after it takes the answer's frames away.
    move->bombs ? void(Right(move->cells[0])) : Left(move->cells[0]);
    EXPECT_TRUE(CellsWith(STATE_TUTORIAL_FRAME).empty());
    EXPECT_EQ(theTutorial.feedback, "");
    DoTasks();
    EXPECT_TRUE(IsWon());
    EXPECT_TRUE(theTutorial.nextEnabled);
    EXPECT_EQ(theTutorial.feedback, GetText(TEXT_FEEDBACK_SOLVED));
    EXPECT_EQ(hookMessages.size(), 1u) << "the result of the board";
}

// The steps about the status line are tasks with the line shown. Where the
// answer comes from the bombs left, every other closed cell, bomb or not,
// is refused alike with "count again" and stays as it was; elsewhere the
// task's flag shows in the line's count at once.
TEST_F(TutorialTest, TheStatusLineStepsAreTasksOnTheCountsShown) {
    PrepareRules();
    int countSteps = 0, flagSteps = 0;
    for (TutorialStep step = 0; step < TUTORIAL_STEPS; ++step) {
        const TutorialStepFlags flags = stepFlags[std::size_t(step)];
        if ((flags & STEP_SHOWS_STATUS) == 0 || (flags & STEP_SOLVE_ALONE) != 0) continue;
        SCOPED_TRACE("step " + std::to_string(step));
        StartTutorial(step);
        EXPECT_TRUE(theView.statusShownInTutorial);
        ASSERT_FALSE(TutorialTasksDone()) << "a text to read only";
        if ((flags & STEP_COUNT_TASK) != 0) {
            ++countSteps;
            for (const bool bomb : {true, false}) {
                CellIndex wrong = NO_CELL;
                for (CellIndex i = 0; i < theGame.shape.cellCount && wrong == NO_CELL; ++i)
                    if ((theGame.state[std::size_t(i)] & (STATE_OPENED | STATE_FLAG | STATE_TASK_MASK)) == 0 &&
                        (theGame.content[std::size_t(i)] == CONTENT_BOMB) == bomb)
                        wrong = i;
                ASSERT_NE(wrong, NO_CELL) << "a closed cell that is not the answer, a bomb: " << bomb;
                const std::vector<CellState> shown = theGame.state;
                Left(wrong);
                EXPECT_EQ(theTutorial.feedback, GetText(TEXT_FEEDBACK_COUNT_AGAIN)) << bomb;
                Right(wrong);
                EXPECT_EQ(theTutorial.feedback, GetText(TEXT_FEEDBACK_COUNT_AGAIN)) << bomb;
                EXPECT_EQ(theGame.state, shown) << bomb;
            }
            EXPECT_EQ(theGame.counters.explodedCount, 1);
        } else {
            ++flagSteps;
            const int32_t flagsBefore = theGame.counters.flagCount;
            const std::string lineBefore = StatusText();
            DoTasks();
            EXPECT_EQ(theGame.counters.flagCount, flagsBefore + 1);
            EXPECT_NE(StatusText(), lineBefore);
        }
        DoTasks();
        EXPECT_TRUE(TutorialTasksDone());
        EXPECT_TRUE(theTutorial.nextEnabled);
        EXPECT_EQ(theTutorial.feedback, GetText(TEXT_FEEDBACK_DONE));
    }
    EXPECT_EQ(flagSteps, 1) << "the basic course's";
    EXPECT_EQ(countSteps, 1) << "the pros' count";
}

// At every position of a play-through of each board to solve alone, the
// judge is asked to open and to flag every closed cell: it takes exactly
// the moves the exact search proves.
TEST_F(TutorialTest, TheJudgeTakesExactlyTheMovesTheNumbersProve) {
    PrepareRules();
    const std::vector<TutorialStep> steps = SolveAloneSteps();
    EXPECT_EQ(steps.size(), 3u) << "a 2D board, a 3D and a 4D one";
    for (const TutorialStep step : steps) {
        StartTutorial(step);
        int position = 0, proved = 0, refused = 0;
        for (; !IsWon(); ++position) {
            SCOPED_TRACE("step " + std::to_string(step) + ", position " + std::to_string(position));
            ExactSearch search;
            const std::vector<CellState> before = theGame.state;
            for (CellIndex i = 0; i < theGame.shape.cellCount; ++i) {
                const CellState s = before[std::size_t(i)];
                if ((s & STATE_OPENED) != 0) continue;
                const bool safe = search.Certain(i, false), bomb = search.Certain(i, true);
                EXPECT_EQ(TutorialJudgesMove(i, MoveKind::Open, before), safe) << "open " << i;
                if ((s & STATE_FLAG) == 0) {
                    theGame.state[std::size_t(i)] = CellState(s | STATE_FLAG);
                    EXPECT_EQ(TutorialJudgesMove(i, MoveKind::Mark, before), bomb) << "flag " << i;
                    theGame.state[std::size_t(i)] = s;
                }
                (safe || bomb ? proved : refused) += 1;
            }
            const std::optional<SureMove> move = FindSureMove();
            ASSERT_TRUE(move.has_value()) << "the taught rules go on to the win";
            for (CellIndex i : move->cells) move->bombs ? void(Right(i)) : Left(i);
        }
        EXPECT_GT(position, 2) << "a board of several moves";
        EXPECT_GT(proved, 0);
        EXPECT_GT(refused, 0);
    }
}

// Enter and Escape in the main window while a course runs: Enter is ">>>"
// where it may be pressed; Escape closes the tutorial and brings back the
// game played before it, at any step and at the last one.
TEST_F(TutorialTest, MainWindowKeysDuringACourse) {
    PrepareRules();
    for (const TutorialStep closeAt : {TutorialStep(1), TutorialStep(TUTORIAL_STEPS - 1)}) {
        SCOPED_TRACE("closed at step " + std::to_string(closeAt));
        CreateLevel(startupLevel);
        Left(CellsWith(0).front());  // the game is one with a move
        const std::vector<CellContent> contentBefore = theGame.content;
        const std::vector<CellState> stateBefore = theGame.state;
        const GameMode modeBefore = theGame.mode;
        StartTutorial(closeAt == 1 ? BASIC_TUTORIAL_STEP : TIPS_FOR_PROS_STEP);
        HandleKeyDown(KeyPress{Key::Enter});
        EXPECT_EQ(theTutorial.step, closeAt == 1 ? 1 : TIPS_FOR_PROS_STEP + 1);
        if (closeAt != 1) {
            theTutorial.step = TUTORIAL_STEPS - 2;
            NextTutorialStep();
            EXPECT_EQ(theTutorial.step, TUTORIAL_STEPS - 1);
            EXPECT_FALSE(theTutorial.nextEnabled) << "no course after the last";
            HandleKeyDown(KeyPress{Key::Enter});
            EXPECT_EQ(theTutorial.step, TUTORIAL_STEPS - 1);
        }
        HandleKeyDown(KeyPress{Key::Escape});
        EXPECT_FALSE(ShutdownDone()) << "Escape does not end the program during a course";
        EXPECT_EQ(theTutorial.window, 0);
        EXPECT_EQ(theGame.mode, modeBefore);
        EXPECT_EQ(theGame.content, contentBefore);
        EXPECT_EQ(theGame.state, stateBefore);
        EXPECT_TRUE(TutorialTasksDone());
    }
}

// The end of each course offers the next one; "<<<" brings back the board
// of the step before, within a course only.
TEST_F(TutorialTest, CourseEndsLeadOnAndBackRestoresTheBoard) {
    PrepareRules();
    StartTutorial(ADVANCED_TUTORIAL_STEP - 1);
    EXPECT_TRUE(theTutorial.nextEnabled) << "the basic course's end leads on";
    NextTutorialStep();
    EXPECT_EQ(theTutorial.step, ADVANCED_TUTORIAL_STEP);
    PreviousTutorialStep();
    EXPECT_EQ(theTutorial.step, ADVANCED_TUTORIAL_STEP) << "no way back into another course";
    // Step 34 flags a bomb, step 35 opens cells: back on 34, its task waits
    // again on its own board.
    StartTutorial(34);
    const std::vector<CellState> shown = theGame.state;
    DoTasks();
    NextTutorialStep();
    DoTasks();
    EXPECT_NE(theGame.state, shown);
    PreviousTutorialStep();
    EXPECT_EQ(theTutorial.step, 34);
    EXPECT_EQ(theGame.state, shown);
    EXPECT_FALSE(theTutorial.nextEnabled);
}

TEST_F(TutorialTest, MissingPositionEndsTheTutorialAfterTheLoadMessage) {
    PrepareRules();
    fs::remove(TutorialPositionPath(ADVANCED_TUTORIAL_STEP));
    const FieldShape shape = theGame.shape;
    StartTutorial(ADVANCED_TUTORIAL_STEP);
    // The saved-game reader reports through the hooks; the shell shows it.
    ASSERT_EQ(hookMessages.size(), 1u);
    EXPECT_EQ(hookMessages[0], GetText(TEXT_LOAD_FAILED));
    EXPECT_TRUE(boxTexts.empty());
    EXPECT_EQ(theGame.mode, MODE_PLAY);
    EXPECT_EQ(theTutorial.step, 0);
    EXPECT_EQ(theGame.shape.sizes, shape.sizes) << "a fresh level of the field shown before";
}

TEST_F(TutorialTest, ANewLevelLeavesTheTutorial) {
    PrepareRules();
    StartTutorial(BASIC_TUTORIAL_STEP);
    CreateLevel(presetLevels[0].spec);
    EXPECT_EQ(theGame.mode, MODE_PLAY);
    EXPECT_EQ(theTutorial.window, 0);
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
            if (b->text() == "<<<") return dialog;
    }
    return nullptr;
}
// The buttons in template order: "<<<", "Show answer", "Close", ">>>".
QPushButton* Button(QDialog* window, int place) {
    const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
    return buttons.size() == 4 ? buttons[place] : nullptr;
}
QPushButton* NextButton(QDialog* window) { return Button(window, 3); }
// The step text comes first, the feedback line below it, then the progress.
QLabel* StepLabel(QDialog* window) { return window->findChild<QLabel*>(); }
QLabel* FeedbackLabel(QDialog* window) {
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    return labels.size() == 3 ? labels[1] : nullptr;
}
QLabel* ProgressLabel(QDialog* window) {
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    return labels.size() == 3 ? labels[2] : nullptr;
}
// A one-line text in a label or on a button stays whole.
void ExpectFits(QWidget* widget, const std::string& text, const std::string& where) {
    const QFontMetrics metrics(widget->font());
    const int room = widget->contentsRect().width() - (qobject_cast<QPushButton*>(widget) ? 8 : 0);
    EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(text)), room) << where << ": " << text;
}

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
        const std::vector<CellContent> contentBefore = theGame.content;
        const std::vector<CellState> stateBefore = theGame.state;
        ClickMenuItem(0, GetText(6), GetText(5));
        QDialog* window = TutorialWindow();
        if (!window) Abandon("no tutorial window");
        EXPECT_EQ(theGame.mode, MODE_TUTORIAL);
        EXPECT_EQ(StepLabel(window)->text().toStdString(), GetText(FIRST_TUTORIAL_TEXT));
        EXPECT_TRUE(NextButton(window)->isEnabled());
        const ScreenRect main = MainWindowRect();
        EXPECT_EQ(window->frameGeometry().left(), main.left);
        EXPECT_EQ(window->frameGeometry().top(), main.bottom);
        EXPECT_TRUE(IsCommandChecked(CMD_HIGHLIGHT_POSSIBLE_BOMBS));
        EXPECT_TRUE(IsCommandChecked(CMD_FRAMES_2D));

        // Every step text fits the window's text field, every feedback line
        // its line, in every language.
        QLabel* label = StepLabel(window);
        QLabel* feedback = FeedbackLabel(window);
        ASSERT_NE(feedback, nullptr);
        for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
            SetLanguage(lang);
            for (int step = 0; step < TUTORIAL_STEPS; ++step) {
                label->setText(QString::fromStdString(GetText(FIRST_TUTORIAL_TEXT + step)));
                EXPECT_LE(label->heightForWidth(label->width()), label->height())
                    << "language " << lang << ", step " << step << " is cut off";
            }
            for (TextId id :
                 {TEXT_NOT_THIS_TASK, TEXT_FEEDBACK_NEEDS_CHORD, TEXT_FEEDBACK_FLAGS_DO_NOT_MATCH, TEXT_FEEDBACK_BOMB,
                  TEXT_FEEDBACK_OTHER_BUTTON, TEXT_FEEDBACK_DONE, TEXT_FEEDBACK_CHORD_TRIED, TEXT_FEEDBACK_SOLVED,
                  TEXT_ANSWER_BOMBS, TEXT_ANSWER_SAFE, TEXT_FEEDBACK_NOT_PROVED, TEXT_FEEDBACK_WRONG_FLAG_CHORD,
                  TEXT_FEEDBACK_SHARED_PAIR, TEXT_ANSWER_TASKS, TEXT_FEEDBACK_COUNT_AGAIN}) {
                feedback->setText(QString::fromStdString(GetText(id)));
                EXPECT_LE(feedback->heightForWidth(feedback->width()), feedback->height())
                    << "language " << lang << ", feedback " << id << " is cut off";
            }
            const std::string where = "language " + std::to_string(lang);
            ExpectFits(Button(window, 1), GetText(TEXT_SHOW_ANSWER), where);
            ExpectFits(Button(window, 2), GetText(TEXT_CLOSE_TUTORIAL), where);
            ExpectFits(NextButton(window), GetText(TEXT_NEXT_COURSE), where);
            std::string widest = GetText(TEXT_STEP_OF);
            for (const char* number : {"42", "42"}) widest.replace(widest.find("%d"), 2, number);
            ExpectFits(ProgressLabel(window), widest, where);
        }
        SetLanguage(0);
        label->setText(QString::fromStdString(GetText(FIRST_TUTORIAL_TEXT)));
        feedback->setText("");
        EXPECT_EQ(ProgressLabel(window)->text().toStdString(), "Step 1 of 30");
        EXPECT_FALSE(Button(window, 0)->isEnabled()) << "no step before the first";

        qt_test::stage = ">>>";
        QTest::mouseClick(NextButton(window), Qt::LeftButton);
        EXPECT_EQ(theTutorial.step, 1);
        QTest::keyClick(window, Qt::Key_Return);
        EXPECT_EQ(theTutorial.step, 2);
        EXPECT_EQ(StepLabel(window)->text().toStdString(), GetText(FIRST_TUTORIAL_TEXT + 2));
        EXPECT_FALSE(NextButton(window)->isEnabled()) << "step 2 waits for a look";
        // Enter does not skip a step that waits, here or in the main window.
        QTest::keyClick(window, Qt::Key_Return);
        QTest::keyClick(GameWindow(), Qt::Key_Return);
        EXPECT_EQ(theTutorial.step, 2);
        // "<<<" goes back to the board of step 1, and on again.
        QTest::mouseClick(Button(window, 0), Qt::LeftButton);
        EXPECT_EQ(theTutorial.step, 1);
        EXPECT_EQ(ProgressLabel(window)->text().toStdString(), "Step 2 of 30");
        QTest::keyClick(GameWindow(), Qt::Key_Return);
        EXPECT_EQ(theTutorial.step, 2);

        qt_test::stage = "look";
        const std::vector<CellIndex> looks = CellsWith(STATE_TASK_HOVER);
        ASSERT_EQ(looks.size(), 2u);
        const int32_t tile = CurrentTileSize();
        for (const CellIndex look : looks) {
            const auto cell = std::size_t(look);
            HandleMouseMove(theView.layout.cellX[cell] + tile / 2 - theView.fit.scrollX,
                            theView.layout.cellY[cell] + tile / 2 - theView.fit.scrollY);
            EXPECT_EQ(theView.hoveredCell, look);
        }
        EXPECT_TRUE(NextButton(window)->isEnabled());
        EXPECT_EQ(FeedbackLabel(window)->text().toStdString(), GetText(TEXT_FEEDBACK_DONE));
        // The board has the keyboard after the pointer's work: Enter there
        // is ">>>" too.
        QTest::keyClick(GameWindow(), Qt::Key_Return);
        EXPECT_EQ(theTutorial.step, 3);

        // The tutorial draws at 24 pixels until the player picks a size.
        EXPECT_EQ(CurrentTileSize(), 24);
        EXPECT_TRUE(IsCommandChecked(CMD_TILE_SIZE_24));
        // Even the size already stored for 2D fields, picked again, takes over.
        theView.tileChoiceByDims[2] = 3;
        HandleCommand(CMD_TILE_SIZE_12);
        EXPECT_EQ(CurrentTileSize(), 12);
        EXPECT_TRUE(IsCommandChecked(CMD_TILE_SIZE_12));
        EXPECT_FALSE(IsCommandChecked(CMD_TILE_SIZE_24));

        // A language switch gives the window the step's new text.
        qt_test::stage = "language";
        HandleCommand(CMD_LANGUAGE_GERMAN);
        EXPECT_EQ(StepLabel(window)->text().toStdString(), GetText(FIRST_TUTORIAL_TEXT + 3));
        HandleCommand(CMD_LANGUAGE_ENGLISH);

        // Help > How to play: the whole page is on screen in every language.
        qt_test::stage = "help";
        for (const int lang : {1, 2, 3, 0}) {
            HandleCommand(CMD_LANGUAGE_ENGLISH + lang);
            bool seen = false;
            qt_test::WhenModal([&seen](QWidget* page) {
                QLabel* text = page->findChild<QLabel*>();
                ASSERT_NE(text, nullptr);
                EXPECT_NE(text->text().toStdString().find(GetText(LAST_HELP_TEXT)), std::string::npos);
                EXPECT_LE(text->heightForWidth(text->width()), text->height()) << "the help page is cut off";
                seen = true;
                QTest::keyClick(page, Qt::Key_Escape);
            });
            ClickMenuItem(2, GetText(TEXT_HOW_TO_PLAY));
            EXPECT_TRUE(seen) << "language " << lang;
        }

        // Escape in the main window closes the tutorial, and the game played
        // before it is back; the program goes on.
        qt_test::stage = "escape";
        QTest::keyClick(GameWindow(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(ShutdownDone());
        EXPECT_EQ(theTutorial.window, 0);
        EXPECT_EQ(TutorialWindow(), nullptr);
        EXPECT_EQ(theGame.mode, MODE_PLAY);
        EXPECT_EQ(theGame.content, contentBefore);
        EXPECT_EQ(theGame.state, stateBefore);

        qt_test::stage = "level";
        ClickMenuItem(0, GetText(6), GetText(5));
        ASSERT_NE(TutorialWindow(), nullptr);
        HandleCommand(CMD_LEVEL_2D_EASY);
        QApplication::processEvents();
        EXPECT_EQ(theGame.mode, MODE_PLAY);
        EXPECT_EQ(theTutorial.window, 0);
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
