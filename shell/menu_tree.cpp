/*
 * Builds the table that defines the menu bar and turns it into captions and a platform tree. Small
 * handlers and check functions come first, then builders that pack them into MenuRow values, then
 * the tables themselves. A chosen command goes through FindCommand to its row, whose run function
 * receives that row and reads the value in it, so one handler can serve many items. MenuCaptions
 * and MenuTree walk the same table by index, so their results stay parallel to menuRows. Options,
 * styles and the language live in the settings; the check functions read them afresh on each call.
 */
#include "shell/menu_tree.h"

#include <map>
#include <string>

#include "common/text_table.h"
#include "field/game.h"
#include "field/game_end.h"
#include "field/level.h"
#include "persist/extra_options.h"
#include "persist/high_scores.h"
#include "persist/saved_game.h"
#include "persist/settings.h"
#include "platform/menu_places.h"
#include "shell/access_keys.h"
#include "shell/custom_level.h"
#include "shell/file_dialogs.h"
#include "shell/hint.h"
#include "shell/main_window.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/statistics_dialog.h"
#include "shell/tutorial.h"
#include "view/layout.h"
#include "view/tile_table.h"

namespace {

// ---------------------------------------------------------------- what the commands do

template <void (*action)()>
void Run(const MenuRow&) {
    // The action is a template argument, so each instance is a plain function that fits MenuRun,
    // and functions without parameters can stand in the table directly.
    action();
}

// The level is found by the row's command, not its value; a command without a built-in level does
// nothing.
void StartBuiltInLevel(const MenuRow& row) {
    if (const LevelSpec* spec = LevelForCommand(row.command)) CreateLevel(*spec);
}

// The value is the first step of a course, so the three tutorial items differ only in that number.
void StartTutorialAt(const MenuRow& row) { StartTutorial(row.value); }

// Zero counts as off and any other value as on, so a stored 3 becomes 0 and a stored 0 becomes 1.
// The marks are refreshed after the change because the check functions read the stored value.
void ToggleOption(const MenuRow& row) {
    SetOptionValue(row.value, OptionValue(row.value) == 0);
    UpdateMenuChecks();
}
bool OptionIsOn(const MenuRow& row) { return OptionValue(row.value) != 0; }

// The same for a flag of the extension file.
void ToggleExtraOption(const MenuRow& row) {
    // The row keeps its value as a plain int, so the flag is cast back to its enum before use;
    // ExtraOptionIsOn does the same.
    const auto option = ExtraOption(row.value);
    SetExtraFlag(option, !ExtraFlag(option));
    UpdateMenuChecks();
}
bool ExtraOptionIsOn(const MenuRow& row) { return ExtraFlag(ExtraOption(row.value)); }
// From the next level on: the rules deal the levels, so they hold a copy.
void ToggleNoGuessLevels(const MenuRow& row) {
    // The flag must be flipped first: the copy is read back from it, and in the other order
    // noGuessLevels would hold the previous setting.
    ToggleExtraOption(row);
    noGuessLevels = ExtraFlag(EXTRA_NO_GUESS_LEVELS);
}

// The styles share one option, so storing a new number both sets this style and unsets the last
// one. UpdateMenuChecks then moves the mark, as StyleIsChosen compares each row with that option.
void ChooseStyle(const MenuRow& row) {
    SetOptionValue(OPTION_TILE_STYLE, row.value);
    UpdateMenuChecks();
}
bool StyleIsChosen(const MenuRow& row) { return OptionValue(OPTION_TILE_STYLE) == row.value; }

void ChooseTileSize(const MenuRow& row) { TileSizeCommand(row.value); }
// The size in force: a hand-edited settings value outside the sizes is
// shown as the size the board actually uses.
bool TileSizeIsChosen(const MenuRow& row) { return CurrentTileChoice() == row.value; }

// No refresh of the marks is needed here: SwitchLanguage rewrites the captions, and that ends with
// UpdateMenuChecks.
void ChooseLanguage(const MenuRow& row) { SwitchLanguage(row.value); }

// P does the same from the keyboard (a bare letter is no menu key on every
// desktop, so the item names none).
void TogglePause() { PauseGame(!theGame.paused); }

// Reads the game itself, not a stored option, so a pause made from the keyboard counts too once
// the marks are next updated.
bool PauseIsOn(const MenuRow&) { return theGame.paused; }
bool LanguageIsChosen(const MenuRow& row) { return OptionValue(OPTION_LANGUAGE) == row.value; }

// ---------------------------------------------------------------- row builders

// The depth of a command that no menu item sends.
constexpr int WITHOUT_ITEM = -1;

// With command 0 and no run function the row can never be dispatched; the rows after it that are
// one deeper become its entries.
MenuRow Menu(int depth, TextId caption) { return {depth, caption}; }
// The fixed caption is the last field of MenuRow, so the defaults before it have to be spelled out
// in order. A field added to the struct ahead of it needs its place here too.
MenuRow FixedMenu(int depth, const char* caption) { return {depth, NO_TEXT, 0, nullptr, 0, nullptr, nullptr, caption}; }
// A row with neither a text id nor a fixed caption is what MenuCaptions and MenuTree recognise as
// a separator.
MenuRow Separator(int depth) { return {depth, NO_TEXT}; }
// A null run is allowed: the item then shows on the bar, but FindCommand passes over it.
MenuRow Item(int depth, TextId caption, CommandId command, MenuRun run, int value = 0) {
    return {depth, caption, command, run, value};
}
// Takes the row by value and hands it back, so it can wrap the result of another builder inside
// the table. Only the pointer is stored, so the shortcut text must live as long as the row; the
// table passes literals.
MenuRow Keyed(MenuRow row, const char* shortcut) {
    row.shortcut = shortcut;
    return row;
}
// The option number goes into the row's value, where ToggleOption and OptionIsOn both find it.
MenuRow Toggle(int depth, TextId caption, CommandId command, int option) {
    return {depth, caption, command, ToggleOption, option, OptionIsOn};
}
MenuRow ExtraToggle(int depth, TextId caption, CommandId command, ExtraOption option) {
    return {depth, caption, command, ToggleExtraOption, option, ExtraOptionIsOn};
}
// The general form of a row with a mark. The value serves run as what to choose and checked as
// what to compare with, so it must mean the same to both.
MenuRow Choice(int depth, TextId caption, CommandId command, MenuRun run, MenuCheck checked, int value) {
    return {depth, caption, command, run, value, checked};
}
// One item per row of the tile-style table, in its order.
std::vector<MenuRow> StyleItems() {
    std::vector<MenuRow> rows;
    // The style number is at once the index into the table, the argument that gives the command
    // and the row's value, so a style added to the table gets its item without a change here.
    for (TileStyle style = 0; style < TILE_STYLE_COUNT; ++style)
        rows.push_back(Choice(2, tileStyleInfo[std::size_t(style)].caption, StyleCommand(style), ChooseStyle,
                              StyleIsChosen, style));
    return rows;
}
// The value is the size's index, not its pixels: the 24-pixel item carries 5.
MenuRow TileSize(TextId caption, CommandId command, TileSizeChoice choice) {
    return Choice(2, caption, command, ChooseTileSize, TileSizeIsChosen, choice);
}
MenuRow LanguageItem(CommandId command, Language language) {
    // The text id stays NO_TEXT, which makes ApplyMenuCaptions skip the row, so a language's own
    // name is not rewritten when the language changes. The language number indexes languageTable
    // and must lie within it.
    MenuRow row = Choice(2, NO_TEXT, command, ChooseLanguage, LanguageIsChosen, language);
    row.fixedCaption = languageTable[std::size_t(language)].caption;
    return row;
}
// No value is passed, because StartBuiltInLevel looks the level up by command.
MenuRow Level(int depth, TextId caption, CommandId command) { return Item(depth, caption, command, StartBuiltInLevel); }

// The rows of the parts, one part after the other.
std::vector<MenuRow> Joined(std::initializer_list<std::vector<MenuRow>> parts) {
    // Elements of an initializer list are const, so the rows are copied into the result, not
    // moved.
    std::vector<MenuRow> rows;
    for (const std::vector<MenuRow>& part : parts) rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}

}  // namespace

// clang-format off
const std::vector<MenuRow> menuRows = Joined({{
    Menu(0, TEXT_MENU_GAME),
        Menu(1, TEXT_MENU_START_TUTORIAL),
            Item(2, TEXT_MENU_BASIC_TUTORIAL, CMD_BASIC_TUTORIAL, StartTutorialAt, BASIC_TUTORIAL_STEP),
            Item(2, TEXT_MENU_ADVANCED_TUTORIAL, CMD_ADVANCED_TUTORIAL, StartTutorialAt, ADVANCED_TUTORIAL_STEP),
            Item(2, TEXT_MENU_TIPS_FOR_PROS, CMD_TIPS_FOR_PROS, StartTutorialAt, TIPS_FOR_PROS_STEP),
        Separator(1),
        Menu(1, TEXT_MENU_START_LEVEL),
            FixedMenu(2, "2D"),
                Level(3, TEXT_MENU_2D_EASY, CMD_LEVEL_2D_EASY),
                Level(3, TEXT_MENU_2D_NORMAL, CMD_LEVEL_2D_NORMAL),
                Level(3, TEXT_MENU_2D_HARD, CMD_LEVEL_2D_HARD),
            FixedMenu(2, "3D"),
                Level(3, TEXT_MENU_3D_EASY, CMD_LEVEL_3D_EASY),
                Level(3, TEXT_MENU_3D_NORMAL, CMD_LEVEL_3D_NORMAL),
                Level(3, TEXT_MENU_3D_HARD, CMD_LEVEL_3D_HARD),
            FixedMenu(2, "4D"),
                Level(3, TEXT_MENU_4D_EASY, CMD_LEVEL_4D_EASY),
                Level(3, TEXT_MENU_4D_NORMAL, CMD_LEVEL_4D_NORMAL),
                Level(3, TEXT_MENU_4D_HARD, CMD_LEVEL_4D_HARD),
            FixedMenu(2, "5D"),
                Level(3, TEXT_MENU_5D_EASY, CMD_LEVEL_5D_EASY),
                Level(3, TEXT_MENU_5D_NORMAL, CMD_LEVEL_5D_NORMAL),
                Level(3, TEXT_MENU_5D_HARD, CMD_LEVEL_5D_HARD),
            FixedMenu(2, "6D"),
                Level(3, TEXT_MENU_6D_EASY, CMD_LEVEL_6D_EASY),
                Level(3, TEXT_MENU_6D_NORMAL, CMD_LEVEL_6D_NORMAL),
                Level(3, TEXT_MENU_6D_HARD, CMD_LEVEL_6D_HARD),
        Item(1, TEXT_MENU_HALL_OF_FAME, CMD_HALL_OF_FAME, Run<ShowHallOfFame>),
        Item(1, TEXT_MENU_STATISTICS, CMD_STATISTICS, Run<ShowStatisticsWindow>),
        Keyed(Item(1, TEXT_HINT_ITEM, CMD_HINT, Run<HintCommand>), "H"),
        Separator(1),
        Keyed(Item(1, TEXT_MENU_RESTART_LEVEL, CMD_RESTART_LEVEL, Run<RestartLevel>), "F2"),
        Keyed(Item(1, TEXT_MENU_LOAD_GAME, CMD_LOAD_GAME, Run<LoadGameCommand>), "Ctrl+O"),
        Keyed(Item(1, TEXT_MENU_SAVE_GAME, CMD_SAVE_GAME, Run<SaveGameCommand>), "Ctrl+S"),
        Choice(1, TEXT_MENU_PAUSE, CMD_PAUSE, Run<TogglePause>, PauseIsOn, 0),
        Separator(1),
        Item(1, TEXT_MENU_CUSTOM_LEVEL, CMD_CUSTOM_LEVEL, Run<RunCustomLevelDialog>),
        Menu(1, TEXT_MENU_EXPERIMENTAL),
            Level(2, TEXT_MENU_ROAD, CMD_LEVEL_ROAD),
            Level(2, TEXT_MENU_TUBE, CMD_LEVEL_TUBE),
            Level(2, TEXT_MENU_MOVIE, CMD_LEVEL_MOVIE),
            Level(2, TEXT_MENU_FLASH_ANIMATION, CMD_LEVEL_FLASH_ANIMATION),
            Level(2, TEXT_MENU_SKYSCRAPER, CMD_LEVEL_SKYSCRAPER),
            Level(2, TEXT_MENU_7D, CMD_LEVEL_7D),
            Level(2, TEXT_MENU_8D, CMD_LEVEL_8D),
            Level(2, TEXT_MENU_9D, CMD_LEVEL_9D),
            Level(2, TEXT_MENU_10D, CMD_LEVEL_10D),
        Separator(1),
        Keyed(Item(1, TEXT_MENU_EXIT, CMD_EXIT, Run<HandleCloseRequest>), "Ctrl+Q"),
    Menu(0, TEXT_MENU_OPTIONS),
        Toggle(1, TEXT_MENU_HIGHLIGHT_POSSIBLE_BOMBS, CMD_HIGHLIGHT_POSSIBLE_BOMBS, OPTION_HIGHLIGHT_POSSIBLE_BOMBS),
        ExtraToggle(1, TEXT_MENU_HIGHLIGHT_WHOLE_BOX, CMD_HIGHLIGHT_WHOLE_BOX, EXTRA_HIGHLIGHT_WHOLE_BOX),
        // L does the same from the keyboard (a bare letter is no menu key on every desktop).
        ExtraToggle(1, TEXT_MENU_NEIGHBOURHOOD_LENS, CMD_NEIGHBOURHOOD_LENS, EXTRA_NEIGHBOURHOOD_LENS),
        Choice(1, TEXT_MENU_NO_GUESS_LEVELS, CMD_NO_GUESS_LEVELS, ToggleNoGuessLevels, ExtraOptionIsOn, EXTRA_NO_GUESS_LEVELS),
        Menu(1, TEXT_MENU_SHOW_FRAMES),
            Toggle(2, TEXT_MENU_FRAMES_2D, CMD_FRAMES_2D, OPTION_SHOW_FRAMES_2D),
            Toggle(2, TEXT_MENU_FRAMES_4D, CMD_FRAMES_4D, OPTION_SHOW_FRAMES_4D),
        Separator(1),
        Menu(1, TEXT_MENU_GRAPHICAL_STYLE),
    },
    StyleItems(),  // from the tile-style table
    {
        Menu(1, TEXT_MENU_TILE_SIZE),
            Keyed(Item(2, TEXT_MENU_FIT_TO_SCREEN, CMD_FIT_TO_SCREEN, Run<FitTileSizeToScreen>), "Ctrl+0"),
            Separator(2),
            TileSize(TEXT_MENU_TILE_64, CMD_TILE_SIZE_64, 8),
            TileSize(TEXT_MENU_TILE_48, CMD_TILE_SIZE_48, 7),
            TileSize(TEXT_MENU_TILE_32, CMD_TILE_SIZE_32, 6),
            TileSize(TEXT_MENU_TILE_24, CMD_TILE_SIZE_24, 5),
            TileSize(TEXT_MENU_TILE_16, CMD_TILE_SIZE_16, 4),
            TileSize(TEXT_MENU_TILE_12, CMD_TILE_SIZE_12, 3),
            TileSize(TEXT_MENU_TILE_8, CMD_TILE_SIZE_8, 2),
            TileSize(TEXT_MENU_TILE_6, CMD_TILE_SIZE_6, 1),
            TileSize(TEXT_MENU_TILE_4, CMD_TILE_SIZE_4, 0),
        Separator(1),
        Menu(1, TEXT_MENU_LANGUAGE),
            LanguageItem(CMD_LANGUAGE_ENGLISH, 0),
            LanguageItem(CMD_LANGUAGE_RUSSIAN, 1),
            LanguageItem(CMD_LANGUAGE_GERMAN, 2),
            LanguageItem(CMD_LANGUAGE_FRENCH, 3),
    Menu(0, TEXT_MENU_HELP),
        Keyed(Item(1, TEXT_HOW_TO_PLAY, CMD_HOW_TO_PLAY, Run<ShowHowToPlay>), "F1"),
        Item(1, TEXT_MENU_BASIC_TUTORIAL, CMD_BASIC_TUTORIAL, StartTutorialAt, BASIC_TUTORIAL_STEP),
        Item(1, TEXT_MENU_ADVANCED_TUTORIAL, CMD_ADVANCED_TUTORIAL, StartTutorialAt, ADVANCED_TUTORIAL_STEP),
        Item(1, TEXT_MENU_TIPS_FOR_PROS, CMD_TIPS_FOR_PROS, StartTutorialAt, TIPS_FOR_PROS_STEP),
        Separator(1),
        Item(1, TEXT_MENU_ABOUT, CMD_ABOUT, Run<ShowAboutDialog>),
    // The first command on the bar: the cell under the pointer. A click on
    // it does nothing.
    Item(0, TEXT_MENU_COORDINATES, CMD_COORDINATE, nullptr),
}});

// These rows are kept out of menuRows because that table's indexes are positions in the menu tree.
// FindCommand and UpdateMenuChecks go through both tables.
const std::vector<MenuRow> commandsWithoutItem{
    Toggle(WITHOUT_ITEM, TEXT_MENU_FRAMES_6D, CMD_FRAMES_6D, OPTION_SHOW_FRAMES_6D),
    Toggle(WITHOUT_ITEM, TEXT_MENU_FRAMES_8D, CMD_FRAMES_8D, OPTION_SHOW_FRAMES_8D),
    Item(WITHOUT_ITEM, NO_TEXT, CMD_TOGGLE_EDITOR, Run<ToggleEditorCommand>),
};
// clang-format on

const MenuRow* FindCommand(CommandId command) {
    // The bar's rows are searched first and the first match wins. Rows without a run function are
    // passed over, so command 0, which titles and separators share, finds nothing. The pointer
    // leads into a constant table and stays valid while the program runs.
    for (const std::vector<MenuRow>* rows : {&menuRows, &commandsWithoutItem})
        for (const MenuRow& row : *rows)
            if (row.command == command && row.run != nullptr) return &row;
    return nullptr;
}

std::vector<std::string> MenuCaptions() {
    // The captions are gathered without marks first, because access keys are shared out per menu
    // and need all of a menu's texts together.
    std::vector<std::string> plain;
    std::vector<MenuEntry> entries;
    for (const MenuRow& row : menuRows) {
        const bool separator = row.caption == NO_TEXT && row.fixedCaption == nullptr;
        // A fixed caption takes precedence over the text id; a separator gets an empty string to
        // keep the indexes parallel.
        plain.push_back(separator ? std::string() : row.fixedCaption ? row.fixedCaption : GetText(row.caption));
        entries.push_back({row.depth, nullptr, row.command, false});
    }
    // Pointed into once plain is whole, so its strings stay where they are.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (menuRows[i].caption != NO_TEXT || menuRows[i].fixedCaption != nullptr)
            entries[i].caption = plain[i].c_str();
    // Each menu's entries, menus in the order they open (the bar first, a
    // menu before the menus inside it).
    std::map<int, std::vector<int>> menus;
    // Menus are grouped by the row number of their title, with a negative number for the bar. The
    // map runs in ascending order and a title's row precedes the rows inside it, which gives the
    // order described above. Info items are left out and keep their plain caption.
    for (const MenuPlace& place : PlaceMenuEntries(entries.data(), int(entries.size())))
        if (place.kind != MenuPlaceKind::InfoItem) menus[place.parent].push_back(place.entry);
    std::vector<std::string> captions = plain;
    std::map<CommandId, int> keyOfCommand;
    for (const auto& [parent, members] : menus) {
        std::vector<const char*> texts;
        std::vector<int> keyOf;
        for (int entry : members) {
            texts.push_back(entries[std::size_t(entry)].caption);
            const auto key = keyOfCommand.find(menuRows[std::size_t(entry)].command);
            // -1 leaves the choice of key open. A command already marked in an earlier menu passes
            // its key's offset on instead, which fits because the caption is the same.
            keyOf.push_back(menuRows[std::size_t(entry)].command != 0 && key != keyOfCommand.end() ? key->second : -1);
        }
        const std::vector<std::string> marked = WithAccessKeys(texts, keyOf);
        for (std::size_t k = 0; k < members.size(); ++k) {
            const MenuRow& row = menuRows[std::size_t(members[k])];
            captions[std::size_t(members[k])] = marked[k];
            // Keeps the first offset for each command, as emplace does not overwrite. The basic
            // tutorial is marked under the Game menu's submenu, whose title is row 1, and its item
            // under Help, a later title, then receives that offset.
            if (row.command != 0) keyOfCommand.emplace(row.command, AccessKeyOffset(marked[k]));
        }
    }
    return captions;
}

const std::vector<MenuEntry>& MenuTree() {
    // The entries hold pointers into these strings, so the vector is static as well and is built
    // before the tree. It is not refreshed later: a change of language reaches the bar through
    // ApplyMenuCaptions.
    static const std::vector<std::string> captions = MenuCaptions();
    static const std::vector<MenuEntry> tree = [] {
        std::vector<MenuEntry> entries;
        for (std::size_t i = 0; i < menuRows.size(); ++i) {
            const MenuRow& row = menuRows[i];
            const bool separator = row.caption == NO_TEXT && row.fixedCaption == nullptr;
            // A separator is passed on as a null caption, not as an empty one.
            entries.push_back({row.depth, separator ? nullptr : captions[i].c_str(), row.command,
                               row.checked != nullptr, row.shortcut});
        }
        return entries;
    }();
    return tree;
}
