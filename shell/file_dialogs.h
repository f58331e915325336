// The save and open dialogs of saved games. Both start in the folder the
// player last chose a file in, in this run or an earlier one: the player's
// folder at first, and again when the folder chosen has gone.
#pragma once

#include <filesystem>

void SaveGameCommand();
void LoadGameCommand();
// The path a dialog opens with: the file last chosen in it when that lies
// in the folder last chosen, else that folder (ending in a separator).
std::filesystem::path FileDialogStart(const std::filesystem::path& lastChosenInIt);
// Takes the folder of a file the player chose as the one the dialogs start
// in, and keeps it for the next run where the file of extra options can
// hold it (one line of UTF-8 within the row's length).
void RememberFolderOf(const std::filesystem::path& chosen);
// Forgets what this run chose: the next dialogs start in the folder kept by
// an earlier run.
void PrepareFileDialogs();
