#include "shell/first_launch.h"

#include "common/text_table.h"
#include "shell/menu_tree.h"
#include "shell/menus.h"

namespace {

// The player has not chosen a language yet, so each button names itself.
const DialogControl languageButtons[] = {
    {FIRST_LANGUAGE_BUTTON + 0, ControlKind::PushButton, 10, 8, 100, 14, languageCaptions[0]},
    {FIRST_LANGUAGE_BUTTON + 1, ControlKind::PushButton, 10, 26, 100, 14, languageCaptions[1]},
    {FIRST_LANGUAGE_BUTTON + 2, ControlKind::PushButton, 10, 44, 100, 14, languageCaptions[2]},
    {FIRST_LANGUAGE_BUTTON + 3, ControlKind::PushButton, 10, 62, 100, 14, languageCaptions[3]},
};

}  // namespace

const DialogTemplate firstLaunchLanguageDialog{"Language",
                                               120,
                                               84,
                                               DialogFrame::CaptionNoClose,
                                               languageButtons,
                                               static_cast<int>(sizeof(languageButtons) / sizeof(languageButtons[0]))};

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
