#include "persist/saved_game.h"

#include <istream>
#include <ostream>

#include "persist/game_folder.h"

void WriteGame(std::ostream&) {}
bool ReadGame(std::istream&) { return false; }
bool SaveGameToFile(const std::filesystem::path&) { return false; }
bool LoadGameFromFile(const std::filesystem::path&) { return false; }
void PrepareFileDialogs() {}
std::filesystem::path GameRecordPath() { return gameDirectory / "game_.sav"; }
void SaveGameRecord() {}
void SaveGameCommand() {}
void LoadGameCommand() {}
std::filesystem::path AutosavePath() { return gameDirectory / "autosave.sav"; }
bool LoadAutosave() { return false; }
void SaveAutosave() {}
