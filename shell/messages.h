// Notices with the program's name as title and a single OK button, and the
// About dialog.
#pragma once

#include <cstdarg>
#include <string>

#include "platform/platform.h"

constexpr int MESSAGE_BUFFER_SIZE = 256;  // at most 255 bytes are shown

void ShowTextMessage(const std::string& text);
// printf-like; the result is cut after 255 bytes, never inside a UTF-8
// character.
void ShowFormattedMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The text ShowFormattedMessage shows.
std::string FormatMessageText(const char* format, std::va_list args);
// Cuts text to at most maxBytes bytes, backing off to the start of a UTF-8
// character when the cut would split one.
std::string CutUtf8(const std::string& text, std::size_t maxBytes);

constexpr int ABOUT_NAME_LINE = 1009;
extern const DialogTemplate aboutDialog;
void AboutDialogProc(DialogHandle dialog, DialogEvent event, int controlId);
// The name line: the program's name, a blank and the version.
std::string AboutNameLine();
void ShowAboutDialog();
