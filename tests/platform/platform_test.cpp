// The desktop layer on Qt without a display: the lock around every event,
// the main window's events, the menu bar, boxes and dialogs answered from
// timers, text on the paint surface and the bitmap resources.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/dispatch_lock.h"
#include "platform/platform.h"
#include "platform/qt/qt_internal.h"
#include "tests/platform/qt_test_support.h"

namespace {

// ---------------------------------------------------------------- recorders

struct Recorded {
    std::vector<int> commands;
    std::vector<KeyPress> keys;
    std::u32string characters;
    std::vector<std::string> buttons;  // "down L 10 20"
    std::vector<size_t> inputReports;  // how many buttons were recorded at each report
    int closeRequests = 0;
    int moves = 0;
    int paints = 0;
    int paintWidth = 0;
    int paintHeight = 0;
    int mouseX = -1;
    int mouseY = -1;
    // Takes the value of creating when the created handler runs, so it ends up true only if that
    // handler ran before CreateMainWindow returned.
    bool createdBeforeReturn = false;
};
// One record shared by the tests of this process, as they share one window. Nothing resets it
// between tests, so a test clears the vectors it compares or notes a counter first and checks the
// difference.
Recorded rec;
// True only while main is inside CreateMainWindow; the created handler copies it into rec.
bool creating = false;

const char* ButtonName(MouseButton b) { return b == MouseButton::Left ? "L" : b == MouseButton::Right ? "R" : "M"; }

// The handlers are matched by position, so their order here must follow the members of
// MainWindowHandlers. They have no captures and reach the tests through the global rec. The paint
// handler fills the surface with opaque 0xFF808080, the value the drawing tests look for in the
// window's pixels.
const MainWindowHandlers recorders = {
    [] { rec.createdBeforeReturn = creating; },
    [](PaintSurface& s) {
        ++rec.paints;
        rec.paintWidth = s.width;
        rec.paintHeight = s.height;
        // Rows lie stride pixels apart, which may be more than width, so the index is built from
        // stride while the loop stops at width.
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) s.pixels[y * s.stride + x] = 0xFF808080u;
    },
    [] { ++rec.moves; },
    [] { ++rec.closeRequests; },
    [](KeyPress press) { rec.keys.push_back(press); },
    [](char32_t ch) { rec.characters.push_back(ch); },
    [](int id) { rec.commands.push_back(id); },
    [](int32_t x, int32_t y) {
        rec.mouseX = x;
        rec.mouseY = y;
    },
    [](MouseButton b, int32_t x, int32_t y) {
        rec.buttons.push_back(std::string("down ") + ButtonName(b) + " " + std::to_string(x) + " " + std::to_string(y));
    },
    [](MouseButton b, int32_t x, int32_t y) {
        rec.buttons.push_back(std::string("up ") + ButtonName(b) + " " + std::to_string(x) + " " + std::to_string(y));
    },
    [] { rec.inputReports.push_back(rec.buttons.size()); },
    nullptr,
};

// Each entry starts with its depth, and the tests address the result by position: File, View and
// Info are 0, 1 and 2 on the bar. The separator counts as a place, so inside File the submenu More
// is at 2, not 1. Info is a command at depth 0 and becomes the information item, reachable as
// command 300 and as position 2.
const MenuEntry testMenu[] = {
    {0, "File", 0, false},  {1, "Open", 101, false}, {1, nullptr, 0, false}, {1, "More", 0, false},
    {2, "Deep", 102, true}, {0, "View", 0, false},   {1, "Grid", 201, true}, {0, "Info", 300, false},
};

using qt_test::ClickButton;
using qt_test::Later;
using qt_test::WhenModal;

// A borrowed pointer: platform.window keeps the ownership.
MainWindow* Window() { return platform.window.get(); }

// ---------------------------------------------------------------- lock

TEST(Lock, HeldForTheWholeHandlingOfAnEvent) {
    // Starts at -1, meaning not tried, so the 0 expected below can only come from a real refusal.
    std::atomic<int> otherGotIt{-1};
    auto tryFromOtherThread = [&] {
        // The try has to come from another thread. The thread that holds a lock learns nothing by
        // trying it again: a recursive mutex would let it in, and for a plain one the try is
        // undefined.
        std::thread other([&] {
            const bool got = DispatchLock().try_lock();
            if (got) DispatchLock().unlock();
            otherGotIt = got ? 1 : 0;
        });
        // Joining here keeps the event's handler running until the try is over, so the answer
        // belongs to the time of the handling.
        other.join();
    };
    bool ran = false;
    Later(0, [&] {
        tryFromOtherThread();
        ran = true;
    });
    // Handles events until the timer has run or the macro's time is up; without it the Later
    // callback would not get its turn.
    QTRY_VERIFY(ran);
    EXPECT_EQ(otherGotIt.load(), 0) << "a timer event ran without the lock";
    // Between events the lock is free.
    tryFromOtherThread();
    // The same try now succeeds, which shows that the refusal above came from the event being
    // handled and not from a lock that is held for good.
    EXPECT_EQ(otherGotIt.load(), 1);
}

TEST(Lock, NestedModalLoopKeepsIt) {
    std::atomic<int> otherGotIt{-1};
    // Set up before the box opens, because ShowMessageBox returns only once the box is closed; the
    // try and the click must therefore happen inside the box's own loop.
    WhenModal([&](QWidget* box) {
        std::thread other([&] {
            const bool got = DispatchLock().try_lock();
            if (got) DispatchLock().unlock();
            otherGotIt = got ? 1 : 0;
        });
        other.join();
        // Ends the nested loop. ShowMessageBox then returns inside the timer event and done is
        // set.
        ClickButton(box, "OK");
    });
    // Opened inside a handled event, as the game does.
    bool done = false;
    Later(0, [&] {
        ShowMessageBox("t", "x");
        done = true;
    });
    QTRY_VERIFY(done);
    EXPECT_EQ(otherGotIt.load(), 0);
}

// ---------------------------------------------------------------- wake timer

int wakes = 0;
// Wakes are counted in a global because the callbacks given to ArmWakeTimer here are a plain
// function and a lambda without captures.
void CountWake() { ++wakes; }

// The main loop until the step quits it; bounded, so a missing wake fails.
void RunLoopFor(int ms) {
    // The quit is scheduled before the loop starts, as RunMessageLoop does not come back until
    // something quits it.
    Later(ms, [] { QuitMessageLoop(0); });
    RunMessageLoop();
}

TEST(WakeTimer, RunsOnceFromTheMainLoopOnly) {
    wakes = 0;
    // Due at once, so the 50 ms of event handling that follow are ample time for it to fire. That
    // it does not shows that qWait's loop is not taken for the main loop.
    ArmWakeTimer(0, CountWake);
    // Events handled outside the main loop (start-up's boxes) leave it kept.
    QTest::qWait(50);
    EXPECT_EQ(wakes, 0);
    // The wake kept from before runs now, without being armed again.
    RunLoopFor(100);
    EXPECT_EQ(wakes, 1);
    RunLoopFor(50);
    EXPECT_EQ(wakes, 1) << "a wake runs once";
}

TEST(WakeTimer, WaitsWhileAModalBoxIsOpenAndRunsAfterIt) {
    wakes = 0;
    // The -1 tells a sample that was not taken from a count of zero wakes.
    int whileOpen = -1;
    WhenModal([&](QWidget* box) {
        // The box stays open for 100 ms, far longer than the 5 ms of the wake, before the count is
        // read. The pointer box is captured by value because it is a parameter of the outer
        // callback, which has returned by the time this one runs.
        Later(100, [&, box] {
            whileOpen = wakes;
            ClickButton(box, "OK");
        });
    });
    // The wake is armed before the box is shown, since ShowMessageBox blocks and a later line
    // would run only after the box had closed.
    Later(0, [] {
        ArmWakeTimer(5, CountWake);
        ShowMessageBox("t", "x");
    });
    // Long enough for the box's 100 ms and for the held wake to run afterwards, before the loop is
    // quit.
    RunLoopFor(600);
    EXPECT_EQ(whileOpen, 0);
    EXPECT_EQ(wakes, 1);
}

TEST(WakeTimer, ArmingAgainReplacesAndCancelStops) {
    wakes = 0;
    Later(0, [] {
        // Adds 100 instead of 1, so the total names the culprit: 1 means only the second wake ran,
        // 101 that both did, 100 that only the replaced one did.
        ArmWakeTimer(10, [] { wakes += 100; });
        ArmWakeTimer(20, CountWake);
    });
    RunLoopFor(150);
    EXPECT_EQ(wakes, 1);
    Later(0, [] {
        ArmWakeTimer(10, CountWake);
        CancelWakeTimer();
    });
    RunLoopFor(100);
    // Still the 1 from the first half: the cancelled wake added nothing.
    EXPECT_EQ(wakes, 1);
}

// ---------------------------------------------------------------- window

TEST(MainWindowEvents, CreatedRanInsideCreation) {
    // Checked here although it happened in main, before the first test: the created handler must
    // run during CreateMainWindow, not from a later event.
    EXPECT_TRUE(rec.createdBeforeReturn);
    EXPECT_EQ(Window()->windowTitle(), "Test title");
    EXPECT_FALSE(Window()->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(Window()->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(Window()->menuBar()->isNativeMenuBar());
}

TEST(MainWindowEvents, CloseBoxAsksAndTheWindowStays) {
    // Other tests may have asked to close before, so only the increase counts.
    const int before = rec.closeRequests;
    Window()->close();
    EXPECT_EQ(rec.closeRequests, before + 1);
    EXPECT_TRUE(Window()->isVisible());
}

TEST(MainWindowEvents, KeysAndCharacters) {
    rec.keys.clear();
    rec.characters.clear();
    // Five clicks give four entries in rec.keys, as the lone Shift adds none. A keyClick is a
    // press and a release, and the release adds no entry either.
    QTest::keyClick(Window()->board, Qt::Key_Escape);
    QTest::keyClick(Window()->board, Qt::Key_L);
    QTest::keyClick(Window()->board, Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::keyClick(Window()->board, Qt::Key_Up, Qt::AltModifier);
    QTest::keyClick(Window()->board, Qt::Key_Shift);  // a modifier alone is no key of the game
    // The three flags after the key are Shift, Control and Alt in that order, as the Left and Up
    // clicks above show.
    const std::vector<KeyPress> expected{
        {Key::Escape}, {LetterKey('L')}, {Key::Left, true, true, false}, {Key::Up, false, false, true}};
    EXPECT_EQ(rec.keys, expected);
    // Asks only that the l arrived as a character of its own, besides the key press; what else the
    // other keys put into the string is left open.
    EXPECT_NE(rec.characters.find(U'l'), std::u32string::npos);
}

// Every toolkit key the game knows has its own code.
TEST(MainWindowEvents, ToolkitKeysAsTheGameNamesThem) {
    struct Case {
        int qtKey;
        Key key;
    };
    // Several toolkit keys share one game key: Return and the keypad's Enter, Tab and Backtab,
    // Plus and Equal, Minus and Underscore. F12 is the last function key with a code, so F13 gives
    // Unknown, as do modifiers alone and a key such as Exclam.
    const Case cases[] = {
        {Qt::Key_Escape, Key::Escape},
        {Qt::Key_Return, Key::Enter},
        {Qt::Key_Enter, Key::Enter},
        {Qt::Key_Space, Key::Space},
        {Qt::Key_Tab, Key::Tab},
        {Qt::Key_Backtab, Key::Tab},
        {Qt::Key_Backspace, Key::Backspace},
        {Qt::Key_Insert, Key::Insert},
        {Qt::Key_Delete, Key::Delete},
        {Qt::Key_Left, Key::Left},
        {Qt::Key_Right, Key::Right},
        {Qt::Key_Up, Key::Up},
        {Qt::Key_Down, Key::Down},
        {Qt::Key_PageUp, Key::PageUp},
        {Qt::Key_PageDown, Key::PageDown},
        {Qt::Key_Home, Key::Home},
        {Qt::Key_End, Key::End},
        {Qt::Key_Plus, Key::Plus},
        {Qt::Key_Equal, Key::Plus},
        {Qt::Key_Minus, Key::Minus},
        {Qt::Key_Underscore, Key::Minus},
        {Qt::Key_F1, Key::F1},
        {Qt::Key_F2, FunctionKey(2)},
        {Qt::Key_F12, Key::F12},
        {Qt::Key_0, Key::Digit0},
        {Qt::Key_9, Key::Digit9},
        {Qt::Key_A, Key::A},
        {Qt::Key_S, LetterKey('S')},
        {Qt::Key_Z, Key::Z},
        {Qt::Key_F13, Key::Unknown},
        {Qt::Key_Shift, Key::Unknown},
        {Qt::Key_Control, Key::Unknown},
        {Qt::Key_Exclam, Key::Unknown},
    };
    // The toolkit's code is printed in hexadecimal on failure, the form in which Qt's headers list
    // its keys.
    for (const Case& c : cases) EXPECT_EQ(GameKey(c.qtKey), c.key) << std::hex << c.qtKey;
}

TEST(MainWindowEvents, MouseInClientCoordinates) {
    rec.buttons.clear();
    QWidget* board = Window()->board;
    QTest::mousePress(board, Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseRelease(board, Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseClick(board, Qt::RightButton, {}, QPoint(3, 4));
    // Pressed without a release, so the list compared next ends in "down M 5 6". The release
    // follows after the check and leaves no button held for the rest of the test.
    QTest::mousePress(board, Qt::MiddleButton, {}, QPoint(5, 6));
    EXPECT_EQ(rec.buttons,
              (std::vector<std::string>{"down L 10 20", "up L 10 20", "down R 3 4", "up R 3 4", "down M 5 6"}));
    QTest::mouseRelease(board, Qt::MiddleButton, {}, QPoint(5, 6));
    // A double click is a second press.
    rec.buttons.clear();
    QTest::mouseClick(board, Qt::LeftButton, {}, QPoint(7, 8));
    // The double click is built by hand and sent directly, so it reaches the board before
    // sendEvent returns. The event lives on the stack, which sendEvent allows because it does not
    // take ownership, unlike postEvent.
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(7, 8), board->mapToGlobal(QPointF(7, 8)), Qt::LeftButton,
                       Qt::LeftButton, {});
    QApplication::sendEvent(board, &second);
    QTest::mouseRelease(board, Qt::LeftButton, {}, QPoint(7, 8));
    // One press comes from the mouseClick, the other from the double-click event; without the
    // translation of the latter the count would be 1.
    EXPECT_EQ(std::count(rec.buttons.begin(), rec.buttons.end(), "down L 7 8"), 2);
    // A move with no button held. The recorded position starts at -1, -1, so 11 and 12 can only
    // come from a delivered move.
    QMouseEvent move(QEvent::MouseMove, QPointF(11, 12), board->mapToGlobal(QPointF(11, 12)), Qt::NoButton, {}, {});
    QApplication::sendEvent(board, &move);
    EXPECT_EQ(rec.mouseX, 11);
    EXPECT_EQ(rec.mouseY, 12);
}

// The shell paints at once after input that changed something: the report
// comes after the handler, for every press and release, and not for paints.
TEST(MainWindowEvents, EachInputIsReportedAfterItsHandler) {
    QWidget* board = Window()->board;
    rec.buttons.clear();
    rec.inputReports.clear();
    QTest::mouseClick(board, Qt::LeftButton, {}, QPoint(4, 5));
    ASSERT_EQ(rec.buttons.size(), 2u);
    // A report of 1 was made after the press was recorded and before the release was. If reports
    // came ahead of their handlers, a click would give 0 and 1, and the check for a last report of
    // 2 would fail.
    EXPECT_NE(std::find(rec.inputReports.begin(), rec.inputReports.end(), 1u), rec.inputReports.end());
    EXPECT_EQ(rec.inputReports.back(), 2u);
    rec.inputReports.clear();
    // repaint() paints before it returns, so a report caused by painting would already be in the
    // list when it is checked.
    board->repaint();
    EXPECT_TRUE(rec.inputReports.empty());
    QTest::keyClick(board, Qt::Key_A);
    // One report for the key's press and one for its release. They are counted by the length of
    // the list, as the values in it only tell the number of mouse buttons recorded.
    EXPECT_EQ(rec.inputReports.size(), 2u);
}

TEST(MainWindowEvents, GeometryAndMetrics) {
    // The size given includes the menu bar: with a bar 22 pixels high, a height of 300 leaves 278
    // for the board, which is what the board's height is checked against below.
    SetMainWindowGeometry(10, 20, 480, 300);
    EXPECT_EQ(Window()->width(), 480);
    EXPECT_EQ(Window()->height(), 300);
    const SystemMetrics m = ReadSystemMetrics();
    // Frame and caption are reported as zero here, so a size worked out from these metrics adds
    // nothing but the menu bar's height.
    EXPECT_EQ(m.frameX, 0);
    EXPECT_EQ(m.frameY, 0);
    EXPECT_EQ(m.caption, 0);
    EXPECT_GT(m.menu, 0);
    EXPECT_EQ(m.menu, Window()->menuBar()->height());
    // The client area is what is left below the bar.
    EXPECT_EQ(Window()->board->height(), 300 - m.menu);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(m.screenWidth, available.width());
    EXPECT_LE(m.screenHeight, available.height());
    const ScreenRect r = MainWindowRect();
    // The right edge is exclusive: right minus left is the whole width. QRect::right() differs,
    // being one less than left plus width.
    EXPECT_EQ(r.right - r.left, Window()->frameGeometry().width());
    SetMainWindowSize(500, 310);
    EXPECT_EQ(Window()->width(), 500);
}

TEST(MainWindowEvents, InvalidateOnTheMainThreadPaintsInTheSameLoopPass) {
    // Lets paints still pending from earlier tests happen first, so they are not counted below.
    QTest::qWait(50);
    const int before = rec.paints;
    // Two requests before any event is handled must merge into a single paint, delivered by the
    // one processEvents call that follows.
    InvalidateMainWindow();
    InvalidateMainWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(rec.paints, before + 1);
}

TEST(MainWindowEvents, InvalidateFromAnotherThreadPaintsOnTheMainThread) {
    QTest::qWait(50);
    const int before = rec.paints;
    std::thread ticker([] { InvalidateMainWindow(); });
    // The main thread handles no events while it waits here. InvalidateMainWindow therefore has to
    // return without waiting for the main thread, or this join would not end; the paint itself
    // comes in the wait that follows.
    ticker.join();
    QTRY_VERIFY(rec.paints > before);
    EXPECT_EQ(rec.paintWidth, Window()->board->width());
    EXPECT_EQ(rec.paintHeight, Window()->board->height());
}

// ---------------------------------------------------------------- menu bar

TEST(MenuBar, CaptionsByCommandPositionAndSubmenu) {
    // Top-level captions go by position on the bar, submenu captions by menu position and then
    // item position, and command captions by id.
    SetTopLevelCaption(1, "Ansicht");
    EXPECT_EQ(MenuBarItemText(1), "Ansicht");
    SetSubmenuCaption(0, 0, "Öffnen");
    EXPECT_EQ(CommandCaption(101), "Öffnen");
    SetSubmenuCaption(0, 1, "not a separator");  // a separator keeps no text
    SetSubmenuCaption(0, 2, "Mehr");
    // A position past the end of the menu is ignored, as is the unknown command 999 below, whose
    // caption reads as empty.
    SetSubmenuCaption(0, 9, "nothing there");
    SetCommandCaption(102, "Tief");
    EXPECT_EQ(CommandCaption(102), "Tief");
    SetCommandCaption(999, "no such item");
    EXPECT_EQ(CommandCaption(999), "");
    // Looks at the toolkit's own menu to see that the separator is still one and that the captions
    // at 1 and 9 neither changed nor added an entry.
    const QList<QAction*> file = Window()->menuBar()->actions().at(0)->menu()->actions();
    EXPECT_TRUE(file.at(1)->isSeparator());
    ASSERT_EQ(file.size(), 3);
    EXPECT_EQ(file.at(2)->text(), "Mehr");
    // The information item answers by command and by position.
    SetCommandCaption(300, "[2,3]");
    EXPECT_EQ(MenuBarItemText(2), "[2,3]");
    SetTopLevelCaption(2, "[4,5]");
    EXPECT_EQ(CommandCaption(300), "[4,5]");
}

TEST(MenuBar, MarksAreTheGamesAndChoosingSendsTheCommand) {
    SetCommandChecked(201, true);
    EXPECT_TRUE(IsCommandChecked(201));
    rec.commands.clear();
    QMenu* view = Window()->menuBar()->actions().at(1)->menu();
    QAction* grid = view->actions().at(0);
    // trigger() does what a choice by the user does. A checkable QAction flips its own mark at
    // that point, so the mark is still there afterwards only if the layer puts it back.
    grid->trigger();
    EXPECT_EQ(rec.commands, (std::vector<int>{201}));
    // The item did not unmark itself: the game decides.
    EXPECT_TRUE(IsCommandChecked(201));
    SetCommandChecked(201, false);
    EXPECT_FALSE(IsCommandChecked(201));
    // An unmarked item shows no empty box.
    EXPECT_FALSE(grid->isCheckable());
}

TEST(MenuBar, LongInformationCaptionIsElidedBetweenCharacters) {
    SetMainWindowSize(480, 300);
    std::string caption = "[9,9]";
    // The emoji takes two UTF-16 units, so a cut made by units could leave half of it. Sixty
    // repetitions make the caption far too long for a window 480 pixels wide.
    for (int i = 0; i < 60; ++i) caption += " 😀ü";
    SetCommandCaption(300, caption);
    RedrawMenuBar();
    const QString shown = QString::fromStdString(MenuBarItemText(2));
    ASSERT_TRUE(shown.endsWith(QChar(0x2026)));
    // The ellipsis is a single QChar, so chopped(1) leaves exactly the kept part, which must be an
    // unchanged start of the caption.
    EXPECT_TRUE(QString::fromStdString(caption).startsWith(shown.chopped(1)));
    EXPECT_FALSE(shown.chopped(1).back().isHighSurrogate());
    QMenuBar* bar = Window()->menuBar();
    QWidget* info = bar->findChild<QWidget*>("infoItem");
    ASSERT_NE(info, nullptr);
    EXPECT_LE(info->geometry().right(), bar->width());
    EXPECT_GT(info->width(), 20);
    // The information item is a widget of its own beside the bar's actions, so the bar's layout
    // alone does not prove that they stay apart: no action may reach past the item's left edge.
    for (QAction* a : bar->actions()) EXPECT_LE(bar->actionGeometry(a).right(), info->x()) << qPrintable(a->text());
}

struct ElideCase {
    QString text;
    int width;  // in widths of "M"; 0: too narrow even for the ellipsis
};

TEST(MenuBar, ElideTextCutsWholeCharactersOnly) {
    const QFontMetrics fm(QApplication::font());
    // Widths are given in multiples of an M, so the cases keep their meaning whatever font the
    // machine has.
    const int m = fm.horizontalAdvance('M');
    const ElideCase cases[] = {
        {"short", 40},
        {QString::fromUtf8("😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀"), 6},
        {QString::fromUtf8("ääääääääääääääääääääääääääääää"), 5},
        {"abcdefghijklmnopqrstuvwxyz", 0},
    };
    for (const ElideCase& c : cases) {
        const int width = c.width * m;
        const QString out = ElideText(c.text, fm, width);
        EXPECT_LE(fm.horizontalAdvance(out), width) << qPrintable(c.text);
        // A text that fits must come back unchanged, without an ellipsis. The checks further down
        // are for texts that had to be cut.
        if (fm.horizontalAdvance(c.text) <= width) {
            EXPECT_EQ(out, c.text);
            continue;
        }
        // At width 0 not even the ellipsis fits, and the result is empty rather than a lone
        // ellipsis that would be too wide.
        if (c.width == 0) {
            EXPECT_TRUE(out.isEmpty());
            continue;
        }
        ASSERT_TRUE(out.endsWith(QChar(0x2026)));
        const QString kept = out.chopped(1);
        EXPECT_TRUE(c.text.startsWith(kept));
        // Nothing but the ellipsis may be left, and back() must not be called on an empty string.
        if (!kept.isEmpty()) {
            EXPECT_FALSE(kept.back().isHighSurrogate());
        }
    }
}

// ---------------------------------------------------------------- boxes

TEST(Boxes, MessageTextIsPlainAndTheBoxAppModal) {
    QString text, title;
    // The starting values are the opposite of what is expected, so a callback that did not run
    // cannot pass for a correct box.
    Qt::TextFormat format = Qt::RichText;
    Qt::WindowModality modality = Qt::NonModal;
    int buttons = 0;
    WhenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        format = box->textFormat();
        modality = box->windowModality();
        buttons = int(box->buttons().size());
        ClickButton(box, "OK");
    });
    ShowMessageBox("Kalventis", "<b>not bold</b> & <i>x</i>");
    // The tags come back as typed. Together with the PlainText format below, this shows that
    // markup in a message is displayed and not interpreted.
    EXPECT_EQ(text, "<b>not bold</b> & <i>x</i>");
    EXPECT_EQ(title, "Kalventis");
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_EQ(buttons, 1);
}

TEST(Boxes, YesNoReturnsTheAnswer) {
    for (bool yes : {true, false}) {
        WhenModal([yes](QWidget* box) { ClickButton(box, yes ? "Yes" : "No"); });
        EXPECT_EQ(AskYesNo("q", "?"), yes);
    }
}

TEST(Boxes, ColumnsStartAfterTheWidestCellThatATabEnds) {
    const QFontMetrics fm(QApplication::font());
    // Only cells followed by a tab set a width. The first column holds "a" and "aaaa", the second
    // "bb" and "b", so the third starts after the widths of "aaaa" and "bb" with a gap of 5 after
    // each. The long last cell would push nothing.
    const QStringList lines = {"a\tbb\tlast cells never count", "aaaa\tb\t", "no tab at all"};
    const std::vector<int> starts = ColumnStarts(lines, fm, 5);
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0], 0);
    EXPECT_EQ(starts[1], fm.horizontalAdvance("aaaa") + 5);
    EXPECT_EQ(starts[2], starts[1] + fm.horizontalAdvance("bb") + 5);
}

// A table like the Hall of Fame: a heading, then per row a name and three
// tab-separated entries; one row ends in empty places.
QString TableText(int rows, const QString& entry) {
    QString text = "Heading <b>\n\n";
    for (int r = 0; r < rows; ++r) {
        text += "Row " + QString::number(r);
        // Row 2 gets two tabs for each of places 2 and 3, so it has five tabs where the other rows
        // have three. That is why the table test expects six column starts: one for the line's
        // beginning and one after each tab of the longest row.
        for (int place = 1; place <= 3; ++place)
            text += r == 2 && place > 1 ? QString("\t\t") : "\t" + QString::number(place) + ". " + entry;
        text += '\n';
    }
    return text;
}

TEST(Boxes, TabbedTextIsATableAsWideAsItsLines) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const int screenWidth = screen->availableGeometry().width();
    // Wider than half the screen (where a box wraps its text), and wider
    // than the screen.
    for (const QString& entry : {QString("01:23 (Claire) ").repeated(2), QString("01:23 (Claire) ").repeated(3),
                                 QString("01:23 (Claire) ").repeated(20)}) {
        const QString text = TableText(15, entry);
        QString shown;
        bool labelVisible = true;
        QSize tableSize, tableWants, boxSize;
        WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            // The text is read from the box although its label is hidden, so what the box reports
            // and what draws the table are checked separately.
            shown = box->text();
            for (QLabel* label : box->findChildren<QLabel*>())
                if (label->objectName() == "qt_msgbox_label") labelVisible = label->isVisible();
            // The table has no name to look for, so it is found by exclusion: the visible direct
            // child that is neither a label nor the button box. Its size hint is the room it
            // wants, its size the room it got.
            for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!child->isVisible() || qobject_cast<QLabel*>(child) || qobject_cast<QDialogButtonBox*>(child))
                    continue;
                tableSize = child->size();
                tableWants = child->sizeHint();
            }
            boxSize = box->size();
            ClickButton(box, "OK");
        });
        ShowMessageBox("t", text.toStdString());
        EXPECT_EQ(shown, text);  // the text itself stays as it was given
        EXPECT_FALSE(labelVisible);
        const QFontMetrics fm(QApplication::font());
        // The heading, the blank line and 15 rows make 17 lines; the newline that ends the last
        // row adds no line of its own.
        EXPECT_EQ(tableWants.height(), 17 * fm.lineSpacing());  // one line each, no wrapping
        const std::vector<int> starts = ColumnStarts(text.split('\n'), fm, 3 * fm.averageCharWidth());
        ASSERT_EQ(starts.size(), 6u);
        // Column 3 holds the last entry of an ordinary row, so the table must reach at least to
        // the end of that entry.
        EXPECT_GE(tableWants.width(), starts[3] + fm.horizontalAdvance("3. " + entry));
        // The 100 pixels allow for the box's borders around the table. A table that fits with them
        // is shown whole; for a wider one the box stops at the screen's width and the table is
        // narrowed to stay inside it, while its height keeps room for every line.
        if (tableWants.width() + 100 < screenWidth) {
            EXPECT_EQ(tableSize, tableWants) << "the whole table is shown";
            EXPECT_GT(boxSize.width(), screenWidth / 2);
        } else {
            EXPECT_LE(boxSize.width(), screenWidth);
            EXPECT_LT(tableSize.width(), boxSize.width()) << "the table ends inside the box";
            EXPECT_EQ(tableSize.height(), tableWants.height());
        }
    }
}

// A table dialog shows every row and column without scrolling, figures on
// the right, and tells which button ended it; Escape is no button.
TEST(TableDialogs, ShowTheWholeTableAndReturnTheButtonPressed) {
    TableDialog table;
    table.title = "Statistics";
    table.headings = {"Level", "Played", "Best time"};
    for (int row = 0; row < 17; ++row) table.rows.push_back({"Level " + std::to_string(row), "12", "01:23"});
    table.note = "A note <b>in plain text</b> under the table.";
    // ShowTableDialog answers with an index into this list: 0 for "Reset...", 1 for "Close".
    // defaultButton is such an index too.
    table.buttons = {"Reset...", "Close"};
    table.defaultButton = 1;
    struct Seen {
        QString title, note;
        int rows = 0, columns = 0;
        // scrolls starts as true and the others as false, the reverse of what is expected, so
        // values that were not filled in fail the test.
        bool scrolls = true, figuresRight = false, modal = false;
    } seen;
    // ASSERT_NE returns from the function it stands in. In a lambda of its own it leaves only the
    // inspection, and the caller still clicks the button that ends the dialog.
    const auto look = [&seen](QWidget* w) {
        seen.title = w->windowTitle();
        seen.modal = w->windowModality() == Qt::ApplicationModal;
        auto* list = w->findChild<QTableWidget*>();
        ASSERT_NE(list, nullptr);
        seen.rows = list->rowCount();
        seen.columns = list->columnCount();
        seen.scrolls = list->verticalScrollBar()->isVisible() || list->horizontalScrollBar()->isVisible();
        // One row stands for the rest: its first column, the name, is aligned left and the next
        // one, a figure, right.
        seen.figuresRight = (list->item(3, 1)->textAlignment() & Qt::AlignRight) != 0 &&
                            (list->item(3, 0)->textAlignment() & Qt::AlignLeft) != 0;
        // The texts of all labels are joined, so the later comparison also fails if another label
        // shows text, not only if the note is wrong.
        for (QLabel* label : w->findChildren<QLabel*>()) seen.note += label->text();
    };
    WhenModal([&](QWidget* w) {
        look(w);
        ClickButton(w, "Reset...");
    });
    EXPECT_EQ(ShowTableDialog(table), 0);
    EXPECT_EQ(seen.title, "Statistics");
    EXPECT_TRUE(seen.modal);
    EXPECT_EQ(seen.rows, 17);
    EXPECT_EQ(seen.columns, 3);
    EXPECT_FALSE(seen.scrolls) << "17 short rows fit any screen";
    EXPECT_TRUE(seen.figuresRight);
    EXPECT_EQ(seen.note, QString::fromStdString(table.note));
    WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
    EXPECT_EQ(ShowTableDialog(table), 1) << "Enter presses the default button";
    WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    // Escape has its own result, which the caller can tell from the index of a button, even from
    // that of the default one.
    EXPECT_EQ(ShowTableDialog(table), TABLE_DIALOG_CANCELLED);
}

TEST(Boxes, ProseTakesFiveEighthsOfTheScreenBeforeItWraps) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const int screenWidth = screen->availableGeometry().width();
    const QFontMetrics fm(QApplication::font());
    // A sentence a little wider than half the screen, where the toolkit's
    // own box would wrap it, and one far wider than the screen.
    QString sentence;
    while (fm.horizontalAdvance(sentence) < screenWidth / 2 + 10) sentence += "word ";
    sentence = sentence.trimmed() + ".";
    // The test needs a sentence between half the screen and five eighths of it, less 60 pixels for
    // what surrounds the text. On a screen 800 wide that is from 410 to 440; a font with no room
    // for it there stops the test here.
    ASSERT_LT(fm.horizontalAdvance(sentence), screenWidth * 5 / 8 - 60);
    // A sentence as wide, whose exact width lies a fraction of a pixel above
    // its width rounded to whole pixels: its last word must not wrap either.
    const QFontMetricsF exact(QApplication::font());
    const QStringList words =
        QString::fromUtf8("Voulez-vous commencer par le tutoriel de base\xc2\xa0? Bienvenue dans Kalventis\xc2\xa0!")
            .split(' ');
    QString fractional;
    // Begins at each word in turn and appends further words, going round the list, until one
    // candidate has a suitable width or has grown too long.
    for (qsizetype first = 0; first < words.size() && fractional.isEmpty(); ++first) {
        QString candidate;
        for (qsizetype i = first; exact.horizontalAdvance(candidate) < screenWidth * 5 / 8 - 60; ++i) {
            candidate += (candidate.isEmpty() ? "" : " ") + words[i % words.size()];
            const qreal width = exact.horizontalAdvance(candidate);
            // The difference is positive only when rounding went down: 420.3 rounds to 420 and
            // leaves 0.3, which is taken, while 420.7 rounds to 421 and leaves -0.3, which is not.
            // A label sized to the rounded width would be too narrow for the first.
            if (width > screenWidth / 2 + 10 && width < screenWidth * 5 / 8 - 60 && width - std::round(width) > 0.05) {
                fractional = candidate;
                break;
            }
        }
    }
    EXPECT_FALSE(fractional.isEmpty()) << "no sentence of a fractional width in this font";
    const QString tooLong = QString("word ").repeated(400).trimmed();
    for (const QString& text : {sentence, fractional, tooLong}) {
        // The search above may have found nothing, which is already reported; the other two texts
        // are still tested.
        if (text.isEmpty()) continue;
        bool labelVisible = false, buttonIcons = true;
        int labelHeight = 0, boxWidth = 0;
        WhenModal([&](QWidget* w) {
            for (QLabel* label : w->findChildren<QLabel*>())
                if (label->objectName() == "qt_msgbox_label") {
                    labelVisible = label->isVisible();
                    labelHeight = label->height();
                }
            // Reset before the buttons are gone through. Its initial true would otherwise stay,
            // and is there to fail the test if the callback did not run.
            buttonIcons = false;
            for (QAbstractButton* button : w->findChildren<QAbstractButton*>()) buttonIcons |= !button->icon().isNull();
            boxWidth = w->width();
            ClickButton(w, "OK");
        });
        ShowMessageBox("t", text.toStdString());
        EXPECT_TRUE(labelVisible);
        EXPECT_FALSE(buttonIcons);
        if (text != tooLong) {
            // Less than two line heights can hold only one line, whatever margin the label adds.
            EXPECT_LT(labelHeight, 2 * fm.lineSpacing()) << "one line: " << text.toStdString();
        } else {
            EXPECT_GT(labelHeight, 2 * fm.lineSpacing()) << "wrapped";
            EXPECT_LE(boxWidth, screenWidth * 5 / 8);
        }
    }
}

TEST(Boxes, ButtonsSpeakTheToolkitLanguage) {
    struct Case {
        const char* code;
        QStringList buttons;  // without their mnemonic marks
    };
    // "xx" has no translation: English, silently, after a translated one.
    const Case cases[] = {
        {"ru", {"Да", "Нет"}},  {"de", {"Ja", "Nein"}}, {"xx", {"Yes", "No"}},
        {"fr", {"Oui", "Non"}}, {"en", {"Yes", "No"}},
    };
    for (const Case& c : cases) {
        // The cases run in the order written, and it matters: "xx" follows German, so a
        // translation left installed would show, and the list ends with English, which the later
        // tests then run under.
        SetToolkitLanguage(c.code);
        QStringList shown;
        WhenModal([&](QWidget* box) {
            for (QAbstractButton* button : static_cast<QMessageBox*>(box)->buttons())
                shown.push_back(button->text().remove('&'));
            // The first caption in each case is the yes button. Clicking it by that caption and
            // getting true back shows that the translated words sit on the right buttons.
            ClickButton(box, c.buttons.front());
        });
        EXPECT_TRUE(AskYesNo("q", "?")) << c.code;
        // Both lists are sorted because the order in which the box returns its buttons is not what
        // is tested.
        shown.sort();
        QStringList expected = c.buttons;
        expected.sort();
        EXPECT_EQ(shown, expected) << c.code;
    }
}

// ---------------------------------------------------------------- template dialogs

std::vector<int> dialogCommands;
bool checkedAtCommand = false;
// The id on which TestProc closes the dialog. Each modal test sets it before opening, since a
// dialog that gets no such command stays open.
int endOnCommand = -1;

// Init sets a text and returns before anything is recorded, so dialogCommands holds commands only.
// The result is 40 plus the id that ended the dialog, for example 52 for control 12. The check box
// and label dialogs have no control 11, so for them the text is set on an id that is not there.
void TestProc(DialogHandle dialog, DialogEvent event, int controlId) {
    if (event == DialogEvent::Init) {
        SetDialogItemText(dialog, 11, "set at init");
        return;
    }
    dialogCommands.push_back(controlId);
    // Read while the command is being handled, which shows that the box has its new state before
    // the procedure hears of it.
    if (controlId == 13) checkedAtCommand = IsDialogItemChecked(dialog, 13);
    if (controlId == endOnCommand) CloseDialog(dialog, 40 + controlId);
}

// Positions and sizes are in dialog units, which the layer turns into pixels by the dialog's font,
// so no test may compare them with pixels directly.
const DialogControl testControls[] = {
    {1, ControlKind::DefaultButton, 4, 8, 40, 16, "OK"},   {11, ControlKind::Label, 4, 30, 60, 8, "label"},
    {12, ControlKind::PushButton, 50, 8, 20, 16, "other"}, {13, ControlKind::CheckBox, 4, 44, 60, 10, "check"},
    {14, ControlKind::GroupBox, 2, 2, 90, 60, "group"},
};
// The number of controls is passed beside the array and has to be changed with it.
const DialogTemplate testDialog = {"Test dialog", 100, 80, DialogFrame::CaptionWithClose, testControls, 5};
// Starts at the second control and takes one, so this dialog holds the label alone and no button
// at all.
const DialogTemplate noDefaultDialog = {"No default", 100, 80, DialogFrame::CaptionWithClose, testControls + 1, 1};

TEST(TemplateDialogs, ScaledByTheDialogFont) {
    endOnCommand = DIALOG_CANCEL;
    QRect button, dialog;
    QFont font;
    std::string initText;
    WhenModal([&](QWidget* w) {
        // The expected sizes are worked out from the dialog's own font, which need not be the
        // application's.
        font = w->font();
        dialog = w->rect();
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == "OK") button = b->geometry();
        for (QLabel* l : w->findChildren<QLabel*>()) initText = l->text().toStdString();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_EQ(RunModalDialog(testDialog, TestProc), 40 + DIALOG_CANCEL);
    const QFontMetrics fm(font);
    // The average letter width rounded up.
    const int letters = fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Integer division plus one for a remainder: a width of 364 for the 52 letters gives 7, and
    // 365 gives 8.
    const int baseX = letters / 52 + (letters % 52 != 0);
    const int baseY = fm.height();
    // A horizontal unit is a quarter of baseX and a vertical one an eighth of baseY; adding 2 or 4
    // first rounds to the nearest pixel. With a base of 7 by 15 the button lies at 7, 15 and is 70
    // wide and 30 high, and the dialog is 175 by 150.
    EXPECT_EQ(button, QRect((4 * baseX + 2) / 4, (8 * baseY + 4) / 8, (40 * baseX + 2) / 4, (16 * baseY + 4) / 8));
    EXPECT_EQ(dialog.size(), QSize((100 * baseX + 2) / 4, (80 * baseY + 4) / 8));
    EXPECT_EQ(initText, "set at init");
}

// Rows of the widget's picture that hold text-coloured pixels, right of x.
std::vector<int> InkRows(QWidget* w, int fromX) {
    // Relies on dark text on a lighter ground: a pixel counts as ink when its grey value is below
    // 100. The break lists a row once, so the rows come out distinct and from top to bottom.
    const QImage image = w->grab().toImage();
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = fromX; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                rows.push_back(y);
                break;
            }
    return rows;
}

const char* const longText = "a text long enough to need a second line";
const DialogControl checkBoxControls[] = {
    {23, ControlKind::CheckBox, 4, 4, 60, 18, longText},  // room for two lines
    {24, ControlKind::CheckBox, 4, 24, 60, 10, "short"},
};
const DialogTemplate checkBoxDialog = {"Check boxes", 100, 40, DialogFrame::CaptionWithClose, checkBoxControls, 2};

TEST(TemplateDialogs, CheckBoxTextWrapsWhereASecondLineFits) {
    dialogCommands.clear();
    endOnCommand = DIALOG_CANCEL;
    int wrappedInk = 0, shortInk = 0, lineSpacing = 0;
    bool checkedByItsText = false;
    WhenModal([&](QWidget* w) {
        lineSpacing = QFontMetrics(w->font()).lineSpacing();
        const QList<QCheckBox*> boxes = w->findChildren<QCheckBox*>();
        EXPECT_EQ(boxes.size(), 2);
        for (QCheckBox* box : boxes) {
            // Right of the indicator, which is never wider than the box is high.
            const std::vector<int> rows = InkRows(box, box->height());
            // The height from the first inked row to the last, both included, so the gap between
            // two lines counts as well. A box without ink gives 0, as front() and back() need a
            // row.
            const int ink = rows.empty() ? 0 : rows.back() - rows.front() + 1;
            if (box->text() == "short") {
                shortInk = ink;
                continue;
            }
            wrappedInk = ink;
            // The far end of the second line toggles the box too.
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() - 2, box->height() - 3));
            checkedByItsText = box->isChecked();
        }
        QTest::keyClick(w, Qt::Key_Escape);
    });
    RunModalDialog(checkBoxDialog, TestProc);
    // One line of text cannot ink more rows than the line spacing, so a greater height means that
    // the text wrapped.
    EXPECT_GT(wrappedInk, lineSpacing);  // two lines of text
    EXPECT_GT(shortInk, 0);
    EXPECT_LE(shortInk, lineSpacing);
    EXPECT_TRUE(checkedByItsText);
    // The click on the text is reported once as control 23, and Escape as the cancel command that
    // closes the dialog.
    EXPECT_EQ(dialogCommands, (std::vector<int>{23, DIALOG_CANCEL}));
}

const DialogControl labelControls[] = {
    {21, ControlKind::Label, 4, 4, 50, 8, longText},    // one line high
    {22, ControlKind::Label, 4, 14, 50, 20, longText},  // room for two
};
const DialogTemplate labelDialog = {"Labels", 100, 40, DialogFrame::CaptionWithClose, labelControls, 2};

TEST(TemplateDialogs, LabelsWrapOnlyWhereASecondLineFits) {
    endOnCommand = DIALOG_CANCEL;
    std::map<int, bool> wrapsById;
    WhenModal([&](QWidget* w) {
        // The labels carry the same text, so they are told apart by position: with a font 15
        // pixels high their tops, 4 and 14 units down, come to 8 and 26 pixels.
        for (QLabel* l : w->findChildren<QLabel*>()) wrapsById[l->y() < 20 ? 21 : 22] = l->wordWrap();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    RunModalDialog(labelDialog, TestProc);
    EXPECT_EQ(wrapsById, (std::map<int, bool>{{21, false}, {22, true}}));
}

TEST(TemplateDialogs, KeysAndCloseBoxGoToTheProcedure) {
    dialogCommands.clear();
    // Only the button "other" ends this dialog. Enter, Escape and the close box therefore just
    // send their commands, and the dialog must survive them for the later clicks to arrive.
    endOnCommand = 12;
    bool stillOpenAfterClose = false;
    WhenModal([&](QWidget* w) {
        QTest::keyClick(w, Qt::Key_Return);  // the default button
        QTest::keyClick(w, Qt::Key_Escape);
        // Closing sends the same cancel command as Escape and leaves the decision to the
        // procedure, so the window is still visible on the next line.
        w->close();
        stillOpenAfterClose = w->isVisible();
        for (QCheckBox* c : w->findChildren<QCheckBox*>()) QTest::mouseClick(c, Qt::LeftButton);
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == "other") QTest::mouseClick(b, Qt::LeftButton);
    });
    EXPECT_EQ(RunModalDialog(testDialog, TestProc), 52);
    // The order is that of the input: Enter as the default button 1, Escape and the close box as
    // cancel, then the check box 13 and the button 12.
    EXPECT_EQ(dialogCommands, (std::vector<int>{1, DIALOG_CANCEL, DIALOG_CANCEL, 13, 12}));
    EXPECT_TRUE(stillOpenAfterClose);
    EXPECT_TRUE(checkedAtCommand);
}

TEST(TemplateDialogs, EnterWithoutDefaultButtonSendsOk) {
    dialogCommands.clear();
    endOnCommand = DIALOG_OK;
    WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
    EXPECT_EQ(RunModalDialog(noDefaultDialog, TestProc), 40 + DIALOG_OK);
    EXPECT_EQ(dialogCommands, (std::vector<int>{DIALOG_OK}));
}

TEST(TemplateDialogs, ModelessToolWindow) {
    dialogCommands.clear();
    // Returns with the dialog open instead of waiting for its end. The Init event has been handled
    // by then, as the text set in it can be read at once.
    const DialogHandle handle = OpenModelessDialog(testDialog, TestProc);
    ASSERT_NE(handle, 0);
    EXPECT_EQ(DialogItemText(handle, 11), "set at init");
    SetDialogItemText(handle, 11, "changed");
    EXPECT_EQ(DialogItemText(handle, 11), "changed");
    EnableDialogItem(handle, 1, false);
    SetDialogItemChecked(handle, 13, true);
    EXPECT_TRUE(IsDialogItemChecked(handle, 13));
    MoveDialog(handle, 30, 40);
    QDialog* dialog = nullptr;
    // The handle is not a widget, so the window is looked up among the top-level ones by its
    // title; the visibility check passes over a hidden one with the same title.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->windowTitle() == "Test dialog") dialog = d;
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->pos(), QPoint(30, 40));
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == "OK") {
            EXPECT_FALSE(b->isEnabled());
        }
    // The disabled default button: Enter does nothing.
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_TRUE(dialogCommands.empty());
    // A QPointer becomes null when its object is deleted, so it can be asked about the dialog
    // after DestroyDialog without touching freed memory.
    QPointer<QDialog> watch(dialog);
    DestroyDialog(handle);
    EXPECT_EQ(DialogItemText(handle, 11), "");
    // The handle is dead at once, but the widget may be deleted by a later event, so the check
    // handles events while it waits.
    QTRY_VERIFY(watch.isNull());
}

// ---------------------------------------------------------------- drawing

// A paint of the window writes straight into the image the toolkit shows,
// with no image of its own; a paint into anything else (a grab) still works.
TEST(Drawing, TheWindowIsDrawnIntoTheImageTheToolkitShows) {
    BoardWidget* board = Window()->board;
    Window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window()));
    // A grab paints into a pixmap and not into the window's own image, so it takes the other way
    // of drawing and must show the same grey.
    const QImage grabbed = board->grab().toImage();
    EXPECT_EQ(grabbed.pixel(3, 4), 0xFF808080u);
    board->repaint();
    EXPECT_TRUE(board->image.isNull());
    // What the toolkit flushes to the screen holds the game's pixels.
    QPaintDevice* device = Window()->backingStore()->paintDevice();
    // The cast below is only valid if the paint device really is a QImage, so the type is asserted
    // first.
    ASSERT_EQ(device->devType(), QInternal::Image);
    const QImage& shown = *static_cast<QImage*>(device);
    // The backing store covers the whole window, menu bar included, so positions on the board have
    // to be shifted by its place in the window.
    const QPoint origin = board->mapTo(Window(), QPoint(0, 0));
    // The alpha byte is forced on before comparing, because an image format without alpha need not
    // keep it; only the colour is checked. This point and the far corner below show that the board
    // is filled to its edges.
    EXPECT_EQ(shown.pixel(origin + QPoint(3, 4)) | 0xFF000000u, 0xFF808080u);
    EXPECT_EQ(shown.pixel(origin + QPoint(board->width() - 1, board->height() - 1)) | 0xFF000000u, 0xFF808080u);
}

TEST(Drawing, TextIsClippedToTheSurface) {
    // 40 x 20 pixels in rows of 48: the 8 extra pixels per row must stay.
    const uint32_t guard = 0x12345678u;
    // Twenty rows of 48 plus one whole row of guards after them, so that writing below the surface
    // shows up as well as writing past its right edge.
    std::vector<uint32_t> buffer(48 * 20 + 48, guard);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) buffer[y * 48 + x] = 0xFFFFFFFFu;
    PaintSurface surface;
    surface.pixels = buffer.data();
    surface.width = 40;
    surface.height = 20;
    surface.stride = 48;
    // Begins left of and above the surface and runs out on the right; the next text runs out on
    // the right and may run out below. Between them they try all four edges.
    DrawSurfaceText(surface, -6, -4, "WWWWWWWWWWWWWWWWWWWW");
    DrawSurfaceText(surface, 30, 12, "WWWWWWWWWW");
    int black = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 48; ++x) {
            const uint32_t p = buffer[y * 48 + x];
            // Columns 40 to 47 belong to the row in memory but not to the surface, so they must
            // still hold the guard. Inside the surface, pixels with a dark green channel are
            // counted as text.
            if (x >= 40)
                EXPECT_EQ(p, guard) << x << "," << y;
            else if (((p >> 8) & 0xFF) < 0x80)
                ++black;
        }
    }
    for (int x = 0; x < 48; ++x) EXPECT_EQ(buffer[20 * 48 + x], guard);
    // Without this, a DrawSurfaceText that drew nothing would pass the clipping checks.
    EXPECT_GT(black, 10);
}

TEST(Drawing, BitmapResourcesAsOpaquePixels) {
    PixelImage strip;
    ASSERT_TRUE(LoadBitmapResource("TILES_LIGHTGRAY_16", strip));
    EXPECT_EQ(strip.width, 160);
    EXPECT_EQ(strip.height, 64);
    ASSERT_EQ(strip.pixels.size(), std::size_t(160 * 64));
    for (uint32_t p : strip.pixels) ASSERT_EQ(p >> 24, 0xFFu);
    PixelImage none;
    // An unknown name is an ordinary failure: the result is false and the image keeps its width of
    // 0.
    EXPECT_FALSE(LoadBitmapResource("TILES_NOSUCHSTYLE_16", none));
    EXPECT_EQ(none.width, 0);
}

}  // namespace

// The order is fixed: the platform is started and the menu built before the window is created, and
// the window is shown before the tests, which expect it visible. It lives through all of them, and
// the platform is stopped only after the last. Without a window no test can run, and the program
// ends with 3.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qt_test::PrepareHeadless(KALVENTIS_TEST_RUNTIME_DIR);
    StartPlatform(argc, argv);
    BuildMenuBar(testMenu, int(sizeof(testMenu) / sizeof(testMenu[0])));
    creating = true;
    if (!CreateMainWindow("Test title", recorders)) return 3;
    creating = false;
    ShowMainWindow();
    const int result = RUN_ALL_TESTS();
    StopPlatform();
    return result;
}
