// One text format for a whole game: the player's saves, the per-game record,
// the automatic save at exit and the tutorial's prepared positions.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "field/field.h"
#include "field/level.h"
#include "field/moves.h"
#include "persist/file_io.h"

// Far above the largest field the game makes (104,976 cells), low enough that
// no file can make the game unusable.
constexpr int32_t MAX_LOADED_CELLS = 1 << 20;
constexpr std::size_t MAX_GAME_ID_BYTES = 63;
// A file this large cannot be a saved game of at most MAX_LOADED_CELLS cells.
constexpr std::uintmax_t MAX_SAVED_GAME_BYTES = 64u << 20;

// Everything a file holds apart from the cells.
struct SavedGameHeader {
    std::string gameId;
    GameMode gameMode = MODE_PLAY;
    LevelId levelId = -1;
    int32_t elapsedMs = 0;
    FieldShape shape;
    FieldCounters counters;
    int32_t boardWidth = 0;
    int32_t boardHeight = 0;
    std::array<int32_t, MAX_DIMS> blockSize{};
};

// A game read from a file and checked, not yet in play.
struct SavedGame {
    SavedGameHeader header;
    std::vector<CellContent> content;
    std::vector<CellState> state;
    bool olderFormat = false;  // carries no GameId: it gets a fresh one
};

// The current format, LF line ends.
std::string FormatGame(const SavedGameHeader& header, std::span<const CellContent> cellContent,
                       std::span<const CellState> cellState);
// Reads either format into game and checks it completely: the shape rules,
// the ranges of every value, content that the cell's box can hold, state
// bits the game knows, an opened bomb marked as exploded. The counters are
// taken from the cells (the file's own may disagree, and the older format
// has no explodedCount). The reason for a file that fails (game is then
// unspecified), GameRefusal::None for one that passes.
enum class GameRefusal {
    None,
    Header,        // the header lines are cut short or not numbers, or the GameId is unusable
    Value,         // the mode, the level or the time is out of range
    Shape,         // sizes, strides and cell count that no field has
    Cells,         // the cell lines are cut short, not numbers, or followed by more
    Inconsistent,  // a cell the rules cannot make: unknown bits, a count its box cannot hold
    NoBomb,
};
// A reader's answer: the reason, and true in a test for a file that passed.
struct GameCheck {
    GameRefusal refusal = GameRefusal::None;
    explicit operator bool() const { return refusal == GameRefusal::None; }
    bool operator==(GameRefusal other) const { return refusal == other; }
};
GameCheck ParseGame(std::string_view text, SavedGame& game);
// The header of the game in play.
SavedGameHeader CurrentGameHeader();
// Puts a checked game in play: field, counters, mode, levelId, clock and
// GameId, then the layout, the menu checks and, in play mode, the clock
// reference.
void InstallGame(SavedGame&& game);

// Writes the current game in the current format.
void WriteGame(std::ostream& out);
// ParseGame, then InstallGame when the file passed. A file that fails
// leaves the game in play untouched.
GameCheck ReadGame(std::string_view text);

// What the player is told when a game could not be written to path.
std::string WriteFailureText(WriteOutcome outcome, const std::filesystem::path& path);
// Writes the current game to a file the player chose; the reason when that
// fails. Returns whether the file was written.
bool SaveGameToFile(const std::filesystem::path& path);
// TextId 74 when the file cannot be opened, "damaged" with its name when it
// is refused; the file stays as it is.
bool LoadGameFromFile(const std::filesystem::path& path);

// "game_" + the GameId with every character other than a digit, "." and "_"
// replaced by "_" + extension, in the game folder itself: the record (".sav")
// and the game's other files beside it.
std::filesystem::path GameFilePathFor(const std::string& id, const std::string& extension);
std::filesystem::path GameRecordPathFor(const std::string& id);
// The record of the game in play.
std::filesystem::path GameRecordPath();
// Queues the record of the game as it is now for the writer thread
// (persist/write_queue.h). A failure is told once, until a write succeeds
// or fails otherwise (the autosave shares this), not after every move.
void SaveGameRecord();
// A move marks its record due; the shell saves it once the move is on the
// screen, and before anything that may replace the game or end the program.
// The content is the game as it is when saved, so nothing may change the
// game in between.
void MarkGameRecordDue();
bool GameRecordDue();
void SaveDueGameRecord();

// The automatic save: always the game in play, written when a game begins
// and at the end of the run; each move reaches that game's record. At
// start, the later of the two states wins (a crash leaves the record ahead
// of the autosave), compared by what they hold, never by file times.
// LoadAutosave returns false when the file is missing (silently), there but
// unreadable (a notice naming it; it is then never replaced) or refused
// ("damaged", after moving it aside to the first free name of the series
// autosave.refused.sav, autosave.refused.2.sav, ...; when it cannot be
// moved, it stays and is never replaced); the caller then creates the
// start-up level. SaveAutosave writes only in play and finished mode, so a
// tutorial or the editor leaves the game played before them in place.
std::filesystem::path AutosavePath();
std::filesystem::path RefusedAutosavePath();
bool LoadAutosave();
void SaveAutosave();
// SaveAutosave when the game in play is not the one the autosave holds: a
// new level, a loaded game.
void SaveAutosaveOfANewGame();

// The game records are the player's history, kept within bounds: at start
// the newest KEPT_GAME_RECORDS of them, at most KEPT_GAME_RECORD_BYTES
// together, stay (by the time each was last written), and the record of the
// game in play always stays. Older ones are removed.
constexpr std::size_t KEPT_GAME_RECORDS = 200;
constexpr std::uintmax_t KEPT_GAME_RECORD_BYTES = 50u << 20;
void RemoveOldGameRecords();
