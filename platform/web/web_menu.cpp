// The menu bar: HTML elements built from the same tree as the desktop's
// menus, placed by PlaceMenuEntries. The captions and check marks are kept
// here, and the page shows them.
#include <string>
#include <vector>

#include "platform/menu_places.h"
#include "platform/web/web_internal.h"

namespace {

struct MenuItem {
    MenuPlace place;
    std::string caption;
    int commandId = 0;
    bool checked = false;
};

// By index of the entry in the tree.
std::vector<MenuItem> items;

// An entry the bar leaves out: no place, no command.
MenuItem LeftOut() {
    MenuItem item;
    item.place = {-1, MenuPlaceKind::Separator, -2, -1};
    return item;
}

// The entry at this position of the bar (parent -1) or of the menu the
// entry parent opens; -1 when there is none.
int EntryAt(int parent, int position) {
    for (const MenuItem& item : items)
        if (item.place.parent == parent && item.place.position == position) return item.place.entry;
    return -1;
}

void SetCaption(int entry, const std::string& caption) {
    if (entry < 0 || items[std::size_t(entry)].place.kind == MenuPlaceKind::Separator) return;
    items[std::size_t(entry)].caption = caption;
    kv_menu_set_caption(entry, caption.c_str());
}

}  // namespace

void BuildMenuBar(const MenuEntry* entries, int count) {
    items.clear();
    kv_menu_begin();
    for (const MenuPlace& place : PlaceMenuEntries(entries, count)) {
        const MenuEntry& e = entries[place.entry];
        MenuItem item{place, e.caption ? e.caption : "", e.commandId};
        kv_menu_add(place.entry, place.parent, int(place.kind), e.caption, e.commandId, e.checkable, e.shortcut);
        if (std::size_t(place.entry) >= items.size()) items.resize(std::size_t(place.entry) + 1, LeftOut());
        items[std::size_t(place.entry)] = item;
    }
    kv_menu_end();
}

void SetCommandCaption(int commandId, const std::string& caption) {
    for (const MenuItem& item : items)
        if (item.commandId == commandId && item.place.entry >= 0) SetCaption(item.place.entry, caption);
}

void SetTopLevelCaption(int position, const std::string& caption) { SetCaption(EntryAt(-1, position), caption); }

void SetSubmenuCaption(int topPosition, int entryPosition, const std::string& caption) {
    const int menu = EntryAt(-1, topPosition);
    if (menu >= 0) SetCaption(EntryAt(menu, entryPosition), caption);
}

void SetCommandChecked(int commandId, bool checked) {
    for (MenuItem& item : items) {
        if (item.commandId != commandId || item.place.entry < 0) continue;
        item.checked = checked;
        kv_menu_set_checked(item.place.entry, checked);
    }
}

void RedrawMenuBar() {
    // The browser shows a changed caption once the program sleeps: a short
    // sleep now lets a long level creation show its progress.
    kv_wait_for_event(0);
}

std::string CommandCaption(int commandId) {
    for (const MenuItem& item : items)
        if (item.commandId == commandId && item.place.entry >= 0) return CaptionAsShown(item.caption);
    return {};
}

bool IsCommandChecked(int commandId) {
    for (const MenuItem& item : items)
        if (item.commandId == commandId && item.place.entry >= 0) return item.checked;
    return false;
}

std::string MenuBarItemText(int position) {
    const int entry = EntryAt(-1, position);
    return entry < 0 ? std::string() : CaptionAsShown(items[std::size_t(entry)].caption);
}
