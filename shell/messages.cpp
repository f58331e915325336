#include "shell/messages.h"

#include <cstdarg>

#include "common/bounded_format.h"
#include "common/text_table.h"
#include "common/version.h"

void ShowTextMessage(const std::string& text) { ShowMessageBox(GetText(TEXT_PROGRAM_NAME), text); }

void ShowFormattedMessage(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::string text = FormatBoundedList(MAX_BOUNDED_BYTES, format, args);
    va_end(args);
    ShowTextMessage(text);
}

// ---------------------------------------------------------------- About

namespace {

const DialogControl aboutControls[] = {
    {1, ControlKind::DefaultButton, 29, 96, 57, 14, "OK"},
    {ABOUT_NAME_LINE, ControlKind::CentredLabel, 33, 3, 60, 8, "Kalventis"},
    {0, ControlKind::Label, 9, 15, 105, 20, "Find the bombs on fields of two to ten dimensions."},
    {0, ControlKind::CentredLabel, 12, 34, 99, 8, "(c) 2026 Kalventis team"},
    {0, ControlKind::CentredLabel, 27, 43, 66, 8, "kv@kalventis.org"},
    {0, ControlKind::Label, 8, 52, 106, 8, "https://kalventis.org"},
    {0, ControlKind::Label, 7, 65, 106, 27, "Thanks to the testers who counted neighbours in ten dimensions."},
};

}  // namespace

const DialogTemplate aboutDialog = {
    "About Kalventis",
    127,
    117,
    DialogFrame::CaptionWithClose,
    aboutControls,
    int(sizeof(aboutControls) / sizeof(aboutControls[0])),
};

std::string AboutNameLine() { return GetText(TEXT_PROGRAM_NAME) + " " + KALVENTIS_VERSION; }

void AboutDialogProc(DialogHandle dialog, DialogEvent event, int controlId) {
    if (event == DialogEvent::Init) {
        SetDialogItemText(dialog, ABOUT_NAME_LINE, AboutNameLine());
        return;
    }
    if (controlId == DIALOG_OK || controlId == DIALOG_CANCEL) CloseDialog(dialog, controlId);
}

void ShowAboutDialog() { RunModalDialog(aboutDialog, AboutDialogProc); }
