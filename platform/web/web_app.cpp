// The program, its event loop and the main window: one <canvas> under an
// HTML menu bar. Every event the page sees is queued and handled here, on
// the program's one stack; a loop that has nothing to do sleeps in
// kv_wait_for_event, and the browser runs meanwhile. A nested modal loop
// sleeps the same way, so the game's own loops need no change.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/dispatch_lock.h"
#include "platform/web/web_internal.h"

namespace {

MainWindowHandlers handlers{};
bool started = false;
bool windowCreated = false;
bool quitRequested = false;
bool loopEnded = false;
int quitCode = 0;
bool paintDue = false;
// The one wake of the timer, due at this page time.
void (*wakeHandler)() = nullptr;
double wakeDeadline = 0;

// The client area: device pixels as the game paints them (0xFFRRGGBB),
// kept from frame to frame, and the same in the canvas's byte order.
std::vector<uint32_t> framePixels;
std::vector<uint8_t> canvasBytes;
int32_t clientWidth = 1;
int32_t clientHeight = 1;
// What waits to be painted: these rectangles, or the whole client area.
std::vector<SurfaceRect> askedRects;
bool wholeAsked = true;

// The arguments as given: the paint handler writes into its surface.
template <typename Handler, typename... Args>
void Call(Handler handler, Args&&... args) {
    if (handler) handler(std::forward<Args>(args)...);
}

int32_t MenuBarHeight() {
    int32_t fields[4] = {};
    kv_metrics(fields);
    return fields[2];
}

void PaintNow() {
    paintDue = false;
    if (!windowCreated) return;
    const std::size_t count = std::size_t(clientWidth) * std::size_t(clientHeight);
    PaintSurface surface;
    // The game paints only what changed into the frame it painted last; a
    // new size starts a new frame.
    surface.holdsLastFrame = framePixels.size() == count;
    if (!wholeAsked) surface.asked = askedRects;
    askedRects.clear();
    wholeAsked = false;
    framePixels.resize(count);
    canvasBytes.resize(count * 4);
    surface.pixels = framePixels.data();
    surface.width = clientWidth;
    surface.height = clientHeight;
    surface.stride = clientWidth;
    surface.pixelRatio = ReadSystemMetrics().pixelRatio;
    Call(handlers.paint, surface);
    // Only the rectangles painted go to the canvas: a hover or a click
    // changes a few tiles, the converting and the copy cost the rest of the
    // frame otherwise.
    for (const SurfaceRect& r : surface.painted) {
        const int32_t right = std::min(r.right, clientWidth), bottom = std::min(r.bottom, clientHeight);
        const int32_t left = std::max(r.left, 0), top = std::max(r.top, 0);
        if (left >= right || top >= bottom) continue;
        for (int32_t y = top; y < bottom; ++y) {
            const std::size_t row = std::size_t(y) * std::size_t(clientWidth);
            uint8_t* out = canvasBytes.data() + (row + std::size_t(left)) * 4;
            for (std::size_t k = row + std::size_t(left); k < row + std::size_t(right); ++k) {
                const uint32_t pixel = framePixels[k];
                *out++ = uint8_t(pixel >> 16);
                *out++ = uint8_t(pixel >> 8);
                *out++ = uint8_t(pixel);
                *out++ = 0xFF;
            }
        }
        kv_put_image(canvasBytes.data(), clientWidth, clientHeight, left, top, right - left, bottom - top);
    }
    if (!surface.painted.empty()) kv_frame_shown();
}

// The game's key for the browser's key code (the codes of Windows' virtual
// keys, which browsers keep for these keys).
Key GameKey(int32_t code) {
    if (code >= 'A' && code <= 'Z') return LetterKey(char(code));
    if (code >= '0' && code <= '9') return DigitKey(int(code - '0'));
    if (code >= 96 && code <= 105) return DigitKey(int(code - 96));  // the keypad
    if (code >= 112 && code <= 123) return FunctionKey(int(code - 111));
    switch (code) {
        case 27: return Key::Escape;
        case 13: return Key::Enter;
        case 32: return Key::Space;
        case 9: return Key::Tab;
        case 8: return Key::Backspace;
        case 45: return Key::Insert;
        case 46: return Key::Delete;
        case 37: return Key::Left;
        case 39: return Key::Right;
        case 38: return Key::Up;
        case 40: return Key::Down;
        case 33: return Key::PageUp;
        case 34: return Key::PageDown;
        case 36: return Key::Home;
        case 35: return Key::End;
        case 93: return Key::Menu;
        case 187:  // "=" and "+" on the main block (61 in Firefox)
        case 61:
        case 107: return Key::Plus;
        case 189:  // "-" on the main block (173 in Firefox)
        case 173:
        case 109: return Key::Minus;
        default: return Key::Unknown;
    }
}

// The page sends the held modifiers as bits: 1 Shift, 2 Ctrl, 4 Alt.
KeyPress Held(Key key, int32_t modifiers) {
    return {key, (modifiers & 1) != 0, (modifiers & 2) != 0, (modifiers & 4) != 0};
}

void KeyDown(int32_t code, int32_t modifiers) {
    const KeyPress press = Held(GameKey(code), modifiers);
    if (press.key != Key::Unknown) Call(handlers.keyDown, press);
}

// Where the last pointer move put the pointer on the canvas; x is -1 once
// the pointer has left it.
int32_t pointerX = -1;
int32_t pointerY = -1;

MouseButton ButtonOf(int32_t code) {
    return code == 2 ? MouseButton::Right : code == 1 ? MouseButton::Middle : MouseButton::Left;
}

// Whether the event came from the player (mouse, keys, menus, dialogs):
// the game hears of each once it has been handled.
bool IsInput(PageEventKind kind) {
    switch (kind) {
        case PageEventKind::ButtonDown:
        case PageEventKind::ButtonUp:
        case PageEventKind::PointerMove:
        case PageEventKind::Wheel:
        case PageEventKind::Key:
        case PageEventKind::Character:
        case PageEventKind::Command:
        case PageEventKind::DialogCommand:
        case PageEventKind::DialogTextChanged: return true;
        default: return false;
    }
}

// Events being handled now: more than one inside a modal loop.
int dispatchDepth = 0;

void Dispatch(const int32_t* event) {
    std::lock_guard<std::recursive_mutex> hold(DispatchLock());
    ++dispatchDepth;
    const auto kind = PageEventKind(event[0]);
    switch (kind) {
        case PageEventKind::ButtonDown: Call(handlers.buttonDown, ButtonOf(event[1]), event[2], event[3]); break;
        case PageEventKind::ButtonUp: Call(handlers.buttonUp, ButtonOf(event[1]), event[2], event[3]); break;
        case PageEventKind::PointerMove:
            pointerX = event[1];
            pointerY = event[2];
            Call(handlers.mouseMove, event[1], event[2]);
            break;
        case PageEventKind::Key: KeyDown(event[1], event[2]); break;
        case PageEventKind::Character: Call(handlers.character, char32_t(event[1])); break;
        case PageEventKind::Command: Call(handlers.command, int(event[1])); break;
        case PageEventKind::DialogCommand: DialogCommandArrived(DialogHandle(event[1]), int(event[2])); break;
        case PageEventKind::DialogTextChanged: DialogTextChanged(DialogHandle(event[1]), int(event[2])); break;
        case PageEventKind::PageResized: Call(handlers.moved); break;
        case PageEventKind::CloseRequest: Call(handlers.closeRequested); break;
        case PageEventKind::Minimised: Call(handlers.minimised); break;
        case PageEventKind::Wheel: Call(handlers.wheel, event[1], event[2], Held(Key::Unknown, event[3])); break;
        case PageEventKind::PostedCall: reinterpret_cast<void (*)()>(std::intptr_t(event[1]))(); break;
        case PageEventKind::Wake: break;
        case PageEventKind::None: break;
    }
    if (dispatchDepth == 1) OfferWrittenDownloads();
    if (IsInput(kind) && !quitRequested) Call(handlers.inputHandled);
    --dispatchDepth;
}

}  // namespace

void DispatchNextEvent(int timeoutMs) {
    int32_t event[5] = {};
    if (!kv_take_event(event)) {
        // Like a desktop's paint message: after the input, before the wait.
        if (paintDue) {
            std::lock_guard<std::recursive_mutex> hold(DispatchLock());
            PaintNow();
        }
        kv_wait_for_event(timeoutMs);
        if (!kv_take_event(event)) return;
    }
    Dispatch(event);
}

bool QuitRequested() { return quitRequested; }

// ---------------------------------------------------------------- program

void StartPlatform(int, char**) {
    if (started) return;
    started = true;
    kv_start_page();
}

void StopPlatform() {
    if (!started) return;
    started = false;
    windowCreated = false;
    wakeHandler = nullptr;
    handlers = MainWindowHandlers{};
    // The page stays: it says how the game goes on. Everything was saved
    // before the loop ended.
    kv_stop_page(loopEnded ? Words().gameSaved : "");
}

int RunMessageLoop() {
    while (!quitRequested) {
        // The wake timer runs here only, never inside a modal loop.
        if (wakeHandler) {
            const double left = wakeDeadline - kv_now_ms();
            if (left <= 0) {
                void (*handler)() = wakeHandler;
                wakeHandler = nullptr;
                std::lock_guard<std::recursive_mutex> hold(DispatchLock());
                handler();
                continue;
            }
            DispatchNextEvent(int(std::ceil(left)));
        } else {
            DispatchNextEvent(-1);
        }
    }
    loopEnded = true;
    return quitCode;
}

// ---------------------------------------------------------------- wake timer

void ArmWakeTimer(uint32_t delayMs, void (*handler)()) {
    wakeHandler = handler;
    wakeDeadline = kv_now_ms() + double(delayMs);
}

void CancelWakeTimer() { wakeHandler = nullptr; }

void QuitMessageLoop(int code) {
    quitRequested = true;
    quitCode = code;
}

// ---------------------------------------------------------------- main window

bool CreateMainWindow(const std::string&, const MainWindowHandlers& windowHandlers) {
    if (!started || windowCreated) return false;
    handlers = windowHandlers;
    windowCreated = true;
    Call(handlers.created);
    return true;
}

void ShowMainWindow() { paintDue = true; }

void SetMainWindowSize(int32_t width, int32_t height) {
    clientWidth = std::max<int32_t>(width, 1);
    clientHeight = std::max<int32_t>(height - MenuBarHeight(), 1);
    kv_set_canvas_size(clientWidth, clientHeight);
    // A new size clears the canvas: the next frame goes whole.
    framePixels.clear();
    wholeAsked = true;
    paintDue = true;
}

// The page places the game itself.
void SetMainWindowGeometry(int32_t, int32_t, int32_t width, int32_t height) { SetMainWindowSize(width, height); }

ScreenRect MainWindowRect() {
    int32_t fields[4] = {};
    kv_window_rect(fields);
    return {fields[0], fields[1], fields[2], fields[3]};
}

// The page has no window place: it is the one screen and lays the game out
// itself, so nothing is kept across visits and nothing is moved.
std::vector<ScreenRect> ScreenWorkAreas() { return {MainWindowRect()}; }
std::optional<ScreenPoint> MainWindowPlace() { return std::nullopt; }
void MoveMainWindow(int32_t, int32_t) {}

bool PointerInClientArea(int32_t& x, int32_t& y) {
    if (pointerX < 0) return false;
    x = pointerX;
    y = pointerY;
    return true;
}

void PostCloseRequest() { kv_post_event(int(PageEventKind::CloseRequest), 0, 0); }

// A function of the program is a number in the browser: its place in the
// module's table.
void PostToMainThread(void (*call)()) {
    kv_post_event(int(PageEventKind::PostedCall), int(reinterpret_cast<std::intptr_t>(call)), 0);
}

void InvalidateMainWindow() {
    wholeAsked = true;
    paintDue = true;
}

void InvalidateMainWindowRects(const std::vector<SurfaceRect>& rects) {
    askedRects.insert(askedRects.end(), rects.begin(), rects.end());
    paintDue = true;
}

// Nothing asked for since the last paint: the whole client area.
void PaintMainWindowNow() {
    if (!paintDue) wholeAsked = true;
    std::lock_guard<std::recursive_mutex> hold(DispatchLock());
    PaintNow();
}

SystemMetrics ReadSystemMetrics() {
    int32_t fields[4] = {};
    kv_metrics(fields);
    SystemMetrics metrics;
    metrics.screenWidth = fields[0];
    metrics.screenHeight = fields[1];
    metrics.menu = fields[2];
    metrics.pixelRatio = fields[3] > 0 ? fields[3] / 1000.0 : 1.0;
    return metrics;
}

// ---------------------------------------------------------------- text

std::string ReadPageText(PageText what, int handle, int id) {
    const int length = kv_page_text_length(int(what), handle, id);
    if (length <= 0) return {};
    std::string text(std::size_t(length) + 1, '\0');
    kv_page_text(int(what), handle, id, text.data(), length + 1);
    text.resize(std::size_t(length));
    return text;
}

// ---------------------------------------------------------------- another copy

// A page cannot raise another tab, and a browser game is given no file at its
// start: a second tab says the game runs already.
bool HandToRunningCopy(const std::filesystem::path&) { return false; }

void SetHandedFileHandler(void (*)(const std::filesystem::path&)) {}
