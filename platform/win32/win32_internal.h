// Shared by the files of the Win32 backend only.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/wake_timer_gate.h"

// The functions of Windows 10 that take a DPI, looked up when the platform
// starts instead of imported: an import the system lacks would stop the
// program before it could say which Windows it needs.
struct DpiFunctions {
    UINT(WINAPI* GetDpiForWindow)(HWND) = nullptr;
    UINT(WINAPI* GetDpiForSystem)() = nullptr;
    BOOL(WINAPI* AdjustWindowRectExForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
    int(WINAPI* GetSystemMetricsForDpi)(int, UINT) = nullptr;
    BOOL(WINAPI* SystemParametersInfoForDpi)(UINT, UINT, void*, UINT, UINT) = nullptr;
};

struct Win32State {
    DpiFunctions dpi;
    HINSTANCE instance = nullptr;
    // The thread that runs the toolkit, for calls from other threads.
    DWORD mainThread = 0;
    HWND window = nullptr;
    MainWindowHandlers handlers{};
    WakeTimerGate wake;
    HMENU menu = nullptr;
    // The menu items' keys (F2, Ctrl+S, ...), from the same tree as the menus.
    HACCEL accelerators = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    // A menu described before the window exists is built with it.
    const MenuEntry* pendingMenu = nullptr;
    int pendingMenuCount = 0;
    // The off-screen image of the client area, kept between paints.
    HDC surfaceDc = nullptr;
    HBITMAP surfaceBitmap = nullptr;
    HGDIOBJ surfaceOldBitmap = nullptr;
    uint32_t* surfacePixels = nullptr;
    int32_t surfaceWidth = 0;
    int32_t surfaceHeight = 0;
    // The status strip's font, at the window's DPI.
    HFONT textFont = nullptr;
    UINT textFontDpi = 0;
};
extern Win32State win32;

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& wide);
std::string Narrow(const wchar_t* wide, int length);

// The part of the main window's screen that windows may take (the taskbar
// excluded), in screen pixels.
RECT WorkArea();

// The game's code of a virtual key (Key::Unknown for keys it does not
// know), and a key with the modifiers held.
Key GameKey(WPARAM virtualKey);
KeyPress GameKeyPress(WPARAM virtualKey, bool shift, bool ctrl, bool alt);

// The language SetToolkitLanguage chose for the system's own words.
LANGID ToolkitLanguage();

// Dots per inch of the main window's monitor (96 before the window exists).
UINT WindowDpi();
// Builds the bar from the tree into the window.
void BuildMenuBarNow(const MenuEntry* entries, int count);
// Fits the information item on the bar into the room the menus leave.
void RefitInfoItem();
void ForgetMenus();
// The accelerator for a key as the menu tree names it: a function key
// ("F2") or "Ctrl+" and a letter or digit ("Ctrl+S"); false for any other.
bool ParseMenuKey(const char* name, WORD command, ACCEL& accel);
// Turns a key of a menu item into its command while the main window is the
// active one; true when it took the message.
bool MenuKeyTookMessage(MSG& message);
void CloseAllDialogs();
// Around every message the main window or a dialog of ours handles: the
// wake timer's handler runs only from the main loop itself.
class HandledMessage {
public:
    HandledMessage();
    ~HandledMessage();
    HandledMessage(const HandledMessage&) = delete;
    HandledMessage& operator=(const HandledMessage&) = delete;
};
// Gives a modeless dialog its keys (Tab, Enter, Escape); true when it took
// the message.
bool DialogTookMessage(MSG& message);
// The longest run of whole characters of text, followed by an ellipsis,
// that measures at most width; the text itself when it fits.
std::wstring ElideText(HDC dc, const std::wstring& text, int width);
// The system's fonts and frames at this DPI; false when it gives none.
bool ReadNonClientMetrics(UINT dpi, NONCLIENTMETRICSW& metrics);
// The font dialogs and message boxes use, at this DPI; the caller deletes it.
HFONT CreateMessageFont(UINT dpi);
