// Rows of the statistics as a failed comparison shows them.
#pragma once

#include <ostream>

#include "field/statistics.h"

inline void PrintTo(const LevelStatistics& row, std::ostream* out) {
    *out << "{played " << row.played << ", won " << row.won << ", streak " << row.streak << ", best streak "
         << row.bestStreak << ", best " << row.bestMs << " ms, wins " << row.wonMs << " ms}";
}
