// Menu captions per language, check marks, the coordinate item and the
// first-launch language dialog, on the real desktop layer (offscreen).
#include "shell/menus.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/game_folder.h"
#include "field/field.h"
#include "field/level.h"
#include "platform/platform.h"
#include "shell/first_launch.h"
#include "shell/menu_tree.h"
#include "view/layout.h"
#include "view/painter.h"
#include "view/tiles.h"
#include "view/view_state.h"
#include "view/window_fit.h"

namespace {

int savedArgc = 0;
char** savedArgv = nullptr;

void Ignore() {}
void IgnorePaint(PaintSurface&) {}
void IgnoreKey(KeyPress) {}
void IgnoreChar(char32_t) {}
void IgnoreInt(int) {}
void IgnorePoint(int32_t, int32_t) {}
void IgnoreButton(MouseButton, int32_t, int32_t) {}
const MainWindowHandlers quietHandlers{Ignore,    IgnorePaint, Ignore,       Ignore,       IgnoreKey, IgnoreChar,
                                       IgnoreInt, IgnorePoint, IgnoreButton, IgnoreButton, Ignore,    Ignore};

// The desktop starts only when tests run, not when they are listed.
class DesktopEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        StartPlatform(savedArgc, savedArgv);
        ASSERT_TRUE(CreateMainWindow("Kalventis", quietHandlers));
        BuildMenuBar(menuTree, menuTreeSize);
        // The shipped language files, read from the source tree.
        gameDirectory = std::filesystem::path(KALVENTIS_SOURCE_DIR) / "data" / "";
    }
    void TearDown() override { StopPlatform(); }
};

// Where each entry of the tree sits: its top-level menu and its position in
// the menu that holds it (separators counted).
struct TreePlace {
    int depth;
    int top;
    int position;
};
std::vector<TreePlace> PlacesOfTree() {
    std::vector<TreePlace> places;
    int counters[8] = {};
    int top = -1;
    for (int i = 0; i < menuTreeSize; ++i) {
        const int depth = menuTree[i].depth;
        if (depth == 0) top = counters[0];
        places.push_back({depth, top, counters[depth]++});
        counters[depth + 1] = 0;
    }
    return places;
}

// The tree entries a caption row addresses (none for an id without item).
std::vector<int> EntriesOfRow(const MenuCaptionRow& row, const std::vector<TreePlace>& places) {
    std::vector<int> found;
    for (int i = 0; i < menuTreeSize; ++i) {
        const MenuEntry& e = menuTree[i];
        const TreePlace& p = places[std::size_t(i)];
        switch (row.kind) {
            case CAPTION_BY_COMMAND:
                if (e.commandId == row.reference) found.push_back(i);
                break;
            case CAPTION_TOP_LEVEL:
                if (p.depth == 0 && p.position == row.reference) found.push_back(i);
                break;
            case CAPTION_IN_SUBMENU:
                if (p.depth == 1 && p.top == row.reference / 32 && p.position == row.reference % 32) found.push_back(i);
                break;
        }
    }
    return found;
}

// Entries that keep their resource caption in every language.
bool KeepsResourceCaption(const MenuEntry& e) {
    if (e.commandId >= CMD_LANGUAGE_ENGLISH && e.commandId <= CMD_LANGUAGE_FRENCH) return true;
    const std::string caption = e.caption ? e.caption : "";
    return e.commandId == 0 && caption.size() == 2 && caption[1] == 'D' && caption[0] >= '2' && caption[0] <= '6';
}

TEST(MenuCaptionTable, ReachesEveryItemOfTheTreeOnce) {
    const std::vector<TreePlace> places = PlacesOfTree();
    std::map<int, int> rowOfEntry;
    for (int row = 0; row < MENU_CAPTION_ROWS; ++row) {
        const std::vector<int> entries = EntriesOfRow(menuCaptionTable[std::size_t(row)], places);
        const TextId text = FIRST_MENU_TEXT + row;
        if (text == 45 || text == 46) {
            EXPECT_TRUE(entries.empty()) << "TextId " << text << " has no item";
            continue;
        }
        // The three tutorials are under Help as well as under Game.
        const MenuCaptionRow& r = menuCaptionTable[std::size_t(row)];
        const bool tutorial =
            r.kind == CAPTION_BY_COMMAND && r.reference >= CMD_BASIC_TUTORIAL && r.reference <= CMD_TIPS_FOR_PROS;
        ASSERT_EQ(entries.size(), tutorial ? 2u : 1u) << "TextId " << text;
        for (const int entry : entries) {
            EXPECT_NE(menuTree[entry].caption, nullptr) << "TextId " << text << " names a separator";
            EXPECT_TRUE(rowOfEntry.emplace(entry, row).second) << "TextId " << text << " repeats an item";
        }
    }
    for (std::size_t k = 0; k < laterMenuCaptions.size(); ++k) {
        const std::vector<int> entries = EntriesOfRow({laterMenuCaptions[k].commandId, CAPTION_BY_COMMAND}, places);
        ASSERT_EQ(entries.size(), 1u) << "TextId " << laterMenuCaptions[k].text;
        EXPECT_TRUE(rowOfEntry.emplace(entries[0], MENU_CAPTION_ROWS + int(k)).second);
    }
    for (int i = 0; i < menuTreeSize; ++i) {
        const MenuEntry& e = menuTree[i];
        if (e.caption == nullptr || KeepsResourceCaption(e)) {
            EXPECT_EQ(rowOfEntry.count(i), 0u) << (e.caption ? e.caption : "separator");
        } else {
            EXPECT_EQ(rowOfEntry.count(i), 1u) << e.caption << " has no caption row";
        }
    }
}

TEST(MenuCaptionTable, EnglishTextsNameTheItemsTheyReplace) {
    SetLanguage(0);
    // Where the English file words an item better than the resource does.
    const std::map<std::string, std::string> reworded = {
        {"Coordinate", "Coordinates"},
        {"Experimental...", "Experimental"},
        {"Show frames around...", "Show frames around"},
        {"Skyscrapper", "Skyscraper"},
        // One spelling throughout, as in "neighbour" and "centre".
        {"Light gray", "Light grey"},
        {"Dark gray", "Dark grey"},
        {"Grayscale", "Greyscale"},
        // Every menu in sentence case, as Options and Help.
        {"Start Tutorial", "Start tutorial"},
        {"Basic Tutorial", "Basic tutorial"},
        {"Advanced Tutorial", "Advanced tutorial"},
        {"Tips for Pros", "Tips for pros"},
        {"Start Level", "Start level"},
        {"Restart Level", "Restart level"},
        {"Save Game", "Save game"},
        {"Load Game", "Load game"},
        {"Custom Level...", "Custom level..."},
        // The help and the tutorial call a 4D table of tables a block.
        {"4D tables", "4D blocks"},
    };
    const std::vector<TreePlace> places = PlacesOfTree();
    for (int row = 0; row < MENU_CAPTION_ROWS; ++row) {
        for (int i : EntriesOfRow(menuCaptionTable[std::size_t(row)], places)) {
            std::string expected = menuTree[i].caption;
            if (auto it = reworded.find(expected); it != reworded.end()) expected = it->second;
            EXPECT_EQ(GetText(FIRST_MENU_TEXT + row), expected) << "TextId " << FIRST_MENU_TEXT + row;
        }
    }
}

// The bar as the toolkit holds it, in tree order (the information item is
// not an action and is read through the platform).
std::vector<QAction*> ActionsInTreeOrder() {
    QMainWindow* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<QMainWindow*>(w)) window = main;
    }
    std::vector<QAction*> order;
    if (window == nullptr) return order;
    std::vector<QAction*> pending;
    const QList<QAction*> top = window->menuBar()->actions();
    for (auto it = top.rbegin(); it != top.rend(); ++it) pending.push_back(*it);
    while (!pending.empty()) {
        QAction* action = pending.back();
        pending.pop_back();
        order.push_back(action);
        if (action->menu() != nullptr) {
            const QList<QAction*> inner = action->menu()->actions();
            for (auto it = inner.rbegin(); it != inner.rend(); ++it) pending.push_back(*it);
        }
    }
    return order;
}

// Tree index -> action, for every entry except the information item.
std::map<int, QAction*> ActionsByEntry() {
    const std::vector<QAction*> actions = ActionsInTreeOrder();
    std::map<int, QAction*> byEntry;
    std::size_t next = 0;
    for (int i = 0; i < menuTreeSize; ++i) {
        if (menuTree[i].depth == 0 && menuTree[i].commandId == CMD_COORDINATE) continue;
        if (next < actions.size()) byEntry[i] = actions[next];
        ++next;
    }
    EXPECT_EQ(next, actions.size()) << "the bar does not hold the tree";
    return byEntry;
}

TEST(Menus, CaptionsFollowEveryLanguage) {
    const std::vector<TreePlace> places = PlacesOfTree();
    const std::map<int, QAction*> actions = ActionsByEntry();
    ASSERT_FALSE(actions.empty());
    for (int lang : {1, 2, 3, 0}) {
        LanguageCommand(CMD_LANGUAGE_ENGLISH + lang);
        ASSERT_EQ(language, lang);
        std::set<int> captioned;
        for (int row = 0; row < MENU_CAPTION_ROWS; ++row) {
            for (int i : EntriesOfRow(menuCaptionTable[std::size_t(row)], places)) {
                captioned.insert(i);
                const std::string& text = GetText(FIRST_MENU_TEXT + row);
                if (menuTree[i].commandId == CMD_COORDINATE) {
                    EXPECT_EQ(CommandCaption(CMD_COORDINATE), text);
                    continue;
                }
                EXPECT_EQ(actions.at(i)->text().toStdString(), text)
                    << "language " << lang << ", TextId " << FIRST_MENU_TEXT + row;
            }
        }
        for (const LaterCaption& later : laterMenuCaptions) {
            for (int i : EntriesOfRow({later.commandId, CAPTION_BY_COMMAND}, places)) {
                captioned.insert(i);
                EXPECT_EQ(actions.at(i)->text().toStdString(), GetText(later.text)) << "language " << lang;
            }
        }
        for (const auto& [i, action] : actions) {
            if (captioned.count(i) == 0 && menuTree[i].caption != nullptr) {
                EXPECT_EQ(action->text().toStdString(), menuTree[i].caption) << "language " << lang;
            }
        }
        for (int top = 0; top < 3; ++top) EXPECT_EQ(MenuBarItemText(top), GetText(FIRST_MENU_TEXT + top));
    }
}

TEST(Menus, LanguageCommandsSwitchTheToolkitsOwnWords) {
    const char* yes[] = {"&Yes", "&Да", "&Ja", "&Oui"};
    for (int lang : {1, 2, 3, 0}) {
        LanguageCommand(CMD_LANGUAGE_ENGLISH + lang);
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes").toStdString(), yes[lang]) << lang;
    }
}

std::string captionSeenByTutorial;
int tutorialRefreshes = 0;
void RecordTutorialRefresh() {
    ++tutorialRefreshes;
    captionSeenByTutorial = CommandCaption(CMD_BASIC_TUTORIAL);
}

TEST(Menus, LanguageSwitchRewritesTheOpenTutorialText) {
    tutorialRefreshes = 0;
    LanguageCommand(CMD_LANGUAGE_GERMAN);
    EXPECT_EQ(tutorialRefreshes, 0);  // no tutorial window open: nothing to do
    refreshTutorialText = RecordTutorialRefresh;
    LanguageCommand(CMD_LANGUAGE_FRENCH);
    refreshTutorialText = nullptr;
    EXPECT_EQ(tutorialRefreshes, 1);
    // After the captions, with the new texts loaded.
    EXPECT_EQ(captionSeenByTutorial, GetText(6));
    EXPECT_EQ(captionSeenByTutorial, "Tutoriel de base");
}

std::map<int, bool> AllMarks() {
    std::map<int, bool> marks;
    for (int i = 0; i < menuTreeSize; ++i) {
        if (menuTree[i].commandId != 0) marks[menuTree[i].commandId] = IsCommandChecked(menuTree[i].commandId);
    }
    return marks;
}

std::set<int> Marked() {
    std::set<int> marked;
    for (const auto& [id, on] : AllMarks()) {
        if (on) marked.insert(id);
    }
    return marked;
}

TEST(Menus, CheckMarksFollowTheState) {
    SetLanguage(2);
    fieldShape.dimCount = 4;
    tileChoiceByDims[4] = 2;  // 8 pixels
    tileChoiceByDims[2] = 4;  // 16 pixels
    tileStyle = 3;
    highlightPossibleBombs = false;
    showFrames2D = true;
    showFrames4D = false;
    UpdateMenuChecks();
    EXPECT_EQ(Marked(), (std::set<int>{CMD_TILE_SIZE_8, CMD_STYLE_WHITE_CELLS, CMD_FRAMES_2D, CMD_LANGUAGE_GERMAN}));

    // A 2-D level afterwards shows its own tile size.
    fieldShape.dimCount = 2;
    tileStyle = 0;
    highlightPossibleBombs = true;
    showFrames2D = false;
    showFrames4D = true;
    UpdateMenuChecks();
    EXPECT_EQ(Marked(), (std::set<int>{CMD_TILE_SIZE_16, CMD_STYLE_HANDWRITING, CMD_HIGHLIGHT_POSSIBLE_BOMBS,
                                       CMD_FRAMES_4D, CMD_LANGUAGE_GERMAN}));
    for (int choice = 0; choice < TILE_SIZE_COUNT; ++choice) {
        tileChoiceByDims[2] = choice;
        UpdateMenuChecks();
        EXPECT_TRUE(IsCommandChecked(CMD_TILE_SIZE_32 + 6 - choice)) << choice;
    }
    tileChoiceByDims[2] = 4;
}

TEST(Menus, LanguageSwitchKeepsEveryOtherMark) {
    fieldShape.dimCount = 3;
    tileChoiceByDims[3] = 1;
    tileStyle = 6;
    highlightPossibleBombs = true;
    showFrames2D = false;
    showFrames4D = true;
    LanguageCommand(CMD_LANGUAGE_RUSSIAN);
    std::map<int, bool> before = AllMarks();
    EXPECT_TRUE(before[CMD_LANGUAGE_RUSSIAN]);
    for (int lang : {2, 3, 0, 1}) {
        LanguageCommand(CMD_LANGUAGE_ENGLISH + lang);
        std::map<int, bool> after = AllMarks();
        for (int j = 0; j < LANGUAGE_COUNT; ++j) {
            EXPECT_EQ(after[CMD_LANGUAGE_ENGLISH + j], j == lang);
            after.erase(CMD_LANGUAGE_ENGLISH + j);
            before.erase(CMD_LANGUAGE_ENGLISH + j);
        }
        EXPECT_EQ(after, before) << "after switching to language " << lang;
    }
}

struct HoverCase {
    const char* name;
    int dims;
    std::vector<int32_t> sizes;
    std::vector<int32_t> coord;  // zero-based; empty for no cell
    CellState cellState;
    CellContent cellContent;
    int32_t closed;
    int32_t flagged;
    std::string expected;  // English
};

TEST(CoordinateItem, ShowsCoordinatesAndCounts) {
    SetLanguage(0);
    const std::vector<HoverCase> cases = {
        {"closed corner cell", 2, {8, 8}, {0, 0}, 0, 3, 0, 0, "[1,1]"},
        {"off the board", 2, {8, 8}, {}, 0, 0, 0, 0, ""},
        {"open 0", 2, {8, 8}, {4, 2}, STATE_OPENED, 0, 0, 0, "[5,3]"},
        {"open 2, nothing closed", 2, {8, 8}, {1, 1}, STATE_OPENED, 2, 0, 2, "[2,2]  Bombs: 2"},
        {"open 3, two closed, one flag",
         2,
         {8, 8},
         {1, 1},
         STATE_OPENED,
         3,
         2,
         1,
         "[2,2]  Bombs: 3  Closed: 2+1 flagged"},
        {"open 1, closed, no flag", 2, {8, 8}, {7, 7}, STATE_OPENED, 1, 4, 0, "[8,8]  Bombs: 1  Closed: 4"},
        {"three dimensions", 3, {5, 15, 3}, {2, 11, 0}, 0, 0, 0, 0, "[3,12,1]"},
        {"exploded bomb", 2, {8, 8}, {3, 3}, STATE_OPENED | STATE_EXPLODED, CONTENT_BOMB, 0, 0, "[4,4]"},
        {"flagged cell", 2, {8, 8}, {0, 1}, STATE_FLAG, 2, 0, 0, "[1,2]"},
        {"ten dimensions",
         10,
         {2, 2, 2, 2, 2, 2, 2, 2, 2, 3},
         {1, 0, 1, 0, 1, 0, 1, 0, 1, 2},
         0,
         0,
         0,
         0,
         "[2,1,2,1,2,1,2,1,2,3]"},
    };
    for (const HoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        fieldShape.dimCount = c.dims;
        fieldShape.sizes.fill(1);
        for (std::size_t d = 0; d < c.sizes.size(); ++d) fieldShape.sizes[d] = c.sizes[d];
        ComputeShape();
        hoveredCoord = NoCellCoord();
        hoveredCell = NO_CELL;
        if (!c.coord.empty()) {
            hoveredCoord.fill(0);
            for (std::size_t d = 0; d < c.coord.size(); ++d) hoveredCoord[d] = c.coord[d];
            hoveredCell = CoordToIndex(hoveredCoord);
            state[std::size_t(hoveredCell)] = c.cellState;
            content[std::size_t(hoveredCell)] = c.cellContent;
        }
        hoverClosed = c.closed;
        hoverFlagged = c.flagged;
        menuBarDirty = false;
        UpdateCoordinateItem();
        EXPECT_EQ(CommandCaption(CMD_COORDINATE), c.expected);
        EXPECT_TRUE(menuBarDirty);
    }
}

TEST(CoordinateItem, CountsComeFromTheHoverPass) {
    SetLanguage(2);
    // An open 3 with two closed neighbours and one flag, the counts made by
    // the painter's hover pass.
    fieldShape.dimCount = 2;
    fieldShape.sizes.fill(1);
    fieldShape.sizes[0] = 3;
    fieldShape.sizes[1] = 3;
    ComputeShape();
    state.assign(9, STATE_OPENED);
    content.assign(9, 1);
    content[4] = 3;
    state[0] = 0;
    state[2] = STATE_QUESTION;
    state[8] = STATE_FLAG;
    hoveredCoord = NoCellCoord();
    hoveredCoord.fill(0);
    hoveredCoord[0] = 1;
    hoveredCoord[1] = 1;
    hoveredCell = 4;
    UpdateHover();
    EXPECT_EQ(CoordinateItemText(), "[2,2]  " + GetText(TEXT_BOMBS_WORD) + " 3  " + GetText(TEXT_CLOSED_AROUND) +
                                        " 2+1 " + GetText(TEXT_FLAGGED_AROUND));
    EXPECT_EQ(CoordinateItemText(), "[2,2]  Bomben: 3  Verdeckt: 2+1 markiert");
    // The hover pass leaves the cell out of range: nothing to show.
    hoveredCell = 9;
    EXPECT_EQ(CoordinateItemText(), "");
}

bool StartsWithBytes(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

TEST(CoordinateItem, StaysVisibleInANarrowWindow) {
    LanguageCommand(CMD_LANGUAGE_RUSSIAN);
    SetMainWindowSize(480, 300);
    ShowMainWindow();
    QApplication::processEvents();
    fieldShape.dimCount = 10;
    fieldShape.sizes.fill(3);
    ComputeShape();
    hoveredCoord.fill(2);
    hoveredCell = CoordToIndex(hoveredCoord);
    state[std::size_t(hoveredCell)] = STATE_OPENED;
    content[std::size_t(hoveredCell)] = 12;
    hoverClosed = 30000;
    hoverFlagged = 12000;
    UpdateCoordinateItem();
    RedrawMenuBar();
    QApplication::processEvents();
    const std::string full = CommandCaption(CMD_COORDINATE);
    const std::string shown = MenuBarItemText(3);
    ASSERT_FALSE(shown.empty()) << "the coordinate item left the bar";
    const std::string ellipsis = "\xE2\x80\xA6";
    ASSERT_GT(shown.size(), ellipsis.size());
    EXPECT_TRUE(shown.size() < full.size() + ellipsis.size());
    EXPECT_EQ(shown.substr(shown.size() - ellipsis.size()), ellipsis);
    const std::string kept = shown.substr(0, shown.size() - ellipsis.size());
    EXPECT_TRUE(StartsWithBytes(full, kept)) << shown;
    // A whole number of characters: the next byte of the full text starts one.
    ASSERT_LT(kept.size(), full.size());
    EXPECT_NE(static_cast<unsigned char>(full[kept.size()]) & 0xC0, 0x80);
    // A short caption is shown whole.
    hoveredCell = NO_CELL;
    hoveredCoord = NoCellCoord();
    fieldShape.dimCount = 2;
    fieldShape.sizes.fill(1);
    fieldShape.sizes[0] = 4;
    fieldShape.sizes[1] = 4;
    ComputeShape();
    hoveredCoord.fill(0);
    hoveredCell = 0;
    UpdateCoordinateItem();
    RedrawMenuBar();
    QApplication::processEvents();
    EXPECT_EQ(MenuBarItemText(3), "[1,1]");
}

// A hover on the last cell of a field (its widest coordinates), an open
// number with these counts around it.
void HoverOpenNumber(const std::vector<int32_t>& sizes, int32_t number, int32_t closed, int32_t flagged) {
    fieldShape.dimCount = int32_t(sizes.size());
    fieldShape.sizes.fill(1);
    for (std::size_t d = 0; d < sizes.size(); ++d) fieldShape.sizes[d] = sizes[d];
    ComputeShape();
    hoveredCoord.fill(0);
    for (std::size_t d = 0; d < sizes.size(); ++d) hoveredCoord[d] = sizes[d] - 1;
    hoveredCell = CoordToIndex(hoveredCoord);
    state[std::size_t(hoveredCell)] = STATE_OPENED;
    content[std::size_t(hoveredCell)] = CellContent(number);
    hoverClosed = closed;
    hoverFlagged = flagged;
    UpdateCoordinateItem();
}

// The window at its narrowest shows the whole caption of the information
// item in every language: the progress of level generation with a
// three-digit bomb count at a four-digit attempt, and the coordinate item of
// the fields that keep the narrowest window at their usual tile size, at
// their widest: the 2D "Road" of 6 x 200, and the 4D "Skyscraper" of
// 4 x 4 x 4 x 20 with two-digit counts around its number.
TEST(CoordinateItem, WholeInTheNarrowestWindow) {
    SetMainWindowSize(MIN_WINDOW_WIDTH, 300);
    ShowMainWindow();
    struct Caption {
        const char* name;
        std::function<void()> show;
    };
    const std::vector<Caption> captions = {
        {"progress", [] { SetCommandCaption(CMD_COORDINATE, FormatProgressCaption(GetText(71), 999, 9999)); }},
        {"2D",
         [] {
             HoverOpenNumber({6, 200}, 8, 4, 4);
         }},
        {"4D",
         [] {
             HoverOpenNumber({4, 4, 4, 20}, 8, 60, 12);
         }},
    };
    for (Language l = 0; l < LANGUAGE_COUNT; ++l) {
        LanguageCommand(CMD_LANGUAGE_ENGLISH + l);
        for (const Caption& caption : captions) {
            caption.show();
            RedrawMenuBar();
            QApplication::processEvents();
            const std::string full = CommandCaption(CMD_COORDINATE);
            ASSERT_GT(full.size(), 20u) << "language " << l << ", " << caption.name;
            EXPECT_EQ(MenuBarItemText(3), full) << "language " << l << ", " << caption.name;
        }
    }
    LanguageCommand(CMD_LANGUAGE_ENGLISH);
}

// The locale variables as a player's session sets them; put back at the end.
class ScopedLocale {
public:
    ScopedLocale(const char* lcAll, const char* lcMessages, const char* lang) {
        for (std::size_t k = 0; k < names.size(); ++k) {
            const char* old = std::getenv(names[k]);
            saved[k] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        Set(0, lcAll);
        Set(1, lcMessages);
        Set(2, lang);
    }
    ~ScopedLocale() {
        for (std::size_t k = 0; k < names.size(); ++k) Set(k, saved[k] ? saved[k]->c_str() : nullptr);
    }

private:
    static constexpr std::array<const char*, 3> names{"LC_ALL", "LC_MESSAGES", "LANG"};
    std::array<std::optional<std::string>, 3> saved;
    void Set(std::size_t k, const char* value) {
        if (value) {
            setenv(names[k], value, 1);
        } else {
            unsetenv(names[k]);
        }
    }
};

TEST(FirstLaunchDialog, OnlyALanguageButtonEndsIt) {
    SetLanguage(0);
    const ScopedLocale locale(nullptr, nullptr, "C");
    bool visibleAfterKeys = false;
    bool hadCloseButton = true;
    std::string title;
    int polls = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            if (++polls > 500) poll.stop();
            return;
        }
        poll.stop();
        title = dialog->windowTitle().toStdString();
        hadCloseButton = dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTest::keyClick(dialog, Qt::Key_Return);
        QTest::keyClick(dialog, Qt::Key_Enter);
        QTest::mouseClick(dialog, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));  // beside the buttons
        QApplication::processEvents();
        visibleAfterKeys = dialog->isVisible();
        std::vector<std::string> captions;
        QPushButton* german = nullptr;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            captions.push_back(button->text().toStdString());
            if (button->text() == QString::fromUtf8("German (Deutsch)")) german = button;
        }
        EXPECT_EQ(captions.size(), 4u);
        if (german != nullptr) {
            QTest::mouseClick(german, Qt::LeftButton);
        } else {
            dialog->done(0);
        }
    });
    poll.start();
    const int result = RunModalDialog(FirstLaunchLanguageQuestion(-1).Template(), FirstLaunchLanguageProc);
    EXPECT_EQ(title, "Language");
    EXPECT_FALSE(hadCloseButton);
    EXPECT_TRUE(visibleAfterKeys) << "Escape, Enter or a click beside the buttons ended the dialog";
    EXPECT_EQ(result, FIRST_LANGUAGE_BUTTON + 2);
    EXPECT_EQ(language, 2);
    EXPECT_EQ(GetText(1), "Spiel");
    // The tutorial offer that follows already has German buttons.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No").toStdString(), "&Nein");
    LanguageCommand(CMD_LANGUAGE_ENGLISH);
}

TEST(FirstLaunchDialog, ButtonsCarryTheFixedNames) {
    const LanguageQuestion question = FirstLaunchLanguageQuestion(-1);
    const DialogTemplate firstLaunchLanguageDialog = question.Template();
    ASSERT_EQ(firstLaunchLanguageDialog.controlCount, LANGUAGE_COUNT);
    const char* names[] = {"English", "Russian (Русский)", "German (Deutsch)", "French (Français)"};
    for (int k = 0; k < LANGUAGE_COUNT; ++k) {
        const DialogControl& c = firstLaunchLanguageDialog.controls[k];
        EXPECT_EQ(c.id, FIRST_LANGUAGE_BUTTON + k);
        EXPECT_EQ(c.kind, ControlKind::PushButton);  // nothing preselected: Enter chooses nothing
        EXPECT_STREQ(c.text, names[k]);
        // The Language menu names each language the same way.
        EXPECT_EQ(CommandCaption(CMD_LANGUAGE_ENGLISH + k), names[k]);
        if (k > 0) {
            EXPECT_GT(c.y, firstLaunchLanguageDialog.controls[k - 1].y);  // stacked
        }
    }
    EXPECT_EQ(firstLaunchLanguageDialog.frame, DialogFrame::CaptionNoClose);
}

// The system's language is preselected: the player who only presses Enter
// gets the language their desktop speaks.
TEST(FirstLaunchDialog, TheSystemsLanguageIsPreselected) {
    struct Case {
        const char *lcAll, *lcMessages, *lang;
        int expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", 2},
        {nullptr, nullptr, "ru_RU", 1},
        {nullptr, nullptr, "fr_CA.UTF-8@euro", 3},
        {nullptr, nullptr, "en_GB.UTF-8", 0},
        {nullptr, nullptr, "ja_JP.UTF-8", -1},
        {nullptr, nullptr, "C.UTF-8", -1},
        {nullptr, nullptr, "POSIX", -1},
        {nullptr, nullptr, nullptr, -1},
        {"fr_FR", nullptr, "de_DE", 3},
        {nullptr, "ru_RU", "de_DE", 1},
        {"", "", "DE_de", 2},
        {"C", nullptr, "de_DE", -1},
    };
    for (const Case& c : cases) {
        const ScopedLocale locale(c.lcAll, c.lcMessages, c.lang);
        EXPECT_EQ(SystemLanguage(), c.expected) << (c.lang ? c.lang : "(unset)");
        const LanguageQuestion question = FirstLaunchLanguageQuestion(SystemLanguage());
        for (int k = 0; k < LANGUAGE_COUNT; ++k)
            EXPECT_EQ(question.buttons[std::size_t(k)].kind,
                      k == c.expected ? ControlKind::DefaultButton : ControlKind::PushButton);
    }
}

TEST(FirstLaunchDialog, EnterTakesThePreselectedLanguage) {
    SetLanguage(0);
    const ScopedLocale locale(nullptr, nullptr, "de_DE.UTF-8");
    QTimer poll;
    poll.setInterval(10);
    int polls = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            if (++polls > 500) poll.stop();
            return;
        }
        poll.stop();
        QTest::keyClick(dialog, Qt::Key_Escape);  // still nothing
        QTest::keyClick(dialog, Qt::Key_Return);
        if (dialog->isVisible()) dialog->done(0);
    });
    poll.start();
    RunFirstLaunchLanguageDialog();
    EXPECT_EQ(language, 2);
    EXPECT_EQ(GetText(1), "Spiel");
    LanguageCommand(CMD_LANGUAGE_ENGLISH);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    savedArgc = argc;
    savedArgv = argv;
    // GoogleTest owns the environment it is given.
    ::testing::AddGlobalTestEnvironment(new DesktopEnvironment);
    return RUN_ALL_TESTS();
}
