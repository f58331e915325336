// The statistics window and the Hall of Fame box that leads to it, both
// table dialogs of the platform (platform/platform.h).
#pragma once

#include <string>

#include "platform/platform.h"

// The buttons of the statistics window, in order; Close is the default.
constexpr int STATISTICS_RESET_BUTTON = 0;
constexpr int STATISTICS_CLOSE_BUTTON = 1;
// The statistics as the window shows them: a row for every preset level
// and one for all other levels, then the rows of no-guess games that have
// any, in the current language.
TableDialog StatisticsWindow();
// Shows the window until it is closed; Reset asks first, then shows the
// emptied statistics.
void ShowStatisticsWindow();

// The Hall of Fame's text in a box with OK and a button that opens the
// statistics.
constexpr int HALL_OF_FAME_STATISTICS_BUTTON = 1;
void ShowHallOfFameBox(const std::string& text);
