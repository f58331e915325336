// The whole program on the real desktop layer without a display: start-up,
// commands, message boxes answered from the test, the shutdown, and the
// ticker waiting while a modal box is open. Every test runs the program once
// in its own process and drives it from timers inside the message loop, so
// each step runs under the dispatch lock like any event handler.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/game_folder.h"
#include "common/text_table.h"
#include "common/version.h"
#include "field/field.h"
#include "field/game.h"
#include "field/game_end.h"
#include "field/level.h"
#include "field/moves.h"
#include "persist/high_scores.h"
#include "persist/saved_game.h"
#include "persist/settings.h"
#include "persist/startup.h"
#include "platform/platform.h"
#include "shell/main_window.h"
#include "shell/menu_tree.h"
#include "shell/messages.h"
#include "tests/field/game_snapshot.h"
#include "tests/platform/qt_test_support.h"
#include "view/board_view.h"
#include "view/device_pixels.h"
#include "view/layout.h"
#include "view/painter.h"
#include "view/ticker.h"
#include "view/tiles.h"
#include "view/view_state.h"
#include "view/window_fit.h"

namespace fs = std::filesystem;

namespace {

int savedArgc = 1;
char** savedArgv = nullptr;

using qt_test::Abandon;
using qt_test::ClickButton;
using qt_test::ClickMenuItem;
using qt_test::GameWindow;
using qt_test::Later;
using qt_test::stage;
using qt_test::WhenModal;

void PressEscape() {
    QMainWindow* window = GameWindow();
    window->activateWindow();
    QTest::keyClick(window->centralWidget(), Qt::Key_Escape);
}

// A game folder of its own: texts and tutorial from the sources; settings
// and high scores written unless the test wants a first launch.
class ShellTest : public ::testing::Test {
protected:
    fs::path folder;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id too: several builds may run this test at once.
        folder = fs::temp_directory_path() / ("kalventis-shell-" + name + "-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "config");
        fs::copy(fs::path(KALVENTIS_SOURCE_DIR) / "data" / "texts", folder / "texts", fs::copy_options::recursive);
        fs::copy(fs::path(KALVENTIS_SOURCE_DIR) / "data" / "tutorial", folder / "tutorial",
                 fs::copy_options::recursive);
        fs::current_path(folder);
        // Both folders, as start-up will find them: a case never writes into
        // the folder of the case before it.
        ASSERT_TRUE(FindGameFolders(folder));
        qt_test::programFolder = folder;
        findProgramFolder = qt_test::ProgramFolder;
        StartPlatform(savedArgc, savedArgv);
        // A lost test ends itself instead of hanging in a modal loop.
        Later(40000, [] { Abandon("watchdog"); });
    }
    void TearDown() override {
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(folder);
    }

    void WriteSettingsAndScores() {
        SetDefaultOptions();
        firstLaunch = false;
        SaveSettings();
        ResetHighScores();
        SaveHighScores();
    }
};

TEST_F(ShellTest, StartupCreatesWindowMenuAndStartLevel) {
    WriteSettingsAndScores();
    bool checked = false;
    Later(0, [&] {
        QMainWindow* window = GameWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle().toStdString(), GetText(TEXT_PROGRAM_NAME));
        // The 10 x 10 start-up level, no autosave to load.
        EXPECT_EQ(theGame.shape.dimCount, 2);
        EXPECT_EQ(theGame.shape.sizes[0], 10);
        EXPECT_EQ(theGame.shape.sizes[1], 10);
        EXPECT_EQ(theGame.counters.bombCount, 10);
        EXPECT_EQ(theGame.levelId, -1);
        // The captions of the language, the marks of the options.
        EXPECT_EQ(MenuBarItemText(0), GetText(1));
        EXPECT_EQ(MenuBarItemText(1), GetText(2));
        EXPECT_EQ(MenuBarItemText(2), GetText(3));
        EXPECT_EQ(CommandCaption(CMD_RESTART_LEVEL), GetText(26));
        EXPECT_TRUE(IsCommandChecked(CMD_HIGHLIGHT_POSSIBLE_BOMBS));
        EXPECT_TRUE(IsCommandChecked(StyleCommand(StyleNamed("LIGHTGRAY"))));
        EXPECT_FALSE(IsCommandChecked(StyleCommand(StyleNamed("DARKGRAY"))));
        EXPECT_TRUE(IsCommandChecked(CMD_LANGUAGE_ENGLISH));
        // What the player sees is exactly board, status strip and menu bar.
        QMenuBar* bar = window->menuBar();
        EXPECT_EQ(window->width(), std::max(theView.layout.boardWidth, MIN_WINDOW_WIDTH));
        EXPECT_EQ(window->height(), theView.layout.boardHeight + STATUS_HEIGHT + bar->height());
        EXPECT_EQ(window->centralWidget()->height(), theView.layout.boardHeight + STATUS_HEIGHT);
        EXPECT_TRUE(TickerRunning());
        checked = true;
        PressEscape();
    });
    EXPECT_EQ(RunProgram(savedArgc, savedArgv), 0);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(TickerRunning());
}

// The information item on a 480-pixel bar: a long caption is cut with an
// ellipsis between whole characters, and no menu moves into the overflow.
TEST_F(ShellTest, CoordinateItemStaysOnTheBar) {
    WriteSettingsAndScores();
    Later(0, [&] {
        QMainWindow* window = GameWindow();
        QMenuBar* bar = window->menuBar();
        std::string caption = "[1,2,3]";
        for (int i = 0; i < 40; ++i) caption += " Größe ✓";
        SetCommandCaption(CMD_COORDINATE, caption);
        RedrawMenuBar();
        const std::string shown = MenuBarItemText(3);
        EXPECT_EQ(CommandCaption(CMD_COORDINATE), caption);
        ASSERT_GE(shown.size(), 3u);
        EXPECT_EQ(shown.substr(shown.size() - 3), "\xE2\x80\xA6");
        const std::string kept = shown.substr(0, shown.size() - 3);
        EXPECT_EQ(caption.compare(0, kept.size(), kept), 0);
        EXPECT_TRUE(QString::fromUtf8(shown.c_str()).toUtf8().toStdString() == shown) << "broken UTF-8";
        QWidget* info = bar->findChild<QWidget*>("infoItem");
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->isVisible());
        EXPECT_GT(info->width(), 0);
        EXPECT_LE(info->geometry().right(), bar->width());
        EXPECT_GE(info->x(), bar->actionGeometry(bar->actions().at(2)).right());
        if (auto* extension = bar->findChild<QToolButton*>("qt_menubar_ext_button")) {
            EXPECT_FALSE(extension->isVisible());
        }
        // A short caption is shown whole.
        SetCommandCaption(CMD_COORDINATE, "[4,5]");
        EXPECT_EQ(MenuBarItemText(3), "[4,5]");
        PressEscape();
    });
    EXPECT_EQ(RunProgram(savedArgc, savedArgv), 0);
}

// ---------------------------------------------------------------- shutdown

std::vector<std::string> shutdownOrder;

void RecordShutdownSteps() {
    shutdownOrder.clear();
    shutdownSteps.saveSettings = [] {
        shutdownOrder.push_back("settings");
        SaveSettings();
    };
    shutdownSteps.saveHighScores = [] {
        shutdownOrder.push_back("high scores");
        SaveHighScores();
    };
    shutdownSteps.saveAutosave = [] {
        shutdownOrder.push_back("autosave");
        SaveAutosave();
    };
    shutdownSteps.releaseTileSets = [] {
        shutdownOrder.push_back("tiles");
        ReleaseTileSets();
    };
}

enum class Ending { EscapeKey, ExitCommand, CloseBox };
struct ShutdownCase {
    Ending ending;
    bool editorMode;
};

std::string ShutdownCaseName(const ::testing::TestParamInfo<ShutdownCase>& info) {
    static const char* const endings[] = {"Escape", "Exit", "CloseBox"};
    return std::string(endings[int(info.param.ending)]) + (info.param.editorMode ? "InEditor" : "InPlay");
}

class ShutdownTest : public ShellTest, public ::testing::WithParamInterface<ShutdownCase> {};

TEST_P(ShutdownTest, EndsWithTheStepsInOrder) {
    WriteSettingsAndScores();
    RecordShutdownSteps();
    const ShutdownCase c = GetParam();
    auto end = [c] {
        switch (c.ending) {
            case Ending::EscapeKey: PressEscape(); break;
            case Ending::ExitCommand: ClickMenuItem(0, GetText(40)); break;
            case Ending::CloseBox: GameWindow()->close(); break;
        }
    };
    Later(0, [this, c, end] {
        // Read at start-up; the shutdown writes them anew.
        fs::remove(folder / "config" / "settings.cfg");
        fs::remove(folder / "config" / "highscore.cfg");
        if (!c.editorMode) {
            end();
            return;
        }
        WhenModal([](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->text().toStdString(), "Editor started");
            EXPECT_EQ(message->windowTitle().toStdString(), GetText(TEXT_PROGRAM_NAME));
            ClickButton(box, "OK");
        });
        HandleCommand(CMD_TOGGLE_EDITOR);
        EXPECT_EQ(theGame.mode, MODE_EDITOR);
        end();
    });
    EXPECT_EQ(RunProgram(savedArgc, savedArgv), 0);
    std::vector<std::string> expected{"settings", "high scores", "autosave", "tiles"};
    if (c.editorMode) expected = {"settings", "high scores", "tiles"};
    EXPECT_EQ(shutdownOrder, expected);
    EXPECT_TRUE(fs::exists(folder / "config" / "settings.cfg"));
    EXPECT_TRUE(fs::exists(folder / "config" / "highscore.cfg"));
    EXPECT_EQ(fs::exists(folder / "autosave.sav"), !c.editorMode);
}

INSTANTIATE_TEST_SUITE_P(Endings, ShutdownTest,
                         ::testing::Values(ShutdownCase{Ending::EscapeKey, false},
                                           ShutdownCase{Ending::ExitCommand, false},
                                           ShutdownCase{Ending::CloseBox, false}, ShutdownCase{Ending::EscapeKey, true},
                                           ShutdownCase{Ending::ExitCommand, true}),
                         ShutdownCaseName);

// ---------------------------------------------------------------- commands

// What a player sees before a command, for the rows below to compare with.
struct SeenBefore {
    LevelId levelId = theGame.levelId;
    std::string gameId = theGame.id;
    bool highlight = highlightPossibleBombs;
    std::array<bool, 4> frames{showFrames2D, showFrames4D, showFrames6D, showFrames8D};
    std::array<TileSizeChoice, 11> tiles = theView.tileChoiceByDims;
    QRect window = GameWindow()->frameGeometry();
    int32_t boardWidth = theView.layout.boardWidth;
    QString title = GameWindow()->windowTitle();
};

// A command and its visible effect. The rows run in order, each on what the
// rows above it left (the level in play, the options).
struct CommandEffect {
    const char* what;
    CommandId command;
    std::function<void(const SeenBefore& before)> effect;
    void (*prepare)() = nullptr;  // the player's doing before the command
};

// A toggled option flips and so does its check mark (6-D and 8-D frames have
// no item).
CommandEffect Toggles(const char* what, CommandId command, bool& option, std::size_t frameLevel) {
    return {what, command, [command, &option, frameLevel](const SeenBefore& before) {
                const bool was = frameLevel == 0 ? before.highlight : before.frames[frameLevel - 1];
                EXPECT_EQ(option, !was);
                if (frameLevel <= 2) {
                    EXPECT_EQ(IsCommandChecked(command), !was);
                }
            }};
}

void NothingChanges(const SeenBefore& before) {
    EXPECT_EQ(theGame.levelId, before.levelId);
    EXPECT_EQ(theGame.id, before.gameId);
}

TEST_F(ShellTest, CommandsReachTheirParts) {
    WriteSettingsAndScores();
    Later(0, [&] {
        const CommandEffect rows[] = {
            {"a preset level", CMD_LEVEL_2D_NORMAL, [](const SeenBefore&) { EXPECT_EQ(theGame.levelId, 1); }},
            {"another dimension count", CMD_LEVEL_3D_EASY,
             [](const SeenBefore&) {
                 EXPECT_EQ(theGame.levelId, 3);
                 EXPECT_EQ(theGame.shape.dimCount, 3);
             }},
            {"a number between the preset groups has no row", 40006, NothingChanges},
            {"an experimental level", CMD_LEVEL_ROAD,
             [](const SeenBefore&) {
                 EXPECT_EQ(theGame.levelId, -1);
                 EXPECT_EQ(theGame.shape.dimCount, LevelForCommand(CMD_LEVEL_ROAD)->dimCount);
             }},
            {"back to 2-D", CMD_LEVEL_2D_EASY, [](const SeenBefore&) { EXPECT_EQ(theGame.levelId, 0); }},
            {"restart: a new game of the same level", CMD_RESTART_LEVEL,
             [](const SeenBefore& before) {
                 EXPECT_EQ(theGame.shape.dimCount, 2);
                 EXPECT_EQ(theGame.levelId, before.levelId);
                 EXPECT_NE(theGame.id, before.gameId);
             }},
            Toggles("highlight", CMD_HIGHLIGHT_POSSIBLE_BOMBS, highlightPossibleBombs, 0),
            Toggles("2-D frames", CMD_FRAMES_2D, showFrames2D, 1),
            Toggles("4-D frames", CMD_FRAMES_4D, showFrames4D, 2),
            Toggles("6-D frames", CMD_FRAMES_6D, showFrames6D, 3),
            Toggles("8-D frames", CMD_FRAMES_8D, showFrames8D, 4),
            {"a style", StyleCommand(StyleNamed("DARKGRAY")),
             [](const SeenBefore&) {
                 EXPECT_EQ(tileStyle, StyleNamed("DARKGRAY"));
                 EXPECT_TRUE(IsCommandChecked(StyleCommand(StyleNamed("DARKGRAY"))));
                 EXPECT_FALSE(IsCommandChecked(StyleCommand(StyleNamed("LIGHTGRAY"))));
             }},
            {"a tile size, for this dimension count", CMD_TILE_SIZE_12,
             [](const SeenBefore&) {
                 EXPECT_EQ(theView.tileChoiceByDims[2], 3);
                 EXPECT_TRUE(IsCommandChecked(CMD_TILE_SIZE_12));
             }},
            {"the size in force again: the window stays where the player put it", CMD_TILE_SIZE_12,
             [](const SeenBefore& before) {
                 EXPECT_EQ(GameWindow()->frameGeometry(), before.window);
                 EXPECT_EQ(theView.layout.boardWidth, before.boardWidth);
             },
             [] { GameWindow()->move(GameWindow()->x() + 7, GameWindow()->y() + 5); }},
            {"3-D", CMD_LEVEL_3D_EASY, [](const SeenBefore&) { EXPECT_EQ(theGame.shape.dimCount, 3); }},
            {"a tile size for 3-D leaves 2-D's", CMD_TILE_SIZE_32,
             [](const SeenBefore& before) {
                 EXPECT_NE(before.tiles[3], 6);
                 EXPECT_EQ(theView.tileChoiceByDims[3], 6);
                 EXPECT_EQ(theView.tileChoiceByDims[2], before.tiles[2]);
             }},
            {"a language: captions at once, the title stays", CMD_LANGUAGE_GERMAN,
             [](const SeenBefore& before) {
                 EXPECT_EQ(language, 2);
                 EXPECT_EQ(CommandCaption(CMD_RESTART_LEVEL), GetText(TEXT_MENU_RESTART_LEVEL));
                 EXPECT_TRUE(IsCommandChecked(CMD_LANGUAGE_GERMAN));
                 EXPECT_EQ(GameWindow()->windowTitle(), before.title);
             }},
            {"English again", CMD_LANGUAGE_ENGLISH, [](const SeenBefore&) { EXPECT_EQ(language, 0); }},
            {"the coordinate item does nothing", CMD_COORDINATE, NothingChanges},
            {"a number no row has", 12345,
             [](const SeenBefore& before) {
                 NothingChanges(before);
                 EXPECT_EQ(FindCommand(12345), nullptr);
             }},
        };
        for (const CommandEffect& row : rows) {
            SCOPED_TRACE(row.what);
            if (row.prepare) row.prepare();
            const SeenBefore before;
            HandleCommand(row.command);
            row.effect(before);
        }
        PressEscape();
    });
    EXPECT_EQ(RunProgram(savedArgc, savedArgv), 0);
}

// A board larger than the screen: the window takes the screen's room and no
// more, and the client area still ends with the status strip.
TEST_F(ShellTest, LargeBoardWindowFitsTheScreen) {
    WriteSettingsAndScores();
    Later(0, [&] {
        HandleCommand(CMD_LEVEL_6D_HARD);
        HandleCommand(CMD_TILE_SIZE_32);
        QMainWindow* window = GameWindow();
        const SystemMetrics metrics = ReadSystemMetrics();
        ASSERT_GT(theView.fit.wantedHeight, metrics.screenHeight);
        EXPECT_EQ(window->height(), metrics.screenHeight);
        EXPECT_EQ(window->width(), std::min(theView.fit.wantedWidth, metrics.screenWidth));
        EXPECT_EQ(window->centralWidget()->height(), window->height() - window->menuBar()->height());
        EXPECT_EQ(theView.fit.statusTop, window->centralWidget()->height() - STATUS_HEIGHT);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(available.contains(window->frameGeometry())) << "the window left the screen";
        PressEscape();
    });
    EXPECT_EQ(RunProgram(savedArgc, savedArgv), 0);
}

// ---------------------------------------------------------------- pixel ratios

// The program on a screen at 125 % ... 300 %: the board is painted in
// device pixels, every tile an exact whole-number enlargement of a strip,
// the pointer finds the cell under it, and the files keep logical sizes.
class PixelRatioTest : public ShellTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        // Read when the application starts, which each test does anew.
        setenv("QT_SCALE_FACTOR", GetParam(), 1);
        ShellTest::SetUp();
    }
    void TearDown() override {
        unsetenv("QT_SCALE_FACTOR");
        ShellTest::TearDown();
    }
};

TEST_P(PixelRatioTest, TilesAreCrispAndThePointerHitsTheirCells) {
    WriteSettingsAndScores();
    const double ratio = std::stod(GetParam());
    bool checked = false;
    Later(0, [&] {
        QMainWindow* window = GameWindow();
        QWidget* board = window->centralWidget();
        ASSERT_DOUBLE_EQ(board->devicePixelRatio(), ratio);
        // The 10 x 10 start-up level at 16 logical pixels.
        const TileScale scale = ChooseTileScale(16, ratio);
        EXPECT_EQ(theView.layout.tile, scale);
        EXPECT_EQ(theView.layout.boardWidth, 10 * 16 + 2 * 4 + 2 * 4);
        // The pointer on the status strip: no hover frame over the tiles.
        QTest::mouseMove(board, QPoint(board->width() / 2, board->height() - 2));
        ASSERT_EQ(theView.hoveredCell, NO_CELL);
        const QImage shot = board->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shot.width(), int(std::ceil(board->width() * ratio - 1e-6)));
        EXPECT_EQ(shot.height(), int(std::ceil(board->height() * ratio - 1e-6)));
        // Every cell shows its tile of the chosen strip, each strip pixel a
        // factor x factor square.
        const TileStrip strip = ScaleStrip(LoadedStrip(tileStyle, scale.strip), scale.factor);
        ASSERT_EQ(strip.width, 10 * scale.tileSize);
        int wrong = 0, compared = 0;
        for (CellIndex i = 0; i < theGame.shape.cellCount; ++i) {
            const TilePosition tile = TileForCell(theGame.state[std::size_t(i)], theGame.content[std::size_t(i)]);
            const int x0 = theView.layout.cellX[std::size_t(i)] - theView.fit.scrollX,
                      y0 = theView.layout.cellY[std::size_t(i)] - theView.fit.scrollY;
            for (int y = 0; y < scale.tileSize; ++y)
                for (int x = 0; x < scale.tileSize; ++x) {
                    const uint32_t want = strip.pixels[std::size_t((tile.row * scale.tileSize + y) * strip.width +
                                                                   tile.column * scale.tileSize + x)];
                    // At 300 % the offscreen screen clips the window.
                    if (!shot.rect().contains(x0 + x, y0 + y)) continue;
                    ++compared;
                    if ((shot.pixel(x0 + x, y0 + y) | 0xFF000000u) != want) ++wrong;
                }
        }
        EXPECT_EQ(wrong, 0) << "pixels that differ from the strip";
        EXPECT_GT(compared, 40 * scale.tileSize * scale.tileSize);
        // The pointer over the middle of cell (3, 7), in the toolkit's
        // logical coordinates, finds that cell.
        const CellIndex target = 7 * 10 + 3;
        const double logicalX = (theView.layout.cellX[target] - theView.fit.scrollX + scale.tileSize / 2) / ratio;
        const double logicalY = (theView.layout.cellY[target] - theView.fit.scrollY + scale.tileSize / 2) / ratio;
        QTest::mouseMove(board, QPoint(int(logicalX), int(logicalY)));
        EXPECT_EQ(theView.hoveredCell, target);
        // The window is sized in logical pixels from the fit's device pixels.
        EXPECT_EQ(window->width(), int(std::ceil(theView.fit.windowWidth / ratio - 1e-6)));
        EXPECT_EQ(window->height(), int(std::ceil(theView.fit.windowHeight / ratio - 1e-6)));
        checked = true;
        PressEscape();
    });
    EXPECT_EQ(RunProgram(savedArgc, savedArgv), 0);
    EXPECT_TRUE(checked);
    // The autosave keeps the board's logical sizes: 176 x 176 at any ratio.
    std::ifstream autosave(folder / "autosave.sav");
    std::string line;
    for (int i = 0; i < 4; ++i) std::getline(autosave, line);
    EXPECT_NE(line.find(" 100 176 176 2 "), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Ratios, PixelRatioTest, ::testing::Values("1", "1.25", "1.5", "2", "3"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name =
                                 std::string("Percent") + std::to_string(int(std::lround(std::stod(info.param) * 100)));
                             return name;
                         });

// Every item answers its command, and the commands without an item too;
// an item that stands in two menus (the tutorials) does the same in both.
TEST(CommandTable, EveryItemOfTheTreeHasARow) {
    int items = 0;
    for (const MenuRow& row : menuRows) {
        if (row.command == 0) continue;
        ++items;
        // The information item on the bar does nothing when clicked.
        if (row.command == CMD_COORDINATE) {
            EXPECT_EQ(FindCommand(row.command), nullptr);
            continue;
        }
        const MenuRow* found = FindCommand(row.command);
        ASSERT_NE(found, nullptr) << row.command;
        EXPECT_EQ(found->run, row.run) << row.command;
        EXPECT_EQ(found->value, row.value) << row.command;
    }
    EXPECT_EQ(items, 69);
    for (int id : {CMD_FRAMES_6D, CMD_FRAMES_8D, CMD_SAVE_GAME, CMD_TOGGLE_EDITOR})
        EXPECT_NE(FindCommand(id), nullptr) << id;
}

// Editor toggle: notices in play and editor mode, nothing in a finished game.
TEST_F(ShellTest, EditorToggleShowsItsNotices) {
    WriteSettingsAndScores();
    Later(0, [&] {
        std::vector<std::string> texts;
        auto answer = [&texts](QWidget* box) {
            texts.push_back(qobject_cast<QMessageBox*>(box)->text().toStdString());
            ClickButton(box, "OK");
        };
        WhenModal(answer);
        HandleCommand(CMD_TOGGLE_EDITOR);
        EXPECT_EQ(theGame.mode, MODE_EDITOR);
        WhenModal(answer);
        HandleCommand(CMD_TOGGLE_EDITOR);
        EXPECT_EQ(theGame.mode, MODE_PLAY);
        theGame.mode = MODE_FINISHED;
        HandleCommand(CMD_TOGGLE_EDITOR);
        EXPECT_EQ(theGame.mode, MODE_FINISHED);
        EXPECT_EQ(texts, (std::vector<std::string>{"Editor started", "Editor ended"}));
        PressEscape();
    });
    EXPECT_EQ(RunProgram(savedArgc, savedArgv), 0);
}

// The modal commands open their dialogs; each is answered from the test.
TEST_F(ShellTest, ModalCommandsOpenTheirDialogs) {
    WriteSettingsAndScores();
    Later(0, [&] {
        std::vector<std::string> seen;
        WhenModal([&seen](QWidget* box) {
            seen.push_back(box->metaObject()->className());
            ClickButton(box, "OK");
        });
        HandleCommand(CMD_HALL_OF_FAME);
        WhenModal([&seen](QWidget* dialog) {
            seen.push_back(dialog->metaObject()->className());
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        HandleCommand(CMD_CUSTOM_LEVEL);
        // Save: type a name, the suffix comes by itself.
        WhenModal([&seen](QWidget* dialog) {
            seen.push_back(dialog->metaObject()->className());
            auto* file = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(file, nullptr);
            EXPECT_EQ(file->defaultSuffix(), "sav");
            // The filter in the player's language.
            EXPECT_TRUE(file->nameFilters().contains(QString::fromStdString(GetText(TEXT_FILE_FILTER) + " (*.sav)")));
            QLineEdit* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText("mine");
            QTest::keyClick(name, Qt::Key_Return);
        });
        HandleCommand(CMD_SAVE_GAME);
        EXPECT_TRUE(fs::exists(folder / "mine.sav"));
        // The same name again: the dialog asks before it overwrites.
        bool asked = false;
        fs::resize_file(folder / "mine.sav", 0);
        WhenModal([&asked](QWidget* dialog) {
            QLineEdit* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText("mine.sav");
            WhenModal([&asked](QWidget* question) {
                asked = qobject_cast<QMessageBox*>(question) != nullptr;
                ClickButton(question, "Yes");
            });
            QTest::keyClick(name, Qt::Key_Return);
        });
        HandleCommand(CMD_SAVE_GAME);
        EXPECT_TRUE(asked);
        EXPECT_GT(fs::file_size(folder / "mine.sav"), 0u);
        // Load: cancelled.
        WhenModal([&seen](QWidget* dialog) {
            seen.push_back(dialog->metaObject()->className());
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        HandleCommand(CMD_LOAD_GAME);
        EXPECT_EQ(seen, (std::vector<std::string>{"QDialog", "QDialog", "QFileDialog", "QFileDialog"}));
        PressEscape();
    });
    EXPECT_EQ(RunProgram(savedArgc, savedArgv), 0);
}

// Answers the file dialog that opens while it lives, as a player would: once
// the dialog is the active window and has read its folder, the name goes into
// its line and the dialog is accepted when that is the file it would take.
// The dialog selects the name chosen last in its list once the list is read;
// a name put into a line that has the focus drops that selection. Should
// the question whether to replace a file come all the same, it is answered
// No and the name typed again. Its watch ends with it, so an answer never
// lands on a later dialog.
class FileDialogAnswer {
public:
    explicit FileDialogAnswer(const std::string& name) : state(std::make_shared<State>()) {
        state->name = name;
        Watch(state);
    }
    FileDialogAnswer(const FileDialogAnswer&) = delete;
    FileDialogAnswer& operator=(const FileDialogAnswer&) = delete;
    ~FileDialogAnswer() { state->watching = false; }

    // The dialog was accepted with the name and has closed.
    bool Finished() const { return state->finished; }
    // The folder the dialog showed when it opened.
    const std::optional<fs::path>& Folder() const { return state->folder; }

private:
    struct State {
        std::string name;
        bool watching = true;
        bool finished = false;
        bool accepting = false;
        int polls = 0;
        std::optional<fs::path> folder;
    };

    static void Watch(const std::shared_ptr<State>& state) {
        Later(20, [state] {
            if (!state->watching || state->finished) return;
            if (++state->polls > 1500) Abandon("the file dialog was not answered");
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible() && !state->accepting) {
                if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                    Answer(dialog, *state);
                } else if (auto* question = qobject_cast<QMessageBox*>(modal);
                           question && qobject_cast<QFileDialog*>(question->parentWidget())) {
                    question->button(QMessageBox::No)->click();
                }
            }
            Watch(state);
        });
    }

    static void Answer(QFileDialog* dialog, State& state) {
        if (!state.folder) state.folder = fs::path(dialog->directory().absolutePath().toStdString());
        auto* model = dialog->findChild<QFileSystemModel*>();
        QLineEdit* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
        if (!model || !edit || !buttons) Abandon("not the file dialog the game opens");
        if (QApplication::activeWindow() != dialog) return;
        if (model->rowCount(model->index(dialog->directory().absolutePath())) == 0) return;
        if (!edit->hasFocus()) {
            edit->setFocus();
            return;
        }
        edit->setText(QString::fromStdString(state.name));
        const QStringList chosen = dialog->selectedFiles();
        const fs::path wanted = fs::path(state.name).replace_extension(".sav");
        if (chosen.size() != 1 || fs::path(chosen.front().toStdString()).filename() != wanted) return;
        for (QAbstractButton* button : buttons->buttons()) {
            if (buttons->buttonRole(button) != QDialogButtonBox::AcceptRole) continue;
            state.accepting = true;
            button->click();
            state.accepting = false;
        }
        state.finished = !dialog->isVisible();
    }

    std::shared_ptr<State> state;
};

// Save Game in the Game menu after Load Game, and the keys players expect,
// shown beside their items: F2 restarts, Ctrl+S saves, Ctrl+O loads. The
// file dialogs open in the player's folder.
TEST_F(ShellTest, SaveGameItemAndTheKeysPlayersExpect) {
    WriteSettingsAndScores();
    Later(0, [&] {
        QMainWindow* window = GameWindow();
        std::vector<std::pair<std::string, std::string>> items;
        for (QAction* a : window->menuBar()->actions().at(0)->menu()->actions())
            if (!a->isSeparator() && !a->menu())
                items.emplace_back(CaptionAsShown(a->text().toStdString()), a->shortcut().toString().toStdString());
        const auto restart = std::find(items.begin(), items.end(), std::pair{GetText(26), std::string("F2")});
        ASSERT_NE(restart, items.end());
        ASSERT_GE(items.end() - restart, 3);
        EXPECT_EQ(restart[1], std::pair(GetText(28), std::string("Ctrl+O")));
        EXPECT_EQ(restart[2], std::pair(GetText(27), std::string("Ctrl+S")));

        // Shortcuts reach the active window only, and a dialog that has just
        // closed hands the activation back through the event queue: each key
        // waits until the window is the active one.
        auto press = [window](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitFor(
                [window] {
                    return QApplication::activeWindow() == window &&
                           QGuiApplication::focusWindow() == window->windowHandle();
                },
                20000))
                << "the game window did not become active";
            QTest::keyClick(window->centralWidget(), key, modifiers);
        };
        const std::string before = theGame.id;
        press(Qt::Key_F2);
        EXPECT_NE(theGame.id, before) << "F2 starts the level again";

        // Saves or opens `name` through the file dialog that open() brings up, and
        // checks that it opened in the player's folder.
        auto throughTheFileDialog = [](const char* name, const std::function<void()>& open) {
            stage = name;
            const FileDialogAnswer answer(name);
            open();
            EXPECT_TRUE(answer.Finished()) << name << ": no file dialog was answered";
            ASSERT_TRUE(answer.Folder().has_value()) << name;
            EXPECT_EQ(*answer.Folder(), PlayerFolder().parent_path()) << name;
        };
        throughTheFileDialog("keys", [&] { press(Qt::Key_S, Qt::ControlModifier); });
        EXPECT_TRUE(fs::exists(PlayerFolder() / "keys.sav"));
        HandleCommand(CMD_LEVEL_3D_EASY);
        throughTheFileDialog("keys.sav", [&] { press(Qt::Key_O, Qt::ControlModifier); });
        EXPECT_EQ(theGame.shape.dimCount, 2) << "Ctrl+O loaded the saved 2-D game";
        throughTheFileDialog("item", [] { ClickMenuItem(0, GetText(27)); });
        EXPECT_TRUE(fs::exists(PlayerFolder() / "item.sav"));
        PressEscape();
    });
    EXPECT_EQ(RunProgram(savedArgc, savedArgv), 0);
}

// ---------------------------------------------------------------- a whole first run

// Clicks the closed safe cells of the field one by one with the left
// button, at the middle of each tile in the window's own (logical)
// coordinates, then calls done. Each click is an event of its own, a few
// milliseconds apart, as a player's are: between them the ticker runs and
// the game clock advances. The winning click waits until the clock has
// moved, as no player wins in less than a tick.
void ClickEverySafeCellThen(std::function<void()> done) {
    Later(3, [done] {
        const bool lastSafeCell =
            theGame.counters.closedCount + theGame.counters.explodedCount - theGame.counters.bombCount == 1;
        if (theGame.mode == MODE_PLAY && lastSafeCell && theGame.elapsedMs == 0) {
            ClickEverySafeCellThen(done);
            return;
        }
        for (CellIndex i = 0; i < theGame.shape.cellCount && theGame.mode == MODE_PLAY; ++i) {
            const auto k = std::size_t(i);
            if (theGame.content[k] == CONTENT_BOMB || (theGame.state[k] & STATE_OPENED) != 0) continue;
            QWidget* board = GameWindow()->centralWidget();
            const double ratio = board->devicePixelRatio();
            const int32_t middle = theView.layout.tile.tileSize / 2;
            const QPoint at(int((theView.layout.cellX[k] - theView.fit.scrollX + middle) / ratio),
                            int((theView.layout.cellY[k] - theView.fit.scrollY + middle) / ratio));
            QTest::mouseClick(board, Qt::LeftButton, {}, at);
            ClickEverySafeCellThen(done);
            return;
        }
        done();
    });
}

std::vector<std::string> ReadLines(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A player's first run from a fresh game folder, as a player makes it: the
// language and the tutorial offer, the start-up level won with the mouse, a
// preset level won and a name typed into the Hall of Fame, a move in a new
// game and Escape; then the files on disk, and a second start that goes on
// with the saved game without asking anything.
TEST_F(ShellTest, AFirstRunFromStartToTheSecondStart) {
    std::vector<std::string> seen;  // the boxes and dialogs, in order
    std::function<void()> play;
    // Both questions come before the message loop; the play begins after them.
    WhenModal([&](QWidget* dialog) {
        seen.push_back("language");
        ClickButton(dialog, "English");
        WhenModal([&](QWidget* box) {
            seen.push_back("tutorial offer");
            Later(0, play);
            qobject_cast<QMessageBox*>(box)->button(QMessageBox::No)->click();
        });
    });
    // Answers the next message box with OK; then() arms what comes after it.
    auto answerBox = [&seen](const char* what, std::function<void()> then = {}) {
        WhenModal([&seen, what, then](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            ASSERT_NE(message, nullptr) << what;
            seen.push_back(std::string(what) + ": " + message->text().toStdString());
            stage = what;
            if (then) then();
            message->button(QMessageBox::Ok)->click();
        });
    };
    // The Hall of Fame's box offers the statistics beside OK.
    auto answerHallOfFame = [&seen] {
        WhenModal([&seen](QWidget* box) {
            const QWidget* text = box->findChild<QWidget*>("tableDialogText");
            ASSERT_NE(text, nullptr);
            seen.push_back("hall of fame: " + text->accessibleName().toStdString());
            ClickButton(box, "OK");
        });
    };
    GameSnapshot saved;
    std::function<void()> wonPreset = [&] {
        EXPECT_EQ(theGame.mode, MODE_FINISHED);
        // A new game with one move, then Escape.
        HandleCommand(CMD_LEVEL_2D_EASY);
        for (CellIndex i = 0; i < theGame.shape.cellCount; ++i) {
            const auto k = std::size_t(i);
            if (theGame.content[k] == CONTENT_BOMB || theGame.content[k] == 0 || (theGame.state[k] & STATE_OPENED) != 0)
                continue;
            QTest::mouseClick(GameWindow()->centralWidget(), Qt::LeftButton, {},
                              QPoint(theView.layout.cellX[k] - theView.fit.scrollX + 4,
                                     theView.layout.cellY[k] - theView.fit.scrollY + 4));
            break;
        }
        saved = TakeSnapshot();
        PressEscape();
    };
    std::function<void()> wonStartupLevel = [&] {
        EXPECT_EQ(theGame.mode, MODE_FINISHED);
        // 2-D Easy: the result, the name, the Hall of Fame with the name.
        HandleCommand(CMD_LEVEL_2D_EASY);
        answerBox("result", [&] {
            WhenModal([&](QWidget* dialog) {
                seen.push_back("name");
                auto* edit = dialog->findChild<QLineEdit*>();
                ASSERT_NE(edit, nullptr);
                QTest::keyClicks(edit, "Tester");
                answerHallOfFame();
                QTest::keyClick(edit, Qt::Key_Return);
            });
        });
        ClickEverySafeCellThen(wonPreset);
    };
    play = [&] {
        // The start-up level: no Hall of Fame, only the result.
        ASSERT_EQ(theGame.shape.sizes[0], 10);
        ASSERT_EQ(theGame.levelId, -1);
        answerBox("result");
        ClickEverySafeCellThen(wonStartupLevel);
    };
    EXPECT_EQ(RunProgram(savedArgc, savedArgv), 0);
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0], "language");
    EXPECT_EQ(seen[1], "tutorial offer");
    EXPECT_EQ(seen[2].rfind("result: ", 0), 0u);
    EXPECT_EQ(seen[3].rfind("result: ", 0), 0u);
    EXPECT_NE(seen[3].find(GetText(TEXT_TIME)), std::string::npos) << "a preset level's result gives the time";
    EXPECT_EQ(seen[4], "name");
    EXPECT_EQ(seen[5].rfind("hall of fame: ", 0), 0u);
    EXPECT_NE(seen[5].find("Tester"), std::string::npos);

    // The files, as their formats have them.
    // The first start chose the tile sizes that fit this screen: 32 pixels
    // for the 10 x 10 start-up level on the offscreen screen.
    EXPECT_EQ(theView.tileChoiceByDims[2], 6);
    std::string sizes;
    for (int dims = 0; dims < 10; ++dims) sizes += std::to_string(theView.tileChoiceByDims[std::size_t(dims)]) + " ";
    EXPECT_EQ(ReadLines(folder / "config" / "settings.cfg"), (std::vector<std::string>{"1 1 1 1 1 0 0", "1", sizes}));
    const std::vector<std::string> scores = ReadLines(folder / "config" / "highscore.cfg");
    ASSERT_EQ(scores.size(), 45u);
    const std::size_t tab = scores[0].find('\t');
    ASSERT_NE(tab, std::string::npos);
    EXPECT_GT(std::stoi(scores[0].substr(0, tab)), 0);
    EXPECT_EQ(scores[0].substr(tab + 1), "Tester");
    for (std::size_t line = 1; line < scores.size(); ++line) EXPECT_EQ(scores[line], "0\t--") << line;
    const std::vector<std::string> autosave = ReadLines(folder / "autosave.sav");
    ASSERT_GE(autosave.size(), 4u);
    EXPECT_EQ(autosave[0], "VERSION");
    EXPECT_EQ(autosave[1], "1 15");
    EXPECT_EQ(autosave[3].rfind("0 0 ", 0), 0u) << "in play, level 0 (2-D Easy)";
    int records = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Each record has its standing beside it, "game_<id>.cfg".
        if (name.rfind("game_", 0) != 0 || entry.path().extension() != ".sav") continue;
        ++records;
        EXPECT_EQ(ReadLines(entry.path()).at(0), "VERSION") << name;
    }
    EXPECT_EQ(records, 3) << "one record per game with a move";

    // The second start: no question, the game goes on where it was.
    StartPlatform(savedArgc, savedArgv);
    bool continued = false;
    Later(0, [&] {
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        const GameSnapshot now = TakeSnapshot();
        EXPECT_EQ(now.id, saved.id);
        EXPECT_EQ(now.mode, MODE_PLAY);
        EXPECT_EQ(now.levelId, 0);
        EXPECT_EQ(now.content, saved.content);
        // The highlight is the hover's, and follows the pointer's real place
        // in the new run, not the one the file was written with.
        auto withoutHighlight = [](std::vector<CellState> cells) {
            for (CellState& c : cells) c = CellState(c & ~STATE_HIGHLIGHT);
            return cells;
        };
        EXPECT_EQ(withoutHighlight(now.state), withoutHighlight(saved.state));
        EXPECT_GE(now.elapsedMs, saved.elapsedMs);
        continued = true;
        PressEscape();
    });
    EXPECT_EQ(RunProgram(savedArgc, savedArgv), 0);
    EXPECT_TRUE(continued);
    EXPECT_EQ(seen.size(), 6u);
}

// ---------------------------------------------------------------- first launch

TEST_F(ShellTest, FirstLaunchAsksLanguageThenOffersTheTutorial) {
    // No settings file: a first launch.
    ResetHighScores();
    SaveHighScores();
    std::string question, questionTitle, gameMenu, infoItem;
    bool checked = false;
    // Both questions come before the message loop, in nested loops of their
    // own; the checks run once the main loop has begun.
    WhenModal([&](QWidget* dialog) {
        ClickButton(dialog, "German (Deutsch)");
        WhenModal([&](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            ASSERT_NE(message, nullptr);
            question = message->text().toStdString();
            questionTitle = message->windowTitle().toStdString();
            // The menu bar behind the question speaks the chosen language.
            gameMenu = MenuBarItemText(0);
            infoItem = CommandCaption(CMD_COORDINATE);
            Later(0, [&] {
                EXPECT_EQ(language, 2);
                EXPECT_EQ(question, GetText(TEXT_TUTORIAL_QUESTION));
                EXPECT_EQ(questionTitle, GetText(TEXT_TUTORIAL_QUESTION_TITLE));
                EXPECT_EQ(gameMenu, GetText(TEXT_MENU_GAME));
                EXPECT_EQ(infoItem, GetText(TEXT_MENU_COORDINATES));
                EXPECT_FALSE(firstLaunch);
                EXPECT_EQ(theGame.shape.sizes[0], 10);
                EXPECT_EQ(theGame.shape.sizes[1], 10);
                EXPECT_EQ(theGame.counters.bombCount, 10);
                checked = true;
                PressEscape();
            });
            // Whatever the toolkit calls the button in German.
            message->button(QMessageBox::No)->click();
        });
    });
    EXPECT_EQ(RunProgram(savedArgc, savedArgv), 0);
    EXPECT_TRUE(checked);
}

// ---------------------------------------------------------------- ticker and boxes

// Steps are counted at their scroll, which every step makes: a step asks
// for a paint only when something changed.
std::atomic<int> tickerSteps{0};
void (*realEdgeScroll)() = nullptr;
void CountingEdgeScroll() {
    tickerSteps.fetch_add(1);
    realEdgeScroll();
}
// A step every TICK_PERIOD from now on, as while the pointer rests in an
// edge band (the board here is too small to scroll), each one counted.
void StepEveryPeriod() {
    tickerSteps = 0;
    realEdgeScroll = tickerCallbacks.edgeScroll;
    tickerCallbacks.edgeScroll = CountingEdgeScroll;
    tickerCallbacks.edgeScrollWanted = [] { return true; };
    ScheduleTicks();
}

// Calls then once ready() holds, asking every 10 ms (bounded: a condition
// that never comes fails the test instead of hanging it).
void WhenTrue(std::function<bool()> ready, std::function<void()> then, int tries = 300) {
    if (ready() || tries == 0) {
        EXPECT_TRUE(ready()) << "still not so after " << 300 * 10 << " ms";
        then();
        return;
    }
    Later(10, [ready = std::move(ready), then = std::move(then), tries] { WhenTrue(ready, then, tries - 1); });
}

// Calls then once the ticker has counted more than `above` steps.
void WhenTickerStepped(int above, std::function<void()> then) {
    WhenTrue([above] { return tickerSteps.load() > above; }, std::move(then));
}

// Help > About with real clicks: while the dialog is open the ticker makes
// no step; once it is closed the steps go on.
TEST_F(ShellTest, TickerWaitsWhileAboutIsOpen) {
    WriteSettingsAndScores();
    int whileOpen = -1, atOpen = -1, atClose = -1;
    std::string nameLine;
    Later(0, StepEveryPeriod);
    // Under a slow build the start may outlast any fixed wait: the first
    // counted step is waited for.
    Later(0, [&] {
        WhenTickerStepped(0, [&] {
            stage = "opening About";
            WhenModal([&](QWidget* about) {
                stage = "About open";
                atOpen = tickerSteps.load();
                for (QLabel* label : about->findChildren<QLabel*>())
                    if (label->text().startsWith(QString::fromStdString(GetText(TEXT_PROGRAM_NAME))))
                        nameLine = label->text().toStdString();
                Later(10 * int(TICK_PERIOD), [&, about] {
                    whileOpen = tickerSteps.load();
                    stage = "closing About";
                    QTest::keyClick(about, Qt::Key_Escape);
                });
            });
            ClickMenuItem(2, GetText(64));
            stage = "About closed";
            atClose = tickerSteps.load();
            WhenTickerStepped(atClose, [] {
                stage = "ending";
                PressEscape();
            });
        });
    });
    EXPECT_EQ(RunProgram(savedArgc, savedArgv), 0);
    EXPECT_GE(atOpen, 0);
    EXPECT_EQ(whileOpen, atOpen);
    EXPECT_EQ(atClose, atOpen);
    EXPECT_EQ(nameLine, GetText(TEXT_PROGRAM_NAME) + " " + KALVENTIS_VERSION);
}

// Counts the paint events of the board.
class PaintCounter : public QObject {
public:
    std::atomic<int> paints{0};
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// An idle window is not painted again, however many steps the ticker makes;
// a click that changes a cell is painted at once, without any tick.
TEST_F(ShellTest, PaintsOnlyAfterAChangeAndAtOnceAfterAClick) {
    WriteSettingsAndScores();
    PaintCounter counter;
    int idleSteps = 0, idlePaints = -1, paintsBeforeClick = -1, paintsAfterClick = -1;
    CellState clicked = 0;
    Later(0, [&] {
        GameWindow()->centralWidget()->installEventFilter(&counter);
        StepEveryPeriod();
    });
    // Idle from a little after the first step on: the start is over.
    Later(0, [&] {
        WhenTickerStepped(0, [&] {
            Later(150, [&] {
                idleSteps = tickerSteps.load();
                idlePaints = counter.paints.load();
                Later(10 * int(TICK_PERIOD), [&] {
                    idleSteps = tickerSteps.load() - idleSteps;
                    idlePaints = counter.paints.load() - idlePaints;
                    // From here on the ticker never asks for a paint.
                    tickerCallbacks.frameOutOfDate = [] { return false; };
                    CellIndex closed = 0;
                    while (theGame.state[size_t(closed)] & STATE_OPENED) ++closed;
                    QWidget* board = GameWindow()->centralWidget();
                    const QPoint at(theView.layout.cellX[size_t(closed)] - theView.fit.scrollX + 2,
                                    theView.layout.cellY[size_t(closed)] - theView.fit.scrollY + 2);
                    paintsBeforeClick = counter.paints.load();
                    QTest::mouseClick(board, Qt::RightButton, {}, at);
                    clicked = theGame.state[size_t(closed)];
                    // The toolkit delivers window updates a few milliseconds apart.
                    Later(50, [&] {
                        paintsAfterClick = counter.paints.load();
                        PressEscape();
                    });
                });
            });
        });
    });
    EXPECT_EQ(RunProgram(savedArgc, savedArgv), 0);
    EXPECT_GT(idleSteps, 3);
    EXPECT_EQ(idlePaints, 0);
    EXPECT_NE(clicked & STATE_FLAG, 0);
    EXPECT_EQ(paintsAfterClick, paintsBeforeClick + 1);
}

// An untouched board whose status strip shows no clock (the start-up
// level) needs no step at all: the program sleeps until the next input.
TEST_F(ShellTest, AnIdleBoardWithoutAClockTakesNoStep) {
    WriteSettingsAndScores();
    int steps = -1;
    Later(0, [&] {
        tickerSteps = 0;
        realEdgeScroll = tickerCallbacks.edgeScroll;
        tickerCallbacks.edgeScroll = CountingEdgeScroll;
    });
    Later(20 * int(TICK_PERIOD), [&] {
        steps = tickerSteps.load();
        PressEscape();
    });
    EXPECT_EQ(RunProgram(savedArgc, savedArgv), 0);
    EXPECT_EQ(theGame.levelId, -1);
    EXPECT_EQ(steps, 0);
}

// In play on a preset level the ticker moves the clock on and has the new
// second painted, with no input at all.
TEST_F(ShellTest, TheTickerShowsEachNewSecond) {
    WriteSettingsAndScores();
    PaintCounter counter;
    int paintsAtStart = -1, paintsLater = -1;
    int32_t timeLater = -1;
    std::string statusLater;
    Later(0, [&] {
        GameWindow()->centralWidget()->installEventFilter(&counter);
        HandleCommand(CMD_LEVEL_2D_EASY);
    });
    Later(200, [&] {
        paintsAtStart = counter.paints.load();
        // However slowly a loaded machine runs the clock's first second, the
        // second after it is on the screen soon after.
        WhenTrue([] { return theGame.elapsedMs >= 1000; },
                 [&] {
                     Later(100, [&] {
                         paintsLater = counter.paints.load();
                         timeLater = theGame.elapsedMs;
                         statusLater = StatusText();
                         PressEscape();
                     });
                 });
    });
    EXPECT_EQ(RunProgram(savedArgc, savedArgv), 0);
    EXPECT_GE(timeLater, 1000);
    EXPECT_EQ(statusLater.rfind(FormatGameTime(timeLater), 0), 0u) << statusLater;
    EXPECT_GT(paintsLater, paintsAtStart);
}

// A changed option is in the file when the command returns, so a crash
// later in the run loses none; a command that changes none leaves the file.
TEST_F(ShellTest, ChangedOptionsAreSavedAtOnce) {
    WriteSettingsAndScores();
    Later(0, [&] {
        const fs::path settings = folder / "config" / "settings.cfg";
        for (const int command : {CMD_HIGHLIGHT_POSSIBLE_BOMBS, CMD_FRAMES_8D, StyleCommand(StyleNamed("DARKGRAY")),
                                  CMD_TILE_SIZE_12, CMD_LANGUAGE_GERMAN}) {
            const std::string before = FormatSettings();
            HandleCommand(command);
            EXPECT_NE(FormatSettings(), before) << command;
            std::ifstream file(settings, std::ios::binary);
            const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            EXPECT_EQ(written, FormatSettings()) << command;
        }
        std::ofstream(settings, std::ios::binary) << "marker";
        HandleCommand(CMD_RESTART_LEVEL);
        HandleCommand(CMD_TILE_SIZE_12);
        std::ifstream file(settings, std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(written, "marker");
        PressEscape();
    });
    EXPECT_EQ(RunProgram(savedArgc, savedArgv), 0);
}

// ---------------------------------------------------------------- mouse

TEST_F(ShellTest, PointerMovesShowCoordinates) {
    WriteSettingsAndScores();
    Later(0, [&] {
        // The caption follows the frames: the window must be on the screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(GameWindow()));
        QWidget* board = GameWindow()->centralWidget();
        // Another cell first: the hover starts out as cell 0.
        const QPoint secondCell(theView.layout.cellX[1] - theView.fit.scrollX + 2,
                                theView.layout.cellY[1] - theView.fit.scrollY + 2);
        QMouseEvent before(QEvent::MouseMove, secondCell, board->mapToGlobal(secondCell), Qt::NoButton, {}, {});
        QApplication::sendEvent(board, &before);
        EXPECT_EQ(theView.hoveredCell, 1);
        PaintMainWindowNow();
        const std::string onSecond = CommandCaption(CMD_COORDINATE);
        EXPECT_EQ(onSecond.rfind("[2,1]", 0), 0u) << onSecond;
        const QPoint firstCell(theView.layout.cellX[0] - theView.fit.scrollX + 2,
                               theView.layout.cellY[0] - theView.fit.scrollY + 2);
        QMouseEvent move(QEvent::MouseMove, firstCell, board->mapToGlobal(firstCell), Qt::NoButton, {}, {});
        QApplication::sendEvent(board, &move);
        EXPECT_EQ(theView.mouseX, firstCell.x());
        EXPECT_EQ(theView.hoveredCell, 0);
        EXPECT_EQ(previousHovered, 0);
        // The item follows with the frame, once however many moves came.
        EXPECT_EQ(CommandCaption(CMD_COORDINATE), onSecond);
        PaintMainWindowNow();
        const std::string shown = CommandCaption(CMD_COORDINATE);
        EXPECT_EQ(shown.rfind("[1,1]", 0), 0u) << shown;
        // Off the board: the item is emptied.
        const QPoint outside(2, theView.layout.boardHeight + 2);
        QMouseEvent away(QEvent::MouseMove, outside, board->mapToGlobal(outside), Qt::NoButton, {}, {});
        QApplication::sendEvent(board, &away);
        EXPECT_EQ(theView.hoveredCell, NO_CELL);
        PaintMainWindowNow();
        EXPECT_EQ(CommandCaption(CMD_COORDINATE), "");
        PressEscape();
    });
    EXPECT_EQ(RunProgram(savedArgc, savedArgv), 0);
}

// The toolkit sends a release to the board wherever the pointer is: below
// the window and over the menu bar of a scrolled board there are rows the
// player cannot see, and a release there must neither open nor mark them.
TEST_F(ShellTest, AReleaseOutsideTheWindowNeitherOpensNorMarks) {
    WriteSettingsAndScores();
    Later(0, [&] {
        HandleCommand(CMD_LEVEL_6D_HARD);
        HandleCommand(CMD_TILE_SIZE_32);
        QWidget* board = GameWindow()->centralWidget();
        ASSERT_GT(theView.fit.wantedHeight, theView.fit.windowHeight) << "the board must scroll";
        theView.fit.scrollY = 64;
        // A closed cell in view, and one open number for the chord.
        CellIndex closed = NO_CELL, number = NO_CELL;
        for (CellIndex i = 0; i < theGame.shape.cellCount; ++i) {
            const int32_t y = theView.layout.cellY[std::size_t(i)] - theView.fit.scrollY;
            if (y < 40 || y > board->height() - 80 ||
                theView.layout.cellX[std::size_t(i)] - theView.fit.scrollX > board->width() - 40)
                continue;
            const bool open = (theGame.state[std::size_t(i)] & STATE_OPENED) != 0;
            if (!open && closed == NO_CELL) closed = i;
            if (open && int16_t(theGame.content[std::size_t(i)]) > 0 && number == NO_CELL) number = i;
        }
        ASSERT_NE(closed, NO_CELL);
        const auto at = [](CellIndex i) {
            return QPoint(theView.layout.cellX[std::size_t(i)] - theView.fit.scrollX + 3,
                          theView.layout.cellY[std::size_t(i)] - theView.fit.scrollY + 3);
        };
        const std::vector<CellState> before = theGame.state;
        const QPoint below(at(closed).x(), board->height() + 40);
        const QPoint overMenu(at(closed).x(), -10);
        for (const QPoint release : {below, overMenu}) {
            for (const Qt::MouseButton button : {Qt::RightButton, Qt::LeftButton}) {
                QTest::mousePress(board, button, {}, at(closed));
                QTest::mouseRelease(board, button, {}, release);
            }
            if (number != NO_CELL) {
                QTest::mousePress(board, Qt::LeftButton, {}, at(number));
                QTest::mousePress(board, Qt::RightButton, {}, at(number));
                QTest::mouseRelease(board, Qt::LeftButton, {}, release);
                QTest::mouseRelease(board, Qt::RightButton, {}, release);
            }
        }
        EXPECT_EQ(theGame.state, before);
        EXPECT_EQ(theGame.counters.flagCount, 0);
        EXPECT_EQ(theGame.mode, MODE_PLAY);
        // The same release over the cell itself does mark it.
        QTest::mousePress(board, Qt::RightButton, {}, at(closed));
        QTest::mouseRelease(board, Qt::RightButton, {}, at(closed));
        EXPECT_NE(theGame.state[std::size_t(closed)] & STATE_FLAG, 0);

        // A drag that left the window scrolls no more; one resting in the
        // bottom band does.
        const int32_t bottomBand = board->height() - 10;
        QMouseEvent inBand(QEvent::MouseMove, QPoint(100, bottomBand), board->mapToGlobal(QPoint(100, bottomBand)),
                           Qt::NoButton, {}, {});
        QApplication::sendEvent(board, &inBand);
        const int32_t scrolled = theView.fit.scrollY;
        EdgeScroll();
        EXPECT_GT(theView.fit.scrollY, scrolled);
        QMouseEvent away(QEvent::MouseMove, below, board->mapToGlobal(below), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(board, &away);
        const int32_t left = theView.fit.scrollY;
        EdgeScroll();
        EXPECT_EQ(theView.fit.scrollY, left);
        PressEscape();
    });
    EXPECT_EQ(RunProgram(savedArgc, savedArgv), 0);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    savedArgc = argc;
    savedArgv = argv;
    qt_test::PrepareHeadless(KALVENTIS_TEST_RUNTIME_DIR);
    return RUN_ALL_TESTS();
}
