// The application object, the main window and its client area.
#include <QAbstractNativeEventFilter>
#include <QBackingStore>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/dispatch_lock.h"
#include "platform/qt/qt_internal.h"

PlatformState platform;

namespace {

int savedArgc = 0;

template <typename Handler, typename... Args>
void Call(Handler handler, Args... args) {
    if (handler) handler(args...);
}

// Every planned end stops the platform first, so the toolkit still being
// here at exit means it ends the process itself (a lost display calls
// exit(1) from inside its event handling). Destroying the application or a
// widget now would run their destructors inside the calls that use them:
// the game saves its files and the system takes the rest with the process.
void EndAtExit() {
    if (!platform.app) return;
    Call(platform.handlers.toolkitEnding);
    platform.handlers = MainWindowHandlers{};
    (void)platform.window.release();
    (void)platform.translator.release();
    (void)platform.app.release();
}

// The toolkit ends a program whose display it cannot open (none there, or a
// server that is just resetting) with a fatal message, which aborts: a core
// dump and a crash report for what is no crash. While the application object
// is built nothing of the player's is open yet, so the program ends there
// with the toolkit's message and code 1, as on a lost display.
QtMessageHandler handlerBeforeStart = nullptr;

void EndIfTheToolkitCannotStart(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (handlerBeforeStart)
        handlerBeforeStart(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    if (type != QtFatalMsg) return;
    std::fflush(stderr);
    std::_Exit(1);
}

// The X server reports a window destroyed by someone else (not a close
// request, which the window manager sends as a message) only as a
// DestroyNotify, and the toolkit goes on without a window: the program would
// run on unseen for ever. The event is read from its wire layout: type in
// byte 0 (the top bit marks a sent event), the destroyed window at byte 8.
class DestroyedWindowWatch : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        constexpr unsigned char DESTROY_NOTIFY = 17;
        if (eventType != "xcb_generic_event_t" || !platform.window) return false;
        const auto* bytes = static_cast<const unsigned char*>(message);
        if ((bytes[0] & 0x7F) != DESTROY_NOTIFY) return false;
        std::uint32_t window = 0;
        std::memcpy(&window, bytes + 8, sizeof window);
        if (window == platform.window->winId()) PostCloseRequest();
        return false;
    }
};
DestroyedWindowWatch destroyedWindowWatch;

// What the player does: a menu command or a dialog button arrives inside
// one of these too.
bool IsInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut: return true;
        default: return false;
    }
}

}  // namespace

QString ToQString(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

std::string FromQString(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// ---------------------------------------------------------------- application

KalventisApplication::KalventisApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool KalventisApplication::notify(QObject* receiver, QEvent* event) {
    // Only the main thread takes part in the lock model; Qt's own helper
    // threads must never wait for a handler of ours.
    if (QThread::currentThread() != thread()) return QApplication::notify(receiver, event);
    std::lock_guard<std::recursive_mutex> hold(DispatchLock());
    platform.wake.EnterEvent();
    const bool handled = QApplication::notify(receiver, event);
    if (IsInput(event->type())) Call(platform.handlers.inputHandled);
    if (platform.wake.LeaveEvent() && platform.wakeTimer) platform.wakeTimer->start(0);
    return handled;
}

void StartPlatform(int argc, char** argv) {
    if (platform.app) return;
    savedArgc = argc;
    handlerBeforeStart = qInstallMessageHandler(EndIfTheToolkitCannotStart);
    platform.app = std::make_unique<KalventisApplication>(savedArgc, argv);
    qInstallMessageHandler(handlerBeforeStart);
    QApplication::setApplicationName("Kalventis");
    // The shell decides when the program ends, not the last closed window.
    QApplication::setQuitOnLastWindowClosed(false);
    platform.app->installNativeEventFilter(&destroyedWindowWatch);
    static bool exitHandlerSet = false;
    if (!exitHandlerSet) std::atexit(EndAtExit);
    exitHandlerSet = true;
}

void StopPlatform() {
    // Under the lock: should the other thread still run, it is never in the
    // middle of a step while the toolkit goes away.
    std::lock_guard<std::recursive_mutex> hold(DispatchLock());
    CloseAllDialogs();
    ForgetMenus();
    platform.wake.Cancelled();
    platform.wakeTimer.reset();
    platform.window.reset();
    platform.translator.reset();
    platform.app.reset();
    platform.handlers = MainWindowHandlers{};
}

int RunMessageLoop() {
    if (!platform.app) return 0;
    platform.wake.LoopStarted();
    // A wake that fell due during start-up (a first-launch box) runs now.
    if (platform.wake.KeptForTheLoop() && platform.wakeTimer) platform.wakeTimer->start(0);
    const int code = QApplication::exec();
    platform.wake.LoopEnded();
    return code;
}

void QuitMessageLoop(int code) { QCoreApplication::exit(code); }

void SetToolkitLanguage(const char* isoCode) {
    if (!platform.app) return;
    const QString code = QString::fromLatin1(isoCode ? isoCode : "en");
    // Dates and sizes in the file dialog follow the language too.
    QLocale::setDefault(QLocale(code));
    // Removing the old translation sends the change event; a missing file
    // leaves the toolkit English, without a word to the player.
    platform.translator.reset();
    if (code == "en") return;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load("qtbase_" + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return;
    QCoreApplication::installTranslator(translator.get());
    platform.translator = std::move(translator);
}

// ---------------------------------------------------------------- wake timer

void ArmWakeTimer(uint32_t delayMs, void (*handler)()) {
    if (!platform.app) return;
    if (!platform.wakeTimer) {
        platform.wakeTimer = std::make_unique<QTimer>();
        platform.wakeTimer->setSingleShot(true);
        // A coarse timer may fire a few per cent early: the clock would need
        // a second wake to see its next second.
        platform.wakeTimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(platform.wakeTimer.get(), &QTimer::timeout, [] { platform.wake.Fired(); });
    }
    platform.wake.Armed(handler);
    platform.wakeTimer->start(int(std::min<uint32_t>(delayMs, INT32_MAX)));
}

void CancelWakeTimer() {
    platform.wake.Cancelled();
    if (platform.wakeTimer) platform.wakeTimer->stop();
}

// ---------------------------------------------------------------- main window

MainWindow::MainWindow() {
    setObjectName("KALVENTIS");
    // Caption, system menu and minimise box; no maximise box, no sizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    bar = new GameMenuBar(this);
    bar->setNativeMenuBar(false);
    setMenuBar(bar);
    board = new BoardWidget(this);
    setCentralWidget(board);
    board->setFocus();
    setFixedSize(200, 200);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The shell decides; the window itself stays until the process ends.
    event->ignore();
    Call(platform.handlers.closeRequested);
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    Call(platform.handlers.moved);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized()) Call(platform.handlers.minimised);
}

Key GameKey(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return LetterKey(char('A' + (qtKey - Qt::Key_A)));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return DigitKey(qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return FunctionKey(1 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
        case Qt::Key_Escape: return Key::Escape;
        case Qt::Key_Return:
        case Qt::Key_Enter: return Key::Enter;
        case Qt::Key_Space: return Key::Space;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return Key::Tab;  // Shift+Tab
        case Qt::Key_Backspace: return Key::Backspace;
        case Qt::Key_Insert: return Key::Insert;
        case Qt::Key_Delete: return Key::Delete;
        case Qt::Key_Left: return Key::Left;
        case Qt::Key_Right: return Key::Right;
        case Qt::Key_Up: return Key::Up;
        case Qt::Key_Down: return Key::Down;
        case Qt::Key_PageUp: return Key::PageUp;
        case Qt::Key_PageDown: return Key::PageDown;
        case Qt::Key_Home: return Key::Home;
        case Qt::Key_End: return Key::End;
        case Qt::Key_Menu: return Key::Menu;
        // The toolkit names the sign typed; the key of "+" types "=" without
        // Shift on many layouts, and the key of "-" "_" with it.
        case Qt::Key_Plus:
        case Qt::Key_Equal: return Key::Plus;
        case Qt::Key_Minus:
        case Qt::Key_Underscore: return Key::Minus;
        default: return Key::Unknown;
    }
}

KeyPress GameKeyPress(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers();
    return {GameKey(event.key()), held.testFlag(Qt::ShiftModifier), held.testFlag(Qt::ControlModifier),
            held.testFlag(Qt::AltModifier)};
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    const KeyPress press = GameKeyPress(*event);
    if (press.key != Key::Unknown) Call(platform.handlers.keyDown, press);
    for (char32_t ch : event->text().toUcs4()) Call(platform.handlers.character, ch);
}

bool CreateMainWindow(const std::string& title, const MainWindowHandlers& handlers) {
    if (!platform.app || platform.window) return false;
    platform.handlers = handlers;
    platform.window = std::make_unique<MainWindow>();
    platform.window->setWindowTitle(ToQString(title));
    if (platform.pendingMenu) BuildMenuBarNow(platform.pendingMenu, platform.pendingMenuCount);
    Call(platform.handlers.created);
    return true;
}

void ShowMainWindow() {
    if (!platform.window) return;
    platform.window->show();
    platform.window->board->setFocus();
    platform.window->board->repaint();
}

namespace {

QScreen* WindowScreen() {
    if (platform.window && platform.window->screen()) return platform.window->screen();
    return QGuiApplication::primaryScreen();
}

// A usual window manager's frame (a title bar of 30 pixels, borders of 4):
// the guess that fits the first window before its real frame is known.
constexpr QMargins USUAL_FRAME(4, 30, 4, 4);

// The window manager's frame round the window. Known once the window has
// been shown on a desktop with a window manager; a guess before that.
QMargins FrameMargins() {
    if (platform.window && platform.window->isVisible()) {
        const QRect outer = platform.window->frameGeometry();
        const QRect inner = platform.window->geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    }
    const QString name = QGuiApplication::platformName();
    if (name == "offscreen" || name == "minimal") return QMargins();
    return USUAL_FRAME;
}

// Device pixels per logical pixel where the window is, or will be shown.
double PixelRatio() {
    if (platform.window) return platform.window->devicePixelRatio();
    if (QScreen* screen = WindowScreen()) return screen->devicePixelRatio();
    return 1.0;
}

// A device length as whole logical pixels that hold at least that many
// device pixels; the slack keeps 600 / 1.25 at 480.
int LogicalAtLeast(int32_t device) { return int(std::ceil(double(device) / PixelRatio() - 1e-6)); }

// Logical pixels as device pixels, rounded down (screen room: never more
// than there is) or up (window parts: never less than they take).
int32_t DeviceFloor(int logical) { return int32_t(std::floor(double(logical) * PixelRatio() + 1e-6)); }
int32_t DeviceCeil(int logical) { return int32_t(std::ceil(double(logical) * PixelRatio() - 1e-6)); }

}  // namespace

void SetMainWindowSize(int32_t width, int32_t height) {
    if (!platform.window) return;
    platform.window->setFixedSize(std::max(LogicalAtLeast(width), 1), std::max(LogicalAtLeast(height), 1));
}

void SetMainWindowGeometry(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!platform.window) return;
    SetMainWindowSize(width, height);
    QScreen* screen = WindowScreen();
    const QPoint origin = screen ? screen->availableGeometry().topLeft() : QPoint();
    const double ratio = PixelRatio();
    platform.window->move(origin.x() + int(std::lround(x / ratio)), origin.y() + int(std::lround(y / ratio)));
}

ScreenRect MainWindowRect() {
    if (!platform.window) return {};
    const QRect r = platform.window->frameGeometry();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

std::vector<ScreenRect> ScreenWorkAreas() {
    std::vector<ScreenRect> areas;
    QScreen* primary = QGuiApplication::primaryScreen();
    const auto add = [&areas](QScreen* screen) {
        const QRect r = screen->availableGeometry();
        areas.push_back({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    };
    if (primary) add(primary);
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary) add(screen);
    if (areas.empty()) areas.push_back({0, 0, 800, 600});
    return areas;
}

std::optional<ScreenPoint> MainWindowPlace() {
    if (!platform.window || !platform.window->isVisible() || platform.window->isMinimized()) return std::nullopt;
    const QPoint inside = platform.window->geometry().topLeft();
    return ScreenPoint{inside.x(), inside.y()};
}

void MoveMainWindow(int32_t x, int32_t y) {
    // setGeometry places the inside of the frame and lets the window
    // manager frame it where it lies; move would place the frame, which
    // before the manager has framed the window Qt can only guess, and the
    // window would come back a title bar higher at every start.
    if (platform.window) platform.window->setGeometry(QRect(QPoint(x, y), platform.window->size()));
}

bool PointerInClientArea(int32_t& x, int32_t& y) {
    BoardWidget* board = platform.window ? platform.window->board : nullptr;
    if (!board || !board->isVisible()) return false;
    const QPoint p = board->mapFromGlobal(QCursor::pos());
    if (!board->rect().contains(p)) return false;
    // In device pixels, as the pointer handlers get them.
    const double ratio = board->devicePixelRatio();
    x = int32_t(std::floor(p.x() * ratio));
    y = int32_t(std::floor(p.y() * ratio));
    return true;
}

void PostCloseRequest() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app, [] { Call(platform.handlers.closeRequested); }, Qt::QueuedConnection);
}

void PostToMainThread(void (*call)()) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app, [call] { call(); }, Qt::QueuedConnection);
}

void InvalidateMainWindow() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    // Widgets belong to the main thread: from another the request travels as a queued call.
    if (QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(
            app, [] { InvalidateMainWindow(); }, Qt::QueuedConnection);
        return;
    }
    if (!platform.window) return;
    BoardWidget& board = *platform.window->board;
    board.waiting = board.rect();
    board.update();
}

namespace {

// A rectangle of device pixels as the logical one that covers it.
QRect LogicalCover(const SurfaceRect& r, double ratio) {
    const int left = int(std::floor(r.left / ratio + 1e-6)), top = int(std::floor(r.top / ratio + 1e-6));
    const int right = int(std::ceil(r.right / ratio - 1e-6)), bottom = int(std::ceil(r.bottom / ratio - 1e-6));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QRegion LogicalRegion(const std::vector<SurfaceRect>& rects, double ratio, const QRect& widget) {
    QRegion region;
    for (const SurfaceRect& r : rects)
        if (r.left < r.right && r.top < r.bottom) region += LogicalCover(r, ratio) & widget;
    return region;
}

}  // namespace

void InvalidateMainWindowRects(const std::vector<SurfaceRect>& rects) {
    if (!platform.window) return;
    BoardWidget& board = *platform.window->board;
    const QRegion region = LogicalRegion(rects, board.devicePixelRatio(), board.rect());
    board.waiting += region;
    board.update(region);
}

void PaintMainWindowNow() {
    if (!platform.window) return;
    BoardWidget& board = *platform.window->board;
    if (board.waiting.isEmpty())
        board.repaint();
    else
        board.repaint(board.waiting);
}

SystemMetrics ReadSystemMetrics() {
    SystemMetrics metrics;
    // The window the player sees is the client area plus the menu bar: no
    // border or caption of ours to add.
    metrics.frameX = 0;
    metrics.frameY = 0;
    metrics.caption = 0;
    metrics.pixelRatio = PixelRatio();
    if (platform.window) metrics.menu = DeviceCeil(platform.window->bar->sizeHint().height());
    if (QScreen* screen = WindowScreen()) {
        const QRect available = screen->availableGeometry();
        const QMargins frame = FrameMargins();
        metrics.screenWidth = DeviceFloor(available.width() - frame.left() - frame.right());
        metrics.screenHeight = DeviceFloor(available.height() - frame.top() - frame.bottom());
    }
    return metrics;
}

// ---------------------------------------------------------------- client area

BoardWidget::BoardWidget(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The painter fills every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

namespace {

// The toolkit's own image behind the widget, when the game may draw into it
// directly: a plain 32-bit image, one pixel per pixel, the widget at a whole
// offset inside it. Then the only copy of a frame is the toolkit's own to
// the screen.
QImage* PresentedImage(QPainter& painter, const QWidget& widget, QPoint& origin) {
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    QBackingStore* store = widget.window()->backingStore();
    if (!device || !store || device != store->paintDevice() || device->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(device);
    const bool plain =
        image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32_Premultiplied;
    if (!plain || image->devicePixelRatio() != 1.0 || !image->isDetached()) return nullptr;
    const QTransform& transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate) return nullptr;
    origin = transform.map(QPoint(0, 0));
    if (!image->rect().contains(QRect(origin, widget.size()))) return nullptr;
    return image;
}

}  // namespace

void BoardWidget::paintEvent(QPaintEvent* event) {
    if (!platform.handlers.paint) return;
    // After this frame is on the screen.
    if (QApplication::windowIcon().isNull()) QTimer::singleShot(0, ShowProgramIcon);
    QPainter painter(this);
    PaintSurface surface;
    // While the game draws, other widgets may only be scheduled for painting.
    struct Flag {
        bool& on;
        explicit Flag(bool& f) : on(f) { on = true; }
        ~Flag() { on = false; }
    } paintingNow(painting);
    waiting = QRegion();
    // The game paints what changed and what the toolkit asks for, in device
    // pixels; what it painted beyond that is shown by a paint of its own.
    const double ratio = devicePixelRatio();
    for (const QRect& r : event->region()) {
        const QRect device(QPoint(DeviceFloor(r.left()), DeviceFloor(r.top())),
                           QPoint(DeviceCeil(r.right() + 1) - 1, DeviceCeil(r.bottom() + 1) - 1));
        surface.asked.push_back({device.left(), device.top(), device.right() + 1, device.bottom() + 1});
    }
    auto showTheRest = [&] {
        const QRegion beyond = LogicalRegion(surface.painted, ratio, rect()) - event->region();
        if (!beyond.isEmpty()) update(beyond);
    };
    QPoint origin;
    if (QImage* presented = PresentedImage(painter, *this, origin)) {
        image = QImage();
        surface.stride = int32_t(presented->bytesPerLine() / 4);
        surface.pixels = reinterpret_cast<uint32_t*>(presented->bits()) + origin.y() * surface.stride + origin.x();
        surface.width = width();
        surface.height = height();
        surface.native = presented;
        // The toolkit's image keeps what was drawn into it, at least where it does not ask for a paint.
        surface.holdsLastFrame = presentedLast;
        presentedLast = true;
        platform.handlers.paint(surface);
        showTheRest();
        return;
    }
    // The game draws device pixels: on a screen at another ratio than 1 the
    // image has as many as the widget covers there, and is copied without
    // any scaling.
    const QSize device(DeviceCeil(width()), DeviceCeil(height()));
    surface.holdsLastFrame = !presentedLast;
    presentedLast = false;
    if (image.size() != device || image.devicePixelRatio() != ratio) {
        image = QImage(device, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        surface.holdsLastFrame = false;
    }
    if (image.isNull()) return;
    surface.pixels = reinterpret_cast<uint32_t*>(image.bits());
    surface.width = image.width();
    surface.height = image.height();
    surface.stride = int32_t(image.bytesPerLine() / 4);
    surface.pixelRatio = ratio;
    surface.native = &image;
    platform.handlers.paint(surface);
    painter.drawImage(0, 0, image);
    showTheRest();
}

namespace {

bool ToButton(Qt::MouseButton qtButton, MouseButton& button) {
    switch (qtButton) {
        case Qt::LeftButton: button = MouseButton::Left; return true;
        case Qt::RightButton: button = MouseButton::Right; return true;
        case Qt::MiddleButton: button = MouseButton::Middle; return true;
        default: return false;
    }
}

// The pointer in the device pixels the game draws.
QPoint DevicePosition(const QMouseEvent* event, double ratio) {
    const QPointF p = event->position() * ratio;
    return QPoint(int(std::floor(p.x() + 1e-6)), int(std::floor(p.y() + 1e-6)));
}

}  // namespace

void BoardWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = DevicePosition(event, devicePixelRatio());
    Call(platform.handlers.mouseMove, int32_t(p.x()), int32_t(p.y()));
}

void BoardWidget::mousePressEvent(QMouseEvent* event) {
    MouseButton button;
    if (!ToButton(event->button(), button)) return;
    const QPoint p = DevicePosition(event, devicePixelRatio());
    Call(platform.handlers.buttonDown, button, int32_t(p.x()), int32_t(p.y()));
}

void BoardWidget::mouseReleaseEvent(QMouseEvent* event) {
    MouseButton button;
    if (!ToButton(event->button(), button)) return;
    const QPoint p = DevicePosition(event, devicePixelRatio());
    Call(platform.handlers.buttonUp, button, int32_t(p.x()), int32_t(p.y()));
}

// A quick second click is just another click.
void BoardWidget::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void BoardWidget::wheelEvent(QWheelEvent* event) {
    // The toolkit's angle is positive away from the player (up) and to the left.
    const QPoint angle = event->angleDelta();
    const Qt::KeyboardModifiers held = event->modifiers();
    const KeyPress modifiers{Key::Unknown, held.testFlag(Qt::ShiftModifier), held.testFlag(Qt::ControlModifier),
                             held.testFlag(Qt::AltModifier)};
    Call(platform.handlers.wheel, int32_t(-angle.y()), int32_t(-angle.x()), modifiers);
    event->accept();
}

// ---------------------------------------------------------------- another copy

// The desktop has no common way to reach the window of another process: the
// second copy says the game runs already.
bool HandToRunningCopy(const std::filesystem::path&) { return false; }

void SetHandedFileHandler(void (*)(const std::filesystem::path&)) {}
