// The end of a game, the game clock and the game's identity.
#pragma once

#include <cstdint>
#include <string>

extern int32_t elapsedMs;
extern std::string gameId;

void EndGame();
// Advances elapsedMs by the ticks since the last advance.
void AdvanceClock();
// Forgets the last advance, so the next one adds nothing; called whenever the
// mode becomes play.
void ResetClockReference();
std::string FormatGameTime(int32_t ms);
void NewGameId();
