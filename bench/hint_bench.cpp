// The hint on positions from real play: 2-D Hard and the 10-D level, each
// over 100 positions taken from seeded games. A game is dealt from a fixed
// seed with its opening pass, then played as a careful player would: every
// cell the rules prove is opened or flagged, and where they prove nothing a
// closed cell is opened at random (a bomb explodes and the game goes on).
// The positions are made at the start with the rules alone and no time
// bound, so every run measures the same ones. Ends with one line per level:
// the worst and mean time of a hint (each position's fastest of three), and
// how often the rules' and the exact count's time bounds were hit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_levels.h"
#include "common/command_ids.h"
#include "field/hint.h"
#include "field/level.h"
#include "field/solver.h"

namespace {

constexpr int POSITIONS = 100;
constexpr int MOST_POSITIONS_PER_GAME = 10;

struct Position {
    LevelDraft draft;  // the dealt level; its state is the position
};

struct LevelPositions {
    const char* name;
    const LevelSpec* spec;
    std::vector<Position> positions;
};

LevelDraft Deal(const LevelSpec& spec, std::mt19937& random) {
    LevelDraft draft;
    draft.shape.dimCount = spec.dimCount;
    for (int d = 0; d < MAX_DIMS; ++d)
        draft.shape.sizes[std::size_t(d)] = d < spec.dimCount ? spec.sizes[std::size_t(d)] : 1;
    PrepareDraft(draft);
    draft.bombCount = spec.bombCount;
    DrawSeededBombs(draft, random);
    CountBombs(draft);
    PreOpen(draft);
    return draft;
}

FieldSight SightOf(const LevelDraft& draft) {
    return FieldSight{draft.shape, draft.content, draft.state, draft.bombCount};
}

bool Won(const LevelDraft& draft) {
    for (std::size_t i = 0; i < draft.state.size(); ++i)
        if ((draft.state[i] & STATE_OPENED) == 0 && draft.content[i] != CONTENT_BOMB) return false;
    return true;
}

// One seeded game: the position before every move, until it is won.
std::vector<Position> PlayedGame(const LevelSpec& spec, uint32_t seed) {
    std::mt19937 random(seed);
    LevelDraft draft = Deal(spec, random);
    SolverLimits rulesAlone;
    rulesAlone.rulesTime = std::chrono::minutes(10);
    rulesAlone.exactCount = false;
    std::vector<Position> seen;
    while (!Won(draft)) {
        seen.push_back(Position{draft});
        const FieldAnalysis analysis = AnalyseField(SightOf(draft), rulesAlone);
        bool opened = false;
        for (const CertainCell& c : analysis.certain) {
            CellState& s = draft.state[std::size_t(c.cell)];
            if (c.bomb) {
                s |= STATE_FLAG;
            } else {
                s = CellState((s | STATE_OPENED) & ~STATE_FLAG);
                opened = true;
            }
        }
        if (opened) continue;
        std::vector<CellIndex> unsettled;
        for (CellIndex i = 0; i < draft.shape.cellCount; ++i)
            if ((draft.state[std::size_t(i)] & (STATE_OPENED | STATE_FLAG)) == 0) unsettled.push_back(i);
        if (unsettled.empty()) break;
        const CellIndex guess = unsettled[std::uniform_int_distribution<std::size_t>(0, unsettled.size() - 1)(random)];
        CellState& s = draft.state[std::size_t(guess)];
        s |= STATE_OPENED;
        if (draft.content[std::size_t(guess)] == CONTENT_BOMB) s |= STATE_EXPLODED;
    }
    return seen;
}

// Games from seeds 1, 2, ... until there are POSITIONS, at most
// MOST_POSITIONS_PER_GAME of each spread evenly over the game.
std::vector<Position> PositionsOf(const LevelSpec& spec) {
    std::vector<Position> positions;
    for (uint32_t seed = 1; int(positions.size()) < POSITIONS; ++seed) {
        std::vector<Position> game = PlayedGame(spec, seed);
        const std::size_t taken = std::min<std::size_t>(game.size(), MOST_POSITIONS_PER_GAME);
        for (std::size_t k = 0; k < taken && int(positions.size()) < POSITIONS; ++k)
            positions.push_back(std::move(game[k * game.size() / taken]));
    }
    return positions;
}

std::vector<LevelPositions>& Levels() {
    static std::vector<LevelPositions> levels = [] {
        std::vector<LevelPositions> made;
        for (const LevelTableRow& row : presetLevels)
            if (row.commandId == CMD_LEVEL_2D_HARD) made.push_back({"2D Hard", &row.spec, {}});
        made.push_back({"10D level", &experimentalLevels.back().spec, {}});
        for (LevelPositions& level : made) level.positions = PositionsOf(*level.spec);
        return made;
    }();
    return levels;
}

// One hint per iteration, through the positions in turn.
void HintInPlay(benchmark::State& run, std::size_t level) {
    const std::vector<Position>& positions = Levels()[level].positions;
    std::size_t next = 0;
    for (auto _ : run) {
        const Hint hint = FindHint(SightOf(positions[next].draft));
        benchmark::DoNotOptimize(hint.cell);
        next = (next + 1) % positions.size();
    }
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void Summary(const LevelPositions& level) {
    double worst = 0.0, total = 0.0;
    int rulesBound = 0, countBound = 0, certainFound = 0;
    for (const Position& position : level.positions) {
        const FieldSight sight = SightOf(position.draft);
        double fastest = 1e9;
        for (int repeat = 0; repeat < 3; ++repeat) {
            const auto start = std::chrono::steady_clock::now();
            const Hint hint = FindHint(sight);
            fastest = std::min(fastest, Milliseconds(std::chrono::steady_clock::now() - start));
            benchmark::DoNotOptimize(hint.cell);
        }
        worst = std::max(worst, fastest);
        total += fastest;
        SolverLimits asTheHint;
        asTheHint.stopAtSafeCell = true;
        const FieldAnalysis analysis = AnalyseField(sight, asTheHint);
        rulesBound += analysis.rulesBoundHit ? 1 : 0;
        countBound += analysis.timeBoundHit ? 1 : 0;
        certainFound += analysis.certain.empty() ? 0 : 1;
    }
    std::printf(
        "%-10s %zu positions: hint worst %.2f ms, mean %.2f ms; a certain cell in %d; "
        "rules' bound hit %d, exact count's bound hit %d\n",
        level.name, level.positions.size(), worst, total / double(level.positions.size()), certainFound, rulesBound,
        countBound);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (std::size_t level = 0; level < Levels().size(); ++level)
        benchmark::RegisterBenchmark((std::string("Hint/") + Levels()[level].name).c_str(), HintInPlay, level)
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    for (const LevelPositions& level : Levels()) Summary(level);
    benchmark::Shutdown();
}
