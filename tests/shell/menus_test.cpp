// Menu captions per language, check marks, the coordinate item and the
// first-launch language dialog, on the real desktop layer (offscreen).
#include "shell/menus.h"
#include "field/game.h"
#include "view/board_view.h"

#include <gtest/gtest.h>

#include <algorithm>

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
#include "platform/menu_places.h"
#include "platform/platform.h"
#include "shell/access_keys.h"
#include "shell/first_launch.h"
#include "shell/menu_tree.h"
#include "tests/platform/quiet_handlers.h"
#include "view/layout.h"
#include "view/painter.h"
#include "view/tiles.h"
#include "view/view_state.h"
#include "view/window_fit.h"

namespace {

// Holds the arguments main received, after GoogleTest has taken out its own flags. An
// environment's SetUp takes no parameters, so the values reach StartPlatform through these two
// variables.
int savedArgc = 0;
char** savedArgv = nullptr;

// The desktop starts only when tests run, not when they are listed.
class DesktopEnvironment : public ::testing::Environment {
public:
    // The order matters: the platform has to run before a window exists, and the window before it
    // gets a menu bar. ASSERT_TRUE returns from SetUp at once, so no bar is built without a
    // window, and GoogleTest runs no test after a fatal failure here.
    void SetUp() override {
        StartPlatform(savedArgc, savedArgv);
        ASSERT_TRUE(CreateMainWindow("Kalventis", quietHandlers));
        BuildMenuBar(MenuTree().data(), int(MenuTree().size()));
        // The shipped language files, read from the source tree.
        gameDirectory = std::filesystem::path(KALVENTIS_SOURCE_DIR) / "data" / "";
    }
    void TearDown() override { StopPlatform(); }
};

// A separator is a row with neither a text id nor a fixed caption. A row with a fixed caption also
// has NO_TEXT, so testing the text id alone would take the language names and similar items for
// separators.
bool IsSeparator(const MenuRow& row) { return row.caption == NO_TEXT && row.fixedCaption == nullptr; }

// Every text a row names is a menu caption of the language files, named by
// one command or one menu title (an item in two menus shares its command);
// only the two frame commands without an item have texts and no item.
TEST(MenuRows, EachCaptionTextNamesOneItem) {
    std::map<TextId, std::set<int>> ownersOfText;  // command, or -1 - row for a menu title
    const std::vector<MenuEntry>& tree = MenuTree();
    const std::vector<MenuPlace> places = PlaceMenuEntries(tree.data(), int(tree.size()));
    // A fatal check, because the loop below uses each place's entry as an index into both menuRows
    // and the tree, which must run in step.
    ASSERT_EQ(places.size(), menuRows.size()) << "every row has its place in the bar";
    for (const MenuPlace& place : places) {
        const MenuRow& row = menuRows[std::size_t(place.entry)];
        EXPECT_FALSE(row.caption != NO_TEXT && row.fixedCaption != nullptr) << "row " << place.entry;
        if (row.caption == NO_TEXT) continue;
        // Text ids a row may name although they need not lie in the run from TEXT_MENU_GAME to
        // TEXT_MENU_ABOUT. A new menu text with an id outside that run has to be added here as
        // well, or the check below fails for its row.
        const TextId laterCaptions[] = {TEXT_HOW_TO_PLAY,
                                        TEXT_HINT_ITEM,
                                        TEXT_MENU_PAUSE,
                                        TEXT_MENU_HIGHLIGHT_WHOLE_BOX,
                                        TEXT_MENU_NO_GUESS_LEVELS,
                                        TEXT_MENU_STATISTICS,
                                        TEXT_MENU_NEIGHBOURHOOD_LENS,
                                        TEXT_MENU_TILE_64,
                                        TEXT_MENU_TILE_48,
                                        TEXT_MENU_FIT_TO_SCREEN};
        EXPECT_TRUE((row.caption >= TEXT_MENU_GAME && row.caption <= TEXT_MENU_ABOUT) ||
                    std::find(std::begin(laterCaptions), std::end(laterCaptions), row.caption) !=
                        std::end(laterCaptions))
            << row.caption;
        // Menu titles all have command 0, so each gets a negative number of its own: entry 0
        // becomes -1 and entry 4 becomes -5. Otherwise two titles naming the same text would look
        // like one owner. A command that stands in two menus goes into the set once and still
        // counts as one owner.
        ownersOfText[row.caption].insert(row.command != 0 ? row.command : -1 - place.entry);
        // Captions reach menu titles on the bar and one level below it.
        if (place.kind == MenuPlaceKind::OpensMenu && place.parent >= 0) {
            // The title's parent must have depth 0, that is, stand on the bar itself. A title
            // inside a menu of depth 1 may only have a fixed caption, since rows with NO_TEXT have
            // left the loop before this point.
            EXPECT_LT(menuRows[std::size_t(place.parent)].depth, 1) << row.caption;
        }
        // A tree entry can show a check mark exactly when its row has something to read the mark
        // from. A mismatch either way fails.
        EXPECT_EQ(tree[std::size_t(place.entry)].checkable, row.checked != nullptr) << row.caption;
    }
    // Without these rows the texts of the two frame commands would have no owner, and the loop
    // over the whole run of ids below would report a size of 0 for them.
    for (const MenuRow& row : commandsWithoutItem) {
        if (row.caption != NO_TEXT) ownersOfText[row.caption].insert(row.command);
    }
    // Indexing the map creates an empty set for a text that no row names, so a gap in the run
    // shows as size 0 and a text with two owners as size 2. Only 1 passes.
    for (TextId text = TEXT_MENU_GAME; text <= TEXT_MENU_ABOUT; ++text)
        EXPECT_EQ(ownersOfText[text].size(), 1u) << "TextId " << text;
    EXPECT_EQ(ownersOfText[TEXT_HOW_TO_PLAY], std::set<int>{CMD_HOW_TO_PLAY});
    EXPECT_EQ(ownersOfText[TEXT_MENU_FRAMES_6D], std::set<int>{CMD_FRAMES_6D});
    EXPECT_EQ(ownersOfText[TEXT_MENU_FRAMES_8D], std::set<int>{CMD_FRAMES_8D});
}

// The English word of each item, in bar order: a row that names the wrong
// text shows here.
TEST(MenuRows, EnglishCaptionsInBarOrder) {
    SetLanguage(0);
    // One string for each row of menuRows, in the same order, with an empty string where a
    // separator stands. Adding, moving or removing a row means changing this list at the same
    // position.
    const std::vector<std::string> english{"Game",
                                           "Start tutorial",
                                           "Basic tutorial",
                                           "Advanced tutorial",
                                           "Tips for pros",
                                           "",
                                           "Start level",
                                           "2D",
                                           "Easy",
                                           "Normal",
                                           "Hard",
                                           "3D",
                                           "Easy",
                                           "Normal",
                                           "Hard",
                                           "4D",
                                           "Easy",
                                           "Normal",
                                           "Hard",
                                           "5D",
                                           "Easy",
                                           "Normal",
                                           "Hard",
                                           "6D",
                                           "Easy",
                                           "Normal",
                                           "Hard",
                                           "Hall of Fame",
                                           "Statistics...",
                                           "Hint",
                                           "",
                                           "Restart level",
                                           "Load game",
                                           "Save game",
                                           "Pause",
                                           "",
                                           "Custom level...",
                                           "Experimental",
                                           "Road",
                                           "Tube",
                                           "Movie",
                                           "Flash animation",
                                           "Skyscraper",
                                           "7D",
                                           "8D",
                                           "9D",
                                           "10D (slow!)",
                                           "",
                                           "Exit",
                                           "Options",
                                           "Highlight possible bombs",
                                           "Highlight the whole neighbourhood",
                                           "Neighbourhood lens",
                                           "Levels without guessing",
                                           "Show frames around",
                                           "2D tables",
                                           "4D blocks",
                                           "",
                                           "Graphical style",
                                           "Handwriting",
                                           "Light grey",
                                           "Dark grey",
                                           "White cells",
                                           "Flash",
                                           "Greyscale",
                                           "Geographical",
                                           "Tile size",
                                           "Fit to screen",
                                           "",
                                           "64 pixels",
                                           "48 pixels",
                                           "32 pixels",
                                           "24 pixels",
                                           "16 pixels",
                                           "12 pixels",
                                           "8 pixels",
                                           "6 pixels",
                                           "4 pixels",
                                           "",
                                           "Language",
                                           "English",
                                           "Russian (Русский)",
                                           "German (Deutsch)",
                                           "French (Français)",
                                           "Help",
                                           "How to play",
                                           "Basic tutorial",
                                           "Advanced tutorial",
                                           "Tips for pros",
                                           "",
                                           "About",
                                           "Coordinates"};
    std::vector<std::string> shown;
    // The fixed caption is tried first, then the separator, and only then the text table, so
    // NO_TEXT never reaches GetText.
    for (const MenuRow& row : menuRows)
        shown.push_back(row.fixedCaption ? row.fixedCaption : IsSeparator(row) ? "" : GetText(row.caption));
    EXPECT_EQ(shown, english);
}

// Looks through the application's top-level widgets for a main window. It gives null when there is
// none, so callers check before using it; with several it would give the last one found.
QMainWindow* GameWindowForTests() {
    QMainWindow* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<QMainWindow*>(w)) window = main;
    }
    return window;
}

// The bar as the toolkit holds it, in tree order (the information item is
// not an action and is read through the platform).
std::vector<QAction*> ActionsInTreeOrder() {
    QMainWindow* window = GameWindowForTests();
    std::vector<QAction*> order;
    if (window == nullptr) return order;
    // A stack makes this a depth-first walk without recursion. Each list is pushed from back to
    // front so that its first action is popped first. With a bar of A and B, and x and y in A's
    // menu, the stack holds B, A; taking A pushes y, x; the result is A, x, y, B, the order of the
    // rows in menuRows.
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
    // Pairs rows and actions by counting through both lists together. The row of the coordinate
    // item is skipped without moving on in the actions, because the bar holds no action for it;
    // moving on there would shift every later pair by one.
    const std::vector<QAction*> actions = ActionsInTreeOrder();
    std::map<int, QAction*> byEntry;
    std::size_t next = 0;
    for (int i = 0; i < int(menuRows.size()); ++i) {
        if (menuRows[std::size_t(i)].command == CMD_COORDINATE) continue;
        // When the bar has too few actions, the remaining rows stay out of the map, but next goes
        // on counting. After the loop it is the number of actions the rows call for, so the check
        // below fails for too few and for too many.
        if (next < actions.size()) byEntry[i] = actions[next];
        ++next;
    }
    EXPECT_EQ(next, actions.size()) << "the bar does not hold the tree";
    return byEntry;
}

TEST(Menus, CaptionsFollowEveryLanguage) {
    // The action pointers are collected once, before the first switch. The test therefore also
    // relies on SwitchLanguage rewriting the existing actions and not building new ones.
    const std::map<int, QAction*> actions = ActionsByEntry();
    ASSERT_FALSE(actions.empty());
    // English comes last, so that the first switch is a real change from English and the tests
    // that follow find the bar in English again.
    for (int lang : {1, 2, 3, 0}) {
        SwitchLanguage(lang);
        ASSERT_EQ(language, lang);
        for (const auto& [i, action] : actions) {
            const MenuRow& row = menuRows[std::size_t(i)];
            if (IsSeparator(row)) continue;
            const std::string expected = row.fixedCaption ? row.fixedCaption : GetText(row.caption);
            // Compares the words alone, with the key mark taken out and doubled ampersands made
            // single. The next check compares the raw text, so it also covers which letter carries
            // the mark.
            EXPECT_EQ(CaptionAsShown(action->text().toStdString()), expected) << "language " << lang << ", row " << i;
            EXPECT_EQ(action->text().toStdString(), MenuCaptions()[std::size_t(i)]) << "language " << lang;
        }
        EXPECT_EQ(CommandCaption(CMD_COORDINATE), GetText(TEXT_MENU_COORDINATES));
        // The distance from TEXT_MENU_GAME is used as the position on the bar, so the ids of the
        // three titles must be consecutive and in bar order.
        for (TextId top : {TEXT_MENU_GAME, TEXT_MENU_OPTIONS, TEXT_MENU_HELP})
            EXPECT_EQ(MenuBarItemText(top - TEXT_MENU_GAME), GetText(top));
    }
}

// A menu's access keys: the first letter free in it, else a later word's,
// else any; compared without case, Cyrillic and accented letters too; a
// literal '&' doubled; a command of two menus keeps the key it has.
TEST(AccessKeys, EachCaptionTakesALetterNoCaptionBeforeItHas) {
    struct Case {
        std::vector<const char*> captions;
        // The offset of a key a caption already has from another menu, counted in the caption as
        // shown, or -1 for none. Cases may leave the list empty; the loop below fills it up with
        // -1.
        std::vector<int> keyOf;
        std::vector<std::string> marked;
    };
    // In the second case "Start Tutorial" takes S, so "Start Level" goes to its next word and
    // takes L. "Statistics..." has no later word and takes its next free letter, t;
    // "Experimental..." finds E used by "Exit" and takes x. In "x", "xx" and in "ab", "ba", "a b"
    // the last caption finds all its letters taken and stays without a key.
    const Case cases[] = {
        {{"Game", "Options", "Help"}, {}, {"&Game", "&Options", "&Help"}},
        {{"Start Tutorial", "Start Level", "Statistics...", nullptr, "Exit", "Experimental..."},
         {},
         {"&Start Tutorial", "Start &Level", "S&tatistics...", "", "&Exit", "E&xperimental..."}},
        {{"Spiel", "spiel", "SPIEL"}, {}, {"&Spiel", "s&piel", "SP&IEL"}},
        {{"Игра", "игры", "Ёлка", "ёж"}, {}, {"&Игра", "и&гры", "&Ёлка", "ё&ж"}},
        {{"Écran", "écrit", "Élan"}, {}, {"&Écran", "é&crit", "É&lan"}},
        {{"Save & load", "Sound"}, {}, {"&Save && load", "S&ound"}},
        {{"2D", "3D", "4D"}, {}, {"&2D", "&3D", "&4D"}},
        {{"…", "ab", "ba", "a b"}, {}, {"…", "&ab", "&ba", "a b"}},
        {{"x", "xx"}, {}, {"&x", "xx"}},
        // The T another menu gave Tutorial is kept, and taken first.
        {{"Tips", "Basic Tutorial"}, {-1, 6}, {"T&ips", "Basic &Tutorial"}},
    };
    for (const Case& c : cases) {
        // The cases are const, so the list is copied before it is brought to the length of the
        // captions. In the last case the 6 points at the T of "Basic Tutorial"; as that key is
        // reserved first, "Tips" has to take its i although it stands earlier.
        std::vector<int> keyOf = c.keyOf;
        keyOf.resize(c.captions.size(), -1);
        EXPECT_EQ(WithAccessKeys(c.captions, keyOf), c.marked) << c.captions[0];
    }
    EXPECT_EQ(AccessKeyOffset("Start &Level"), 6);
    // The offset counts in the caption as shown, where a doubled ampersand is one character.
    // "&&Save &x" is shown as "&Save x", and its x stands at 6, not at 8 as in the marked text.
    EXPECT_EQ(AccessKeyOffset("&&Save &x"), 6);
    EXPECT_EQ(AccessKeyOffset("none && here"), -1);
    EXPECT_EQ(CaptionAsShown("Save && &load"), "Save & load");
}

// In every language each menu's keys are different, every item but the
// coordinate item has one, and a command in two menus reads the same in
// both.
TEST(AccessKeys, EveryMenuOfEveryLanguageHasItsOwnKeys) {
    const std::vector<MenuEntry>& tree = MenuTree();
    const std::vector<MenuPlace> places = PlaceMenuEntries(tree.data(), int(tree.size()));
    for (Language lang = 0; lang < LANGUAGE_COUNT; ++lang) {
        SetLanguage(lang);
        const std::vector<std::string> captions = MenuCaptions();
        // Keys must differ only within one menu, so they are collected by parent. The titles on
        // the bar share one parent value and are compared with one another in the same way.
        std::map<int, std::set<std::string>> keysOfMenu;
        std::map<CommandId, std::string> captionOfCommand;
        for (const MenuPlace& place : places) {
            const std::string& marked = captions[std::size_t(place.entry)];
            if (place.kind == MenuPlaceKind::Separator || place.kind == MenuPlaceKind::InfoItem) {
                EXPECT_EQ(AccessKeyOffset(marked), -1) << marked;
                continue;
            }
            // The offset counts bytes of the UTF-8 text. The substring is cut there before it
            // becomes a QString, so that left(1) takes a whole character, Cyrillic and accented
            // letters included.
            const int at = AccessKeyOffset(marked);
            ASSERT_GE(at, 0) << "language " << lang << ": " << marked;
            // The key's character, as a small letter (the four languages'
            // capitals are one code point below or 32 below their small letters).
            QString key = QString::fromStdString(CaptionAsShown(marked).substr(std::size_t(at))).left(1).toLower();
            const CommandId command = menuRows[std::size_t(place.entry)].command;
            // emplace keeps the caption stored first and tells through its second value whether
            // this one is new. Titles all share command 0, hence the test for a nonzero command
            // below; without it the second title would be compared with the first.
            const auto [seen, first] = captionOfCommand.emplace(command, marked);
            if (command != 0 && !first) {
                EXPECT_EQ(seen->second, marked) << "language " << lang;
                continue;
            }
            EXPECT_TRUE(keysOfMenu[place.parent].insert(key.toStdString()).second)
                << "language " << lang << ": " << marked << " repeats a key of its menu";
        }
    }
    SetLanguage(0);
}

// Alt and a menu's key opens it on the desktop, in the languages whose keys
// the test can type.
TEST(AccessKeys, AltAndTheKeyOpensTheMenu) {
    QMainWindow* window = GameWindowForTests();
    ASSERT_NE(window, nullptr);
    for (int lang : {0, 2, 3}) {
        SwitchLanguage(lang);
        const std::vector<std::string> captions = MenuCaptions();
        const QList<QAction*> tops = window->menuBar()->actions();
        int top = 0;
        // Walks the rows to the three menu titles of the bar, known by depth 0 and command 0. The
        // variable top counts the titles found and is also the index of the matching action in
        // tops.
        for (std::size_t i = 0; i < menuRows.size() && top < 3; ++i) {
            if (menuRows[i].depth != 0 || menuRows[i].command != 0) continue;
            const std::string& marked = captions[i];
            // The key is taken as a single byte, which is right only for ASCII letters. This is
            // why Russian is not among the languages of the loop.
            const char key = CaptionAsShown(marked)[std::size_t(AccessKeyOffset(marked))];
            window->show();
            window->activateWindow();
            // The key press is sent only once the window is active, since activation arrives
            // through the event loop and not at the call. The wait ends after two seconds and then
            // fails the test.
            ASSERT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 2000));
            QTest::keyClick(window, key, Qt::AltModifier);
            QWidget* popup = QApplication::activePopupWidget();
            EXPECT_EQ(popup, tops.at(top)->menu()) << "language " << lang << ": Alt+" << key << " for " << marked;
            // An open menu would take the next key press itself, so it is closed before the next
            // title is tried.
            if (popup) popup->close();
            ++top;
        }
    }
    SwitchLanguage(0);
}

TEST(Menus, LanguageCommandsSwitchTheToolkitsOwnWords) {
    // Indexed by language number: 0 English, 1 Russian, 2 German, 3 French. Qt's translate returns
    // the source text when no translation is loaded, so after the switch back to English the plain
    // "&Yes" must return.
    const char* yes[] = {"&Yes", "&Да", "&Ja", "&Oui"};
    for (int lang : {1, 2, 3, 0}) {
        SwitchLanguage(lang);
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes").toStdString(), yes[lang]) << lang;
    }
}

std::string captionSeenByTutorial;
int tutorialRefreshes = 0;
// Stands in for the tutorial window's own refresh. It stores the caption as it is at the moment of
// the call, so the test can tell whether the captions were rewritten before or after the call.
void RecordTutorialRefresh() {
    ++tutorialRefreshes;
    captionSeenByTutorial = CommandCaption(CMD_BASIC_TUTORIAL);
}

TEST(Menus, LanguageSwitchRewritesTheOpenTutorialText) {
    tutorialRefreshes = 0;
    SwitchLanguage(2);
    EXPECT_EQ(tutorialRefreshes, 0);  // no tutorial window open: nothing to do
    // The hook is set for one switch only and cleared right after it. A pointer left in place
    // would make the language switches of later tests call the recorder.
    refreshTutorialText = RecordTutorialRefresh;
    SwitchLanguage(3);
    refreshTutorialText = nullptr;
    EXPECT_EQ(tutorialRefreshes, 1);
    // After the captions, with the new texts loaded.
    EXPECT_EQ(captionSeenByTutorial, GetText(6));
    // The literal proves that the text is the French one. Comparing with GetText alone would also
    // pass if neither the caption nor the loaded text had changed.
    EXPECT_EQ(captionSeenByTutorial, "Tutoriel de base");
}

// Rows without a command, the titles and separators, carry no mark and are left out. A command
// that stands in two menus gives one entry, because the map is keyed by command.
std::map<int, bool> AllMarks() {
    std::map<int, bool> marks;
    for (const MenuRow& row : menuRows)
        if (row.command != 0) marks[row.command] = IsCommandChecked(row.command);
    return marks;
}

// Reduces the marks to the ids that are set. Comparing this set with the expected one also catches
// a mark that should have gone out, which checking single commands would miss.
std::set<int> Marked() {
    std::set<int> marked;
    for (const auto& [id, on] : AllMarks()) {
        if (on) marked.insert(id);
    }
    return marked;
}

TEST(Menus, CheckMarksFollowTheState) {
    SetLanguage(2);
    // The tile choice is kept per number of dimensions. With a 4-D shape only the choice stored at
    // 4 may show, so 8 pixels is marked and the 16 pixels stored for 2-D is not; the second half
    // changes dimCount to 2 and expects the reverse.
    theGame.shape.dimCount = 4;
    theView.tileChoiceByDims[4] = 2;  // 8 pixels
    theView.tileChoiceByDims[2] = 4;  // 16 pixels
    tileStyle = 3;
    highlightPossibleBombs = false;
    showFrames2D = true;
    showFrames4D = false;
    // The values above are set directly, so no mark changes before this call. It has to set the
    // new marks and clear the old ones, the language mark included.
    UpdateMenuChecks();
    EXPECT_EQ(Marked(), (std::set<int>{CMD_TILE_SIZE_8, StyleCommand(StyleNamed("WHITECELLS")), CMD_FRAMES_2D,
                                       CMD_LANGUAGE_GERMAN}));

    // A 2-D level afterwards shows its own tile size.
    theGame.shape.dimCount = 2;
    tileStyle = 0;
    highlightPossibleBombs = true;
    showFrames2D = false;
    showFrames4D = true;
    UpdateMenuChecks();
    EXPECT_EQ(Marked(), (std::set<int>{CMD_TILE_SIZE_16, StyleCommand(StyleNamed("HANDWRITING")),
                                       CMD_HIGHLIGHT_POSSIBLE_BOMBS, CMD_FRAMES_4D, CMD_LANGUAGE_GERMAN}));
    // The position in this list is the number of the choice, from the smallest tile to the
    // largest: 0 is 4 pixels, 4 is 16 pixels, 8 is 64 pixels. The loop expects the item of the
    // current choice to be marked and the other eight to be clear.
    const std::array<int, TILE_SIZE_COUNT> itemOfChoice{CMD_TILE_SIZE_4,  CMD_TILE_SIZE_6,  CMD_TILE_SIZE_8,
                                                        CMD_TILE_SIZE_12, CMD_TILE_SIZE_16, CMD_TILE_SIZE_24,
                                                        CMD_TILE_SIZE_32, CMD_TILE_SIZE_48, CMD_TILE_SIZE_64};
    for (int choice = 0; choice < TILE_SIZE_COUNT; ++choice) {
        theView.tileChoiceByDims[2] = choice;
        UpdateMenuChecks();
        EXPECT_TRUE(IsCommandChecked(itemOfChoice[size_t(choice)])) << choice;
        for (const int other : itemOfChoice) {
            if (other != itemOfChoice[size_t(choice)]) {
                EXPECT_FALSE(IsCommandChecked(other)) << choice;
            }
        }
    }
    theView.tileChoiceByDims[2] = 4;
}

TEST(Menus, LanguageSwitchKeepsEveryOtherMark) {
    theGame.shape.dimCount = 3;
    theView.tileChoiceByDims[3] = 1;
    tileStyle = 6;
    highlightPossibleBombs = true;
    showFrames2D = false;
    showFrames4D = true;
    // Starting from Russian and ending with it makes each of the four switches below a real
    // change, and each language is the target once.
    SwitchLanguage(1);
    std::map<int, bool> before = AllMarks();
    EXPECT_TRUE(before[CMD_LANGUAGE_RUSSIAN]);
    for (int lang : {2, 3, 0, 1}) {
        SwitchLanguage(lang);
        std::map<int, bool> after = AllMarks();
        // The language marks are the ones that may change, so they are checked one by one and then
        // taken out of both maps before the rest is compared. The commands must be consecutive in
        // language order. From the second round on, erasing from before finds nothing and does no
        // harm.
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
    // The two counts are written straight into the view, so these cases test how the caption is
    // put together and not how neighbours are counted.
    int32_t closed;
    int32_t flagged;
    std::string expected;  // English
};

TEST(CoordinateItem, ShowsCoordinatesAndCounts) {
    SetLanguage(0);
    // Coordinates are shown counting from one, so {4, 2} reads "[5,3]". The counts appear only for
    // an open number: a closed cell with content 3 shows its coordinates alone. With nothing
    // closed the flags are left out too, so 0 closed and 2 flagged gives just "Bombs: 2"; with 2
    // closed and 1 flagged it is "Closed: 2+1 flagged".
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
        theGame.shape.dimCount = c.dims;
        // Resets the sizes the previous case left behind, so that dimensions this case does not
        // use have size 1. ComputeShape comes after the sizes and before CoordToIndex, so the
        // index belongs to the new field.
        theGame.shape.sizes.fill(1);
        for (std::size_t d = 0; d < c.sizes.size(); ++d) theGame.shape.sizes[d] = c.sizes[d];
        ComputeShape();
        // The hover is cleared first, and the case without a coordinate leaves it so. That case
        // then expects an empty caption in place of the previous cell's text.
        theView.hoveredCoord = NoCellCoord();
        theView.hoveredCell = NO_CELL;
        if (!c.coord.empty()) {
            theView.hoveredCoord.fill(0);
            for (std::size_t d = 0; d < c.coord.size(); ++d) theView.hoveredCoord[d] = c.coord[d];
            theView.hoveredCell = CoordToIndex(theView.hoveredCoord);
            theGame.state[std::size_t(theView.hoveredCell)] = c.cellState;
            theGame.content[std::size_t(theView.hoveredCell)] = c.cellContent;
        }
        theView.hoverClosed = c.closed;
        theView.hoverFlagged = c.flagged;
        // Cleared just before the update, so the last check shows that the update itself asked for
        // a redraw of the bar. Each case's caption differs from the one before, the empty one
        // included.
        theView.menuBarDirty = false;
        UpdateCoordinateItem();
        EXPECT_EQ(CommandCaption(CMD_COORDINATE), c.expected);
        EXPECT_TRUE(theView.menuBarDirty);
    }
}

TEST(CoordinateItem, CountsComeFromTheHoverPass) {
    SetLanguage(2);
    // An open 3 with two closed neighbours and one flag, the counts made by
    // the painter's hover pass.
    theGame.shape.dimCount = 2;
    theGame.shape.sizes.fill(1);
    theGame.shape.sizes[0] = 3;
    theGame.shape.sizes[1] = 3;
    ComputeShape();
    // The field is 3 x 3, so the cell at (1,1) has index 4 and the other eight are its neighbours.
    // Cell 0 is closed, cell 2 has a question mark and also counts as closed, and cell 8 has a
    // flag: hence "2+1".
    theGame.state.assign(9, STATE_OPENED);
    theGame.content.assign(9, 1);
    theGame.content[4] = 3;
    theGame.state[0] = 0;
    theGame.state[2] = STATE_QUESTION;
    theGame.state[8] = STATE_FLAG;
    theView.hoveredCoord = NoCellCoord();
    theView.hoveredCoord.fill(0);
    theView.hoveredCoord[0] = 1;
    theView.hoveredCoord[1] = 1;
    theView.hoveredCell = 4;
    // Makes the closed and flagged counts from the cells around the hovered one; the caption
    // function only reads them. Without this call it would show the counts of the test before.
    UpdateHover();
    EXPECT_EQ(CoordinateItemText(), "[2,2]  " + GetText(TEXT_BOMBS_WORD) + " 3  " + GetText(TEXT_CLOSED_AROUND) +
                                        " 2+1 " + GetText(TEXT_FLAGGED_AROUND));
    // The check above builds the text from the same words the function uses. This literal fixes
    // the result, including the colons, which belong to the language texts.
    EXPECT_EQ(CoordinateItemText(), "[2,2]  Bomben: 3  Verdeckt: 2+1 markiert");
    // The hover pass leaves the cell out of range: nothing to show.
    theView.hoveredCell = 9;
    EXPECT_EQ(CoordinateItemText(), "");
}

// compare stops at the end of a text that is shorter than the prefix and reports a difference, so
// such a text gives false and no read goes past its end.
bool StartsWithBytes(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

TEST(CoordinateItem, StaysVisibleInANarrowWindow) {
    SwitchLanguage(1);
    // The window is sized and shown, and its events are handled, before the caption is set, so
    // that the bar has its real width when the text is fitted into it.
    SetMainWindowSize(480, 300);
    ShowMainWindow();
    QApplication::processEvents();
    // Ten coordinates, a two-digit number and two five-digit counts in Russian make a caption far
    // too long for a window 480 wide, which forces the shortening this test is about.
    theGame.shape.dimCount = 10;
    theGame.shape.sizes.fill(3);
    ComputeShape();
    theView.hoveredCoord.fill(2);
    theView.hoveredCell = CoordToIndex(theView.hoveredCoord);
    theGame.state[std::size_t(theView.hoveredCell)] = STATE_OPENED;
    theGame.content[std::size_t(theView.hoveredCell)] = 12;
    theView.hoverClosed = 30000;
    theView.hoverFlagged = 12000;
    UpdateCoordinateItem();
    RedrawMenuBar();
    QApplication::processEvents();
    const std::string full = CommandCaption(CMD_COORDINATE);
    // Position 3 on the bar is the coordinate item, after the three menus at 0 to 2.
    const std::string shown = MenuBarItemText(3);
    ASSERT_FALSE(shown.empty()) << "the coordinate item left the bar";
    const std::string ellipsis = "\xE2\x80\xA6";
    ASSERT_GT(shown.size(), ellipsis.size());
    // The shown text may be at most two bytes longer than the full one, as the ellipsis takes
    // three bytes. This means that at least one byte of the caption was dropped for it.
    EXPECT_TRUE(shown.size() < full.size() + ellipsis.size());
    EXPECT_EQ(shown.substr(shown.size() - ellipsis.size()), ellipsis);
    const std::string kept = shown.substr(0, shown.size() - ellipsis.size());
    EXPECT_TRUE(StartsWithBytes(full, kept)) << shown;
    // A whole number of characters: the next byte of the full text starts one.
    ASSERT_LT(kept.size(), full.size());
    // In UTF-8 the second and later bytes of a character have 10 as their top two bits. If the
    // first dropped byte were one of these, the cut would have gone through a character, for
    // example between the two bytes of a Cyrillic letter.
    EXPECT_NE(static_cast<unsigned char>(full[kept.size()]) & 0xC0, 0x80);
    // A short caption is shown whole.
    theView.hoveredCell = NO_CELL;
    theView.hoveredCoord = NoCellCoord();
    theGame.shape.dimCount = 2;
    theGame.shape.sizes.fill(1);
    theGame.shape.sizes[0] = 4;
    theGame.shape.sizes[1] = 4;
    ComputeShape();
    theView.hoveredCoord.fill(0);
    theView.hoveredCell = 0;
    UpdateCoordinateItem();
    RedrawMenuBar();
    QApplication::processEvents();
    EXPECT_EQ(MenuBarItemText(3), "[1,1]");
}

// A hover on the last cell of a field (its widest coordinates), an open
// number with these counts around it.
void HoverOpenNumber(const std::vector<int32_t>& sizes, int32_t number, int32_t closed, int32_t flagged) {
    // Rebuilds the shape first, then takes the highest coordinate in each dimension: {6, 200}
    // hovers index (5, 199), shown as [6,200]. The counts are set directly, not by the hover pass.
    // The function updates the caption only; redrawing the bar is left to the caller.
    theGame.shape.dimCount = int32_t(sizes.size());
    theGame.shape.sizes.fill(1);
    for (std::size_t d = 0; d < sizes.size(); ++d) theGame.shape.sizes[d] = sizes[d];
    ComputeShape();
    theView.hoveredCoord.fill(0);
    for (std::size_t d = 0; d < sizes.size(); ++d) theView.hoveredCoord[d] = sizes[d] - 1;
    theView.hoveredCell = CoordToIndex(theView.hoveredCoord);
    theGame.state[std::size_t(theView.hoveredCell)] = STATE_OPENED;
    theGame.content[std::size_t(theView.hoveredCell)] = CellContent(number);
    theView.hoverClosed = closed;
    theView.hoverFlagged = flagged;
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
        // A function and not a finished text, because the caption is made of words of the current
        // language and has to be built again after each switch.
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
        SwitchLanguage(l);
        for (const Caption& caption : captions) {
            caption.show();
            RedrawMenuBar();
            QApplication::processEvents();
            const std::string full = CommandCaption(CMD_COORDINATE);
            // Guards the comparison that follows, which would also hold if both texts were empty
            // or very short. The length is in bytes.
            ASSERT_GT(full.size(), 20u) << "language " << l << ", " << caption.name;
            // The bar shows a caption that does not fit with an ellipsis at its end, so equality
            // means that nothing was cut off.
            EXPECT_EQ(MenuBarItemText(3), full) << "language " << l << ", " << caption.name;
        }
    }
    SwitchLanguage(0);
}

// The locale variables as a player's session sets them; put back at the end.
class ScopedLocale {
public:
    // A null argument leaves that variable unset, while an empty string sets it to empty;
    // SystemLanguage is tested with both. All three old values are stored before the first one is
    // changed.
    ScopedLocale(const char* lcAll, const char* lcMessages, const char* lang) {
        for (std::size_t k = 0; k < names.size(); ++k) {
            const char* old = std::getenv(names[k]);
            // The value is copied into a string, because the pointer from getenv may no longer be
            // valid after the setenv or unsetenv calls that follow. An empty optional records that
            // the variable was not set at all.
            saved[k] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        Set(0, lcAll);
        Set(1, lcMessages);
        Set(2, lang);
    }
    ~ScopedLocale() {
        // Puts the old values back when the scope ends, also when a fatal check leaves the test
        // early. A variable that had been unset is removed again and not set to an empty text.
        for (std::size_t k = 0; k < names.size(); ++k) Set(k, saved[k] ? saved[k]->c_str() : nullptr);
    }

private:
    // The order matters: the constructor addresses the variables as 0, 1 and 2.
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
    // These two start with the values that fail the checks at the end. If the timer never meets
    // the dialog, the test cannot pass by accident.
    bool visibleAfterKeys = false;
    bool hadCloseButton = true;
    std::string title;
    int polls = 0;
    QTimer poll;
    poll.setInterval(10);
    // RunModalDialog returns only when the dialog has ended, so the test has to act from inside
    // the dialog's own event loop. The timer looks every 10 ms for the modal dialog and gives up
    // after about 500 tries, some five seconds.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            if (++polls > 500) poll.stop();
            return;
        }
        // Stopped before any input is sent, because processEvents below would otherwise let the
        // timer fire again and start the same steps inside this one.
        poll.stop();
        title = dialog->windowTitle().toStdString();
        hadCloseButton = dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTest::keyClick(dialog, Qt::Key_Return);
        QTest::keyClick(dialog, Qt::Key_Enter);
        QTest::mouseClick(dialog, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));  // beside the buttons
        QApplication::processEvents();
        // Recorded after the three keys, the click beside the buttons and the events they caused
        // have been handled, but before a language button is pressed.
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
            // Without the German button nothing else would end the dialog and the test would hang;
            // the checks on the result then report the failure.
            dialog->done(0);
        }
    });
    poll.start();
    // With -1 no language is preselected. The temporary question lives until the whole statement
    // is done, thus for as long as the dialog runs.
    const int result = RunModalDialog(FirstLaunchLanguageQuestion(-1).Template(), FirstLaunchLanguageProc);
    EXPECT_EQ(title, "Language");
    EXPECT_FALSE(hadCloseButton);
    EXPECT_TRUE(visibleAfterKeys) << "Escape, Enter or a click beside the buttons ended the dialog";
    // The dialog's result is the id of the button pressed, and the ids follow the language
    // numbers, so German is the first id plus 2. The checks after it show that the button also
    // switched the language.
    EXPECT_EQ(result, FIRST_LANGUAGE_BUTTON + 2);
    EXPECT_EQ(language, 2);
    EXPECT_EQ(GetText(1), "Spiel");
    // The tutorial offer that follows already has German buttons.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No").toStdString(), "&Nein");
    SwitchLanguage(0);
}

TEST(FirstLaunchDialog, ButtonsCarryTheFixedNames) {
    const LanguageQuestion question = FirstLaunchLanguageQuestion(-1);
    const DialogTemplate firstLaunchLanguageDialog = question.Template();
    // Fatal, because the loop reads one control for each language and would run past the end of a
    // shorter list.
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
    // LC_ALL goes before LC_MESSAGES, and that before LANG. An empty value counts as not set, but
    // "C" in LC_ALL decides the matter: the result is -1 although LANG says German. Only the
    // language part counts, in either case of letters, so "fr_CA.UTF-8@euro" gives 3 and "DE_de"
    // gives 2. A language the game does not have gives -1.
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
        // Made anew in each round, so every case starts from the real environment and not from the
        // variables of the case before.
        const ScopedLocale locale(c.lcAll, c.lcMessages, c.lang);
        EXPECT_EQ(SystemLanguage(), c.expected) << (c.lang ? c.lang : "(unset)");
        const LanguageQuestion question = FirstLaunchLanguageQuestion(SystemLanguage());
        // At most one button is the default. An expected value of -1 equals no k, so then all the
        // buttons are plain and Enter has nothing to press.
        for (int k = 0; k < LANGUAGE_COUNT; ++k)
            EXPECT_EQ(question.buttons[std::size_t(k)].kind,
                      k == c.expected ? ControlKind::DefaultButton : ControlKind::PushButton);
    }
}

TEST(FirstLaunchDialog, EnterTakesThePreselectedLanguage) {
    // Starts from English, so the German found at the end can only come from the dialog.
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
        // Return should have ended the dialog by now. If it did not, closing it here keeps the
        // test from hanging, and the language checks below fail.
        if (dialog->isVisible()) dialog->done(0);
    });
    poll.start();
    // Unlike the first dialog test, this one passes no language in: the preselection has to come
    // from the locale variables set above.
    RunFirstLaunchLanguageDialog();
    EXPECT_EQ(language, 2);
    EXPECT_EQ(GetText(1), "Spiel");
    SwitchLanguage(0);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Saved only after GoogleTest has removed its own flags from the arguments, so the platform is
    // started with what is left. This has to happen before RUN_ALL_TESTS, which calls the
    // environment's SetUp.
    savedArgc = argc;
    savedArgv = argv;
    // GoogleTest owns the environment it is given.
    ::testing::AddGlobalTestEnvironment(new DesktopEnvironment);
    return RUN_ALL_TESTS();
}
