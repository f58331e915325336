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

void OpenCell(CellIndex index);
void OpenAround(CellIndex index);

// Button handlers, with the pointer position of the message in client pixels.
// RightButtonUp returns false when the message is to go on to default
// processing (a right click the tutorial refused); the others always handle.
void LeftButtonDown(int32_t x, int32_t y);
void LeftButtonUp(int32_t x, int32_t y);
void RightButtonDown(int32_t x, int32_t y);
bool RightButtonUp(int32_t x, int32_t y);
void MiddleButtonDown(int32_t x, int32_t y);
// Editor keys "l", "m", "r", "z" on the hovered cell, in editor mode only.
void EditorCharacter(char32_t ch, CellIndex hovered);
