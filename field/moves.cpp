#include "field/moves.h"

#include "field/game_end.h"
#include "field/hooks.h"

GameMode gameMode = MODE_PLAY;
bool leftHeld = false;
bool rightHeld = false;

namespace {

int16_t SignedContent(CellIndex i) { return static_cast<int16_t>(content[static_cast<std::size_t>(i)]); }
CellState& StateOf(CellIndex i) { return state[static_cast<std::size_t>(i)]; }

void SaveIfInPlay() {
    if (gameMode == MODE_PLAY) gameHooks.saveGameRecord();
}

}  // namespace

void OpenCell(CellIndex i) {
    if (!IsCellIndex(i) || (StateOf(i) & STATE_OPENED) != 0) return;
    if (content[static_cast<std::size_t>(i)] == CONTENT_BOMB && (StateOf(i) & STATE_EXPLODED) == 0) {
        StateOf(i) |= STATE_EXPLODED;
        fieldCounters.explodedCount += 1;
    }
    StateOf(i) |= STATE_OPENED;
    fieldCounters.closedCount -= 1;
}

void OpenAround(CellIndex i) {
    if (!IsCellIndex(i)) return;
    const CellCoord c = IndexToCoord(i);
    int32_t flags = 0;
    ForEachInBox(c, [&flags](CellIndex k) {
        if ((StateOf(k) & STATE_FLAG) != 0) ++flags;
    });
    if (flags != SignedContent(i)) return;
    // Question marks are opened too: a wrong flag lets a bomb explode.
    ForEachInBox(c, [](CellIndex k) {
        if ((StateOf(k) & (STATE_FLAG | STATE_OPENED)) == 0) OpenCell(k);
    });
    if (IsWon()) EndGame();
}

void LeftButtonDown(int32_t, int32_t) { leftHeld = true; }
void RightButtonDown(int32_t, int32_t) { rightHeld = true; }
void MiddleButtonDown(int32_t, int32_t) {}

void LeftButtonUp(int32_t x, int32_t y) {
    leftHeld = false;
    // The hook stores the pointer position as well, so it runs in every mode.
    const CellIndex i = gameHooks.cellAtPointer(x, y);
    if (gameMode == MODE_FINISHED) return;
    if (!IsCellIndex(i)) return;
    if (gameMode == MODE_TUTORIAL && !gameHooks.tutorialClickAllowed(STATE_TASK_LEFT)) return;
    if ((StateOf(i) & (STATE_FLAG | STATE_QUESTION)) != 0) return;
    if ((StateOf(i) & STATE_OPENED) == 0) {
        OpenCell(i);
        SaveIfInPlay();
    } else if (rightHeld && SignedContent(i) > 0) {
        OpenAround(i);  // runs the win test itself
        SaveIfInPlay();
        return;
    }
    if (IsWon()) EndGame();
}

bool RightButtonUp(int32_t x, int32_t y) {
    rightHeld = false;
    const CellIndex i = gameHooks.cellAtPointer(x, y);
    if (gameMode == MODE_FINISHED) return true;
    if (!IsCellIndex(i)) return true;
    if (gameMode == MODE_TUTORIAL && !gameHooks.tutorialClickAllowed(STATE_TASK_RIGHT)) return false;
    CellState& cell = StateOf(i);
    if ((cell & STATE_FLAG) != 0) {
        cell = static_cast<CellState>((cell & ~STATE_FLAG) | STATE_QUESTION);
        fieldCounters.flagCount -= 1;
    } else if ((cell & STATE_QUESTION) != 0) {
        cell = static_cast<CellState>(cell & ~STATE_QUESTION);
    } else if ((cell & STATE_OPENED) != 0) {
        if (!(leftHeld && SignedContent(i) >= 1)) return true;
        OpenAround(i);
    } else {
        cell |= STATE_FLAG;
        fieldCounters.flagCount += 1;
    }
    SaveIfInPlay();
    return true;
}

void EditorCharacter(char32_t ch, CellIndex hovered) {
    if (gameMode != MODE_EDITOR || !IsCellIndex(hovered)) return;
    CellState bit = 0;
    switch (ch) {
        case U'l': bit = STATE_TASK_LEFT; break;
        case U'm': bit = STATE_TUTORIAL_FRAME; break;
        case U'r': bit = STATE_TASK_RIGHT; break;
        case U'z': bit = STATE_TASK_HOVER; break;
        default: return;
    }
    StateOf(hovered) ^= bit;
}
