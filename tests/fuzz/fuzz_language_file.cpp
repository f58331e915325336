// The language file reader on arbitrary bytes: entries stay within their
// byte limit and keep no line end, and an entry the format check lets
// through is safe to format with integers.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "common/text_table.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    TextTable table;
    const int entries = ReadTextEntries(in, table);
    FUZZ_CHECK(entries >= 0 && entries <= TEXT_COUNT);
    for (const std::string& text : table) {
        FUZZ_CHECK(text.size() <= MAX_TEXT_BYTES);
        FUZZ_CHECK(text.find('\n') == std::string::npos);
    }
    // Every entry in turn as each of the format texts.
    for (const FormatText& format : formatTexts) {
        for (int i = 0; i < entries; ++i) {
            const std::string& text = table[static_cast<std::size_t>(i)];
            if (!IsIntFormat(text, format.intCount)) continue;
            char buffer[256];
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat-nonliteral"
#pragma clang diagnostic ignored "-Wformat-security"
            std::snprintf(buffer, sizeof buffer, text.c_str(), 1, 2, 3);
#pragma clang diagnostic pop
        }
    }
    return 0;
}
