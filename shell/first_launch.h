// The language question of the very first launch.
#pragma once

#include "platform/platform.h"

constexpr int FIRST_LANGUAGE_BUTTON = 1007;  // 1007 + Language
extern const DialogTemplate firstLaunchLanguageDialog;
// Only the four buttons end the dialog; Escape and Enter do nothing.
void FirstLaunchLanguageProc(DialogHandle dialog, DialogEvent event, int controlId);
// Modal over the main window; loads the chosen language.
void RunFirstLaunchLanguageDialog();
