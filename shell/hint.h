// The hint command (Game menu, key H): marks one cell on the board and
// frames the numbers that prove what it says, then says it in a box. A
// game in which the hint was asked enters no Hall of Fame.
#pragma once

#include <string>

#include "field/hint.h"

// The words of one hint, the cell named by its coordinates.
std::string HintText(const Hint& hint);
void HintCommand();
