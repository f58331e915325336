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

void PaintWindow(PaintSurface& surface);
void PaintBoard(PaintSurface& surface);
void PaintFrames(PaintSurface& surface);
void PaintStatusLine(PaintSurface& surface);
// The frame round the hovered cell lies outside its tile, over the
// neighbours' edges, so it never hides the number it marks: rings of the
// style's hover colour, the outermost in its edge colour.
constexpr int32_t HoverFrameWidth(int32_t tileSize) { return tileSize >= 24 ? 3 : 2; }
void PaintHoverFrame(PaintSurface& surface, CellIndex cell, int32_t tileSize);
// The status strip's text for the current game.
std::string StatusText();
// Marks the neighbourhood of the hovered open number and counts it.
void UpdateHover();
