// The dialog "CUSTOMLEVEL": a thin view over the rules in custom_level.cpp.
// Every press goes to the rules, then every value and enabled state is
// written back, so the window never holds a value of its own.
#include <array>
#include <string>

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

// Positions in dialog units. A row's label and its value share the band
// from the label column to the buttons: the label is drawn from the left,
// the value from the right, both without a background, so a long word in
// one language and a long number in the other each get the room the other
// leaves instead of a fixed split that would cut one of them.
#define ROW_TEXT(labelId, valueId, x, end, y, labelText)                       \
    {labelId, LABEL, (x), (y) + 1, (end) - (x), 8, labelText},                 \
        {valueId, VALUE, (x), (y) + 1, (end) - (x), 8, ""}

constexpr DialogControl customLevelControls[] = {
    ROW_TEXT(CL_DIMS_LABEL, CL_DIMS_VALUE, 8, 64, 5, "Dimensions:"),
    {CL_DIMS_PLUS, BUTTON, 66, 5, 12, 9, "+"},
    {CL_DIMS_MINUS, BUTTON, 78, 5, 12, 9, "-"},

    ROW_TEXT(CL_BOMBS_LABEL, CL_BOMBS_VALUE, 8, 64, 15, "Bombs:"),
    {CL_BOMBS_PLUS, BUTTON, 66, 15, 12, 9, "+"},
    {CL_BOMBS_MINUS, BUTTON, 78, 15, 12, 9, "-"},
    {CL_BOMBS_PLUS10, BUTTON, 90, 15, 17, 9, "+10"},
    {CL_BOMBS_MINUS10, BUTTON, 108, 15, 17, 9, "-10"},

    {CL_FIELD_GROUP, ControlKind::GroupBox, 4, 27, 125, 80, "Field size"},
#define SIZE_ROW(k, y)                                                        \
    ROW_TEXT(CL_SIZE_LABEL + (k), CL_SIZE_VALUE + (k), 8, 64, (y), "Dimension " #k ":"), \
        {CL_SIZE_PLUS + (k), BUTTON, 66, (y), 12, 9, "+"},                    \
        {CL_SIZE_MINUS + (k), BUTTON, 78, (y), 12, 9, "-"}
    SIZE_ROW(1, 39),
    {CL_SIZE1_PLUS10, BUTTON, 90, 39, 17, 9, "+10"},
    {CL_SIZE1_MINUS10, BUTTON, 108, 39, 17, 9, "-10"},
    SIZE_ROW(2, 50),
    {CL_SIZE2_PLUS10, BUTTON, 90, 50, 17, 9, "+10"},
    {CL_SIZE2_MINUS10, BUTTON, 108, 50, 17, 9, "-10"},
    SIZE_ROW(3, 61),
    SIZE_ROW(4, 72),
    SIZE_ROW(5, 83),
    SIZE_ROW(6, 94),
#undef SIZE_ROW

    {CL_RESTRICT_CHECK, ControlKind::CheckBox, 4, 108, 125, 18, "Restrict # not opened cells"},

    ROW_TEXT(CL_MIN_LABEL, CL_MIN_VALUE, 7, 63, 128, "Min:"),
    {CL_MIN_PLUS, BUTTON, 65, 128, 12, 9, "+"},
    {CL_MIN_MINUS, BUTTON, 77, 128, 12, 9, "-"},
    {CL_MIN_PLUS10, BUTTON, 89, 128, 17, 9, "+10"},
    {CL_MIN_MINUS10, BUTTON, 107, 128, 17, 9, "-10"},

    ROW_TEXT(CL_MAX_LABEL, CL_MAX_VALUE, 7, 63, 139, "Max:"),
    {CL_MAX_PLUS, BUTTON, 65, 139, 12, 9, "+"},
    {CL_MAX_MINUS, BUTTON, 77, 139, 12, 9, "-"},
    {CL_MAX_PLUS10, BUTTON, 89, 139, 17, 9, "+10"},
    {CL_MAX_MINUS10, BUTTON, 107, 139, 17, 9, "-10"},

    {CL_START, ControlKind::DefaultButton, 41, 152, 50, 14, "Start!"},
};
#undef ROW_TEXT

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
    SetDialogTitle(dialog, GetText(77));
    SetDialogItemText(dialog, CL_START, GetText(78));
    SetDialogItemText(dialog, CL_DIMS_LABEL, GetText(79));
    SetDialogItemText(dialog, CL_BOMBS_LABEL, GetText(80));
    SetDialogItemText(dialog, CL_FIELD_GROUP, GetText(82));
    for (int k = 1; k <= CUSTOM_MAX_DIMS; ++k)
        SetDialogItemText(dialog, CL_SIZE_LABEL + k, GetText(81) + " " + std::to_string(k) + ":");
    SetDialogItemText(dialog, CL_RESTRICT_CHECK, GetText(83));
    SetDialogItemText(dialog, CL_MIN_LABEL, GetText(84));
    SetDialogItemText(dialog, CL_MAX_LABEL, GetText(85));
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
        EndDialog(dialog, controlId);
        return;
    }
    ShowValues(dialog);
}

}  // namespace

const DialogTemplate customLevelDialog{
    "Custom Level",
    133,
    172,
    DialogFrame::CaptionWithClose,
    customLevelControls,
    static_cast<int>(std::size(customLevelControls)),
};

void RunCustomLevelDialog() { RunModalDialog(customLevelDialog, CustomLevelProc); }
