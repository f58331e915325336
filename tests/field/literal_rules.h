// The solver's counting rules as first written: every number reduced by the
// cells settled so far after each pass, and every pair of numbers that share
// a cell tried again from the start. Slow on large boards; the solver's
// tests compare its sparse rules with it.
#pragma once

#include <vector>

#include "field/solver.h"

struct LiteralRulesAnswer {
    std::vector<CertainCell> certain;  // in cell order
    bool contradiction = false;
};

// The one-number, two-number and bomb-count rules until none settles more.
LiteralRulesAnswer LiteralRules(const FieldSight& sight);
