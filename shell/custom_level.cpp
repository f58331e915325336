#include "shell/custom_level.h"

#include <algorithm>
#include <limits>

#include "field/game.h"

CustomLevelState customLevel;

const std::array<int, 12> restrictionControls{
    CL_MIN_LABEL,  CL_MAX_LABEL,   CL_MIN_VALUE, CL_MAX_VALUE, CL_MIN_PLUS,   CL_MIN_MINUS,
    CL_MIN_PLUS10, CL_MIN_MINUS10, CL_MAX_PLUS,  CL_MAX_MINUS, CL_MAX_PLUS10, CL_MAX_MINUS10,
};

namespace {

// Counts only go up by button presses, but they must never wrap round.
int32_t Raised(int32_t value, int32_t step) {
    constexpr int32_t top = std::numeric_limits<int32_t>::max();
    return value > top - step ? top : value + step;
}

// The size row (1 ... 6) a per-row control belongs to, or 0.
int RowOf(int controlId, int base) {
    const int k = controlId - base;
    return k >= 1 && k <= CUSTOM_MAX_DIMS ? k : 0;
}

}  // namespace

void OpenCustomLevel() {
    customLevel.dims = std::clamp(theGame.shape.dimCount, CUSTOM_MIN_DIMS, CUSTOM_MAX_DIMS);
    // A level in play always has a bomb; a loaded file might claim none,
    // which no button could get back to.
    customLevel.bombs = std::max(theGame.counters.bombCount, 1);
    customLevel.sizes.fill(1);
    for (int k = 1; k <= customLevel.dims; ++k) customLevel.sizes[k - 1] = theGame.shape.sizes[k - 1];
}

int32_t CustomLevelCells(const CustomLevelState& s) {
    int64_t cells = 1;
    for (int d = 0; d < s.dims && d < MAX_DIMS; ++d) {
        cells *= std::max<int64_t>(s.sizes[d], 0);
        // Stopping at the first step past the limit keeps the product small.
        if (cells > CUSTOM_MAX_CELLS) return CUSTOM_MAX_CELLS + 1;
    }
    return static_cast<int32_t>(cells);
}

LevelSpec CustomLevelSpec() {
    LevelSpec spec;
    spec.levelId = -1;
    spec.dimCount = customLevel.dims;
    spec.bombCount = customLevel.bombs;
    spec.sizes = customLevel.sizes;
    spec.restrict = customLevel.restrict;
    spec.minClosed = customLevel.minClosed;
    spec.maxClosed = customLevel.maxClosed;
    return spec;
}

bool CustomLevelControlEnabled(int controlId) {
    if (std::find(restrictionControls.begin(), restrictionControls.end(), controlId) != restrictionControls.end())
        return customLevel.restrict;
    for (int base : {CL_SIZE_LABEL, CL_SIZE_VALUE, CL_SIZE_PLUS, CL_SIZE_MINUS}) {
        if (const int k = RowOf(controlId, base)) return k <= customLevel.dims;
    }
    return true;
}

CustomLevelResult PressCustomLevelControl(int controlId, bool checked) {
    CustomLevelState& s = customLevel;
    CustomLevelResult result;
    switch (controlId) {
        case CL_DIMS_PLUS:
            if (s.dims < CUSTOM_MAX_DIMS) {
                s.dims += 1;
                s.sizes[s.dims - 1] = std::max(s.sizes[s.dims - 1], CUSTOM_MIN_SIZE);
            }
            return result;
        case CL_DIMS_MINUS:
            // The row's size stays stored for a later "+".
            if (s.dims > CUSTOM_MIN_DIMS) s.dims -= 1;
            return result;
        case CL_BOMBS_PLUS: s.bombs = Raised(s.bombs, 1); return result;
        case CL_BOMBS_PLUS10: s.bombs = Raised(s.bombs, 10); return result;
        case CL_BOMBS_MINUS: s.bombs = std::max(s.bombs - 1, 1); return result;
        case CL_BOMBS_MINUS10: s.bombs = std::max(s.bombs - 10, 1); return result;
        case CL_SIZE1_PLUS10: s.sizes[0] = Raised(s.sizes[0], 10); return result;
        case CL_SIZE2_PLUS10: s.sizes[1] = Raised(s.sizes[1], 10); return result;
        case CL_SIZE1_MINUS10: s.sizes[0] = std::max(s.sizes[0] - 10, CUSTOM_MIN_SIZE); return result;
        case CL_SIZE2_MINUS10: s.sizes[1] = std::max(s.sizes[1] - 10, CUSTOM_MIN_SIZE); return result;
        case CL_MIN_PLUS: s.minClosed = std::min(Raised(s.minClosed, 1), s.maxClosed); return result;
        case CL_MIN_PLUS10: s.minClosed = std::min(Raised(s.minClosed, 10), s.maxClosed); return result;
        case CL_MIN_MINUS: s.minClosed = std::max(s.minClosed - 1, 0); return result;
        case CL_MIN_MINUS10: s.minClosed = std::max(s.minClosed - 10, 0); return result;
        case CL_MAX_PLUS: s.maxClosed = Raised(s.maxClosed, 1); return result;
        case CL_MAX_PLUS10: s.maxClosed = Raised(s.maxClosed, 10); return result;
        case CL_MAX_MINUS: s.maxClosed = std::max(s.maxClosed - 1, s.minClosed); return result;
        case CL_MAX_MINUS10: s.maxClosed = std::max(s.maxClosed - 10, s.minClosed); return result;
        case CL_RESTRICT_CHECK: s.restrict = checked; return result;
        case CL_CANCEL: result.close = true; return result;
        case CL_START: {
            const int32_t cells = CustomLevelCells(s);
            if (cells > CUSTOM_MAX_CELLS) {
                result.message = TOO_MANY_CELLS;
            } else if (s.bombs >= cells) {
                // A field of bombs only is solved by the opening pass every
                // time, so it could never be accepted: refuse it here too.
                result.message = TOO_MANY_BOMBS;
            } else {
                CreateLevel(CustomLevelSpec());
                result.close = true;
            }
            return result;
        }
        default: break;
    }
    if (const int k = RowOf(controlId, CL_SIZE_PLUS); k != 0 && k <= s.dims) {
        s.sizes[k - 1] = Raised(s.sizes[k - 1], 1);
    } else if (const int m = RowOf(controlId, CL_SIZE_MINUS); m != 0 && m <= s.dims) {
        if (s.sizes[m - 1] - 1 < CUSTOM_MIN_SIZE)
            result.message = SIZE_TOO_SMALL;
        else
            s.sizes[m - 1] -= 1;
    }
    return result;
}
