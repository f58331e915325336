/*
 * Plays the desktop with plain data: calls that change something mostly add a line to
 * nullPlatform.calls and store the new value, which the getters read back without a line. The
 * answers are set in nullPlatform beforehand, and the caller moves things along itself with
 * FireWakeTimer and RunPostedCalls, since no loop or clock runs here. Modal dialogs run straight
 * through: RunModalDialog drives the procedure with Init and the scripted answer, then takes the
 * result CloseDialog left in variables of this file.
 */
#include "platform/null/null_platform.h"

#include "platform/menu_places.h"

#include <mutex>

NullPlatform nullPlatform;

namespace {

// Null while no wake is armed; it changes together with nullPlatform.wakeDelay, which is then -1.
void (*wakeHandler)() = nullptr;
// Guards postedCalls alone, the one list here that other threads fill through PostToMainThread.
std::mutex postedLock;
std::vector<void (*)()> postedCalls;

MainWindowHandlers windowHandlers{};
// Incremented before use, so the first handle is 1 and 0 stays free for "no dialog".
DialogHandle nextDialog = 0;
// CloseDialog inside a modal dialog's procedure sets the code it returns.
int endedDialog = 0;
// Means something only while endedDialog equals the handle in question; RunModalDialog clears
// endedDialog but leaves this as it was.
int endedResult = 0;
// The modal dialog whose answer is being played, for EndModalBoxes.
DialogHandle runningDialog = 0;
DialogProc runningProc = nullptr;

// The line is stored before onCall runs, so the hook finds it last in the list. Most callers
// record before they change anything, so the hook sees the state from before the call.
void Record(const std::string& call) {
    nullPlatform.calls.push_back(call);
    if (nullPlatform.onCall) nullPlatform.onCall(call);
}

}  // namespace

// ---------------------------------------------------------------- program

void StartPlatform(int, char**) { Record("StartPlatform"); }
void StopPlatform() { Record("StopPlatform"); }

// Returns at once. The initial quitCode of -1 gives 0; after QuitMessageLoop(3) the result is 3,
// also when the quit came first.
int RunMessageLoop() {
    Record("RunMessageLoop");
    return nullPlatform.quitCode < 0 ? 0 : nullPlatform.quitCode;
}

void QuitMessageLoop(int code) {
    Record("QuitMessageLoop " + std::to_string(code));
    nullPlatform.quitCode = code;
}

void SetToolkitLanguage(const char* isoCode) { Record(std::string("SetToolkitLanguage ") + isoCode); }

// Replaces the whole struct, so onCall and the scripted answers are gone too and must be set
// again. The wake handler and the posted calls live outside the struct and are cleared one by one.
void ResetNullPlatform() {
    nullPlatform = NullPlatform{};
    wakeHandler = nullptr;
    std::lock_guard<std::mutex> hold(postedLock);
    postedCalls.clear();
}

// ---------------------------------------------------------------- wake timer

void ArmWakeTimer(uint32_t delayMs, void (*handler)()) {
    // A single slot: arming again drops the earlier handler. The delay is only noted, and
    // wakeArmings counts every arming, replaced ones included.
    wakeHandler = handler;
    nullPlatform.wakeDelay = delayMs;
    ++nullPlatform.wakeArmings;
}

void CancelWakeTimer() {
    wakeHandler = nullptr;
    nullPlatform.wakeDelay = -1;
}

bool FireWakeTimer() {
    void (*handler)() = wakeHandler;
    if (!handler) return false;
    // Disarmed before the handler runs, so a handler that arms the next wake keeps it; clearing
    // afterwards would wipe that new wake.
    wakeHandler = nullptr;
    nullPlatform.wakeDelay = -1;
    handler();
    return true;
}

// ---------------------------------------------------------------- main window

bool CreateMainWindow(const std::string& title, const MainWindowHandlers& handlers) {
    Record("CreateMainWindow " + title);
    // A refused window keeps no handlers and never calls created.
    if (!nullPlatform.createWindowSucceeds) return false;
    windowHandlers = handlers;
    if (windowHandlers.created) windowHandlers.created();
    return true;
}

void ShowMainWindow() { Record("ShowMainWindow"); }

// The top-left corner stays and the far edges move: at 10,20 a size of 300x200 gives right 310 and
// bottom 220.
void SetMainWindowSize(int32_t width, int32_t height) {
    Record("SetMainWindowSize " + std::to_string(width) + "x" + std::to_string(height));
    ScreenRect& r = nullPlatform.windowRect;
    r.right = r.left + width;
    r.bottom = r.top + height;
}

void SetMainWindowGeometry(int32_t x, int32_t y, int32_t width, int32_t height) {
    Record("SetMainWindowGeometry " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
           std::to_string(height));
    nullPlatform.windowRect = ScreenRect{x, y, x + width, y + height};
}

ScreenRect MainWindowRect() { return nullPlatform.windowRect; }

std::vector<ScreenRect> ScreenWorkAreas() { return nullPlatform.screens; }

// With windowRect at 100,50 and placeInFrame 0,30 the place is 100,80.
std::optional<ScreenPoint> MainWindowPlace() {
    if (!nullPlatform.windowHasPlace) return std::nullopt;
    const ScreenRect& r = nullPlatform.windowRect;
    return ScreenPoint{r.left + nullPlatform.placeInFrame.x, r.top + nullPlatform.placeInFrame.y};
}

void MoveMainWindow(int32_t x, int32_t y) {
    Record("MoveMainWindow " + std::to_string(x) + "," + std::to_string(y));
    ScreenRect& r = nullPlatform.windowRect;
    // Undoes the offset MainWindowPlace adds, so its answer passed back here leaves the window
    // where it was: 100,80 less 0,30 is 100,50 again.
    const int32_t left = x - nullPlatform.placeInFrame.x, top = y - nullPlatform.placeInFrame.y;
    // The new rectangle is built in full from the old edges before it is assigned, which keeps
    // width and height.
    r = ScreenRect{left, top, left + (r.right - r.left), top + (r.bottom - r.top)};
}

// On false, x and y are left as the caller had them.
bool PointerInClientArea(int32_t& x, int32_t& y) {
    if (!nullPlatform.pointerInClientArea) return false;
    x = nullPlatform.pointerX;
    y = nullPlatform.pointerY;
    return true;
}

// Any thread may ask for a paint; only the count is kept, not a call line,
// so another thread never touches the list the main thread writes.
void PostCloseRequest() { Record("PostCloseRequest"); }

// Adds no line to calls, since it may run on another thread and postedLock covers only the queue.
void PostToMainThread(void (*call)()) {
    std::lock_guard<std::mutex> hold(postedLock);
    postedCalls.push_back(call);
}

int RunPostedCalls() {
    std::vector<void (*)()> calls;
    {
        std::lock_guard<std::mutex> hold(postedLock);
        // Taken out under the lock but run without it: a call that posts again would otherwise
        // lock a mutex its own thread holds. What it posts waits for the next RunPostedCalls and
        // is not in this count.
        calls.swap(postedCalls);
    }
    for (void (*call)() : calls) call();
    return int(calls.size());
}

namespace {

std::mutex invalidationLock;

}  // namespace

void InvalidateMainWindow() {
    std::lock_guard<std::mutex> hold(invalidationLock);
    ++nullPlatform.invalidations;
}

// The whole list counts as one invalidation, however many rectangles it holds.
void InvalidateMainWindowRects(const std::vector<SurfaceRect>& rects) {
    std::lock_guard<std::mutex> hold(invalidationLock);
    ++nullPlatform.invalidations;
    nullPlatform.invalidatedRects.insert(nullPlatform.invalidatedRects.end(), rects.begin(), rects.end());
}

void PaintMainWindowNow() { Record("PaintMainWindowNow"); }

SystemMetrics ReadSystemMetrics() { return nullPlatform.metrics; }

// ---------------------------------------------------------------- menu bar

void BuildMenuBar(const MenuEntry* entries, int count) {
    Record("BuildMenuBar " + std::to_string(count));
    int position = -1;
    for (int i = 0; i < count; ++i) {
        const MenuEntry& e = entries[i];
        // Only entries on the bar advance the position: depths 0, 1, 1, 0 fill positions 0 and 1.
        // One without a caption still takes its place, with an empty text.
        if (e.depth == 0) nullPlatform.barTexts[++position] = e.caption ? e.caption : "";
        if (e.commandId != 0 && e.caption) nullPlatform.commandCaptions[e.commandId] = e.caption;
    }
}

// Stored with its '&' marks; CommandCaption drops them when it is read.
void SetCommandCaption(int commandId, const std::string& caption) {
    Record("SetCommandCaption " + std::to_string(commandId) + " " + caption);
    nullPlatform.commandCaptions[commandId] = caption;
}

void SetTopLevelCaption(int position, const std::string& caption) {
    Record("SetTopLevelCaption " + std::to_string(position) + " " + caption);
    nullPlatform.barTexts[position] = caption;
}

// Only recorded: no getter reads a caption by its place inside a menu.
void SetSubmenuCaption(int topPosition, int entryPosition, const std::string& caption) {
    Record("SetSubmenuCaption " + std::to_string(topPosition) + "." + std::to_string(entryPosition) + " " + caption);
}

void SetCommandChecked(int commandId, bool checked) {
    Record("SetCommandChecked " + std::to_string(commandId) + " " + (checked ? "1" : "0"));
    nullPlatform.commandChecks[commandId] = checked;
}

void RedrawMenuBar() { Record("RedrawMenuBar"); }

// Uses find, so asking for an unknown id gives an empty text and adds no entry. A stored "&Save &&
// quit" comes back as "Save & quit".
std::string CommandCaption(int commandId) {
    const auto it = nullPlatform.commandCaptions.find(commandId);
    return it == nullPlatform.commandCaptions.end() ? std::string() : CaptionAsShown(it->second);
}

bool IsCommandChecked(int commandId) {
    const auto it = nullPlatform.commandChecks.find(commandId);
    return it != nullPlatform.commandChecks.end() && it->second;
}

std::string MenuBarItemText(int position) {
    const auto it = nullPlatform.barTexts.find(position);
    return it == nullPlatform.barTexts.end() ? std::string() : CaptionAsShown(it->second);
}

// ---------------------------------------------------------------- drawing

void DrawSurfaceText(PaintSurface&, int32_t x, int32_t y, const std::string& text) {
    // The text goes into the record only; the surface's pixels stay untouched.
    Record("DrawSurfaceText " + std::to_string(x) + "," + std::to_string(y) + " " + text);
}

// A name that is not found leaves image unchanged.
bool LoadBitmapResource(const std::string& name, PixelImage& image) {
    const auto it = nullPlatform.bitmaps.find(name);
    if (it == nullPlatform.bitmaps.end()) return false;
    image = it->second;
    return true;
}

// ---------------------------------------------------------------- boxes

void ShowMessageBox(const std::string& title, const std::string& text) {
    Record("ShowMessageBox " + title + "|" + text);
}

bool AskYesNo(const std::string& title, const std::string& text) {
    Record("AskYesNo " + title + "|" + text);
    // Once the boxes have ended the answer is No, whatever yesNoAnswer says.
    return nullPlatform.yesNoAnswer && !nullPlatform.boxesEnded;
}

int ShowTableDialog(const TableDialog& dialog) {
    Record("ShowTableDialog " + dialog.title);
    // Kept before the answer is chosen, so a cancelled table is listed too.
    nullPlatform.tables.push_back(dialog);
    // After EndModalBoxes the scripted answers stay in the queue, unused.
    if (nullPlatform.boxesEnded || nullPlatform.tableAnswers.empty()) return TABLE_DIALOG_CANCELLED;
    const int pressed = nullPlatform.tableAnswers.front();
    nullPlatform.tableAnswers.pop_front();
    return pressed;
}

void EndModalBoxes() {
    Record("EndModalBoxes");
    // Set before the running dialog gets its cancel, so a box its procedure opens in reply ends at
    // once too. A dialog that has already called CloseDialog gets no second cancel.
    nullPlatform.boxesEnded = true;
    // The modal dialog running now ends as its Escape would.
    if (runningDialog != 0 && runningProc != nullptr && endedDialog != runningDialog)
        runningProc(runningDialog, DialogEvent::Command, DIALOG_CANCEL);
}

namespace {

// On cancel path keeps its old value. chosenFile is not used up, so it answers later dialogs as
// well.
bool ChooseFile(const char* call, std::filesystem::path& path) {
    Record(std::string(call) + " " + path.string());
    if (nullPlatform.chosenFile.empty() || nullPlatform.boxesEnded) return false;
    path = nullPlatform.chosenFile;
    return true;
}

}  // namespace

bool ChooseFileToSave(std::filesystem::path& path, const std::string& filterName) {
    // Set before the call is recorded, so onCall can already read the filter name.
    nullPlatform.fileFilterName = filterName;
    return ChooseFile("ChooseFileToSave", path);
}
bool ChooseFileToOpen(std::filesystem::path& path, const std::string& filterName) {
    nullPlatform.fileFilterName = filterName;
    return ChooseFile("ChooseFileToOpen", path);
}

// ---------------------------------------------------------------- dialogs

int RunModalDialog(const DialogTemplate& dialog, DialogProc proc) {
    Record(std::string("RunModalDialog ") + dialog.title);
    const DialogHandle handle = ++nextDialog;
    nullPlatform.lastDialog = handle;
    endedDialog = 0;
    // Runs before runningDialog is set, so EndModalBoxes called during Init only raises the flag;
    // the check after Init then sends the cancel.
    proc(handle, DialogEvent::Init, 0);
    runningDialog = handle;
    runningProc = proc;
    if (nullPlatform.boxesEnded && endedDialog != handle) proc(handle, DialogEvent::Command, DIALOG_CANCEL);
    // Skipped when Init or the cancel has already closed the dialog, so the script never presses
    // buttons in one that is over.
    if (nullPlatform.answerModalDialog != nullptr && endedDialog != handle)
        nullPlatform.answerModalDialog(handle, proc);
    runningDialog = 0;
    runningProc = nullptr;
    // A result counts only if CloseDialog named this very handle: CloseDialog(handle, DIALOG_OK)
    // gives DIALOG_OK, while a dialog nobody closed gives modalDialogResult.
    return endedDialog == handle ? endedResult : nullPlatform.modalDialogResult;
}

// Only notes the result; the procedure that called it runs on to its end, and a later call
// overwrites an earlier one.
void CloseDialog(DialogHandle dialog, int result) {
    Record("CloseDialog " + std::to_string(dialog) + " " + std::to_string(result));
    endedDialog = dialog;
    endedResult = result;
}

// Returns after Init and is not noted as running, so EndModalBoxes sends it nothing.
DialogHandle OpenModelessDialog(const DialogTemplate& dialog, DialogProc proc) {
    Record(std::string("OpenModelessDialog ") + dialog.title);
    const DialogHandle handle = ++nextDialog;
    nullPlatform.lastDialog = handle;
    proc(handle, DialogEvent::Init, 0);
    return handle;
}

// The dialog's texts, checks and enabled states stay readable afterwards; a later dialog gets a
// new handle and does not meet them.
void DestroyDialog(DialogHandle dialog) { Record("DestroyDialog " + std::to_string(dialog)); }

void MoveDialog(DialogHandle dialog, int32_t screenX, int32_t screenY) {
    Record("MoveDialog " + std::to_string(dialog) + " " + std::to_string(screenX) + "," + std::to_string(screenY));
}

void SetDialogTitle(DialogHandle dialog, const std::string& text) {
    Record("SetDialogTitle " + std::to_string(dialog) + " " + text);
}

// Sends no TextChanged; a script that plays typing has to call the procedure with that event
// itself.
void SetDialogItemText(DialogHandle dialog, int id, const std::string& text) {
    Record("SetDialogItemText " + std::to_string(dialog) + "." + std::to_string(id) + " " + text);
    nullPlatform.dialogTexts[{dialog, id}] = text;
}

std::string DialogItemText(DialogHandle dialog, int id) {
    const auto it = nullPlatform.dialogTexts.find({dialog, id});
    return it == nullPlatform.dialogTexts.end() ? std::string() : it->second;
}

void EnableDialogItem(DialogHandle dialog, int id, bool enabled) {
    Record("EnableDialogItem " + std::to_string(dialog) + "." + std::to_string(id) + " " + (enabled ? "1" : "0"));
    nullPlatform.dialogEnabled[{dialog, id}] = enabled;
}

bool IsDialogItemChecked(DialogHandle dialog, int id) {
    const auto it = nullPlatform.dialogChecks.find({dialog, id});
    return it != nullPlatform.dialogChecks.end() && it->second;
}

// Sends no Command either, so a scripted click on a check box needs both this and a call of the
// procedure.
void SetDialogItemChecked(DialogHandle dialog, int id, bool checked) {
    Record("SetDialogItemChecked " + std::to_string(dialog) + "." + std::to_string(id) + " " + (checked ? "1" : "0"));
    nullPlatform.dialogChecks[{dialog, id}] = checked;
}

void FocusDialogItem(DialogHandle dialog, int id) {
    Record("FocusDialogItem " + std::to_string(dialog) + "." + std::to_string(id));
}

// The limit is recorded but not applied: SetDialogItemText stores longer texts whole.
void LimitDialogItemText(DialogHandle dialog, int id, int maxCharacters) {
    Record("LimitDialogItemText " + std::to_string(dialog) + "." + std::to_string(id) + " " +
           std::to_string(maxCharacters));
}

// Answers as when no running copy took the request, so the caller goes on by itself.
bool HandToRunningCopy(const std::filesystem::path& file) {
    Record("HandToRunningCopy " + file.string());
    return false;
}

// The handler is dropped, as nothing here ever hands a file over.
void SetHandedFileHandler(void (*)(const std::filesystem::path&)) {}
