// The end of a game, the game clock and the game's identity.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

void EndGame();
// Advances elapsedMs by the ticks since the last advance.
void AdvanceClock();
// Forgets the last advance, so the next one adds nothing; called whenever the
// mode becomes play.
void ResetClockReference();
// A paused game: the clock stands and the window hides the board, so the
// pause gives no time to think. Only a game in play pauses; every field
// installed (a new level, a loaded game) starts unpaused. A paused game is
// stored as any game in play, and goes on from its time at the next start.
void SetGamePaused(bool paused);
std::string FormatGameTime(int32_t ms);
void NewGameId();

// The pieces of EndGame and NewGameId, apart from the hooks and the clock.
// TextId 89 with left, bombCount and percent, at most 255 bytes, never cut
// inside a character.
constexpr std::size_t RESULT_LINE_BYTES = 255;
std::string FormatResultLine(const std::string& format, int32_t left, int32_t bombs, int32_t percent);
// The whole result message of the current field.
std::string ResultText();
// year.month.day.hour.minute.second.milliseconds_random, UTC, no leading zeros.
std::string MakeGameId(std::chrono::system_clock::time_point when, int32_t random);
