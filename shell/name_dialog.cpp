#include "shell/name_dialog.h"

#include "common/text_table.h"
#include "persist/extra_options.h"
#include "persist/high_scores.h"

namespace {

const DialogControl playerNameControls[] = {
    {PLAYER_NAME_PROMPT, ControlKind::Label, 7, 7, 116, 9, "New highscore! Input your name:"},
    {PLAYER_NAME_EDIT, ControlKind::EditBox, 7, 19, 116, 13, ""},
    {DIALOG_OK, ControlKind::DefaultButton, 40, 37, 50, 14, "OK"},
};

// Blanks round a name are no part of it; a name of blanks is none.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string TypedName(DialogHandle dialog) { return Trimmed(DialogItemText(dialog, PLAYER_NAME_EDIT)); }

}  // namespace

const DialogTemplate playerNameDialog{
    "Hall of Fame", 130, 58, DialogFrame::CaptionWithClose, playerNameControls, int(std::size(playerNameControls))};

void PlayerNameDialogProc(DialogHandle dialog, DialogEvent event, int controlId) {
    switch (event) {
        case DialogEvent::Init: {
            SetDialogTitle(dialog, GetText(TEXT_HALL_OF_FAME));
            SetDialogItemText(dialog, PLAYER_NAME_PROMPT, GetText(TEXT_NAME_PROMPT));
            LimitDialogItemText(dialog, PLAYER_NAME_EDIT, HIGH_SCORE_NAME_CHARS);
            const std::string offered = CutPlayerName(ExtraText(EXTRA_LAST_PLAYER_NAME));
            SetDialogItemText(dialog, PLAYER_NAME_EDIT, offered);
            EnableDialogItem(dialog, DIALOG_OK, !Trimmed(offered).empty());
            FocusDialogItem(dialog, PLAYER_NAME_EDIT);
            return;
        }
        case DialogEvent::TextChanged:
            if (controlId == PLAYER_NAME_EDIT) EnableDialogItem(dialog, DIALOG_OK, !TypedName(dialog).empty());
            return;
        case DialogEvent::Command: break;
    }
    if (controlId != DIALOG_OK && controlId != DIALOG_CANCEL) return;
    const std::string name = TypedName(dialog);
    // OK without a name is refused; Escape must always close (the system
    // ending the program closes every dialog that way).
    if (name.empty() && controlId == DIALOG_OK) return;
    // Named at once: the program may end before the dialog's loop returns.
    TakePlayerName(name.empty() ? UnnamedEntryName() : name);
    if (!name.empty()) {
        SetExtraText(EXTRA_LAST_PLAYER_NAME, CutPlayerName(name));
        SaveExtraOptions();
    }
    CloseDialog(dialog, controlId);
}

void RunPlayerNameDialog() { RunModalDialog(playerNameDialog, PlayerNameDialogProc); }
