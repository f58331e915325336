// Painting the main window: tiles, markers, table frames, status strip and
// the frame round the hovered cell. Also the neighbourhood highlight.
#pragma once

#include <cstdint>
#include <string>

#include "field/field.h"
#include "platform/platform.h"

constexpr int32_t STATUS_HEIGHT = 15;

// Flags and exploded bombs, and closed cells, around the hovered open number.
extern int32_t hoverFlagged;
extern int32_t hoverClosed;

// Draws the whole window for the current state. Whatever it reads is part
// of FrameSignature, so that a frame is skipped only when it would come out
// the same.
void PaintWindow(PaintSurface& surface);
// A number for everything that decides the window's pixels: the same for
// two states that draw the same frame.
uint64_t FrameSignature();
// The window shows another state than the current one, or the menu bar
// waits for its redraw: a paint is due.
bool FrameOutOfDate();
void PaintBoard(PaintSurface& surface);
void PaintFrames(PaintSurface& surface);
void PaintStatusLine(PaintSurface& surface);
// The frame round the hovered cell lies outside its tile, over the
// neighbours' edges, so it never hides the number it marks: rings of the
// style's hover colour, the outermost in its edge colour.
constexpr int32_t HoverFrameWidth(int32_t tileSize) { return tileSize >= 24 ? 3 : 2; }
void PaintHoverFrame(PaintSurface& surface, CellIndex cell, int32_t tileSize);
// The status strip shows the game's time: in play on a preset level.
bool ClockShown();
// The status strip's text for the current game.
std::string StatusText();
// Marks the neighbourhood of the hovered open number and counts it.
void UpdateHover();
