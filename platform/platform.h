// What the game needs of the desktop, in its own words. This header is plain
// C++; only the files behind it in platform/ include Qt. Text is UTF-8
// throughout and becomes a toolkit string only inside this layer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// ---------------------------------------------------------------- program

// Creates the toolkit application. Must run before any other call below.
void StartPlatform(int argc, char** argv);
// Ends the toolkit: dialogs, window, wake timer and application. Call after
// the loop has returned.
void StopPlatform();
// Runs the main loop until QuitMessageLoop; returns its code. Every event it
// handles (and every event of a nested modal loop inside a handler) runs
// while DispatchLock() is held.
int RunMessageLoop();
// The loop ends with this code once the current event has been handled.
void QuitMessageLoop(int code);
// The toolkit's own words (the buttons of message boxes, the file dialogs)
// in this language, an ISO 639-1 code such as "ru". English for "en", and
// whenever the system holds no translation for the language.
void SetToolkitLanguage(const char* isoCode);

// ---------------------------------------------------------------- wake timer

// The program's one timer. After delayMs the handler runs once, on the main
// thread under DispatchLock, from the main loop itself: never inside an
// event handler (where a modal box or dialog runs a loop of its own) and
// never before RunMessageLoop. A wake that falls due then runs as soon as
// the main loop takes over again. Arming again replaces the earlier wake;
// while the timer is not armed nothing wakes the program. Main thread only,
// after CreateMainWindow. A backend without threads keeps the same contract
// with its own timer (the browser's setTimeout).
void ArmWakeTimer(uint32_t delayMs, void (*handler)());
void CancelWakeTimer();

// ---------------------------------------------------------------- main window

enum class MouseButton { Left, Right, Middle };

// The keys the game tells apart, in its own codes: each backend translates
// its toolkit's codes into these. Letters, digits and function keys run in
// order, so LetterKey('S') and FunctionKey(2) name them. Plus and Minus are
// the keys that carry those signs, on the main block or the keypad.
enum class Key : int {
    Unknown = 0,
    Escape,
    Enter,  // Return on the main block, Enter on the keypad
    Space,
    Tab,
    Backspace,
    Insert,
    Delete,
    Left,
    Right,
    Up,
    Down,
    PageUp,
    PageDown,
    Home,
    End,
    Menu,  // the context-menu key beside the right Ctrl
    Plus,
    Minus,
    F1,
    F12 = F1 + 11,
    Digit0,
    Digit9 = Digit0 + 9,
    A,
    Z = A + 25,
};
constexpr Key LetterKey(char upper) { return Key(int(Key::A) + (upper - 'A')); }
constexpr Key DigitKey(int digit) { return Key(int(Key::Digit0) + digit); }
constexpr Key FunctionKey(int number) { return Key(int(Key::F1) + number - 1); }

// A key pressed, with the modifiers held down at the time.
struct KeyPress {
    Key key = Key::Unknown;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool operator==(const KeyPress&) const = default;
};

// A rectangle of the client area, device pixels, right and bottom exclusive.
struct SurfaceRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const SurfaceRect&) const = default;
};

// The window procedure: each entry is called on the main thread, under
// DispatchLock, with client coordinates in device pixels (menu bar
// excluded).
struct PaintSurface;
struct MainWindowHandlers {
    void (*created)();  // inside CreateMainWindow, before it returns
    void (*paint)(PaintSurface& surface);
    void (*moved)();
    void (*closeRequested)();         // close box or system menu
    void (*keyDown)(KeyPress press);  // keys the game knows only (never Key::Unknown)
    void (*character)(char32_t ch);   // typed characters
    void (*command)(int commandId);   // a menu item was chosen
    void (*mouseMove)(int32_t x, int32_t y);
    void (*buttonDown)(MouseButton button, int32_t x, int32_t y);
    void (*buttonUp)(MouseButton button, int32_t x, int32_t y);
    // After every input event of the main thread has been handled, in any
    // window of the program (menus, dialogs, the tutorial window included).
    void (*inputHandled)();
    // The toolkit is ending the process on its own, from inside its event
    // handling (the display connection is gone). Only files may be written:
    // no window or box can be shown, and the loop will not run again. After
    // it returns the process ends with the toolkit's code; nothing of the
    // toolkit is destroyed on the way.
    void (*toolkitEnding)();
    // The window was minimised (iconified); may be left empty.
    void (*minimised)() = nullptr;
    // The mouse wheel turned over the board, in 1/120 of a notch (a notch
    // is 120), positive down and to the right; may be left empty.
    void (*wheel)(int32_t down, int32_t right, KeyPress modifiers) = nullptr;
};

// A fixed-size top-level window with caption, minimise box, no sizing border
// and no maximise box; the title is set once here. Returns false on failure.
bool CreateMainWindow(const std::string& title, const MainWindowHandlers& handlers);
void ShowMainWindow();
// Outer size as the game measures it (menu bar included), in device pixels,
// optionally with a new top-left position (device pixels from the top-left
// of the available screen area); never activates the window or changes
// stacking.
void SetMainWindowSize(int32_t width, int32_t height);
void SetMainWindowGeometry(int32_t x, int32_t y, int32_t width, int32_t height);
struct ScreenRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
// Screen coordinates in the desktop's logical pixels, as MoveDialog takes them.
ScreenRect MainWindowRect();
// The part of every screen a window may take (the desktop less its task
// bars), in MainWindowRect's coordinates, the primary screen first; never
// empty.
std::vector<ScreenRect> ScreenWorkAreas();
struct ScreenPoint {
    int32_t x = 0, y = 0;
    bool operator==(const ScreenPoint&) const = default;
};
// The corner the main window is kept by, in MainWindowRect's coordinates:
// the one MoveMainWindow puts back exactly, also before a window manager
// has put its frame round the window (Qt: the top-left corner inside the
// frame, which the manager frames where it lies; Win32: the outer corner,
// since Windows draws the frame itself). Nothing while the window has no
// place of its own on the desktop: minimised, or a page in the browser.
std::optional<ScreenPoint> MainWindowPlace();
// Puts the corner MainWindowPlace reads here; never activates the window or
// changes stacking.
void MoveMainWindow(int32_t x, int32_t y);
// Where the pointer is now, in client-area pixels as the pointer handlers
// get them; false when it is not over the client area (over a menu, another
// window, or away from the window).
bool PointerInClientArea(int32_t& x, int32_t& y);
// Queues a close request to the main window, handled like the close box once
// the loop takes it; safe from any thread.
void PostCloseRequest();
// Queues a call for the main thread, made by its loop under DispatchLock
// like an event; safe from any thread.
void PostToMainThread(void (*call)());
// Queues a paint of the whole client area; safe from any thread.
void InvalidateMainWindow();
// Queues a paint of these rectangles of the client area; the paint may
// cover more. Main thread only.
void InvalidateMainWindowRects(const std::vector<SurfaceRect>& rects);
// Paints now what waits to be painted, through the toolkit's whole paint
// path; the whole client area when nothing waits (for the benchmarks).
// Main thread only.
void PaintMainWindowNow();

// The measures window fitting reads, in device pixels: on a screen at
// 200 % every length is twice the player's (logical) length.
struct SystemMetrics {
    int32_t screenWidth = 800;  // the largest window that fits the available area
    int32_t screenHeight = 600;
    int32_t frameX = 0;  // the parts of a window outside its client area
    int32_t frameY = 0;
    int32_t caption = 0;
    int32_t menu = 0;         // height of the one-line menu bar
    double pixelRatio = 1.0;  // device pixels per logical pixel
};
SystemMetrics ReadSystemMetrics();

// ---------------------------------------------------------------- menu bar

// The menu tree as data: entries in resource order with their depth
// (0 = on the bar). A separator has no caption. An entry with children opens
// a menu; a command item sits directly on the bar when its depth is 0.
struct MenuEntry {
    int depth;
    const char* caption;  // nullptr for a separator
    int commandId;        // 0 for entries that open a menu, and separators
    bool checkable;
    // The key that chooses the item, shown beside its caption: a key name
    // ("F2"), a capital letter alone ("H") or "Ctrl+" and a letter or digit
    // ("Ctrl+S", "Ctrl+0"); nullptr for none.
    const char* shortcut = nullptr;
};
// A caption marks the access key of its item with '&' before the key's
// character (Alt and that key opens a menu of the bar, the key alone
// chooses in an open menu; "&&" is a plain '&'). The information item's
// caption is shown as it is.
void BuildMenuBar(const MenuEntry* entries, int count);
void SetCommandCaption(int commandId, const std::string& caption);
void SetTopLevelCaption(int position, const std::string& caption);
void SetSubmenuCaption(int topPosition, int entryPosition, const std::string& caption);
void SetCommandChecked(int commandId, bool checked);
void RedrawMenuBar();
// What the bar holds now, for tests: the caption of a command's item (the
// information item's full caption), its check mark, and the text the bar
// shows at a top-level position (the information item as elided); the
// captions as shown, without the access key's mark.
std::string CommandCaption(int commandId);
bool IsCommandChecked(int commandId);
std::string MenuBarItemText(int position);

// ---------------------------------------------------------------- drawing

// The off-screen image of one paint: 0xFFRRGGBB pixels, row after row.
// The painter writes pixels directly; the platform copies it to the window
// once when the paint handler returns.
struct PaintSurface {
    uint32_t* pixels = nullptr;
    int32_t width = 0;  // device pixels
    int32_t height = 0;
    int32_t stride = 0;       // pixels per row
    double pixelRatio = 1.0;  // device pixels per logical pixel, for text
    void* native = nullptr;   // the platform's own image, for text
    // The image still holds the frame painted into it last, and the toolkit
    // needs these rectangles painted (none listed: all of it). Otherwise
    // every pixel is to be painted.
    bool holdsLastFrame = false;
    std::vector<SurfaceRect> asked;
    // Written by the paint handler: the rectangles it painted, which may be
    // more than were asked for. The platform shows them all.
    std::vector<SurfaceRect> painted;
};
// Text in the default GUI font (scaled by the surface's pixel ratio),
// default colour (black), transparent background, top-left at (x, y) in
// device pixels; clipped to the surface.
void DrawSurfaceText(PaintSurface& surface, int32_t x, int32_t y, const std::string& text);

// A picture from the program's resources, as plain pixels.
struct PixelImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;  // 0xFFRRGGBB, width * height
};
// Loads the bitmap resource of this name ("TILES_LIGHTGRAY_16"); false when
// there is none.
bool LoadBitmapResource(const std::string& name, PixelImage& image);

// ---------------------------------------------------------------- boxes

// Modal for the whole program; the text is shown as plain text, never as
// markup.
void ShowMessageBox(const std::string& title, const std::string& text);
bool AskYesNo(const std::string& title, const std::string& text);
// The program must end (the system asked): every modal box and dialog now
// open ends as its Escape or close box would (a dialog's procedure gets
// DIALOG_CANCEL, AskYesNo answers No, a file dialog chooses nothing), and
// every one opened from now on ends the same way at once, so no box holds
// the end. Safe from any thread, also before any window exists.
void EndModalBoxes();

// A table to read, modal for the whole program like the boxes: a text
// above it (tabs line it up in columns as in a message box), the columns'
// headings, the rows of cells, a note below it and the buttons along the
// bottom. The first column names the rows and is aligned left, the others
// hold figures and are aligned right. Any part may be empty. The dialog is
// as large as its texts need, as far as the screen allows. Enter presses
// the default button. Returns the index of the button pressed, or
// TABLE_DIALOG_CANCELLED for Escape and the close box (and at once after
// EndModalBoxes).
struct TableDialog {
    std::string title;
    std::string text;
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> rows;
    std::string note;
    std::vector<std::string> buttons;
    int defaultButton = 0;
};
constexpr int TABLE_DIALOG_CANCELLED = -1;
int ShowTableDialog(const TableDialog& dialog);

// Save and open dialogs for saved games: one filter, filterName followed by
// " (*.sav)" (the caller's language), default extension "sav", an overwrite question on save. The path passed in
// is the name last chosen in that dialog, or a folder (a path ending in a
// separator) to open in; empty opens in the current directory. On
// confirmation it is replaced by the chosen file and true is returned.
bool ChooseFileToSave(std::filesystem::path& path, const std::string& filterName);
bool ChooseFileToOpen(std::filesystem::path& path, const std::string& filterName);

// ---------------------------------------------------------------- dialogs

// Dialogs are described like resource templates, positions in dialog units
// (the platform scales them with the dialog font).
enum class ControlKind {
    Label,  // left-aligned static text, may wrap
    CentredLabel,
    ValueField,  // right-aligned static text
    PushButton,
    DefaultButton,  // Enter presses it
    CheckBox,       // toggles itself; its command arrives after the toggle
    GroupBox,
    EditBox,  // one line, scrolls sideways
    // One line that takes digits only, right-aligned: a value the player
    // types (and that buttons beside it may step).
    NumberBox,
};
struct DialogControl {
    int id;
    ControlKind kind;
    int x, y, width, height;
    const char* text;
};
enum class DialogFrame {
    CaptionWithClose,  // title bar with close box
    CaptionNoClose,
    Popup,  // no title bar
};
struct DialogTemplate {
    const char* title;
    int width, height;
    DialogFrame frame;
    const DialogControl* controls;
    int controlCount;
};

using DialogHandle = int;         // 0 stands for no dialog
constexpr int DIALOG_OK = 1;      // Enter on the default button
constexpr int DIALOG_CANCEL = 2;  // Escape or the close box

enum class DialogEvent { Init, Command, TextChanged };
// Called with Init once the controls exist, with Command for a button,
// a check box, Enter (the default button's id, unless that button is
// disabled) or Escape and the close box (DIALOG_CANCEL), and with
// TextChanged and an edit box's id after its text changed. The platform
// never closes a dialog by itself.
using DialogProc = void (*)(DialogHandle dialog, DialogEvent event, int controlId);

// Runs a dialog owned by the main window in its own nested loop; returns the
// code passed to CloseDialog.
int RunModalDialog(const DialogTemplate& dialog, DialogProc proc);
void CloseDialog(DialogHandle dialog, int result);
// A modeless tool window owned by the main window.
DialogHandle OpenModelessDialog(const DialogTemplate& dialog, DialogProc proc);
void DestroyDialog(DialogHandle dialog);
void MoveDialog(DialogHandle dialog, int32_t screenX, int32_t screenY);

void SetDialogTitle(DialogHandle dialog, const std::string& text);
void SetDialogItemText(DialogHandle dialog, int id, const std::string& text);
std::string DialogItemText(DialogHandle dialog, int id);
void EnableDialogItem(DialogHandle dialog, int id, bool enabled);
bool IsDialogItemChecked(DialogHandle dialog, int id);
void SetDialogItemChecked(DialogHandle dialog, int id, bool checked);
// Gives the control the keyboard; an edit box's text is selected whole, so
// what the player types replaces it.
void FocusDialogItem(DialogHandle dialog, int id);
// While the player types or pastes, an edit box holds at most this many
// characters (Unicode code points, as the game's files count them): a key
// that would pass the limit is refused, and a paste is cut to fit.
void LimitDialogItemText(DialogHandle dialog, int id, int maxCharacters);

// ---------------------------------------------------------------- another copy

// Brings the main window of a copy of the game already running to the
// front and, when file is not empty, asks it to open that saved game; false
// when no running copy took the request (this copy then says it runs).
bool HandToRunningCopy(const std::filesystem::path& file);
// What this copy does with a file another copy hands it: called on the main
// thread under DispatchLock, never while a box or dialog is open.
void SetHandedFileHandler(void (*openFile)(const std::filesystem::path& file));
