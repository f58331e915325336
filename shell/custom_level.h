// The custom level dialog: its values, kept for the whole run, and the rule
// of every button. The rules here know nothing of windows, so they can be
// checked without one; shell/custom_level_dialog.cpp is the thin view that
// shows them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/text_table.h"
#include "field/field.h"
#include "field/level.h"

struct CustomLevelState {
    int32_t dims = 2;
    int32_t bombs = 10;
    // Rows above dims keep their last size, so lowering and raising the
    // dimension count brings it back.
    std::array<int32_t, MAX_DIMS> sizes{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The restriction and its bounds survive every close of the dialog.
    bool restrict = false;
    int32_t minClosed = 0;
    int32_t maxClosed = 100;
    // The value fields the player left without a number (by BlankBit): the
    // value kept is the last one, for the buttons to step from.
    uint32_t blankFields = 0;
};
extern CustomLevelState customLevel;

constexpr int CUSTOM_MIN_DIMS = 2;
constexpr int CUSTOM_MAX_DIMS = 6;
constexpr int32_t CUSTOM_MIN_SIZE = 3;
constexpr int32_t CUSTOM_MAX_CELLS = 100000;

// Control ids of the dialog "CUSTOMLEVEL".
constexpr int CL_START = 1;  // the default button
constexpr int CL_DIMS_LABEL = 40141;
constexpr int CL_DIMS_PLUS = 40142;
constexpr int CL_DIMS_MINUS = 40143;
constexpr int CL_DIMS_VALUE = 40144;
constexpr int CL_BOMBS_LABEL = 40145;
constexpr int CL_BOMBS_PLUS = 40146;
constexpr int CL_BOMBS_MINUS = 40147;
constexpr int CL_BOMBS_VALUE = 40148;
constexpr int CL_BOMBS_PLUS10 = 40171;
constexpr int CL_BOMBS_MINUS10 = 40172;
constexpr int CL_FIELD_GROUP = 40149;
constexpr int CL_RESTRICT_CHECK = 40165;
// The live line under the values: what keeps them from making a level.
constexpr int CL_STATUS = 40173;
// Row k = 1 ... 6 of the field size: base + k.
constexpr int CL_SIZE_LABEL = 40100;
constexpr int CL_SIZE_VALUE = 40110;
constexpr int CL_SIZE_PLUS = 40120;
constexpr int CL_SIZE_MINUS = 40130;
constexpr int CL_SIZE1_PLUS10 = 40151;
constexpr int CL_SIZE2_PLUS10 = 40152;
constexpr int CL_SIZE1_MINUS10 = 40161;
constexpr int CL_SIZE2_MINUS10 = 40162;
// The twelve restriction controls.
constexpr int CL_MIN_LABEL = 40107;
constexpr int CL_MIN_VALUE = 40117;
constexpr int CL_MIN_PLUS = 40127;
constexpr int CL_MIN_MINUS = 40137;
constexpr int CL_MIN_PLUS10 = 40153;
constexpr int CL_MIN_MINUS10 = 40163;
constexpr int CL_MAX_LABEL = 40108;
constexpr int CL_MAX_VALUE = 40118;
constexpr int CL_MAX_PLUS = 40128;
constexpr int CL_MAX_MINUS = 40138;
constexpr int CL_MAX_PLUS10 = 40154;
constexpr int CL_MAX_MINUS10 = 40164;
extern const std::array<int, 12> restrictionControls;

// What a press asks the dialog to show. text < 0: nothing. formatted: the
// text is a format with one integer, argument.
struct CustomLevelMessage {
    TextId text = -1;
    bool formatted = false;
    int32_t argument = 0;
};
constexpr bool operator==(const CustomLevelMessage& a, const CustomLevelMessage& b) {
    return a.text == b.text && a.formatted == b.formatted && a.argument == b.argument;
}
constexpr CustomLevelMessage NO_MESSAGE{};
constexpr CustomLevelMessage TOO_MANY_CELLS{TEXT_TOO_MANY_CELLS, true, CUSTOM_MAX_CELLS};
constexpr CustomLevelMessage TOO_MANY_BOMBS{TEXT_TOO_MANY_BOMBS, false, 0};
constexpr CustomLevelMessage SIZE_TOO_SMALL{TEXT_SIZE_TOO_SMALL, true, CUSTOM_MIN_SIZE};
constexpr CustomLevelMessage AS_MANY_BOMBS_AS_CELLS{TEXT_AS_MANY_BOMBS_AS_CELLS, false, 0};
constexpr CustomLevelMessage NO_BOMBS{TEXT_CUSTOM_NO_BOMBS, false, 0};
constexpr CustomLevelMessage DIMS_OUT_OF_RANGE{TEXT_CUSTOM_DIMS_RANGE, false, 0};
constexpr CustomLevelMessage MIN_ABOVE_MAX{TEXT_CUSTOM_MIN_ABOVE_MAX, false, 0};
constexpr CustomLevelMessage BLANK_FIELD{TEXT_CUSTOM_BLANK_FIELD, false, 0};
// The most digits a value field takes: enough for any count a level of
// CUSTOM_MAX_CELLS cells can use.
constexpr int CUSTOM_VALUE_DIGITS = 6;

// Takes the shape and bomb count from the level in play; the restriction
// is left as it is.
void OpenCustomLevel();

// Escape or the close box (the platform's cancel code).
constexpr int CL_CANCEL = 2;

// What a press leaves for the dialog to do.
struct CustomLevelResult {
    bool close = false;  // "Start!" created the level, or cancel
    CustomLevelMessage message;
};
// Applies the rule of one control. The check box passes its new check
// state. "Start!" checks the shape and, when it passes, creates the level
// at once (the dialog is still on screen while it is generated).
CustomLevelResult PressCustomLevelControl(int controlId, bool checked = false);

// A value the player typed into one of the value fields (CL_DIMS_VALUE,
// CL_BOMBS_VALUE, CL_SIZE_VALUE + k, CL_MIN_VALUE, CL_MAX_VALUE). It is
// taken as typed, never clamped: a value out of range stays, and
// CustomLevelProblem says what is wrong with it. A text that is not a
// whole number of at most CUSTOM_VALUE_DIGITS digits leaves the field
// blank. Typing more dimensions opens their rows at their least size, as
// the "+" button does.
void TypeCustomLevelValue(int valueFieldId, const std::string& text);
// The mark of a value field in CustomLevelState::blankFields.
uint32_t BlankBit(int valueFieldId);
// What keeps the values from making a level, in the order a player would
// fix it: a blank field, the dimensions, the cell count, a size, the bomb
// count against 1 and against the cells, the closed-cell range (while it
// is used). NO_MESSAGE when "Start!" may create the level. Checked as the
// values change, so the dialog says it before "Start!" is pressed.
CustomLevelMessage CustomLevelProblem();

// Cells of the shape dims x sizes; anything beyond CUSTOM_MAX_CELLS comes
// back as CUSTOM_MAX_CELLS + 1.
int32_t CustomLevelCells(const CustomLevelState& s);

// Whether a control is enabled in the current state.
bool CustomLevelControlEnabled(int controlId);

// The level "Start!" hands to CreateLevel.
LevelSpec CustomLevelSpec();

// Runs the modal dialog (command "Custom Level...").
void RunCustomLevelDialog();
