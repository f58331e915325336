#include "persist/extra_options.h"

#include <cstddef>
#include <utility>

#include "common/game_folder.h"
#include "common/line_reader.h"
#include "common/number_reader.h"
#include "common/text_cursor.h"
#include "common/utf8.h"
#include "view/tile_table.h"
#include "view/view_state.h"

namespace {

// Two short values and what newer copies add; a larger file is not ours.
constexpr std::uintmax_t MAX_EXTRA_OPTIONS_BYTES = 64 * 1024;
// Longer lines cannot hold a value of ours; they are kept cut.
constexpr int32_t PLAYER_NAME_BYTES = 255;
constexpr int32_t FOLDER_BYTES = 4096;
// Twice the longest value: a longer line, cut by the reader, still holds
// more than its value may, and is refused instead of taken cut.
constexpr std::size_t MAX_EXTRA_LINE_BYTES = 2 * FOLDER_BYTES;

constexpr ExtraOptionRow Flag(const char* key, bool defaultValue, bool* viewFlag = nullptr) {
    return {key, ExtraKind::Flag, defaultValue ? 1 : 0, 0, 1, "", viewFlag};
}
constexpr ExtraOptionRow Text(const char* key, int32_t maxBytes) { return {key, ExtraKind::Text, 0, 0, maxBytes, ""}; }
constexpr ExtraOptionRow Number(const char* key, int32_t defaultValue, int32_t minValue, int32_t maxValue) {
    return {key, ExtraKind::Number, defaultValue, minValue, maxValue, ""};
}
constexpr ExtraOptionRow LargeTileSize(const char* key) { return Number(key, 0, 0, tileSizeTable.back().tileSize); }

// Far beyond any desktop of screens side by side; a window further out is
// on none of them.
constexpr int32_t DESKTOP_REACH = 1 << 20;

// What the file holds as far as this run knows: what was read, or what was
// last written. Nothing is written while the values format the same.
std::string bytesOnDisk;
WriteBackRule extraOptionsWriteBack;

const ExtraOptionRow* FindRow(std::string_view key, ExtraOption& option) {
    for (int i = 0; i < EXTRA_OPTION_COUNT; ++i) {
        if (key == extraOptionRows[std::size_t(i)].key) {
            option = ExtraOption(i);
            return &extraOptionRows[std::size_t(i)];
        }
    }
    return nullptr;
}

// One value's text into options; false when it is not one the row takes.
bool TakeValue(ExtraOption option, std::string_view value, ExtraOptions& options) {
    const ExtraOptionRow& row = extraOptionRows[std::size_t(option)];
    if (row.kind == ExtraKind::Text) {
        if (value.size() > std::size_t(row.maxValue) || HasControlCharacter(value) ||
            WholeUtf8Length(value) != value.size())
            return false;
        options.texts[std::size_t(option)] = std::string(value);
        return true;
    }
    TextCursor in(value);
    int64_t number = 0;
    if (!ReadNumber(in, row.minValue, row.maxValue, number)) return false;
    int64_t extra = 0;
    if (ReadNumberToken(in, extra) != TokenResult::End) return false;
    options.numbers[std::size_t(option)] = int32_t(number);
    return true;
}

std::string FormatValue(ExtraOption option, const ExtraOptions& options) {
    const ExtraOptionRow& row = extraOptionRows[std::size_t(option)];
    return row.kind == ExtraKind::Text ? options.texts[std::size_t(option)]
                                       : std::to_string(options.numbers[std::size_t(option)]);
}

bool IsDefault(ExtraOption option, const ExtraOptions& options) {
    const ExtraOptionRow& row = extraOptionRows[std::size_t(option)];
    return row.kind == ExtraKind::Text ? options.texts[std::size_t(option)] == row.defaultText
                                       : options.numbers[std::size_t(option)] == row.defaultValue;
}

const ExtraOptionRow& RowOf(ExtraOption option) { return extraOptionRows[std::size_t(option)]; }

// The view's copies of the current flags.
void UpdateViewFlags() {
    for (std::size_t i = 0; i < extraOptionRows.size(); ++i)
        if (bool* flag = extraOptionRows[i].viewFlag) *flag = CurrentExtraOptions().numbers[i] != 0;
}

}  // namespace

const std::array<ExtraOptionRow, EXTRA_OPTION_COUNT> extraOptionRows{{
    Flag("levels.no.guess", false),
    Text("player.last.name", PLAYER_NAME_BYTES),
    Text("files.last.folder", FOLDER_BYTES),
    Flag("view.highlight.whole.box", false, &highlightWholeBox),
    Flag("view.neighbourhood.lens", false, &neighbourhoodLens),
    LargeTileSize("view.tile.size.0d"),
    LargeTileSize("view.tile.size.1d"),
    LargeTileSize("view.tile.size.2d"),
    LargeTileSize("view.tile.size.3d"),
    LargeTileSize("view.tile.size.4d"),
    LargeTileSize("view.tile.size.5d"),
    LargeTileSize("view.tile.size.6d"),
    LargeTileSize("view.tile.size.7d"),
    LargeTileSize("view.tile.size.8d"),
    LargeTileSize("view.tile.size.9d"),
    Flag("window.placed", false),
    Number("window.x", 0, -DESKTOP_REACH, DESKTOP_REACH),
    Number("window.y", 0, -DESKTOP_REACH, DESKTOP_REACH),
}};

ExtraOptions::ExtraOptions() {
    for (std::size_t i = 0; i < extraOptionRows.size(); ++i) {
        numbers[i] = extraOptionRows[i].defaultValue;
        texts[i] = extraOptionRows[i].defaultText;
    }
}

ExtraOptions& CurrentExtraOptions() {
    static ExtraOptions current;
    return current;
}

bool ExtraFlag(ExtraOption option) { return ExtraNumber(option) != 0; }
int32_t ExtraNumber(ExtraOption option) { return CurrentExtraOptions().numbers[std::size_t(option)]; }
const std::string& ExtraText(ExtraOption option) { return CurrentExtraOptions().texts[std::size_t(option)]; }

void SetExtraFlag(ExtraOption option, bool value) { SetExtraNumber(option, value ? 1 : 0); }

void SetExtraNumber(ExtraOption option, int64_t value) {
    const ExtraOptionRow& row = RowOf(option);
    const bool inRange = value >= row.minValue && value <= row.maxValue;
    CurrentExtraOptions().numbers[std::size_t(option)] = inRange ? int32_t(value) : row.defaultValue;
    UpdateViewFlags();
}

void SetExtraText(ExtraOption option, std::string_view value) {
    const ExtraOptionRow& row = RowOf(option);
    std::string& text = CurrentExtraOptions().texts[std::size_t(option)];
    text = HasControlCharacter(value) ? std::string(row.defaultText) : CutUtf8(Trim(value), std::size_t(row.maxValue));
}

std::filesystem::path ExtraOptionsPath() { return PlayerFolder() / "config" / "extras.cfg"; }
std::filesystem::path RefusedExtraOptionsPath() { return PlayerFolder() / "config" / "extras.cfg.bad"; }

bool ParseExtraOptions(std::string_view text, ExtraOptions& options) {
    TextCursor in(text);
    bool allTaken = true;
    for (std::string line; ReadLine(in, line, MAX_EXTRA_LINE_BYTES);) {
        // An editor's byte-order mark, at the start of the file or of a file
        // pasted into it, is no part of a line.
        while (line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        // The reader takes one carriage return off a line's end; a line kept
        // as it is must lose all of them, or each rewrite would cut one more.
        while (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string_view content = Trim(line);
        const std::size_t equals = content.find('=');
        ExtraOption option{};
        if (content.empty() || content.front() == '#') {
            options.keptLines.push_back(line);
        } else if (equals == std::string_view::npos) {
            allTaken = false;
        } else if (FindRow(Trim(content.substr(0, equals)), option) == nullptr) {
            options.keptLines.push_back(line);  // a newer copy's value
        } else if (!TakeValue(option, Trim(content.substr(equals + 1)), options)) {
            allTaken = false;
        }
    }
    return allTaken;
}

std::string FormatExtraOptions(const ExtraOptions& options) {
    std::string out;
    for (int i = 0; i < EXTRA_OPTION_COUNT; ++i) {
        const auto option = ExtraOption(i);
        if (IsDefault(option, options)) continue;
        out += RowOf(option).key;
        out += " = ";
        out += FormatValue(option, options);
        out += '\n';
    }
    for (const std::string& line : options.keptLines) {
        out += line;
        out += '\n';
    }
    return out;
}

ReadOutcome LoadExtraOptions() {
    ExtraOptions& options = CurrentExtraOptions();
    options = ExtraOptions();
    std::string bytes;
    const ReadOutcome outcome = ReadWholeFile(ExtraOptionsPath(), bytes, MAX_EXTRA_OPTIONS_BYTES);
    const bool refused = outcome == ReadOutcome::Read && !ParseExtraOptions(bytes, options);
    // A file read whole is known; a refused one must be written over once
    // to be kept aside, so nothing counts as known then.
    bytesOnDisk = outcome == ReadOutcome::Read && !refused ? bytes : std::string();
    UpdateViewFlags();
    TakeReadOutcome(outcome, refused, std::move(bytes), extraOptionsWriteBack);
    return outcome;
}

void SaveExtraOptions() {
    const std::string bytes = FormatExtraOptions(CurrentExtraOptions());
    const bool refusedFile = extraOptionsWriteBack.keepAside;
    if (bytes == bytesOnDisk && !refusedFile) return;
    if (WriteBackPlayerFile(ExtraOptionsPath(), RefusedExtraOptionsPath(), bytes, PlayerFolder(),
                            extraOptionsWriteBack) == WriteOutcome::Written)
        bytesOnDisk = bytes;
}
