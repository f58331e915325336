#include "persist/standing_file.h"

#include <array>
#include <cstdint>

#include "common/game_folder.h"
#include "common/line_reader.h"
#include "common/number_reader.h"
#include "common/text_cursor.h"
#include "field/game.h"
#include "field/game_end.h"
#include "field/moves.h"
#include "persist/file_io.h"
#include "persist/saved_game.h"
#include "persist/write_queue.h"

namespace {

// A handful of short lines; a larger file is not ours.
constexpr std::uintmax_t MAX_STANDING_BYTES = 4096;
constexpr std::size_t MAX_STANDING_LINE_BYTES = 256;

// One row per stored value: its key and where it lives.
struct StandingRow {
    const char* key;
    bool GameStanding::*flag;
    int32_t GameStanding::*number;
};
constexpr std::array<StandingRow, 7> standingRows{{
    {"rewound", &GameStanding::rewound, nullptr},
    {"hinted", &GameStanding::hinted, nullptr},
    {"no.guess", &GameStanding::noGuess, nullptr},
    {"counted", &GameStanding::counted, nullptr},
    {"furthest.ms", nullptr, &GameStanding::furthestMs},
    {"fewest.closed", nullptr, &GameStanding::fewestClosed},
    {"most.exploded", nullptr, &GameStanding::mostExploded},
}};

bool InStoredMode() { return theGame.mode == MODE_PLAY || theGame.mode == MODE_FINISHED; }

}  // namespace

std::filesystem::path StandingPath() { return GameFilePathFor(theGame.id, ".cfg"); }

std::string FormatStanding(const GameStanding& standing) {
    std::string text;
    for (const StandingRow& row : standingRows) {
        const int64_t value = row.flag != nullptr ? int64_t(standing.*row.flag) : int64_t(standing.*row.number);
        text += std::string(row.key) + " = " + std::to_string(value) + "\n";
    }
    return text;
}

bool ParseStanding(std::string_view text, GameStanding& standing) {
    TextCursor in(text);
    std::string line;
    bool taken = false;
    while (ReadLine(in, line, MAX_STANDING_LINE_BYTES)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string_view key = Trim(std::string_view(line).substr(0, equals));
        const std::string_view value = Trim(std::string_view(line).substr(equals + 1));
        for (const StandingRow& row : standingRows) {
            if (key != row.key) continue;
            TextCursor number(value);
            int64_t read = 0, extra = 0;
            const int64_t high = row.flag != nullptr ? 1 : INT32_MAX;
            if (!ReadNumber(number, 0, high, read) || ReadNumberToken(number, extra) != TokenResult::End) break;
            if (row.flag != nullptr)
                standing.*row.flag = read != 0;
            else
                standing.*row.number = int32_t(read);
            taken = true;
        }
    }
    return taken;
}

void SaveStanding() {
    if (!InStoredMode() || theGame.id.empty()) return;
    // A game without a move has no record and nothing to rewind; one dealt
    // or marked in a way of its own keeps that even so.
    const bool marked =
        theGame.standing.rewound || theGame.standing.hinted || theGame.standing.noGuess || theGame.standing.counted;
    // The record of the last move may still be on its way.
    FinishQueuedWrites();
    std::error_code error;
    if (!marked && !std::filesystem::exists(GameRecordPath(), error)) return;
    NoteProgress(theGame.standing);
    WritePlayerFile(StandingPath(), FormatStanding(theGame.standing), PlayerFolder());
}

void TakeStandingOfLoadedGame() {
    if (!InStoredMode()) return;
    GameStanding stored;
    std::string bytes;
    const bool known =
        ReadWholeFile(StandingPath(), bytes, MAX_STANDING_BYTES) == ReadOutcome::Read && ParseStanding(bytes, stored);
    theGame.standing = known ? stored : GameStanding{};
    bool behind = known && IsBehind(stored, theGame.elapsedMs, theGame.counters);
    // The record is written after every move, also in a run that did not
    // end normally and so never wrote the marks.
    FinishQueuedWrites();
    SavedGame record;
    if (ReadWholeFile(GameRecordPath(), bytes, MAX_SAVED_GAME_BYTES) == ReadOutcome::Read &&
        ParseGame(bytes, record) == GameRefusal::None && record.header.gameId == theGame.id) {
        GameStanding recorded;
        recorded.furthestMs = record.header.elapsedMs;
        recorded.fewestClosed = record.header.counters.closedCount;
        recorded.mostExploded = record.header.counters.explodedCount;
        behind = behind || IsBehind(recorded, theGame.elapsedMs, theGame.counters);
    }
    theGame.standing.rewound = theGame.standing.rewound || behind;
    SaveStanding();
}
