// The settings reader on arbitrary bytes: every option ends up in its range,
// and the file it would write reads back to the same options.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_check.h"
#include "persist/settings.h"
#include "view/board_view.h"
#include "view/layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    ParseSettings(in);
    std::array<int32_t, STORED_OPTION_COUNT> values{};
    for (int i = 0; i < STORED_OPTION_COUNT; ++i) {
        const StoredOption& option = storedOptions[static_cast<std::size_t>(i)];
        values[static_cast<std::size_t>(i)] = OptionValue(i);
        if (option.number != nullptr) {
            FUZZ_CHECK(*option.number >= option.minValue && *option.number <= option.maxValue);
        }
    }
    FUZZ_CHECK(theView.tileChoiceByDims[10] >= 0 && theView.tileChoiceByDims[10] < TILE_SIZE_COUNT);

    std::istringstream written(FormatSettings());
    ParseSettings(written);
    for (int i = 0; i < STORED_OPTION_COUNT; ++i) FUZZ_CHECK(OptionValue(i) == values[static_cast<std::size_t>(i)]);
    return 0;
}
