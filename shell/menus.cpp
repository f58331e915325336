#include "shell/menus.h"

#include "field/field.h"
#include "persist/settings.h"
#include "platform/platform.h"
#include "shell/menu_tree.h"
#include "shell/tutorial.h"
#include "view/layout.h"
#include "view/painter.h"
#include "view/tiles.h"
#include "view/view_state.h"

const std::array<OptionMenuItem, 5> optionMenuItems{{
    {CMD_HIGHLIGHT_POSSIBLE_BOMBS, OPTION_HIGHLIGHT_POSSIBLE_BOMBS},
    {CMD_FRAMES_2D, OPTION_SHOW_FRAMES_2D},
    {CMD_FRAMES_4D, OPTION_SHOW_FRAMES_4D},
    {CMD_FRAMES_6D, OPTION_SHOW_FRAMES_6D},
    {CMD_FRAMES_8D, OPTION_SHOW_FRAMES_8D},
}};

// The rows in TextId order: 1 "Game" ... 64 "About". Two of them (frames
// around 6-D and 8-D tables) have no item and change nothing.
const MenuCaptionTable menuCaptionTable{{
    {0, CAPTION_TOP_LEVEL},
    {1, CAPTION_TOP_LEVEL},
    {2, CAPTION_TOP_LEVEL},
    {CMD_COORDINATE, CAPTION_BY_COMMAND},
    {0, CAPTION_IN_SUBMENU},
    {CMD_BASIC_TUTORIAL, CAPTION_BY_COMMAND},
    {CMD_ADVANCED_TUTORIAL, CAPTION_BY_COMMAND},
    {CMD_TIPS_FOR_PROS, CAPTION_BY_COMMAND},
    {2, CAPTION_IN_SUBMENU},
    {CMD_LEVEL_2D_EASY, CAPTION_BY_COMMAND},
    {CMD_LEVEL_2D_NORMAL, CAPTION_BY_COMMAND},
    {CMD_LEVEL_2D_HARD, CAPTION_BY_COMMAND},
    {CMD_LEVEL_3D_EASY, CAPTION_BY_COMMAND},
    {CMD_LEVEL_3D_NORMAL, CAPTION_BY_COMMAND},
    {CMD_LEVEL_3D_HARD, CAPTION_BY_COMMAND},
    {CMD_LEVEL_4D_EASY, CAPTION_BY_COMMAND},
    {CMD_LEVEL_4D_NORMAL, CAPTION_BY_COMMAND},
    {CMD_LEVEL_4D_HARD, CAPTION_BY_COMMAND},
    {CMD_LEVEL_5D_EASY, CAPTION_BY_COMMAND},
    {CMD_LEVEL_5D_NORMAL, CAPTION_BY_COMMAND},
    {CMD_LEVEL_5D_HARD, CAPTION_BY_COMMAND},
    {CMD_LEVEL_6D_EASY, CAPTION_BY_COMMAND},
    {CMD_LEVEL_6D_NORMAL, CAPTION_BY_COMMAND},
    {CMD_LEVEL_6D_HARD, CAPTION_BY_COMMAND},
    {CMD_HALL_OF_FAME, CAPTION_BY_COMMAND},
    {CMD_RESTART_LEVEL, CAPTION_BY_COMMAND},
    {CMD_SAVE_GAME, CAPTION_BY_COMMAND},
    {CMD_LOAD_GAME, CAPTION_BY_COMMAND},
    {CMD_CUSTOM_LEVEL, CAPTION_BY_COMMAND},
    {10, CAPTION_IN_SUBMENU},  // Experimental, after Save Game
    {CMD_LEVEL_ROAD, CAPTION_BY_COMMAND},
    {CMD_LEVEL_TUBE, CAPTION_BY_COMMAND},
    {CMD_LEVEL_MOVIE, CAPTION_BY_COMMAND},
    {CMD_LEVEL_FLASH_ANIMATION, CAPTION_BY_COMMAND},
    {CMD_LEVEL_SKYSCRAPER, CAPTION_BY_COMMAND},
    {CMD_LEVEL_7D, CAPTION_BY_COMMAND},
    {CMD_LEVEL_8D, CAPTION_BY_COMMAND},
    {CMD_LEVEL_9D, CAPTION_BY_COMMAND},
    {CMD_LEVEL_10D, CAPTION_BY_COMMAND},
    {CMD_EXIT, CAPTION_BY_COMMAND},
    {CMD_HIGHLIGHT_POSSIBLE_BOMBS, CAPTION_BY_COMMAND},
    {32 * 1 + 1, CAPTION_IN_SUBMENU},
    {CMD_FRAMES_2D, CAPTION_BY_COMMAND},
    {CMD_FRAMES_4D, CAPTION_BY_COMMAND},
    {CMD_FRAMES_6D, CAPTION_BY_COMMAND},
    {CMD_FRAMES_8D, CAPTION_BY_COMMAND},
    {32 * 1 + 3, CAPTION_IN_SUBMENU},
    {CMD_STYLE_HANDWRITING, CAPTION_BY_COMMAND},
    {CMD_STYLE_LIGHT_GRAY, CAPTION_BY_COMMAND},
    {CMD_STYLE_DARK_GRAY, CAPTION_BY_COMMAND},
    {CMD_STYLE_WHITE_CELLS, CAPTION_BY_COMMAND},
    {CMD_STYLE_FLASH, CAPTION_BY_COMMAND},
    {CMD_STYLE_GRAYSCALE, CAPTION_BY_COMMAND},
    {CMD_STYLE_GEOGRAPHICAL, CAPTION_BY_COMMAND},
    {32 * 1 + 4, CAPTION_IN_SUBMENU},
    {CMD_TILE_SIZE_32, CAPTION_BY_COMMAND},
    {CMD_TILE_SIZE_24, CAPTION_BY_COMMAND},
    {CMD_TILE_SIZE_16, CAPTION_BY_COMMAND},
    {CMD_TILE_SIZE_12, CAPTION_BY_COMMAND},
    {CMD_TILE_SIZE_8, CAPTION_BY_COMMAND},
    {CMD_TILE_SIZE_6, CAPTION_BY_COMMAND},
    {CMD_TILE_SIZE_4, CAPTION_BY_COMMAND},
    {32 * 1 + 6, CAPTION_IN_SUBMENU},
    {CMD_ABOUT, CAPTION_BY_COMMAND},
}};

const std::array<LaterCaption, 1> laterMenuCaptions{{
    {CMD_HOW_TO_PLAY, TEXT_HOW_TO_PLAY},
}};

void (*refreshTutorialText)() = nullptr;

void ApplyMenuCaptions() {
    for (int row = 0; row < MENU_CAPTION_ROWS; ++row) {
        const MenuCaptionRow& r = menuCaptionTable[static_cast<std::size_t>(row)];
        const std::string& text = GetText(FIRST_MENU_TEXT + row);
        switch (r.kind) {
            case CAPTION_BY_COMMAND: SetCommandCaption(r.reference, text); break;
            case CAPTION_TOP_LEVEL: SetTopLevelCaption(r.reference, text); break;
            case CAPTION_IN_SUBMENU: SetSubmenuCaption(r.reference / 32, r.reference % 32, text); break;
        }
    }
    for (const LaterCaption& c : laterMenuCaptions) SetCommandCaption(c.commandId, GetText(c.text));
    if (refreshTutorialText != nullptr) refreshTutorialText();
    UpdateMenuChecks();
}

void UpdateMenuChecks() {
    // The size in force: a hand-edited settings value outside 0 ... 6 is
    // shown as the size the board actually uses.
    const TileSizeChoice choice = CurrentTileChoice();
    for (int j = 0; j < TILE_SIZE_COUNT; ++j)
        SetCommandChecked(CMD_TILE_SIZE_32 + j, choice == TILE_SIZE_COUNT - 1 - j);
    for (int j = 0; j < TILE_STYLE_COUNT; ++j)
        SetCommandChecked(CMD_STYLE_HANDWRITING + j, OptionValue(OPTION_TILE_STYLE) == j);
    for (const OptionMenuItem& item : optionMenuItems) SetCommandChecked(item.commandId, OptionValue(item.option) != 0);
    for (int j = 0; j < LANGUAGE_COUNT; ++j)
        SetCommandChecked(CMD_LANGUAGE_ENGLISH + j, OptionValue(OPTION_LANGUAGE) == j);
}

std::string CoordinateItemText() {
    std::string text;
    if (!IsCellIndex(hoveredCell)) return text;
    const std::size_t cell = static_cast<std::size_t>(hoveredCell);
    text += '[';
    for (int d = 0; d < fieldShape.dimCount && d < MAX_DIMS; ++d) {
        if (d > 0) text += ',';
        text += std::to_string(hoveredCoord[static_cast<std::size_t>(d)] + 1);
    }
    text += ']';
    // Compared as a signed 16-bit value, so a bomb (0xFFFF) reads as -1.
    const int32_t number = static_cast<int16_t>(content[cell]);
    if ((state[cell] & STATE_OPENED) != 0 && number > 0) {
        // A blank after each label, as in the status line; the labels carry
        // their own punctuation ("Bombes :").
        text += "  " + GetText(TEXT_BOMBS_WORD) + " " + std::to_string(number);
        if (hoverClosed > 0) {
            text += "  " + GetText(TEXT_CLOSED_AROUND) + " " + std::to_string(hoverClosed);
            if (hoverFlagged > 0) text += "+" + std::to_string(hoverFlagged) + " " + GetText(TEXT_FLAGGED_AROUND);
        }
    }
    return text;
}

void UpdateCoordinateItem() {
    SetCommandCaption(CMD_COORDINATE, CoordinateItemText());
    menuBarDirty = true;
}

void ApplyToolkitLanguage() { SetToolkitLanguage(LanguageOf(language).isoCode); }

void LanguageCommand(int commandId) {
    SetLanguage(commandId - CMD_LANGUAGE_ENGLISH);
    ApplyToolkitLanguage();
    ApplyMenuCaptions();
}
