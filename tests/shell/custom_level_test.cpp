// The custom level rules, driven press by press without a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <utility>
#include <vector>

#include "common/text_table.h"
#include "field/field.h"
#include "field/game.h"
#include "field/level.h"
#include "shell/custom_level.h"

namespace {

using Sizes = std::array<int32_t, MAX_DIMS>;

// Pseudo-presses beside the control ids.
constexpr int CHECK_ON = -1;   // click on the check box, leaving it checked
constexpr int CHECK_OFF = -2;  // ... leaving it unchecked
// Press turns this into an OpenCustomLevel call and hands back a default result, so a row ending
// in REOPEN expects NO_MESSAGE and no close.
constexpr int REOPEN = -3;     // the dialog is opened again

// A shape as the game holds it, with sizes filled to MAX_DIMS entries. Entries past dims are 1 in
// these tables, so multiplying the whole array still gives the cell count.
struct Level {
    int32_t dims;
    int32_t bombs;
    Sizes sizes;
};

// Puts a level in play without generating it: the dialog only reads its
// shape and bomb count.
void PutInPlay(const Level& level) {
    // Only the dimension count, the sizes and the bomb count are written. The cell count keeps its
    // former value, so a test may rely on theGame.shape.cellCount only after CL_START has created
    // a level.
    theGame.shape.dimCount = level.dims;
    theGame.shape.sizes = level.sizes;
    theGame.counters.bombCount = level.bombs;
}

// Rows are filled by position, so a field added or moved here shifts the meaning of the values in
// each row of the table.
struct PressCase {
    const char* name;
    Level inPlay;
    // Played in order, each pair repeated before the next. Row controls are numbered from one:
    // {CL_SIZE_PLUS + 4, 2} presses "+" of row 4 twice and takes a 4 to 6.
    std::vector<std::pair<int, int>> presses;  // control, how many times
    // The values left behind.
    int32_t dims;
    int32_t bombs;
    // Only the six rows the dialog has. The test itself expects 1 in the entries beyond them.
    std::array<int32_t, 6> sizes;
    bool restrict;
    int32_t minClosed;
    int32_t maxClosed;
    // What the last press asked for.
    CustomLevelMessage message;
    // Like the message, taken from the final press alone. A row without presses compares both with
    // a default result.
    bool close;
};

const Level L2D_10x10{2, 10, {10, 10, 1, 1, 1, 1, 1, 1, 1, 1}};
const Level L4D{4, 6, {6, 4, 4, 4, 1, 1, 1, 1, 1, 1}};
// Row 1 at 4 and row 2 at 3 sit on both sides of the least size: "-" takes row 1 silently to 3,
// while on row 2 it is refused with a message.
const Level L6D{6, 10, {4, 3, 4, 4, 4, 4, 1, 1, 1, 1}};
// Has more dimensions than the dialog can show. Opening cuts the count from 9 to 6 and leaves the
// sizes of dimensions 7 to 9 behind.
const Level L9D{9, 30, {4, 4, 3, 3, 3, 3, 3, 3, 3, 1}};
// A loaded game may hold a size below the dialog's own minimum.
const Level L6D_200K{6, 10, {10, 10, 10, 10, 10, 2, 1, 1, 1, 1}};
// Nine bombs on 3 x 3 cells is exactly full, and the next level has one more. The pair separates
// AS_MANY_BOMBS_AS_CELLS from TOO_MANY_BOMBS.
const Level L3x3_9{2, 9, {3, 3, 1, 1, 1, 1, 1, 1, 1, 1}};
const Level L3x3_10{2, 10, {3, 3, 1, 1, 1, 1, 1, 1, 1, 1}};
// With 12 and 25 a step of minus 10 shows both outcomes: 12 would fall to 2 and is held at 3,
// while 25 goes to a plain 15. Five bombs take four "-" presses to reach one.
const Level L12x25{2, 5, {12, 25, 1, 1, 1, 1, 1, 1, 1, 1}};
const Level L_NO_BOMBS{2, 0, {5, 5, 1, 1, 1, 1, 1, 1, 1, 1}};

// Each expected value follows from the level and the steps. BombsSteps is 10 + 20 + 3 - 1 = 32. In
// MaxMinusStopsAtMin the minimum is 45, the maximum goes 100, 90, ... 50, and the sixth step would
// give 40 but stops at 45, where the three single steps leave it. In BombsMinusStopsAtOneAndSaysSo
// the count goes 5, 2, 3 and then 1, and the cut last step brings the message.
const PressCase pressCases[] = {
    {"Opening9DShowsSixDims", L9D, {}, 6, 30, {4, 4, 3, 3, 3, 3}, false, 0, 100, NO_MESSAGE, false},
    {"Opening2DLeavesUpperRowsAtOne", L2D_10x10, {}, 2, 10, {10, 10, 1, 1, 1, 1}, false, 0, 100, NO_MESSAGE, false},
    {"OpeningWithoutBombsGivesOne", L_NO_BOMBS, {}, 2, 1, {5, 5, 1, 1, 1, 1}, false, 0, 100, NO_MESSAGE, false},
    {"DimsPlusNewRowGetsThree",
     L2D_10x10,
     {{CL_DIMS_PLUS, 1}},
     3,
     10,
     {10, 10, 3, 1, 1, 1},
     false,
     0,
     100,
     NO_MESSAGE,
     false},
    {"DimsPlusStopsAtSix",
     L2D_10x10,
     {{CL_DIMS_PLUS, 7}},
     6,
     10,
     {10, 10, 3, 3, 3, 3},
     false,
     0,
     100,
     NO_MESSAGE,
     false},
    {"DimsMinusStopsAtTwo", L4D, {{CL_DIMS_MINUS, 5}}, 2, 6, {6, 4, 4, 4, 1, 1}, false, 0, 100, NO_MESSAGE, false},
    {"Dims4To3AndBackKeepsRow4",
     L4D,
     {{CL_SIZE_PLUS + 4, 2}, {CL_DIMS_MINUS, 1}, {CL_DIMS_PLUS, 1}},
     4,
     6,
     {6, 4, 4, 6, 1, 1},
     false,
     0,
     100,
     NO_MESSAGE,
     false},
    {"Dims6To2AndBackKeepsHiddenSizes",
     L6D,
     {{CL_SIZE_PLUS + 5, 3}, {CL_SIZE_PLUS + 6, 6}, {CL_DIMS_MINUS, 4}, {CL_DIMS_PLUS, 4}},
     6,
     10,
     {4, 3, 4, 4, 7, 10},
     false,
     0,
     100,
     NO_MESSAGE,
     false},
    {"HiddenRowIgnoresPlus",
     L6D,
     {{CL_DIMS_MINUS, 4}, {CL_SIZE_PLUS + 5, 2}},
     2,
     10,
     {4, 3, 4, 4, 4, 4},
     false,
     0,
     100,
     NO_MESSAGE,
     false},
    {"HiddenRowIgnoresMinusWithoutMessage",
     L6D,
     {{CL_DIMS_MINUS, 1}, {CL_SIZE_MINUS + 6, 1}},
     5,
     10,
     {4, 3, 4, 4, 4, 4},
     false,
     0,
     100,
     NO_MESSAGE,
     false},
    {"SizeMinusAtThreeRefused",
     L6D,
     {{CL_SIZE_MINUS + 2, 1}},
     6,
     10,
     {4, 3, 4, 4, 4, 4},
     false,
     0,
     100,
     SIZE_TOO_SMALL,
     false},
    {"SizeMinusToThreeSilent",
     L6D,
     {{CL_SIZE_MINUS + 1, 1}},
     6,
     10,
     {3, 3, 4, 4, 4, 4},
     false,
     0,
     100,
     NO_MESSAGE,
     false},
    {"SizeMinusBelowThreeFromLoadedTwo",
     L6D_200K,
     {{CL_SIZE_MINUS + 6, 1}},
     6,
     10,
     {10, 10, 10, 10, 10, 2},
     false,
     0,
     100,
     SIZE_TOO_SMALL,
     false},
    {"SizeMinus10ClampsWithoutMessage",
     L12x25,
     {{CL_SIZE1_MINUS10, 1}, {CL_SIZE2_MINUS10, 1}},
     2,
     5,
     {3, 15, 1, 1, 1, 1},
     false,
     0,
     100,
     NO_MESSAGE,
     false},
    {"SizePlus10RowsOneAndTwo",
     L12x25,
     {{CL_SIZE1_PLUS10, 2}, {CL_SIZE2_PLUS10, 1}, {CL_SIZE_PLUS + 1, 1}},
     2,
     5,
     {33, 35, 1, 1, 1, 1},
     false,
     0,
     100,
     NO_MESSAGE,
     false},
    {"BombsSteps",
     L2D_10x10,
     {{CL_BOMBS_PLUS10, 2}, {CL_BOMBS_PLUS, 3}, {CL_BOMBS_MINUS, 1}},
     2,
     32,
     {10, 10, 1, 1, 1, 1},
     false,
     0,
     100,
     NO_MESSAGE,
     false},
    // The count stops at one bomb, and says so: the step is never cut
    // silently.
    {"BombsMinusStopsAtOneAndSaysSo",
     L12x25,
     {{CL_BOMBS_MINUS, 3}, {CL_BOMBS_PLUS, 1}, {CL_BOMBS_MINUS10, 1}},
     2,
     1,
     {12, 25, 1, 1, 1, 1},
     false,
     0,
     100,
     NO_BOMBS,
     false},
    {"BombsMinusDownToOneSaysNothing",
     L12x25,
     {{CL_BOMBS_MINUS, 4}},
     2,
     1,
     {12, 25, 1, 1, 1, 1},
     false,
     0,
     100,
     NO_MESSAGE,
     false},
    {"MinPlusStopsAtMax",
     L2D_10x10,
     {{CL_MIN_PLUS10, 9}, {CL_MIN_PLUS, 12}, {CL_MIN_PLUS10, 1}},
     2,
     10,
     {10, 10, 1, 1, 1, 1},
     false,
     100,
     100,
     NO_MESSAGE,
     false},
    {"MaxMinusStopsAtMin",
     L2D_10x10,
     {{CL_MIN_PLUS10, 4}, {CL_MIN_PLUS, 5}, {CL_MAX_MINUS10, 6}, {CL_MAX_MINUS, 3}},
     2,
     10,
     {10, 10, 1, 1, 1, 1},
     false,
     45,
     45,
     NO_MESSAGE,
     false},
    {"MinMinusStopsAtZero",
     L2D_10x10,
     {{CL_MIN_PLUS, 3}, {CL_MIN_MINUS10, 1}, {CL_MIN_MINUS, 1}},
     2,
     10,
     {10, 10, 1, 1, 1, 1},
     false,
     0,
     100,
     NO_MESSAGE,
     false},
    {"MaxStepsUp",
     L2D_10x10,
     {{CL_MAX_PLUS10, 3}, {CL_MAX_PLUS, 2}, {CL_MAX_MINUS, 1}},
     2,
     10,
     {10, 10, 1, 1, 1, 1},
     false,
     0,
     131,
     NO_MESSAGE,
     false},
    {"CheckBoxFollowsItsMark",
     L2D_10x10,
     {{CHECK_ON, 1}, {CHECK_OFF, 1}, {CHECK_ON, 1}},
     2,
     10,
     {10, 10, 1, 1, 1, 1},
     true,
     0,
     100,
     NO_MESSAGE,
     false},
    {"RestrictionSurvivesCancelShapeDoesNot",
     L2D_10x10,
     {{CHECK_ON, 1},
      {CL_MIN_PLUS10, 2},
      {CL_MAX_PLUS, 5},
      {CL_SIZE1_PLUS10, 1},
      {CL_BOMBS_PLUS, 4},
      {CL_DIMS_PLUS, 1},
      {CL_CANCEL, 1},
      {REOPEN, 1}},
     2,
     10,
     {10, 10, 1, 1, 1, 1},
     true,
     20,
     105,
     NO_MESSAGE,
     false},
    {"CancelCloses",
     L2D_10x10,
     {{CL_SIZE1_PLUS10, 1}, {CL_CANCEL, 1}},
     2,
     10,
     {20, 10, 1, 1, 1, 1},
     false,
     0,
     100,
     NO_MESSAGE,
     true},
    {"Start200000CellsRefused",
     L6D_200K,
     {{CL_START, 1}},
     6,
     10,
     {10, 10, 10, 10, 10, 2},
     false,
     0,
     100,
     TOO_MANY_CELLS,
     false},
    {"Start6DWithLongFirstRowRefused",
     L2D_10x10,
     {{CL_DIMS_PLUS, 4}, {CL_SIZE1_PLUS10, 3000}, {CL_START, 1}},
     6,
     10,
     {30010, 10, 3, 3, 3, 3},
     false,
     0,
     100,
     TOO_MANY_CELLS,
     false},
    {"StartBombsAboveCellsRefused",
     L3x3_10,
     {{CL_START, 1}},
     2,
     10,
     {3, 3, 1, 1, 1, 1},
     false,
     0,
     100,
     TOO_MANY_BOMBS,
     false},
    // A field of bombs only is solved by the opening pass whatever the
    // layout, so it is refused, in its own words.
    {"StartBombsEqualCellsRefused",
     L3x3_9,
     {{CL_START, 1}},
     2,
     9,
     {3, 3, 1, 1, 1, 1},
     false,
     0,
     100,
     AS_MANY_BOMBS_AS_CELLS,
     false},
    {"StartCellCountCheckedBeforeBombs",
     L6D_200K,
     {{CL_BOMBS_PLUS10, 30000}, {CL_START, 1}},
     6,
     300010,
     {10, 10, 10, 10, 10, 2},
     false,
     0,
     100,
     TOO_MANY_CELLS,
     false},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PressCase. Without it a failing case would be printed as raw bytes instead of by its name.
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

// Carries the parameter type only. There is no SetUp, so each test body has to reset the shared
// globals itself.
class CustomLevelPresses : public testing::TestWithParam<PressCase> {};

// Plays one table entry and returns what the dialog answered. The check box needs its new mark as
// a second argument, which a plain control id in the table cannot carry, hence the two
// pseudo-presses.
CustomLevelResult Press(int control) {
    switch (control) {
        case CHECK_ON: return PressCustomLevelControl(CL_RESTRICT_CHECK, true);
        case CHECK_OFF: return PressCustomLevelControl(CL_RESTRICT_CHECK, false);
        case REOPEN: OpenCustomLevel(); return {};
        default: return PressCustomLevelControl(control);
    }
}

// Runs one row: clean state, level in play, dialog opened, presses, comparison. The level must be
// in place before the opening, because that is when its shape and bomb count are read.
TEST_P(CustomLevelPresses, LeaveTheirState) {
    const PressCase& c = GetParam();
    // The dialog's state is global and its restriction outlives a reopening, so without this reset
    // a check mark or bound set by one case would show up in the next.
    customLevel = CustomLevelState{};
    PutInPlay(c.inPlay);
    OpenCustomLevel();
    // Overwritten by each press, so a message raised midway is lost unless the final press raises
    // it too.
    CustomLevelResult last;
    for (const auto& [control, times] : c.presses)
        for (int i = 0; i < times; ++i) last = Press(control);

    EXPECT_EQ(customLevel.dims, c.dims);
    EXPECT_EQ(customLevel.bombs, c.bombs);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(customLevel.sizes[k], c.sizes[k]) << "dimension " << k + 1;
    // For the nine-dimensional level this proves that its 3s in dimensions 7 to 9 were not copied.
    for (int k = 6; k < MAX_DIMS; ++k) EXPECT_EQ(customLevel.sizes[k], 1) << "dimension " << k + 1;
    EXPECT_EQ(customLevel.restrict, c.restrict);
    EXPECT_EQ(customLevel.minClosed, c.minClosed);
    EXPECT_EQ(customLevel.maxClosed, c.maxClosed);
    EXPECT_EQ(last.message.text, c.message.text);
    EXPECT_EQ(last.message.formatted, c.message.formatted);
    EXPECT_EQ(last.message.argument, c.message.argument);
    EXPECT_EQ(last.close, c.close);
    // A refused or ignored press leaves the level in play alone.
    EXPECT_EQ(theGame.shape.dimCount, c.inPlay.dims);
    EXPECT_EQ(theGame.shape.sizes, c.inPlay.sizes);
}

// The row's name becomes part of the test's name, so it must be unique within the table and hold
// only characters GoogleTest accepts there, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, CustomLevelPresses, testing::ValuesIn(pressCases),
                         [](const testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

// A message shown through printf must use a text that every language file
// is checked to hold as a one-integer format, and only such a message may.
TEST(CustomLevelMessages, FormatOnlyCheckedFormatTexts) {
    // The list is written by hand: a new message is checked only once it is added here.
    for (const CustomLevelMessage& m : {TOO_MANY_CELLS, TOO_MANY_BOMBS, SIZE_TOO_SMALL, AS_MANY_BOMBS_AS_CELLS,
                                        NO_BOMBS, DIMS_OUT_OF_RANGE, MIN_ABOVE_MAX, BLANK_FIELD}) {
        const auto format =
            std::find_if(formatTexts.begin(), formatTexts.end(), [&](const FormatText& f) { return f.id == m.text; });
        // Checks both directions: a text in formatTexts whose message is not marked as formatted
        // fails, and so does a marked message whose text is not in the table.
        EXPECT_EQ(format != formatTexts.end(), m.formatted) << m.text;
        if (format != formatTexts.end()) {
            EXPECT_EQ(format->intCount, 1) << m.text;
        }
    }
}

// Typed values, one field after another: each is taken as typed, and the
// live check names what keeps the values from making a level (in the
// order a player fixes them) while "Start!" waits; buttons go on from a
// typed value.
struct Typing {
    int control;  // a value field, or a button, the check box, or START
    const char* text;
};
// One run of typing and its outcome. The closed bounds and the check mark have no expected values
// here; they show only through problem, as in MinAboveMaxWhileUsed.
struct TypingCase {
    const char* name;
    Level inPlay;
    // For a button or a check box step the text goes unused, so the rows give an empty one. For a
    // value field an empty text means the field was cleared.
    std::vector<Typing> steps;
    // Compared twice: with the live check after the last step, and with the answer to a "Start!"
    // pressed in spite of it.
    CustomLevelMessage problem;
    int32_t dims;
    int32_t bombs;
    std::array<int32_t, 6> sizes;
};

// The products sit around the limit of 100000 cells: 403 x 248 = 99944 passes, 400 x 250 = 100000
// just passes, 403 x 303 = 122109 is refused. A button on a dimension count out of range starts
// from the nearest allowed one: 9 and "-" give 5, 0 and "+" give 3. A text that is no number
// leaves the old value standing, so a blank bomb field over 10 goes to 11 on "+".
const TypingCase typingCases[] = {
    {"ABigFieldTyped",
     L2D_10x10,
     {{CL_SIZE_VALUE + 1, "403"}, {CL_SIZE_VALUE + 2, "248"}},
     NO_MESSAGE,
     2,
     10,
     {403, 248, 1, 1, 1, 1}},
    {"TheCellLimitAsTheValuesChange",
     L2D_10x10,
     {{CL_SIZE_VALUE + 1, "403"}, {CL_SIZE_VALUE + 2, "303"}},
     TOO_MANY_CELLS,
     2,
     10,
     {403, 303, 1, 1, 1, 1}},
    {"ExactlyTheLimit",
     L2D_10x10,
     {{CL_SIZE_VALUE + 1, "400"}, {CL_SIZE_VALUE + 2, "250"}},
     NO_MESSAGE,
     2,
     10,
     {400, 250, 1, 1, 1, 1}},
    {"AsManyBombsAsCells", L2D_10x10, {{CL_BOMBS_VALUE, "100"}}, AS_MANY_BOMBS_AS_CELLS, 2, 100, {10, 10, 1, 1, 1, 1}},
    {"MoreBombsThanCells", L2D_10x10, {{CL_BOMBS_VALUE, "101"}}, TOO_MANY_BOMBS, 2, 101, {10, 10, 1, 1, 1, 1}},
    {"OneSafeCell", L2D_10x10, {{CL_BOMBS_VALUE, "99"}}, NO_MESSAGE, 2, 99, {10, 10, 1, 1, 1, 1}},
    {"NoBombIsNotClamped", L2D_10x10, {{CL_BOMBS_VALUE, "0"}}, NO_BOMBS, 2, 0, {10, 10, 1, 1, 1, 1}},
    {"PlusFromNoBomb", L2D_10x10, {{CL_BOMBS_VALUE, "0"}, {CL_BOMBS_PLUS, ""}}, NO_MESSAGE, 2, 1, {10, 10, 1, 1, 1, 1}},
    {"ASizeBelowThree", L2D_10x10, {{CL_SIZE_VALUE + 2, "2"}}, SIZE_TOO_SMALL, 2, 10, {10, 2, 1, 1, 1, 1}},
    {"PlusFromATypedSize",
     L2D_10x10,
     {{CL_SIZE_VALUE + 2, "2"}, {CL_SIZE_PLUS + 2, ""}},
     NO_MESSAGE,
     2,
     10,
     {10, 3, 1, 1, 1, 1}},
    {"TooManyDimensions", L2D_10x10, {{CL_DIMS_VALUE, "7"}}, DIMS_OUT_OF_RANGE, 7, 10, {10, 10, 3, 3, 3, 3}},
    {"TooFewDimensions", L2D_10x10, {{CL_DIMS_VALUE, "1"}}, DIMS_OUT_OF_RANGE, 1, 10, {10, 10, 1, 1, 1, 1}},
    {"MinusFromTooManyDimensions",
     L2D_10x10,
     {{CL_DIMS_VALUE, "9"}, {CL_DIMS_MINUS, ""}},
     NO_MESSAGE,
     5,
     10,
     {10, 10, 3, 3, 3, 3}},
    {"PlusFromTooFewDimensions",
     L2D_10x10,
     {{CL_DIMS_VALUE, "0"}, {CL_DIMS_PLUS, ""}},
     NO_MESSAGE,
     3,
     10,
     {10, 10, 3, 1, 1, 1}},
    // The rows typing opens start at the least size, as "+" opens them.
    {"TypedDimensionsOpenTheirRows", L2D_10x10, {{CL_DIMS_VALUE, "4"}}, NO_MESSAGE, 4, 10, {10, 10, 3, 3, 1, 1}},
    {"TypedDimensionsKeepHiddenSizes",
     L4D,
     {{CL_DIMS_VALUE, "2"}, {CL_DIMS_VALUE, "4"}},
     NO_MESSAGE,
     4,
     6,
     {6, 4, 4, 4, 1, 1}},
    {"ABlankField", L2D_10x10, {{CL_BOMBS_VALUE, ""}}, BLANK_FIELD, 2, 10, {10, 10, 1, 1, 1, 1}},
    {"NotANumberIsBlank", L2D_10x10, {{CL_SIZE_VALUE + 1, "1x"}}, BLANK_FIELD, 2, 10, {10, 10, 1, 1, 1, 1}},
    {"SevenDigitsAreBlank", L2D_10x10, {{CL_SIZE_VALUE + 1, "1000000"}}, BLANK_FIELD, 2, 10, {10, 10, 1, 1, 1, 1}},
    {"ASignIsBlank", L2D_10x10, {{CL_BOMBS_VALUE, "-5"}}, BLANK_FIELD, 2, 10, {10, 10, 1, 1, 1, 1}},
    {"ABlankHiddenRowDoesNotCount",
     L4D,
     {{CL_SIZE_VALUE + 4, ""}, {CL_DIMS_VALUE, "3"}},
     NO_MESSAGE,
     3,
     6,
     {6, 4, 4, 4, 1, 1}},
    {"AButtonFillsItsBlankField",
     L2D_10x10,
     {{CL_BOMBS_VALUE, ""}, {CL_BOMBS_PLUS, ""}},
     NO_MESSAGE,
     2,
     11,
     {10, 10, 1, 1, 1, 1}},
    {"MinAboveMaxWhileUsed",
     L2D_10x10,
     {{CHECK_ON, ""}, {CL_MIN_VALUE, "50"}, {CL_MAX_VALUE, "40"}},
     MIN_ABOVE_MAX,
     2,
     10,
     {10, 10, 1, 1, 1, 1}},
    {"MinAboveMaxUnused", L2D_10x10, {{CL_MIN_VALUE, "500"}}, NO_MESSAGE, 2, 10, {10, 10, 1, 1, 1, 1}},
    {"TheCellsComeBeforeTheBombs",
     L2D_10x10,
     {{CL_BOMBS_VALUE, "999999"}, {CL_SIZE_VALUE + 1, "99999"}},
     TOO_MANY_CELLS,
     2,
     999999,
     {99999, 10, 1, 1, 1, 1}},
};

void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

// Separate from CustomLevelPresses because a fixture class is bound to one parameter type.
class CustomLevelTyping : public testing::TestWithParam<TypingCase> {};

// Follows a row's steps, then holds three answers against each other: the live check, whether
// "Start!" is enabled, and what pressing it returns.
TEST_P(CustomLevelTyping, TakesTheValuesAsTypedAndSaysWhatIsWrong) {
    const TypingCase& c = GetParam();
    customLevel = CustomLevelState{};
    PutInPlay(c.inPlay);
    OpenCustomLevel();
    for (const Typing& step : c.steps) {
        // A nonzero BlankBit marks a control that takes text. Anything else, the check box
        // pseudo-presses included, goes through Press, which knows them.
        if (BlankBit(step.control) != 0)
            TypeCustomLevelValue(step.control, step.text);
        else
            Press(step.control);
    }
    // Asked before "Start!" is pressed, so it reflects the typed values alone.
    EXPECT_EQ(CustomLevelProblem(), c.problem);
    EXPECT_EQ(customLevel.dims, c.dims);
    EXPECT_EQ(customLevel.bombs, c.bombs);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(customLevel.sizes[k], c.sizes[k]) << "dimension " << k + 1;
    // "Start!" waits while anything is wrong, and refuses with the same words.
    EXPECT_EQ(CustomLevelControlEnabled(CL_START), c.problem == NO_MESSAGE);
    // With nothing wrong the press below would create the level and replace the sizes in play, so
    // the refusal checks apply only to rows that expect a problem.
    if (c.problem == NO_MESSAGE) return;
    // The call does not pass through the enabled state checked above, so the refusal has to come
    // from the press itself.
    const CustomLevelResult start = PressCustomLevelControl(CL_START);
    EXPECT_EQ(start.message, c.problem);
    EXPECT_FALSE(start.close);
    EXPECT_EQ(theGame.shape.sizes, c.inPlay.sizes);
}

INSTANTIATE_TEST_SUITE_P(Table, CustomLevelTyping, testing::ValuesIn(typingCases),
                         [](const testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

// The count stops at one past the limit: whatever exceeds 100000 cells is reported as 100001, not
// as its true product.
TEST(CustomLevelCells, NeverOverflows) {
    struct Case {
        int32_t dims;
        // Entries past dims are there to be ignored: the 9s after 3 x 3 must not change the 9
        // cells.
        std::array<int32_t, 6> sizes;
        int32_t cells;
    };
    // 65536 x 65536 is 2 to the 32nd, which 32 bits would wrap to 0, and six times INT32_MAX
    // exceeds 64 bits as well. Stopping as soon as the limit is passed keeps the product small,
    // and also decides the row with a zero size: the second factor ends the count before the zero
    // is reached.
    const Case cases[] = {
        {2, {3, 3, 9, 9, 9, 9}, 9},
        {5, {10, 10, 10, 10, 10, 99}, 100000},
        {6, {10, 10, 10, 10, 10, 2}, 100001},
        {2, {100000, 1, 1, 1, 1, 1}, 100000},
        {2, {100001, 1, 1, 1, 1, 1}, 100001},
        {6, {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, 100001},
        {3, {65536, 65536, 0, 1, 1, 1}, 100001},  // past the limit before the zero
    };
    for (const Case& c : cases) {
        // A state of its own, passed as an argument, so the global customLevel plays no part here.
        CustomLevelState s;
        s.dims = c.dims;
        for (int k = 0; k < 6; ++k) s.sizes[k] = c.sizes[k];
        EXPECT_EQ(CustomLevelCells(s), c.cells) << c.dims << " dims, first size " << c.sizes[0];
    }
}

// Walks one dialog through several presses and looks at the enabled controls after each, so the
// order of the steps matters: each expectation builds on the state left by the ones before.
TEST(CustomLevelEnabled, RowsFollowDimsAndBoundsFollowTheCheckBox) {
    customLevel = CustomLevelState{};
    PutInPlay(L2D_10x10);
    OpenCustomLevel();
    // Returns whether row k's label is enabled and checks on the way that its value, "+" and "-"
    // agree, so one call covers four controls.
    auto rowEnabled = [](int k) {
        const bool label = CustomLevelControlEnabled(CL_SIZE_LABEL + k);
        EXPECT_EQ(CustomLevelControlEnabled(CL_SIZE_VALUE + k), label) << k;
        EXPECT_EQ(CustomLevelControlEnabled(CL_SIZE_PLUS + k), label) << k;
        EXPECT_EQ(CustomLevelControlEnabled(CL_SIZE_MINUS + k), label) << k;
        return label;
    };
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(rowEnabled(k), k <= 2) << k;
    // These stay usable while the restriction is off. The steps of ten exist only for rows 1 and
    // 2, which the minimum of two dimensions keeps open.
    for (int id : {CL_SIZE1_PLUS10, CL_SIZE2_PLUS10, CL_SIZE1_MINUS10, CL_SIZE2_MINUS10, CL_DIMS_PLUS, CL_DIMS_MINUS,
                   CL_BOMBS_PLUS, CL_RESTRICT_CHECK, CL_START})
        EXPECT_TRUE(CustomLevelControlEnabled(id)) << id;
    // The check box itself cannot belong to this list: it was just expected to be enabled while
    // these are not.
    for (int id : restrictionControls) EXPECT_FALSE(CustomLevelControlEnabled(id)) << id;

    PressCustomLevelControl(CL_DIMS_PLUS);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(rowEnabled(k), k <= 3) << k;
    PressCustomLevelControl(CL_RESTRICT_CHECK, true);
    for (int id : restrictionControls) EXPECT_TRUE(CustomLevelControlEnabled(id)) << id;
    PressCustomLevelControl(CL_DIMS_MINUS);
    PressCustomLevelControl(CL_DIMS_MINUS);  // already 2
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(rowEnabled(k), k <= 2) << k;
    PressCustomLevelControl(CL_RESTRICT_CHECK, false);
    for (int id : restrictionControls) EXPECT_FALSE(CustomLevelControlEnabled(id)) << id;
}

// Reads the level description straight from the dialog's state, without pressing "Start!".
TEST(CustomLevelStart, HandsOverEveryValue) {
    customLevel = CustomLevelState{};
    PutInPlay(L6D);
    OpenCustomLevel();
    PressCustomLevelControl(CL_SIZE_PLUS + 6);
    PressCustomLevelControl(CL_DIMS_MINUS);  // row 6 keeps 5, hidden
    PressCustomLevelControl(CL_RESTRICT_CHECK, true);
    PressCustomLevelControl(CL_MIN_PLUS);
    const LevelSpec spec = CustomLevelSpec();
    // The same id that theGame.levelId holds after a custom level is started.
    EXPECT_EQ(spec.levelId, -1);
    EXPECT_EQ(spec.dimCount, 5);
    EXPECT_EQ(spec.bombCount, 10);
    // The hidden size 5 of row 6 is still handed over beside a dimCount of 5. Setting it to 1
    // happens when the level is created, as the next test shows.
    EXPECT_EQ(spec.sizes, (Sizes{4, 3, 4, 4, 4, 5, 1, 1, 1, 1}));
    EXPECT_TRUE(spec.restrict);
    EXPECT_EQ(spec.minClosed, 1);
    EXPECT_EQ(spec.maxClosed, 100);
}

// "Start!" creates the level itself, so the new field is in play when the
// dialog closes.
TEST(CustomLevelStart, CreatesTheLevel) {
    // The closing CL_START is not part of presses. They go straight to PressCustomLevelControl, so
    // the pseudo-presses cannot be used in these rows.
    struct Case {
        Level inPlay;
        std::vector<std::pair<int, int>> presses;
        int32_t dims;
        Sizes sizes;
        int32_t bombs;
    };
    // The first row steps 9 bombs down to 8 on nine cells. In the second, "+" opens row 6 at 3 and
    // "-" hides it again, yet the created level must hold 1 there. The third gives 6 + 10 = 16
    // bombs and 4 + 10 = 14 in row 2.
    const Case cases[] = {
        // One safe cell holding an 8 is never opened by the opening pass.
        {L3x3_9, {{CL_BOMBS_MINUS, 1}}, 2, {3, 3, 1, 1, 1, 1, 1, 1, 1, 1}, 8},
        // Exactly the largest field; the hidden row 6 goes to 1.
        {{5, 5000, {10, 10, 10, 10, 10, 1, 1, 1, 1, 1}},
         {{CL_DIMS_PLUS, 1}, {CL_DIMS_MINUS, 1}},
         5,
         {10, 10, 10, 10, 10, 1, 1, 1, 1, 1},
         5000},
        {L4D, {{CL_BOMBS_PLUS10, 1}, {CL_SIZE2_PLUS10, 1}}, 4, {6, 14, 4, 4, 1, 1, 1, 1, 1, 1}, 16},
    };
    for (const Case& c : cases) {
        customLevel = CustomLevelState{};
        PutInPlay(c.inPlay);
        OpenCustomLevel();
        for (const auto& [control, times] : c.presses)
            for (int i = 0; i < times; ++i) PressCustomLevelControl(control);
        const CustomLevelResult result = PressCustomLevelControl(CL_START);
        EXPECT_TRUE(result.close);
        // The text id of a result that has nothing to say.
        EXPECT_EQ(result.message.text, -1);
        EXPECT_EQ(theGame.levelId, -1);
        EXPECT_EQ(theGame.shape.dimCount, c.dims);
        EXPECT_EQ(theGame.shape.sizes, c.sizes);
        EXPECT_EQ(theGame.counters.bombCount, c.bombs);
        // Multiplies all the sizes, which works because unused dimensions are 1. The largest case
        // gives 100000, well within 32 bits.
        int32_t cells = 1;
        for (int32_t size : c.sizes) cells *= size;
        // PutInPlay never sets this count, so a match shows that "Start!" really built the field:
        // 6 x 14 x 4 x 4 = 1344 cells in the last case.
        EXPECT_EQ(theGame.shape.cellCount, cells);
    }
}

}  // namespace
