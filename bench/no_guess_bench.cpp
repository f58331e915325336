// No-guess level generation as the game runs it (CreateLevel with the
// option on, the usual time limit): 50 levels of each preset from 2-D to
// 6-D and of the experimental 10-D level. The bombs of every fresh attempt
// come from a generator seeded per level, so each run deals the same first
// attempts; the bombs the generator moves come from the game's own random
// source. Ends with one line per level: the median and worst time of a
// level, how often the time limit was reached (no level found, the player
// asked whether an ordinary one will do), and the attempts dealt.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_levels.h"
#include "common/command_ids.h"
#include "field/hooks.h"
#include "field/level.h"

namespace {

constexpr int LEVELS = 50;

struct LevelRun {
    std::string name;
    const LevelSpec* spec;
    std::vector<double> milliseconds;  // one per level, in dealing order
    int limitReached = 0;
    int attempts = 0;
};

std::vector<LevelRun>& Runs() {
    static std::vector<LevelRun> runs = [] {
        std::vector<LevelRun> made;
        for (const LevelTableRow& row : presetLevels) made.push_back({LevelName(row), &row.spec, {}, 0, 0});
        for (const LevelTableRow& row : experimentalLevels)
            if (row.commandId == CMD_LEVEL_10D) made.push_back({LevelName(row), &row.spec, {}, 0, 0});
        return made;
    }();
    return runs;
}

std::mt19937 dealing;
int attemptsDealt = 0;
int limitQuestions = 0;

void SeededPlacement(LevelDraft& draft) {
    ++attemptsDealt;
    DrawSeededBombs(draft, dealing);
    CountBombs(draft);
}

// One level per iteration; the iteration's time is the level's.
void NoGuessLevel(benchmark::State& state, std::size_t index) {
    LevelRun& run = Runs()[index];
    run = LevelRun{run.name, run.spec, {}, 0, 0};
    dealing.seed(2026u + uint32_t(index));
    levelBombPlacement = SeededPlacement;
    noGuessLevels = true;
    // No level in time: "no", so the level in play stays and the next one
    // is dealt afresh.
    gameHooks.askYesNo = [](const std::string&) {
        ++limitQuestions;
        return false;
    };
    attemptsDealt = limitQuestions = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CreateLevel(*run.spec);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        run.milliseconds.push_back(took.count() * 1000.0);
    }
    run.limitReached = limitQuestions;
    run.attempts = attemptsDealt;
}

void Summary(const LevelRun& run) {
    if (run.milliseconds.empty()) return;
    std::vector<double> sorted = run.milliseconds;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    const double median = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
    std::printf(
        "%-10s %zu levels: median %.1f ms, worst %.1f ms; time limit (%lld s) reached %d; %.1f attempts a level\n",
        run.name.c_str(), n, median, sorted.back(),
        static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(levelGenerationTimeLimit).count()),
        run.limitReached, double(run.attempts) / double(n));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (std::size_t index = 0; index < Runs().size(); ++index)
        benchmark::RegisterBenchmark(("NoGuess/" + Runs()[index].name).c_str(), NoGuessLevel, index)
            ->Iterations(LEVELS)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    for (const LevelRun& run : Runs()) Summary(run);
    benchmark::Shutdown();
}
