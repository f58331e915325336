// The Hall of Fame: the three best times of each preset level.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "field/level.h"

constexpr int HIGH_SCORE_PLACES = 3;
constexpr int HIGH_SCORE_NAME_CHARS = 6;

struct HighScorePlace {
    int32_t time = 0;  // milliseconds; 0 or less marks an empty place
    std::string name = "--";
};
using HighScoreTable = std::array<std::array<HighScorePlace, HIGH_SCORE_PLACES>, PRESET_LEVEL_COUNT>;
extern HighScoreTable highScores;

// The place the name dialog is to name.
extern int32_t pendingPlace;

// Every place empty, named "--".
void ResetHighScores();
void LoadHighScores();
void SaveHighScores();
// After a won game: puts the time in its place and asks for the name.
void EnterHighScore();
// The whole table as the message shows it.
std::string HallOfFameText();
void ShowHallOfFame();
// The first six characters of a UTF-8 name, never cut inside a character.
std::string CutPlayerName(const std::string& name);
