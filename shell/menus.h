// Menu captions in the current language, the check marks, and the live
// coordinate item on the menu bar.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/text_table.h"

// Every caption from the text table, the open tutorial window's text, then
// the check marks (a new caption may clear an item's mark).
void ApplyMenuCaptions();
// Check marks from the tile size, style, view options and language.
void UpdateMenuChecks();

// Caption of the coordinate item for hoveredCell; marks the bar dirty.
void UpdateCoordinateItem();
// The text UpdateCoordinateItem shows, built from the field and hover state:
// "[3,12,1]", then for an open number "  " 65 n, then "  " 66 closed and
// "+" flagged " " 67.
std::string CoordinateItemText();

// Loads the language's texts, rewrites the captions and puts the toolkit's
// words in that language: the Language menu and the first launch.
void SwitchLanguage(Language newLanguage);

// The toolkit's own words (Yes, No, the file dialogs) in the current
// language; every place that sets the language calls it.
void ApplyToolkitLanguage();

// The tutorial puts its step text back after a language switch; it sets this
// while its window is open. Nothing to do otherwise.
extern void (*refreshTutorialText)();
