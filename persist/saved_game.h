// One text format for a whole game: the player's saves, the per-game record,
// the automatic save at exit and the tutorial's prepared positions.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

// Writes the current game in the current format (LF line ends).
void WriteGame(std::ostream& out);
// Reads a game in the current or the older format into a staging value and
// checks it completely; only a file that passes replaces the current game
// (then the layout is recomputed and the menu checks refreshed). Returns
// false, leaving the game in play untouched, for a file that fails.
bool ReadGame(std::istream& in);

// Writes to a new file beside the target and renames it over; TextId 73 when
// that fails. Returns whether the file was written.
bool SaveGameToFile(const std::filesystem::path& path);
// TextId 74 when the file cannot be opened or is refused.
bool LoadGameFromFile(const std::filesystem::path& path);

// Forgets the names last chosen in the save and open dialogs.
void PrepareFileDialogs();
// "game_" + the GameId (reduced to digits, "." and "_") + ".sav" in the
// game folder.
std::filesystem::path GameRecordPath();
void SaveGameRecord();
void SaveGameCommand();
void LoadGameCommand();

// The automatic save: read at start-up (false when it is missing or refused,
// silently), written at shutdown in play and finished mode only.
std::filesystem::path AutosavePath();
bool LoadAutosave();
void SaveAutosave();
