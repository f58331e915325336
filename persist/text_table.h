// The 224 interface texts of the current language, read from
// texts/strings_<Language>.txt in the game folder. Texts are UTF-8 bytes.
#pragma once

#include <cstdint>
#include <string>

using TextId = int32_t;
constexpr int TEXT_COUNT = 224;

using Language = int32_t;  // 0 English, 1 Russian, 2 German, 3 French
constexpr int LANGUAGE_COUNT = 4;
extern Language language;

// The entry, or an empty string for an id outside 0 ... 223.
const std::string& GetText(TextId id);
// Stores the language and loads its texts.
void SetLanguage(Language newLanguage);
// True when the current language's file was read, false after the English
// fallback.
bool LoadTextTable();
