// Where each entry of a menu tree goes: worked out once here, in plain C++,
// for every backend that builds the bar from it.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

enum class MenuPlaceKind {
    OpensMenu,  // a menu title, on the bar or inside a menu
    Separator,
    Command,
    InfoItem,  // the first command on the bar: it takes the room the menus leave
};

struct MenuPlace {
    int entry;  // index of the entry in the tree
    MenuPlaceKind kind;
    int parent;    // index of the entry whose menu holds it; -1 for the bar
    int position;  // position in that menu (or on the bar), separators counted
};

// A caption as the menu shows it: its access key's '&' dropped, "&&" one '&'.
std::string CaptionAsShown(const std::string& caption);

// The entries in tree order, each with its place. An entry deeper than the
// menus open above it, or nested deeper than any menu bar goes, is left out.
std::vector<MenuPlace> PlaceMenuEntries(const MenuEntry* entries, int count);
