// The menu bar built from the tree description, captions and check marks.
#include <algorithm>
#include <map>
#include <vector>

#include "platform/menu_places.h"
#include "platform/text_fit.h"
#include "platform/win32/win32_internal.h"

namespace {

struct TopItem {
    HMENU popup = nullptr;  // the menu it opens, or none for a command on the bar
    int commandId = 0;
    bool info = false;  // the information item, fitted into the room left
};

// Where a command's item stands: its menu and its position there.
struct ItemPlace {
    HMENU menu;
    UINT position;
};

std::vector<TopItem> topItems;
std::multimap<int, ItemPlace> commandItems;
std::wstring infoCaption;  // as set, before eliding
std::wstring infoShown;    // what fits
int infoPosition = -1;

// An item's text as the system shows it: the caption, then a tab and the
// key that chooses the item, if any.
std::wstring ShownText(HMENU menu, UINT position) {
    wchar_t buffer[512];
    const int length = GetMenuStringW(menu, position, buffer, int(std::size(buffer)), MF_BYPOSITION);
    return std::wstring(buffer, std::size_t(std::max(length, 0)));
}

std::wstring KeyPart(const std::wstring& shown) {
    const std::size_t tab = shown.find(L'\t');
    return tab == std::wstring::npos ? std::wstring() : shown.substr(tab);
}

std::wstring ItemText(HMENU menu, UINT position) {
    const std::wstring shown = ShownText(menu, position);
    return shown.substr(0, shown.find(L'\t'));
}

// A new caption keeps the item's key beside it.
void SetItemText(HMENU menu, UINT position, const std::wstring& caption) {
    std::wstring text = caption + KeyPart(ShownText(menu, position));
    MENUITEMINFOW item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_STRING;
    item.dwTypeData = text.data();
    SetMenuItemInfoW(menu, position, TRUE, &item);
}

HACCEL CreateMenuKeys(const MenuEntry* entries, int count) {
    std::vector<ACCEL> keys;
    for (int i = 0; i < count; ++i) {
        ACCEL accel{};
        if (entries[i].shortcut && entries[i].commandId > 0 &&
            ParseMenuKey(entries[i].shortcut, WORD(entries[i].commandId), accel))
            keys.push_back(accel);
    }
    return keys.empty() ? nullptr : CreateAcceleratorTableW(keys.data(), int(keys.size()));
}

HFONT CreateMenuFont(UINT dpi) {
    NONCLIENTMETRICSW metrics;
    return ReadNonClientMetrics(dpi, metrics) ? CreateFontIndirectW(&metrics.lfMenuFont) : nullptr;
}

int TextWidth(HDC dc, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    return size.cx;
}

}  // namespace

bool ParseMenuKey(const char* name, WORD command, ACCEL& accel) {
    const std::string key = name;
    accel = ACCEL{FVIRTKEY, 0, command};
    const std::string ctrl = "Ctrl+";
    if (key.size() == ctrl.size() + 1 && key.compare(0, ctrl.size(), ctrl) == 0) {
        const char c = key.back();
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
        accel.fVirt |= FCONTROL;
        accel.key = WORD(c);
        return true;
    }
    // One letter alone: the main window takes no typing, so a letter key
    // may choose an item.
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') {
        accel.key = WORD(key[0]);
        return true;
    }
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
        int number = 0;
        for (std::size_t i = 1; i < key.size(); ++i) {
            if (key[i] < '0' || key[i] > '9') return false;
            number = number * 10 + (key[i] - '0');
        }
        if (number < 1 || number > 24) return false;
        accel.key = WORD(VK_F1 + number - 1);
        return true;
    }
    return false;
}

std::wstring ElideText(HDC dc, const std::wstring& text, int width) {
    const auto measure = [dc](const std::string& utf8) { return TextWidth(dc, Widen(utf8)); };
    return Widen(ElideText(Narrow(text), width, measure));
}

void RefitInfoItem() {
    if (!win32.window || !win32.menu || infoPosition < 0) return;
    RECT window{};
    GetWindowRect(win32.window, &window);
    MENUBARINFO bar{};
    bar.cbSize = sizeof(bar);
    int barRight = window.right;
    if (GetMenuBarInfo(win32.window, OBJID_MENU, 0, &bar) && bar.rcBar.right > bar.rcBar.left)
        barRight = bar.rcBar.right;
    // The menus before the item: where the last ends, and how much room an
    // item takes beyond its text.
    HDC dc = GetDC(win32.window);
    HFONT font = CreateMenuFont(WindowDpi());
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    int used = 0;
    int padding = 2 * win32.dpi.GetSystemMetricsForDpi(SM_CXEDGE, WindowDpi()) + 8;
    for (int i = 0; i < infoPosition; ++i) {
        RECT item{};
        if (GetMenuItemRect(win32.window, win32.menu, UINT(i), &item) && item.right > item.left) {
            used = std::max<int>(used, item.right - bar.rcBar.left);
            padding = std::max<int>(padding, (item.right - item.left) - TextWidth(dc, ItemText(win32.menu, UINT(i))));
        }
    }
    const int room = (barRight - bar.rcBar.left) - used - padding - 1;
    // Cut at a word: "Closed: 5+2 fla…" reads as a fault.
    const auto measure = [dc](const std::string& utf8) { return TextWidth(dc, Widen(utf8)); };
    std::wstring fitted = Widen(ElideAtWords(Narrow(infoCaption), std::max(room, 0), measure));
    if (oldFont) SelectObject(dc, oldFont);
    if (font) DeleteObject(font);
    ReleaseDC(win32.window, dc);
    if (fitted == infoShown) return;
    infoShown = fitted;
    // An empty caption would let the item collapse into a separator-like stub.
    SetItemText(win32.menu, UINT(infoPosition), infoShown.empty() ? std::wstring(L" ") : infoShown);
    DrawMenuBar(win32.window);
}

void ForgetMenus() {
    topItems.clear();
    commandItems.clear();
    infoCaption.clear();
    infoShown.clear();
    infoPosition = -1;
    if (win32.accelerators) DestroyAcceleratorTable(win32.accelerators);
    win32.accelerators = nullptr;
}

bool MenuKeyTookMessage(MSG& message) {
    // Only keys typed into the main window itself: a dialog's keys stay its own.
    if (!win32.accelerators || !win32.window || message.hwnd != win32.window) return false;
    return TranslateAcceleratorW(win32.window, win32.accelerators, &message) != 0;
}

void BuildMenuBarNow(const MenuEntry* entries, int count) {
    HMENU old = win32.menu;
    ForgetMenus();
    HMENU bar = CreateMenu();
    // The menu each entry opens, by entry.
    std::vector<HMENU> menus(std::size_t(std::max(count, 0)), nullptr);
    for (const MenuPlace& place : PlaceMenuEntries(entries, count)) {
        const MenuEntry& e = entries[place.entry];
        HMENU parent = place.parent < 0 ? bar : menus[std::size_t(place.parent)];
        const std::wstring caption = e.caption ? Widen(e.caption) : std::wstring();
        switch (place.kind) {
            case MenuPlaceKind::Separator: AppendMenuW(parent, MF_SEPARATOR, 0, nullptr); break;
            case MenuPlaceKind::OpensMenu: {
                HMENU popup = CreatePopupMenu();
                AppendMenuW(parent, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), caption.c_str());
                menus[std::size_t(place.entry)] = popup;
                if (parent == bar) topItems.push_back({popup, 0, false});
                break;
            }
            case MenuPlaceKind::Command:
            case MenuPlaceKind::InfoItem: {
                const std::wstring key = e.shortcut && parent != bar ? L"\t" + Widen(e.shortcut) : std::wstring();
                AppendMenuW(parent, MF_STRING, UINT_PTR(e.commandId), (caption + key).c_str());
                commandItems.emplace(e.commandId, ItemPlace{parent, UINT(place.position)});
                if (parent != bar) break;
                const bool info = place.kind == MenuPlaceKind::InfoItem;
                if (info) {
                    // It shows the cell under the pointer.
                    infoPosition = int(topItems.size());
                    infoCaption = caption;
                    infoShown = caption;
                }
                topItems.push_back({nullptr, e.commandId, info});
                break;
            }
        }
    }
    win32.menu = bar;
    win32.accelerators = CreateMenuKeys(entries, count);
    SetMenu(win32.window, bar);
    if (old) DestroyMenu(old);
    RefitInfoItem();
}

void BuildMenuBar(const MenuEntry* entries, int count) {
    if (!win32.window) {
        win32.pendingMenu = entries;
        win32.pendingMenuCount = count;
        return;
    }
    BuildMenuBarNow(entries, count);
}

void SetCommandCaption(int commandId, const std::string& caption) {
    if (!win32.menu) return;
    const std::wstring text = Widen(caption);
    if (infoPosition >= 0 && topItems[std::size_t(infoPosition)].commandId == commandId) {
        infoCaption = text;
        RefitInfoItem();
    }
    auto [first, last] = commandItems.equal_range(commandId);
    for (auto it = first; it != last; ++it)
        if (!(it->second.menu == win32.menu && int(it->second.position) == infoPosition))
            SetItemText(it->second.menu, it->second.position, text);
}

void SetTopLevelCaption(int position, const std::string& caption) {
    if (!win32.menu || position < 0 || position >= int(topItems.size())) return;
    if (topItems[std::size_t(position)].info) {
        infoCaption = Widen(caption);
        RefitInfoItem();
        return;
    }
    SetItemText(win32.menu, UINT(position), Widen(caption));
    // The menus take a new width: the information item follows.
    RefitInfoItem();
}

void SetSubmenuCaption(int topPosition, int entryPosition, const std::string& caption) {
    if (topPosition < 0 || topPosition >= int(topItems.size())) return;
    HMENU menu = topItems[std::size_t(topPosition)].popup;
    if (!menu || entryPosition < 0 || entryPosition >= GetMenuItemCount(menu)) return;
    // Asked for its type alone: for an item that opens a submenu,
    // GetMenuState puts the submenu's item count in the high byte, where
    // eight or more items look like MF_SEPARATOR.
    MENUITEMINFOW type{};
    type.cbSize = sizeof(type);
    type.fMask = MIIM_FTYPE;
    if (!GetMenuItemInfoW(menu, UINT(entryPosition), TRUE, &type) || (type.fType & MFT_SEPARATOR)) return;
    SetItemText(menu, UINT(entryPosition), Widen(caption));
}

void SetCommandChecked(int commandId, bool checked) {
    auto [first, last] = commandItems.equal_range(commandId);
    for (auto it = first; it != last; ++it)
        CheckMenuItem(it->second.menu, it->second.position, MF_BYPOSITION | (checked ? MF_CHECKED : MF_UNCHECKED));
}

bool IsCommandChecked(int commandId) {
    auto it = commandItems.find(commandId);
    return it != commandItems.end() &&
           (GetMenuState(it->second.menu, it->second.position, MF_BYPOSITION) & MF_CHECKED) != 0;
}

std::string CommandCaption(int commandId) {
    if (infoPosition >= 0 && topItems[std::size_t(infoPosition)].commandId == commandId) return Narrow(infoCaption);
    auto it = commandItems.find(commandId);
    return it != commandItems.end() ? CaptionAsShown(Narrow(ItemText(it->second.menu, it->second.position)))
                                    : std::string();
}

void RedrawMenuBar() {
    if (!win32.window) return;
    RefitInfoItem();
    DrawMenuBar(win32.window);
}

std::string MenuBarItemText(int position) {
    if (!win32.menu || position < 0 || position >= int(topItems.size())) return {};
    if (topItems[std::size_t(position)].info) return Narrow(infoShown);
    return CaptionAsShown(Narrow(ItemText(win32.menu, UINT(position))));
}
