// Starts a program and answers its windows as a player would, for the
// end-to-end runs under Wine:
//   answer_windows <command line> [window action]...
// The program starts in the current folder. Each window (its exact title,
// "class:NAME", or "box:TITLE" for a window of that title that another
// window owns, as a message box) is waited for as long as the program runs,
// however slow the machine; then the action goes to it: a key for the window
// (RETURN, ESCAPE, SPACE, RIGHT, DOWN, or a capital letter) or a button of a
// message box (YES, NO). Exits with the
// program's exit code once every window was answered; 125 when the program
// ended before a window it was to show (or the answers cannot be read), and
// the program is then ended.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr int NOT_ANSWERED = 125;

struct Search {
    DWORD process;
    const std::wstring* which;
    HWND found;
};

bool StartsWith(const std::wstring& text, const std::wstring& prefix) { return text.rfind(prefix, 0) == 0; }

bool Matches(HWND window, const std::wstring& which) {
    const std::wstring byClass = L"class:", box = L"box:";
    wchar_t text[256] = L"";
    if (StartsWith(which, byClass)) {
        GetClassNameW(window, text, int(std::size(text)));
        return which.substr(byClass.size()) == text;
    }
    GetWindowTextW(window, text, int(std::size(text)));
    // Some titles end in a space (NSIS's uninstaller), their boxes' do not.
    const std::wstring title = std::wstring(text).substr(0, std::wstring(text).find_last_not_of(L' ') + 1);
    if (StartsWith(which, box)) return GetWindow(window, GW_OWNER) && which.substr(box.size()) == title;
    return which == title;
}

// A visible, enabled top-level window of the program.
HWND FindShown(DWORD process, const std::wstring& which) {
    Search search{process, &which, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner != s->process || !IsWindowVisible(window) || !IsWindowEnabled(window) ||
                !Matches(window, *s->which))
                return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The key goes where the keyboard of the window's thread is: its focus.
void Key(HWND window, WPARAM key) {
    GUITHREADINFO gui{};
    gui.cbSize = sizeof(gui);
    HWND target = window;
    // A box the system did not activate leaves the focus in the window
    // behind it; the key is then the box's own.
    if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &gui) && gui.hwndFocus &&
        (gui.hwndFocus == window || IsChild(window, gui.hwndFocus)))
        target = gui.hwndFocus;
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, LPARAM(0xC0000001));
}

bool Answer(HWND window, const std::wstring& action) {
    if (action == L"RETURN")
        Key(window, VK_RETURN);
    else if (action == L"ESCAPE")
        Key(window, VK_ESCAPE);
    else if (action == L"SPACE")
        Key(window, VK_SPACE);  // presses the button that has the focus
    else if (action == L"RIGHT")
        Key(window, VK_RIGHT);
    else if (action == L"DOWN")
        Key(window, VK_DOWN);
    else if (action.size() == 1 && action[0] >= L'A' && action[0] <= L'Z')
        Key(window, WPARAM(action[0]));  // a letter's virtual key is its capital
    else if (action == L"YES")
        PostMessageW(window, WM_COMMAND, IDYES, 0);
    else if (action == L"NO")
        PostMessageW(window, WM_COMMAND, IDNO, 0);
    else
        return false;
    return true;
}

bool Running(HANDLE process, DWORD milliseconds) { return WaitForSingleObject(process, milliseconds) == WAIT_TIMEOUT; }

int Fail(HANDLE process, const char* what, const wchar_t* which) {
    std::fprintf(stderr, "answer_windows: %s \"%ls\"\n", what, which);
    TerminateProcess(process, NOT_ANSWERED);
    return NOT_ANSWERED;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: answer_windows <command line> [window action]...\n");
        return NOT_ANSWERED;
    }
    std::wstring commandLine = argv[1];
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started)) {
        std::fprintf(stderr, "answer_windows: cannot start \"%ls\"\n", argv[1]);
        return NOT_ANSWERED;
    }
    CloseHandle(started.hThread);
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::wstring which = argv[i];
        HWND window = nullptr;
        while (!(window = FindShown(started.dwProcessId, which)))
            if (!Running(started.hProcess, 50)) return Fail(started.hProcess, "the program ended without", argv[i]);
        // Let the window finish showing before the key arrives.
        Running(started.hProcess, 300);
        if (!Answer(window, argv[i + 1])) return Fail(started.hProcess, "unknown answer", argv[i + 1]);
        // A dialog goes (or waits behind a box of its own) before the next
        // window is looked for; the main window stays.
        if (!StartsWith(which, L"class:"))
            while (IsWindow(window) && IsWindowVisible(window) && IsWindowEnabled(window) &&
                   Running(started.hProcess, 50)) {}
    }
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD code = NOT_ANSWERED;
    GetExitCodeProcess(started.hProcess, &code);
    CloseHandle(started.hProcess);
    return int(code);
}
