// The statistics (field/statistics.h) in config/statistics.cfg, and the two
// moments a game is counted: when it is won, and when another game takes
// the place of one in play that had a move.
//
// One line per level and kind that has a game: the level ("0" ... "14" for
// the preset levels, "custom" for all others), the kind ("ordinary" or
// "no-guess"), then played, won, streak, best streak, best time and the
// time of all wins together (both in milliseconds), separated by tabs. The
// file is read with the rules of the high scores: a bad line costs only its
// own row, and the file as it was is kept aside before it is written over;
// a file that is there but cannot be read is never replaced.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "field/statistics.h"

std::filesystem::path StatisticsPath();
// Where a file with bad lines is kept before the statistics are written back.
std::filesystem::path BadStatisticsPath();

// LF line ends; rows without a game are left out.
std::string FormatStatistics(const StatisticsTable& table);
// Blank lines and lines starting with "#" are skipped. A line that is not a
// row of ours, a second line for the same row, or values that no run of
// games gives leave that row empty. False when any line was bad.
bool ParseStatistics(std::string_view text, StatisticsTable& table);

// At start-up: a missing file gives empty statistics silently; a file with
// bad lines tells the player once where it will be kept; one that cannot be
// read is named in a notice and is never replaced.
void LoadStatistics();
// Queued for the writer thread, after the file as it was read has been kept
// aside when that is due. A failure is told once until the next success.
void SaveStatistics();
// Empties every row and saves.
void ResetStatistics();

// EndGame's hook: the game in play has just been won. Counted once.
void CountWonGame();
// The game in play is about to be replaced by another (a new level, a
// loaded game): in play, with a move and not counted yet, it counts as
// played and not won. Its standing is written either way.
void LeaveGameInPlay();
