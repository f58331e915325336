/*
 * Shows short notices and the About box through the platform's dialogs. Formatted notices are
 * turned into text first and then take the same path as plain ones, so both carry the program's
 * name as title. The About box starts from a fixed template, and its procedure fills in the
 * translated lines when the box opens.
 */
#include "shell/messages.h"

#include <cstdarg>

#include "common/bounded_format.h"
#include "common/text_table.h"
#include "common/version.h"

void ShowTextMessage(const std::string& text) { ShowMessageBox(GetText(TEXT_PROGRAM_NAME), text); }

void ShowFormattedMessage(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    // The arguments are used up here, before va_end; the message box receives finished text, so a
    // percent sign in it is not interpreted again.
    const std::string text = FormatBoundedList(MAX_BOUNDED_BYTES, format, args);
    va_end(args);
    ShowTextMessage(text);
}

// ---------------------------------------------------------------- About

namespace {

// Every line centred under the name; the texts in a language are set when
// the box opens, the address lines are the same in every language.
const DialogControl aboutControls[] = {
    {1, ControlKind::DefaultButton, 35, 96, 57, 14, "OK"},
    {ABOUT_NAME_LINE, ControlKind::CentredLabel, 7, 3, 113, 8, "Kalventis"},
    {ABOUT_DESCRIPTION_LINE, ControlKind::CentredLabel, 7, 14, 113, 20, ""},
    {0, ControlKind::CentredLabel, 7, 35, 113, 8, "(c) 2026 Kalventis team"},
    {0, ControlKind::CentredLabel, 7, 44, 113, 8, "kv@kalventis.org"},
    {0, ControlKind::CentredLabel, 7, 53, 113, 8, "https://kalventis.org"},
    {ABOUT_THANKS_LINE, ControlKind::CentredLabel, 7, 65, 113, 27, ""},
};

}  // namespace

// The title is empty because AboutDialogProc sets it on Init; the number of controls is computed
// from the array, so a new line needs no count changed.
const DialogTemplate aboutDialog = {
    "", 127, 117, DialogFrame::CaptionWithClose, aboutControls, int(sizeof(aboutControls) / sizeof(aboutControls[0])),
};

std::string AboutNameLine() { return GetText(TEXT_PROGRAM_NAME) + " " + KALVENTIS_VERSION; }

void AboutDialogProc(DialogHandle dialog, DialogEvent event, int controlId) {
    if (event == DialogEvent::Init) {
        SetDialogTitle(dialog, GetText(TEXT_ABOUT_TITLE));
        SetDialogItemText(dialog, ABOUT_NAME_LINE, AboutNameLine());
        SetDialogItemText(dialog, ABOUT_DESCRIPTION_LINE, GetText(TEXT_ABOUT_DESCRIPTION));
        SetDialogItemText(dialog, ABOUT_THANKS_LINE, GetText(TEXT_ABOUT_THANKS));
        // Init must not reach the test of controlId below, which is meant for buttons.
        return;
    }
    // Cancel closes the box as OK does; other controls are ignored.
    if (controlId == DIALOG_OK || controlId == DIALOG_CANCEL) CloseDialog(dialog, controlId);
}

void ShowAboutDialog() { RunModalDialog(aboutDialog, AboutDialogProc); }
