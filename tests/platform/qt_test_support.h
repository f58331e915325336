// Driving the real Qt layer from tests: steps from timers inside the event
// loop (so under the dispatch lock, like any handler), answers to modal
// windows, and a message handler that drops only the offscreen plugin's
// harmless notes.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/menu_places.h"

namespace qt_test {

// What the current test was doing, for the message of a lost test.
inline const char* stage = "start";

// A test that lost its way would otherwise wait in a modal loop forever.
[[noreturn]] inline void Abandon(const char* why) {
    std::fprintf(stderr, "test abandoned: %s at %s\n", why, stage);
    std::fflush(stderr);
    std::_Exit(2);
}

inline void Later(int ms, std::function<void()> step) { QTimer::singleShot(ms, qApp, std::move(step)); }

// Calls act with the modal window once one is on screen: within 30 s, as a
// sanitizer build on a loaded machine may take seconds to open its first box.
inline void WhenModal(std::function<void(QWidget*)> act, int triesLeft = 1500) {
    Later(20, [act, triesLeft] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible())
            act(modal);
        else if (triesLeft > 0)
            WhenModal(act, triesLeft - 1);
        else
            Abandon("no modal window appeared");
    });
}

inline void ClickButton(QWidget* window, const QString& text) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->text().remove('&') == text) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    Abandon("button not found");
}

inline void FilterOffscreenNoise(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    static const char* const harmless[] = {
        "This plugin does not support propagateSizeHints()",
        "This plugin does not support raise()",
        "This plugin does not support grabbing the keyboard",
    };
    for (const char* h : harmless)
        if (message == QLatin1String(h)) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// Headless unless told otherwise, with a runtime folder of the build's own;
// before the application object exists.
inline void PrepareHeadless(const char* runtimeDir) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("XDG_RUNTIME_DIR", runtimeDir, 0);
    qInstallMessageHandler(FilterOffscreenNoise);
}

// The game folder a test runs the program in, given to start-up as the
// program's own folder (findProgramFolder).
inline std::filesystem::path programFolder;
inline std::filesystem::path ProgramFolder() { return programFolder; }

// The game's main window, once the program has created it.
inline QMainWindow* GameWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(w); main && main->objectName() == "KALVENTIS") return main;
    return nullptr;
}

// Opens top-level menu `top` with a click and clicks the item captioned
// `caption` in it (or, with a submenu caption, in that submenu).
inline void ClickMenuItem(int top, const std::string& caption, const std::string& submenu = {}) {
    QMenuBar* bar = GameWindow()->menuBar();
    QAction* title = bar->actions().at(top);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
    QMenu* menu = title->menu();
    if (!menu || !menu->isVisible()) Abandon("menu did not open");
    if (!submenu.empty()) {
        for (QAction* a : menu->actions()) {
            if (a->menu() && CaptionAsShown(a->text().toStdString()) == submenu) {
                menu->setActiveAction(a);
                a->menu()->popup(menu->mapToGlobal(menu->actionGeometry(a).topRight()));
                menu = a->menu();
                break;
            }
        }
    }
    for (QAction* a : menu->actions()) {
        if (CaptionAsShown(a->text().toStdString()) == caption) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            return;
        }
    }
    Abandon("menu item not found");
}

}  // namespace qt_test
