#include "shell/first_launch.h"

#include <array>

#include "common/text_table.h"
#include "shell/menu_tree.h"
#include "shell/menus.h"

namespace {

// The player has not chosen a language yet, so each button names itself,
// one below the other.
constexpr std::array<DialogControl, LANGUAGE_COUNT> LanguageButtons() {
    std::array<DialogControl, LANGUAGE_COUNT> buttons{};
    for (int k = 0; k < LANGUAGE_COUNT; ++k)
        buttons[std::size_t(k)] = {FIRST_LANGUAGE_BUTTON + k,
                                   ControlKind::PushButton,
                                   10,
                                   8 + 18 * k,
                                   100,
                                   14,
                                   languageTable[std::size_t(k)].caption};
    return buttons;
}
constexpr std::array<DialogControl, LANGUAGE_COUNT> languageButtons = LanguageButtons();

}  // namespace

const DialogTemplate firstLaunchLanguageDialog{
    "Language", 120, 12 + 18 * LANGUAGE_COUNT, DialogFrame::CaptionNoClose, languageButtons.data(), LANGUAGE_COUNT};

void FirstLaunchLanguageProc(DialogHandle dialog, DialogEvent event, int controlId) {
    // Escape, Enter and the initial event are not answered: only a language
    // ends the dialog.
    if (event != DialogEvent::Command) return;
    const int chosen = controlId - FIRST_LANGUAGE_BUTTON;
    if (chosen < 0 || chosen >= LANGUAGE_COUNT) return;
    // As the Language menu does: the tutorial question that follows, and the
    // menu bar behind it, are already in the chosen language.
    LanguageCommand(CMD_LANGUAGE_ENGLISH + chosen);
    CloseDialog(dialog, controlId);
}

void RunFirstLaunchLanguageDialog() { RunModalDialog(firstLaunchLanguageDialog, FirstLaunchLanguageProc); }
