// The menu bar as data: one row per item, in the order the bar shows them,
// with its caption, its command, what the command does, its key and its
// check mark. The platform's menu tree, the captions in each language, the
// dispatch of commands and the check marks all come from these rows.
#pragma once

#include <string>
#include <vector>

#include "common/command_ids.h"
#include "common/text_ids.h"
#include "platform/platform.h"

struct MenuRow;
// What a command does; it reads the row's value.
using MenuRun = void (*)(const MenuRow& row);
// Whether the item shows its check mark now.
using MenuCheck = bool (*)(const MenuRow& row);

struct MenuRow {
    int depth;                           // 0: on the bar; each menu one deeper than its title
    TextId caption;                      // in the current language; NO_TEXT: fixedCaption, or a separator
    CommandId command = 0;               // 0: the row opens a menu, or is a separator
    MenuRun run = nullptr;               // what the command does
    int value = 0;                       // what it chooses: an option, a style, a tile size, a language, a step
    MenuCheck checked = nullptr;         // nullptr: the item never has a mark
    const char* shortcut = nullptr;      // "F2", "Ctrl+S" (as MenuEntry names them)
    const char* fixedCaption = nullptr;  // the same in every language ("2D", a language's own name)
};

// The rows of the menu bar, and the commands that have no item (the
// frames of 6-D and 8-D tables, the editor of tutorial positions).
extern const std::vector<MenuRow> menuRows;
extern const std::vector<MenuRow> commandsWithoutItem;

// The row that runs a command, or nullptr for a number no row has.
const MenuRow* FindCommand(CommandId command);

// The caption of every menu row in the current language, with its access
// key marked (shell/access_keys.h), keys unique within each menu; a
// command in two menus has the same caption in both. Entry i is menuRows[i];
// empty for a separator.
std::vector<std::string> MenuCaptions();

// The menu rows as the platform's tree, with the captions of the language
// loaded when it was first asked for; entry i is menuRows[i]. Built once and
// kept: the platform may build the bar from it when the window is created.
const std::vector<MenuEntry>& MenuTree();
