// The Hall of Fame's name dialog: the name of a new entry, typed at most as
// long as the table keeps it, offered as the last name entered, never empty.
#pragma once

#include "platform/platform.h"

constexpr int PLAYER_NAME_PROMPT = 1006;
constexpr int PLAYER_NAME_EDIT = 1005;
// The "PLAYERNAME" dialog: a title bar, owned by the main window.
extern const DialogTemplate playerNameDialog;
void PlayerNameDialogProc(DialogHandle dialog, DialogEvent event, int controlId);
// Runs the dialog, which names the new entry (TakePlayerName) as it closes.
// OK takes the typed name and is refused while it is blank; Escape and the
// close box keep a typed name as OK does, and without one give
// UnnamedEntryName(). A name the player gave is the one offered next time,
// in this run and the next.
void RunPlayerNameDialog();
