// Draws a tile strip for every style and tile size of the game's tile table
// (view/tile_table.h), each style from the art described here under its
// name, and writes them as 24-bit uncompressed BMPs named
// TILES_<STYLE>_<SIZE>.bmp into the folder given on the command line.
//
// Strip layout: 10 x 4 tiles. Rows 0-2 hold the open cells 0 ... 28 and 29+
// (n at column n % 10, row n / 10); row 3 holds closed, closed lit, the bomb
// a finished game shows where it lay hidden, exploded, exploded lit,
// question, question lit, flag, flag lit, the shown bomb lit (view/tiles.h
// names the two bomb places).
//
// Everything is integer arithmetic or plain double arithmetic without
// library randomness, so every build writes the same bytes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "view/tile_table.h"

namespace {

// Channels are plain ints so that Mix can form negative differences and Downsample can add up
// sixteen samples without wrapping. Nothing clamps them: values stay in 0 ... 255 because Hex
// masks each byte and the mixing factors used here lie between 0 and 1. EncodeBmp relies on that
// range when it narrows each channel to a char.
struct Rgb {
    int r = 0, g = 0, b = 0;
};
// The shift binds tighter than the mask, so each byte is moved down first and then cut out:
// 0x1F4FD8 gives r = 31, g = 79, b = 216.
constexpr Rgb Hex(uint32_t v) { return {int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)}; }
// Moves each channel the fraction f of the way from a to b and rounds to the nearest integer; f =
// 0 gives a and f = 1 gives b. Mixing 255 towards 0 with f = 0.45 gives 140.25, stored as 140. A
// factor outside 0 ... 1 could leave the channel range.
Rgb Mix(Rgb a, Rgb b, double f) {
    auto m = [f](int x, int y) { return int(std::lround(x + (y - x) * f)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}
Rgb Lighter(Rgb c, double f) { return Mix(c, Hex(0xFFFFFF), f); }
Rgb Darker(Rgb c, double f) { return Mix(c, Hex(0x000000), f); }
// Perceived brightness in integer arithmetic. The weights add up to 1000, so the result stays in 0
// ... 255, and callers compare it with 128 to choose between a darker and a lighter companion
// colour. The ground 0x738FEC gives 145230 / 1000 = 145, which counts as light.
int Luma(Rgb c) { return (c.r * 299 + c.g * 587 + c.b * 114) / 1000; }

// ------------------------------------------------------------ style descriptions

enum class Look { HandDrawn, Bevelled, Flat };
// LetterF goes through the same glyph tables as the X and the question mark; Pennant is caught
// earlier in Mark and drawn by routines of its own.
enum class FlagMark { Pennant, LetterF };

// One fixed point of a colour ramp. RampColour walks the stops in order, so a ramp must list them
// by rising n.
struct ColourStop {
    int n;
    uint32_t colour;
};

// Styles() fills this struct by position, without field names, so the order of the fields is part
// of the table: a field added or moved here needs the same change in each entry there. The name is
// what main matches against the namePart of the tile table.
struct StyleDescription {
    const char* name;
    Look look;
    uint32_t openColour;                 // open cells, where the number has no colour of its own
    std::vector<ColourStop> cellRamp;    // per-number open-cell colours (flat styles), interpolated
    // Entry 0 belongs to the number 1. DigitColour clamps the number at 29, so a list that is not
    // empty needs at least 29 entries.
    std::vector<uint32_t> digitColours;  // per-number digit colours, 1 ... 29; empty: digitColour
    uint32_t digitColour;
    bool boldDigits;
    bool digitShadow;
    uint32_t closedColour;
    uint32_t highlightColour;
    // When this is set, Ground is not told that the cell is lit: the cell keeps its unlit ground
    // and Mark or ShownBomb lays the disc over it.
    bool highlightDisc;       // highlight drawn as a disc on the closed colour
    // marksOnWhite decides whether this colour is read at all, and a closed cell without a mark
    // does not use it. Highlighting without a disc replaces it in turn.
    uint32_t markBackground;  // marks on this colour (0 = on the closed cell)
    bool marksOnWhite;
    uint32_t bombColour, questionColour, flagColour;
    FlagMark flag;
};

// Every number reads at a contrast of at least 4.5:1 against its ground:
// the digit colours below are each style's hues, lightened or darkened
// just enough for that.

// Felt-pen colours: the small numbers in their customary hues, the rest
// spread round the colour wheel, all dark enough for pale paper.
const std::vector<uint32_t> penColours = {
    0x1F4FD8, 0x1A802B, 0xD2261F, 0x2A1F8F, 0x8A1A1A, 0x0C7B7B, 0x202020, 0x6E6E6E, 0xA85900,  // 1-9
    0x7B2FBF, 0x00709E, 0xB0156A, 0x5C7800, 0xA34B00, 0x2E5C8A, 0x8F2F5A, 0x3A7A4C, 0x9A3D00, 0x4B3FA0, 0x007D68,
    0xB02F2F, 0x6A5000, 0x2F6FB0, 0x7A2F8F, 0x3E7C1E, 0xA0204A, 0x1F6060, 0x804020, 0x503080, 0x000000};
// Bold digits for the bevelled styles, to stand out on grey: pale hues on
// the mid grey of Light gray, bright ones on the dark grey of Dark gray.
const std::vector<uint32_t> paleColours = {
    0xBCDEFF, 0x99ED99, 0xFFCEC9, 0xE8D1FF, 0xFFD394, 0x81EBEB, 0xFFFFFF, 0xDADADA, 0xFFCBE5,  // 1-9
    0xB0E0FF, 0xA0FF60, 0xFFCFC2, 0xEFCEFF, 0xFFE040, 0x60FFC0, 0xFFCECE, 0xC0FFC0, 0xFFD1A3, 0xD6D6FF, 0xA6E2FF,
    0xD0FF40, 0xFFCDD8, 0xFFCAEE, 0xFFF080, 0x90FFE0, 0xFFCECE, 0xB0FFB0, 0xFFD298, 0xDFD4FF, 0xFFFFFF};
const std::vector<uint32_t> brightColours = {
    0x89C5FF, 0x4CE04C, 0xFFA9A1, 0xD7AFFF, 0xFFB040, 0x40E0E0, 0xFFFFFF, 0xD0D0D0, 0xFFA4D2,  // 1-9
    0x80C8FF, 0xA0FF60, 0xFFAB92, 0xE3AAFF, 0xFFE040, 0x60FFC0, 0xFFC0C0, 0xC0FFC0, 0xFFD0A0, 0xB9B9FF, 0x70D0FF,
    0xD0FF40, 0xFFA8BB, 0xFFA2E1, 0xFFF080, 0x90FFE0, 0xFFB0B0, 0xB0FFB0, 0xFFC070, 0xD0C0FF, 0xFFFFFF};
// Darker hues for near-white cells.
const std::vector<uint32_t> inkColours = {
    0x1E5EFF, 0x158115, 0xD91F19, 0x25158C, 0x8C1515, 0x007C7C, 0x1A1A1A, 0x6F6F6F, 0xB35300,  // 1-9
    0x8A2BE2, 0x006E9E, 0xC0107A, 0x597900, 0xA84A00, 0x2A5A8A, 0x902A5A, 0x2E7D4A, 0x9A3A00, 0x4A3AA8, 0x007D68,
    0xB02A2A, 0x6A5000, 0x2A6AB0, 0x7A2A90, 0x3A7A1A, 0xA01A4A, 0x1A6060, 0x804018, 0x502A80, 0x000000};
// Flat styles whose grounds run from light to dark: black digits up to the
// given number, white ones after it.
std::vector<uint32_t> BlackDigitsUpTo(int last) {
    std::vector<uint32_t> colours;
    // Produces 29 entries laid out as DigitColour expects, the number n at index n - 1. With last
    // = 4, indices 0 ... 3 are black and 4 ... 28 white.
    for (int n = 1; n <= 29; ++n) colours.push_back(n <= last ? 0x000000 : 0xFFFFFF);
    return colours;
}

// The table is built on the first call and lives until the program ends, so references to its
// entries stay valid. Each call returns the same vector, which main needs when it takes begin()
// and end() from separate calls.
const std::vector<StyleDescription>& Styles() {
    static const std::vector<StyleDescription> styles = {
        {"HANDWRITING",
         Look::HandDrawn,
         0xFBF8B2,
         {},
         penColours,
         0,
         false,
         false,
         0xD4D299,
         0xA6A678,
         false,
         0,
         false,
         0xD01010,
         0xD01010,
         0xD01010,
         FlagMark::Pennant},
        {"LIGHTGRAY",
         Look::Bevelled,
         0x5E5E5E,
         {},
         paleColours,
         0,
         true,
         true,
         0xAAAAAA,
         0xF0FF54,
         false,
         0,
         false,
         0xFF2020,
         0xFFFFFF,
         0xFF2020,
         FlagMark::LetterF},
        {"DARKGRAY",
         Look::Bevelled,
         0x4D4D4D,
         {},
         brightColours,
         0,
         true,
         true,
         0x7A7A7A,
         0xC1D400,
         false,
         0,
         false,
         0xFF2020,
         0xFFFFFF,
         0xFF2020,
         FlagMark::LetterF},
        {"WHITECELLS",
         Look::Bevelled,
         0xF6F5F5,
         {},
         inkColours,
         0,
         true,
         false,
         0xA3A2A3,
         0xF9FF33,
         false,
         0,
         false,
         0xE01010,
         0xFFFFFF,
         0xE01010,
         FlagMark::LetterF},
        {"FLASH",
         Look::Flat,
         0x404261,
         {{0, 0x404261},  {1, 0x1A76C7},  {2, 0x37833A},  {3, 0xDA3632},  {4, 0x8E24AA},  {5, 0xCF451A},
          {6, 0x008191},  {7, 0x6D4C41},  {8, 0xD81B60},  {9, 0x4F812C},  {10, 0x3949AB}, {11, 0x817617},
          {12, 0x008476}, {13, 0xCD4800}, {14, 0x5E35B1}, {15, 0xE01D5F}, {16, 0x027AB5}, {17, 0x4E7A22},
          {18, 0xCF451A}, {19, 0x546E7A}, {20, 0xAD1457}, {21, 0x283593}, {22, 0x2E7D32}, {23, 0xBE5600},
          {24, 0x6A1B9A}, {25, 0x00808C}, {26, 0xC62828}, {27, 0x4E342E}, {28, 0x6D6A12}, {29, 0x000000}},
         {},
         0xFFFFFF,
         true,
         false,
         0xD0D2FC,
         0xFFFF00,
         false,
         0xFFFFFF,
         true,
         0x000000,
         0x808080,
         0xE01010,
         FlagMark::LetterF},
        {"GRAYSCALE",
         Look::Flat,
         0xD5D5D5,
         {{0, 0xD5D5D5}, {1, 0xB4B4B4}, {9, 0x161616}, {10, 0x000000}, {29, 0x000000}},
         BlackDigitsUpTo(4),
         0xFFFFFF,
         true,
         false,
         0xFFFFFF,
         0xF6FF00,
         false,
         0xFFFFFF,
         true,
         0x000000,
         0x000000,
         0xE01010,
         FlagMark::LetterF},
        {"GEOGRAPHICAL",
         Look::Flat,
         0x738FEC,
         {{0, 0x738FEC},
          {1, 0x00AEFF},
          {3, 0x2EC45A},
          {5, 0xB8D630},
          {7, 0xF5C518},
          {9, 0xD52929},
          {10, 0x973607},
          {19, 0x973607},
          {20, 0x7A2C06},
          {29, 0x7A2C06}},
         BlackDigitsUpTo(8),
         0xFFFFFF,
         true,
         false,
         0xFFFFFF,
         0xF000FF,
         true,
         0xFFFFFF,
         true,
         0x000000,
         0x000000,
         0x000000,
         FlagMark::LetterF},
    };
    return styles;
}

// Looks up the colour of n on a ramp that must hold at least one stop. Numbers before the first
// stop or after the last take that stop's colour; between two stops the channels are interpolated.
// In GRAYSCALE, 5 lies halfway between stop 1 (180) and stop 9 (22), so each channel becomes 101.
Rgb RampColour(const std::vector<ColourStop>& ramp, int n) {
    if (n <= ramp.front().n) return Hex(ramp.front().colour);
    for (size_t i = 1; i < ramp.size(); ++i) {
        if (n <= ramp[i].n) {
            const ColourStop& a = ramp[i - 1];
            const ColourStop& b = ramp[i];
            // At this point n is greater than a.n and at most b.n, so the divisor is at least 1
            // and the fraction lies above 0 and no higher than 1.
            return Mix(Hex(a.colour), Hex(b.colour), double(n - a.n) / double(b.n - a.n));
        }
    }
    return Hex(ramp.back().colour);
}

// ------------------------------------------------------------ fonts

// Hand-designed pixel digits for the small tiles: 3 x 5 and 5 x 7.
const std::array<const char*, 11> font3x5 = {
    "###"
    "#.#"
    "#.#"
    "#.#"
    "###",
    ".#."
    "##."
    ".#."
    ".#."
    "###",
    "##."
    "..#"
    ".#."
    "#.."
    "###",
    "##."
    "..#"
    ".#."
    "..#"
    "##.",
    "#.#"
    "#.#"
    "###"
    "..#"
    "..#",
    "###"
    "#.."
    "##."
    "..#"
    "##.",
    ".##"
    "#.."
    "###"
    "#.#"
    "###",
    "###"
    "..#"
    ".#."
    ".#."
    ".#.",
    "###"
    "#.#"
    "###"
    "#.#"
    "###",
    "###"
    "#.#"
    "###"
    "..#"
    "##.",
    "..."
    ".#."
    "###"
    ".#."
    "...",
};
// Neighbouring literals join into one string of 35 characters, so the comma after the seventh row
// is what separates two glyphs. Losing one would merge two digits and shift the rest. The order, 0
// ... 9 and then the plus sign, is the one GlyphIndex assumes.
const std::array<const char*, 11> font5x7 = {
    ".###."
    "#...#"
    "#..##"
    "#.#.#"
    "##..#"
    "#...#"
    ".###.",
    "..#.."
    ".##.."
    "#.#.."
    "..#.."
    "..#.."
    "..#.."
    "#####",
    ".###."
    "#...#"
    "....#"
    "...#."
    "..#.."
    ".#..."
    "#####",
    "####."
    "....#"
    "....#"
    ".###."
    "....#"
    "....#"
    "####.",
    "...#."
    "..##."
    ".#.#."
    "#..#."
    "#####"
    "...#."
    "...#.",
    "#####"
    "#...."
    "####."
    "....#"
    "....#"
    "#...#"
    ".###.",
    "..##."
    ".#..."
    "#...."
    "####."
    "#...#"
    "#...#"
    ".###.",
    "#####"
    "....#"
    "...#."
    "..#.."
    ".#..."
    ".#..."
    ".#...",
    ".###."
    "#...#"
    "#...#"
    ".###."
    "#...#"
    "#...#"
    ".###.",
    ".###."
    "#...#"
    "#...#"
    ".####"
    "....#"
    "...#."
    ".##..",
    "....."
    "..#.."
    "..#.."
    "#####"
    "..#.."
    "..#.."
    ".....",
};
// Marks as pixel art: X, ?, F.
const std::array<const char*, 3> marks3x5 = {
    "#.#"
    "#.#"
    ".#."
    "#.#"
    "#.#",
    "##."
    "..#"
    ".#."
    "..."
    ".#.",
    "###"
    "#.."
    "##."
    "#.."
    "#..",
};
// The order must stay X, question mark, F, because Mark picks the glyph with which - 1. The same
// holds for the 3 x 5 table.
const std::array<const char*, 3> marks5x7 = {
    "#...#"
    "#...#"
    ".#.#."
    "..#.."
    ".#.#."
    "#...#"
    "#...#",
    ".###."
    "#...#"
    "....#"
    "..##."
    "..#.."
    "....."
    "..#..",
    "#####"
    "#...."
    "#...."
    "####."
    "#...."
    "#...."
    "#....",
};

// Vector glyphs in a unit box (y down), as polylines.
using Polyline = std::vector<std::array<double, 2>>;
using Glyph = std::vector<Polyline>;

// Angles are in degrees and y points down, so rising angles run clockwise on the screen: 0 is
// right, 90 bottom, 180 left, 270 top. Both ends are included, giving steps + 1 points, and steps
// must not be zero. The end may lie below the start, to run the other way, or beyond 360, as in
// the lower bowl of the 3 (270 to 520).
Polyline Arc(double cx, double cy, double rx, double ry, double a0, double a1, int steps = 24) {
    Polyline p;
    for (int i = 0; i <= steps; ++i) {
        const double a = (a0 + (a1 - a0) * i / steps) * M_PI / 180.0;
        p.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return p;
}
// Only appends the points. StrokeGlyph connects consecutive points, so a straight stroke appears
// between the last point of a and the first of b unless they coincide.
Polyline Join(Polyline a, const Polyline& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each inner list is a stroke of its own, with the pen lifted between them. A character without a
// case yields an empty glyph, for which StrokeGlyph draws nothing.
Glyph VectorGlyph(char ch) {
    switch (ch) {
        case '0': return {Arc(0.5, 0.5, 0.42, 0.5, 0, 360, 40)};
        case '1': return {{{0.2, 0.22}, {0.58, 0.0}, {0.58, 1.0}}, {{0.22, 1.0}, {0.92, 1.0}}};
        // The arc starts at the left, passes over the top and stops 20 degrees below the
        // right-hand side; the joined points then lead down to the lower left corner and along the
        // base.
        case '2': return {Join(Arc(0.5, 0.28, 0.4, 0.28, 195, 380), {{0.72, 0.5}, {0.08, 1.0}, {0.94, 1.0}})};
        case '3': return {Join(Arc(0.48, 0.25, 0.38, 0.25, 200, 450), Arc(0.48, 0.72, 0.44, 0.28, 270, 520))};
        case '4': return {{{0.72, 1.0}, {0.72, 0.0}, {0.04, 0.7}, {0.98, 0.7}}};
        case '5': return {Join({{0.88, 0.0}, {0.2, 0.0}, {0.14, 0.44}}, Arc(0.5, 0.68, 0.42, 0.32, 230, 500))};
        // The stem runs from the top (0.78, 0) to (0.12, 0.62), and the bowl begins and ends at
        // (0.12, 0.69), so the joining stroke is a short vertical piece on the left edge.
        case '6': return {Join(Arc(0.78, 0.62, 0.66, 0.62, 270, 180), Arc(0.5, 0.69, 0.38, 0.31, 180, 540, 40))};
        case '7': return {{{0.06, 0.0}, {0.94, 0.0}, {0.36, 1.0}}};
        case '8': return {Arc(0.5, 0.24, 0.33, 0.24, 0, 360, 32), Arc(0.5, 0.72, 0.42, 0.28, 0, 360, 32)};
        // The bowl closes at (0.88, 0.31) and the tail starts at (0.88, 0.38), so the two meet on
        // the right edge before the tail sweeps down to (0.22, 1).
        case '9': return {Join(Arc(0.5, 0.31, 0.38, 0.31, 0, 360, 40), Arc(0.22, 0.38, 0.66, 0.62, 0, 90))};
        case '+': return {{{0.5, 0.22}, {0.5, 0.78}}, {{0.16, 0.5}, {0.84, 0.5}}};
        case 'X': return {{{0.08, 0.0}, {0.92, 1.0}}, {{0.92, 0.0}, {0.08, 1.0}}};
        case '?':
            // The last stroke is nearly a point. Segment rounds its ends, so it comes out as the
            // dot, about as wide as the pen.
            return {Join(Arc(0.5, 0.27, 0.38, 0.27, 190, 400), {{0.5, 0.56}, {0.5, 0.72}}), {{0.5, 0.95}, {0.5, 0.99}}};
        case 'F': return {{{0.18, 1.0}, {0.18, 0.0}, {0.88, 0.0}}, {{0.18, 0.47}, {0.72, 0.47}}};
        default: return {};
    }
}

// ------------------------------------------------------------ drawing

// A tile drawn at SS x its size and averaged down, for smooth strokes.
constexpr int SS = 4;

// Two coordinate systems meet here: Set and px count samples, SS to a tile pixel, while the other
// drawing methods take tile pixels, fractions allowed. Later drawing simply replaces earlier
// drawing, with no blending; soft edges arise when Downsample averages the samples.
struct Canvas {
    int size;             // tile size in pixels
    std::vector<Rgb> px;  // (size*SS)^2
    explicit Canvas(int t) : size(t), px(size_t(t * SS) * size_t(t * SS)) {}
    int Hi() const { return size * SS; }
    void Set(int x, int y, Rgb c) {
        // Anything outside the tile is dropped. Hatching, halos and wobbling strokes overshoot the
        // edge and depend on this.
        if (x >= 0 && y >= 0 && x < Hi() && y < Hi()) px[size_t(y) * size_t(Hi()) + size_t(x)] = c;
    }
    // Tile-pixel rectangle, right and bottom exclusive.
    void Fill(double x0, double y0, double x1, double y1, Rgb c) {
        // Edges are rounded to whole samples, and the far edge is excluded, so rectangles sharing
        // an edge neither overlap nor leave a gap. For a 16 pixel tile, Fill(0, 15, 16, 16) covers
        // sample rows 60 ... 63. An empty or reversed rectangle draws nothing.
        for (int y = int(std::lround(y0 * SS)); y < int(std::lround(y1 * SS)); ++y)
            for (int x = int(std::lround(x0 * SS)); x < int(std::lround(x1 * SS)); ++x) Set(x, y, c);
    }
    // A whole tile pixel of the final image.
    void Pixel(int x, int y, Rgb c) { Fill(x, y, x + 1, y + 1, c); }
    void Disc(double cx, double cy, double r, Rgb c) {
        for (int y = 0; y < Hi(); ++y)
            for (int x = 0; x < Hi(); ++x) {
                // The distance is measured from the middle of the sample, hence the half added
                // before scaling back to tile pixels.
                const double dx = (x + 0.5) / SS - cx, dy = (y + 0.5) / SS - cy;
                if (dx * dx + dy * dy <= r * r) Set(x, y, c);
            }
    }
    // Draws a thick line by colouring the samples that lie within half the stroke width of the
    // line from a to b. The width runs evenly from w0 at a to w1 at b.
    void Segment(double ax, double ay, double bx, double by, double w0, double w1, Rgb c) {
        // The search box is widened by half of the larger width and then cut to the canvas, so no
        // sample of a tapering stroke is missed and the loops do not visit samples outside the
        // tile.
        const double r = std::max(w0, w1) / 2;
        const int x0 = std::max(0, int(std::floor((std::min(ax, bx) - r) * SS)));
        const int x1 = std::min(Hi() - 1, int(std::ceil((std::max(ax, bx) + r) * SS)));
        const int y0 = std::max(0, int(std::floor((std::min(ay, by) - r) * SS)));
        const int y1 = std::min(Hi() - 1, int(std::ceil((std::max(ay, by) + r) * SS)));
        const double vx = bx - ax, vy = by - ay, len2 = vx * vx + vy * vy;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double px_ = (x + 0.5) / SS, py_ = (y + 0.5) / SS;
                // f tells how far along the line the nearest point lies. If both ends coincide
                // there is no direction to project on, so f stays 0 and the stroke becomes a round
                // dot.
                double f = len2 > 0 ? ((px_ - ax) * vx + (py_ - ay) * vy) / len2 : 0;
                // Clamping makes samples beyond an end measure their distance to that end itself.
                // This gives round caps, and consecutive segments of a polyline join without
                // notches.
                f = std::clamp(f, 0.0, 1.0);
                const double dx = px_ - (ax + f * vx), dy = py_ - (ay + f * vy);
                const double w = w0 + (w1 - w0) * f;
                if (dx * dx + dy * dy <= w * w / 4) Set(x, y, c);
            }
    }
    // p holds the corners as x, y pairs. A sample is inside when it lies on the same side of all
    // three edges; since both signs are accepted, the corners may be listed clockwise or
    // anticlockwise, and points on an edge count as inside.
    void Triangle(std::array<double, 6> p, Rgb c) {
        for (int y = 0; y < Hi(); ++y)
            for (int x = 0; x < Hi(); ++x) {
                const double qx = (x + 0.5) / SS, qy = (y + 0.5) / SS;
                auto side = [&](int i, int j) {
                    return (p[2 * j] - p[2 * i]) * (qy - p[2 * i + 1]) -
                           (p[2 * j + 1] - p[2 * i + 1]) * (qx - p[2 * i]);
                };
                const double s0 = side(0, 1), s1 = side(1, 2), s2 = side(2, 0);
                if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) Set(x, y, c);
            }
    }
};

// Small deterministic noise, the felt pen's wobble.
double Noise(uint32_t seed) {
    // Unsigned arithmetic wraps in a defined way, so the same seed gives the same value in every
    // build. A seed of 0 passes through all the steps as 0 and yields -1.
    seed ^= seed >> 16;
    seed *= 0x7FEB352Du;
    seed ^= seed >> 15;
    seed *= 0x846CA68Bu;
    seed ^= seed >> 16;
    // The remainder takes the values 0 ... 20000, so both ends of the range can occur: 0 gives -1,
    // 10000 gives 0 and 20000 gives 1.
    return double(seed % 20001) / 10000.0 - 1.0;  // -1 ... 1
}

// The width is in tile pixels and is not scaled with the glyph box. Two strokes with the same
// glyph, box size and pen come out identical, which lets a shadow match the digit above it.
struct Pen {
    double width;
    double wobble;  // 0 for clean strokes; in units of the glyph box
    uint32_t seed;
};

// Maps the unit box of the glyph onto the rectangle at (x, y) of size w by h and draws each
// polyline as a chain of segments. With a wobble of 0 the noise terms vanish and the points land
// exactly where the glyph puts them.
void StrokeGlyph(Canvas& cv, const Glyph& glyph, double x, double y, double w, double h, const Pen& pen, Rgb c) {
    // k advances twice for each polyline and then stays fixed while its points are drawn, so
    // separate strokes of one glyph lean differently but each is consistent in itself.
    uint32_t k = pen.seed;
    for (const Polyline& line : glyph) {
        // A felt pen leans a little and presses unevenly along a stroke.
        const double shiftX = pen.wobble * Noise(++k * 7919u) * 0.6, shiftY = pen.wobble * Noise(++k * 7919u) * 0.6;
        // Written with i + 1 so that an empty polyline does not wrap the unsigned size around;
        // fewer than two points draw nothing.
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            // The offset depends only on the point's index and on k. The end of one segment is
            // therefore computed to the same place as the start of the next, and the line stays
            // unbroken.
            auto at = [&](size_t j) {
                const double wx = pen.wobble * Noise(uint32_t(j) * 2654435761u + k * 97u);
                const double wy = pen.wobble * Noise(uint32_t(j) * 40503u + k * 131u + 17u);
                // Neighbouring points share their wobble slowly: smooth wiggles.
                return std::array<double, 2>{x + (line[j][0] + shiftX + wx * 0.5) * w,
                                             y + (line[j][1] + shiftY + wy * 0.5) * h};
            };
            const auto a = at(i), b = at(i + 1);
            // The variation scales with the wobble: 0.05 would give up to 18 percent either way,
            // the digit pen's 0.045 gives 16.2 and the outline's 0.02 gives 7.2. The width at the
            // end of one segment equals that at the start of the next, so there is no step.
            const double wa = pen.width * (1.0 + 0.18 * pen.wobble / 0.05 * Noise(uint32_t(i) + k * 53u));
            const double wb = pen.width * (1.0 + 0.18 * pen.wobble / 0.05 * Noise(uint32_t(i + 1) + k * 53u));
            cv.Segment(a[0], a[1], b[0], b[1], wa, wb, c);
        }
    }
}

// Bits must hold gw * gh characters, row by row; anything but '#' leaves the ground showing. Whole
// tile pixels are filled, so averaging leaves the edges sharp.
void PixelGlyph(Canvas& cv, const char* bits, int gw, int gh, int x, int y, Rgb c) {
    for (int r = 0; r < gh; ++r)
        for (int col = 0; col < gw; ++col)
            if (bits[r * gw + col] == '#') cv.Pixel(x + col, y + r, c);
}

// Accepts only digits and the plus sign, which is all NumberText produces; another character would
// index outside the font tables.
int GlyphIndex(char ch) { return ch == '+' ? 10 : ch - '0'; }

// ------------------------------------------------------------ tiles

struct TileDrawer {
    // Held by reference, so the description must outlive the drawer. Those from Styles() last as
    // long as the program.
    const StyleDescription& st;
    int t;

    // A ramp takes precedence over openColour, including for the empty cell 0.
    Rgb OpenBackground(int n) const { return st.cellRamp.empty() ? Hex(st.openColour) : RampColour(st.cellRamp, n); }
    Rgb DigitColour(int n) const {
        if (st.digitColours.empty()) return Hex(st.digitColour);
        // n must be at least 1, since 0 would turn into a huge index; OpenTile returns for empty
        // cells before asking. Numbers above 29 share the colour of 29.
        return Hex(st.digitColours[size_t(std::min(n, 29) - 1)]);
    }

    // The cell's ground: open cells lie flat or sunken, closed ones stand out.
    void Ground(Canvas& cv, Rgb fill, bool closed, uint32_t seed, bool lit = false) const {
        // Covers the whole canvas first, so everything after it is laid on top and no sample keeps
        // the black it was created with.
        cv.Fill(0, 0, t, t, fill);
        const int e = t >= 16 ? 2 : 1;  // bevel width
        switch (st.look) {
            case Look::HandDrawn: {
                if (t >= 12) {
                    // Paper grain.
                    for (int y = 0; y < t; ++y)
                        for (int x = 0; x < t; ++x) {
                            // Noise exceeds 0.82 for roughly 9 percent of the pixels, which get
                            // slightly darker. The pixel's position is added to the tile's seed,
                            // so the grain differs between tiles but comes out the same on each
                            // run.
                            const double n = Noise(seed * 977u + uint32_t(y * t + x));
                            if (n > 0.82) cv.Pixel(x, y, Darker(fill, 0.035));
                        }
                }
                if (t <= 6) {
                    // Just a pencil line along the bottom and right.
                    const Rgb line = Darker(fill, closed ? 0.35 : 0.18);
                    cv.Fill(0, t - 1, t, t, line);
                    cv.Fill(t - 1, 0, t, t, line);
                    // Stops one pixel short of the right edge so that the dark line there stays
                    // whole.
                    if (closed) cv.Fill(0, 0, t - 1, 1, Lighter(fill, 0.45));
                    break;
                }
                // Pencil outline with a slight wobble; closed cells a firmer one.
                const Rgb line = closed ? Darker(fill, 0.42) : Darker(Hex(0xFBF8B2), 0.16);
                const double w = closed ? std::max(1.0, t / 12.0) : std::max(0.8, t / 20.0);
                // The outline is centred on its path, so the box is moved in by half the stroke. A
                // closed 24 pixel tile has w = 2 and m = 1: the path runs from 1 to 23 and the
                // stroke reaches just to the tile's edge.
                const double m = w / 2;
                const Pen pen{w, t >= 16 ? 0.02 : 0.0, seed};
                // Four separate strokes rather than one closed line, so that each side gets its
                // own lean and wobble.
                const Glyph box = {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 1}}, {{0, 1}, {0, 0}}};
                StrokeGlyph(cv, box, m, m, t - 2 * m, t - 2 * m, pen, line);
                if (closed && t >= 12 && !lit) {
                    // A few hatching strokes, like shading with a pencil.
                    const Rgb hatch = Darker(fill, 0.12);
                    // The strokes are centred at a quarter, half and three quarters of the width.
                    // At 16 pixels the first runs from (1.6, 13.6) up to (6.4, 8.8).
                    for (int i = 1; i <= 3; ++i) {
                        const double o = t * (0.25 * i);
                        cv.Segment(o - t * 0.15, t * 0.85, o + t * 0.15, t * 0.55, 0.8, 0.8, hatch);
                    }
                }
                if (lit && t >= 8) {
                    // Lit cells are shaded all over, crosswise, with a firmer edge.
                    const Rgb hatch = Darker(fill, 0.22);
                    const double lw = std::max(0.7, t / 22.0);
                    // The centres run from -0.34 to 1.34 tile widths, beyond both sides, so that
                    // the corners are hatched too; Set cuts off what falls outside.
                    for (int i = -3; i <= 3; ++i) {
                        const double o = t * (0.5 + 0.28 * i);
                        cv.Segment(o - t * 0.5, t, o + t * 0.5, 0, lw, lw, hatch);
                        cv.Segment(o - t * 0.5, 0, o + t * 0.5, t, lw, lw, hatch);
                    }
                    // Drawn after the hatching so that the crossing lines do not cut through the
                    // edge. The other seed makes this line wander differently from the outline
                    // beneath it.
                    StrokeGlyph(cv, box, m, m, t - 2 * m, t - 2 * m, Pen{w * 1.6, pen.wobble, seed + 5},
                                Darker(fill, 0.5));
                }
                break;
            }
            case Look::Bevelled: {
                if (closed) {
                    // The light edges go first and the dark ones over them, which leaves the top
                    // right and bottom left corners wholly dark until the loop below gives half of
                    // each back to the light side.
                    const Rgb hi = Lighter(fill, 0.55), lo = Darker(fill, 0.45);
                    cv.Fill(0, 0, t, e, hi);
                    cv.Fill(0, 0, e, t, hi);
                    cv.Fill(0, t - e, t, t, lo);
                    cv.Fill(t - e, 0, t, t, lo);
                    // With t = 16 and e = 2 this repaints (14, 1) and (15, 0) at the top right,
                    // and (1, 14) and (0, 15) at the bottom left.
                    for (int i = 0; i < e; ++i) {  // the corners split diagonally
                        cv.Pixel(t - e + i, e - 1 - i, hi);
                        cv.Pixel(e - 1 - i, t - e + i, hi);
                    }
                } else {
                    // Sunken: a thin dark line top and left.
                    const Rgb lo = Darker(fill, 0.3);
                    cv.Fill(0, 0, t, 1, lo);
                    cv.Fill(0, 0, 1, t, lo);
                }
                break;
            }
            case Look::Flat: {
                // A thin seam so a flat board still shows its tiles.
                const Rgb seam = Luma(fill) > 128 ? Darker(fill, 0.22) : Lighter(fill, 0.18);
                // On open tiles below 6 pixels the seam would take too much of the coloured ground
                // that tells the number, so they go without.
                if (t >= 6 || closed) {
                    cv.Fill(0, t - 1, t, t, seam);
                    cv.Fill(t - 1, 0, t, t, seam);
                }
                break;
            }
        }
    }

    Pen DigitPen(uint32_t seed) const {
        double w = t * (st.boldDigits ? 0.13 : 0.1);
        // The felt pen has its own width and ignores boldDigits. At 32 pixels it is 3.04 wide,
        // against 4.16 for a bold clean stroke; the lower limits keep strokes visible on small
        // tiles.
        if (st.look == Look::HandDrawn) return {std::max(1.3, t * 0.095), 0.045, seed};
        return {std::max(1.4, w), 0.0, seed};
    }

    // Text centred in the tile: vector strokes from 16 pixels up, pixel fonts below.
    void Text(Canvas& cv, const std::string& text, Rgb colour, bool shadow, uint32_t seed) const {
        const int len = int(text.size());
        const Rgb shade = Hex(0x000000);
        if (t >= 16) {
            const double h = t * 0.58;
            // Characters get narrower as the text grows so that three still fit. At 16 pixels,
            // "29+" takes 3 x 3.2 plus two gaps of 1.12, 11.84 in all, and starts at x = 2.08.
            const double w = len == 1 ? t * 0.36 : len == 2 ? t * 0.27 : t * 0.2;
            const double gap = len == 1 ? 0 : t * 0.07;
            const double total = w * len + gap * (len - 1);
            double x = (t - total) / 2;
            const double y = (t - h) / 2;
            Pen pen = DigitPen(seed);
            // Narrower characters get a thinner pen, so that the openings inside them do not fill
            // up.
            if (len >= 2) pen.width *= 0.85;
            for (int i = 0; i < len; ++i) {
                const Glyph g = VectorGlyph(text[size_t(i)]);
                const double gh = text[size_t(i)] == '+' ? h : h;
                if (shadow) {
                    const double o = std::max(1.0, t / 16.0);
                    // Uses the same pen, seed included, as the coloured stroke that follows, so
                    // the shadow is an exact copy moved down and right. It must come first, or it
                    // would cover the digit.
                    StrokeGlyph(cv, g, x + o, y + o, w, gh, pen, shade);
                }
                StrokeGlyph(cv, g, x, y, w, gh, pen, colour);
                // A new seed for each character, so that a repeated digit such as the one in 11 is
                // not drawn twice with the same wobble.
                pen.seed += 101;
                x += w + gap;
            }
            return;
        }
        // Pixel fonts: 5 x 7 where one digit fits, else 3 x 5. At 8 pixels two
        // digits of 3 x 5 would touch the next tile, and the tens digit is only
        // ever 1 or 2, so it gets a narrow glyph of its own.
        if (t == 8 && len == 2) {
            // The glyph is five rows of tw characters: a single column for 1, two columns for 2.
            // The width in tw must match the string.
            const char* tens = text[0] == '1' ? "#####" : "##.####.##";
            const int tw = text[0] == '1' ? 1 : 2;
            const char* units = font3x5[size_t(GlyphIndex(text[1]))];
            // The text takes tw columns, one of gap and three for the units digit. Both widths
            // start at column 1: a number in the tens ends at column 5, one in the twenties at
            // column 6.
            int x = (t - (tw + 4)) / 2;
            const int y = (t - 5) / 2;
            // Both shadows are drawn before either coloured digit, so the shadow of one cannot
            // cover part of the other. Without a shadow the loop starts at the second pass.
            for (int pass = shadow ? 0 : 1; pass < 2; ++pass) {
                const int o = pass == 0 ? 1 : 0;
                const Rgb c = pass == 0 ? shade : colour;
                PixelGlyph(cv, tens, tw, 5, x + o, y + o, c);
                PixelGlyph(cv, units, 3, 5, x + tw + 1 + o, y + o, c);
            }
            return;
        }
        // The large font serves single characters only: two of them would need 11 columns plus
        // room for the shadow, while two small ones take 7.
        const bool big = t >= 12 && len == 1;
        const int gw = big ? 5 : 3, gh = big ? 7 : 5;
        const auto& font = big ? font5x7 : font3x5;
        const int total = gw * len + (len - 1);
        int x = (t - total) / 2;
        const int y = (t - gh) / 2;
        for (int i = 0; i < len; ++i) {
            const char* bits = font[size_t(GlyphIndex(text[size_t(i)]))];
            if (shadow) PixelGlyph(cv, bits, gw, gh, x + 1, y + 1, shade);
            PixelGlyph(cv, bits, gw, gh, x, y, colour);
            x += gw + 1;
        }
    }

    std::string NumberText(int n) const {
        // Three small digits take 11 columns, which fits 12 pixels from column 0 and leaves the
        // last column for the shadow. Smaller tiles have no room for that and show the plus sign
        // alone.
        if (n >= 29) return t >= 12 ? "29+" : "+";
        return std::to_string(n);
    }

    void OpenTile(Canvas& cv, int n) const {
        const Rgb bg = OpenBackground(n);
        Ground(cv, bg, false, uint32_t(n) + 1);
        // An empty cell is only ground. Leaving here also keeps 0 away from DigitColour, whose
        // index would fall below the list.
        if (n == 0) return;
        Rgb colour = DigitColour(n);
        // Below 12 pixels a shadow would eat the gaps between the strokes.
        const bool shadow = st.digitShadow && t >= 12;
        // Two digits of the small font need 7 columns, so a 6 pixel tile can show the numbers 1
        // ... 9 but nothing from 10 up.
        if (t <= 4 || (t == 6 && n >= 10)) {
            // Too small for digits: a spot of the number's colour.
            const int s = t <= 4 ? 2 : 2;
            // Centres the 2 x 2 spot: offset 1 in a 4 pixel tile, 2 in a 6 pixel one.
            const int o = (t - s) / 2;
            if (st.look == Look::Flat) {
                // Flat styles tell numbers by the ground; mark tens with a spot.
                if (n >= 10) cv.Fill(o, o, o + s, o + s, colour);
            } else {
                cv.Fill(o, o, o + s, o + s, colour);
            }
            return;
        }
        Text(cv, NumberText(n), colour, shadow, uint32_t(n) * 31u);
    }

    void Mark(Canvas& cv, int which, bool lit) const {
        // which: 0 closed, 1 exploded, 2 question, 3 flag
        Rgb ground = Hex(st.closedColour);
        if (which != 0 && st.marksOnWhite) ground = Hex(st.markBackground);
        // Comes after the mark's background on purpose: where the highlight fills the cell, it
        // wins over both the closed colour and the white.
        if (lit && !st.highlightDisc) ground = Hex(st.highlightColour);
        // An exploded cell is passed as open and so gets the sunken or lighter edge, while closed,
        // question and flag cells stay raised. The seed separates each mark and its lit twin, so
        // their paper and pencil lines differ.
        Ground(cv, ground, which != 1, 200u + uint32_t(which) * 7u + (lit ? 3u : 0u), lit && !st.highlightDisc);
        if (which == 1 && st.look != Look::Flat) {
            // An exploded bomb lies open: sunken red-tinted ground.
        }
        if (lit && st.highlightDisc) {
            const double r = t * 0.42;
            cv.Disc(t / 2.0, t / 2.0, r, Hex(st.highlightColour));
        }
        if (which == 0) return;
        const Rgb colour = Hex(which == 1 ? st.bombColour : which == 2 ? st.questionColour : st.flagColour);
        const bool shadow = st.look == Look::Bevelled && which == 2;  // white ? needs an edge
        if (t <= 4) {
            // A 2 x 2 block in the middle of a 4 pixel tile. With the four corners added below,
            // the block and corners form both diagonals.
            cv.Fill(1, 1, 3, 3, colour);
            if (which == 1) {  // an X of two diagonals reads as exploded even here
                cv.Pixel(0, 0, colour);
                cv.Pixel(3, 3, colour);
                cv.Pixel(3, 0, colour);
                cv.Pixel(0, 3, colour);
            }
            return;
        }
        if (t < 16) {
            const bool big = t >= 12;
            const int gw = big ? 5 : 3, gh = big ? 7 : 5;
            const char* bits = (big ? marks5x7 : marks3x5)[size_t(which - 1)];
            const int x = (t - gw) / 2, y = (t - gh) / 2;
            // The third entry of the mark tables is the letter F, so a pennant style has to branch
            // off before those bits are drawn.
            if (st.flag == FlagMark::Pennant && which == 3) {
                PennantPixels(cv, x, y, gh, colour);
                return;
            }
            if (shadow) PixelGlyph(cv, bits, gw, gh, x + 1, y + 1, Hex(0x000000));
            PixelGlyph(cv, bits, gw, gh, x, y, colour);
            return;
        }
        if (which == 3 && st.flag == FlagMark::Pennant) {
            Pennant(cv, colour);
            return;
        }
        const char ch = which == 1 ? 'X' : which == 2 ? '?' : 'F';
        // The X gets a wider box than the other marks and, below, a heavier pen.
        const double h = t * 0.58, w = ch == 'X' ? t * 0.5 : t * 0.38;
        const double x = (t - w) / 2, y = (t - h) / 2;
        Pen pen = DigitPen(900u + uint32_t(which));
        if (ch == 'X') pen.width *= 1.25;
        if (shadow) {
            const double o = std::max(1.0, t / 16.0);
            StrokeGlyph(cv, VectorGlyph(ch), x + o, y + o, w, h, pen, Hex(0x000000));
        }
        StrokeGlyph(cv, VectorGlyph(ch), x, y, w, h, pen, colour);
    }

    // A bomb that was never found, shown when the game is over: a round
    // mine on the open cell's ground (the game is over, the cell reads as
    // revealed), so it tells itself from every closed cell and mark. On a
    // dark ground a pale halo keeps the black body readable.
    void ShownBomb(Canvas& cv, bool lit) const {
        const Rgb open = OpenBackground(0);
        const Rgb ground = lit && !st.highlightDisc ? Hex(st.highlightColour) : open;
        Ground(cv, ground, false, 260u + (lit ? 3u : 0u), lit && !st.highlightDisc);
        if (lit && st.highlightDisc) cv.Disc(t / 2.0, t / 2.0, t * 0.42, Hex(st.highlightColour));
        const Rgb body = Hex(0x141414), glint = Hex(0xFFFFFF);
        // Judged by the ground as drawn, highlight included. LIGHTGRAY's open cell has a luma of
        // 94 and gets the halo; its lit ground has 231 and does not.
        const bool halo = Luma(ground) < 128;
        const Rgb haloColour = Lighter(ground, 0.55);
        if (t < 12) {
            // Pixel art: '#' body, 'o' glint.
            const char* bits = t <= 4   ? "##"
                                          "##"
                               : t == 6 ? ".##."
                                          "#o##"
                                          "####"
                                          ".##."
                                        : "...#..."
                                          ".#####."
                                          ".#o###."
                                          "#######"
                                          ".#####."
                                          ".#####."
                                          "...#...";
            // The patterns are square, so w serves as both width and height and must match the
            // string chosen above.
            const int w = t <= 4 ? 2 : t == 6 ? 4 : 7;
            const int o = (t - w) / 2;
            // Answers false outside the pattern, so the halo loop can start at -1, run to w and
            // ask for neighbours without reading past the string.
            auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < w && bits[y * w + x] != '.'; };
            // Marks each blank pixel with a body pixel directly above, below or beside it;
            // diagonal neighbours do not count. Since body pixels are skipped, the ring never
            // covers the bomb.
            if (halo && t > 4)
                for (int y = -1; y <= w; ++y)
                    for (int x = -1; x <= w; ++x)
                        if (!at(x, y) && (at(x - 1, y) || at(x + 1, y) || at(x, y - 1) || at(x, y + 1)))
                            cv.Pixel(o + x, o + y, haloColour);
            for (int y = 0; y < w; ++y)
                for (int x = 0; x < w; ++x)
                    if (at(x, y)) cv.Pixel(o + x, o + y, bits[y * w + x] == 'o' ? glint : body);
            return;
        }
        const double cx = t / 2.0, cy = t / 2.0, r = t * 0.26;
        // Must come before the spikes, which reach beyond it. At 32 pixels the body's radius is
        // 8.32, the halo's 10.24 and the spikes' 12.9.
        if (halo) cv.Disc(cx, cy, r + std::max(1.0, t * 0.06), haloColour);
        const double spike = r * 1.55, width = std::max(1.0, t * 0.08);
        for (int i = 0; i < 4; ++i) {
            const double a = i * M_PI / 4;
            const double dx = std::cos(a) * spike, dy = std::sin(a) * spike;
            cv.Segment(cx - dx, cy - dy, cx + dx, cy + dy, width, width, body);
        }
        // Covers the crossing of the spikes; the glint goes on last because the body would hide
        // it.
        cv.Disc(cx, cy, r, body);
        cv.Disc(cx - r * 0.38, cy - r * 0.38, r * 0.28, glint);
    }

    // Pixel pennants: 'P' pole, 'R' cloth.
    void PennantPixels(Canvas& cv, int x, int y, int gh, Rgb colour) const {
        const bool big = gh > 5;
        const char* bits = big ? ".PRR."
                                 ".PRRR"
                                 ".PRR."
                                 ".P..."
                                 ".P..."
                                 ".P..."
                                 "PPP.."
                               : "PRR."
                                 "PRRR"
                                 "PR.."
                                 "P..."
                                 "PP..";
        // The small pennant is four columns wide although Mark placed it for a three-column glyph,
        // so its row length is set here rather than taken from there. Characters other than P and
        // R leave the ground as it is.
        const int w = big ? 5 : 4;
        for (int r = 0; r < gh; ++r)
            for (int c = 0; c < w; ++c) {
                const char b = bits[r * w + c];
                if (b == 'P') cv.Pixel(x + c, y + r, Hex(0x2A2A2A));
                if (b == 'R') cv.Pixel(x + c, y + r, colour);
            }
    }

    void Pennant(Canvas& cv, Rgb colour) const {
        const double s = t;
        const Pen pole{std::max(1.2, s * 0.08), 0.02, 77u};
        const Glyph poleGlyph = {{{0.0, 0.0}, {0.0, 1.0}}};
        // The glyph is a vertical line at x = 0, so the box width of 1 has no effect on its length
        // and merely limits the sideways wobble to a fraction of a pixel. The base line uses a box
        // height of 1 in the same way.
        StrokeGlyph(cv, poleGlyph, s * 0.36, s * 0.16, 1.0, s * 0.68, pole, Hex(0x2A2A2A));
        const Glyph base = {{{0.0, 0.0}, {1.0, 0.0}}};
        StrokeGlyph(cv, base, s * 0.2, s * 0.84, s * 0.5, 1.0, pole, Hex(0x2A2A2A));
        // The cloth starts at 0.4 of the tile, which is the pole's right edge: its centre is at
        // 0.36 and half its width is 0.04.
        cv.Triangle({s * 0.4, s * 0.16, s * 0.82, s * 0.31, s * 0.4, s * 0.48}, colour);
    }
};

// Averages the supersampled canvas into the strip at (ox, oy).
void Downsample(const Canvas& cv, std::vector<Rgb>& strip, int stripWidth, int ox, int oy) {
    const int t = cv.size;
    for (int y = 0; y < t; ++y)
        for (int x = 0; x < t; ++x) {
            int r = 0, g = 0, b = 0;
            for (int sy = 0; sy < SS; ++sy)
                for (int sx = 0; sx < SS; ++sx) {
                    // Row y * SS + sy and column x * SS + sx pick one of the SS x SS samples that
                    // make up the tile pixel (x, y).
                    const Rgb& p = cv.px[size_t(y * SS + sy) * size_t(cv.Hi()) + size_t(x * SS + sx)];
                    r += p.r;
                    g += p.g;
                    b += p.b;
                }
            const int n = SS * SS;
            // Adding half the divisor rounds to the nearest value instead of down. One white
            // sample among fifteen black ones gives (255 + 8) / 16 = 16.
            strip[size_t(oy + y) * size_t(stripWidth) + size_t(ox + x)] = {(r + n / 2) / n, (g + n / 2) / n,
                                                                           (b + n / 2) / n};
        }
}

// Draws all forty tiles of one style and size and reports the strip's dimensions through width and
// height. Each tile gets a fresh canvas, so nothing carries over from its neighbour.
std::vector<Rgb> DrawStrip(const StyleDescription& st, int t, int& width, int& height) {
    width = 10 * t;
    height = 4 * t;
    std::vector<Rgb> strip(size_t(width) * size_t(height), Hex(0x000000));
    const TileDrawer drawer{st, t};
    for (int n = 0; n <= 29; ++n) {
        Canvas cv(t);
        drawer.OpenTile(cv, n);
        // The number gives its place directly: 27 goes to column 7 of row 2, and 29 fills the last
        // place of that row.
        Downsample(cv, strip, width, (n % 10) * t, (n / 10) * t);
    }
    // Row 3: closed, closed lit, shown bomb, exploded, exploded lit, ?, ? lit,
    // flag, flag lit, shown bomb lit.
    const int marks[10] = {0, 0, -1, 1, 1, 2, 2, 3, 3, -1};
    for (int col = 0; col < 10; ++col) {
        Canvas cv(t);
        const bool lit = col == 1 || col == 4 || col == 6 || col == 8 || col == SHOWN_BOMB_LIT_COLUMN;
        // The -1 entries of marks stand for these two columns and must not reach Mark, which would
        // index its glyph tables with them. If the column constants change, the marks array and
        // the lit test above have to change along with them.
        if (col == SHOWN_BOMB_COLUMN || col == SHOWN_BOMB_LIT_COLUMN)
            drawer.ShownBomb(cv, lit);
        else
            drawer.Mark(cv, marks[col], lit);
        Downsample(cv, strip, width, col * t, 3 * t);
    }
    return strip;
}

// BMP numbers are stored low byte first. Writing byte by byte gives that order whatever the byte
// order of the machine.
void Put16(std::string& s, uint32_t v) {
    s += char(v & 0xFF);
    s += char(v >> 8 & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

std::string EncodeBmp(const std::vector<Rgb>& px, int width, int height) {
    // A BMP row must fill a multiple of four bytes. Adding 3 and clearing the two lowest bits
    // rounds up: a width of 50 needs 150 bytes and is stored in 152.
    const uint32_t rowBytes = (uint32_t(width) * 3 + 3) & ~3u;
    const uint32_t dataSize = rowBytes * uint32_t(height);
    std::string s;
    s += "BM";
    // The total file size: 14 bytes of file header and 40 of info header, followed by the padded
    // rows. The same 54 is written again below as the offset where the pixels begin.
    Put32(s, 54 + dataSize);
    Put32(s, 0);
    Put32(s, 54);
    Put32(s, 40);
    Put32(s, uint32_t(width));
    Put32(s, uint32_t(height));  // positive: bottom-up rows
    // One colour plane, then 24 bits per pixel; both are 16-bit fields, and writing either as 32
    // bits would shift the rest of the header.
    Put16(s, 1);
    Put16(s, 24);
    Put32(s, 0);  // uncompressed
    Put32(s, dataSize);
    Put32(s, 2835);
    Put32(s, 2835);
    Put32(s, 0);
    Put32(s, 0);
    for (int y = height - 1; y >= 0; --y) {
        // Padding is counted from the start of this row, because s already holds the header and
        // the rows written before.
        const size_t start = s.size();
        for (int x = 0; x < width; ++x) {
            const Rgb& p = px[size_t(y) * size_t(width) + size_t(x)];
            // A 24-bit BMP stores blue first and red last, the reverse of the order in Rgb.
            s += char(p.b);
            s += char(p.g);
            s += char(p.r);
        }
        while (s.size() - start < rowBytes) s += char(0);
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    // Every style of the table needs its art, and art no style uses is a
    // name misspelt on one side.
    for (const StyleDescription& st : Styles()) {
        // Converting one side to std::string makes the comparison go by content; two plain char
        // pointers would be compared as addresses.
        if (std::none_of(tileStyleInfo.begin(), tileStyleInfo.end(),
                         [&](const TileStyleInfo& row) { return std::string(row.namePart) == st.name; })) {
            std::fprintf(stderr, "the art of %s belongs to no tile style\n", st.name);
            return 1;
        }
    }
    std::error_code ec;
    // The error code form does not throw. The result is not looked at here: if the folder could
    // not be made, opening the first strip fails and ends the program below.
    std::filesystem::create_directories(out, ec);
    for (TileStyle style = 0; style < TILE_STYLE_COUNT; ++style) {
        const char* namePart = tileStyleInfo[std::size_t(style)].namePart;
        const auto art = std::find_if(Styles().begin(), Styles().end(),
                                      [&](const StyleDescription& st) { return std::string(st.name) == namePart; });
        // The loop before caught art without a style; this catches a style without art, and must
        // come before art is dereferenced. Strips of earlier styles have been written by then and
        // stay in the folder.
        if (art == Styles().end()) {
            std::fprintf(stderr, "the tile style %s has no art\n", namePart);
            return 1;
        }
        for (TileSizeChoice choice = 0; choice < TILE_STRIP_COUNT; ++choice) {
            int w = 0, h = 0;
            const std::vector<Rgb> strip = DrawStrip(*art, tileSizeTable[std::size_t(choice)].tileSize, w, h);
            const std::string name = TileResourceName(style, choice) + ".bmp";
            std::ofstream file(out / name, std::ios::binary | std::ios::trunc);
            file << EncodeBmp(strip, w, h);
            // A failed open leaves the stream in its failed state and the output operator does not
            // clear it, so this single test covers both opening and writing.
            if (!file) {
                std::fprintf(stderr, "cannot write %s\n", (out / name).string().c_str());
                return 1;
            }
        }
    }
    return 0;
}
