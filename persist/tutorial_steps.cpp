/*
 * Fills three parallel arrays, indexed by tutorial step, from a text file in the game folder.
 * Parsing clears them first and stops at the first line it cannot use, so the steps after it keep
 * false and 0.
 */
#include "persist/tutorial_steps.h"

#include <fstream>
#include <istream>
#include <sstream>
#include <string>

#include "common/game_folder.h"
#include "common/line_reader.h"
#include "common/number_reader.h"
#include "common/text_table.h"
#include "persist/file_io.h"

std::array<bool, TUTORIAL_STEPS> hasPosition{};
std::array<bool, TUTORIAL_STEPS> nextEnabled{};
std::array<TutorialStepFlags, TUTORIAL_STEPS> stepFlags{};

namespace {

// A step's line is three short numbers; anything longer is cut.
constexpr std::size_t STEP_LINE_BYTES = 256;

}  // namespace

std::filesystem::path TutorialStepsPath() { return gameDirectory / "tutorial" / "settings.cfg"; }

void ParseTutorialSteps(std::istream& in) {
    hasPosition.fill(false);
    nextEnabled.fill(false);
    stepFlags.fill(0);
    std::string line;
    for (int step = 0; step < TUTORIAL_STEPS; ++step) {
        do {
            if (!ReadLine(in, line, STEP_LINE_BYTES)) return;
        } while (IsBlankLine(line));
        // A stream of its own for each line, so a missing number is not taken from the next step's
        // line.
        std::istringstream numbers(line);
        const auto i = static_cast<std::size_t>(step);
        int64_t value = 0;
        if (ReadNumberToken(numbers, value) != TokenResult::Number) return;
        hasPosition[i] = value != 0;
        if (ReadNumberToken(numbers, value) != TokenResult::Number) return;
        nextEnabled[i] = value != 0;
        const TokenResult flags = ReadNumberToken(numbers, value);
        // A missing third number is fine, but text in its place ends the reading; this step keeps
        // its first two values.
        if (flags == TokenResult::NotNumber) return;
        // For example, 18 is 16 + 2: the unknown 16 is dropped and STEP_CHORD_TRY remains.
        if (flags == TokenResult::Number && value > 0) stepFlags[i] = TutorialStepFlags(value & STEP_KNOWN_FLAGS);
    }
}

bool ReadTutorialSteps() {
    std::ifstream in;
    if (OpenForReading(TutorialStepsPath(), in) != ReadOutcome::Read) return false;
    ParseTutorialSteps(in);
    return true;
}
