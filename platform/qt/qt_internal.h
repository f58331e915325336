// Shared by the files of the Qt layer only.
#pragma once

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/wake_timer_gate.h"

// Every event of the main thread is handled under DispatchLock, nested
// modal loops included, because they run inside a handled event.
class KalventisApplication : public QApplication {
public:
    KalventisApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The client area. The game draws straight into the image the toolkit
// presents from; only where that is not a plain 32-bit image of the
// widget's own pixels does it draw into `image` first, copied once.
class BoardWidget : public QWidget {
public:
    explicit BoardWidget(QWidget* parent);
    QImage image;           // device pixels
    bool painting = false;  // inside paintEvent: no other widget may paint now
    // Asked for since the last paint, for PaintMainWindowNow.
    QRegion waiting;
    // The last paint drew into the toolkit's own image rather than into ours.
    bool presentedLast = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

// The command item that stands on the bar after the menus. It is drawn by
// us rather than by the bar, so that the bar never moves it into its
// overflow button: it takes exactly the room the menus leave.
class InfoItem : public QWidget {
public:
    InfoItem(QWidget* parent, int commandId);
    int commandId;
    QString caption;  // as set, before eliding
    QString shown;    // what fits
    void Refit();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class GameMenuBar : public QMenuBar {
public:
    explicit GameMenuBar(QWidget* parent);
    InfoItem* info = nullptr;
    void PlaceInfoItem();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void actionEvent(QActionEvent* event) override;
    bool event(QEvent* event) override;
};

class MainWindow : public QMainWindow {
public:
    MainWindow();
    BoardWidget* board = nullptr;
    GameMenuBar* bar = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
};

struct PlatformState {
    std::unique_ptr<KalventisApplication> app;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<QTranslator> translator;  // installed while not English
    MainWindowHandlers handlers{};
    std::unique_ptr<QTimer> wakeTimer;  // made at the first arming
    WakeTimerGate wake;
    // A menu described before the window exists is built with it.
    const MenuEntry* pendingMenu = nullptr;
    int pendingMenuCount = 0;
};
extern PlatformState platform;

// The game's code of a toolkit key (Key::Unknown for keys it does not
// know), and a key event with its modifiers.
Key GameKey(int qtKey);
KeyPress GameKeyPress(const QKeyEvent& event);
// Builds the bar from the tree into the window.
void BuildMenuBarNow(const MenuEntry* entries, int count);
void ForgetMenus();
void CloseAllDialogs();
QString ToQString(const std::string& text);
std::string FromQString(const QString& text);
// Whole characters of text that fit into width with a trailing ellipsis.
QString ElideText(const QString& text, const QFontMetrics& metrics, int width);
QImage DrawProgramIcon(int size);
QIcon ProgramIcon();
// Gives every window the program's icon, once. Drawing it takes longer than
// the first frame, so it comes after that frame, or before a box shown
// earlier.
void ShowProgramIcon();
// Where each tab-separated column of these lines starts, in pixels: a
// column is as wide as its widest cell that a tab ends, plus gap.
std::vector<int> ColumnStarts(const QStringList& lines, const QFontMetrics& metrics, int gap);
