// The running program measured in its own process, on an offscreen screen
// of 1920 x 1080 with the ticker running: what a player gets from a click,
// a pointer move, a paint event of the real window and the "new level"
// command with every hook the shell installs. One line per figure.
//
// Times are medians. CPU figures are the main thread's own CPU time, so the
// ticker thread does not count in them.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMouseEvent>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "common/game_folder.h"
#include "field/field.h"
#include "field/game.h"
#include "field/level.h"
#include "field/moves.h"
#include "persist/high_scores.h"
#include "persist/settings.h"
#include "persist/startup.h"
#include "platform/dispatch_lock.h"
#include "platform/platform.h"
#include "shell/main_window.h"
#include "shell/menu_tree.h"
#include "shell/menus.h"
#include "view/board_view.h"
#include "view/layout.h"
#include "view/painter.h"
#include "view/ticker.h"
#include "view/window_fit.h"

namespace fs = std::filesystem;

namespace {

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double WallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Lets the loop run as the program's own loop would: every event under the
// lock, the ticker free to step in between.
void Settle(double ms) {
    const double end = WallMs() + ms;
    while (WallMs() < end) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

QWidget* Board() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(w); main && main->objectName() == "KALVENTIS")
            return main->centralWidget();
    return nullptr;
}

// Counts the paint events the board receives, and notes when the last one
// began and when its drawing ended (the toolkit's flush to the screen comes
// right after, outside the event).
class PaintCounter : public QObject {
public:
    int paints = 0;
    double began = 0, drawn = 0;
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::Paint || inside) return false;
        ++paints;
        inside = true;
        began = WallMs();
        receiver->event(event);
        drawn = WallMs();
        inside = false;
        return true;
    }

private:
    bool inside = false;
};
PaintCounter paintCounter;

template <typename Action>
void Locked(Action&& action) {
    std::lock_guard<std::recursive_mutex> hold(DispatchLock());
    action();
}

void Line(const char* what, double value, const char* unit, const char* note = "") {
    std::printf("%s: %.3f %s%s\n", what, value, unit, note);
    std::fflush(stdout);
}

// ---------------------------------------------------------------- figures

// The whole paint event of the real window against one copy of a frame of
// the same size.
void PaintEventFigure(const char* board) {
    QWidget* widget = Board();
    const size_t pixels = size_t(widget->width()) * size_t(widget->height());
    std::vector<uint32_t> from(pixels, 0xFF336699), to(pixels);
    std::vector<double> paint, copy;
    for (int i = 0; i < 60; ++i) {
        const double a = WallMs();
        Locked(PaintMainWindowNow);
        const double b = WallMs();
        std::memcpy(to.data(), from.data(), pixels * sizeof(uint32_t));
        const double c = WallMs();
        paint.push_back(b - a);
        copy.push_back(c - b);
    }
    const double p = Median(paint), f = Median(copy);
    std::printf("paint event, %s, %dx%d: %.3f ms, frame copy %.3f ms, %.1fx\n", board, widget->width(),
                widget->height(), p, f, p / f);
    std::fflush(stdout);
}

// A closed cell whose whole tile is on screen.
CellIndex VisibleClosedCell(int32_t t) {
    for (CellIndex i = 0; i < theGame.shape.cellCount; ++i) {
        if (theGame.state[size_t(i)] & (STATE_OPENED | STATE_FLAG | STATE_QUESTION)) continue;
        const int32_t sx = theView.layout.cellX[size_t(i)] - theView.fit.scrollX,
                      sy = theView.layout.cellY[size_t(i)] - theView.fit.scrollY;
        if (sx >= 0 && sy >= 0 && sx + t <= theView.fit.windowWidth && sy + t <= theView.fit.statusTop) return i;
    }
    return NO_CELL;
}

void SendMouse(QWidget* board, QEvent::Type type, Qt::MouseButton button, QPointF at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, at, board->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(board, &event);
}

// A right click on a closed cell (flag, question mark, nothing, in turn)
// until the board's next paint event has been served.
void ClickFigure(const char* boardName) {
    QWidget* board = Board();
    const int32_t t = CurrentTileSize();
    const CellIndex cell = VisibleClosedCell(t);
    if (cell == NO_CELL) {
        std::printf("click to frame: no closed cell on screen\n");
        return;
    }
    const QPointF at(theView.layout.cellX[size_t(cell)] - theView.fit.scrollX + t / 2,
                     theView.layout.cellY[size_t(cell)] - theView.fit.scrollY + t / 2);
    SendMouse(board, QEvent::MouseMove, Qt::NoButton, at);
    Settle(100);
    std::mt19937 rng(3);
    std::vector<double> drawn, handlers;
    for (int i = 0; i < 60; ++i) {
        Settle(double(rng() % 40));  // any phase of the ticker
        const int before = paintCounter.paints;
        const double start = WallMs();
        SendMouse(board, QEvent::MouseButtonPress, Qt::RightButton, at);
        SendMouse(board, QEvent::MouseButtonRelease, Qt::RightButton, at);
        handlers.push_back(WallMs() - start);
        // A paint served inside the handling (a move: before its record is
        // written) or by the loop afterwards.
        while (paintCounter.paints == before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        drawn.push_back(paintCounter.drawn - start);
    }
    // The flush after the drawing: a whole paint less its paint event.
    std::vector<double> flush;
    for (int i = 0; i < 30; ++i) {
        const double a = WallMs();
        Locked(PaintMainWindowNow);
        flush.push_back(WallMs() - a - (paintCounter.drawn - paintCounter.began));
    }
    std::sort(drawn.begin(), drawn.end());
    std::printf(
        "click to frame on %s (right click with its record save): frame drawn after %.2f ms median"
        " (%.2f to %.2f ms), on the screen after %.2f ms (drawn + flush %.2f ms); handling done,"
        " record queued, after %.2f ms\n",
        boardName, Median(drawn), drawn.front(), drawn.back(), Median(drawn) + Median(flush), Median(flush),
        Median(handlers));
    std::fflush(stdout);
}

// Two open numbers whose boxes span all three cells in every dimension.
std::vector<CellIndex> InteriorNumbers(size_t wanted) {
    std::vector<CellIndex> found;
    for (CellIndex i = 0; i < theGame.shape.cellCount && found.size() < wanted; ++i) {
        if (!(theGame.state[size_t(i)] & STATE_OPENED) || theGame.content[size_t(i)] == CONTENT_BOMB) continue;
        const CellCoord c = IndexToCoord(i);
        bool interior = true;
        for (int d = 0; d < theGame.shape.dimCount; ++d)
            interior = interior && c[d] > 0 && c[d] + 1 < theGame.shape.sizes[d];
        if (interior) found.push_back(i);
    }
    return found;
}

void HoverFigures() {
    const std::vector<CellIndex> cells = InteriorNumbers(2);
    if (cells.size() < 2) {
        std::printf("hover: no interior open number\n");
        return;
    }
    std::vector<double> walk, move;
    Locked([&] {
        for (int i = 0; i < 60; ++i) {
            theView.hoveredCell = cells[size_t(i % 2)];
            const double a = WallMs();
            UpdateHover();
            walk.push_back(WallMs() - a);
        }
        for (int i = 0; i < 60; ++i) {
            const CellIndex cell = cells[size_t(i % 2)];
            const int32_t x = theView.layout.cellX[size_t(cell)] - theView.fit.scrollX + 1;
            const int32_t y = theView.layout.cellY[size_t(cell)] - theView.fit.scrollY + 1;
            const double a = WallMs();
            HandleMouseMove(x, y);
            move.push_back(WallMs() - a);
        }
    });
    Line("hover update on 10D (UpdateHover, 3^10 box)", Median(walk), "ms");
    Line("pointer move onto another open number on 10D (whole handler)", Median(move), "ms");
}

void NewLevelFigures() {
    std::vector<double> command, layout;
    for (int i = 0; i < 15; ++i) {
        Locked([&] {
            const double a = ThreadCpuMs();
            HandleCommand(CMD_LEVEL_10D);
            command.push_back(ThreadCpuMs() - a);
        });
        Settle(60);
    }
    for (int i = 0; i < 15; ++i) {
        Locked([&] {
            const double a = ThreadCpuMs();
            ComputeLayout();
            layout.push_back(ThreadCpuMs() - a);
        });
    }
    Line("new 10D level from the menu (CPU of the command)", Median(command), "ms");
    Line("ComputeLayout on 10D (CPU)", Median(layout), "ms");
}

void Use4Pixels() {
    Locked([] { HandleCommand(CMD_TILE_SIZE_4); });
    Settle(100);
}

// ---------------------------------------------------------------- set-up

fs::path benchFolder;

fs::path PrepareFolder(const char* gameDir) {
    const fs::path folder = fs::temp_directory_path() / ("kalventis_window_bench_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "config");
    fs::copy(fs::path(gameDir) / "texts", folder / "texts", fs::copy_options::recursive);
    fs::copy(fs::path(gameDir) / "tutorial", folder / "tutorial", fs::copy_options::recursive);
    gameDirectory = folder / "";
    SetDefaultOptions();
    firstLaunch = false;
    SaveSettings();
    ResetHighScores();
    SaveHighScores();
    std::ofstream(folder / "screen.json")
        << R"({"screens":[{"name":"bench","x":0,"y":0,"width":1920,"height":1080,"logicalDpi":96,)"
        << R"("logicalBaseDpi":96,"dpr":1}]})";
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path folder = PrepareFolder(KALVENTIS_GAME_DIR);
    // The game's folder is the program's own; here it is the prepared one.
    benchFolder = folder;
    findProgramFolder = [] { return benchFolder; };
    const std::string platformSpec = "offscreen:configfile=" + (folder / "screen.json").string();
    setenv("QT_QPA_PLATFORM", platformSpec.c_str(), 0);
    fs::current_path(folder);

    StartPlatform(argc, argv);
    if (const std::optional<StartupFailure> failure = RunStartup()) {
        std::fprintf(stderr, "start-up failed: %s\n", failure->notice.c_str());
        return 1;
    }
    ApplyToolkitLanguage();
    FillGameHooks();
    Locked([] { StartGameWindow(); });
    Board()->installEventFilter(&paintCounter);
    Settle(300);

    Locked([] { HandleCommand(CMD_LEVEL_2D_HARD); });
    Settle(100);
    PaintEventFigure("2D Hard at 16 px");
    ClickFigure("2D Hard at 16 px");

    Locked([] {
        LevelSpec spec;
        spec.dimCount = 4;
        spec.sizes = {20, 20, 25, 10, 1, 1, 1, 1, 1, 1};
        spec.bombCount = 3000;
        CreateLevel(spec);
    });
    Use4Pixels();
    PaintEventFigure("custom 4D 20x20x25x10 (100,000 cells) at 4 px");

    Locked([] { HandleCommand(CMD_LEVEL_10D); });
    Use4Pixels();
    PaintEventFigure("10D (slow!) at 4 px, full screen");
    NewLevelFigures();
    HoverFigures();
    ClickFigure("10D");

    Locked([] { HandleCloseRequest(); });
    StopTicker();
    StopPlatform();
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
    return 0;
}
