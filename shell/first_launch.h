// The language question of the very first launch.
#pragma once

#include <array>

#include "common/text_table.h"
#include "platform/platform.h"

constexpr int FIRST_LANGUAGE_BUTTON = 1007;  // 1007 + Language

// The game's language that the player's system speaks, or -1.
int SystemLanguage();

// One button per language, each naming itself (no language is chosen yet).
// The preselected one, if any, is the default button: Enter takes it.
struct LanguageQuestion {
    std::array<DialogControl, LANGUAGE_COUNT> buttons;
    DialogTemplate Template() const;
};
LanguageQuestion FirstLaunchLanguageQuestion(int preselectedLanguage);

// Only a language ends the dialog: Escape does nothing, and so does Enter
// unless a language is preselected.
void FirstLaunchLanguageProc(DialogHandle dialog, DialogEvent event, int controlId);
// Modal over the main window, the system's language preselected; loads the
// chosen language.
void RunFirstLaunchLanguageDialog();
