// Notices with the program's name as title and a single OK button, and the
// About dialog.
#pragma once

#include <string>

#include "platform/platform.h"

void ShowTextMessage(const std::string& text);
// printf-like; the result is cut after 255 bytes, never inside a UTF-8
// character.
void ShowFormattedMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

constexpr int ABOUT_NAME_LINE = 1009;
constexpr int ABOUT_DESCRIPTION_LINE = 1010;
constexpr int ABOUT_THANKS_LINE = 1011;
extern const DialogTemplate aboutDialog;
void AboutDialogProc(DialogHandle dialog, DialogEvent event, int controlId);
// The name line: the program's name, a blank and the version.
std::string AboutNameLine();
void ShowAboutDialog();
