/*
 * Keeps the player's options as a short text of numbers. storedOptions ties each position in that
 * text to a variable, and ParseSettings and FormatSettings both walk the table in its order.
 * LoadSettings fills the variables and records in settingsWriteBack how the read went;
 * SaveSettings passes that record on when it writes. Tile sizes too large for this text travel in
 * the extra options, so TakeLargeTileSizes needs both the settings and the extra options loaded
 * first.
 */
#include "persist/settings.h"

#include <algorithm>
#include <fstream>
#include <istream>
#include <sstream>
#include <string>

#include "common/game_folder.h"
#include "common/line_reader.h"
#include "common/number_reader.h"
#include "common/text_table.h"
#include "persist/extra_options.h"
#include "persist/file_io.h"
#include "view/board_view.h"
#include "view/layout.h"
#include "view/tiles.h"
#include "view/view_state.h"

bool firstLaunch = true;

namespace {

// Flags branch off before the range checks in SetOptionValue and FiledValue, so these limits only
// fill the row.
constexpr int32_t FLAG_MIN = INT32_MIN;
constexpr int32_t FLAG_MAX = INT32_MAX;
// Three short lines; a larger file is not one of ours.
constexpr std::uintmax_t MAX_SETTINGS_BYTES = 64 * 1024;

WriteBackRule settingsWriteBack;

// The default of 1 means SetDefaultOptions turns every flag on, firstLaunch included.
constexpr StoredOption Flag(const char* name, bool* flag) { return {name, flag, nullptr, 1, FLAG_MIN, FLAG_MAX}; }
// The file holds only the sizes with a strip of their own, all an older copy
// reads; a larger size is written as the largest of those, and the
// extension file names it.
constexpr StoredOption TileChoice(const char* name, int index, int32_t defaultValue) {
    return {name,         nullptr, &theView.tileChoiceByDims[static_cast<std::size_t>(index)],
            defaultValue, 0,       LARGEST_FILED_TILE_CHOICE};
}

// The value as the file holds it: within the option's range.
int32_t FiledValue(int index) {
    // Clamping changes only the written number, not the option in force. Without it, a choice
    // above maxValue would come back from the file as the default, not as the nearest size.
    const StoredOption& option = storedOptions[static_cast<std::size_t>(index)];
    return option.flag != nullptr ? OptionValue(index)
                                  : std::clamp(OptionValue(index), option.minValue, option.maxValue);
}

}  // namespace

// The row order is the file format: a value is known only by its position, so a row moved or
// inserted would make existing files load into the wrong options. The OPTION_ constants must
// follow the same order.
const std::array<StoredOption, STORED_OPTION_COUNT> storedOptions{{
    Flag("highlightPossibleBombs", &highlightPossibleBombs),
    Flag("showFrames2D", &showFrames2D),
    Flag("showFrames4D", &showFrames4D),
    Flag("showFrames6D", &showFrames6D),
    Flag("showFrames8D", &showFrames8D),
    {"language", nullptr, &language, 0, 0, LANGUAGE_COUNT - 1},
    Flag("firstLaunch", &firstLaunch),
    {"tileStyle", nullptr, &tileStyle, DEFAULT_TILE_STYLE, 0, TILE_STYLE_COUNT - 1},
    TileChoice("tileChoiceByDims[0]", 0, 0),
    TileChoice("tileChoiceByDims[1]", 1, 4),
    TileChoice("tileChoiceByDims[2]", 2, 4),
    TileChoice("tileChoiceByDims[3]", 3, 4),
    TileChoice("tileChoiceByDims[4]", 4, 4),
    TileChoice("tileChoiceByDims[5]", 5, 3),
    TileChoice("tileChoiceByDims[6]", 6, 3),
    TileChoice("tileChoiceByDims[7]", 7, 2),
    TileChoice("tileChoiceByDims[8]", 8, 2),
    TileChoice("tileChoiceByDims[9]", 9, 1),
}};

int32_t OptionValue(int index) {
    const StoredOption& option = storedOptions[static_cast<std::size_t>(index)];
    return option.flag != nullptr ? (*option.flag ? 1 : 0) : *option.number;
}

// The value stays 64 bits wide until it has passed the range check; cast first, 4294967297 would
// become 1 and be accepted. A number out of range becomes the default, not the nearest limit,
// while a flag takes any nonzero value as true.
void SetOptionValue(int index, int64_t value) {
    const StoredOption& option = storedOptions[static_cast<std::size_t>(index)];
    if (option.flag != nullptr) {
        *option.flag = value != 0;
        return;
    }
    const bool inRange = value >= option.minValue && value <= option.maxValue;
    *option.number = inRange ? static_cast<int32_t>(value) : option.defaultValue;
}

void SetDefaultOptions() {
    for (int i = 0; i < STORED_OPTION_COUNT; ++i)
        SetOptionValue(i, storedOptions[static_cast<std::size_t>(i)].defaultValue);
    // This entry has no row in storedOptions, so the loop above does not reach it.
    theView.tileChoiceByDims[10] = TILE_CHOICE_10D_DEFAULT;
}

std::filesystem::path SettingsPath() { return PlayerFolder() / "config" / "settings.cfg"; }

bool ParseSettings(std::istream& in) {
    // An editor's byte-order mark is not part of the first number.
    SkipByteOrderMark(in);
    bool anyNumber = false;
    for (int i = 0; i < STORED_OPTION_COUNT; ++i) {
        // A file was read, so only its own word starts a first launch.
        const int32_t defaultValue =
            i == OPTION_FIRST_LAUNCH ? 0 : storedOptions[static_cast<std::size_t>(i)].defaultValue;
        int64_t value = 0;
        const TokenResult token = ReadNumberToken(in, value);
        // Each token is one value, so a bad one costs only its own option.
        if (token == TokenResult::Number) {
            anyNumber = true;
            SetOptionValue(i, value);
        } else {
            SetOptionValue(i, defaultValue);
        }
    }
    theView.tileChoiceByDims[10] = TILE_CHOICE_10D_AFTER_FILE;
    // By now the loop has set firstLaunch to false, so the full defaults must be applied again to
    // make it true.
    if (!anyNumber) {
        SetDefaultOptions();
        return false;
    }
    return true;
}

std::string FormatSettings() {
    std::string out;
    // With the default options this line reads 1 1 1 1 1 0 1: five flags, the language, then
    // firstLaunch.
    for (int i = OPTION_HIGHLIGHT_POSSIBLE_BOMBS; i <= OPTION_FIRST_LAUNCH; ++i) {
        if (i > 0) out.push_back(' ');
        out += std::to_string(FiledValue(i));
    }
    out += '\n';
    out += std::to_string(FiledValue(OPTION_TILE_STYLE));
    out += '\n';
    for (int i = OPTION_TILE_CHOICE_0; i < STORED_OPTION_COUNT; ++i) {
        out += std::to_string(FiledValue(i));
        out.push_back(' ');
    }
    out += '\n';
    return out;
}

std::filesystem::path RefusedSettingsPath() { return PlayerFolder() / "config" / "settings.cfg.bad"; }

// The result tells only how the read went: a file without a single number still returns Read, with
// the defaults in force.
ReadOutcome LoadSettings() {
    std::string bytes;
    const ReadOutcome outcome = ReadWholeFile(SettingsPath(), bytes, MAX_SETTINGS_BYTES);
    bool refused = true;
    if (outcome == ReadOutcome::Read) {
        // The stream holds its own copy, so bytes is still whole when it is moved into
        // TakeReadOutcome.
        std::istringstream in(bytes);
        refused = !ParseSettings(in);
    } else {
        SetDefaultOptions();
    }
    TakeReadOutcome(outcome, refused, std::move(bytes), settingsWriteBack);
    return outcome;
}

namespace {

// Relies on the large-size options being numbered consecutively by dims.
ExtraOption LargeTileSizeOption(int dims) { return ExtraOption(EXTRA_LARGE_TILE_SIZE_0 + dims); }

// The extension file's rows of the large tile sizes from the choices in force.
void StoreLargeTileSizes() {
    for (int dims = 0; dims < STORED_TILE_CHOICES; ++dims) {
        const TileSizeChoice choice = theView.tileChoiceByDims[size_t(dims)];
        // Stores the size in pixels, not the index. Writing 0 for a choice the settings file can
        // hold clears a larger size left from before.
        SetExtraNumber(LargeTileSizeOption(dims), choice > LARGEST_FILED_TILE_CHOICE && choice < TILE_SIZE_COUNT
                                                      ? tileSizeTable[size_t(choice)].tileSize
                                                      : 0);
    }
}

}  // namespace

void TakeLargeTileSizes() {
    for (int dims = 0; dims < STORED_TILE_CHOICES; ++dims) {
        // An older copy that changed the size wrote another one here.
        if (theView.tileChoiceByDims[size_t(dims)] != LARGEST_FILED_TILE_CHOICE) continue;
        // A choice one above LARGEST_FILED_TILE_CHOICE is filed as that limit, and its pixels
        // found here raise it again. Pixels that match no larger entry leave the choice as it was
        // filed.
        const int32_t pixels = ExtraNumber(LargeTileSizeOption(dims));
        for (TileSizeChoice choice = LARGEST_FILED_TILE_CHOICE + 1; choice < TILE_SIZE_COUNT; ++choice)
            if (tileSizeTable[size_t(choice)].tileSize == pixels) theView.tileChoiceByDims[size_t(dims)] = choice;
    }
}

std::string FormatStoredOptions() {
    StoreLargeTileSizes();
    return FormatSettings() + FormatExtraOptions(CurrentExtraOptions());
}

void SaveSettings() {
    // Must come before SaveExtraOptions, or the extension file would keep the sizes of an earlier
    // call.
    StoreLargeTileSizes();
    WriteBackPlayerFile(SettingsPath(), RefusedSettingsPath(), FormatSettings(), PlayerFolder(), settingsWriteBack);
    SaveExtraOptions();
}
