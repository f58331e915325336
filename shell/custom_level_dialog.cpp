// The dialog "CUSTOMLEVEL": a thin view over the rules in custom_level.cpp.
// Every press goes to the rules, then every value and enabled state is
// written back, so the window never holds a value of its own.
#include <array>
#include <string>

#include "common/bounded_format.h"
#include "common/text_table.h"
#include "platform/platform.h"
#include "shell/custom_level.h"
#include "shell/custom_level_dialog.h"
#include "shell/messages.h"

static_assert(CL_CANCEL == DIALOG_CANCEL);
static_assert(CL_START == DIALOG_OK);

namespace {

constexpr ControlKind LABEL = ControlKind::Label;
constexpr ControlKind VALUE = ControlKind::ValueField;
constexpr ControlKind BUTTON = ControlKind::PushButton;

// Positions in dialog units. Each row is a label column, a value column and
// the buttons. The value column holds six digits (a bomb count or a bound of
// 100000) in the dialog font, and the label column the longest label of the
// four languages, so neither needs room from the other.
constexpr int LABEL_X = 8;
constexpr int LABEL_WIDTH = 46;
constexpr int VALUE_X = LABEL_X + LABEL_WIDTH + 2;
constexpr int VALUE_WIDTH = 24;
constexpr int PLUS_X = VALUE_X + VALUE_WIDTH + 2;
constexpr int MINUS_X = PLUS_X + 12;
constexpr int PLUS10_X = MINUS_X + 12;
constexpr int MINUS10_X = PLUS10_X + 18;
constexpr int ROWS_RIGHT = MINUS10_X + 17;
constexpr int DIALOG_WIDTH = ROWS_RIGHT + 8;

// A row's label, value, "+" and "-", shifted left by `shift` units (the
// restriction rows sit one unit further left than the others).
#define ROW(labelId, valueId, plusId, minusId, shift, y, labelText)          \
    {labelId, LABEL, LABEL_X - (shift), (y) + 1, LABEL_WIDTH, 8, labelText}, \
        {valueId, VALUE, VALUE_X - (shift), (y) + 1, VALUE_WIDTH, 8, ""},    \
        {plusId, BUTTON, PLUS_X - (shift), (y), 12, 9, "+"}, {               \
        minusId, BUTTON, MINUS_X - (shift), (y), 12, 9, "-"                  \
    }
#define TENS(plusId, minusId, shift, y) \
    {plusId, BUTTON, PLUS10_X - (shift), (y), 17, 9, "+10"}, { minusId, BUTTON, MINUS10_X - (shift), (y), 17, 9, "-10" }

constexpr DialogControl customLevelControls[] = {
    ROW(CL_DIMS_LABEL, CL_DIMS_VALUE, CL_DIMS_PLUS, CL_DIMS_MINUS, 0, 5, "Dimensions:"),
    ROW(CL_BOMBS_LABEL, CL_BOMBS_VALUE, CL_BOMBS_PLUS, CL_BOMBS_MINUS, 0, 15, "Bombs:"),
    TENS(CL_BOMBS_PLUS10, CL_BOMBS_MINUS10, 0, 15),

    {CL_FIELD_GROUP, ControlKind::GroupBox, 4, 27, DIALOG_WIDTH - 8, 80, "Field size"},
#define SIZE_ROW(k, y) \
    ROW(CL_SIZE_LABEL + (k), CL_SIZE_VALUE + (k), CL_SIZE_PLUS + (k), CL_SIZE_MINUS + (k), 0, (y), "Dimension " #k ":")
    SIZE_ROW(1, 39),
    TENS(CL_SIZE1_PLUS10, CL_SIZE1_MINUS10, 0, 39),
    SIZE_ROW(2, 50),
    TENS(CL_SIZE2_PLUS10, CL_SIZE2_MINUS10, 0, 50),
    SIZE_ROW(3, 61),
    SIZE_ROW(4, 72),
    SIZE_ROW(5, 83),
    SIZE_ROW(6, 94),
#undef SIZE_ROW

    {CL_RESTRICT_CHECK, ControlKind::CheckBox, 4, 108, DIALOG_WIDTH - 8, 18, "Restrict # not opened cells"},

    ROW(CL_MIN_LABEL, CL_MIN_VALUE, CL_MIN_PLUS, CL_MIN_MINUS, 1, 128, "Min:"),
    TENS(CL_MIN_PLUS10, CL_MIN_MINUS10, 1, 128),
    ROW(CL_MAX_LABEL, CL_MAX_VALUE, CL_MAX_PLUS, CL_MAX_MINUS, 1, 139, "Max:"),
    TENS(CL_MAX_PLUS10, CL_MAX_MINUS10, 1, 139),

    {CL_START, ControlKind::DefaultButton, (DIALOG_WIDTH - 50) / 2, 152, 50, 14, "Start!"},
};
#undef TENS
#undef ROW

void ShowValues(DialogHandle dialog) {
    const CustomLevelState& s = customLevel;
    SetDialogItemText(dialog, CL_DIMS_VALUE, std::to_string(s.dims));
    SetDialogItemText(dialog, CL_BOMBS_VALUE, std::to_string(s.bombs));
    // Rows above dims still show the size they keep.
    for (int k = 1; k <= CUSTOM_MAX_DIMS; ++k)
        SetDialogItemText(dialog, CL_SIZE_VALUE + k, std::to_string(s.sizes[k - 1]));
    SetDialogItemText(dialog, CL_MIN_VALUE, std::to_string(s.minClosed));
    SetDialogItemText(dialog, CL_MAX_VALUE, std::to_string(s.maxClosed));
    for (const DialogControl& control : customLevelControls)
        EnableDialogItem(dialog, control.id, CustomLevelControlEnabled(control.id));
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

void ShowRefusal(const CustomLevelMessage& message) {
    if (message.text < 0) return;
    if (message.formatted)
        ShowFormattedMessage(GetText(message.text).c_str(), message.argument);
    else
        ShowTextMessage(GetText(message.text));
}

void CustomLevelProc(DialogHandle dialog, DialogEvent event, int controlId) {
    if (event == DialogEvent::Init) {
        OpenCustomLevel();
        ShowTexts(dialog);
        SetDialogItemChecked(dialog, CL_RESTRICT_CHECK, customLevel.restrict);
        ShowValues(dialog);
        return;
    }
    const bool checked = controlId == CL_RESTRICT_CHECK && IsDialogItemChecked(dialog, CL_RESTRICT_CHECK);
    const CustomLevelResult result = PressCustomLevelControl(controlId, checked);
    ShowRefusal(result.message);
    if (result.close) {
        CloseDialog(dialog, controlId);
        return;
    }
    ShowValues(dialog);
}

}  // namespace

const DialogTemplate customLevelDialog{
    "Custom Level",
    DIALOG_WIDTH,
    172,
    DialogFrame::CaptionWithClose,
    customLevelControls,
    static_cast<int>(std::size(customLevelControls)),
};

void RunCustomLevelDialog() { RunModalDialog(customLevelDialog, CustomLevelProc); }
