// The player's options, kept in config/settings.cfg between runs.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

#include "persist/file_io.h"
#include "view/tile_table.h"

// True when no settings file could be read or the file says so.
extern bool firstLaunch;

// The options the file stores, in file order, with their defaults and
// ranges; a new option goes into extra_options.h, never into this file. The table is the one description of them:
// loading, saving, the commands and the check marks all go through it. Exactly one of flag and number is set.
struct StoredOption {
    const char* name;
    bool* flag;
    int32_t* number;
    int32_t defaultValue;
    int32_t minValue;
    int32_t maxValue;
};
// Levels of 0 ... 9 dimensions have a stored tile size each.
constexpr int STORED_TILE_CHOICES = 10;
enum StoredOptionIndex {
    OPTION_HIGHLIGHT_POSSIBLE_BOMBS,
    OPTION_SHOW_FRAMES_2D,
    OPTION_SHOW_FRAMES_4D,
    OPTION_SHOW_FRAMES_6D,
    OPTION_SHOW_FRAMES_8D,
    OPTION_LANGUAGE,
    OPTION_FIRST_LAUNCH,
    OPTION_TILE_STYLE,
    OPTION_TILE_CHOICE_0,  // ... OPTION_TILE_CHOICE_0 + 9: tileChoiceByDims[0 ... 9]
    STORED_OPTION_COUNT = OPTION_TILE_CHOICE_0 + STORED_TILE_CHOICES,
};
extern const std::array<StoredOption, STORED_OPTION_COUNT> storedOptions;

// The largest tile size choice the file holds (32 pixels): an older copy
// resets a larger one. A size above it is kept in the extension file, and
// the file holds this one in its place.
constexpr int32_t LARGEST_FILED_TILE_CHOICE = TILE_STRIP_COUNT - 1;
// After LoadSettings and LoadExtraOptions: the sizes above the largest the
// file holds, where the file still holds that largest one (an older copy
// that changed the size wins).
void TakeLargeTileSizes();

// tileChoiceByDims[10] has no place in the file: this value without a
// file, 0 at every start that read one.
constexpr int32_t TILE_CHOICE_10D_DEFAULT = 1;
constexpr int32_t TILE_CHOICE_10D_AFTER_FILE = 0;

// Current value of a stored option as a number (booleans as 0 or 1).
int32_t OptionValue(int index);
// Sets a stored option; a boolean takes any non-zero number as true, a number
// outside its range becomes the option's default.
void SetOptionValue(int index, int64_t value);
// Every stored option and tileChoiceByDims[10] at their defaults: the values
// of a start without settings file.
void SetDefaultOptions();

std::filesystem::path SettingsPath();
// Where a settings file refused as a whole is kept before it is replaced.
std::filesystem::path RefusedSettingsPath();
// Reads the numbers of a settings file in order, after a byte-order mark.
// Each token is one value: a bad one (out of range, not a number) or a
// missing one gets its own option's default, except firstLaunch, which only
// the file's own non-zero value turns on. tileChoiceByDims[10] becomes 0.
// False for a file without a single number, refused as a whole: then every
// option is at its default as without a file.
bool ParseSettings(std::istream& in);
// The file's three lines, LF line ends; line 3 ends with a blank.
std::string FormatSettings();
// What SaveSettings would write into both files now.
std::string FormatStoredOptions();
// Reads the file, or sets the defaults without one. Writes nothing: a file
// refused as a whole is kept aside only when SaveSettings replaces it, and
// one that is there but cannot be read is never replaced. The caller reports
// Unreadable once the texts are loaded.
ReadOutcome LoadSettings();
// Silent when the file cannot be written. The values the file has no place
// for (extra_options.h) are written with it.
void SaveSettings();
