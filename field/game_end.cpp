#include "field/game_end.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "common/bounded_format.h"
#include "common/text_table.h"
#include "field/field.h"
#include "field/game.h"
#include "field/hooks.h"
#include "field/level.h"
#include "field/moves.h"
#include "field/standing.h"

std::string FormatResultLine(const std::string& format, int32_t left, int32_t bombs, int32_t percent) {
    return FormatBounded(RESULT_LINE_BYTES, format.c_str(), static_cast<int>(left), static_cast<int>(bombs),
                         static_cast<int>(percent));
}

std::string ResultText() {
    const int32_t bombs = theGame.counters.bombCount;
    const int32_t left = bombs - theGame.counters.explodedCount;
    // A field without bombs (only a hand-made file gives one) has lost none.
    const int32_t percent = bombs > 0 ? static_cast<int32_t>(left * 100.0 / bombs) : 100;
    // The headline says first whether the game was won: only a game without
    // an explosion is a clean win (the one the Hall of Fame takes).
    const TextId headline = theGame.counters.explodedCount == 0 ? TEXT_RESULT_WON : TEXT_RESULT_WON_WITH_EXPLOSIONS;
    std::string text = GetText(headline) + "\n" + FormatResultLine(GetText(TEXT_RESULT), left, bombs, percent);
    if (theGame.levelId < 0) return text;
    text += "\n" + GetText(TEXT_TIME) + ": " + FormatGameTime(theGame.elapsedMs);
    // An explosion keeps a game out on its own, and says so when the Hall
    // of Fame is asked.
    const std::string noEntry = StandingResultLine(theGame.standing);
    if (theGame.counters.explodedCount == 0 && !noEntry.empty()) text += "\n\n" + noEntry;
    return text;
}

void EndGame() {
    // The clock moves only at the ticker's steps and the end of each input;
    // the winning move's time counts up to the move itself.
    if (theGame.mode == MODE_PLAY) {
        AdvanceClock();
        // Finished before any box opens: whatever ends the program while
        // one is open stores the game as finished, never as still in play.
        theGame.mode = MODE_FINISHED;
        gameHooks.saveGameRecord();
        gameHooks.gameWon();
    }
    const std::string text = ResultText();
    gameHooks.requestRepaint();
    gameHooks.showTextMessage(text);
    gameHooks.enterHighScore();
}

void SetGamePaused(bool paused) {
    if (paused == theGame.paused || (paused && theGame.mode != MODE_PLAY)) return;
    // The time up to the pause counts; the paused time does not, and the
    // clock runs on from the moment the game goes on.
    if (paused) AdvanceClock();
    theGame.paused = paused;
    if (!paused) {
        ResetClockReference();
        AdvanceClock();
    }
}

void AdvanceClock() {
    if (theGame.paused) return;
    const uint32_t now = TickNow();
    // The time the process stood stopped counts nothing.
    if (theGame.clockReference == 0 || gameHooks.stoppedSinceLastCall()) theGame.clockReference = now;
    // Unsigned difference: the tick counter's wrap-around does no harm.
    // A game left running for 24 days stops at the largest time, not below 0.
    const int64_t sum = static_cast<int64_t>(theGame.elapsedMs) + static_cast<int64_t>(now - theGame.clockReference);
    theGame.elapsedMs = static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
    theGame.clockReference = now;
}

void ResetClockReference() { theGame.clockReference = 0; }

std::string FormatGameTime(int32_t ms) {
    // Only a hand-edited file holds a negative time; show it as none.
    if (ms < 0) ms = 0;
    const int32_t h = ms / 3600000;
    const int32_t m = (ms % 3600000) / 60000;
    const int32_t s = (ms % 60000) / 1000;
    std::string text;
    if (h > 0) text = std::to_string(h) + ":";
    auto twoDigits = [&text](int32_t value) {
        if (value < 10) text += '0';
        text += std::to_string(value);
    };
    twoDigits(m);
    text += ':';
    twoDigits(s);
    return text;
}

std::string MakeGameId(std::chrono::system_clock::time_point when, int32_t random) {
    using namespace std::chrono;
    const auto day = floor<days>(when);
    const year_month_day date{day};
    const hh_mm_ss<milliseconds> time{floor<milliseconds>(when - day)};
    return std::to_string(static_cast<int>(date.year())) + "." + std::to_string(static_cast<unsigned>(date.month())) +
           "." + std::to_string(static_cast<unsigned>(date.day())) + "." + std::to_string(time.hours().count()) + "." +
           std::to_string(time.minutes().count()) + "." + std::to_string(time.seconds().count()) + "." +
           std::to_string(time.subseconds().count()) + "_" + std::to_string(random);
}

void NewGameId() {
    // system_clock counts UTC (Unix time).
    theGame.id = MakeGameId(std::chrono::system_clock::now(), RandomBelow(32767));
}
