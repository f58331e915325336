// The file that carries a game's standing (field/standing.h) beside its
// record: "game_" + GameId + ".cfg" in the player's folder, one "key = value"
// line per value. A saved game keeps its exact format, so that an older copy
// of the game still reads it; the standing is found again through the
// game's identity wherever the saved game itself was kept.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "field/standing.h"

std::filesystem::path StandingPath();
// LF line ends.
std::string FormatStanding(const GameStanding& standing);
// Lines that are not "key = value" with a key and a value of ours are
// skipped: a bad value costs only itself. False when none was taken.
bool ParseStanding(std::string_view text, GameStanding& standing);

// Brings the game in play's furthest marks up to date and writes its file.
// Only a game in play or finished has one, and only once it has a record or
// a mark; nothing is shown on failure (the game record beside it tells of a
// folder that takes no files).
void SaveStanding();
// After a stored copy of a game came into play: its standing from the file,
// and rewound for good when the copy is behind the file's marks or behind
// the game's own record. A game without a file starts afresh.
void TakeStandingOfLoadedGame();
