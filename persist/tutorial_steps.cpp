#include "persist/tutorial_steps.h"

#include <istream>

std::array<bool, TUTORIAL_STEPS> hasPosition{};
std::array<bool, TUTORIAL_STEPS> nextEnabled{};

void ParseTutorialSteps(std::istream&) {}
void ReadTutorialSteps() {}
