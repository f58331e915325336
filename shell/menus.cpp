#include "shell/menus.h"

const MenuCaptionTable menuCaptionTable{};
void (*refreshTutorialText)() = nullptr;

void ApplyMenuCaptions() {}
void UpdateMenuChecks() {}
void UpdateCoordinateItem() {}
std::string CoordinateItemText() { return {}; }
void LanguageCommand(Language newLanguage) { SetLanguage(newLanguage); }
