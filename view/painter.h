// Painting the main window: tiles, markers, table frames, status strip and
// the frame round the hovered cell. Also the neighbourhood highlight.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "field/field.h"
#include "field/moves.h"
#include "platform/platform.h"
#include "view/layout.h"
#include "view/tiles.h"

constexpr int32_t STATUS_HEIGHT = 15;

// What the hint shows on the board: its cell, tinted, and the numbers that
// prove it, framed. View state only: no cell bit and no file holds it, and
// the game's next move takes it away.
struct HintMark {
    CellIndex cell = NO_CELL;
    bool bomb = false;  // tinted as a bomb; otherwise as a safe cell
    std::vector<CellIndex> clues;
    std::string gameId;  // the game it belongs to: another game shows none
};
void ShowHintMark(HintMark mark);
void ClearHintMark();
// The mark for the game in play, or nullptr.
const HintMark* CurrentHintMark();

// Everything a frame is drawn from, gathered in one value: the painter reads
// nothing else, and the frame signature is computed from all of it, so
// nothing can change the picture without putting the frame out of date.
// A new field breaks the build (FRAME_INPUT_FIELDS) until FrameSignature
// mixes it in and the painter test's table changes it.
struct FrameInputs {
    // The window and the part of the board it shows, device pixels.
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    int32_t statusTop = 0;
    int32_t statusHeight = 0;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t scrollX = 0;
    int32_t scrollY = 0;
    // The looks the player chose.
    TileStyle tileStyle = 1;
    TileSizeChoice tileChoice = 0;
    bool highlightPossibleBombs = false;
    // Outside the tutorial, the hovered cell's whole box is tinted.
    bool wholeBoxTinted = false;
    std::array<bool, 4> framesShown{};  // 2-D, 4-D, 6-D and 8-D tables
    // The game as the window shows it.
    GameMode gameMode = MODE_PLAY;
    // The status line's text is drawn: always but on the tutorial's steps
    // that do not talk about it.
    bool statusTextShown = true;
    CellIndex hoveredCell = NO_CELL;
    // The hovered cell is the keyboard's cursor: its frame has a colour of
    // its own, so the player tells it from the pointer's.
    bool hoverFromKeyboard = false;
    // A paused game: the board is not drawn, only the background.
    bool boardHidden = false;
    // The board's layout; its cell origins and frame grids follow from its
    // measures and the shape, which the signature mixes in.
    const BoardLayout* layout = nullptr;
    FieldShape shape;
    std::span<const CellContent> content;
    std::span<const CellState> state;
    // BoardVersion() of the arrays: the signature reads it instead of them.
    uint64_t boardVersion = 0;
    std::string statusText;
    const HintMark* hint = nullptr;
    // The neighbourhood lens is on: it shows where it serves (view/lens.h).
    bool lensShown = false;
};
constexpr std::size_t FRAME_INPUT_FIELDS = 26;

// The inputs of the frame the current state draws.
FrameInputs CurrentFrameInputs();
// A number for everything that decides the window's pixels: the same for
// two values that draw the same frame. The cell arrays count by their
// place, size and version, so a frame costs no walk over them.
uint64_t FrameSignature(const FrameInputs& inputs);
uint64_t FrameSignature();
// The same with the arrays' bytes in place of their version: what the
// version must follow. Builds other than release compare the two at every
// frame and stop the program when the arrays changed without a new version.
uint64_t BoardReadingSignature(const FrameInputs& inputs);
// Draws the window for the current state, and redraws the menu bar when it
// waits for it. A surface that holds the last frame gets only what changed
// since (and what the toolkit asks for), each part exactly as the whole
// frame has it; the rectangles painted go into surface.painted.
void PaintWindow(PaintSurface& surface);
// What changed on the window since the last frame, as rectangles of the
// surface: the tiles of the cells drawn otherwise, the hover frame's old
// and new place, the status strip. The whole window where more changed (a
// new layout, a scroll, another look, many tiles).
std::vector<SurfaceRect> FrameDamage();
// The window shows another state than the current one, or the menu bar
// waits for its redraw: a paint is due.
bool FrameOutOfDate();
// The whole frame from its inputs.
void PaintFrame(PaintSurface& surface, const FrameInputs& inputs);
// The frame round the hovered cell lies outside its tile, over the
// neighbours' edges, so it never hides the number it marks: rings of the
// style's hover colour, the outermost in its edge colour.
constexpr int32_t HoverFrameWidth(int32_t tileSize) { return tileSize >= 24 ? 3 : 2; }
// The keyboard cursor's frame, the same in every style: a blue that stands
// out from each style's grounds and hover colours, edged in white.
constexpr uint32_t CURSOR_COLOUR = 0xFF1060F0;
constexpr uint32_t CURSOR_EDGE_COLOUR = 0xFFFFFFFF;
// The status strip shows the game's time: in play on a preset level.
bool ClockShown();
// The status strip's text for the current game.
std::string StatusText();
// Marks the neighbourhood of the hovered open number and counts it, after
// clearing the marks of the last one.
void UpdateHover();
// The next UpdateHover clears the marks in the whole field: a new layout
// (with every new field) calls it.
void ForgetHighlightPlace();
