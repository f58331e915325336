// Answers the windows of another program as a player would, for the
// end-to-end runs under Wine. Arguments come in pairs: a window (its exact
// title, or "class:NAME") and what to do once it is visible: a key for the
// window (RETURN, ESCAPE, SPACE, RIGHT, DOWN, or a capital letter) or a
// button of a message box (YES, NO). Exits 0
// when every window was answered, 1 when one did not appear within 60 s.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

HWND FindShown(const std::wstring& which) {
    const std::wstring prefix = L"class:";
    HWND window = which.compare(0, prefix.size(), prefix) == 0
                      ? FindWindowW(which.substr(prefix.size()).c_str(), nullptr)
                      : FindWindowW(nullptr, which.c_str());
    return window && IsWindowVisible(window) && IsWindowEnabled(window) ? window : nullptr;
}

// The key goes where the keyboard of the window's thread is: its focus.
void Key(HWND window, WPARAM key) {
    GUITHREADINFO gui{};
    gui.cbSize = sizeof(gui);
    HWND target = window;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &gui) && gui.hwndFocus) target = gui.hwndFocus;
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

}  // namespace

int wmain(int argc, wchar_t** argv) {
    for (int i = 1; i + 1 < argc; i += 2) {
        HWND window = nullptr;
        for (int tries = 0; tries < 600 && !window; ++tries) {
            window = FindShown(argv[i]);
            if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!window) {
            std::fprintf(stderr, "answer_windows: no window \"%ls\"\n", argv[i]);
            return 1;
        }
        // Let the window finish showing before the key arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (!Answer(window, argv[i + 1])) {
            std::fprintf(stderr, "answer_windows: unknown answer \"%ls\"\n", argv[i + 1]);
            return 1;
        }
        // The window goes before the next one is looked for.
        for (int tries = 0; tries < 100 && IsWindow(window) && IsWindowVisible(window) &&
                            std::wstring(argv[i]).rfind(L"class:", 0) != 0;
             ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}
