// The tutorial step table reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_check.h"
#include "persist/tutorial_steps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    ParseTutorialSteps(in);
    // Only the pairs the input holds can be set.
    std::size_t set = 0;
    for (int step = 0; step < TUTORIAL_STEPS; ++step) {
        set += hasPosition[static_cast<std::size_t>(step)] + nextEnabled[static_cast<std::size_t>(step)];
    }
    FUZZ_CHECK(set <= size);
    return 0;
}
