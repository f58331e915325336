/*
 * Keeps the visible menu bar in step with the language, the options and the cell under the
 * pointer. SwitchLanguage loads the texts first, then updates the toolkit's words and the
 * captions, which both depend on the language now in force. Caption updates end with the check
 * marks, computed by calling each row's own check function.
 */
#include "shell/menus.h"

#include "field/field.h"
#include "field/game.h"
#include "persist/settings.h"
#include "platform/menu_places.h"
#include "platform/platform.h"
#include "shell/menu_tree.h"
#include "shell/tutorial.h"
#include "view/board_view.h"
#include "view/layout.h"
#include "view/painter.h"
#include "view/tiles.h"
#include "view/view_state.h"

void (*refreshTutorialText)() = nullptr;

void ApplyMenuCaptions() {
    // The tree supplies only the structure here, as its captions may be in an earlier language;
    // the texts come from MenuCaptions.
    const std::vector<MenuEntry>& tree = MenuTree();
    const std::vector<MenuPlace> places = PlaceMenuEntries(tree.data(), int(tree.size()));
    const std::vector<std::string> captions = MenuCaptions();
    // The bar position of each menu title on the bar, by row.
    std::vector<int> barPosition(menuRows.size(), -1);
    for (const MenuPlace& place : places) {
        const MenuRow& row = menuRows[std::size_t(place.entry)];
        if (place.parent < 0) barPosition[std::size_t(place.entry)] = place.position;
        // Fixed captions need no rewriting. This also skips titles such as "2D", whose parent is
        // not on the bar and so has barPosition -1; a translated title that deep could not be
        // addressed below.
        if (row.caption == NO_TEXT) continue;
        const std::string& text = captions[std::size_t(place.entry)];
        // Commands are addressed by number, while titles have none and are found by position.
        if (row.command != 0)
            SetCommandCaption(row.command, text);
        else if (place.parent < 0)
            SetTopLevelCaption(place.position, text);
        else
            SetSubmenuCaption(barPosition[std::size_t(place.parent)], place.position, text);
    }
    if (refreshTutorialText != nullptr) refreshTutorialText();
    UpdateMenuChecks();
}

void UpdateMenuChecks() {
    for (const std::vector<MenuRow>* rows : {&menuRows, &commandsWithoutItem})
        for (const MenuRow& row : *rows)
            if (row.checked != nullptr) SetCommandChecked(row.command, row.checked(row));
}

std::string CoordinateItemText() {
    std::string text;
    // With no cell under the pointer the text is empty.
    if (!IsCellIndex(theView.hoveredCell)) return text;
    const std::size_t cell = static_cast<std::size_t>(theView.hoveredCell);
    text += '[';
    // Coordinates count from 0 inside and from 1 on screen: 2, 11, 0 reads "[3,12,1]".
    for (int d = 0; d < theGame.shape.dimCount && d < MAX_DIMS; ++d) {
        if (d > 0) text += ',';
        text += std::to_string(theView.hoveredCoord[static_cast<std::size_t>(d)] + 1);
    }
    text += ']';
    // Compared as a signed 16-bit value, so a bomb (0xFFFF) reads as -1.
    const int32_t number = static_cast<int16_t>(theGame.content[cell]);
    // Only an opened cell shows its number, so a closed one gives nothing away; bombs and empty
    // cells fail the test for a positive number.
    if ((theGame.state[cell] & STATE_OPENED) != 0 && number > 0) {
        // A blank after each label, as in the status line; the labels carry
        // their own punctuation ("Bombes :").
        text += "  " + GetText(TEXT_BOMBS_WORD) + " " + std::to_string(number);
        // With 5 closed and 2 flagged the numbers read "5+2"; without flags the plus part is
        // dropped.
        if (theView.hoverClosed > 0) {
            text += "  " + GetText(TEXT_CLOSED_AROUND) + " " + std::to_string(theView.hoverClosed);
            if (theView.hoverFlagged > 0)
                text += "+" + std::to_string(theView.hoverFlagged) + " " + GetText(TEXT_FLAGGED_AROUND);
        }
    }
    return text;
}

void UpdateCoordinateItem() {
    SetCommandCaption(CMD_COORDINATE, CoordinateItemText());
    theView.menuBarDirty = true;
}

// Reads the global language, so SetLanguage has to come first.
void ApplyToolkitLanguage() { SetToolkitLanguage(LanguageOf(language).isoCode); }

void SwitchLanguage(Language newLanguage) {
    SetLanguage(newLanguage);
    ApplyToolkitLanguage();
    ApplyMenuCaptions();
}
