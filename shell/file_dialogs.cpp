/*
 * Lets the player pick a file, then saves or loads a game there. Each command builds a starting
 * path, asks, and on a cancel returns with nothing remembered. After a choice it records the file
 * for its own dialog and the folder for both, then hands the path on.
 */
#include "shell/file_dialogs.h"

#include <string>
#include <system_error>

#include "common/game_folder.h"
#include "common/text_table.h"
#include "common/utf8.h"
#include "persist/extra_options.h"
#include "persist/saved_game.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

// What this run chose: the folder, and the file of each dialog.
fs::path chosenFolder;
fs::path lastSaved;
fs::path lastOpened;

// An empty path is not absolute, so a cleared chosenFolder fails here; the error code makes a
// failed lookup count as no folder instead of throwing.
bool IsFolder(const fs::path& folder) {
    std::error_code error;
    return folder.is_absolute() && fs::is_directory(folder, error);
}

// "/games/" and "/games" are one folder.
fs::path Folder(const fs::path& path) { return path.has_filename() ? path : path.parent_path(); }

// Going through u8string makes the path read the bytes as UTF-8, matching how RememberFolderOf
// writes them.
fs::path KeptFolder() {
    const std::string& text = ExtraText(EXTRA_LAST_GAME_FOLDER);
    return fs::path(std::u8string(text.begin(), text.end()));
}

// The folder the next dialog opens in.
fs::path StartFolder() {
    if (IsFolder(chosenFolder)) return chosenFolder;
    // Folder drops a trailing separator, since FileDialogStart compares the result with a
    // parent_path, which has none.
    if (const fs::path kept = KeptFolder(); IsFolder(kept)) return Folder(kept);
    return Folder(PlayerFolder());
}

bool Storable(const std::string& text) {
    if (text.size() > std::size_t(extraOptionRows[EXTRA_LAST_GAME_FOLDER].maxValue)) return false;
    for (const char c : text)
        if (IsControlCharacter(c)) return false;
    return WholeUtf8Length(text) == text.size();
}

}  // namespace

fs::path FileDialogStart(const fs::path& lastChosenInIt) {
    const fs::path folder = StartFolder();
    // With lastSaved "/games/a", a load from "/other" moves the folder, so the next save starts at
    // "/other/".
    if (!lastChosenInIt.empty() && lastChosenInIt.parent_path() == folder) return lastChosenInIt;
    return folder / "";
}

void RememberFolderOf(const fs::path& chosen) {
    chosenFolder = chosen.parent_path();
    const std::u8string name = chosenFolder.u8string();
    const std::string text(name.begin(), name.end());
    // A folder the file cannot hold is not kept; the next run starts where
    // this one did.
    if (!Storable(text)) return;
    SetExtraText(EXTRA_LAST_GAME_FOLDER, text);
    SaveExtraOptions();
}

void PrepareFileDialogs() {
    chosenFolder.clear();
    lastSaved.clear();
    lastOpened.clear();
}

void SaveGameCommand() {
    fs::path path = FileDialogStart(lastSaved);
    if (!ChooseFileToSave(path, GetText(TEXT_FILE_FILTER))) return;
    lastSaved = path;
    RememberFolderOf(path);
    SaveGameToFile(path);
}

void LoadGameCommand() {
    fs::path path = FileDialogStart(lastOpened);
    if (!ChooseFileToOpen(path, GetText(TEXT_FILE_FILTER))) return;
    lastOpened = path;
    RememberFolderOf(path);
    LoadGameFromFile(path);
}
