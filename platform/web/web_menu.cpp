// The menu bar: HTML elements built from the same tree as the desktop's
// menus. The captions and check marks are kept here, and the page shows
// them.
#include <string>
#include <vector>

#include "platform/web/web_internal.h"

namespace {

struct MenuItem {
    int depth = 0;
    std::string caption;
    int commandId = 0;
    bool separator = false;
    bool checked = false;
    int topPosition = -1;  // its menu on the bar (its own position, at depth 0)
    int position = 0;      // its place in its menu, separators counted
};

std::vector<MenuItem> items;

int IndexOf(int topPosition, int entryPosition, int depth) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].topPosition == topPosition && items[i].position == entryPosition && items[i].depth == depth)
            return int(i);
    return -1;
}

void SetCaption(int index, const std::string& caption) {
    if (index < 0 || items[std::size_t(index)].separator) return;
    items[std::size_t(index)].caption = caption;
    kv_menu_set_caption(index, caption.c_str());
}

}  // namespace

void BuildMenuBar(const MenuEntry* entries, int count) {
    items.clear();
    kv_menu_begin();
    // Items filled so far at each depth, and the bar position of the menu open.
    std::vector<int> filled(16, 0);
    int top = -1;
    for (int i = 0; i < count; ++i) {
        const MenuEntry& e = entries[i];
        if (e.depth < 0 || e.depth >= int(filled.size()) - 1) continue;
        MenuItem item;
        item.depth = e.depth;
        item.caption = e.caption ? e.caption : "";
        item.commandId = e.commandId;
        item.separator = !e.caption;
        item.position = filled[std::size_t(e.depth)]++;
        filled[std::size_t(e.depth) + 1] = 0;
        if (e.depth == 0) top = item.position;
        item.topPosition = top;
        const bool opensMenu = i + 1 < count && entries[i + 1].depth == e.depth + 1;
        kv_menu_add(int(items.size()), e.depth, e.caption, e.commandId, e.checkable, e.shortcut, opensMenu);
        items.push_back(item);
    }
    kv_menu_end();
}

void SetCommandCaption(int commandId, const std::string& caption) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].commandId == commandId) SetCaption(int(i), caption);
}

void SetTopLevelCaption(int position, const std::string& caption) {
    SetCaption(IndexOf(position, position, 0), caption);
}

void SetSubmenuCaption(int topPosition, int entryPosition, const std::string& caption) {
    SetCaption(IndexOf(topPosition, entryPosition, 1), caption);
}

void SetCommandChecked(int commandId, bool checked) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].commandId != commandId) continue;
        items[i].checked = checked;
        kv_menu_set_checked(int(i), checked);
    }
}

void RedrawMenuBar() {
    // The browser shows a changed caption once the program sleeps: a short
    // sleep now lets a long level creation show its progress.
    kv_wait_for_event(0);
}

std::string CommandCaption(int commandId) {
    for (const MenuItem& item : items)
        if (item.commandId == commandId) return item.caption;
    return {};
}

bool IsCommandChecked(int commandId) {
    for (const MenuItem& item : items)
        if (item.commandId == commandId) return item.checked;
    return false;
}

std::string MenuBarItemText(int position) {
    const int index = IndexOf(position, position, 0);
    return index < 0 ? std::string() : items[std::size_t(index)].caption;
}
