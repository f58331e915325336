// The high-score reader on arbitrary bytes: names stay within six
// characters on one line, and the file it would write reads back the same.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_check.h"
#include "persist/high_scores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    ParseHighScores(in);
    for (const auto& level : highScores) {
        for (const HighScorePlace& place : level) {
            FUZZ_CHECK(place.name.size() <= 4 * HIGH_SCORE_NAME_CHARS);
            FUZZ_CHECK(place.name.find('\n') == std::string::npos);
            FUZZ_CHECK(CutPlayerName(place.name) == place.name);
        }
    }
    const HighScoreTable read = highScores;
    std::istringstream written(FormatHighScores());
    ParseHighScores(written);
    FUZZ_CHECK(highScores == read);
    return 0;
}
