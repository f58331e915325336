// The extra options' reader on arbitrary bytes: every value ends up as its
// row allows, and the file it would write reads back to the same values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/utf8.h"
#include "fuzz_check.h"
#include "persist/extra_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    ExtraOptions read;
    ParseExtraOptions(std::string_view(reinterpret_cast<const char*>(data), size), read);
    for (std::size_t i = 0; i < extraOptionRows.size(); ++i) {
        const ExtraOptionRow& row = extraOptionRows[i];
        if (row.kind == ExtraKind::Text) {
            const std::string& text = read.texts[i];
            FUZZ_CHECK(text.size() <= std::size_t(row.maxValue));
            FUZZ_CHECK(WholeUtf8Length(text) == text.size());
            for (const char c : text) FUZZ_CHECK(!IsControlCharacter(c));
        } else {
            FUZZ_CHECK(read.numbers[i] >= row.minValue && read.numbers[i] <= row.maxValue);
        }
    }

    const std::string written = FormatExtraOptions(read);
    ExtraOptions again;
    FUZZ_CHECK(ParseExtraOptions(written, again));
    FUZZ_CHECK(again.numbers == read.numbers);
    FUZZ_CHECK(again.texts == read.texts);
    FUZZ_CHECK(FormatExtraOptions(again) == written);
    return 0;
}
