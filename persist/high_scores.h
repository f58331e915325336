// The Hall of Fame: the three best times of each preset level.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

#include "field/level.h"

constexpr int HIGH_SCORE_PLACES = 3;
constexpr int HIGH_SCORE_NAME_CHARS = 6;

struct HighScorePlace {
    int32_t time = 0;  // milliseconds; 0 or less marks an empty place
    std::string name = "--";
    bool operator==(const HighScorePlace&) const = default;
};
using HighScoreTable = std::array<std::array<HighScorePlace, HIGH_SCORE_PLACES>, PRESET_LEVEL_COUNT>;
extern HighScoreTable highScores;
// The same for games dealt to need no guess, in a file of its own
// (highscore_noguess.cfg, the same format), so that the first file keeps its
// exact format and a copy without these levels reads it as before.
extern HighScoreTable noGuessHighScores;
// The table the game in play enters.
HighScoreTable& HighScoresInPlay();

// The place the name dialog is to name.
extern int32_t pendingPlace;

std::filesystem::path HighScorePath();
std::filesystem::path NoGuessHighScorePath();
// Where a file with bad lines is kept before the table is written back.
std::filesystem::path BadHighScorePath();
// Every place of both tables empty, named "--".
void ResetHighScores();
// Reads the 45 places in file order, one line each (blank lines skipped). A
// line whose time is not a number of 32 bits leaves its own place empty and
// reading goes on. False when any line was bad, lines were missing or more
// followed: the file is not what SaveHighScores would write.
bool ParseHighScores(std::istream& in, HighScoreTable& table = highScores);
// 45 lines of time, tab, name; LF line ends.
std::string FormatHighScores(const HighScoreTable& table = highScores);
// A missing file gives an empty table silently (a first start). A file with
// bad lines tells the player once that it will be kept aside. One that is
// there but cannot be read shows a notice with its path, and is never
// replaced.
void LoadHighScores();
// Keeps a file with bad lines aside first; "Failed to save high score" when
// the table could not be written. The table of games without guessing is
// written once it has a place.
void SaveHighScores();

// After a won game: puts the time in its place, has it named through
// runPlayerNameDialog, writes the table and shows it.
void EnterHighScore();
// Asks the player for the new entry's name and gives it to TakePlayerName
// as the question closes (the shell's name dialog; tests put a stand-in
// here). Without a dialog the entry takes UnnamedEntryName().
extern void (*runPlayerNameDialog)();
// The name of place pendingPlace of the current level, cut like any name.
void TakePlayerName(const std::string& name);
// The name of an entry the player did not name: the last name entered in
// the name dialog, "--" when there is none.
std::string UnnamedEntryName();
// The whole table as the message shows it.
std::string HallOfFameText();
void ShowHallOfFame();

// The first six characters of a UTF-8 name, never cut inside a character;
// line breaks and other control characters become blanks, so a name stays
// on its own line of the file.
std::string CutPlayerName(const std::string& name);
