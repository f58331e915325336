#include "persist/high_scores.h"

HighScoreTable highScores;
int32_t pendingPlace = 0;

void ResetHighScores() {}
void LoadHighScores() {}
void SaveHighScores() {}
void EnterHighScore() {}
std::string HallOfFameText() { return {}; }
void ShowHallOfFame() {}
std::string CutPlayerName(const std::string& name) { return name; }
