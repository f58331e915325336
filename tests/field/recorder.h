// Hooks that record every upward call of the field core, and helpers that
// set up small hand-made fields.
#pragma once

#include <string>
#include <vector>

#include "field/field.h"
#include "field/hooks.h"
#include "field/level.h"

struct HookRecord {
    std::vector<std::string> calls;  // hook names in call order
    std::vector<std::string> captions;
    std::vector<int64_t> captionRedrawnAt;  // the tick of each redraw at once; -1: only set
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::vector<bool> answers;  // askYesNo answers in turn; false once used up
    std::vector<MoveKind> tutorialMoves;
    bool tutorialAllows = true;
    CellIndex pointerCell = NO_CELL;  // the cell the clicks of a test land on
    uint32_t tick = 0;

    int Count(const std::string& name) const;
};
extern HookRecord hookRecord;

// Fresh record and every hook recording into it.
void InstallRecorderHooks();

// Builds and installs a field of the given sizes with bombs at the given
// cells, every cell closed, counts filled in, mode play.
void InstallTestField(std::vector<int32_t> sizes, const std::vector<CellIndex>& bombs);
LevelDraft MakeDraft(const std::vector<int32_t>& sizes);
