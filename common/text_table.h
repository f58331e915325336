// The interface texts of the current language (TEXT_COUNT of them), read from
// texts/strings_<Language>.txt in the game folder. Texts are UTF-8 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "common/text_ids.h"

using TextTable = std::array<std::string, TEXT_COUNT>;

// Every language the game speaks, once. Its position is the Language number
// the settings store (0 English, 1 Russian, 2 German, 3 French).
struct LanguageRow {
    const char* fileName;  // texts/strings_<fileName>.txt
    const char* isoCode;   // ISO 639-1, for the toolkit's own words
    // Its English name and, for the others, its own: the same words in every
    // language, so a player who switched by mistake still finds theirs. The
    // Language menu and the first launch's buttons show it.
    const char* caption;
};
inline constexpr std::array<LanguageRow, 4> languageTable{{
    {"English", "en", "English"},
    {"Russian", "ru", "Russian (Русский)"},
    {"German", "de", "German (Deutsch)"},
    {"French", "fr", "French (Français)"},
}};
using Language = int32_t;
constexpr int LANGUAGE_COUNT = int(languageTable.size());
extern Language language;
// The row of a language; English for a number outside the table.
const LanguageRow& LanguageOf(Language lang);

// The entry, or an empty string for an id outside 0 ... TEXT_COUNT - 1.
const std::string& GetText(TextId id);
// How loading the texts went.
enum class TextsLoaded {
    Chosen,     // the current language's file was read
    English,    // it could not be; the English file was read instead
    KeptInUse,  // neither could: the texts in use and their language stay,
                // so the game in play is not lost
    None,       // neither could, and no texts were ever loaded (start-up):
                // the program cannot say anything in any language
};
// Stores the language and loads its texts. A value outside the table (a
// hand-edited settings file) is taken as English.
TextsLoaded SetLanguage(Language newLanguage);
TextsLoaded LoadTextTable();
// What the player is told when no texts could be loaded: in English, since
// no table exists, naming the English file.
std::string NoTextsNotice();

// The text, a blank line and the path: a notice about one file.
std::string TextWithPath(TextId id, const std::filesystem::path& path);

// gameDirectory + "texts/strings_" + name + ".txt".
std::filesystem::path LanguageFilePath(Language lang);

// A line keeps at most this many bytes (cut at a character boundary), so a
// hostile file cannot make one entry arbitrarily large.
constexpr std::size_t MAX_TEXT_BYTES = 4096;
// Fills table from a language file: text after the first "#" is dropped,
// empty lines are skipped, every other line is the next entry, reading stops
// after TEXT_COUNT entries. Entries not in the file are left as they are. Returns
// the number of entries read.
int ReadTextEntries(std::istream& in, TextTable& table);

// Texts that are used as printf formats with int arguments. A file's entry
// must carry exactly these conversions, or the English text is used.
struct FormatText {
    TextId id;
    int intCount;
    const char* english;
};
extern const std::array<FormatText, 7> formatTexts;
// True when text has exactly intCount conversions, each %d or %i with
// optional flags, digit width and digit precision, and nothing else that
// printf would read ("%%" is allowed).
bool IsIntFormat(std::string_view text, int intCount);
