#include "persist/saved_game.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <mutex>
#include <ostream>
#include <tuple>
#include <utility>

#include "common/game_folder.h"
#include "common/line_reader.h"
#include "common/number_reader.h"
#include "common/text_table.h"
#include "common/utf8.h"
#include "field/game.h"
#include "field/game_end.h"
#include "field/hooks.h"
#include "persist/file_io.h"
#include "persist/standing_file.h"
#include "persist/statistics_file.h"
#include "persist/write_queue.h"
#include "view/board_view.h"
#include "view/layout.h"

namespace {

constexpr int32_t FORMAT_MAJOR = 1;
constexpr int32_t FORMAT_MINOR = 15;
// The header lines are short; anything longer is not one of our files.
constexpr std::size_t MAX_HEADER_LINE_BYTES = 1024;

void AppendNumber(std::string& out, int64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

void AppendLine(std::string& out, std::initializer_list<int64_t> values) {
    bool first = true;
    for (const int64_t value : values) {
        if (!first) out.push_back(' ');
        first = false;
        AppendNumber(out, value);
    }
    out.push_back('\n');
}

// ------------------------------------------------------------ reading

// Reads a header line; false at the end of the input or for a line too long
// to be ours.
bool ReadHeaderLine(TextCursor& in, std::string& line) {
    if (!ReadLine(in, line, MAX_HEADER_LINE_BYTES + 1)) return false;
    return line.size() <= MAX_HEADER_LINE_BYTES;
}

// Every number of a line, and nothing else on it.
template <std::size_t N>
bool ParseLineNumbers(const std::string& line, std::array<int32_t, N>& values) {
    TextCursor in(line);
    for (int32_t& value : values) {
        if (!ReadInt32(in, value)) return false;
    }
    int64_t extra = 0;
    return ReadNumberToken(in, extra) == TokenResult::End;
}

// A GameId goes into a line of the file and into a file name; a control
// character would break the one and has no business in the other.
bool IsAcceptableGameId(const std::string& id) { return id.size() <= MAX_GAME_ID_BYTES && !HasControlCharacter(id); }

// The rules every cell walk of the game relies on.
bool IsConsistentShape(const FieldShape& shape) {
    if (shape.dimCount < 2 || shape.dimCount > MAX_DIMS) return false;
    int64_t stride = 1;
    for (int d = 0; d < MAX_DIMS; ++d) {
        const int32_t size = shape.sizes[static_cast<std::size_t>(d)];
        if (size < 1) return false;
        if (d >= shape.dimCount && size != 1) return false;
        if (shape.strides[static_cast<std::size_t>(d)] != stride) return false;
        stride *= size;
        // Checked at every step, so the product cannot overflow.
        if (stride > MAX_LOADED_CELLS) return false;
    }
    return shape.cellCount == stride;
}

bool ReadDimensionLines(TextCursor& in, SavedGameHeader& header) {
    for (int d = 0; d < MAX_DIMS; ++d) {
        const auto i = static_cast<std::size_t>(d);
        if (!ReadInt32(in, header.shape.sizes[i]) || !ReadInt32(in, header.shape.strides[i]) ||
            !ReadInt32(in, header.blockSize[i])) {
            return false;
        }
    }
    return true;
}

// The cells in CellIndex order; the older format adds two pixel positions
// per cell, which the layout recomputes anyway. The arrays grow only with
// what the file really holds.
bool ReadCells(TextCursor& in, SavedGame& game) {
    const int32_t cellCount = game.header.shape.cellCount;
    game.content.clear();
    game.state.clear();
    for (int32_t i = 0; i < cellCount; ++i) {
        int16_t cellContent = 0;
        int16_t cellState = 0;
        if (!ReadInt16(in, cellContent) || !ReadInt16(in, cellState)) return false;
        if (game.olderFormat) {
            int16_t pixel = 0;
            if (!ReadInt16(in, pixel) || !ReadInt16(in, pixel)) return false;
        }
        game.content.push_back(static_cast<CellContent>(cellContent));
        game.state.push_back(static_cast<CellState>(cellState));
    }
    int64_t extra = 0;
    return ReadNumberToken(in, extra) == TokenResult::End;
}

// Each cell against the box around it. No box is smaller than two cells
// along every dimension longer than one, so only a count at least that
// large needs its own box measured.
bool CellsAreConsistent(const SavedGame& game) {
    const FieldShape& shape = game.header.shape;
    int32_t smallestBox = 1;
    for (int d = 0; d < shape.dimCount; ++d) smallestBox *= std::min(shape.sizes[static_cast<std::size_t>(d)], 2);
    for (std::size_t i = 0; i < game.content.size(); ++i) {
        const CellContent cellContent = game.content[i];
        const CellState cellState = game.state[i];
        if ((cellState & ~STATE_KNOWN_BITS) != 0) return false;
        const bool bomb = cellContent == CONTENT_BOMB;
        const bool opened = (cellState & STATE_OPENED) != 0;
        const bool exploded = (cellState & STATE_EXPLODED) != 0;
        if (bomb) {
            // An opened bomb always carries the exploded mark, and only it.
            if (opened != exploded) return false;
            continue;
        }
        if (exploded) return false;
        if (static_cast<int16_t>(cellContent) < 0) return false;
        if (cellContent > smallestBox - 1 &&
            cellContent > BoxCellCount(BoxAround(shape, IndexToCoord(shape, static_cast<CellIndex>(i)))) - 1)
            return false;
    }
    return true;
}

void CountFromCells(SavedGame& game) {
    FieldCounters& counters = game.header.counters;
    counters = FieldCounters{0, 0, 0, 0};
    for (std::size_t i = 0; i < game.content.size(); ++i) {
        if (game.content[i] == CONTENT_BOMB) ++counters.bombCount;
        if ((game.state[i] & STATE_OPENED) == 0) ++counters.closedCount;
        if ((game.state[i] & STATE_EXPLODED) != 0) ++counters.explodedCount;
        if ((game.state[i] & STATE_FLAG) != 0) ++counters.flagCount;
    }
}

bool ParseCurrentFormat(TextCursor& in, SavedGame& game) {
    SavedGameHeader& header = game.header;
    std::string line;
    // The version numbers are not compared: every file of this format reads
    // the same way.
    if (!ReadHeaderLine(in, line)) return false;
    {
        TextCursor version(line);
        int32_t number = 0;
        if (!ReadInt32(version, number) || !ReadInt32(version, number)) return false;
    }
    if (!ReadLine(in, header.gameId, MAX_GAME_ID_BYTES + 1)) return false;
    if (!IsAcceptableGameId(header.gameId)) return false;

    int32_t cellCount = 0;
    if (!ReadInt32(in, header.gameMode) || !ReadInt32(in, header.levelId) || !ReadInt32(in, header.elapsedMs) ||
        !ReadInt32(in, cellCount) || !ReadInt32(in, header.boardWidth) || !ReadInt32(in, header.boardHeight) ||
        !ReadInt32(in, header.shape.dimCount) || !ReadInt32(in, header.counters.bombCount) ||
        !ReadInt32(in, header.counters.flagCount) || !ReadInt32(in, header.counters.explodedCount) ||
        !ReadInt32(in, header.counters.closedCount)) {
        return false;
    }
    header.shape.cellCount = cellCount;
    return ReadDimensionLines(in, header);
}

bool ParseOlderFormat(const std::string& firstLine, TextCursor& in, SavedGame& game) {
    SavedGameHeader& header = game.header;
    game.olderFormat = true;
    std::array<int32_t, 9> values{};
    if (!ParseLineNumbers(firstLine, values)) return false;
    header.levelId = values[0];
    header.elapsedMs = values[1];
    header.shape.cellCount = values[2];
    header.boardWidth = values[3];
    header.boardHeight = values[4];
    header.shape.dimCount = values[5];
    header.counters.bombCount = values[6];
    header.counters.flagCount = values[7];
    header.counters.closedCount = values[8];
    header.counters.explodedCount = 0;
    header.gameMode = MODE_PLAY;
    header.gameId.clear();
    return ReadDimensionLines(in, header);
}

}  // namespace

// ------------------------------------------------------------ format

std::string FormatGame(const SavedGameHeader& header, std::span<const CellContent> cellContent,
                       std::span<const CellState> cellState) {
    const FieldShape& shape = header.shape;
    const FieldCounters& counters = header.counters;
    std::string out;
    out.reserve(1024);
    out += "VERSION\n";
    AppendLine(out, {FORMAT_MAJOR, FORMAT_MINOR});
    out += header.gameId;
    out.push_back('\n');
    AppendLine(
        out, {header.gameMode, header.levelId, header.elapsedMs, shape.cellCount, header.boardWidth, header.boardHeight,
              shape.dimCount, counters.bombCount, counters.flagCount, counters.explodedCount, counters.closedCount});
    for (std::size_t d = 0; d < MAX_DIMS; ++d) {
        AppendLine(out, {shape.sizes[d], shape.strides[d], header.blockSize[d]});
    }
    // The cell lines are nearly all of a file, and one is written after
    // every move: straight into room for the longest line ("-32768 -32768"),
    // cut to what was written at the end.
    constexpr std::size_t LONGEST_CELL_LINE = 14;
    const std::size_t cells = static_cast<std::size_t>(shape.cellCount > 0 ? shape.cellCount : 0);
    const std::size_t start = out.size();
    out.resize(start + cells * LONGEST_CELL_LINE);
    char* at = out.data() + start;
    for (std::size_t k = 0; k < cells; ++k) {
        // The per-cell words are written as signed 16-bit numbers: a bomb is -1.
        const int16_t c = k < cellContent.size() ? static_cast<int16_t>(cellContent[k]) : 0;
        const int16_t s = k < cellState.size() ? static_cast<int16_t>(cellState[k]) : 0;
        at = std::to_chars(at, at + 6, c).ptr;
        *at++ = ' ';
        at = std::to_chars(at, at + 6, s).ptr;
        *at++ = '\n';
    }
    out.resize(static_cast<std::size_t>(at - out.data()));
    return out;
}

GameCheck ParseGame(std::string_view text, SavedGame& game) {
    game = SavedGame{};
    // An editor's byte-order mark, as in the settings file.
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    if (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());
    TextCursor in(text);
    std::string firstLine;
    if (!ReadHeaderLine(in, firstLine)) return {GameRefusal::Header};
    // Exactly "VERSION": a blank after it makes the older format.
    const bool ok = firstLine == "VERSION" ? ParseCurrentFormat(in, game) : ParseOlderFormat(firstLine, in, game);
    if (!ok) return {GameRefusal::Header};

    const SavedGameHeader& header = game.header;
    if (header.gameMode < MODE_PLAY || header.gameMode > MODE_EDITOR) return {GameRefusal::Value};
    if (header.levelId < -1 || header.levelId >= PRESET_LEVEL_COUNT) return {GameRefusal::Value};
    if (header.elapsedMs < 0) return {GameRefusal::Value};
    if (!IsConsistentShape(header.shape)) return {GameRefusal::Shape};
    if (!ReadCells(in, game)) return {GameRefusal::Cells};
    if (!CellsAreConsistent(game)) return {GameRefusal::Inconsistent};
    CountFromCells(game);
    // The result's percentage divides by the bomb count.
    return {game.header.counters.bombCount > 0 ? GameRefusal::None : GameRefusal::NoBomb};
}

SavedGameHeader CurrentGameHeader() {
    SavedGameHeader header;
    header.gameId = theGame.id;
    header.gameMode = theGame.mode;
    header.levelId = theGame.levelId;
    header.elapsedMs = theGame.elapsedMs;
    header.shape = theGame.shape;
    header.counters = theGame.counters;
    header.boardWidth = theView.layout.boardWidth;
    header.boardHeight = theView.layout.boardHeight;
    header.blockSize = theView.layout.blockSize;
    return header;
}

void InstallGame(SavedGame&& game) {
    // The game this one replaces keeps its last move and how far it got;
    // another game than itself leaves it for good as far as the statistics
    // know.
    SaveDueGameRecord();
    SavedGameHeader& header = game.header;
    if (game.olderFormat || header.gameId != theGame.id)
        LeaveGameInPlay();
    else
        SaveStanding();
    if (game.olderFormat) {
        NewGameId();
    } else {
        theGame.id = std::move(header.gameId);
    }
    theView.layout.blockSize = header.blockSize;
    theView.layout.boardWidth = header.boardWidth;
    theView.layout.boardHeight = header.boardHeight;
    // The old hover result may name a cell the new field does not have.
    theView.hoveredCell = NO_CELL;
    theView.hoveredCoord = NoCellCoord();
    FieldInPlay field;
    field.shape = header.shape;
    field.counters = header.counters;
    field.content = std::move(game.content);
    field.state = std::move(game.state);
    field.mode = header.gameMode;
    field.levelId = header.levelId;
    field.elapsedMs = header.elapsedMs;
    InstallField(std::move(field));
    TakeStandingOfLoadedGame();
}

void WriteGame(std::ostream& out) { out << FormatGame(CurrentGameHeader(), theGame.content, theGame.state); }

GameCheck ReadGame(std::string_view text) {
    SavedGame staged;
    const GameCheck check = ParseGame(text, staged);
    if (check) InstallGame(std::move(staged));
    return check;
}

// ------------------------------------------------------------ files

namespace {

// An autosave that was there but could not be read, or a refused one that
// could not be moved aside, is never replaced.
bool autosaveBlocked = false;
// The game the autosave holds (or was last meant to hold).
std::string autosaveGameId;
// The failure the player was last told of for the autosave and the game
// records: the same one again after every move would be a box per move.
WriteOutcome lastToldFailure = WriteOutcome::Written;

}  // namespace

std::string WriteFailureText(WriteOutcome outcome, const std::filesystem::path& path) {
    switch (outcome) {
        case WriteOutcome::Written: break;
        case WriteOutcome::DiskFull: return TextWithPath(TEXT_DISK_FULL, path);
        case WriteOutcome::FolderRefused: return TextWithPath(TEXT_FOLDER_TAKES_NO_FILES, path.parent_path());
        case WriteOutcome::OwnerNotKept: return TextWithPath(TEXT_OWNER_NOT_KEPT, path);
        case WriteOutcome::Protected: return TextWithPath(TEXT_SAVE_FAILED, path);
        case WriteOutcome::NotKeptAside:
        case WriteOutcome::Failed: return TextWithPath(TEXT_WRITE_FAILED, path);
    }
    return {};
}

namespace {

enum class Telling { Always, OncePerFailure };

bool TellWriteOutcome(WriteOutcome outcome, const std::filesystem::path& path, Telling telling) {
    const bool tell = telling == Telling::Always || outcome != lastToldFailure;
    if (telling == Telling::OncePerFailure) lastToldFailure = outcome;
    if (outcome == WriteOutcome::Written) return true;
    if (tell) gameHooks.showTextMessage(WriteFailureText(outcome, path));
    return false;
}

bool WriteGameFile(const std::filesystem::path& path, const std::filesystem::path& allowedFolder, Telling telling) {
    // A queued record of the same name would share the temporary file, and
    // its outcome is told first.
    FinishQueuedWrites();
    const WriteOutcome outcome =
        WritePlayerFile(path, FormatGame(CurrentGameHeader(), theGame.content, theGame.state), allowedFolder);
    return TellWriteOutcome(outcome, path, telling);
}

// The game as it is now, for the writer thread to format.
struct GameSnapshot {
    SavedGameHeader header;
    std::vector<CellContent> content;
    std::vector<CellState> state;
    uint64_t contentVersion = 0;  // of the game's content when copied
};

// Copies the writer is done with, kept for the next records: on 10-D a
// fresh pair of 210 KB arrays per move (allocated, every page touched for
// the first time) costs the input thread more than the copy itself.
constexpr std::size_t KEPT_SNAPSHOTS = 2;
struct KeptSnapshots {
    std::mutex lock;
    std::vector<std::unique_ptr<GameSnapshot>> snapshots;
};
// Never destroyed: the writer may hand a copy back while the program's
// statics are ending.
KeptSnapshots& Kept() {
    static auto* kept = new KeptSnapshots;
    return *kept;
}

// Whichever thread lets go of the copy last (the writer once it is
// formatted, the main thread when a later record took its place) keeps it.
void KeepSnapshot(const GameSnapshot* done) {
    std::unique_ptr<GameSnapshot> snapshot(const_cast<GameSnapshot*>(done));
    std::lock_guard<std::mutex> hold(Kept().lock);
    if (Kept().snapshots.size() < KEPT_SNAPSHOTS) Kept().snapshots.push_back(std::move(snapshot));
}

std::shared_ptr<const GameSnapshot> SnapshotOfTheGame() {
    std::unique_ptr<GameSnapshot> snapshot;
    {
        std::lock_guard<std::mutex> hold(Kept().lock);
        if (!Kept().snapshots.empty()) {
            snapshot = std::move(Kept().snapshots.back());
            Kept().snapshots.pop_back();
        }
    }
    if (!snapshot) snapshot = std::make_unique<GameSnapshot>();
    snapshot->header = CurrentGameHeader();
    // A kept copy of the content is still right while the field is the same.
    if (snapshot->contentVersion != ContentVersion() || snapshot->content.size() != theGame.content.size()) {
        snapshot->content.assign(theGame.content.begin(), theGame.content.end());
        snapshot->contentVersion = ContentVersion();
    }
    snapshot->state.assign(theGame.state.begin(), theGame.state.end());
    return {snapshot.release(), KeepSnapshot};
}

// A file read whole and parsed from memory: a call per character of a
// stream costs more than the rest of loading together. Refused covers a
// file too large to be a game.
enum class GameFileOutcome { Parsed, Missing, Unreadable, Refused };

GameFileOutcome ParseGameFile(const std::filesystem::path& path, SavedGame& game) {
    // A record still on its way is read once it is on the disk.
    FinishQueuedWrites();
    std::string text;
    switch (ReadWholeFile(path, text, MAX_SAVED_GAME_BYTES)) {
        case ReadOutcome::Read:
            return ParseGame(text, game) == GameRefusal::None ? GameFileOutcome::Parsed : GameFileOutcome::Refused;
        case ReadOutcome::Missing: return GameFileOutcome::Missing;
        case ReadOutcome::Unreadable: return GameFileOutcome::Unreadable;
        case ReadOutcome::TooLarge: break;
    }
    return GameFileOutcome::Refused;
}

// How far a game in play has come: its clock only runs forward, opened
// cells and explosions are never taken back, and a finished game is past
// every state in play.
auto Progress(const SavedGameHeader& header) {
    return std::make_tuple(header.gameMode == MODE_FINISHED, header.elapsedMs,
                           header.shape.cellCount - header.counters.closedCount, header.counters.explodedCount);
}

// The game's own record when it holds a later state of the same game than
// autosave (after a crash the autosave is the one of the run before).
bool LaterRecordOf(const SavedGame& autosave, SavedGame& record) {
    if (autosave.olderFormat) return false;
    if (ParseGameFile(GameRecordPathFor(autosave.header.gameId), record) != GameFileOutcome::Parsed) return false;
    const SavedGameHeader& header = record.header;
    if (record.olderFormat || header.gameId != autosave.header.gameId) return false;
    if (header.gameMode != MODE_PLAY && header.gameMode != MODE_FINISHED) return false;
    return Progress(header) > Progress(autosave.header);
}

}  // namespace

bool SaveGameToFile(const std::filesystem::path& path) {
    // The player chose this place: a link there may lead anywhere in it.
    return WriteGameFile(path, path.parent_path(), Telling::Always);
}

bool LoadGameFromFile(const std::filesystem::path& path) {
    SavedGame game;
    switch (ParseGameFile(path, game)) {
        case GameFileOutcome::Parsed: InstallGame(std::move(game)); return true;
        case GameFileOutcome::Refused: gameHooks.showTextMessage(TextWithPath(TEXT_DAMAGED_GAME, path)); break;
        case GameFileOutcome::Missing:
        case GameFileOutcome::Unreadable: gameHooks.showTextMessage(GetText(TEXT_LOAD_FAILED)); break;
    }
    return false;
}

std::filesystem::path GameFilePathFor(const std::string& id, const std::string& extension) {
    std::string name = "game_";
    for (const char c : id) {
        const bool keep = (c >= '0' && c <= '9') || c == '.' || c == '_';
        name.push_back(keep ? c : '_');
    }
    name += extension;
    return PlayerFolder() / name;
}

std::filesystem::path GameRecordPathFor(const std::string& id) { return GameFilePathFor(id, ".sav"); }

std::filesystem::path GameRecordPath() { return GameRecordPathFor(theGame.id); }

void SaveGameRecord() {
    std::shared_ptr<const GameSnapshot> game = SnapshotOfTheGame();
    QueueWrite({GameRecordPath(), PlayerFolder(),
                [game] { return FormatGame(game->header, game->content, game->state); },
                [](WriteOutcome outcome, const std::filesystem::path& path) {
                    TellWriteOutcome(outcome, path, Telling::OncePerFailure);
                }});
}

namespace {

bool gameRecordDue = false;

}  // namespace

void MarkGameRecordDue() { gameRecordDue = true; }

bool GameRecordDue() { return gameRecordDue; }

void SaveDueGameRecord() {
    if (!gameRecordDue) return;
    // Cleared first: a failed write's notice may come back here.
    gameRecordDue = false;
    SaveGameRecord();
}

std::filesystem::path AutosavePath() { return PlayerFolder() / "autosave.sav"; }
std::filesystem::path RefusedAutosavePath() { return PlayerFolder() / "autosave.refused.sav"; }

bool LoadAutosave() {
    autosaveBlocked = false;
    autosaveGameId.clear();
    SavedGame game;
    switch (ParseGameFile(AutosavePath(), game)) {
        case GameFileOutcome::Parsed: {
            SavedGame record;
            if (LaterRecordOf(game, record)) game = std::move(record);
            InstallGame(std::move(game));
            autosaveGameId = theGame.id;
            return true;
        }
        case GameFileOutcome::Missing: return false;
        case GameFileOutcome::Unreadable:
            autosaveBlocked = true;
            gameHooks.showTextMessage(TextWithPath(TEXT_UNREADABLE_FILE, AutosavePath()));
            return false;
        case GameFileOutcome::Refused: break;
    }
    // Out of the way of the start-up level's autosave, so the player's game
    // is not lost to a check of ours that it failed; where it cannot be
    // moved, it stays and is never written over.
    const std::filesystem::path kept = MoveAside(AutosavePath(), RefusedAutosavePath());
    if (kept.empty()) {
        autosaveBlocked = true;
        gameHooks.showTextMessage(TextWithPath(TEXT_DAMAGED_NOT_KEPT, AutosavePath()));
    } else {
        gameHooks.showTextMessage(TextWithPath(TEXT_DAMAGED_GAME, AutosavePath()) + "\n\n" +
                                  TextWithPath(TEXT_KEPT_AS, kept));
    }
    return false;
}

void SaveAutosave() {
    if (theGame.mode != MODE_PLAY && theGame.mode != MODE_FINISHED) return;
    autosaveGameId = theGame.id;
    if (!autosaveBlocked) WriteGameFile(AutosavePath(), PlayerFolder(), Telling::OncePerFailure);
    SaveStanding();
}

void SaveAutosaveOfANewGame() {
    if (theGame.id != autosaveGameId) SaveAutosave();
}

void RemoveOldGameRecords() {
    namespace fs = std::filesystem;
    struct Record {
        fs::path path;
        fs::file_time_type written;
        std::uintmax_t bytes;
    };
    std::vector<Record> records;
    std::error_code error;
    for (fs::directory_iterator it(PlayerFolder(), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Only plain files of the record's name: a link is the player's own.
        if (!name.starts_with("game_") || !name.ends_with(".sav") || !it->is_regular_file(error) ||
            it->is_symlink(error))
            continue;
        const fs::file_time_type written = it->last_write_time(error);
        const std::uintmax_t bytes = it->file_size(error);
        if (!error) records.push_back({it->path(), written, bytes});
    }
    // Newest first; the record of the game in play is kept whatever its age.
    std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.written > b.written; });
    const fs::path current = GameRecordPath();
    std::size_t kept = 0;
    std::uintmax_t keptBytes = 0;
    for (const Record& record : records) {
        if (record.path != current) continue;
        kept = 1;
        keptBytes = record.bytes;
    }
    bool full = false;
    for (const Record& record : records) {
        if (record.path == current) continue;
        // The first that does not fit ends the history kept: every older one goes.
        full = full || kept == KEPT_GAME_RECORDS || keptBytes + record.bytes > KEPT_GAME_RECORD_BYTES;
        if (full) {
            std::error_code ignored;
            fs::remove(record.path, ignored);
            continue;
        }
        ++kept;
        keptBytes += record.bytes;
    }
}
