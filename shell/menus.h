// Menu captions in the current language, the check marks, and the live
// coordinate item on the menu bar.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/text_table.h"

// How a caption row finds its item.
enum MenuCaptionKind : int32_t {
    CAPTION_BY_COMMAND = 0,  // reference: a CommandId, wherever the item lies
    CAPTION_TOP_LEVEL = 1,   // reference: a position on the menu bar
    CAPTION_IN_SUBMENU = 2,  // reference: 32 * top-level position + entry position
};
struct MenuCaptionRow {
    int32_t reference;
    MenuCaptionKind kind;
};
constexpr int MENU_CAPTION_ROWS = 64;
// Row i takes its caption from TextId FIRST_MENU_TEXT + i.
using MenuCaptionTable = std::array<MenuCaptionRow, MENU_CAPTION_ROWS>;
extern const MenuCaptionTable menuCaptionTable;
// Items that came after the first 64 menu texts: each command's caption.
struct LaterCaption {
    int commandId;
    TextId text;
};
extern const std::array<LaterCaption, 1> laterMenuCaptions;

// Every caption from the text table, the open tutorial window's text, then
// the check marks (a new caption may clear an item's mark).
void ApplyMenuCaptions();
// Check marks from the tile size, style, view options and language.
void UpdateMenuChecks();

// The on/off options on the menu: the command toggles the stored option and
// the check mark shows it.
struct OptionMenuItem {
    int commandId;
    int option;  // a StoredOptionIndex
};
extern const std::array<OptionMenuItem, 5> optionMenuItems;
// Caption of the coordinate item for hoveredCell; marks the bar dirty.
void UpdateCoordinateItem();
// The text UpdateCoordinateItem shows, built from the field and hover state:
// "[3,12,1]", then for an open number "  " 65 n, then "  " 66 closed and
// "+" flagged " " 67.
std::string CoordinateItemText();

// The four language commands 40070 ... 40073 (English, Russian, German,
// French), as the command table calls them: loads the language's texts and
// rewrites the captions.
void LanguageCommand(int commandId);

// The toolkit's own words (Yes, No, the file dialogs) in the current
// language; every place that sets the language calls it.
void ApplyToolkitLanguage();

// The tutorial puts its step text back after a language switch; it sets this
// while its window is open. Nothing to do otherwise.
extern void (*refreshTutorialText)();
