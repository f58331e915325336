// Message boxes, the file choosers and the dialogs described by templates,
// as HTML elements over the game. A modal one runs its own loop of events
// (DispatchNextEvent), as a desktop dialog does.
#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/web/web_internal.h"

// ---------------------------------------------------------------- language

namespace {

// The rows below are filled by position, so their strings must stand in the order of the fields of
// ToolkitWords.
struct LanguageWords {
    std::string_view iso;
    ToolkitWords words;
};
// English must stay first: row 0 is both the starting choice and what SetToolkitLanguage falls
// back on.
const LanguageWords toolkitLanguages[] = {
    {"en",
     {"OK", "Cancel", "Yes", "No", "Save", "Save Game", "Load Game", "File name:", "Game saved; reload to continue"}},
    {"de",
     {"OK", "Abbrechen", "Ja", "Nein", "Speichern", "Spiel speichern", "Spiel laden",
      "Dateiname:", "Spiel gespeichert; neu laden, um weiterzuspielen"}},
    {"fr",
     {"OK", "Annuler", "Oui", "Non", "Enregistrer", "Enregistrer la partie", "Charger une partie",
      "Nom du fichier :", "Partie enregistrée ; rechargez la page pour continuer"}},
    {"ru",
     {"ОК", "Отмена", "Да", "Нет", "Сохранить", "Сохранить игру", "Загрузить игру",
      "Имя файла:", "Игра сохранена; перезагрузите страницу, чтобы продолжить"}},
};
const ToolkitWords* chosenWords = &toolkitLanguages[0].words;

}  // namespace

// The code must match a row's iso whole, so "de" gives German, while "de-AT" or "DE" gives
// English, as a null pointer does.
void SetToolkitLanguage(const char* isoCode) {
    const std::string_view code = isoCode ? isoCode : "en";
    chosenWords = &toolkitLanguages[0].words;
    for (const LanguageWords& language : toolkitLanguages)
        if (language.iso == code) chosenWords = &language.words;
}

const ToolkitWords& Words() { return *chosenWords; }

// ---------------------------------------------------------------- dialogs and loops

namespace {

// An entry lives from the opening until RunModalLoop or DestroyDialog erases it. Once ended is
// set, commands and text changes for it are dropped, though the entry and its elements on the page
// remain.
struct OpenDialog {
    DialogProc proc = nullptr;  // none for a box
    bool modal = false;
    bool ended = false;
    int result = DIALOG_CANCEL;
};

std::map<DialogHandle, OpenDialog> dialogs;
// Counts up and is not reused, so an event still queued for a closed dialog finds no entry instead
// of reaching a newer one.
DialogHandle lastHandle = 0;
// Set by EndModalBoxes: every modal box or dialog ends as its Escape would.
bool modalBoxesEnded = false;

// The pointer holds only until that entry is erased. A procedure may do that, so look the handle
// up again after calling one.
OpenDialog* Find(DialogHandle handle) {
    auto it = dialogs.find(handle);
    return it == dialogs.end() ? nullptr : &it->second;
}

DialogHandle OpenTemplate(const DialogTemplate& t, DialogProc proc, bool modal) {
    const DialogHandle handle = ++lastHandle;
    // Registered before Init runs, since the functions a procedure calls to fill its controls
    // ignore a handle that Find does not know.
    dialogs[handle] = OpenDialog{proc, modal};
    kv_dialog_open(handle, t.title ? t.title : "", t.width, t.height, int(t.frame), modal);
    // Group boxes first: the controls inside them lie above them.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < t.controlCount; ++i) {
            const DialogControl& c = t.controls[i];
            // In pass 0 the right side is true and only group boxes match; in pass 1 it is false
            // and only the others do. Each control is thus added once, in the template's order
            // within its pass.
            if ((c.kind == ControlKind::GroupBox) == (pass == 0))
                kv_dialog_add(handle, c.id, int(c.kind), c.x, c.y, c.width, c.height, c.text ? c.text : "");
        }
    // The controls exist by now but the dialog is not shown yet, so the procedure can set texts
    // and ticks first. If it calls CloseDialog here, a modal loop ends at its first look.
    if (proc) proc(handle, DialogEvent::Init, 0);
    kv_dialog_show(handle);
    return handle;
}

// A box: its buttons end it with their ids.
int RunBox(int kind, const std::string& title, const std::string& text, const char* first, const char* second,
           const std::string& value, DialogHandle& handle) {
    // Handed back because callers need it after the loop has erased the entry, to ask the page for
    // the name typed or the file picked.
    handle = ++lastHandle;
    dialogs[handle] = OpenDialog{nullptr, true};
    kv_box_open(handle, kind, title.c_str(), text.c_str(), first, second ? second : "", value.c_str());
    return RunModalLoop(handle);
}

enum BoxKind { MESSAGE_BOX = 0, NAME_BOX = 1, FILE_BOX = 2 };

// Only marks the dialog; RunModalLoop does the removing. One that has ended already keeps the
// result it was given.
void EndDialogLoop(DialogHandle handle) {
    if (OpenDialog* dialog = Find(handle); dialog && !dialog->ended) {
        dialog->ended = true;
        dialog->result = DIALOG_CANCEL;
    }
}

}  // namespace

void DialogCommandArrived(DialogHandle handle, int controlId) {
    OpenDialog* dialog = Find(handle);
    if (!dialog || dialog->ended) return;
    if (dialog->proc) {
        // The procedure decides whether the command closes the dialog, by calling CloseDialog. It
        // may also destroy it, so the pointer is not used after this call.
        dialog->proc(handle, DialogEvent::Command, controlId);
        return;
    }
    dialog->ended = true;
    dialog->result = controlId;
}

void DialogTextChanged(DialogHandle handle, int controlId) {
    OpenDialog* dialog = Find(handle);
    if (dialog && !dialog->ended && dialog->proc) dialog->proc(handle, DialogEvent::TextChanged, controlId);
}

// Handles events until the dialog is ended, destroyed or the program quits. Loops nest on one
// stack: an outer dialog closed while an inner one is open returns only after the inner loop has.
int RunModalLoop(DialogHandle handle) {
    while (!QuitRequested()) {
        // Looked up afresh each round, as the event just handled may have erased the entry.
        const OpenDialog* dialog = Find(handle);
        if (!dialog || dialog->ended) break;
        if (modalBoxesEnded) {
            DialogCommandArrived(handle, DIALOG_CANCEL);
            // A procedure that stays open after its Escape is closed all the same.
            EndDialogLoop(handle);
            continue;
        }
        DispatchNextEvent();
    }
    const OpenDialog* dialog = Find(handle);
    // Copied out before the erase below, which leaves the pointer dangling. A dialog destroyed
    // meanwhile, or cut short by a quit, counts as cancelled.
    const int result = dialog && dialog->ended ? dialog->result : DIALOG_CANCEL;
    dialogs.erase(handle);
    kv_dialog_close(handle);
    return result;
}

int RunModalDialog(const DialogTemplate& dialog, DialogProc proc) {
    return RunModalLoop(OpenTemplate(dialog, proc, true));
}

// Only records the result: a modal dialog's loop sees it at its next look and removes the dialog.
// A modeless one has no such loop and stays until DestroyDialog. When called twice, the later
// result counts.
void CloseDialog(DialogHandle handle, int result) {
    OpenDialog* dialog = Find(handle);
    if (!dialog) return;
    dialog->ended = true;
    dialog->result = result;
}

// Nothing here clears the flag, so a modal dialog opened afterwards is cancelled in the first
// round of its loop.
void EndModalBoxes() {
    modalBoxesEnded = true;
    // The loops of the open ones see it when they next look; a sleeping one
    // is woken.
    kv_post_event(int(PageEventKind::Wake), 0, 0);
}

// Returns at once; the dialog's events arrive through whichever loop is running. The caller must
// end it with DestroyDialog.
DialogHandle OpenModelessDialog(const DialogTemplate& dialog, DialogProc proc) {
    return OpenTemplate(dialog, proc, false);
}

void DestroyDialog(DialogHandle handle) {
    if (dialogs.erase(handle)) kv_dialog_close(handle);
}

void MoveDialog(DialogHandle handle, int32_t screenX, int32_t screenY) {
    if (Find(handle)) kv_dialog_move(handle, screenX, screenY);
}

void SetDialogTitle(DialogHandle handle, const std::string& text) {
    if (Find(handle)) kv_dialog_set_title(handle, text.c_str());
}

void SetDialogItemText(DialogHandle handle, int id, const std::string& text) {
    if (Find(handle)) kv_dialog_set_text(handle, id, text.c_str());
}

// An unknown handle and an empty field both give an empty string.
std::string DialogItemText(DialogHandle handle, int id) {
    return Find(handle) ? ReadPageText(PageText::DialogItem, handle, id) : std::string();
}

void EnableDialogItem(DialogHandle handle, int id, bool enabled) {
    if (Find(handle)) kv_dialog_enable(handle, id, enabled);
}

bool IsDialogItemChecked(DialogHandle handle, int id) { return Find(handle) && kv_dialog_checked(handle, id); }

void SetDialogItemChecked(DialogHandle handle, int id, bool checked) {
    if (Find(handle)) kv_dialog_set_checked(handle, id, checked);
}

void FocusDialogItem(DialogHandle handle, int id) {
    if (Find(handle)) kv_dialog_focus(handle, id);
}

void LimitDialogItemText(DialogHandle handle, int id, int maxCharacters) {
    if (Find(handle)) kv_dialog_limit(handle, id, maxCharacters);
}

// ---------------------------------------------------------------- boxes

void ShowMessageBox(const std::string& title, const std::string& text) {
    DialogHandle box = 0;
    RunBox(MESSAGE_BOX, title, text, Words().ok, nullptr, {}, box);
}

bool AskYesNo(const std::string& title, const std::string& text) {
    DialogHandle box = 0;
    // A quit or EndModalBoxes ends the box with DIALOG_CANCEL, so both count as No.
    return RunBox(MESSAGE_BOX, title, text, Words().yes, Words().no, {}, box) == DIALOG_OK;
}

// ---------------------------------------------------------------- tables

namespace {

// Texts joined by separator, each as it is: for parts already joined.
std::string Joined(const std::vector<std::string>& parts, char separator) {
    std::string joined;
    // The separator goes before each part but the first: "a", "b" and "c" with a tab give two tabs
    // and none at the end.
    for (std::size_t i = 0; i < parts.size(); ++i) joined += (i > 0 ? std::string(1, separator) : "") + parts[i];
    return joined;
}

// Cells joined by tabs; a tab or line end inside one becomes a blank, so it
// cannot split what the page reads.
std::string JoinedCells(const std::vector<std::string>& cells) {
    std::vector<std::string> clean = cells;
    for (std::string& cell : clean)
        for (char& c : cell)
            if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return Joined(clean, '\t');
}

}  // namespace

int ShowTableDialog(const TableDialog& table) {
    if (modalBoxesEnded) return TABLE_DIALOG_CANCELLED;
    const DialogHandle handle = ++lastHandle;
    dialogs[handle] = OpenDialog{nullptr, true};
    std::vector<std::string> rows;
    for (const std::vector<std::string>& row : table.rows) rows.push_back(JoinedCells(row));
    // The rows are joined with Joined, since JoinedCells would turn the tabs between their cells
    // into blanks.
    kv_table_open(handle, table.title.c_str(), table.text.c_str(), JoinedCells(table.headings).c_str(),
                  Joined(rows, '\n').c_str(), table.note.c_str(), JoinedCells(table.buttons).c_str(),
                  table.defaultButton);
    // Button ids count up from TABLE_BUTTON_ID, so TABLE_BUTTON_ID + 2 gives 2, the third button.
    // A result outside the buttons' range, as DIALOG_CANCEL has to be, comes out as cancelled.
    const int pressed = RunModalLoop(handle) - TABLE_BUTTON_ID;
    return pressed >= 0 && std::size_t(pressed) < table.buttons.size() ? pressed : TABLE_DIALOG_CANCELLED;
}

// ---------------------------------------------------------------- files

namespace {

// Saves the player names go here first; the browser then downloads them.
const std::filesystem::path downloadFolder = "/downloads";
// Files the player picks are copied here by the page.
const std::filesystem::path uploadFolder = "/uploads";

// The one save waiting to be downloaded, empty when there is none: set by ChooseFileToSave, taken
// by OfferWrittenDownloads.
std::filesystem::path pendingDownload;

// A name without folders, ending in ".sav".
std::string SaveName(std::string name) {
    // Both kinds of slash count: "saves/one" becomes "one" and then "one.sav", while "saves/"
    // leaves nothing and becomes "kalventis.sav".
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    if (name.empty()) name = "kalventis";
    const std::string extension = ".sav";
    // The length is tested first, as the subtraction would wrap round for a shorter name. Case
    // matters: "one.SAV" becomes "one.SAV.sav".
    if (name.size() < extension.size() || name.compare(name.size() - extension.size(), extension.size(), extension))
        name += extension;
    return name;
}

}  // namespace

// The path's file name going in is the suggestion; on success path is where the game must write.
// Cancelling leaves it unchanged.
bool ChooseFileToSave(std::filesystem::path& path, const std::string&) {
    std::string suggested = path.filename().string();
    if (suggested.empty()) suggested = "kalventis.sav";
    DialogHandle box = 0;
    const int pressed =
        RunBox(NAME_BOX, Words().saveTitle, Words().fileName, Words().save, Words().cancel, suggested, box);
    if (pressed != DIALOG_OK) return false;
    const std::string name = SaveName(ReadPageText(PageText::BoxValue, box, 0));
    std::error_code error;
    std::filesystem::create_directories(downloadFolder, error);
    path = downloadFolder / name;
    // An older file of this name would otherwise be offered as the new save if the game then wrote
    // nothing.
    std::filesystem::remove(path, error);
    // Dispatch offers the download when the outermost event ends, so the caller must have written
    // the file by then. The box's own events are nested deeper and do not trigger it.
    pendingDownload = path;
    return true;
}

bool ChooseFileToOpen(std::filesystem::path& path, const std::string& filterName) {
    DialogHandle box = 0;
    // The box's one button cancels; a chosen file ends it with DIALOG_OK.
    const std::string kinds = filterName + " (*.sav)";
    if (RunBox(FILE_BOX, Words().openTitle, kinds, Words().cancel, nullptr, {}, box) != DIALOG_OK) return false;
    const std::string name = ReadPageText(PageText::ChosenFile, box, 0);
    if (name.empty()) return false;
    path = uploadFolder / name;
    return true;
}

void OfferWrittenDownloads() {
    if (pendingDownload.empty()) return;
    std::error_code error;
    // Nothing there: the game refused to write it, and has said so.
    if (std::filesystem::is_regular_file(pendingDownload, error))
        kv_download(pendingDownload.c_str(), pendingDownload.filename().c_str());
    // Removed and forgotten whether or not it was offered, so a save is downloaded once and later
    // events return at the first line.
    std::filesystem::remove(pendingDownload, error);
    pendingDownload.clear();
}
