/*
 * Counts games that are won or left behind and keeps the totals in a text file. LoadStatistics
 * comes before any save, because the write-back rule it fills decides whether the file may be
 * replaced. A game's end adds to the table in memory, marks the game as counted in its standing,
 * writes that standing and then queues the table for the writer thread. Both ways of ending a game
 * check and set the same mark, which keeps one game from being counted by both.
 */
#include "persist/statistics_file.h"

#include <array>
#include <cstdint>
#include <limits>
#include <system_error>
#include <vector>

#include "common/game_folder.h"
#include "common/line_reader.h"
#include "common/number_reader.h"
#include "common/text_cursor.h"
#include "common/text_table.h"
#include "field/game.h"
#include "field/game_end.h"
#include "field/hooks.h"
#include "field/moves.h"
#include "field/standing.h"
#include "persist/file_io.h"
#include "persist/saved_game.h"
#include "persist/standing_file.h"
#include "persist/write_queue.h"

namespace {

// 32 rows of short numbers; a larger file is not ours.
constexpr std::uintmax_t MAX_STATISTICS_BYTES = 64 * 1024;
constexpr std::size_t MAX_STATISTICS_LINE_BYTES = 256;
constexpr std::string_view OTHER_LEVELS_KEY = "custom";
constexpr std::array<std::string_view, GAME_KIND_COUNT> kindKeys{"ordinary", "no-guess"};
constexpr std::string_view HEADING =
    "# Kalventis statistics: level, kind, played, won, streak, best streak, best ms, won ms\n";

// Filled while the file is read at start-up and consulted by every save: whether writing is
// blocked, and what must be kept aside first.
WriteBackRule statisticsWriteBack;
// The failure last told, so that not every game's end repeats it.
WriteOutcome lastToldFailure = WriteOutcome::Written;

std::string RowKey(int row) { return row == OTHER_LEVELS_ROW ? std::string(OTHER_LEVELS_KEY) : std::to_string(row); }

// The fields of a line, split at blanks and tabs.
std::vector<std::string_view> Fields(std::string_view line) {
    // The fields are views into the caller's line and last only as long as it does. Separators in
    // a row count as one, so an empty field cannot occur; "\r" is one of them, so a CRLF ending
    // does not stick to the last number.
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) break;
        std::size_t end = line.find_first_of(" \t\r", start);
        if (end == std::string_view::npos) end = line.size();
        fields.push_back(line.substr(start, end - start));
        at = end;
    }
    return fields;
}

// The second read must find the end, which refuses a field with anything after its number.
bool ReadWholeNumber(std::string_view field, int64_t high, int64_t& value) {
    TextCursor in(field);
    int64_t extra = 0;
    return ReadNumber(in, 0, high, value) && ReadNumberToken(in, extra) == TokenResult::End;
}

// The row a line names and its values; false for a line that is not one.
bool ParseRow(std::string_view line, int& row, GameKind& kind, LevelStatistics& values) {
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.size() != 8) return false;
    // Stays -1 when no key matches, so after a false result the caller must not index with it.
    // Keys are compared as text: "3" names row 3, "03" names none.
    row = -1;
    for (int r = 0; r < STATISTICS_ROWS; ++r)
        if (fields[0] == RowKey(r)) row = r;
    int kindIndex = -1;
    for (int k = 0; k < GAME_KIND_COUNT; ++k)
        if (fields[1] == kindKeys[std::size_t(k)]) kindIndex = k;
    if (row < 0 || kindIndex < 0) return false;
    kind = GameKind(kindIndex);
    std::array<int64_t, 6> numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // The first five numbers are narrowed to int32_t below and must fit. The sixth, the time
        // of all wins, may reach half the int64_t range, which leaves room to add later wins.
        const int64_t high = i == 5 ? std::numeric_limits<int64_t>::max() / 2 : INT32_MAX;
        if (!ReadWholeNumber(fields[i + 2], high, numbers[i])) return false;
    }
    values = LevelStatistics{int32_t(numbers[0]), int32_t(numbers[1]), int32_t(numbers[2]),
                             int32_t(numbers[3]), int32_t(numbers[4]), numbers[5]};
    // Numbers that are each in range can still contradict one another, so the row is judged as a
    // whole.
    return IsPossible(values);
}

// Two equal failures in a row give one notice; a different failure, or the same one after a
// success, is told again. Queued writes report here on the main thread, so lastToldFailure needs
// no lock.
void TellSaveOutcome(WriteOutcome outcome, const std::filesystem::path& path) {
    const bool tell = outcome != WriteOutcome::Written && outcome != lastToldFailure;
    lastToldFailure = outcome;
    if (tell) gameHooks.showTextMessage(TextWithPath(TEXT_STATISTICS_NOT_SAVED, path));
}

GameKind KindOfGameInPlay() { return theGame.standing.noGuess ? GameKind::NoGuess : GameKind::Ordinary; }

}  // namespace

std::filesystem::path StatisticsPath() { return PlayerFolder() / "config" / "statistics.cfg"; }
std::filesystem::path BadStatisticsPath() { return PlayerFolder() / "config" / "statistics.cfg.bad"; }

// The order of the numbers must match the one ParseRow reads. Row 0, ordinary, with 4 played, 3
// won, streak 2, best streak 2, best 9000 ms and 30000 ms in all becomes "0", "ordinary", 4, 3, 2,
// 2, 9000, 30000.
std::string FormatStatistics(const StatisticsTable& table) {
    std::string text(HEADING);
    for (int k = 0; k < GAME_KIND_COUNT; ++k) {
        for (int r = 0; r < STATISTICS_ROWS; ++r) {
            const LevelStatistics& row = StatisticsOf(table, GameKind(k), r);
            if (row.played == 0) continue;
            text += RowKey(r) + "\t" + std::string(kindKeys[std::size_t(k)]);
            for (const int64_t value : {int64_t(row.played), int64_t(row.won), int64_t(row.streak),
                                        int64_t(row.bestStreak), int64_t(row.bestMs), row.wonMs}) {
                text += "\t" + std::to_string(value);
            }
            text += "\n";
        }
    }
    return text;
}

bool ParseStatistics(std::string_view text, StatisticsTable& table) {
    table = StatisticsTable{};
    std::array<std::array<bool, STATISTICS_ROWS>, GAME_KIND_COUNT> seen{};
    TextCursor in(text);
    std::string line;
    bool allRead = true;
    while (ReadLine(in, line, MAX_STATISTICS_LINE_BYTES)) {
        if (Fields(line).empty() || line.front() == '#') continue;
        int row = 0;
        GameKind kind = GameKind::Ordinary;
        LevelStatistics values;
        // The first line of a row holds; a second would be lost at the next write.
        if (!ParseRow(line, row, kind, values) || seen[std::size_t(kind)][std::size_t(row)]) {
            allRead = false;
            continue;
        }
        // Set only for a line that was taken: a good line after a bad one for the same row still
        // counts.
        seen[std::size_t(kind)][std::size_t(row)] = true;
        StatisticsOf(table, kind, row) = values;
    }
    return allRead;
}

void LoadStatistics() {
    // Emptied first, so that a file that never reaches the parser leaves no earlier rows behind.
    statistics = StatisticsTable{};
    lastToldFailure = WriteOutcome::Written;
    ReadPlayerFileAtStart(StatisticsPath(), BadStatisticsPath(), MAX_STATISTICS_BYTES, TEXT_BAD_STATISTICS_LINES,
                          statisticsWriteBack,
                          [](const std::string& bytes) { return ParseStatistics(bytes, statistics); });
}

void SaveStatistics() {
    // Told at the start; what it holds stays as it is.
    if (statisticsWriteBack.blocked) return;
    const WriteOutcome kept =
        KeepAsideBeforeWriting(StatisticsPath(), BadStatisticsPath(), PlayerFolder(), statisticsWriteBack);
    // Without the copy put aside nothing is queued, and the file stays as it was. No write will
    // report this failure, so it is told here.
    if (kept != WriteOutcome::Written) {
        TellSaveOutcome(kept, StatisticsPath());
        return;
    }
    // The table is captured by value because the writer thread formats it later, when the game may
    // already have changed statistics.
    QueueWrite(
        {StatisticsPath(), PlayerFolder(), [table = statistics] { return FormatStatistics(table); }, TellSaveOutcome});
}

void ResetStatistics() {
    statistics = StatisticsTable{};
    SaveStatistics();
}

void CountWonGame() {
    if (theGame.standing.counted) return;
    // A win that is not fair is still counted; CountGame is only told the difference.
    const bool fair = MayEnterHallOfFame(theGame.standing) && theGame.counters.explodedCount == 0;
    CountGame(statistics, {theGame.levelId, KindOfGameInPlay(), true, theGame.elapsedMs, fair});
    // The mark reaches the disk first: a run that ends between the two
    // files loses the game from the statistics rather than counting it
    // twice.
    theGame.standing.counted = true;
    SaveStanding();
    SaveStatistics();
}

void LeaveGameInPlay() {
    bool counts = false;
    if (theGame.mode == MODE_PLAY && !theGame.id.empty() && !theGame.standing.counted) {
        // A game without a move was only looked at.
        FinishQueuedWrites();
        std::error_code error;
        // Only reached when no record is due. A failed look at the disk gives false instead of
        // throwing, and the game is then not counted.
        counts = GameRecordDue() || std::filesystem::exists(GameRecordPath(), error);
    }
    if (counts) {
        CountGame(statistics, {theGame.levelId, KindOfGameInPlay(), false, theGame.elapsedMs, false});
        // Stored with the standing, so a saved copy of this game loaded later comes back as
        // already counted.
        theGame.standing.counted = true;
    }
    // The mark before the count, as for a win.
    SaveStanding();
    if (counts) SaveStatistics();
}
