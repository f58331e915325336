#include "shell/custom_level.h"

#include <algorithm>
#include <limits>
#include <string>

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

// The size row whose value a button steps, or 0.
int SizeRowOfButton(int controlId) {
    if (controlId == CL_SIZE1_PLUS10 || controlId == CL_SIZE1_MINUS10) return 1;
    if (controlId == CL_SIZE2_PLUS10 || controlId == CL_SIZE2_MINUS10) return 2;
    if (const int k = RowOf(controlId, CL_SIZE_PLUS)) return k;
    return RowOf(controlId, CL_SIZE_MINUS);
}

// Whether the button steps the value of this field (dimensions, bombs, Min, Max).
bool ButtonOfRow(int controlId, int valueFieldId) {
    switch (valueFieldId) {
        case CL_DIMS_VALUE: return controlId == CL_DIMS_PLUS || controlId == CL_DIMS_MINUS;
        case CL_BOMBS_VALUE:
            return controlId == CL_BOMBS_PLUS || controlId == CL_BOMBS_MINUS || controlId == CL_BOMBS_PLUS10 ||
                   controlId == CL_BOMBS_MINUS10;
        case CL_MIN_VALUE:
            return controlId == CL_MIN_PLUS || controlId == CL_MIN_MINUS || controlId == CL_MIN_PLUS10 ||
                   controlId == CL_MIN_MINUS10;
        case CL_MAX_VALUE:
            return controlId == CL_MAX_PLUS || controlId == CL_MAX_MINUS || controlId == CL_MAX_PLUS10 ||
                   controlId == CL_MAX_MINUS10;
        default: return false;
    }
}

// The number a value field's text reads as, or -1 for none: digits only,
// at most CUSTOM_VALUE_DIGITS of them.
int32_t TypedNumber(const std::string& text) {
    if (text.empty() || text.size() > std::size_t(CUSTOM_VALUE_DIGITS)) return -1;
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The value a value field shows, or nullptr for an id that is none.
int32_t* ValueOf(CustomLevelState& s, int valueFieldId) {
    if (valueFieldId == CL_DIMS_VALUE) return &s.dims;
    if (valueFieldId == CL_BOMBS_VALUE) return &s.bombs;
    if (valueFieldId == CL_MIN_VALUE) return &s.minClosed;
    if (valueFieldId == CL_MAX_VALUE) return &s.maxClosed;
    if (const int k = RowOf(valueFieldId, CL_SIZE_VALUE)) return &s.sizes[std::size_t(k - 1)];
    return nullptr;
}

// The rows a dimension count shows; a count out of range shows the rows
// of the nearest one.
int ShownRows(int32_t dims) { return std::clamp(dims, CUSTOM_MIN_DIMS, CUSTOM_MAX_DIMS); }

}  // namespace

uint32_t BlankBit(int valueFieldId) {
    if (valueFieldId == CL_DIMS_VALUE) return 1u << 0;
    if (valueFieldId == CL_BOMBS_VALUE) return 1u << 1;
    if (valueFieldId == CL_MIN_VALUE) return 1u << 2;
    if (valueFieldId == CL_MAX_VALUE) return 1u << 3;
    if (const int k = RowOf(valueFieldId, CL_SIZE_VALUE)) return 1u << (3 + k);
    return 0;
}

void TypeCustomLevelValue(int valueFieldId, const std::string& text) {
    CustomLevelState& s = customLevel;
    int32_t* value = ValueOf(s, valueFieldId);
    if (value == nullptr) return;
    const int32_t typed = TypedNumber(text);
    if (typed < 0) {
        s.blankFields |= BlankBit(valueFieldId);
        return;
    }
    s.blankFields &= ~BlankBit(valueFieldId);
    if (valueFieldId == CL_DIMS_VALUE)
        for (int k = ShownRows(s.dims) + 1; k <= ShownRows(typed); ++k)
            s.sizes[std::size_t(k - 1)] = std::max(s.sizes[std::size_t(k - 1)], CUSTOM_MIN_SIZE);
    *value = typed;
}

CustomLevelMessage CustomLevelProblem() {
    const CustomLevelState& s = customLevel;
    uint32_t used = BlankBit(CL_DIMS_VALUE) | BlankBit(CL_BOMBS_VALUE);
    for (int k = 1; k <= ShownRows(s.dims); ++k) used |= BlankBit(CL_SIZE_VALUE + k);
    if (s.restrict) used |= BlankBit(CL_MIN_VALUE) | BlankBit(CL_MAX_VALUE);
    if ((s.blankFields & used) != 0) return BLANK_FIELD;
    if (s.dims < CUSTOM_MIN_DIMS || s.dims > CUSTOM_MAX_DIMS) return DIMS_OUT_OF_RANGE;
    const int32_t cells = CustomLevelCells(s);
    if (cells > CUSTOM_MAX_CELLS) return TOO_MANY_CELLS;
    for (int k = 1; k <= s.dims; ++k)
        if (s.sizes[std::size_t(k - 1)] < CUSTOM_MIN_SIZE) return SIZE_TOO_SMALL;
    if (s.bombs < 1) return NO_BOMBS;
    // A field of bombs only is solved by the opening pass every time, so it
    // could never be accepted.
    if (s.bombs == cells) return AS_MANY_BOMBS_AS_CELLS;
    if (s.bombs > cells) return TOO_MANY_BOMBS;
    if (s.restrict && s.minClosed > s.maxClosed) return MIN_ABOVE_MAX;
    return NO_MESSAGE;
}

void OpenCustomLevel() {
    customLevel.dims = std::clamp(theGame.shape.dimCount, CUSTOM_MIN_DIMS, CUSTOM_MAX_DIMS);
    // A level in play always has a bomb; a loaded file might claim none,
    // which no button could get back to.
    customLevel.bombs = std::max(theGame.counters.bombCount, 1);
    customLevel.sizes.fill(1);
    for (int k = 1; k <= customLevel.dims; ++k) customLevel.sizes[k - 1] = theGame.shape.sizes[k - 1];
    // Every field shows its value again.
    customLevel.blankFields = 0;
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
        if (const int k = RowOf(controlId, base)) return k <= ShownRows(customLevel.dims);
    }
    // "Start!" waits until the values make a level.
    if (controlId == CL_START) return CustomLevelProblem() == NO_MESSAGE;
    return true;
}

CustomLevelResult PressCustomLevelControl(int controlId, bool checked) {
    CustomLevelState& s = customLevel;
    CustomLevelResult result;
    // A button steps the value its field shows, blank or not: the field
    // shows a number again.
    for (int valueField : {CL_DIMS_VALUE, CL_BOMBS_VALUE, CL_MIN_VALUE, CL_MAX_VALUE})
        if (ButtonOfRow(controlId, valueField)) s.blankFields &= ~BlankBit(valueField);
    if (const int k = SizeRowOfButton(controlId)) s.blankFields &= ~BlankBit(CL_SIZE_VALUE + k);
    switch (controlId) {
        // A typed count out of range steps from the nearest one.
        case CL_DIMS_PLUS:
            if (ShownRows(s.dims) < CUSTOM_MAX_DIMS) {
                s.dims = ShownRows(s.dims) + 1;
                s.sizes[s.dims - 1] = std::max(s.sizes[s.dims - 1], CUSTOM_MIN_SIZE);
            } else {
                s.dims = CUSTOM_MAX_DIMS;
            }
            return result;
        case CL_DIMS_MINUS:
            // The row's size stays stored for a later "+".
            s.dims = ShownRows(ShownRows(s.dims) - 1);
            return result;
        case CL_BOMBS_PLUS: s.bombs = Raised(std::max(s.bombs, 0), 1); return result;
        case CL_BOMBS_PLUS10: s.bombs = Raised(std::max(s.bombs, 0), 10); return result;
        case CL_BOMBS_MINUS:
        case CL_BOMBS_MINUS10: {
            // The count stops at one bomb, and says so.
            const int32_t step = controlId == CL_BOMBS_MINUS ? 1 : 10;
            if (s.bombs - step < 1) result.message = NO_BOMBS;
            s.bombs = std::max(s.bombs - step, 1);
            return result;
        }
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
        case CL_START:
            result.message = CustomLevelProblem();
            if (result.message == NO_MESSAGE) {
                CreateLevel(CustomLevelSpec());
                result.close = true;
            }
            return result;
        default: break;
    }
    if (const int k = RowOf(controlId, CL_SIZE_PLUS); k != 0 && k <= ShownRows(s.dims)) {
        s.sizes[k - 1] = Raised(s.sizes[k - 1], 1);
    } else if (const int m = RowOf(controlId, CL_SIZE_MINUS); m != 0 && m <= ShownRows(s.dims)) {
        if (s.sizes[m - 1] - 1 < CUSTOM_MIN_SIZE)
            result.message = SIZE_TOO_SMALL;
        else
            s.sizes[m - 1] -= 1;
    }
    return result;
}
