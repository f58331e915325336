#include "platform/menu_places.h"

namespace {

// Deeper trees than this are no menu anyone can use.
constexpr int MAX_MENU_DEPTH = 15;

}  // namespace

std::string CaptionAsShown(const std::string& caption) {
    std::string shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        shown += caption[i];
    }
    return shown;
}

std::vector<MenuPlace> PlaceMenuEntries(const MenuEntry* entries, int count) {
    std::vector<MenuPlace> places;
    // The entry whose menu is open at each depth (-1 at depth 0: the bar),
    // and how many entries that menu holds so far.
    std::vector<int> openMenu{-1};
    std::vector<int> filled{0};
    bool infoPlaced = false;
    for (int i = 0; i < count; ++i) {
        const MenuEntry& e = entries[i];
        if (e.depth < 0 || e.depth >= MAX_MENU_DEPTH || e.depth >= int(openMenu.size())) continue;
        // A shallower entry closes the menus below it.
        openMenu.resize(std::size_t(e.depth) + 1);
        filled.resize(std::size_t(e.depth) + 1);
        const bool opensMenu = i + 1 < count && entries[i + 1].depth == e.depth + 1;
        MenuPlaceKind kind = MenuPlaceKind::Command;
        if (!e.caption && e.depth > 0)
            kind = MenuPlaceKind::Separator;
        else if (opensMenu)
            kind = MenuPlaceKind::OpensMenu;
        else if (e.depth == 0 && !infoPlaced)
            kind = MenuPlaceKind::InfoItem;
        infoPlaced = infoPlaced || kind == MenuPlaceKind::InfoItem;
        places.push_back({i, kind, openMenu.back(), filled.back()++});
        if (kind == MenuPlaceKind::OpensMenu) {
            openMenu.push_back(i);
            filled.push_back(0);
        }
    }
    return places;
}
