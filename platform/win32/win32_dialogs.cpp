// Message boxes, the file dialogs and dialogs built in memory from templates.
// windows.h (through win32_internal.h) first: the other system headers
// build on it.
#include "platform/win32/win32_internal.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>

#include "platform/dispatch_lock.h"
#include "platform/typed_text.h"

// ---------------------------------------------------------------- language

namespace {

// The language of the system's own words: the buttons of message boxes.
LANGID toolkitLanguage = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

}  // namespace

void SetToolkitLanguage(const char* isoCode) {
    // A language alone ("ru") stands for its main country's locale (ru-RU);
    // a code the system does not know leaves its words English.
    const LCID locale = LocaleNameToLCID(Widen(isoCode ? isoCode : "en").c_str(), 0);
    toolkitLanguage = locale != 0 ? LANGIDFROMLCID(locale) : MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    // The common dialogs read their words in the thread's language.
    SetThreadUILanguage(toolkitLanguage);
}

LANGID ToolkitLanguage() { return toolkitLanguage; }

// ---------------------------------------------------------------- boxes

namespace {

// Set by EndModalBoxes, from any thread.
std::atomic<bool> boxesEnded{false};
// The property that marks a dialog of ours, modal or not.
constexpr const wchar_t* DIALOG_KIND = L"KalventisDialogKind";
constexpr std::intptr_t MODAL_DIALOG = 1;
constexpr std::intptr_t MODELESS_DIALOG = 2;

// Boxes and dialogs belong to the window of ours that asks (the main
// window, or a dialog over it), and give the keyboard back to it when they
// close: the system does not always, and a main window without the
// keyboard ignores F2, Ctrl+S and Escape until it is clicked.
class KeyboardLoan {
public:
    KeyboardLoan() : owner(AskingWindow()), focus(GetFocus()) {}
    ~KeyboardLoan() {
        if (!owner || !IsWindow(owner) || !IsWindowEnabled(owner)) return;
        SetActiveWindow(owner);
        const bool focusStays = focus && IsWindow(focus) && IsWindowEnabled(focus) && IsWindowVisible(focus) &&
                                (focus == owner || IsChild(owner, focus));
        SetFocus(focusStays ? focus : owner);
    }
    KeyboardLoan(const KeyboardLoan&) = delete;
    KeyboardLoan& operator=(const KeyboardLoan&) = delete;
    const HWND owner;

private:
    static HWND AskingWindow() {
        HWND active = GetActiveWindow();
        if (active && win32.window && (active == win32.window || GetWindow(active, GW_OWNER) == win32.window))
            return active;
        return win32.window;
    }
    const HWND focus;
};

int RunBox(const std::string& title, const std::string& text, UINT buttons) {
    if (boxesEnded) return IDCANCEL;
    const KeyboardLoan loan;
    const std::wstring wideTitle = Widen(title);
    const std::wstring wideText = Widen(text);
    MSGBOXPARAMSW box{};
    box.cbSize = sizeof(box);
    box.hwndOwner = loan.owner;
    box.hInstance = win32.instance;
    box.lpszText = wideText.c_str();
    box.lpszCaption = wideTitle.c_str();
    // Owned by the main window, or modal for the whole program before it exists.
    box.dwStyle = buttons | (win32.window ? 0u : UINT(MB_TASKMODAL));
    box.dwLanguageId = toolkitLanguage;
    return MessageBoxIndirectW(&box);
}

}  // namespace

void ShowMessageBox(const std::string& title, const std::string& text) { RunBox(title, text, MB_OK); }

bool AskYesNo(const std::string& title, const std::string& text) { return RunBox(title, text, MB_YESNO) == IDYES; }

namespace {

// Every modal box of the main thread ends as its Escape would. The class
// "#32770" is the system's for message boxes, dialogs and the file dialogs
// alike; the tutorial's tool window (modeless) stays.
BOOL CALLBACK EndOneBox(HWND window, LPARAM) {
    wchar_t className[16] = {};
    if (!GetClassNameW(window, className, 16) || std::wcscmp(className, L"#32770") != 0) return TRUE;
    const auto kind = reinterpret_cast<std::intptr_t>(GetPropW(window, DIALOG_KIND));
    if (kind == MODELESS_DIALOG) return TRUE;
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    // A question has no Escape: its No.
    if (kind != MODAL_DIALOG) PostMessageW(window, WM_COMMAND, IDNO, 0);
    return TRUE;
}

}  // namespace

void EndModalBoxes() {
    boxesEnded = true;
    if (win32.mainThread) EnumThreadWindows(win32.mainThread, EndOneBox, 0);
}

// ---------------------------------------------------------------- file dialogs

namespace {

bool ChooseFile(std::filesystem::path& path, const std::string& filterName, bool save) {
    if (boxesEnded) return false;
    const KeyboardLoan loan;
    // Room for a long path; the dialog writes the chosen one here.
    std::wstring file(32768, L'\0');
    std::wstring folder;
    std::error_code error;
    if (path.empty()) {
        folder = std::filesystem::current_path(error).wstring();
    } else {
        folder = path.parent_path().wstring();
        const std::wstring name = path.filename().wstring();
        file.replace(0, name.size(), name);
    }
    // The name, then the pattern, each ending in a null, and one more null.
    std::wstring filter = Widen(filterName) + L" (*.sav)";
    filter.append(1, L'\0').append(L"*.sav").append(2, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = loan.owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = DWORD(file.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrDefExt = L"sav";
    // The game folder stays the current directory: every data file is
    // addressed from it.
    dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST |
                   (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (!chosen) return false;
    path = std::filesystem::path(std::wstring(file.c_str()));
    return true;
}

}  // namespace

bool ChooseFileToSave(std::filesystem::path& path, const std::string& filterName) {
    return ChooseFile(path, filterName, true);
}

bool ChooseFileToOpen(std::filesystem::path& path, const std::string& filterName) {
    return ChooseFile(path, filterName, false);
}

// ---------------------------------------------------------------- template dialogs

namespace {

// A control where the template put it, in client pixels.
struct DrawnControl {
    HWND control;
    RECT place;
};

struct OpenDialog {
    DialogHandle handle = 0;
    DialogProc proc = nullptr;
    HWND window = nullptr;
    bool modal = false;
    bool initialising = false;
    bool focusChosen = false;  // the procedure chose the focus during Init
    // The template's layout, which every fit to the texts starts from.
    std::vector<DrawnControl> drawn;
    SIZE drawnClient{};
    // How far the page is scrolled, when it is higher than the screen.
    int scrolled = 0;
    // The most characters each limited edit box takes, by control id.
    std::map<int, int> characterLimits;
};

std::map<DialogHandle, std::unique_ptr<OpenDialog>> dialogs;
DialogHandle nextHandle = 1;

OpenDialog* Find(DialogHandle handle) {
    auto it = dialogs.find(handle);
    return it == dialogs.end() ? nullptr : it->second.get();
}

HWND Control(DialogHandle handle, int id) {
    OpenDialog* dialog = Find(handle);
    return dialog && dialog->window ? GetDlgItem(dialog->window, id) : nullptr;
}

// A DLGTEMPLATEEX, written word by word.
class TemplateWriter {
public:
    void Word(WORD value) { words.push_back(value); }
    void Dword(DWORD value) {
        Word(LOWORD(value));
        Word(HIWORD(value));
    }
    void Text(const std::string& utf8) {
        for (wchar_t unit : Widen(utf8)) Word(WORD(unit));
        Word(0);
    }
    void AlignToDword() {
        if (words.size() % 2) Word(0);
    }
    std::vector<WORD> Take() { return std::move(words); }

private:
    std::vector<WORD> words;
};

constexpr WORD BUTTON_CLASS = 0x0080;
constexpr WORD EDIT_CLASS = 0x0081;
constexpr WORD STATIC_CLASS = 0x0082;
// Dialog units of one line of text: a control at least two lines high may
// wrap its text, a lower one keeps it on one line.
constexpr int TWO_LINES = 16;

struct ControlStyle {
    WORD windowClass;
    DWORD style;
    DWORD exStyle;
};

ControlStyle StyleOf(const DialogControl& c) {
    const bool wraps = c.height >= TWO_LINES;
    switch (c.kind) {
        // Texts have no background: a label and its value may share one band,
        // each drawn from its own side.
        case ControlKind::Label:
            return {STATIC_CLASS, DWORD(SS_NOPREFIX | (wraps ? SS_LEFT : SS_LEFTNOWORDWRAP)), WS_EX_TRANSPARENT};
        case ControlKind::CentredLabel: return {STATIC_CLASS, SS_NOPREFIX | SS_CENTER, WS_EX_TRANSPARENT};
        case ControlKind::ValueField: return {STATIC_CLASS, SS_NOPREFIX | SS_RIGHT, WS_EX_TRANSPARENT};
        case ControlKind::PushButton: return {BUTTON_CLASS, BS_PUSHBUTTON | WS_TABSTOP, 0};
        case ControlKind::DefaultButton: return {BUTTON_CLASS, BS_DEFPUSHBUTTON | WS_TABSTOP, 0};
        case ControlKind::CheckBox:
            return {BUTTON_CLASS, DWORD(BS_AUTOCHECKBOX | WS_TABSTOP | (wraps ? BS_MULTILINE : 0)), 0};
        case ControlKind::GroupBox: return {BUTTON_CLASS, BS_GROUPBOX, 0};
        case ControlKind::EditBox: return {EDIT_CLASS, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, WS_EX_CLIENTEDGE};
        case ControlKind::NumberBox:
            return {EDIT_CLASS, ES_NUMBER | ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, WS_EX_CLIENTEDGE};
    }
    return {STATIC_CLASS, SS_LEFT, 0};
}

DWORD FrameStyle(DialogFrame frame) {
    switch (frame) {
        case DialogFrame::CaptionWithClose: return WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        case DialogFrame::CaptionNoClose: return WS_POPUP | WS_CAPTION | DS_MODALFRAME;
        case DialogFrame::Popup: return WS_POPUP | WS_BORDER;
    }
    return WS_POPUP | WS_CAPTION;
}

std::vector<WORD> BuildTemplate(const DialogTemplate& t) {
    TemplateWriter out;
    out.Word(1);       // version
    out.Word(0xFFFF);  // an extended template
    out.Dword(0);      // help id
    out.Dword(t.frame == DialogFrame::Popup ? WS_EX_TOOLWINDOW : 0);
    // The shell font, scaled by the system with the DPI.
    out.Dword(FrameStyle(t.frame) | DS_SHELLFONT | DS_SETFONT);
    out.Word(WORD(t.controlCount));
    out.Word(0);
    out.Word(0);
    out.Word(WORD(t.width));
    out.Word(WORD(t.height));
    out.Word(0);  // no menu
    out.Word(0);  // the dialog class
    out.Text(t.title ? t.title : "");
    out.Word(8);  // points
    out.Word(FW_NORMAL);
    out.Word(0);  // not italic, default character set
    out.Text("MS Shell Dlg");
    // Group boxes last: the controls inside them lie above them, and the
    // tab order is that of the other controls.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < t.controlCount; ++i) {
            const DialogControl& c = t.controls[i];
            if ((c.kind == ControlKind::GroupBox) != (pass == 1)) continue;
            const ControlStyle style = StyleOf(c);
            out.AlignToDword();
            out.Dword(0);
            out.Dword(style.exStyle);
            out.Dword(style.style | WS_CHILD | WS_VISIBLE);
            out.Word(WORD(c.x));
            out.Word(WORD(c.y));
            out.Word(WORD(c.width));
            out.Word(WORD(c.height));
            out.Dword(DWORD(c.id));
            out.Word(0xFFFF);
            out.Word(style.windowClass);
            out.Text(c.text ? c.text : "");
            out.Word(0);  // no creation data
        }
    }
    return out.Take();
}

// Over the middle of the main window, as far as the screen allows.
void CentreOverMainWindow(HWND dialog) {
    RECT owner{}, own{};
    if (!win32.window || !GetWindowRect(win32.window, &owner) || !GetWindowRect(dialog, &own)) return;
    const LONG width = own.right - own.left;
    const LONG height = own.bottom - own.top;
    const RECT work = WorkArea();
    const LONG left =
        std::clamp<LONG>((owner.left + owner.right - width) / 2, work.left, std::max(work.left, work.right - width));
    const LONG top =
        std::clamp<LONG>((owner.top + owner.bottom - height) / 2, work.top, std::max(work.top, work.bottom - height));
    SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool IsStatic(HWND control) {
    wchar_t name[16] = L"";
    GetClassNameW(control, name, int(std::size(name)));
    return lstrcmpiW(name, L"Static") == 0;
}

// A text without background leaves its old letters behind: the dialog
// paints the control's place afresh, with whatever shares it.
void RepaintPlace(HWND control) {
    HWND dialog = GetParent(control);
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    RedrawWindow(dialog, &place, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// ---------------------------------------------------------------- fitting the texts

// The template's sizes were drawn for English in a small font. Each dialog
// is fitted to its texts once they are set: a text that wraps gets the
// lines it needs and pushes what lies below it down, a one-line text gets
// its width and pushes the columns right of it along, and the title fits
// the title bar. A page higher than the screen is first made wider, up to
// half as wide again, and then scrolls.

bool IsWrappingText(HWND control) {
    if (!IsStatic(control)) return false;
    const LONG type = GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK;
    return type == SS_LEFT || type == SS_CENTER;
}

bool IsOneLineText(HWND control) {
    return IsStatic(control) && (GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_LEFTNOWORDWRAP;
}

std::wstring WindowText(HWND window) {
    std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(std::size_t(std::max(GetWindowTextW(window, text.data(), int(text.size())), 0)));
    return text;
}

// The room a control's text takes in its own font: on one line, or wrapped
// at width as a static control wraps it.
SIZE TextExtent(HWND control, int width, bool wrap) {
    const std::wstring text = WindowText(control);
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT room{0, 0, std::max(width, 1), 0};
    DrawTextW(dc, text.c_str(), int(text.size()), &room,
              DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return SIZE{room.right - room.left, room.bottom - room.top};
}

// The client width the title needs: its text in the caption font, beside
// the icon's room and the close box.
int TitleWidth(HWND window) {
    const std::wstring title = WindowText(window);
    if (title.empty() || !(GetWindowLongW(window, GWL_STYLE) & WS_CAPTION)) return 0;
    const UINT dpi = win32.dpi.GetDpiForWindow(window);
    NONCLIENTMETRICSW metrics;
    if (!ReadNonClientMetrics(dpi, metrics)) return 0;
    HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, title.c_str(), int(title.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    DeleteObject(font);
    return size.cx + 3 * metrics.iCaptionWidth + MulDiv(16, int(dpi), USER_DEFAULT_SCREEN_DPI);
}

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// The text that reads as the dialog's page: the widest wrapping one, if it
// spans most of the dialog.
int PageIndex(const std::vector<DrawnControl>& layout, LONG clientWidth) {
    int page = -1;
    for (std::size_t i = 0; i < layout.size(); ++i)
        if (IsWrappingText(layout[i].control) && Width(layout[i].place) * 4 >= clientWidth * 3 &&
            (page < 0 || Width(layout[i].place) > Width(layout[std::size_t(page)].place)))
            page = int(i);
    return page;
}

// The layout with every wrapping text as high as it needs; returns the
// client height.
LONG GrowDown(std::vector<DrawnControl>& layout, LONG clientHeight) {
    const std::vector<DrawnControl> before = layout;
    LONG grown = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (!IsWrappingText(before[i].control)) continue;
        const RECT& text = before[i].place;
        const LONG more = TextExtent(before[i].control, Width(text), true).cy - Height(text);
        if (more <= 0) continue;
        grown += more;
        for (std::size_t j = 0; j < before.size(); ++j) {
            const RECT& other = before[j].place;
            if (j == i) {
                layout[j].place.bottom += more;
            } else if (other.top >= text.bottom - 1) {
                OffsetRect(&layout[j].place, 0, more);
            } else if (other.top <= text.top && other.bottom >= text.bottom) {
                layout[j].place.bottom += more;  // a group box around it
            }
        }
    }
    return clientHeight + grown;
}

// Every control from the column at and right of edge moves right by more.
void PushRight(std::vector<DrawnControl>& layout, LONG edge, LONG more) {
    for (DrawnControl& c : layout)
        if (c.place.left >= edge - 1) OffsetRect(&c.place, more, 0);
}

void FitToTexts(OpenDialog& dialog) {
    HWND window = dialog.window;
    std::vector<DrawnControl> layout = dialog.drawn;
    LONG width = dialog.drawnClient.cx;
    const RECT work = WorkArea();
    RECT outer{}, client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    // The frame without a scroll bar.
    const bool hadScrollBar = (GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL) != 0;
    const LONG scrollBar = win32.dpi.GetSystemMetricsForDpi(SM_CXVSCROLL, win32.dpi.GetDpiForWindow(window));
    const LONG frameWidth = Width(outer) - Width(client) - (hadScrollBar ? scrollBar : 0);
    const LONG frameHeight = Height(outer) - Height(client);
    const LONG mostWidth = Width(work) - frameWidth, mostHeight = Height(work) - frameHeight;

    // One-line texts, the rightmost first: each moves the columns right of it.
    std::vector<std::size_t> oneLine;
    for (std::size_t i = 0; i < layout.size(); ++i)
        if (IsOneLineText(layout[i].control)) oneLine.push_back(i);
    std::sort(oneLine.begin(), oneLine.end(),
              [&](std::size_t a, std::size_t b) { return layout[a].place.right > layout[b].place.right; });
    for (std::size_t i : oneLine) {
        const LONG more = TextExtent(layout[i].control, 0, false).cx - Width(layout[i].place);
        if (more <= 0) continue;
        const LONG edge = layout[i].place.right;
        PushRight(layout, edge, more);
        layout[i].place.right += more;
        width += more;
    }
    // The title: the content stays in the middle of a wider dialog.
    const LONG titleMore = TitleWidth(window) - width;
    if (titleMore > 0) {
        for (DrawnControl& c : layout) OffsetRect(&c.place, titleMore / 2, 0);
        width += titleMore;
    }
    std::vector<DrawnControl> fitted = layout;
    LONG height = GrowDown(fitted, dialog.drawnClient.cy);
    // A page wider than the screen is made narrower; one too high for the
    // screen gets the least width that lets it fit, up to half as wide
    // again, and scrolls if even that is not enough.
    const int page = PageIndex(layout, width);
    // With room kept for the scroll bar it may need.
    const LONG mostPageWidth = mostWidth - scrollBar;
    if (page >= 0 && (height > mostHeight || width > mostPageWidth)) {
        const LONG pageWidth = Width(layout[std::size_t(page)].place);
        const LONG pageRight = layout[std::size_t(page)].place.right;
        const auto widened = [&](LONG more, std::vector<DrawnControl>& out) {
            out = layout;
            // What lines up with the page's right edge, or lies beyond it, moves along.
            for (DrawnControl& c : out)
                if (c.place.right >= pageRight - 1 && &c != &out[std::size_t(page)]) OffsetRect(&c.place, more, 0);
            out[std::size_t(page)].place.right += more;
            return GrowDown(out, dialog.drawnClient.cy);
        };
        LONG low = std::min<LONG>(mostPageWidth - width, 0);
        LONG high = std::max(low, std::min<LONG>(pageWidth / 2, mostPageWidth - width));
        std::vector<DrawnControl> trial;
        while (low < high) {
            const LONG mid = low + (high - low) / 2;
            if (widened(mid, trial) <= mostHeight)
                high = mid;
            else
                low = mid + 1;
        }
        height = widened(low, fitted);
        width += low;
    }
    const bool scrolls = height > mostHeight;
    const LONG shownHeight = scrolls ? mostHeight : height;

    // The controls at their places, the page at its top.
    dialog.scrolled = 0;
    for (const DrawnControl& c : fitted)
        SetWindowPos(c.control, nullptr, c.place.left, c.place.top, Width(c.place), Height(c.place),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    style = scrolls ? (style | WS_VSCROLL) : (style & ~LONG_PTR(WS_VSCROLL));
    SetWindowLongPtrW(window, GWL_STYLE, style);
    SCROLLINFO bar{};
    bar.cbSize = sizeof(bar);
    bar.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    bar.nMax = scrolls ? int(height) - 1 : 0;
    bar.nPage = scrolls ? UINT(shownHeight) : 0;
    SetScrollInfo(window, SB_VERT, &bar, FALSE);
    const LONG outerWidth = width + frameWidth + (scrolls ? scrollBar : 0);
    const LONG outerHeight = shownHeight + frameHeight;
    // Kept on the screen as it grows.
    const LONG left = std::clamp<LONG>(outer.left, work.left, std::max(work.left, work.right - outerWidth));
    const LONG top = std::clamp<LONG>(outer.top, work.top, std::max(work.top, work.bottom - outerHeight));
    SetWindowPos(window, nullptr, left, top, outerWidth, outerHeight, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    InvalidateRect(window, nullptr, TRUE);
}

void RememberLayout(OpenDialog& dialog) {
    dialog.drawn.clear();
    for (HWND c = GetWindow(dialog.window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT place{};
        GetWindowRect(c, &place);
        MapWindowPoints(nullptr, dialog.window, reinterpret_cast<POINT*>(&place), 2);
        dialog.drawn.push_back({c, place});
    }
    RECT client{};
    GetClientRect(dialog.window, &client);
    dialog.drawnClient = SIZE{client.right, client.bottom};
}

void ScrollPage(OpenDialog& dialog, int to) {
    SCROLLINFO bar{};
    bar.cbSize = sizeof(bar);
    bar.fMask = SIF_ALL;
    if (!GetScrollInfo(dialog.window, SB_VERT, &bar) || bar.nPage == 0) return;
    to = std::clamp(to, 0, std::max(bar.nMax - int(bar.nPage) + 1, 0));
    if (to == dialog.scrolled) return;
    ScrollWindowEx(dialog.window, 0, dialog.scrolled - to, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    dialog.scrolled = to;
    bar.fMask = SIF_POS;
    bar.nPos = to;
    SetScrollInfo(dialog.window, SB_VERT, &bar, TRUE);
}

// The scroll bar's parts, the wheel and the page keys.
bool TookScrolling(OpenDialog& dialog, UINT message, WPARAM wParam) {
    SCROLLINFO bar{};
    bar.cbSize = sizeof(bar);
    bar.fMask = SIF_ALL;
    if (!GetScrollInfo(dialog.window, SB_VERT, &bar) || bar.nPage == 0) return false;
    const int line = std::max(int(bar.nPage) / 10, 1);
    if (message == WM_MOUSEWHEEL) {
        ScrollPage(dialog, dialog.scrolled - GET_WHEEL_DELTA_WPARAM(wParam) * 3 * line / WHEEL_DELTA);
        return true;
    }
    if (message != WM_VSCROLL) return false;
    switch (LOWORD(wParam)) {
        case SB_LINEUP: ScrollPage(dialog, dialog.scrolled - line); break;
        case SB_LINEDOWN: ScrollPage(dialog, dialog.scrolled + line); break;
        case SB_PAGEUP: ScrollPage(dialog, dialog.scrolled - int(bar.nPage)); break;
        case SB_PAGEDOWN: ScrollPage(dialog, dialog.scrolled + int(bar.nPage)); break;
        case SB_TOP: ScrollPage(dialog, 0); break;
        case SB_BOTTOM: ScrollPage(dialog, bar.nMax); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: ScrollPage(dialog, bar.nTrackPos); break;
        default: break;
    }
    return true;
}

// An edit box with a limit that the player's typing or paste passed is cut
// back to it (the system's own limit counts UTF-16 units, not characters);
// true when it was, with a beep as for the system's limit.
bool KeptToItsLimit(const OpenDialog& dialog, HWND edit, int id) {
    const auto limit = dialog.characterLimits.find(id);
    if (limit == dialog.characterLimits.end()) return false;
    std::wstring text(std::size_t(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(edit, text.data(), int(text.size()))));
    std::u16string units(text.begin(), text.end());
    DWORD caretStart = 0, caretEnd = 0;
    SendMessageW(edit, EM_GETSEL, WPARAM(&caretStart), LPARAM(&caretEnd));
    std::size_t caret = caretEnd;
    if (!FitTypedText(units, caret, limit->second)) return false;
    SetWindowTextW(edit, std::wstring(units.begin(), units.end()).c_str());
    SendMessageW(edit, EM_SETSEL, caret, caret);
    MessageBeep(MB_OK);
    return true;
}

// Every message of a dialog is handled under the lock, as the main window's.
INT_PTR CALLBACK TemplateDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard<std::recursive_mutex> hold(DispatchLock());
    HandledMessage handling;
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<OpenDialog*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, LONG_PTR(lParam));
        dialog->window = window;
        RememberLayout(*dialog);
        SetPropW(window, DIALOG_KIND, reinterpret_cast<HANDLE>(dialog->modal ? MODAL_DIALOG : MODELESS_DIALOG));
        // The program is ending: the procedure decides, as for Escape.
        if (dialog->modal && boxesEnded) PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        dialog->initialising = true;
        if (dialog->proc) dialog->proc(dialog->handle, DialogEvent::Init, 0);
        dialog->initialising = false;
        FitToTexts(*dialog);
        if (dialog->modal) CentreOverMainWindow(window);
        // TRUE: the system gives the focus to the first control that takes it.
        return dialog->focusChosen ? FALSE : TRUE;
    }
    if (message == WM_NCDESTROY) RemovePropW(window, DIALOG_KIND);
    auto* dialog = reinterpret_cast<OpenDialog*>(GetWindowLongPtrW(window, DWLP_USER));
    if (!dialog) return FALSE;
    if (TookScrolling(*dialog, message, wParam)) return TRUE;
    if (message == WM_CTLCOLORSTATIC && IsStatic(reinterpret_cast<HWND>(lParam))) {
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
    }
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
        const int id = int(LOWORD(wParam));
        // Cutting the text sends this again, within the limit then.
        if (KeptToItsLimit(*dialog, reinterpret_cast<HWND>(lParam), id)) return TRUE;
        if (dialog->proc) dialog->proc(dialog->handle, DialogEvent::TextChanged, id);
        return TRUE;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        // Buttons and check boxes (after their toggle), Enter as the default
        // button or IDOK, Escape and the close box as IDCANCEL. The
        // procedure decides whether the dialog ends.
        const DialogHandle handle = dialog->handle;
        const DialogProc proc = dialog->proc;
        if (proc) proc(handle, DialogEvent::Command, int(LOWORD(wParam)));
        return TRUE;
    }
    return FALSE;
}

OpenDialog* NewDialog(DialogProc proc, bool modal) {
    auto dialog = std::make_unique<OpenDialog>();
    dialog->handle = nextHandle++;
    dialog->proc = proc;
    dialog->modal = modal;
    OpenDialog* raw = dialog.get();
    dialogs[raw->handle] = std::move(dialog);
    return raw;
}

}  // namespace

bool DialogTookMessage(MSG& message) {
    for (auto& [handle, dialog] : dialogs)
        if (!dialog->modal && dialog->window && IsDialogMessageW(dialog->window, &message)) return true;
    return false;
}

int RunModalDialog(const DialogTemplate& t, DialogProc proc) {
    const KeyboardLoan loan;
    const std::vector<WORD> words = BuildTemplate(t);
    OpenDialog* dialog = NewDialog(proc, true);
    const DialogHandle handle = dialog->handle;
    const INT_PTR result = DialogBoxIndirectParamW(win32.instance, reinterpret_cast<LPCDLGTEMPLATEW>(words.data()),
                                                   loan.owner, TemplateDialogProc, LPARAM(dialog));
    dialogs.erase(handle);
    return result == -1 ? DIALOG_CANCEL : int(result);
}

void CloseDialog(DialogHandle handle, int result) {
    OpenDialog* dialog = Find(handle);
    if (dialog && dialog->window) ::EndDialog(dialog->window, result);
}

DialogHandle OpenModelessDialog(const DialogTemplate& t, DialogProc proc) {
    if (!win32.window) return 0;
    const std::vector<WORD> words = BuildTemplate(t);
    OpenDialog* dialog = NewDialog(proc, false);
    HWND window = CreateDialogIndirectParamW(win32.instance, reinterpret_cast<LPCDLGTEMPLATEW>(words.data()),
                                             win32.window, TemplateDialogProc, LPARAM(dialog));
    if (!window) {
        dialogs.erase(dialog->handle);
        return 0;
    }
    ShowWindow(window, SW_SHOWNOACTIVATE);
    return dialog->handle;
}

void DestroyDialog(DialogHandle handle) {
    auto it = dialogs.find(handle);
    if (it == dialogs.end()) return;
    std::unique_ptr<OpenDialog> dialog = std::move(it->second);
    dialogs.erase(it);
    // The messages of its going find no procedure to call.
    if (dialog->window) {
        SetWindowLongPtrW(dialog->window, DWLP_USER, 0);
        DestroyWindow(dialog->window);
    }
}

void CloseAllDialogs() {
    std::vector<DialogHandle> modeless;
    for (auto& [handle, dialog] : dialogs)
        if (!dialog->modal) modeless.push_back(handle);
    for (DialogHandle handle : modeless) DestroyDialog(handle);
}

void MoveDialog(DialogHandle handle, int32_t screenX, int32_t screenY) {
    OpenDialog* dialog = Find(handle);
    if (dialog && dialog->window)
        SetWindowPos(dialog->window, nullptr, screenX, screenY, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetDialogTitle(DialogHandle handle, const std::string& text) {
    OpenDialog* dialog = Find(handle);
    if (!dialog || !dialog->window) return;
    SetWindowTextW(dialog->window, Widen(text).c_str());
    if (!dialog->initialising) FitToTexts(*dialog);
}

void SetDialogItemText(DialogHandle handle, int id, const std::string& text) {
    HWND control = Control(handle, id);
    if (!control) return;
    SetWindowTextW(control, Widen(text).c_str());
    if (!IsStatic(control)) return;
    OpenDialog* dialog = Find(handle);
    // During Init the fit comes once every text is there.
    if (!dialog->initialising) FitToTexts(*dialog);
    RepaintPlace(control);
}

std::string DialogItemText(DialogHandle handle, int id) {
    HWND control = Control(handle, id);
    if (!control) return {};
    std::wstring text(std::size_t(GetWindowTextLengthW(control)) + 1, L'\0');
    const int length = GetWindowTextW(control, text.data(), int(text.size()));
    return Narrow(text.data(), length);
}

void EnableDialogItem(DialogHandle handle, int id, bool enabled) {
    HWND control = Control(handle, id);
    if (!control || bool(IsWindowEnabled(control)) == enabled) return;
    // A control that loses the keyboard as it is disabled hands it on, so
    // Tab and Enter still work in the dialog ("Show answer" to ">>>").
    const bool hadFocus = !enabled && GetFocus() == control;
    EnableWindow(control, enabled);
    if (hadFocus) SendMessageW(GetParent(control), WM_NEXTDLGCTL, 0, FALSE);
    if (IsStatic(control)) RepaintPlace(control);
}

bool IsDialogItemChecked(DialogHandle handle, int id) {
    HWND control = Control(handle, id);
    return control && SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetDialogItemChecked(DialogHandle handle, int id, bool checked) {
    if (HWND control = Control(handle, id))
        SendMessageW(control, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void FocusDialogItem(DialogHandle handle, int id) {
    OpenDialog* dialog = Find(handle);
    HWND control = Control(handle, id);
    if (!dialog || !control) return;
    // The dialog's own way, so the default button follows the focus; an
    // edit box's text is selected, as the dialog manager does for Tab.
    SendMessageW(dialog->window, WM_NEXTDLGCTL, WPARAM(control), TRUE);
    SendMessageW(control, EM_SETSEL, 0, -1);
    if (dialog->initialising) dialog->focusChosen = true;
}

void LimitDialogItemText(DialogHandle handle, int id, int maxCharacters) {
    if (OpenDialog* dialog = Find(handle); dialog && Control(handle, id)) dialog->characterLimits[id] = maxCharacters;
}

// ---------------------------------------------------------------- table dialogs

namespace {

// Button i ends the dialog with TABLE_BUTTON_ID + i.
constexpr int TABLE_BUTTON_ID = 100;
constexpr int TABLE_LIST_ID = 90;

HWND AddChild(HWND dialog, const wchar_t* windowClass, const std::string& text, DWORD style, int id) {
    HWND child = CreateWindowExW(0, windowClass, Widen(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, dialog,
                                 reinterpret_cast<HMENU>(INT_PTR(id)), win32.instance, nullptr);
    SendMessageW(child, WM_SETFONT, WPARAM(SendMessageW(dialog, WM_GETFONT, 0, 0)), FALSE);
    return child;
}

// A length in dialog units, in the dialog's pixels.
LONG Units(HWND dialog, int x, int y = 0) {
    RECT r{0, 0, x, y};
    MapDialogRect(dialog, &r);
    return x != 0 ? r.right : r.bottom;
}

// The rows in a list with a column per heading, each column as wide as its
// widest cell or heading; returns the width the columns take.
LONG FillList(HWND list, const TableDialog& table) {
    ListView_SetExtendedListViewStyle(list, LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);
    for (std::size_t i = 0; i < table.headings.size(); ++i) {
        std::wstring heading = Widen(table.headings[i]);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_FMT;
        column.fmt = i == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT;
        column.pszText = heading.data();
        SendMessageW(list, LVM_INSERTCOLUMNW, i, LPARAM(&column));
    }
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        for (std::size_t i = 0; i < table.rows[row].size() && i < table.headings.size(); ++i) {
            std::wstring cell = Widen(table.rows[row][i]);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = int(row);
            item.iSubItem = int(i);
            item.pszText = cell.data();
            SendMessageW(list, i == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW, row, LPARAM(&item));
        }
    }
    // The headings measured here: the list's own fit to them is not
    // always wide enough for the whole word.
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
    const LONG padding = Units(GetParent(list), 12);
    LONG width = 0;
    for (int i = 0; i < int(table.headings.size()); ++i) {
        ListView_SetColumnWidth(list, i, LVSCW_AUTOSIZE);
        const std::wstring heading = Widen(table.headings[std::size_t(i)]);
        SIZE size{};
        GetTextExtentPoint32W(dc, heading.c_str(), int(heading.size()), &size);
        const LONG widest = std::max<LONG>(ListView_GetColumnWidth(list, i) + padding / 2, size.cx + padding);
        ListView_SetColumnWidth(list, i, int(widest));
        width += widest;
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    return width;
}

// Grows the list from start until every row and every column shows without
// a scroll bar, as far as most allows; returns its size. What the system
// reserves for the header and the borders is read from the list itself:
// the rows first, so that a vertical scroll bar does not widen it for
// nothing.
SIZE FitList(HWND list, int rows, LONG columns, SIZE start, SIZE most) {
    SIZE size{std::min(start.cx, most.cx), std::min(start.cy, most.cy)};
    for (int round = 0; round < 6; ++round) {
        SetWindowPos(list, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT item{}, client{};
        const LONG rowHeight = rows > 0 && ListView_GetItemRect(list, 0, &item, LVIR_BOUNDS) ? Height(item) : 0;
        const int shown = ListView_GetCountPerPage(list);
        GetClientRect(list, &client);
        if (rows > shown && size.cy < most.cy) {
            size.cy = std::min<LONG>(size.cy + (rows - shown) * std::max<LONG>(rowHeight, 1), most.cy);
        } else if (columns > client.right && size.cx < most.cx) {
            size.cx = std::min<LONG>(size.cx + columns - client.right, most.cx);
        } else {
            break;
        }
    }
    return size;
}

// Lays the texts, the list and the buttons out from their sizes, top to
// bottom, and fits the dialog around them on the screen.
void LayOutTable(HWND dialog, const TableDialog& table) {
    const LONG margin = Units(dialog, 7), gap = Units(dialog, 0, 5);
    const LONG buttonHeight = Units(dialog, 0, 14), buttonGap = Units(dialog, 4);
    std::vector<HWND> buttons;
    for (std::size_t i = 0; i < table.buttons.size(); ++i) {
        const bool isDefault = int(i) == table.defaultButton;
        buttons.push_back(AddChild(dialog, L"Button", table.buttons[i],
                                   DWORD(WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)),
                                   TABLE_BUTTON_ID + int(i)));
    }
    HWND text = table.text.empty() ? nullptr : AddChild(dialog, L"Static", table.text, SS_LEFT | SS_NOPREFIX, -1);
    HWND list = nullptr;
    LONG listWidth = 0, listHeight = 0;
    if (!table.headings.empty()) {
        list = AddChild(dialog, WC_LISTVIEWW, "",
                        LVS_REPORT | LVS_NOSORTHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
                        TABLE_LIST_ID);
        const LONG columns = FillList(list, table);
        const SIZE fitted = FitList(list, int(table.rows.size()), columns, SIZE{columns, Units(dialog, 0, 40)},
                                    SIZE{Width(WorkArea()) * 9 / 10, Height(WorkArea()) * 3 / 4});
        listWidth = fitted.cx;
        listHeight = fitted.cy;
    }
    HWND note = table.note.empty() ? nullptr : AddChild(dialog, L"Static", table.note, SS_LEFT | SS_NOPREFIX, -1);

    // Lines of the text as they stand (only its line ends break it).
    const SIZE textSize = text ? TextExtent(text, 0x7FFF, true) : SIZE{};
    std::vector<LONG> buttonWidths;
    LONG buttonsWidth = 0;
    for (HWND button : buttons) {
        buttonWidths.push_back(std::max(Units(dialog, 50), TextExtent(button, 0, false).cx + Units(dialog, 10)));
        buttonsWidth += buttonWidths.back() + (buttonsWidth > 0 ? buttonGap : 0);
    }
    const RECT work = WorkArea();
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, DWORD(GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongW(dialog, GWL_EXSTYLE)));
    const LONG mostWidth = Width(work) - Width(frame) - 2 * margin;
    const LONG mostHeight = Height(work) - Height(frame) - 2 * margin;
    const LONG inner =
        std::min(mostWidth, std::max({textSize.cx, listWidth, buttonsWidth, LONG(TitleWidth(dialog)) - 2 * margin}));
    const LONG noteHeight = note ? TextExtent(note, int(inner), true).cy : 0;
    // What a list too high for the screen leaves to it; it scrolls then.
    auto part = [gap](LONG height) { return height > 0 ? height + gap : 0; };
    const LONG others = part(textSize.cy) + part(noteHeight) + buttonHeight;
    listHeight = std::min(listHeight, std::max(mostHeight - others, buttonHeight * 3));

    LONG y = margin;
    if (text) {
        SetWindowPos(text, nullptr, margin, y, inner, textSize.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        y += part(textSize.cy);
    }
    if (list) {
        SetWindowPos(list, nullptr, margin, y, std::min(listWidth, inner), listHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        y += part(listHeight);
    }
    if (note) {
        SetWindowPos(note, nullptr, margin, y, inner, noteHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        y += part(noteHeight);
    }
    LONG x = margin + inner - buttonsWidth;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SetWindowPos(buttons[i], nullptr, x, y, buttonWidths[i], buttonHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        x += buttonWidths[i] + buttonGap;
    }
    const LONG width = inner + 2 * margin + Width(frame);
    const LONG height = y + buttonHeight + margin + Height(frame);
    SetWindowPos(dialog, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CentreOverMainWindow(dialog);
    const int defaultId = TABLE_BUTTON_ID + table.defaultButton;
    SendMessageW(dialog, DM_SETDEFID, WPARAM(defaultId), 0);
    if (HWND chosen = GetDlgItem(dialog, defaultId)) SetFocus(chosen);
}

INT_PTR CALLBACK TableDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard<std::recursive_mutex> hold(DispatchLock());
    HandledMessage handling;
    if (message == WM_INITDIALOG) {
        const auto* table = reinterpret_cast<const TableDialog*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, LONG_PTR(lParam));
        SetPropW(window, DIALOG_KIND, reinterpret_cast<HANDLE>(MODAL_DIALOG));
        SetWindowTextW(window, Widen(table->title).c_str());
        LayOutTable(window, *table);
        if (boxesEnded) PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        // FALSE: the default button has the focus already.
        return FALSE;
    }
    if (message == WM_NCDESTROY) RemovePropW(window, DIALOG_KIND);
    const auto* table = reinterpret_cast<const TableDialog*>(GetWindowLongPtrW(window, DWLP_USER));
    if (!table || message != WM_COMMAND) return FALSE;
    const int id = LOWORD(wParam);
    if (id == IDCANCEL) {
        EndDialog(window, IDCANCEL);
    } else if (id == IDOK) {
        EndDialog(window, TABLE_BUTTON_ID + table->defaultButton);
    } else if (id >= TABLE_BUTTON_ID && id < TABLE_BUTTON_ID + int(table->buttons.size())) {
        EndDialog(window, id);
    }
    return TRUE;
}

}  // namespace

int ShowTableDialog(const TableDialog& table) {
    if (boxesEnded) return TABLE_DIALOG_CANCELLED;
    const KeyboardLoan loan;
    // Only a frame: the controls are made to the measure of their texts.
    DialogTemplate frame{"", 100, 40, DialogFrame::CaptionWithClose, nullptr, 0};
    const std::vector<WORD> words = BuildTemplate(frame);
    const INT_PTR result = DialogBoxIndirectParamW(win32.instance, reinterpret_cast<LPCDLGTEMPLATEW>(words.data()),
                                                   loan.owner, TableDialogProc, LPARAM(&table));
    const int pressed = int(result) - TABLE_BUTTON_ID;
    return pressed >= 0 && pressed < int(table.buttons.size()) ? pressed : TABLE_DIALOG_CANCELLED;
}
