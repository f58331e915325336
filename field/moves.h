// The rules of a move: opening, chording, marking, and the game mode.
#pragma once

#include <cstdint>

#include "field/field.h"

using GameMode = int32_t;
constexpr GameMode MODE_PLAY = 0;
constexpr GameMode MODE_FINISHED = 1;
constexpr GameMode MODE_TUTORIAL = 2;
constexpr GameMode MODE_EDITOR = 3;
extern GameMode gameMode;

extern bool leftHeld;
extern bool rightHeld;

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

// Button handlers, with the pointer position of the message in client pixels.
// RightButtonUp returns false when the message is to go on to default
// processing (a right click the tutorial refused); the others always handle.
void LeftButtonDown(int32_t x, int32_t y);
void LeftButtonUp(int32_t x, int32_t y);
void RightButtonDown(int32_t x, int32_t y);
bool RightButtonUp(int32_t x, int32_t y);
void MiddleButtonDown(int32_t x, int32_t y);
// A middle click chords on an open number, as left and right together do.
void MiddleButtonUp(int32_t x, int32_t y);
// Editor keys "l", "m", "r", "z" on the hovered cell, in editor mode only.
void EditorCharacter(char32_t ch, CellIndex hovered);
