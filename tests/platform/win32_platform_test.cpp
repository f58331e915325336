// The Win32 backend under Wine: the main window's events, the lock inside
// modal boxes and dialogs, dialog keys, the menu bar and its check marks,
// the information item's cut, text clipped to the surface, and the file
// dialogs answered from a second thread as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/game_folder.h"
#include "common/text_table.h"
#include "common/version.h"
#include "field/game.h"
#include "field/level.h"
#include "persist/extra_options.h"
#include "persist/high_scores.h"
#include "platform/dispatch_lock.h"
#include "platform/win32/win32_internal.h"
#include "shell/custom_level.h"
#include "shell/menu_tree.h"
#include "shell/messages.h"
#include "shell/name_dialog.h"
#include "shell/tutorial.h"

// After windows.h, which the backend's header brings.
#include <commctrl.h>

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- recorders

struct Recorded {
    // Filled in arrival order, so one comparison checks both which commands came and their
    // sequence. A command is recorded before its onCommand hook runs.
    std::vector<int> commands;
    std::vector<KeyPress> keys;
    std::u32string characters;
    std::vector<std::string> buttons;  // "down L 10 20"
    int closeRequests = 0;
    int paints = 0;
    int paintWidth = 0;
    int paintHeight = 0;
    // Set only by the command handler, and each command overwrites it: after several commands it
    // tells of the last one.
    bool lockHeldInHandler = false;
};
// The handlers write here and the tests read it. SetUp replaces it before each test, and a test
// may replace it midway to forget what its own preparation caused.
Recorded rec;
// True only while CreateMainWindow runs. The created handler copies it into createdBeforeReturn,
// which therefore becomes true only if the handler ran before the call came back.
bool creating = false;
bool createdBeforeReturn = false;
// What a test wants done inside the next command, which is how modal windows get opened from
// within a handler. The lambdas often capture a test's locals by reference, so SetUp clears it
// before another test can send a command.
std::function<void(int)> onCommand;

// Only Left and Right are compared; whatever else comes is written as M.
const char* ButtonName(MouseButton b) { return b == MouseButton::Left ? "L" : b == MouseButton::Right ? "R" : "M"; }

// Whether the other thread could take the lock right now.
bool OtherThreadGetsLock() {
    bool got = false;
    // The question needs a fresh thread: asked by the holder itself, a recursive lock would be
    // granted and a plain mutex is undefined. A lock obtained is given back at once by the same
    // thread, and join makes the plain bool readable afterwards.
    std::thread other([&] {
        got = DispatchLock().try_lock();
        if (got) DispatchLock().unlock();
    });
    other.join();
    return got;
}

// Filled by position, so the order must follow the members of MainWindowHandlers. Two entries of
// the same signature, such as button down and button up, could be swapped without a compile error.
const MainWindowHandlers recorders = {
    [] { createdBeforeReturn = creating; },
    [](PaintSurface& s) {
        ++rec.paints;
        rec.paintWidth = s.width;
        rec.paintHeight = s.height;
        // Rows are stride pixels apart but only width of them are painted, so the index uses
        // s.stride; with s.width the picture would slant wherever the two differ.
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) s.pixels[y * s.stride + x] = 0xFF336699u;
    },
    [] {},
    [] { ++rec.closeRequests; },
    [](KeyPress press) { rec.keys.push_back(press); },
    [](char32_t ch) { rec.characters.push_back(ch); },
    [](int id) {
        rec.commands.push_back(id);
        // Measured before onCommand runs, so that nothing a test does there can change the
        // reading.
        rec.lockHeldInHandler = !OtherThreadGetsLock();
        if (onCommand) onCommand(id);
    },
    [](int32_t, int32_t) {},
    [](MouseButton b, int32_t x, int32_t y) {
        rec.buttons.push_back(std::string("down ") + ButtonName(b) + " " + std::to_string(x) + " " + std::to_string(y));
    },
    [](MouseButton b, int32_t x, int32_t y) {
        rec.buttons.push_back(std::string("up ") + ButtonName(b) + " " + std::to_string(x) + " " + std::to_string(y));
    },
    [] {},
    [] {},
};

// The first number is the depth: an entry belongs to the nearest one above it that is a level
// higher. A null caption is a separator and still counts as a position, so in File the submenu
// More is at position 2. Info stands in the bar itself, as its third item, and has a command of
// its own.
const MenuEntry testMenu[] = {
    {0, "File", 0, false},         {1, "Open", 101, false, "Ctrl+O"},
    {1, nullptr, 0, false},        {1, "More", 0, false},
    {2, "Deep", 102, true, "F12"}, {0, "View", 0, false},
    {1, "Grid", 201, true, "F2"},  {1, "Levels", 0, false},
    {2, "1", 401, false},          {2, "2", 402, false},
    {2, "3", 403, false},          {2, "4", 404, false},
    {2, "5", 405, false},          {2, "6", 406, false},
    {2, "7", 407, false},          {2, "8", 408, false},
    {0, "Info", 300, false},
};

// Runs action on a second thread once a top-level window of this process
// with this title exists; the main thread meanwhile runs its modal loop.
class WhenShown {
public:
    // The thread starts in the constructor, so the object must exist before the test sends the
    // command that blocks the main thread. The title pointer is copied, not the text, and has to
    // outlive the object.
    WhenShown(const wchar_t* title, std::function<void(HWND)> action)
        : worker([this, title, action] {
              // At most 500 looks, 20 ms apart: about 10 s. If the window never shows, the thread
              // ends without calling action, found stays false and the test can report it.
              for (int i = 0; i < 500 && !found; ++i) {
                  HWND window = FindWindowW(nullptr, title);
                  DWORD process = 0;
                  if (window) GetWindowThreadProcessId(window, &process);
                  // FindWindowW searches the whole desktop, so a window of another process with
                  // the same title must be passed over, as must one that is not visible yet.
                  if (window && process == GetCurrentProcessId() && IsWindowVisible(window)) {
                      // Set before action runs: found says that the window was seen, not that the
                      // action is finished. Tests therefore let the action post its answer last,
                      // and the modal call returns only after that.
                      found = true;
                      lockFreeWhileOpen = OtherThreadGetsLock();
                      action(window);
                      return;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          }) {}
    // Waits for the action to end, so variables it captured must be declared before this object.
    // Where a test needs its results complete, an inner block ends the object first.
    ~WhenShown() { worker.join(); }
    std::atomic<bool> found{false};
    // Starts as true, so a window that never appeared also fails the tests that expect the lock to
    // be held.
    std::atomic<bool> lockFreeWhileOpen{true};

private:
    // Declared last because members are built in order of declaration: both atomics exist before
    // the thread that writes them starts.
    std::thread worker;
};

// Empties the queue and returns. It only translates and dispatches: menu keys are not turned into
// commands here as they are in RunMessageLoop, and an armed wake does not run.
void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// All tests of the suite share one window and one menu. SetUp resets only the recordings and the
// hook, so a test that changes captions, language or folders has to put them back itself.
class Win32Platform : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        StartPlatform(0, nullptr);
        BuildMenuBar(testMenu, int(std::size(testMenu)));
        creating = true;
        // A failed assertion leaves this function at once, so nothing below tries to show or size
        // a window that was not created.
        ASSERT_TRUE(CreateMainWindow("Kalventis test", recorders));
        creating = false;
        ShowMainWindow();
        SetMainWindowSize(640, 400);
        // Handles what showing and sizing left in the queue. Paints recorded here are wiped by
        // SetUp, so that a test can expect an exact count.
        Pump();
    }
    static void TearDownTestSuite() { StopPlatform(); }
    void SetUp() override {
        rec = Recorded{};
        onCommand = nullptr;
    }
};

// ---------------------------------------------------------------- window

TEST_F(Win32Platform, WindowMessagesReachTheHandlersInClientCoordinates) {
    // SendMessageW to a window of the same thread calls its procedure directly. The handlers have
    // run when it returns, and the recordings can be compared without pumping.
    HWND window = win32.window;
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(11, 21));
    SendMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 4));
    SendMessageW(window, WM_RBUTTONUP, 0, MAKELPARAM(3, 4));
    EXPECT_EQ(rec.buttons, (std::vector<std::string>{"down L 10 20", "up L 11 21", "down R 3 4", "up R 3 4"}));
    SendMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
    SendMessageW(window, WM_KEYDOWN, VK_SHIFT, 0);  // a modifier alone is no key of the game
    // Bit 29 is the context code that Windows sets while Alt is down. A sent message does not
    // change the keyboard state, so the expected press is the bare Left key.
    SendMessageW(window, WM_SYSKEYDOWN, VK_LEFT, LPARAM(1) << 29);
    EXPECT_EQ(rec.keys, (std::vector<KeyPress>{{Key::Escape}, {Key::Left}}));
    // A character outside the first plane comes as two UTF-16 halves.
    SendMessageW(window, WM_CHAR, L'ж', 0);
    // The pair joins to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Three WM_CHAR messages must thus
    // give two recorded characters, the first half alone giving none.
    SendMessageW(window, WM_CHAR, 0xD83D, 0);
    SendMessageW(window, WM_CHAR, 0xDE00, 0);
    EXPECT_EQ(rec.characters, (std::u32string{U'ж', U'\U0001F600'}));
    SendMessageW(window, WM_COMMAND, 201, 0);
    EXPECT_EQ(rec.commands, std::vector<int>{201});
    EXPECT_TRUE(rec.lockHeldInHandler);
    // The close box, and the end of the session, ask the shell; the window stays.
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(SendMessageW(window, WM_QUERYENDSESSION, 0, 0), TRUE);
    SendMessageW(window, WM_ENDSESSION, TRUE, 0);
    // Three messages, two requests: one for the close box and one for the end of the session as a
    // whole, although that comes as a query and a notice.
    EXPECT_EQ(rec.closeRequests, 2);
    EXPECT_TRUE(IsWindow(window));
}

// The hover after a new level follows the pointer's real place: outside
// the client area there is none (cell 0 was hovered from nowhere once).
TEST_F(Win32Platform, ThePointerIsFoundOnlyOverTheClientArea) {
    POINT inside{5, 7};
    // SetCursorPos takes screen coordinates, so the client point is converted first;
    // PointerInClientArea has to convert it back to 5, 7.
    ASSERT_TRUE(ClientToScreen(win32.window, &inside));
    ASSERT_TRUE(SetCursorPos(inside.x, inside.y));
    // Values outside the client area to begin with, so a call that returned true without writing
    // would be noticed.
    int32_t x = -1, y = -1;
    ASSERT_TRUE(PointerInClientArea(x, y));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 7);
    RECT outer{};
    ASSERT_TRUE(GetWindowRect(win32.window, &outer));
    for (const POINT away : {POINT{outer.right + 20, outer.bottom + 20}, POINT{outer.left + 20, outer.top + 5}}) {
        // Beside the window, and on its title bar.
        ASSERT_TRUE(SetCursorPos(away.x, away.y));
        EXPECT_FALSE(PointerInClientArea(x, y)) << away.x << "," << away.y;
    }
}

TEST_F(Win32Platform, CreatedBeforeReturnAndAPaintCoversTheClientArea) {
    EXPECT_TRUE(createdBeforeReturn);
    RECT client{};
    GetClientRect(win32.window, &client);
    InvalidateMainWindow();
    // UpdateWindow sends WM_PAINT straight to the window procedure while a part is invalid, so the
    // paint has happened when it returns, and exactly one is expected.
    UpdateWindow(win32.window);
    EXPECT_EQ(rec.paints, 1);
    EXPECT_EQ(rec.paintWidth, client.right);
    EXPECT_EQ(rec.paintHeight, client.bottom);
    // The window's outer size is what the game asked for.
    const ScreenRect outer = MainWindowRect();
    EXPECT_EQ(outer.right - outer.left, 640);
    EXPECT_EQ(outer.bottom - outer.top, 400);
    const SystemMetrics m = ReadSystemMetrics();
    // The frame is taken off on both sides, caption and menu only from the height. With a frame of
    // 4, for example, the client width would be 640 - 8 = 632.
    EXPECT_EQ(client.right, 640 - 2 * m.frameX);
    EXPECT_EQ(client.bottom, 400 - 2 * m.frameY - m.caption - m.menu);
}

// ---------------------------------------------------------------- menus

TEST_F(Win32Platform, MenusCheckMarksAndCaptions) {
    EXPECT_EQ(MenuBarItemText(0), "File");
    EXPECT_EQ(MenuBarItemText(1), "View");
    EXPECT_FALSE(IsCommandChecked(201));
    SetCommandChecked(201, true);
    EXPECT_TRUE(IsCommandChecked(201));
    // Asks the system's menu as well, so that IsCommandChecked cannot pass on a record of its own
    // while the item shows no mark.
    EXPECT_TRUE(GetMenuState(win32.menu, 201, MF_BYCOMMAND) & MF_CHECKED);
    SetCommandChecked(201, false);
    EXPECT_FALSE(IsCommandChecked(201));
    SetCommandCaption(102, "Tiefer");
    EXPECT_EQ(CommandCaption(102), "Tiefer");
    SetTopLevelCaption(1, "Ansicht");
    EXPECT_EQ(MenuBarItemText(1), "Ansicht");
    // Arguments are the top-level menu, the position in it and the text. The command below More
    // must keep its caption, which the next line checks.
    SetSubmenuCaption(0, 2, "Mehr");
    EXPECT_EQ(CommandCaption(102), "Tiefer");
    SetTopLevelCaption(1, "View");
    // Submenus are renamed by position whatever their size; a separator
    // keeps its place unnamed.
    wchar_t shown[64] = {};
    SetSubmenuCaption(0, 2, "Mehr");
    GetMenuStringW(GetSubMenu(win32.menu, 0), 2, shown, int(std::size(shown)), MF_BYPOSITION);
    EXPECT_STREQ(shown, L"Mehr");
    // Eight items are a telling size. GetMenuState puts a submenu's item count in the high byte,
    // and 8 << 8 is 0x800, the value of MF_SEPARATOR: a check of that flag alone would take this
    // submenu for a separator and skip it.
    SetSubmenuCaption(1, 1, "Stufen");
    GetMenuStringW(GetSubMenu(win32.menu, 1), 1, shown, int(std::size(shown)), MF_BYPOSITION);
    EXPECT_STREQ(shown, L"Stufen") << "a submenu of eight items";
    SetSubmenuCaption(0, 1, "Trenner");
    EXPECT_TRUE(GetMenuState(GetSubMenu(win32.menu, 0), 1, MF_BYPOSITION) & MF_SEPARATOR);
    // The menu is shared by the suite, so the names are put back for the tests that follow.
    SetSubmenuCaption(0, 2, "More");
    SetSubmenuCaption(1, 1, "Levels");
}

// The information item takes the room the menus leave; a long caption is
// cut between whole characters and ends in an ellipsis.
TEST_F(Win32Platform, TheInformationItemIsCutBetweenWholeCharacters) {
    const std::string ellipsis = "\xE2\x80\xA6";
    struct Case {
        const char* name;
        std::string caption;
    };
    // The captions differ in how many units a character takes: x is one byte in UTF-8, ж two, and
    // the last one four bytes and two UTF-16 units. Only that last kind can be split by a cut
    // between UTF-16 units.
    const Case cases[] = {
        {"short", "[3,4]"},
        {"Latin", std::string(400, 'x')},
        {"Cyrillic",
         [] {
             std::string s;
             for (int i = 0; i < 200; ++i) s += "ж";
             return s;
         }()},
        {"outside the first plane",
         [] {
             std::string s;
             for (int i = 0; i < 200; ++i) s += "\xF0\x9F\x98\x80";
             return s;
         }()},
    };
    for (const Case& c : cases) {
        SetCommandCaption(300, c.caption);
        RedrawMenuBar();
        // The command keeps its full caption; only the text shown in the bar is cut. A later,
        // wider bar could otherwise not show more of it.
        EXPECT_EQ(CommandCaption(300), c.caption) << c.name;
        const std::string shown = MenuBarItemText(2);
        // Sizes are in bytes. Only "[3,4]" with its 5 is below the limit and must show unchanged;
        // the others have 400 or more and must be cut.
        if (c.caption.size() < 10) {
            EXPECT_EQ(shown, c.caption) << c.name;
            continue;
        }
        ASSERT_GT(shown.size(), ellipsis.size()) << c.name;
        EXPECT_EQ(shown.substr(shown.size() - ellipsis.size()), ellipsis) << c.name;
        const std::string kept = shown.substr(0, shown.size() - ellipsis.size());
        // What is left without the ellipsis must be the beginning of the caption. The size check
        // above has made sure that at least something is left.
        EXPECT_EQ(c.caption.compare(0, kept.size(), kept), 0) << c.name;
        // Whole characters: the text converts back to UTF-16 and again unchanged.
        EXPECT_EQ(Narrow(Widen(kept)), kept) << c.name;
        // And the bar stays one line.
        MENUBARINFO bar{};
        bar.cbSize = sizeof(bar);
        ASSERT_TRUE(GetMenuBarInfo(win32.window, OBJID_MENU, 0, &bar));
        // A bar that wrapped onto a second line would be about twice SM_CYMENU high; the one extra
        // pixel allows for the line below the bar.
        EXPECT_LE(bar.rcBar.bottom - bar.rcBar.top, GetSystemMetrics(SM_CYMENU) + 1) << c.name;
    }
    // Put back for the shared menu: the test of the shown keys expects item 300 to read Info.
    SetCommandCaption(300, "Info");
}

// The text the system shows for a command's item, key included.
std::wstring ShownItemText(int commandId) {
    wchar_t buffer[256];
    // MF_BYCOMMAND also searches the submenus, so a nested item such as 102 is found without its
    // position. The result is 0 when there is no such item, which gives an empty string.
    const int length = GetMenuStringW(win32.menu, UINT(commandId), buffer, int(std::size(buffer)), MF_BYCOMMAND);
    return std::wstring(buffer, std::size_t(std::max(length, 0)));
}

TEST_F(Win32Platform, MenuItemsShowTheirKeysThroughEveryNewCaption) {
    // Caption and key are one menu string with a tab between them. Setting a caption must
    // therefore add the key again, and reading one with CommandCaption must leave it off.
    EXPECT_EQ(ShownItemText(101), L"Open\tCtrl+O");
    EXPECT_EQ(ShownItemText(201), L"Grid\tF2");
    SetCommandCaption(102, "Tiefer");
    EXPECT_EQ(ShownItemText(102), L"Tiefer\tF12");
    EXPECT_EQ(CommandCaption(102), "Tiefer");
    // Position 0 of File is a plain item, not a submenu. Renaming by position works for it too and
    // must keep its key.
    SetSubmenuCaption(0, 0, "Öffnen");
    EXPECT_EQ(ShownItemText(101), L"Öffnen\tCtrl+O");
    EXPECT_EQ(CommandCaption(101), "Öffnen");
    SetSubmenuCaption(0, 0, "Open");
    SetCommandCaption(102, "Deep");
    // An item without a key shows only its caption.
    EXPECT_EQ(ShownItemText(300), L"Info");
}

// Keys typed as a player types them, through the system's input queue.
void Type(std::initializer_list<std::vector<WORD>> chords) {
    std::vector<INPUT> inputs;
    // Keys of a chord go down in order and come up in reverse: {VK_SHIFT, VK_LEFT} gives Shift
    // down, Left down, Left up, Shift up. So the modifier is held for the whole of the other key's
    // press.
    for (const std::vector<WORD>& chord : chords) {
        for (WORD key : chord) inputs.push_back(INPUT{INPUT_KEYBOARD, {.ki = {key, 0, 0, 0, 0}}});
        for (auto key = chord.rbegin(); key != chord.rend(); ++key)
            inputs.push_back(INPUT{INPUT_KEYBOARD, {.ki = {*key, 0, KEYEVENTF_KEYUP, 0, 0}}});
    }
    // SendInput returns how many events it inserted. They go to whichever window has the keyboard,
    // so Activate has to come first.
    ASSERT_EQ(SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
}

// The game's own loop until the queue has held nothing but a timer for a
// moment: every key typed before has been handled by then.
void RunLoopUntilIdle() {
    // WM_TIMER has the lowest priority: it is produced only when no other message waits. When the
    // 300 ms are over, typed keys still in the queue are thus handled before the callback ends the
    // loop.
    const UINT_PTR timer = SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR, DWORD) { QuitMessageLoop(0); });
    RunMessageLoop();
    // The timer would go on firing every 300 ms and end the loop of a later call too early.
    KillTimer(nullptr, timer);
}

void Activate(HWND window, HWND focus) {
    // Typed input goes to the foreground window's thread and there to the window with the focus,
    // so both are set. Pump then handles the activation messages before anything is typed.
    SetForegroundWindow(window);
    SetActiveWindow(window);
    SetFocus(focus);
    Pump();
}

// ---------------------------------------------------------------- wake timer

std::atomic<int> wakes{0};
void CountWake() { ++wakes; }
// Ends the main loop from inside the wake, so the waiting test goes on as soon as the wake has
// run.
void CountWakeAndQuit() {
    ++wakes;
    QuitMessageLoop(0);
}

TEST_F(Win32Platform, AWakeRunsOnceFromTheMainLoopOnly) {
    wakes = 0;
    ArmWakeTimer(0, CountWake);
    // Messages handled outside the main loop (start-up's boxes) keep it.
    Sleep(50);
    Pump();
    EXPECT_EQ(wakes, 0);
    RunLoopUntilIdle();
    EXPECT_EQ(wakes, 1);
    RunLoopUntilIdle();
    EXPECT_EQ(wakes, 1) << "a wake runs once";
    ArmWakeTimer(0, CountWake);
    // Cancelled before any loop could run it, so the count stays at 1 through a full run of the
    // main loop.
    CancelWakeTimer();
    RunLoopUntilIdle();
    EXPECT_EQ(wakes, 1);
}

TEST_F(Win32Platform, AWakeWaitsWhileAMessageBoxIsOpen) {
    wakes = 0;
    int whileOpen = -1;
    // Arms the wake and then stays in the box's modal loop within the same handler, so the wake
    // becomes due while the box is open.
    onCommand = [&](int) {
        ArmWakeTimer(0, CountWakeAndQuit);
        AskYesNo("Frage", "Weiter?");
    };
    WhenShown box(L"Frage", [&](HWND window) {
        // Gives a wake that wrongly runs in the box's loop the time to be counted. The count is
        // stored before the answer is posted, so it is there when the main thread goes on.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        whileOpen = wakes;
        PostMessageW(window, WM_COMMAND, IDNO, 0);
    });
    // Posted and not sent: the command must be handled from inside RunMessageLoop, the loop that
    // runs the wake once the box has closed.
    PostMessageW(win32.window, WM_COMMAND, 101, 0);
    // Until the wake ends the loop, or a bound long after the box.
    const UINT_PTR bound = SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) { QuitMessageLoop(0); });
    RunMessageLoop();
    KillTimer(nullptr, bound);
    onCommand = nullptr;
    EXPECT_TRUE(box.found);
    EXPECT_EQ(whileOpen, 0);
    EXPECT_EQ(wakes, 1);
}

// ---------------------------------------------------------------- boxes and dialogs

TEST_F(Win32Platform, AMessageBoxKeepsTheLockUntilItIsAnswered) {
    // Starts as true, so that false at the end can only come from the box answered No.
    bool answer = true;
    onCommand = [&](int) { answer = AskYesNo("Frage", "Weiter?"); };
    WhenShown box(L"Frage", [](HWND window) { PostMessageW(window, WM_COMMAND, IDNO, 0); });
    // Returns only when the box has been answered, as the handler runs the box's modal loop inside
    // this call.
    SendMessageW(win32.window, WM_COMMAND, 101, 0);
    EXPECT_TRUE(box.found);
    EXPECT_FALSE(box.lockFreeWhileOpen);
    EXPECT_FALSE(answer);
}

struct DialogLog {
    std::vector<std::string> events;
};
DialogLog dialogLog;

// The ids 1 and 2 are Win32's IDOK and IDCANCEL, which a dialog sends for Enter and Escape. The
// edit box is 11, the id by which the procedure and the tests reach it.
const DialogControl nameControls[] = {
    {10, ControlKind::Label, 5, 5, 100, 8, "Name:"},         {11, ControlKind::EditBox, 5, 15, 100, 12, ""},
    {12, ControlKind::CheckBox, 5, 30, 100, 10, "Remember"}, {1, ControlKind::DefaultButton, 5, 45, 40, 14, "OK"},
    {2, ControlKind::PushButton, 50, 45, 40, 14, "Cancel"},
};
// The last number is the count of nameControls and has to change with it.
const DialogTemplate nameDialog = {"Player name", 120, 65, DialogFrame::CaptionWithClose, nameControls, 5};

void LoggingProc(DialogHandle dialog, DialogEvent event, int id) {
    if (event == DialogEvent::Init) {
        // Logged before the text is set, because setting it raises TextChanged for item 11. The
        // log therefore reads "init" and then "text 11 Jürgen".
        dialogLog.events.push_back("init");
        SetDialogItemText(dialog, 11, "Jürgen");
        FocusDialogItem(dialog, 11);
        return;
    }
    const char* kind = event == DialogEvent::TextChanged ? "text " : "command ";
    dialogLog.events.push_back(kind + std::to_string(id) + " " + DialogItemText(dialog, 11));
    // The dialog stays open until the procedure closes it. The event is checked as well as the id,
    // so a change of text can never end the dialog.
    if (event == DialogEvent::Command && (id == DIALOG_OK || id == DIALOG_CANCEL)) CloseDialog(dialog, id);
}

// Enter presses the default button, Escape cancels; the procedure decides
// when the dialog ends, and the lock is held all the while. The edit box
// tells of its new text, also of one the procedure set.
TEST_F(Win32Platform, DialogKeysReachTheProcedureUnderTheLock) {
    struct Case {
        WPARAM key;
        int result;
    };
    for (const Case c : {Case{VK_RETURN, DIALOG_OK}, Case{VK_ESCAPE, DIALOG_CANCEL}}) {
        dialogLog = DialogLog{};
        int result = -1;
        onCommand = [&](int) { result = RunModalDialog(nameDialog, LoggingProc); };
        WhenShown dialog(L"Player name", [&](HWND window) {
            HWND edit = GetDlgItem(window, 11);
            // Posted to the edit box, which has the focus. The dialog's message loop turns Enter
            // and Escape into commands only when it takes them from the queue; a sent key would go
            // straight to the edit box.
            PostMessageW(edit, WM_KEYDOWN, c.key, 0);
            PostMessageW(edit, WM_KEYUP, c.key, 0);
        });
        SendMessageW(win32.window, WM_COMMAND, 101, 0);
        EXPECT_TRUE(dialog.found);
        EXPECT_FALSE(dialog.lockFreeWhileOpen);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(dialogLog.events, (std::vector<std::string>{"init", "text 11 Jürgen",
                                                              "command " + std::to_string(c.result) + " Jürgen"}));
    }
}

TEST_F(Win32Platform, AModelessDialogKeepsItsControlsValues) {
    // Opened without a procedure and without a loop of its own: the call returns at once, and the
    // test works on the controls from the same thread.
    const DialogHandle dialog = OpenModelessDialog(nameDialog, nullptr);
    ASSERT_NE(dialog, 0);
    SetDialogItemText(dialog, 10, "Имя:");
    EXPECT_EQ(DialogItemText(dialog, 10), "Имя:");
    SetDialogItemChecked(dialog, 12, true);
    EXPECT_TRUE(IsDialogItemChecked(dialog, 12));
    EnableDialogItem(dialog, 2, false);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(FindWindowW(nullptr, L"Player name"), 2)));
    SetDialogTitle(dialog, "Spieler");
    EXPECT_NE(FindWindowW(nullptr, L"Spieler"), nullptr);
    DestroyDialog(dialog);
    EXPECT_EQ(FindWindowW(nullptr, L"Spieler"), nullptr);
    // The handle outlives its window: reading an item of a destroyed dialog gives an empty text.
    EXPECT_EQ(DialogItemText(dialog, 10), "");
}

// The system's own words follow the game's language codes.
TEST_F(Win32Platform, ToolkitLanguageFromTheGamesCode) {
    struct Case {
        const char* code;
        LANGID language;
    };
    // An unknown code such as xx falls back to US English. The row for en comes last, so the suite
    // goes on in English; later tests find the file dialogs by their English titles.
    const Case cases[] = {{"ru", MAKELANGID(LANG_RUSSIAN, SUBLANG_RUSSIAN_RUSSIA)},
                          {"de", MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN)},
                          {"fr", MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH)},
                          {"xx", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)},
                          {"en", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}};
    for (const Case& c : cases) {
        SetToolkitLanguage(c.code);
        EXPECT_EQ(ToolkitLanguage(), c.language) << c.code;
    }
}

// Every virtual key the game knows has its own code, and the modifiers held
// come with it.
TEST_F(Win32Platform, VirtualKeysAsTheGameNamesThem) {
    struct Case {
        WPARAM virtualKey;
        Key key;
    };
    // Several virtual keys may give one game key: both plus keys, both minus keys, a digit of the
    // number pad and that of the main row. Modifiers alone and F13 are Unknown.
    const Case cases[] = {
        {VK_ESCAPE, Key::Escape},   {VK_RETURN, Key::Enter},
        {VK_SPACE, Key::Space},     {VK_TAB, Key::Tab},
        {VK_BACK, Key::Backspace},  {VK_INSERT, Key::Insert},
        {VK_DELETE, Key::Delete},   {VK_LEFT, Key::Left},
        {VK_RIGHT, Key::Right},     {VK_UP, Key::Up},
        {VK_DOWN, Key::Down},       {VK_PRIOR, Key::PageUp},
        {VK_NEXT, Key::PageDown},   {VK_HOME, Key::Home},
        {VK_END, Key::End},         {VK_OEM_PLUS, Key::Plus},
        {VK_ADD, Key::Plus},        {VK_OEM_MINUS, Key::Minus},
        {VK_SUBTRACT, Key::Minus},  {VK_F1, Key::F1},
        {VK_F2, FunctionKey(2)},    {VK_F12, Key::F12},
        {'0', Key::Digit0},         {'9', Key::Digit9},
        {VK_NUMPAD7, DigitKey(7)},  {'A', Key::A},
        {'S', LetterKey('S')},      {'Z', Key::Z},
        {VK_F13, Key::Unknown},     {VK_SHIFT, Key::Unknown},
        {VK_CONTROL, Key::Unknown}, {VK_MENU, Key::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(GameKey(c.virtualKey), c.key) << c.virtualKey;

    Activate(win32.window, win32.window);
    // Real input is needed here because a sent message carries no held modifiers. In the expected
    // presses the first flag is Shift and the second Ctrl, and the modifiers' own presses do not
    // appear.
    Type({{VK_SHIFT, VK_LEFT}, {VK_CONTROL, VK_NEXT}, {VK_HOME}});
    RunLoopUntilIdle();
    EXPECT_EQ(rec.keys, (std::vector<KeyPress>{
                            {Key::Left, true, false, false}, {Key::PageDown, false, true, false}, {Key::Home}}));
}

// F2, Ctrl+O and a key in a nested menu choose their items in the game's
// loop, under the lock; other keys stay keys, and in a dialog every key is
// the dialog's.
TEST_F(Win32Platform, MenuKeysReachTheCommandHandlerOnlyFromTheMainWindow) {
    Activate(win32.window, win32.window);
    // F2 is 201, Ctrl+O is 101 and F12 is 102. F3 belongs to no item and O without Ctrl is not the
    // menu's key, so these two must arrive as keys.
    Type({{VK_F2}, {VK_CONTROL, 'O'}, {VK_F3}, {VK_F12}, {'O'}});
    RunLoopUntilIdle();
    EXPECT_EQ(rec.commands, (std::vector<int>{201, 101, 102}));
    EXPECT_TRUE(rec.lockHeldInHandler);
    const auto typed = [](WPARAM virtualKey) {
        return std::any_of(rec.keys.begin(), rec.keys.end(),
                           [virtualKey](KeyPress press) { return press.key == GameKey(virtualKey); });
    };
    EXPECT_TRUE(typed(VK_F3));
    EXPECT_TRUE(typed('O'));
    EXPECT_FALSE(typed(VK_F2)) << "a key that chose its item is not a key as well";
    EXPECT_FALSE(typed(VK_F12));

    rec = Recorded{};
    const DialogHandle dialog = OpenModelessDialog(nameDialog, nullptr);
    ASSERT_NE(dialog, 0);
    HWND dialogWindow = FindWindowW(nullptr, L"Player name");
    ASSERT_NE(dialogWindow, nullptr);
    Activate(dialogWindow, GetDlgItem(dialogWindow, 11));
    // The first two chords chose items a moment ago in the main window. X is typed without Shift,
    // so a small x must show up in the edit box.
    Type({{VK_F2}, {VK_CONTROL, 'O'}, {'X'}});
    RunLoopUntilIdle();
    EXPECT_TRUE(rec.commands.empty());
    EXPECT_NE(DialogItemText(dialog, 11).find('x'), std::string::npos) << "the keys went to the dialog";
    DestroyDialog(dialog);
    // Gives the keyboard back to the main window for the tests that follow.
    Activate(win32.window, win32.window);
}

// ---------------------------------------------------------------- the keyboard after boxes and menus

void EndOnOk(DialogHandle dialog, DialogEvent event, int id) {
    if (event == DialogEvent::Command && (id == DIALOG_OK || id == DIALOG_CANCEL)) CloseDialog(dialog, id);
}

// After a box or dialog closes, the main window has the keyboard again: a
// key typed next reaches the game (as after the custom level's range
// question answered No).
TEST_F(Win32Platform, TheMainWindowGetsTheKeyboardBackAfterBoxesAndDialogs) {
    struct Case {
        const char* name;
        std::function<void()> ask;
        const wchar_t* firstTitle;
    };
    const Case cases[] = {
        {"a question", [] { AskYesNo("Frage", "Noch einmal?"); }, L"Frage"},
        // As the first click asks it: the pointer held by the main window.
        {"a question during a click",
         [] {
             // Set and released around the question, so that it opens while the main window still
             // has the mouse captured.
             SetCapture(win32.window);
             AskYesNo("Frage", "Noch einmal?");
             ReleaseCapture();
         },
         L"Frage"},
        {"a dialog, then a question once it has gone",
         [] {
             RunModalDialog(nameDialog, EndOnOk);
             AskYesNo("Frage", "Noch einmal?");
         },
         L"Player name"},
    };
    for (const Case& c : cases) {
        Activate(win32.window, win32.window);
        rec = Recorded{};
        onCommand = [&](int) { c.ask(); };
        // A thread of its own instead of WhenShown, since one case has two windows to answer, one
        // after the other.
        std::thread answerer([&] {
            for (const wchar_t* title : {c.firstTitle, L"Frage"}) {
                for (int i = 0; i < 500; ++i) {
                    HWND window = FindWindowW(nullptr, title);
                    if (window && IsWindowVisible(window)) {
                        PostMessageW(window, WM_COMMAND, lstrcmpW(title, L"Frage") == 0 ? IDNO : IDOK, 0);
                        // Goes on only when the answered window has gone, so that the next title
                        // is looked for after the first window has closed.
                        while (IsWindow(window) && IsWindowVisible(window))
                            std::this_thread::sleep_for(std::chrono::milliseconds(10));
                        break;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                // When the first window was the question itself, both titles are the same and no
                // second one is coming; without this the thread would search for 10 s more.
                if (lstrcmpW(c.firstTitle, L"Frage") == 0) break;
            }
        });
        SendMessageW(win32.window, WM_COMMAND, 101, 0);
        answerer.join();
        Pump();
        // Checked before anything is typed and without activating the window again: the focus must
        // have come back by itself. F3 is then typed because no menu item claims it.
        EXPECT_EQ(GetFocus(), win32.window) << c.name;
        Type({{VK_F3}});
        RunLoopUntilIdle();
        EXPECT_EQ(rec.keys, std::vector<KeyPress>{{FunctionKey(3)}}) << c.name;
    }
}

// The names the menu tree may give a key, and those no accelerator can take.
TEST(Win32MenuKeys, KeyNamesBecomeAccelerators) {
    struct Case {
        const char* name;
        bool valid;
        BYTE modifiers;
        WORD key;
    };
    // With FVIRTKEY the key field is a virtual key, and those of capital letters and digits equal
    // their character codes, hence 'S' and '5'. Small letters name no key, and Ctrl is the one
    // modifier accepted.
    const Case cases[] = {
        {"F2", true, FVIRTKEY, VK_F2},
        {"F12", true, FVIRTKEY, VK_F12},
        {"F24", true, FVIRTKEY, VK_F24},
        {"Ctrl+S", true, FVIRTKEY | FCONTROL, 'S'},
        {"Ctrl+5", true, FVIRTKEY | FCONTROL, '5'},
        {"F0", false, 0, 0},
        {"F25", false, 0, 0},
        // A capital letter alone is a key of its own (the hint's H).
        {"F", true, FVIRTKEY, 'F'},
        {"H", true, FVIRTKEY, 'H'},
        {"S", true, FVIRTKEY, 'S'},
        {"h", false, 0, 0},
        {"s", false, 0, 0},
        {"HH", false, 0, 0},
        {"F2x", false, 0, 0},
        {"Ctrl+s", false, 0, 0},
        {"Ctrl+", false, 0, 0},
        {"Ctrl+Shift+S", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        ACCEL accel{};
        ASSERT_EQ(ParseMenuKey(c.name, 77, accel), c.valid) << c.name;
        // For a refused name only the return value counts; the contents of accel are not looked
        // at.
        if (!c.valid) continue;
        EXPECT_EQ(accel.fVirt, c.modifiers) << c.name;
        EXPECT_EQ(accel.key, c.key) << c.name;
        EXPECT_EQ(accel.cmd, 77) << c.name;
    }
}

// Every key the game's menus name is one this backend handles.
TEST(Win32MenuKeys, EveryKeyOfTheGameMenusIsHandled) {
    bool restartHasF2 = false;
    for (const MenuEntry& e : MenuTree()) {
        if (!e.shortcut) continue;
        ACCEL accel{};
        EXPECT_TRUE(ParseMenuKey(e.shortcut, WORD(e.commandId), accel)) << e.commandId << " " << e.shortcut;
        // Set only by the restart entry, so the check after the loop also fails when the tree has
        // no such entry or it has no key.
        if (e.commandId == CMD_RESTART_LEVEL) restartHasF2 = accel.key == VK_F2 && accel.fVirt == FVIRTKEY;
    }
    EXPECT_TRUE(restartHasF2);
}

// ---------------------------------------------------------------- version

// Every program on the backend carries the version Explorer shows, the
// project's own.
TEST(Win32Resources, TheVersionResourceIsTheProjectVersion) {
    wchar_t path[MAX_PATH] = L"";
    // A null module means the running program, so the test reads the resource of its own
    // executable.
    ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, info.data()));
    const auto value = [&](const wchar_t* name) {
        wchar_t* text = nullptr;
        UINT length = 0;
        // The string table is named by language and code page in hexadecimal: 0409 is US English,
        // 04B0 is 1200, Unicode.
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        if (!VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&text), &length) || !text)
            return std::string();
        // The pointer leads into info, so the text is copied out. The reported length may include
        // the ending zero; wcsnlen stops before it.
        return Narrow(text, int(wcsnlen(text, length)));
    };
    EXPECT_EQ(value(L"ProductVersion"), KALVENTIS_VERSION);
    EXPECT_EQ(value(L"FileVersion"), KALVENTIS_VERSION);
    EXPECT_EQ(value(L"ProductName"), "Kalventis");
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // The upper half of the field is the first number, the lower half the second: 0x00010004 gives
    // "1.4". The comparison below thus holds only while the project's version has exactly two
    // parts.
    const std::string numbers =
        std::to_string(HIWORD(fixed->dwProductVersionMS)) + "." + std::to_string(LOWORD(fixed->dwProductVersionMS));
    EXPECT_EQ(numbers, KALVENTIS_VERSION);
}

// ---------------------------------------------------------------- drawing

// Text stays inside the surface, also where the rows are longer than it.
TEST(Win32Drawing, TextIsClippedToTheSurface) {
    constexpr int width = 40, height = 12, stride = 48;
    constexpr uint32_t background = 0xFFFFFFFFu, guard = 0x12345678u;
    // Every pixel starts as guard and only the 40 by 12 surface is then whitened. That leaves 8
    // guard pixels at the end of each row and two whole guard rows below.
    std::vector<uint32_t> pixels(std::size_t(stride) * (height + 2), guard);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels[std::size_t(y) * stride + x] = background;
    PaintSurface surface;
    surface.pixels = pixels.data();
    surface.width = width;
    surface.height = height;
    surface.stride = stride;
    // Starts at 28, 4, so the text runs over the right edge and has only 8 rows above the lower
    // one.
    DrawSurfaceText(surface, width - 12, height - 8, "WWWWWWWW");
    bool inked = false;
    for (int y = 0; y < height + 2; ++y) {
        for (int x = 0; x < stride; ++x) {
            const uint32_t p = pixels[std::size_t(y) * stride + x];
            if (x >= width || y >= height) {
                EXPECT_EQ(p, guard) << x << "," << y;
            } else {
                inked = inked || p != background;
                // GDI writes zero alpha where it draws, so ink must have been made opaque again.
                EXPECT_EQ(p >> 24, 0xFFu) << "opaque at " << x << "," << y;
            }
        }
    }
    // Without this a function that drew nothing would pass.
    EXPECT_TRUE(inked);
}

// ---------------------------------------------------------------- file dialogs

// A visible window that owner owns: the question a dialog asks.
HWND OwnedBy(HWND owner) {
    // EnumWindows hands its callback a single LPARAM, so the owner looked for and the window found
    // travel together in this struct. The callback stops at the first match; found stays null if
    // there is none.
    struct Search {
        HWND owner;
        HWND found;
    } search{owner, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (GetWindow(window, GW_OWNER) != s->owner || !IsWindowVisible(window)) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The file name box of the common dialog, in either of its layouts.
HWND FileNameBox(HWND dialog) {
    // The result is null when the dialog has neither control.
    if (HWND combo = GetDlgItem(dialog, 0x47C)) return combo;
    return GetDlgItem(dialog, 0x480);
}

// ---------------------------------------------------------------- dialogs fitted to their texts

std::wstring TextOf(HWND window) {
    // Longer texts are cut at 8191 characters. The long page test needs this much: its 300 lines
    // come to 7400 characters, or 7700 if each line break takes two.
    wchar_t text[8192] = L"";
    GetWindowTextW(window, text, int(std::size(text)));
    return text;
}

// What a dialog shows, read from its windows: every text whole inside its
// control, every control inside the client area or reachable by scrolling,
// the title whole in the title bar, the dialog on the screen.
struct DialogReading {
    // Empty when everything shows. Faults are collected, not asserted, because the dialog is read
    // on a second thread and must still be closed afterwards.
    std::vector<std::string> faults;
    // Counts the non-empty static texts measured, so a test can tell a faultless dialog from one
    // where nothing was read.
    int texts = 0;
};

void ReadDialog(HWND dialog, DialogReading& reading) {
    const auto fault = [&](const std::string& what) { reading.faults.push_back(what); };
    RECT client{}, outer{};
    GetClientRect(dialog, &client);
    GetWindowRect(dialog, &outer);
    const RECT work = WorkArea();
    if (outer.left < work.left || outer.top < work.top || outer.right > work.right || outer.bottom > work.bottom)
        fault("the dialog reaches beyond the screen");
    SCROLLINFO bar{};
    bar.cbSize = sizeof(bar);
    bar.fMask = SIF_ALL;
    const bool scrolls = (GetWindowLongW(dialog, GWL_STYLE) & WS_VSCROLL) && GetScrollInfo(dialog, SB_VERT, &bar);
    // nMax is the last position, not the size: 999 means a page of 1000 pixels. Control places
    // move with the page, so a scrolling dialog must be read before it is scrolled.
    const LONG reach = scrolls ? bar.nMax + 1 : client.bottom;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT place{};
        GetWindowRect(c, &place);
        // Treats the rectangle as two points and turns screen coordinates into those of the
        // dialog's client area.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
        const std::string name = Narrow(TextOf(c)).substr(0, 40);
        if (place.left < 0 || place.right > client.right || place.top < 0 || place.bottom > reach)
            fault("\"" + name + "\" lies outside the dialog");
        wchar_t kind[16] = L"";
        GetClassNameW(c, kind, int(std::size(kind)));
        // Only static texts are measured; buttons, edit boxes and lists have had their place
        // checked and are done.
        if (lstrcmpiW(kind, L"Static") != 0 || TextOf(c).empty()) continue;
        ++reading.texts;
        const bool wraps = (GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK) != SS_LEFTNOWORDWRAP;
        HDC dc = GetDC(c);
        // A fresh DC holds the system font; measured with that, the sizes would not be those of
        // the control's own font.
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(c, WM_GETFONT, 0, 0)));
        const std::wstring text = TextOf(c);
        // The width is given and the height is found. DT_CALCRECT makes it taller for each wrapped
        // line, and wider if a single word does not fit: three lines of 16 need 48 and are cut in
        // a control 40 high.
        RECT needed{0, 0, place.right - place.left, 0};
        DrawTextW(dc, text.c_str(), int(text.size()), &needed,
                  DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | (wraps ? DT_WORDBREAK : DT_SINGLELINE));
        SelectObject(dc, old);
        ReleaseDC(c, dc);
        if (needed.bottom > place.bottom - place.top || needed.right > place.right - place.left)
            fault("\"" + name + "\" is cut");
    }
    // The title in the caption font, beside the close box.
    NONCLIENTMETRICSW metrics;
    if (!ReadNonClientMetrics(WindowDpi(), metrics)) return fault("no caption font");
    HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
    HDC dc = GetDC(dialog);
    HGDIOBJ old = SelectObject(dc, font);
    const std::wstring title = TextOf(dialog);
    SIZE size{};
    GetTextExtentPoint32W(dc, title.c_str(), int(title.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    DeleteObject(font);
    // Two caption button widths are set aside: the title has to fit beside the close box, not just
    // inside the window.
    if (size.cx + 2 * metrics.iCaptionWidth > outer.right - outer.left) fault("the title is cut");
}

struct ShownDialog {
    const char* name;
    void (*show)();
};

// In every language: the help page's last paragraph, the About box's title
// and the custom level's labels all show.
TEST_F(Win32Platform, DialogsShowAllTheirTextInEveryLanguage) {
    gameDirectory = fs::path(KALVENTIS_GAME_DIR) / "";
    const ShownDialog dialogs[] = {
        {"How to play", ShowHowToPlay},
        {"About", ShowAboutDialog},
        {"Custom level", RunCustomLevelDialog},
        {"Hall of Fame name", RunPlayerNameDialog},
    };
    for (Language l = 0; l < LANGUAGE_COUNT; ++l) {
        SetLanguage(l);
        for (const ShownDialog& d : dialogs) {
            DialogReading reading;
            std::atomic<bool> read{false};
            onCommand = [&](int) { d.show(); };
            std::thread reader([&] {
                for (int i = 0; i < 500 && !read; ++i) {
                    // Found by its owner and not by its title, which changes with the language.
                    HWND dialog = OwnedBy(win32.window);
                    if (dialog) {
                        ReadDialog(dialog, reading);
                        read = true;
                        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            });
            SendMessageW(win32.window, WM_COMMAND, 101, 0);
            // Joined before any assertion: leaving the test with a joinable thread would end the
            // program, and reading is filled by that thread without a lock.
            reader.join();
            ASSERT_TRUE(read) << d.name << " in " << LanguageOf(l).fileName;
            EXPECT_GT(reading.texts, 0) << d.name;
            EXPECT_EQ(reading.faults, std::vector<std::string>{}) << d.name << " in " << LanguageOf(l).fileName;
        }
    }
    SetLanguage(0);
}

// The statistics window's kind of table: every row and column shows
// without a scroll bar, the texts whole, the cells as given; the button
// pressed is returned, Enter gives the default one and Escape none.
TEST_F(Win32Platform, ATableDialogShowsTheWholeTableAndReturnsTheButtonPressed) {
    // The rows are added below. The number at the end is the index of the default button, Close,
    // which is why Enter is expected to give 1.
    TableDialog table{"Statistics",
                      "Games counted\tsince the start",
                      {"Level", "Played", "Won", "Best time"},
                      {},
                      "A note below the table.",
                      {"Reset...", "Close"},
                      1};
    for (int row = 0; row < 16; ++row)
        table.rows.push_back(
            {"Level number " + std::to_string(row), std::to_string(row * 7), std::to_string(row), "01:23"});
    struct Answer {
        const char* name;
        std::function<void(HWND)> press;
        int expected;
    };
    const Answer answers[] = {
        {"the first button",
         [](HWND dialog) { PostMessageW(FindWindowExW(dialog, nullptr, L"Button", L"Reset..."), BM_CLICK, 0, 0); }, 0},
        {"Enter", [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDOK, 0); }, 1},
        {"Escape", [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); }, TABLE_DIALOG_CANCELLED},
    };
    for (const Answer& answer : answers) {
        DialogReading reading;
        int items = -1, columns = -1, perPage = -1;
        LONG_PTR listStyle = 0;
        std::wstring cell;
        std::atomic<bool> read{false};
        int pressed = -2;
        onCommand = [&](int) { pressed = ShowTableDialog(table); };
        std::thread reader([&] {
            for (int i = 0; i < 500 && !read; ++i) {
                HWND dialog = OwnedBy(win32.window);
                if (dialog) {
                    ReadDialog(dialog, reading);
                    if (HWND list = FindWindowExW(dialog, nullptr, WC_LISTVIEWW, nullptr)) {
                        items = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
                        columns =
                            int(SendMessageW(HWND(SendMessageW(list, LVM_GETHEADER, 0, 0)), HDM_GETITEMCOUNT, 0, 0));
                        perPage = int(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
                        listStyle = GetWindowLongPtrW(list, GWL_STYLE);
                        wchar_t text[64] = L"";
                        LVITEMW item{};
                        item.iSubItem = 1;
                        item.pszText = text;
                        item.cchTextMax = int(std::size(text));
                        // Row 5, column 1 as set above, both counted from 0: that is 5 * 7 = 35.
                        // The message fills text through the pointer in item, which works because
                        // both threads belong to one process.
                        SendMessageW(list, LVM_GETITEMTEXTW, 5, LPARAM(&item));
                        cell = text;
                    }
                    read = true;
                    answer.press(dialog);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        SendMessageW(win32.window, WM_COMMAND, 101, 0);
        reader.join();
        ASSERT_TRUE(read) << answer.name;
        EXPECT_EQ(reading.faults, std::vector<std::string>{}) << answer.name;
        EXPECT_EQ(items, 16);
        EXPECT_EQ(columns, 4);
        EXPECT_GE(perPage, 16) << "every row shows";
        EXPECT_EQ(listStyle & (WS_HSCROLL | WS_VSCROLL), 0) << "no scroll bar";
        EXPECT_EQ(cell, L"35");
        EXPECT_EQ(pressed, answer.expected) << answer.name;
    }
}

// A page higher than the screen scrolls to its end, and the wheel moves it.
const DialogControl longPageControls[] = {
    {20, ControlKind::Label, 7, 7, 200, 40, ""},
    {DIALOG_OK, ControlKind::DefaultButton, 155, 52, 52, 14, "OK"},
};
const DialogTemplate longPage = {"Long page", 214, 72, DialogFrame::CaptionWithClose, longPageControls, 2};

TEST_F(Win32Platform, APageHigherThanTheScreenScrollsToItsEnd) {
    DialogReading reading;
    int scrolledBy = 0;
    onCommand = [&](int) {
        RunModalDialog(longPage, [](DialogHandle dialog, DialogEvent event, int id) {
            if (event == DialogEvent::Init) {
                std::string text;
                // The label is only 40 units high in the template; the 300 lines set at Init make
                // the page grow beyond the screen.
                for (int i = 1; i <= 300; ++i) text += "Line " + std::to_string(i) + " of a long page.\n";
                SetDialogItemText(dialog, 20, text + "The end.");
            } else if (id == DIALOG_OK || id == DIALOG_CANCEL) {
                CloseDialog(dialog, id);
            }
        });
    };
    WhenShown shown(L"Long page", [&](HWND dialog) {
        // Read first, while the page is still at its top, as the reading compares control places
        // with the whole scroll range.
        ReadDialog(dialog, reading);
        RECT before{}, after{};
        GetWindowRect(GetDlgItem(dialog, 20), &before);
        // A negative delta is one notch towards the user, which scrolls down. The label moves up,
        // so its earlier top minus its later one is positive.
        SendMessageW(dialog, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
        GetWindowRect(GetDlgItem(dialog, 20), &after);
        scrolledBy = before.top - after.top;
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    SendMessageW(win32.window, WM_COMMAND, 101, 0);
    EXPECT_TRUE(shown.found);
    EXPECT_EQ(reading.faults, std::vector<std::string>{});
    EXPECT_GT(scrolledBy, 0);
}

TEST_F(Win32Platform, TheFileDialogsAddTheExtensionAndKeepAFolderOutsideAscii) {
    // The two letters are from different alphabets, so no single Western or Cyrillic code page
    // holds the name; it survives only if the path stays Unicode all the way.
    const fs::path folder = fs::temp_directory_path() / fs::path(u8"kalventis_saves_ö_ж");
    fs::remove_all(folder);
    fs::create_directories(folder);
    { std::ofstream(folder / "taken.sav") << "x"; }
    // Goes in as the suggested folder and name and comes out as the choice.
    fs::path chosen = folder / "first.sav";
    bool saved = false;
    onCommand = [&](int) { saved = ChooseFileToSave(chosen, "Saved games"); };
    {
        // The inner block ends the helper, and so joins its thread, before the results are checked
        // and the next dialog is opened.
        WhenShown dialog(L"Save As", [](HWND window) {
            SetWindowTextW(FileNameBox(window), L"spiel 1");
            PostMessageW(window, WM_COMMAND, IDOK, 0);
        });
        SendMessageW(win32.window, WM_COMMAND, 101, 0);
        EXPECT_TRUE(dialog.found);
        EXPECT_FALSE(dialog.lockFreeWhileOpen);
    }
    EXPECT_TRUE(saved);
    EXPECT_EQ(chosen.filename(), fs::path("spiel 1.sav"));
    // Compares the folder itself, not its spelling, which the dialog may return in another form.
    EXPECT_TRUE(fs::equivalent(chosen.parent_path(), folder));

    // An existing name brings the overwrite question first.
    std::atomic<bool> asked{false};
    onCommand = [&](int) { saved = ChooseFileToSave(chosen, "Saved games"); };
    {
        WhenShown dialog(L"Save As", [&](HWND window) {
            // Typed without its extension: the question can only come if taken.sav, the completed
            // name, is the one looked up.
            SetWindowTextW(FileNameBox(window), L"taken");
            PostMessageW(window, WM_COMMAND, IDOK, 0);
            for (int i = 0; i < 250 && !asked; ++i) {
                // The question belongs to the file dialog, so it is searched by that owner. The
                // wait is bounded to 250 looks, about 5 s, after which asked stays false.
                HWND question = OwnedBy(window);
                if (question) {
                    asked = true;
                    PostMessageW(question, WM_COMMAND, IDYES, 0);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        SendMessageW(win32.window, WM_COMMAND, 101, 0);
    }
    EXPECT_TRUE(asked);
    EXPECT_TRUE(saved);
    EXPECT_EQ(chosen.filename(), fs::path("taken.sav"));

    // Open: the file named there; Cancel leaves the path as it was.
    bool opened = false;
    onCommand = [&](int) { opened = ChooseFileToOpen(chosen, "Saved games"); };
    {
        WhenShown dialog(L"Open", [](HWND window) { PostMessageW(window, WM_COMMAND, IDCANCEL, 0); });
        SendMessageW(win32.window, WM_COMMAND, 101, 0);
        EXPECT_TRUE(dialog.found);
    }
    EXPECT_FALSE(opened);
    EXPECT_EQ(chosen.filename(), fs::path("taken.sav"));
    fs::remove_all(folder);
}

// The Hall of Fame's name dialog: a title bar, owned by the game's window
// and not above other programs; the last name offered selected, so typing
// replaces it; no more characters than the table keeps, a character
// outside the first plane counted as one.
TEST_F(Win32Platform, TheNameDialogIsTitledOwnedAndTypedUpToTheStoredLength) {
    gameDirectory = fs::path(KALVENTIS_GAME_DIR) / "";
    SetLanguage(1);
    const fs::path player = fs::temp_directory_path() / "kalventis_name_dialog";
    fs::remove_all(player);
    fs::create_directories(player / "config");
    // A folder of the test's own, set before the options are loaded and changed, so that the name
    // and the scores are not written among a player's files.
    playerDirectory = player / "";
    LoadExtraOptions();
    SetExtraText(EXTRA_LAST_PLAYER_NAME, "Zoë W");
    ResetHighScores();
    theGame.levelId = 0;
    // Together with level 0 this makes the entry highScores[0][0], which is read back at the end.
    pendingPlace = 0;
    HWND owner = nullptr;
    LONG style = 0, exStyle = 0;
    std::wstring offered, afterTyping, afterEmoji;
    // An impossible selection to begin with, so that values left unwritten cannot pass for the
    // whole text.
    DWORD selectedFrom = 1, selectedTo = 0;
    bool okWhenEmpty = true;
    onCommand = [](int) { RunPlayerNameDialog(); };
    // Taken from the text table after the language is set, since the helper looks for the window
    // by this very title.
    const std::wstring title = Widen(GetText(TEXT_HALL_OF_FAME));
    {
        WhenShown shown(title.c_str(), [&](HWND dialog) {
            owner = GetWindow(dialog, GW_OWNER);
            style = GetWindowLongW(dialog, GWL_STYLE);
            exStyle = GetWindowLongW(dialog, GWL_EXSTYLE);
            HWND edit = GetDlgItem(dialog, PLAYER_NAME_EDIT);
            offered = TextOf(edit);
            SendMessageW(edit, EM_GETSEL, WPARAM(&selectedFrom), LPARAM(&selectedTo));
            // Sends one WM_CHAR for each UTF-16 unit, as Windows does, so a character outside the
            // first plane arrives in two halves.
            const auto type = [edit](std::wstring_view text) {
                for (const wchar_t unit : text) SendMessageW(edit, WM_CHAR, unit, 1);
            };
            // The offered name is selected, so the first letter replaces it. Of the nine letters
            // six stay: "Alexan".
            type(L"Alexandra");
            afterTyping = TextOf(edit);
            SetWindowTextW(edit, L"");
            okWhenEmpty = IsWindowEnabled(GetDlgItem(dialog, DIALOG_OK));
            // Two emoji and four letters are six characters but eight UTF-16 units. A limit
            // counted in units would have stopped after "ab".
            type(L"\U0001F600\U0001F600abcde");
            afterEmoji = TextOf(edit);
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
        SendMessageW(win32.window, WM_COMMAND, 101, 0);
        EXPECT_TRUE(shown.found);
    }
    EXPECT_EQ(owner, win32.window);
    EXPECT_TRUE((style & WS_CAPTION) == WS_CAPTION);
    EXPECT_FALSE(exStyle & WS_EX_TOPMOST);
    EXPECT_EQ(Narrow(offered.c_str(), int(offered.size())), "Zoë W");
    EXPECT_EQ(selectedFrom, 0u);
    EXPECT_EQ(selectedTo, offered.size());
    EXPECT_EQ(Narrow(afterTyping.c_str(), int(afterTyping.size())), "Alexan");
    EXPECT_FALSE(okWhenEmpty);
    const std::string emoji =
        "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
        "abcd";
    EXPECT_EQ(Narrow(afterEmoji.c_str(), int(afterEmoji.size())), emoji);
    EXPECT_EQ(highScores[0][0].name, emoji);
    EXPECT_EQ(ExtraText(EXTRA_LAST_PLAYER_NAME), emoji);
    theGame.levelId = -1;
    // Cleared before the options are loaded again, so that the test's name does not stay in memory
    // for the tests that follow.
    playerDirectory.clear();
    LoadExtraOptions();
    SetLanguage(0);
    fs::remove_all(player);
}

// The screens as the game sees them (Wine's one desktop here), and the
// window moved to a place and read back there.
TEST_F(Win32Platform, TheWindowMovesToAPlaceOnTheScreens) {
    const std::vector<ScreenRect> areas = ScreenWorkAreas();
    ASSERT_FALSE(areas.empty());
    const RECT work = WorkArea();
    EXPECT_EQ(areas[0].left, work.left);
    EXPECT_EQ(areas[0].top, work.top);
    EXPECT_EQ(areas[0].right, work.right);
    EXPECT_EQ(areas[0].bottom, work.bottom);
    const ScreenRect before = MainWindowRect();
    // The two offsets differ, so exchanged axes would be noticed.
    MoveMainWindow(work.left + 40, work.top + 30);
    const ScreenRect after = MainWindowRect();
    EXPECT_EQ(after.left, work.left + 40);
    EXPECT_EQ(after.top, work.top + 30);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
    // Windows draws the frame itself: the place is the outer corner.
    EXPECT_EQ(MainWindowPlace(), (std::optional<ScreenPoint>{ScreenPoint{work.left + 40, work.top + 30}}));
}

}  // namespace
