// Placeholder bodies until the toolkit layer lands.
#include "platform/platform.h"

// Satisfies the window, menu, drawing and dialog calls without a toolkit: each body ignores its
// arguments, keeps no state and returns at once, with false, zero or an empty value where a result
// is due. No handler or dialog procedure passed in is ever run.
void StartPlatform(int, char**) {}
// Does not block, and yields 0 even after QuitMessageLoop(3), which drops its code.
int RunMessageLoop() { return 0; }
void QuitMessageLoop(int) {}
bool CreateMainWindow(const std::string&, const MainWindowHandlers&) { return false; }
void ShowMainWindow() {}
void SetMainWindowSize(int32_t, int32_t) {}
void SetMainWindowGeometry(int32_t, int32_t, int32_t, int32_t) {}
ScreenRect MainWindowRect() { return {}; }
void InvalidateMainWindow() {}
SystemMetrics ReadSystemMetrics() { return {}; }
void BuildMenuBar(const MenuEntry*, int) {}
void SetCommandCaption(int, const std::string&) {}
void SetTopLevelCaption(int, const std::string&) {}
void SetSubmenuCaption(int, int, const std::string&) {}
void SetCommandChecked(int, bool) {}
void RedrawMenuBar() {}
void DrawSurfaceText(PaintSurface&, int32_t, int32_t, const std::string&) {}
// The image stays as the caller passed it; only the result tells that nothing was loaded.
bool LoadBitmapResource(const std::string&, PixelImage&) { return false; }
void ShowMessageBox(const std::string&, const std::string&) {}
bool AskYesNo(const std::string&, const std::string&) { return false; }
bool ChooseFileToSave(std::filesystem::path&) { return false; }
bool ChooseFileToOpen(std::filesystem::path&) { return false; }
int RunModalDialog(const DialogTemplate&, DialogProc) { return 0; }
void EndDialog(DialogHandle, int) {}
DialogHandle OpenModelessDialog(const DialogTemplate&, DialogProc) { return 0; }
void DestroyDialog(DialogHandle) {}
void MoveDialog(DialogHandle, int32_t, int32_t) {}
void SetDialogTitle(DialogHandle, const std::string&) {}
void SetDialogItemText(DialogHandle, int, const std::string&) {}
// Empty even after SetDialogItemText on the same item, since no text is stored.
std::string DialogItemText(DialogHandle, int) { return {}; }
void EnableDialogItem(DialogHandle, int, bool) {}
bool IsDialogItemChecked(DialogHandle, int) { return false; }
void SetDialogItemChecked(DialogHandle, int, bool) {}
void FocusDialogItem(DialogHandle, int) {}
