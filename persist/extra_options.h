// The values an older copy of the game does not store: one "key = value"
// line each, UTF-8, in config/extras.cfg beside settings.cfg, whose three
// lines keep their exact format. Declaring a value takes one enumerator and
// one row of extraOptionRows; reading and writing it goes through the
// functions below, and the file follows.
//
// The file is read with the same care as the settings: a line that is not
// "key = value", or a value outside its row's range, costs only that value
// (it keeps its default, and the file as it was is kept aside as
// extras.cfg.bad before the first write over it); a file that is there but
// cannot be read is never replaced. Keys this copy does not know (a newer
// copy's), comments and blank lines are written back unchanged, so running
// an older copy loses nothing.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "persist/file_io.h"

enum ExtraOption : int {
    EXTRA_NO_GUESS_LEVELS,      // levels are dealt so that no guess is needed
    EXTRA_LAST_PLAYER_NAME,     // the name the Hall of Fame's name dialog offers
    EXTRA_LAST_GAME_FOLDER,     // the folder the save and open dialogs start in
    EXTRA_HIGHLIGHT_WHOLE_BOX,  // the hovered cell's whole box tinted in play
    EXTRA_NEIGHBOURHOOD_LENS,   // the hovered cell's box gathered in a panel beside it
    // EXTRA_LARGE_TILE_SIZE_0 ... _9: the tile size in pixels of levels of 0
    // ... 9 dimensions where it is one without a strip of its own (48, 64),
    // which settings.cfg cannot hold; 0 for none (settings.h).
    EXTRA_LARGE_TILE_SIZE_0,
    EXTRA_LARGE_TILE_SIZE_9 = EXTRA_LARGE_TILE_SIZE_0 + 9,
    EXTRA_WINDOW_PLACED,  // the main window's place below is kept
    EXTRA_WINDOW_X,       // the corner the desktop keeps the main window by,
    EXTRA_WINDOW_Y,       // as MainWindowPlace reads it
    EXTRA_OPTION_COUNT
};

enum class ExtraKind { Flag, Number, Text };

struct ExtraOptionRow {
    const char* key;  // as the file writes it: lower case words joined by dots
    ExtraKind kind;
    // Flag and Number: the default and the range, both ends included (a
    // flag's is 0 ... 1).
    // Text: maxValue is the most bytes a value keeps, and minValue is 0.
    int32_t defaultValue;
    int32_t minValue;
    int32_t maxValue;
    const char* defaultText;  // Text only
    // Flag only: the view's copy of the value, which every change of the
    // current value and every load keep equal to it (the view cannot read
    // this layer), or nullptr.
    bool* viewFlag = nullptr;
};
extern const std::array<ExtraOptionRow, EXTRA_OPTION_COUNT> extraOptionRows;

// The values in force and what the file held that this copy does not know.
struct ExtraOptions {
    std::array<int32_t, EXTRA_OPTION_COUNT> numbers{};
    std::array<std::string, EXTRA_OPTION_COUNT> texts;
    // Lines kept as they were, in the file's order.
    std::vector<std::string> keptLines;
    ExtraOptions();  // every value at its default, nothing kept
};

// The values the program runs with.
ExtraOptions& CurrentExtraOptions();

bool ExtraFlag(ExtraOption option);
int32_t ExtraNumber(ExtraOption option);
const std::string& ExtraText(ExtraOption option);
// A number outside the row's range becomes its default. A text longer than
// the row allows is cut at a character boundary; one with a line break or
// another control character becomes its default, since it could not be
// written back as one line.
void SetExtraFlag(ExtraOption option, bool value);
void SetExtraNumber(ExtraOption option, int64_t value);
void SetExtraText(ExtraOption option, std::string_view value);

std::filesystem::path ExtraOptionsPath();
std::filesystem::path RefusedExtraOptionsPath();
// Reads the lines of a file into options (which should start at the
// defaults). False when some line was refused; every other line has been
// taken all the same.
bool ParseExtraOptions(std::string_view text, ExtraOptions& options);
// Every value that differs from its default, in row order, then the kept
// lines; LF line ends. Empty when there is nothing to store.
std::string FormatExtraOptions(const ExtraOptions& options);
// Reads the file into the current values, or sets the defaults without
// one. Writes nothing; the caller reports Unreadable once the texts are
// loaded.
ReadOutcome LoadExtraOptions();
// Writes the current values when they differ from what the file holds as
// far as this run knows: a player who never changes one of them gets no
// file. Silent when the file cannot be written.
void SaveExtraOptions();
