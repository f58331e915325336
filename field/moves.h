// The rules of a move: opening, chording, marking, and the game mode.
#pragma once

#include <cstdint>

#include "field/field.h"

using GameMode = int32_t;
constexpr GameMode MODE_PLAY = 0;
constexpr GameMode MODE_FINISHED = 1;
constexpr GameMode MODE_TUTORIAL = 2;
constexpr GameMode MODE_EDITOR = 3;

// What a button release does to the cell under the pointer.
enum class MoveKind {
    Open,       // a left release on a closed, unmarked cell
    Mark,       // a right release on a closed cell: flag, question mark, plain
    Chord,      // a release on an open number while the other button is held
    Nothing,    // a release that changes nothing (an open cell, a mark under the left button)
    ChordTail,  // the second release of a chord, which has been made already
};

void OpenCell(CellIndex index);
// A chord: when the flags around the number match it, every closed cell
// around it without a flag opens; then the win test.
void OpenAround(CellIndex index);
// The move's change to the board alone, without a save or the win test.
void ApplyMove(CellIndex index, MoveKind kind);

// Button handlers. A release comes with the cell under the pointer, which
// the shell has found (NO_CELL beside the board). RightButtonUp returns false
// when the message is to go on to default processing (a right click the
// tutorial refused); the others always handle.
void LeftButtonDown();
void LeftButtonUp(CellIndex cell);
void RightButtonDown();
bool RightButtonUp(CellIndex cell);
void MiddleButtonDown();
// A middle click chords on an open number, as left and right together do.
void MiddleButtonUp(CellIndex cell);
// Editor keys "l", "m", "r", "z" on the hovered cell, in editor mode only.
void EditorCharacter(char32_t ch, CellIndex hovered);
