#include "persist/high_scores.h"

#include <algorithm>
#include <fstream>
#include <istream>
#include <sstream>

#include "common/game_folder.h"
#include "common/line_reader.h"
#include "common/number_reader.h"
#include "common/text_table.h"
#include "common/utf8.h"
#include "field/game.h"
#include "field/game_end.h"
#include "field/hooks.h"
#include "field/moves.h"
#include "field/standing.h"
#include "persist/extra_options.h"
#include "persist/file_io.h"

HighScoreTable highScores;
HighScoreTable noGuessHighScores;
int32_t pendingPlace = 0;

HighScoreTable& HighScoresInPlay() { return theGame.standing.noGuess ? noGuessHighScores : highScores; }

namespace {

// Time, separator and a name of six characters of at most four bytes each;
// a longer line is cut (its name would be cut anyway).
constexpr std::size_t MAX_LINE_BYTES = 128;
// 45 short lines; a larger file is not one of ours.
constexpr std::uintmax_t MAX_HIGH_SCORE_BYTES = 64 * 1024;

WriteBackRule highScoreWriteBack;
WriteBackRule noGuessWriteBack;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// One place from its line: blanks, the time, one separator, the name. False
// for a line whose time is not a number of 32 bits.
bool ParsePlace(const std::string& line, HighScorePlace& place) {
    std::size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) ++i;
    std::size_t end = i;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    std::istringstream token(line.substr(i, end - i));
    int64_t time = 0;
    if (!ReadNumber(token, INT32_MIN, INT32_MAX, time)) return false;
    place.time = static_cast<int32_t>(time);
    // The one separator after the time (the tab we write) is skipped.
    place.name = end < line.size() ? CutPlayerName(line.substr(end + 1)) : std::string();
    return true;
}

}  // namespace

void (*runPlayerNameDialog)() = [] { TakePlayerName(UnnamedEntryName()); };

void TakePlayerName(const std::string& name) {
    if (theGame.levelId < 0 || theGame.levelId >= PRESET_LEVEL_COUNT) return;
    if (pendingPlace < 0 || pendingPlace >= HIGH_SCORE_PLACES) return;
    HighScoresInPlay()[static_cast<std::size_t>(theGame.levelId)][static_cast<std::size_t>(pendingPlace)].name =
        CutPlayerName(name);
}

std::string UnnamedEntryName() {
    const std::string last = CutPlayerName(ExtraText(EXTRA_LAST_PLAYER_NAME));
    return last.empty() ? std::string("--") : last;
}

std::filesystem::path HighScorePath() { return PlayerFolder() / "config" / "highscore.cfg"; }
std::filesystem::path NoGuessHighScorePath() { return PlayerFolder() / "config" / "highscore_noguess.cfg"; }

void ResetHighScores() {
    for (HighScoreTable* table : {&highScores, &noGuessHighScores})
        for (auto& level : *table) level.fill(HighScorePlace{});
}

bool ParseHighScores(std::istream& in, HighScoreTable& table) {
    for (auto& level : table) level.fill(HighScorePlace{});
    bool allRead = true;
    std::string line;
    for (auto& level : table) {
        for (HighScorePlace& place : level) {
            // Blank lines are skipped, as between numbers: the places after
            // one keep their lines.
            bool found = false;
            while ((found = ReadLine(in, line, MAX_LINE_BYTES)) && IsBlankLine(line)) {}
            if (!found) return false;
            // A bad line costs only its own place.
            if (!ParsePlace(line, place)) {
                place = HighScorePlace{};
                allRead = false;
            }
        }
    }
    // Anything after the last place would be lost by the next write.
    while (ReadLine(in, line, MAX_LINE_BYTES)) {
        if (!IsBlankLine(line)) return false;
    }
    return allRead;
}

std::string FormatHighScores(const HighScoreTable& table) {
    std::string out;
    for (const auto& level : table) {
        for (const HighScorePlace& place : level) {
            out += std::to_string(place.time);
            out += '\t';
            out += place.name;
            out += '\n';
        }
    }
    return out;
}

std::filesystem::path BadHighScorePath() { return PlayerFolder() / "config" / "highscore.cfg.bad"; }

namespace {

// Each table with its file, the file's kept-aside copy and its write-back rule.
struct HighScoreFile {
    HighScoreTable& table;
    std::filesystem::path path;
    WriteBackRule& writeBack;
    std::filesystem::path Bad() const { return std::filesystem::path(path) += ".bad"; }
};

std::array<HighScoreFile, 2> HighScoreFiles() {
    return {{{highScores, HighScorePath(), highScoreWriteBack},
             {noGuessHighScores, NoGuessHighScorePath(), noGuessWriteBack}}};
}

bool HasPlace(const HighScoreTable& table) {
    return std::any_of(table.begin(), table.end(), [](const auto& level) {
        return std::any_of(level.begin(), level.end(), [](const HighScorePlace& p) { return p.time > 0; });
    });
}

}  // namespace

void LoadHighScores() {
    // A first start: the file is simply made at the end of the run.
    ResetHighScores();
    for (const HighScoreFile& file : HighScoreFiles()) {
        ReadPlayerFileAtStart(file.path, file.Bad(), MAX_HIGH_SCORE_BYTES, TEXT_BAD_HIGH_SCORE_LINES, file.writeBack,
                              [&file](const std::string& bytes) {
                                  std::istringstream in(bytes);
                                  return ParseHighScores(in, file.table);
                              });
    }
}

void SaveHighScores() {
    for (const HighScoreFile& file : HighScoreFiles()) {
        // A file that is there but could not be read stays as it is,
        // silently: the player was told at the start.
        if (file.writeBack.blocked) continue;
        if (&file.table == &noGuessHighScores && !HasPlace(file.table)) continue;
        if (WriteBackPlayerFile(file.path, file.Bad(), FormatHighScores(file.table), PlayerFolder(), file.writeBack) !=
            WriteOutcome::Written) {
            gameHooks.showTextMessage(GetText(TEXT_HIGH_SCORES_NOT_SAVED));
        }
    }
}

std::string CutPlayerName(const std::string& name) {
    std::string cut;
    int characters = 0;
    // Continuation bytes after the current lead byte; a stray one, or a
    // fourth, counts as a character of its own, so broken UTF-8 is cut too.
    int continuations = 3;
    for (const char c : name) {
        if (IsContinuationByte(c) && continuations < 3) {
            ++continuations;
        } else {
            if (++characters > HIGH_SCORE_NAME_CHARS) break;
            continuations = IsContinuationByte(c) ? 3 : 0;
        }
        cut.push_back(IsControlCharacter(c) ? ' ' : c);
    }
    return cut;
}

void EnterHighScore() {
    if (theGame.levelId < 0 || theGame.levelId >= PRESET_LEVEL_COUNT) return;
    if (theGame.counters.explodedCount > 0) {
        gameHooks.showTextMessage(GetText(TEXT_EXPLODED_NO_ENTRY));
        return;
    }
    // The result text has told the player why.
    if (!MayEnterHallOfFame(theGame.standing)) return;
    auto& level = HighScoresInPlay()[static_cast<std::size_t>(theGame.levelId)];
    int place = 0;
    // An equal time does not beat a stored one.
    while (place < HIGH_SCORE_PLACES && !(theGame.elapsedMs < level[static_cast<std::size_t>(place)].time ||
                                          level[static_cast<std::size_t>(place)].time <= 0)) {
        ++place;
    }
    if (place == HIGH_SCORE_PLACES) {
        gameHooks.showTextMessage(GetText(TEXT_NOT_GOOD_ENOUGH));
        return;
    }
    for (int q = HIGH_SCORE_PLACES - 1; q > place; --q) {
        level[static_cast<std::size_t>(q)] = level[static_cast<std::size_t>(q - 1)];
    }
    // Without a name until one is typed: a program ended while the dialog is
    // open never credits the time to the place's former holder.
    level[static_cast<std::size_t>(place)] = HighScorePlace{theGame.elapsedMs, ""};
    pendingPlace = place;
    runPlayerNameDialog();
    // At once, so a crash later in the run cannot lose the record.
    SaveHighScores();
    ShowHallOfFame();
}

namespace {

// One line per level: its name, then its three places.
std::string TableText(const HighScoreTable& table) {
    std::string text;
    for (int level = 0; level < PRESET_LEVEL_COUNT; ++level) {
        text += GetText(TEXT_FIRST_LEVEL_NAME + level);
        for (int place = 0; place < HIGH_SCORE_PLACES; ++place) {
            const HighScorePlace& entry = table[static_cast<std::size_t>(level)][static_cast<std::size_t>(place)];
            if (entry.time > 0) {
                text += '\t';
                text += std::to_string(place + 1);
                text += ". ";
                text += FormatGameTime(entry.time);
                text += " (";
                text += entry.name;
                text += ')';
            } else {
                text += "\t\t";
            }
        }
        text += '\n';
    }
    return text;
}

}  // namespace

std::string HallOfFameText() {
    std::string text = GetText(TEXT_HALL_OF_FAME) + "\n\n" + TableText(highScores);
    // The games without guessing once there is one.
    if (HasPlace(noGuessHighScores))
        text += "\n" + GetText(TEXT_HALL_OF_FAME_NO_GUESS) + "\n\n" + TableText(noGuessHighScores);
    return text;
}

void ShowHallOfFame() { gameHooks.showHallOfFame(HallOfFameText()); }
