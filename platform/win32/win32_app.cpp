// The program, the main window and its client area on the plain Win32 API.
// windows.h (through win32_internal.h) first: the other system headers
// build on it.
#include "platform/win32/win32_internal.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/dispatch_lock.h"

Win32State win32;

namespace {

const wchar_t WINDOW_CLASS[] = L"KALVENTIS";
constexpr DWORD WINDOW_STYLE = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD WINDOW_EX_STYLE = 0;

// The arguments as given: the paint handler writes into its surface.
template <typename Handler, typename... Args>
void Call(Handler handler, Args&&... args) {
    if (handler) handler(std::forward<Args>(args)...);
}

// Posted to the main window once an input message has been taken from the
// queue, by whichever loop runs (ours, a dialog's, a menu's): it arrives
// after that input has been handled.
constexpr UINT INPUT_HANDLED_MESSAGE = WM_APP + 1;
HHOOK inputHook = nullptr;
// A call another thread posted for the main thread: the function in lParam.
constexpr UINT POSTED_CALL_MESSAGE = WM_APP + 2;

bool IsInputMessage(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

LRESULT CALLBACK InputHook(int code, WPARAM removal, LPARAM lParam) {
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && removal == PM_REMOVE && win32.window && IsInputMessage(message->message))
        PostMessageW(win32.window, INPUT_HANDLED_MESSAGE, 0, 0);
    return CallNextHookEx(inputHook, code, removal, lParam);
}

// The wake timer of platform.h, on the main window. Win32 timers repeat:
// each is killed when it fires, so it wakes once.
constexpr UINT_PTR WAKE_TIMER_ID = 1;

void WakeTimerFired(HWND window) {
    KillTimer(window, WAKE_TIMER_ID);
    win32.wake.Fired();
}

// A UTF-16 high surrogate waiting for its partner from the next WM_CHAR.
wchar_t pendingHighSurrogate = 0;

void TypedUnit(wchar_t unit) {
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        pendingHighSurrogate = unit;
        return;
    }
    char32_t ch = unit;
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (!pendingHighSurrogate) return;
        ch = 0x10000 + ((char32_t(pendingHighSurrogate) - 0xD800) << 10) + (char32_t(unit) - 0xDC00);
    }
    pendingHighSurrogate = 0;
    Call(win32.handlers.character, ch);
}

// The client area's image: a top-down 32-bit DIB section, whose pixels the
// painter writes directly (0x00RRGGBB in memory order B, G, R, unused).
bool FitSurface(int32_t width, int32_t height) {
    if (win32.surfaceBitmap && win32.surfaceWidth == width && win32.surfaceHeight == height) return true;
    if (!win32.surfaceDc) win32.surfaceDc = CreateCompatibleDC(nullptr);
    if (!win32.surfaceDc) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(win32.surfaceDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return false;
    if (win32.surfaceBitmap) {
        SelectObject(win32.surfaceDc, win32.surfaceOldBitmap);
        DeleteObject(win32.surfaceBitmap);
    }
    win32.surfaceOldBitmap = SelectObject(win32.surfaceDc, bitmap);
    win32.surfaceBitmap = bitmap;
    win32.surfacePixels = static_cast<uint32_t*>(bits);
    win32.surfaceWidth = width;
    win32.surfaceHeight = height;
    std::fill_n(win32.surfacePixels, std::size_t(width) * std::size_t(height), 0xFFA0A0A0u);
    return true;
}

void ReleaseSurface() {
    if (win32.surfaceBitmap) {
        SelectObject(win32.surfaceDc, win32.surfaceOldBitmap);
        DeleteObject(win32.surfaceBitmap);
    }
    if (win32.surfaceDc) DeleteDC(win32.surfaceDc);
    win32.surfaceDc = nullptr;
    win32.surfaceBitmap = nullptr;
    win32.surfacePixels = nullptr;
    win32.surfaceWidth = win32.surfaceHeight = 0;
}

// Whether the rectangle lies wholly inside the region.
bool RegionHolds(HRGN region, const RECT& r) {
    HRGN rest = CreateRectRgnIndirect(&r);
    if (!rest) return false;
    const int kind = CombineRgn(rest, rest, region, RGN_DIFF);
    DeleteObject(rest);
    return kind == NULLREGION;
}

// The rectangles of a region, or none when they cannot be read.
std::vector<SurfaceRect> RegionRects(HRGN region) {
    std::vector<SurfaceRect> rects;
    const DWORD bytes = GetRegionData(region, 0, nullptr);
    if (bytes == 0) return rects;
    std::vector<unsigned char> data(bytes);
    auto* header = reinterpret_cast<RGNDATA*>(data.data());
    if (GetRegionData(region, bytes, header) != bytes) return rects;
    const auto* r = reinterpret_cast<const RECT*>(header->Buffer);
    for (DWORD i = 0; i < header->rdh.nCount; ++i) rects.push_back({r[i].left, r[i].top, r[i].right, r[i].bottom});
    return rects;
}

void Paint(HWND window) {
    // Read before BeginPaint, which empties it.
    HRGN asked = CreateRectRgn(0, 0, 0, 0);
    const bool askedKnown = asked && GetUpdateRgn(window, asked, FALSE) != ERROR;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    const int32_t width = std::max<int32_t>(client.right - client.left, 1);
    const int32_t height = std::max<int32_t>(client.bottom - client.top, 1);
    const bool kept = win32.surfaceBitmap && win32.surfaceWidth == width && win32.surfaceHeight == height;
    if (FitSurface(width, height)) {
        PaintSurface surface;
        surface.pixels = win32.surfacePixels;
        surface.width = width;
        surface.height = height;
        surface.stride = width;
        surface.pixelRatio = double(WindowDpi()) / USER_DEFAULT_SCREEN_DPI;
        surface.native = win32.surfaceDc;
        // The bitmap keeps every frame drawn into it until the window's size changes.
        surface.holdsLastFrame = kept && askedKnown;
        if (askedKnown) surface.asked = RegionRects(asked);
        Call(win32.handlers.paint, surface);
        GdiFlush();
        // The copies of the paint, each clipped to the area asked for; what
        // was painted beyond it is shown by a paint of its own.
        for (const SurfaceRect& r : surface.painted) {
            BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, win32.surfaceDc, r.left, r.top, SRCCOPY);
            const RECT painted{r.left, r.top, r.right, r.bottom};
            if (askedKnown && !RegionHolds(asked, painted)) InvalidateRect(window, &painted, FALSE);
        }
    }
    EndPaint(window, &ps);
    if (asked) DeleteObject(asked);
}

// The pointer stays with the window from a press until every button is up,
// as a release outside it still ends the click.
void Pressed(HWND window, MouseButton button, LPARAM lParam) {
    SetCapture(window);
    Call(win32.handlers.buttonDown, button, int32_t(GET_X_LPARAM(lParam)), int32_t(GET_Y_LPARAM(lParam)));
}

void Released(MouseButton button, WPARAM wParam, LPARAM lParam) {
    if (!(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) ReleaseCapture();
    Call(win32.handlers.buttonUp, button, int32_t(GET_X_LPARAM(lParam)), int32_t(GET_Y_LPARAM(lParam)));
}

bool Held(int virtualKey) { return GetKeyState(virtualKey) < 0; }

// WM_COPYDATA from another copy of the game: the UTF-8 path of a saved game
// to open.
constexpr ULONG_PTR OPEN_FILE_DATA = 0x4B564F46;  // "KVOF"
void (*handedFileHandler)(const std::filesystem::path&) = nullptr;

LRESULT TakeHandedFile(const COPYDATASTRUCT& data) {
    // Not while a box or dialog of ours waits for the player: the game under
    // it must not change.
    if (data.dwData != OPEN_FILE_DATA || !handedFileHandler || !IsWindowEnabled(win32.window)) return FALSE;
    const std::string utf8(static_cast<const char*>(data.lpData), data.cbData);
    if (!utf8.empty()) handedFileHandler(std::filesystem::path(Widen(utf8)));
    return TRUE;
}

// When the last menu closed, in message time: the Escape that closed it is
// the menu's, and never reaches the game as well (Wine leaves it queued).
LONG menuClosedAt = 0;
bool menuClosed = false;

void KeyDown(WPARAM virtualKey) {
    if (virtualKey == VK_ESCAPE && menuClosed && LONG(GetMessageTime() - menuClosedAt) <= 0) return;
    menuClosed = false;
    const KeyPress press = GameKeyPress(virtualKey, Held(VK_SHIFT), Held(VK_CONTROL), Held(VK_MENU));
    if (press.key != Key::Unknown) Call(win32.handlers.keyDown, press);
}

LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: Paint(window); return 0;
        case WM_ERASEBKGND: return 1;  // the painter fills every pixel
        case WM_CLOSE: Call(win32.handlers.closeRequested); return 0;
        // Logoff and shutdown: the answer is always yes, and the end of the
        // session runs the normal shutdown before the process is ended.
        case WM_QUERYENDSESSION: return TRUE;
        case WM_ENDSESSION:
            if (wParam) Call(win32.handlers.closeRequested);
            return 0;
        case WM_MOVE: Call(win32.handlers.moved); return 0;
        case WM_SIZE:
            if (wParam == SIZE_MINIMIZED) Call(win32.handlers.minimised);
            RefitInfoItem();
            return 0;
        case WM_KEYDOWN: KeyDown(wParam); return 0;
        // Alt and a key, and F10: the game hears them, and the system still
        // opens the menus and closes the window on Alt+F4.
        case WM_SYSKEYDOWN: KeyDown(wParam); return DefWindowProcW(window, message, wParam, lParam);
        case WM_CHAR: TypedUnit(wchar_t(wParam)); return 0;
        case WM_COPYDATA: return TakeHandedFile(*reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        case WM_EXITMENULOOP:
            menuClosedAt = LONG(GetTickCount());
            menuClosed = true;
            return 0;
        case WM_COMMAND:
            // Menu items (0) and their keys (1) only; the window has no controls.
            if (HIWORD(wParam) <= 1 && lParam == 0) Call(win32.handlers.command, int(LOWORD(wParam)));
            return 0;
        case WM_MOUSEMOVE:
            Call(win32.handlers.mouseMove, int32_t(GET_X_LPARAM(lParam)), int32_t(GET_Y_LPARAM(lParam)));
            return 0;
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL: {
            // Positive is away from the player (up) for the wheel, right for the tilt.
            const int32_t delta = GET_WHEEL_DELTA_WPARAM(wParam);
            const WORD keys = GET_KEYSTATE_WPARAM(wParam);
            const KeyPress modifiers{Key::Unknown, (keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0,
                                     GetKeyState(VK_MENU) < 0};
            if (message == WM_MOUSEWHEEL)
                Call(win32.handlers.wheel, -delta, 0, modifiers);
            else
                Call(win32.handlers.wheel, 0, delta, modifiers);
            return 0;
        }
        case WM_LBUTTONDOWN: Pressed(window, MouseButton::Left, lParam); return 0;
        case WM_RBUTTONDOWN: Pressed(window, MouseButton::Right, lParam); return 0;
        case WM_MBUTTONDOWN: Pressed(window, MouseButton::Middle, lParam); return 0;
        case WM_LBUTTONUP: Released(MouseButton::Left, wParam, lParam); return 0;
        case WM_RBUTTONUP: Released(MouseButton::Right, wParam, lParam); return 0;
        case WM_MBUTTONUP: Released(MouseButton::Middle, wParam, lParam); return 0;
        case INPUT_HANDLED_MESSAGE: Call(win32.handlers.inputHandled); return 0;
        case POSTED_CALL_MESSAGE: reinterpret_cast<void (*)()>(lParam)(); return 0;
        case WM_TIMER:
            if (wParam == WAKE_TIMER_ID) WakeTimerFired(window);
            return 0;
        case WM_DPICHANGED: {
            // The game sizes the window itself; the status font follows the DPI.
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        }
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Every message of the main window is handled under the lock, and so is
// every nested modal loop a handler opens: no wake of the timer runs there.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard<std::recursive_mutex> hold(DispatchLock());
    HandledMessage handling;
    return HandleMessage(window, message, wParam, lParam);
}

HMONITOR WindowMonitor() {
    if (win32.window) return MonitorFromWindow(win32.window, MONITOR_DEFAULTTONEAREST);
    return MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
}

// A function of a system library, or none.
template <typename Function>
bool Look(HMODULE library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
    return function != nullptr;
}

bool FindDpiFunctions(DpiFunctions& found) {
    HMODULE user = GetModuleHandleW(L"user32.dll");
    return Look(user, "GetDpiForWindow", found.GetDpiForWindow) &&
           Look(user, "GetDpiForSystem", found.GetDpiForSystem) &&
           Look(user, "AdjustWindowRectExForDpi", found.AdjustWindowRectExForDpi) &&
           Look(user, "GetSystemMetricsForDpi", found.GetSystemMetricsForDpi) &&
           Look(user, "SystemParametersInfoForDpi", found.SystemParametersInfoForDpi);
}

// The program needs the manifest's UTF-8 code page, which every narrow path
// and text relies on (Windows 10 1903 and later honour it), and the DPI
// functions (1607). What is there is checked, not the version a system
// claims: Wine, for one, may claim an older one and have both.
bool RunsOnSupportedWindows() { return GetACP() == CP_UTF8 && FindDpiFunctions(win32.dpi); }

// Said before anything else, in the language of the system: the game's own
// texts need the very features that are missing.
const wchar_t* NeedsNewerWindowsText() {
    switch (PRIMARYLANGID(GetUserDefaultUILanguage())) {
        case LANG_GERMAN: return L"Kalventis braucht Windows 10 Version 1903 oder neuer.";
        case LANG_FRENCH: return L"Kalventis nécessite Windows 10 version 1903 ou ultérieure.";
        case LANG_RUSSIAN: return L"Для Kalventis нужна Windows 10 версии 1903 или новее.";
        default: return L"Kalventis needs Windows 10 version 1903 or later.";
    }
}

}  // namespace

RECT WorkArea() {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(WindowMonitor(), &info)) return info.rcWork;
    return RECT{0, 0, 800, 600};
}

// ---------------------------------------------------------------- keys

Key GameKey(WPARAM virtualKey) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') return LetterKey(char(virtualKey));
    if (virtualKey >= '0' && virtualKey <= '9') return DigitKey(int(virtualKey - '0'));
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9) return DigitKey(int(virtualKey - VK_NUMPAD0));
    if (virtualKey >= VK_F1 && virtualKey <= VK_F12) return FunctionKey(1 + int(virtualKey - VK_F1));
    switch (virtualKey) {
        case VK_ESCAPE: return Key::Escape;
        case VK_RETURN: return Key::Enter;  // the keypad's Enter as well
        case VK_SPACE: return Key::Space;
        case VK_TAB: return Key::Tab;
        case VK_BACK: return Key::Backspace;
        case VK_INSERT: return Key::Insert;
        case VK_DELETE: return Key::Delete;
        case VK_LEFT: return Key::Left;
        case VK_RIGHT: return Key::Right;
        case VK_UP: return Key::Up;
        case VK_DOWN: return Key::Down;
        case VK_PRIOR: return Key::PageUp;
        case VK_NEXT: return Key::PageDown;
        case VK_HOME: return Key::Home;
        case VK_END: return Key::End;
        case VK_APPS: return Key::Menu;
        case VK_OEM_PLUS:  // the key of "+" on every layout
        case VK_ADD: return Key::Plus;
        case VK_OEM_MINUS:
        case VK_SUBTRACT: return Key::Minus;
        default: return Key::Unknown;
    }
}

KeyPress GameKeyPress(WPARAM virtualKey, bool shift, bool ctrl, bool alt) {
    return {GameKey(virtualKey), shift, ctrl, alt};
}

// ---------------------------------------------------------------- text

std::wstring Widen(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(std::size_t(std::max(length, 0)), L'\0');
    if (length > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), length);
    return wide;
}

std::string Narrow(const wchar_t* wide, int length) {
    if (!wide || length <= 0) return {};
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(std::size_t(std::max(bytes, 0)), '\0');
    if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, wide, length, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

std::string Narrow(const std::wstring& wide) { return Narrow(wide.data(), int(wide.size())); }

UINT WindowDpi() { return win32.window ? win32.dpi.GetDpiForWindow(win32.window) : win32.dpi.GetDpiForSystem(); }

// ---------------------------------------------------------------- wake timer

HandledMessage::HandledMessage() { win32.wake.EnterEvent(); }

HandledMessage::~HandledMessage() {
    // A wake kept while a modal loop ran is served by the main loop now.
    if (win32.wake.LeaveEvent() && win32.window) SetTimer(win32.window, WAKE_TIMER_ID, USER_TIMER_MINIMUM, nullptr);
}

void ArmWakeTimer(uint32_t delayMs, void (*handler)()) {
    if (!win32.window) return;
    win32.wake.Armed(handler);
    SetTimer(win32.window, WAKE_TIMER_ID, std::clamp<UINT>(delayMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM), nullptr);
}

void CancelWakeTimer() {
    win32.wake.Cancelled();
    if (win32.window) KillTimer(win32.window, WAKE_TIMER_ID);
}

// ---------------------------------------------------------------- program

void StartPlatform(int, char**) {
    if (win32.instance) return;
    if (!RunsOnSupportedWindows()) {
        MessageBoxW(nullptr, NeedsNewerWindowsText(), L"Kalventis", MB_OK | MB_ICONERROR);
        std::exit(1);
    }
    win32.instance = GetModuleHandleW(nullptr);
    win32.mainThread = GetCurrentThreadId();
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    win32.icon = static_cast<HICON>(LoadImageW(win32.instance, L"KALVENTIS", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                               GetSystemMetrics(SM_CYICON), 0));
    win32.smallIcon = static_cast<HICON>(LoadImageW(win32.instance, L"KALVENTIS", IMAGE_ICON,
                                                    GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    // A start-up failure ends the process with exit(): the window must go
    // before static destruction begins.
    std::atexit(StopPlatform);
}

void StopPlatform() {
    std::lock_guard<std::recursive_mutex> hold(DispatchLock());
    CloseAllDialogs();
    CancelWakeTimer();
    if (win32.window) {
        // The window goes first, so no message reaches a menu already gone.
        HWND window = win32.window;
        win32.window = nullptr;
        if (inputHook) UnhookWindowsHookEx(inputHook);
        inputHook = nullptr;
        DestroyWindow(window);
        win32.menu = nullptr;  // destroyed with its window
    }
    ForgetMenus();
    ReleaseSurface();
    if (win32.textFont) DeleteObject(win32.textFont);
    win32.textFont = nullptr;
    win32.textFontDpi = 0;
    win32.handlers = MainWindowHandlers{};
    win32.pendingMenu = nullptr;
    win32.pendingMenuCount = 0;
}

int RunMessageLoop() {
    if (!win32.instance) return 0;
    win32.wake.LoopStarted();
    // A wake that fell due during start-up (a first-launch box) runs now.
    if (win32.wake.KeptForTheLoop() && win32.window) SetTimer(win32.window, WAKE_TIMER_ID, USER_TIMER_MINIMUM, nullptr);
    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
        if (got == -1) break;
        if (DialogTookMessage(message) || MenuKeyTookMessage(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    win32.wake.LoopEnded();
    return got == -1 ? 0 : int(message.wParam);
}

void QuitMessageLoop(int code) { PostQuitMessage(code); }

// ---------------------------------------------------------------- main window

bool CreateMainWindow(const std::string& title, const MainWindowHandlers& handlers) {
    if (!win32.instance || win32.window) return false;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = win32.instance;
    windowClass.hIcon = win32.icon;
    windowClass.hIconSm = win32.smallIcon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = WINDOW_CLASS;
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    win32.handlers = handlers;
    HWND window = CreateWindowExW(WINDOW_EX_STYLE, WINDOW_CLASS, Widen(title).c_str(), WINDOW_STYLE, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 480, 320, nullptr, nullptr, win32.instance, nullptr);
    if (!window) {
        win32.handlers = MainWindowHandlers{};
        return false;
    }
    win32.window = window;
    inputHook = SetWindowsHookExW(WH_GETMESSAGE, InputHook, nullptr, GetCurrentThreadId());
    if (win32.pendingMenu) BuildMenuBarNow(win32.pendingMenu, win32.pendingMenuCount);
    Call(win32.handlers.created);
    return true;
}

void ShowMainWindow() {
    if (!win32.window) return;
    ShowWindow(win32.window, SW_SHOWNORMAL);
    SetForegroundWindow(win32.window);
    SetFocus(win32.window);
    RefitInfoItem();
    UpdateWindow(win32.window);
}

void SetMainWindowSize(int32_t width, int32_t height) {
    if (!win32.window) return;
    SetWindowPos(win32.window, nullptr, 0, 0, std::max(width, 1), std::max(height, 1),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetMainWindowGeometry(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!win32.window) return;
    const RECT work = WorkArea();
    SetWindowPos(win32.window, nullptr, work.left + x, work.top + y, std::max(width, 1), std::max(height, 1),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

ScreenRect MainWindowRect() {
    RECT r{};
    if (!win32.window || !GetWindowRect(win32.window, &r)) return {};
    return {r.left, r.top, r.right, r.bottom};
}

std::vector<ScreenRect> ScreenWorkAreas() {
    std::vector<ScreenRect> areas;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
            MONITORINFO info{};
            info.cbSize = sizeof(info);
            if (!GetMonitorInfoW(monitor, &info)) return TRUE;
            auto& list = *reinterpret_cast<std::vector<ScreenRect>*>(data);
            const ScreenRect area{info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
            if (info.dwFlags & MONITORINFOF_PRIMARY)
                list.insert(list.begin(), area);
            else
                list.push_back(area);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&areas));
    if (areas.empty()) {
        const RECT work = WorkArea();
        areas.push_back({work.left, work.top, work.right, work.bottom});
    }
    return areas;
}

std::optional<ScreenPoint> MainWindowPlace() {
    // A minimised window lies far off every screen (-32000, -32000).
    if (!win32.window || IsIconic(win32.window)) return std::nullopt;
    const ScreenRect outer = MainWindowRect();
    return ScreenPoint{outer.left, outer.top};
}

void MoveMainWindow(int32_t x, int32_t y) {
    if (win32.window) SetWindowPos(win32.window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool PointerInClientArea(int32_t& x, int32_t& y) {
    POINT p{};
    RECT client{};
    if (!win32.window || !GetCursorPos(&p) || !ScreenToClient(win32.window, &p) ||
        !GetClientRect(win32.window, &client) || !PtInRect(&client, p))
        return false;
    x = p.x;
    y = p.y;
    return true;
}

void PostCloseRequest() {
    if (HWND window = win32.window) PostMessageW(window, WM_CLOSE, 0, 0);
}

void PostToMainThread(void (*call)()) {
    if (HWND window = win32.window) PostMessageW(window, POSTED_CALL_MESSAGE, 0, reinterpret_cast<LPARAM>(call));
}

void InvalidateMainWindow() {
    // InvalidateRect only marks the area; the paint comes through the main
    // thread's queue, so any thread may call this.
    if (HWND window = win32.window) InvalidateRect(window, nullptr, FALSE);
}

void InvalidateMainWindowRects(const std::vector<SurfaceRect>& rects) {
    HWND window = win32.window;
    if (!window) return;
    for (const SurfaceRect& r : rects) {
        const RECT area{r.left, r.top, r.right, r.bottom};
        InvalidateRect(window, &area, FALSE);
    }
}

void PaintMainWindowNow() {
    HWND window = win32.window;
    if (!window) return;
    if (GetUpdateRect(window, nullptr, FALSE))
        UpdateWindow(window);
    else
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

SystemMetrics ReadSystemMetrics() {
    SystemMetrics metrics;
    const UINT dpi = WindowDpi();
    // The frame and caption of our window style, at the window's DPI.
    RECT frame{0, 0, 0, 0};
    win32.dpi.AdjustWindowRectExForDpi(&frame, WINDOW_STYLE, FALSE, WINDOW_EX_STYLE, dpi);
    metrics.frameX = -frame.left;
    metrics.frameY = frame.bottom;
    metrics.caption = -frame.top - frame.bottom;
    metrics.menu = win32.dpi.GetSystemMetricsForDpi(SM_CYMENU, dpi);
    if (win32.window) {
        // The bar as it is, one line or more.
        MENUBARINFO bar{};
        bar.cbSize = sizeof(bar);
        if (GetMenuBarInfo(win32.window, OBJID_MENU, 0, &bar) && bar.rcBar.bottom > bar.rcBar.top)
            metrics.menu = bar.rcBar.bottom - bar.rcBar.top;
    }
    // The process is aware of each monitor's DPI: every length here is in
    // the screen's own pixels already.
    metrics.pixelRatio = double(dpi) / USER_DEFAULT_SCREEN_DPI;
    const RECT work = WorkArea();
    metrics.screenWidth = work.right - work.left;
    metrics.screenHeight = work.bottom - work.top;
    return metrics;
}

// ---------------------------------------------------------------- another copy

bool HandToRunningCopy(const std::filesystem::path& file) {
    HWND running = FindWindowW(WINDOW_CLASS, nullptr);
    if (!running) return false;
    // Just started by the player, this copy may still give the foreground away.
    if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
    SetForegroundWindow(running);
    if (file.empty()) return true;
    const std::string utf8 = Narrow(file.wstring());
    COPYDATASTRUCT data{OPEN_FILE_DATA, DWORD(utf8.size()), const_cast<char*>(utf8.data())};
    DWORD_PTR taken = FALSE;
    return SendMessageTimeoutW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 10000,
                               &taken) &&
           taken;
}

void SetHandedFileHandler(void (*openFile)(const std::filesystem::path&)) { handedFileHandler = openFile; }
