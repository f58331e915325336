// The literal answer to "what is certain here": every placement of the bombs
// left over the closed cells, checked against every open number. Only for
// boards with a handful of closed cells; the solver's tests compare with it.
#pragma once

#include <vector>

#include "field/solver.h"

struct BruteForceAnswer {
    int64_t layouts = 0;               // placements that agree with everything seen
    std::vector<CellIndex> closed;     // the closed cells not known, in cell order
    std::vector<int64_t> bombLayouts;  // per closed cell: agreeing placements with a bomb there
};

BruteForceAnswer BruteForce(const FieldSight& sight);
