// The dialog "CUSTOMLEVEL": a thin view over the rules in custom_level.cpp.
// Every press and every typed value goes to the rules, then every value,
// enabled state and the live line are written back, so the window never
// holds a value of its own.
#include <array>
#include <string>

#include "common/bounded_format.h"
#include "common/text_table.h"
#include "platform/platform.h"
#include "shell/custom_level.h"
#include "shell/custom_level_dialog.h"

static_assert(CL_CANCEL == DIALOG_CANCEL);
static_assert(CL_START == DIALOG_OK);

namespace {

constexpr ControlKind LABEL = ControlKind::Label;
constexpr ControlKind VALUE = ControlKind::NumberBox;
constexpr ControlKind BUTTON = ControlKind::PushButton;

// Positions in dialog units. Each row is a label column, a value column and
// the buttons. The value column holds six typed digits (a bomb count or a
// bound of 100000) in the dialog font, and the label column the longest
// label of the four languages, so neither needs room from the other. A row
// is as high as an edit box, its buttons centred on it.
constexpr int LABEL_X = 8;
constexpr int LABEL_WIDTH = 46;
constexpr int VALUE_X = LABEL_X + LABEL_WIDTH + 2;
constexpr int VALUE_WIDTH = 30;
constexpr int PLUS_X = VALUE_X + VALUE_WIDTH + 2;
constexpr int MINUS_X = PLUS_X + 12;
constexpr int PLUS10_X = MINUS_X + 12;
constexpr int MINUS10_X = PLUS10_X + 18;
constexpr int ROWS_RIGHT = MINUS10_X + 17;
constexpr int DIALOG_WIDTH = ROWS_RIGHT + 8;
constexpr int ROW_HEIGHT = 12;
constexpr int ROW_PITCH = ROW_HEIGHT + 1;

constexpr int DIMS_Y = 5;
constexpr int BOMBS_Y = DIMS_Y + ROW_PITCH;
constexpr int GROUP_Y = BOMBS_Y + ROW_PITCH + 3;
constexpr int SIZE_ROW1_Y = GROUP_Y + 11;
constexpr int GROUP_HEIGHT = SIZE_ROW1_Y - GROUP_Y + CUSTOM_MAX_DIMS * ROW_PITCH + 3;
constexpr int CHECK_Y = GROUP_Y + GROUP_HEIGHT + 2;
constexpr int MIN_Y = CHECK_Y + 20;
constexpr int MAX_Y = MIN_Y + ROW_PITCH;
// The live line: the first thing that keeps the values from making a
// level, or the cell count; three lines hold the longest in any language.
constexpr int STATUS_Y = MAX_Y + ROW_PITCH + 3;
constexpr int STATUS_HEIGHT = 26;
constexpr int START_Y = STATUS_Y + STATUS_HEIGHT + 3;
constexpr int DIALOG_HEIGHT = START_Y + 14 + 6;

constexpr int SizeRowY(int k) { return SIZE_ROW1_Y + (k - 1) * ROW_PITCH; }

// A row's label, value, "+" and "-", shifted left by `shift` units (the
// restriction rows sit one unit further left than the others).
#define ROW(labelId, valueId, plusId, minusId, shift, y, labelText)             \
    {labelId, LABEL, LABEL_X - (shift), (y) + 2, LABEL_WIDTH, 8, labelText},    \
        {valueId, VALUE, VALUE_X - (shift), (y), VALUE_WIDTH, ROW_HEIGHT, ""},  \
        {plusId, BUTTON, PLUS_X - (shift), (y) + 1, 12, ROW_HEIGHT - 2, "+"}, { \
        minusId, BUTTON, MINUS_X - (shift), (y) + 1, 12, ROW_HEIGHT - 2, "-"    \
    }
#define TENS(plusId, minusId, shift, y)                                          \
    {plusId, BUTTON, PLUS10_X - (shift), (y) + 1, 17, ROW_HEIGHT - 2, "+10"}, {  \
        minusId, BUTTON, MINUS10_X - (shift), (y) + 1, 17, ROW_HEIGHT - 2, "-10" \
    }

constexpr DialogControl customLevelControls[] = {
    ROW(CL_DIMS_LABEL, CL_DIMS_VALUE, CL_DIMS_PLUS, CL_DIMS_MINUS, 0, DIMS_Y, "Dimensions:"),
    ROW(CL_BOMBS_LABEL, CL_BOMBS_VALUE, CL_BOMBS_PLUS, CL_BOMBS_MINUS, 0, BOMBS_Y, "Bombs:"),
    TENS(CL_BOMBS_PLUS10, CL_BOMBS_MINUS10, 0, BOMBS_Y),

    {CL_FIELD_GROUP, ControlKind::GroupBox, 4, GROUP_Y, DIALOG_WIDTH - 8, GROUP_HEIGHT, "Field size"},
#define SIZE_ROW(k)                                                                                        \
    ROW(CL_SIZE_LABEL + (k), CL_SIZE_VALUE + (k), CL_SIZE_PLUS + (k), CL_SIZE_MINUS + (k), 0, SizeRowY(k), \
        "Dimension " #k ":")
    SIZE_ROW(1),
    TENS(CL_SIZE1_PLUS10, CL_SIZE1_MINUS10, 0, SizeRowY(1)),
    SIZE_ROW(2),
    TENS(CL_SIZE2_PLUS10, CL_SIZE2_MINUS10, 0, SizeRowY(2)),
    SIZE_ROW(3),
    SIZE_ROW(4),
    SIZE_ROW(5),
    SIZE_ROW(6),
#undef SIZE_ROW

    {CL_RESTRICT_CHECK, ControlKind::CheckBox, 4, CHECK_Y, DIALOG_WIDTH - 8, 18, "Restrict # not opened cells"},

    ROW(CL_MIN_LABEL, CL_MIN_VALUE, CL_MIN_PLUS, CL_MIN_MINUS, 1, MIN_Y, "Min:"),
    TENS(CL_MIN_PLUS10, CL_MIN_MINUS10, 1, MIN_Y),
    ROW(CL_MAX_LABEL, CL_MAX_VALUE, CL_MAX_PLUS, CL_MAX_MINUS, 1, MAX_Y, "Max:"),
    TENS(CL_MAX_PLUS10, CL_MAX_MINUS10, 1, MAX_Y),

    {CL_STATUS, LABEL, LABEL_X, STATUS_Y, DIALOG_WIDTH - 2 * LABEL_X, STATUS_HEIGHT, ""},
    {CL_START, ControlKind::DefaultButton, (DIALOG_WIDTH - 50) / 2, START_Y, 50, 14, "Start!"},
};
#undef TENS
#undef ROW

constexpr std::array<int, 10> valueFields{CL_DIMS_VALUE,     CL_BOMBS_VALUE,    CL_SIZE_VALUE + 1, CL_SIZE_VALUE + 2,
                                          CL_SIZE_VALUE + 3, CL_SIZE_VALUE + 4, CL_SIZE_VALUE + 5, CL_SIZE_VALUE + 6,
                                          CL_MIN_VALUE,      CL_MAX_VALUE};

int32_t ValueShown(int valueField) {
    const CustomLevelState& s = customLevel;
    if (valueField == CL_DIMS_VALUE) return s.dims;
    if (valueField == CL_BOMBS_VALUE) return s.bombs;
    if (valueField == CL_MIN_VALUE) return s.minClosed;
    if (valueField == CL_MAX_VALUE) return s.maxClosed;
    return s.sizes[std::size_t(valueField - CL_SIZE_VALUE - 1)];
}

std::string MessageText(const CustomLevelMessage& message) {
    if (!message.formatted) return GetText(message.text);
    return FormatBounded(MAX_BOUNDED_BYTES, GetText(message.text).c_str(), int(message.argument));
}

// The dialog writes its own values: the edit boxes' change events that
// this causes are not the player's typing.
bool writingValues = false;

// Shows every value (but in the field the player is typing in, and in a
// field left blank), every enabled state, and the live line: what the
// last press asked to say, else what keeps the values from making a
// level, else the cell count.
void ShowValues(DialogHandle dialog, int typedField, const CustomLevelMessage& pressed) {
    writingValues = true;
    for (int field : valueFields) {
        if (field == typedField || (customLevel.blankFields & BlankBit(field)) != 0) continue;
        // Rows above dims still show the size they keep.
        const std::string text = std::to_string(ValueShown(field));
        if (DialogItemText(dialog, field) != text) SetDialogItemText(dialog, field, text);
    }
    for (const DialogControl& control : customLevelControls)
        EnableDialogItem(dialog, control.id, CustomLevelControlEnabled(control.id));
    const CustomLevelMessage problem = pressed == NO_MESSAGE ? CustomLevelProblem() : pressed;
    SetDialogItemText(dialog, CL_STATUS,
                      problem == NO_MESSAGE ? FormatBounded(MAX_BOUNDED_BYTES, GetText(TEXT_CUSTOM_CELL_COUNT).c_str(),
                                                            int(CustomLevelCells(customLevel)), int(CUSTOM_MAX_CELLS))
                                            : MessageText(problem));
    writingValues = false;
}

void ShowTexts(DialogHandle dialog) {
    SetDialogTitle(dialog, GetText(TEXT_CUSTOM_TITLE));
    SetDialogItemText(dialog, CL_START, GetText(TEXT_CUSTOM_START));
    SetDialogItemText(dialog, CL_DIMS_LABEL, GetText(TEXT_CUSTOM_DIMENSIONS));
    SetDialogItemText(dialog, CL_BOMBS_LABEL, GetText(TEXT_CUSTOM_BOMBS));
    SetDialogItemText(dialog, CL_FIELD_GROUP, GetText(TEXT_CUSTOM_FIELD_SIZE));
    for (int k = 1; k <= CUSTOM_MAX_DIMS; ++k)
        SetDialogItemText(dialog, CL_SIZE_LABEL + k,
                          FormatBounded(MAX_BOUNDED_BYTES, GetText(TEXT_CUSTOM_DIMENSION_ROW).c_str(), k));
    SetDialogItemText(dialog, CL_RESTRICT_CHECK, GetText(TEXT_CUSTOM_RESTRICT));
    SetDialogItemText(dialog, CL_MIN_LABEL, GetText(TEXT_CUSTOM_MINIMUM));
    SetDialogItemText(dialog, CL_MAX_LABEL, GetText(TEXT_CUSTOM_MAXIMUM));
}

void CustomLevelProc(DialogHandle dialog, DialogEvent event, int controlId) {
    if (writingValues) return;
    switch (event) {
        case DialogEvent::Init:
            OpenCustomLevel();
            ShowTexts(dialog);
            SetDialogItemChecked(dialog, CL_RESTRICT_CHECK, customLevel.restrict);
            for (int field : valueFields) LimitDialogItemText(dialog, field, CUSTOM_VALUE_DIGITS);
            ShowValues(dialog, 0, NO_MESSAGE);
            return;
        case DialogEvent::TextChanged:
            TypeCustomLevelValue(controlId, DialogItemText(dialog, controlId));
            ShowValues(dialog, controlId, NO_MESSAGE);
            return;
        case DialogEvent::Command: break;
    }
    const bool checked = controlId == CL_RESTRICT_CHECK && IsDialogItemChecked(dialog, CL_RESTRICT_CHECK);
    const CustomLevelResult result = PressCustomLevelControl(controlId, checked);
    if (result.close) {
        CloseDialog(dialog, controlId);
        return;
    }
    ShowValues(dialog, 0, result.message);
}

}  // namespace

const DialogTemplate customLevelDialog{
    "Custom Level",      DIALOG_WIDTH,
    DIALOG_HEIGHT,       DialogFrame::CaptionWithClose,
    customLevelControls, static_cast<int>(std::size(customLevelControls)),
};

void RunCustomLevelDialog() { RunModalDialog(customLevelDialog, CustomLevelProc); }
