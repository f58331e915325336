// The application object, the main window and its client area.
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>

#include <cstdlib>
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
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

}  // namespace

QString ToQString(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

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
    const bool handled = QApplication::notify(receiver, event);
    if (IsInput(event->type())) Call(platform.handlers.inputHandled);
    return handled;
}

void StartPlatform(int argc, char** argv) {
    if (platform.app) return;
    savedArgc = argc;
    platform.app = std::make_unique<KalventisApplication>(savedArgc, argv);
    QApplication::setApplicationName("Kalventis");
    // The shell decides when the program ends, not the last closed window.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(ProgramIcon());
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
    platform.window.reset();
    platform.translator.reset();
    platform.app.reset();
    platform.handlers = MainWindowHandlers{};
}

int RunMessageLoop() {
    if (!platform.app) return 0;
    return QApplication::exec();
}

void QuitMessageLoop(int code) {
    QCoreApplication::exit(code);
}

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

// ---------------------------------------------------------------- main window

MainWindow::MainWindow() {
    setObjectName("KALVENTIS");
    // Caption, system menu and minimise box; no maximise box, no sizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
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

void MainWindow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key() == Qt::Key_Escape ? KEY_ESCAPE : event->key();
    Call(platform.handlers.keyDown, key);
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

// The window manager's frame round the window. Known once the window has
// been shown on a desktop with a window manager; a guess before that.
QMargins FrameMargins() {
    if (platform.window && platform.window->isVisible()) {
        const QRect outer = platform.window->frameGeometry();
        const QRect inner = platform.window->geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                        outer.right() - inner.right(), outer.bottom() - inner.bottom());
    }
    const QString name = QGuiApplication::platformName();
    if (name == "offscreen" || name == "minimal") return QMargins();
    return QMargins(4, 30, 4, 4);
}

}  // namespace

void SetMainWindowSize(int32_t width, int32_t height) {
    if (!platform.window) return;
    platform.window->setFixedSize(std::max(width, 1), std::max(height, 1));
}

void SetMainWindowGeometry(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!platform.window) return;
    SetMainWindowSize(width, height);
    QScreen* screen = WindowScreen();
    const QPoint origin = screen ? screen->availableGeometry().topLeft() : QPoint();
    platform.window->move(origin.x() + x, origin.y() + y);
}

ScreenRect MainWindowRect() {
    if (!platform.window) return {};
    const QRect r = platform.window->frameGeometry();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void PostCloseRequest() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app, [] { Call(platform.handlers.closeRequested); }, Qt::QueuedConnection);
}

void InvalidateMainWindow() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    if (QThread::currentThread() == app->thread()) {
        if (platform.window) platform.window->board->update();
        return;
    }
    // Widgets belong to the main thread: the request travels as a queued call.
    QMetaObject::invokeMethod(
        app,
        [] {
            if (platform.window) platform.window->board->update();
        },
        Qt::QueuedConnection);
}

void PaintMainWindowNow() {
    if (platform.window) platform.window->board->repaint();
}

SystemMetrics ReadSystemMetrics() {
    SystemMetrics metrics;
    // The window the player sees is the client area plus the menu bar: no
    // border or caption of ours to add.
    metrics.frameX = 0;
    metrics.frameY = 0;
    metrics.caption = 0;
    if (platform.window) metrics.menu = platform.window->bar->sizeHint().height();
    if (QScreen* screen = WindowScreen()) {
        const QRect available = screen->availableGeometry();
        const QMargins frame = FrameMargins();
        metrics.screenWidth = available.width() - frame.left() - frame.right();
        metrics.screenHeight = available.height() - frame.top() - frame.bottom();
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

void BoardWidget::paintEvent(QPaintEvent*) {
    if (image.size() != size()) {
        image = QImage(size(), QImage::Format_RGB32);
        image.fill(Qt::gray);
    }
    if (image.isNull()) return;
    PaintSurface surface;
    surface.pixels = reinterpret_cast<uint32_t*>(image.bits());
    surface.width = image.width();
    surface.height = image.height();
    surface.stride = int32_t(image.bytesPerLine() / 4);
    surface.native = &image;
    if (platform.handlers.paint) platform.handlers.paint(surface);
    QPainter painter(this);
    painter.drawImage(0, 0, image);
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

}  // namespace

void BoardWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    Call(platform.handlers.mouseMove, int32_t(p.x()), int32_t(p.y()));
}

void BoardWidget::mousePressEvent(QMouseEvent* event) {
    MouseButton button;
    if (!ToButton(event->button(), button)) return;
    const QPoint p = event->position().toPoint();
    Call(platform.handlers.buttonDown, button, int32_t(p.x()), int32_t(p.y()));
}

void BoardWidget::mouseReleaseEvent(QMouseEvent* event) {
    MouseButton button;
    if (!ToButton(event->button(), button)) return;
    const QPoint p = event->position().toPoint();
    Call(platform.handlers.buttonUp, button, int32_t(p.x()), int32_t(p.y()));
}

// A quick second click is just another click.
void BoardWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}
