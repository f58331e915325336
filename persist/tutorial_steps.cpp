#include "persist/tutorial_steps.h"

#include <fstream>
#include <istream>

#include "common/game_folder.h"
#include "common/number_reader.h"
#include "common/text_table.h"
#include "field/hooks.h"
#include "persist/file_io.h"
#include "persist/startup.h"

std::array<bool, TUTORIAL_STEPS> hasPosition{};
std::array<bool, TUTORIAL_STEPS> nextEnabled{};

namespace {


}  // namespace

std::filesystem::path TutorialStepsPath() { return gameDirectory / "tutorial/settings.cfg"; }

void ParseTutorialSteps(std::istream& in) {
    hasPosition.fill(false);
    nextEnabled.fill(false);
    for (int step = 0; step < TUTORIAL_STEPS; ++step) {
        const auto i = static_cast<std::size_t>(step);
        int64_t value = 0;
        if (ReadNumberToken(in, value) != TokenResult::Number) return;
        hasPosition[i] = value != 0;
        if (ReadNumberToken(in, value) != TokenResult::Number) return;
        nextEnabled[i] = value != 0;
    }
}

void ReadTutorialSteps() {
    std::ifstream in;
    if (OpenForReading(TutorialStepsPath(), in) != ReadOutcome::Read) {
        gameHooks.showTextMessage(GetText(TEXT_NO_STEP_TABLE));
        EndProgramAtStartup(1);
    }
    ParseTutorialSteps(in);
}
