#include "common/text_table.h"

#include <fstream>
#include <iostream>
#include <istream>

#include "common/game_folder.h"
#include "common/line_reader.h"

Language language = 0;

const LanguageRow& LanguageOf(Language lang) {
    return languageTable[static_cast<std::size_t>(lang >= 0 && lang < LANGUAGE_COUNT ? lang : 0)];
}

// The English wording of the format texts doubles as the safe replacement
// for an entry that a player's edit has broken.
const std::array<FormatText, 7> formatTexts{{
    {TEXT_PROGRESS, 2, "Generating: bombs %d, attempt %d"},
    {TEXT_CUSTOM_DIMENSION_ROW, 1, "Dimension %d:"},
    {TEXT_TOO_MANY_CELLS, 1, "Too many cells: the limit is %d."},
    {TEXT_SIZE_TOO_SMALL, 1, "A dimension cannot be smaller than %d."},
    {TEXT_RESULT, 3, "Bombs left unexploded: %d of %d (%d%%)"},
    {TEXT_STEP_OF, 2, "Step %d of %d"},
    {TEXT_CUSTOM_CELL_COUNT, 2, "Cells: %d of at most %d."},
}};

namespace {

constexpr const char* NO_TEXTS_NOTICE =
    "Kalventis cannot start: its English text file is missing or cannot be read:\n\n";

TextTable textTable;
const std::string noText;
// Set once a file has filled the table; from then on a failed load keeps
// the texts (and language) in use instead of ending the program.
bool textsLoaded = false;
Language loadedLanguage = 0;

void UseEnglishFormatsWhereBroken(const std::filesystem::path& path, int entriesRead) {
    for (const FormatText& format : formatTexts) {
        // An entry the file does not reach stays empty, like every other.
        if (format.id >= entriesRead) continue;
        std::string& text = textTable[static_cast<std::size_t>(format.id)];
        if (IsIntFormat(text, format.intCount)) continue;
        std::cerr << "Text " << format.id << " in " << path.string() << " must hold exactly " << format.intCount
                  << " integer conversion(s); using the English text" << std::endl;
        text = format.english;
    }
}

bool ReadFile(const std::filesystem::path& path) {
    // Only a plain file: a directory, a device such as /dev/zero or a pipe
    // in its place would read as empty, endlessly or never.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) return false;
    textTable.fill(std::string());
    // A byte-order mark from an editor is not part of the program's name.
    SkipByteOrderMark(file);
    const int entries = ReadTextEntries(file, textTable);
    UseEnglishFormatsWhereBroken(path, entries);
    return true;
}

}  // namespace

const std::string& GetText(TextId id) {
    if (id < 0 || id >= TEXT_COUNT) return noText;
    return textTable[static_cast<std::size_t>(id)];
}

TextsLoaded SetLanguage(Language newLanguage) {
    language = (newLanguage >= 0 && newLanguage < LANGUAGE_COUNT) ? newLanguage : 0;
    return LoadTextTable();
}

std::filesystem::path LanguageFilePath(Language lang) {
    return gameDirectory / "texts" / (std::string("strings_") + LanguageOf(lang).fileName + ".txt");
}

int ReadTextEntries(std::istream& in, TextTable& table) {
    int count = 0;
    std::string line;
    while (count < TEXT_COUNT && ReadLine(in, line, MAX_TEXT_BYTES)) {
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        if (line.empty()) continue;
        table[static_cast<std::size_t>(count)] = line;
        ++count;
    }
    return count;
}

std::string TextWithPath(TextId id, const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return GetText(id) + "\n\n" + std::string(name.begin(), name.end());
}

std::string NoTextsNotice() { return NO_TEXTS_NOTICE + LanguageFilePath(0).string(); }

TextsLoaded LoadTextTable() {
    if (language < 0 || language >= LANGUAGE_COUNT) language = 0;
    const std::filesystem::path path = LanguageFilePath(language);
    if (ReadFile(path)) {
        textsLoaded = true;
        loadedLanguage = language;
        return TextsLoaded::Chosen;
    }
    std::cerr << "Can't open " << path.string() << "... Loading default language" << std::endl;
    // The fallback lives in the game folder too: the file dialogs move the
    // current directory elsewhere.
    const std::filesystem::path english = LanguageFilePath(0);
    if (ReadFile(english)) {
        language = 0;
        textsLoaded = true;
        loadedLanguage = 0;
        return TextsLoaded::English;
    }
    if (!textsLoaded) {
        std::cerr << "Can't open " << english.string() << "... Exiting program!" << std::endl;
        return TextsLoaded::None;
    }
    std::cerr << "Can't open " << english.string() << "... Keeping the texts in use" << std::endl;
    language = loadedLanguage;
    return TextsLoaded::KeptInUse;
}

namespace {
// Width and precision of up to three digits: a larger one only pads, and a
// huge one makes printf fail or churn.
bool SkipSmallNumber(std::string_view text, std::size_t& i) {
    int digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++digits;
    }
    return digits <= 3;
}
}  // namespace

bool IsIntFormat(std::string_view text, int intCount) {
    int found = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        ++i;
        if (i < text.size() && text[i] == '%') continue;
        while (i < text.size() && (text[i] == '-' || text[i] == '+' || text[i] == ' ' || text[i] == '0')) ++i;
        if (!SkipSmallNumber(text, i)) return false;
        if (i < text.size() && text[i] == '.') {
            ++i;
            if (!SkipSmallNumber(text, i)) return false;
        }
        // Anything else here ('*', '$', a length modifier, another
        // conversion, or the end of the text) would make printf read or
        // write something other than one int.
        if (i >= text.size() || (text[i] != 'd' && text[i] != 'i')) return false;
        ++found;
    }
    return found == intCount;
}
