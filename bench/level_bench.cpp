// Level generation, the literal walk against the game's dimension passes, on
// every built-in level; whole level creation of the largest levels; and one
// chord on the 10-dimensional level. Ends with one summary line per level.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_levels.h"
#include "common/game_folder.h"
#include "field/game.h"
#include "field/hooks.h"
#include "field/level.h"
#include "field/literal_level.h"
#include "field/moves.h"
#include "persist/saved_game.h"
#include "persist/write_queue.h"

namespace {

constexpr int REPETITIONS = 7;

std::vector<const LevelTableRow*> AllLevels() {
    std::vector<const LevelTableRow*> rows;
    for (const LevelTableRow& row : presetLevels) rows.push_back(&row);
    for (const LevelTableRow& row : experimentalLevels) rows.push_back(&row);
    return rows;
}

LevelDraft DraftOf(const LevelSpec& spec) {
    LevelDraft draft;
    draft.shape.dimCount = spec.dimCount;
    for (int d = 0; d < MAX_DIMS; ++d) draft.shape.sizes[d] = d < spec.dimCount ? spec.sizes[d] : 1;
    draft.bombCount = spec.bombCount;
    return draft;
}

// One attempt: cleared arrays, placement with counts, opening pass.
template <bool literal>
void Attempt(benchmark::State& run, const LevelSpec* spec) {
    LevelDraft draft = DraftOf(*spec);
    for (auto _ : run) {
        PrepareDraft(draft);
        if constexpr (literal) {
            LiteralPlaceBombs(draft);
            LiteralPreOpen(draft);
        } else {
            PlaceBombs(draft);
            PreOpen(draft);
        }
        benchmark::DoNotOptimize(draft.closedCount);
    }
}

// Every attempt until one is accepted, with the default (empty) hooks.
void WholeCreateLevel(benchmark::State& run, const LevelSpec* spec) {
    gameHooks = GameHooks{};
    for (auto _ : run) {
        CreateLevel(*spec);
        benchmark::DoNotOptimize(theGame.counters.closedCount);
    }
}

// ---------------------------------------------------------------------------
// One move: a chord on the open number of the 10-D level with the largest
// box, its bombs flagged, released through the button handlers as the player
// would, so the game record save that follows a move in play is part of it.
// The game marks that record due and queues it for the writer thread once
// the frame is on the screen. Three figures: the move alone (what precedes
// the frame), the move with its record queued (all the input thread does),
// and the move until its record is on the disk (the most a kill right after
// the move can lose).

CellIndex chordCell = NO_CELL;

void InstallMoveHooks() {
    gameHooks = GameHooks{};
    // The record goes to a game folder of its own, as in play.
    static const std::filesystem::path folder = [] {
        std::filesystem::path path = std::filesystem::temp_directory_path() / "kalventis_level_bench";
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        return path;
    }();
    gameDirectory = folder / "";
    gameHooks.saveGameRecord = SaveGameRecord;
}

// Creates the level, picks the chord cell and flags exactly its bombs.
void PrepareChord() {
    gameHooks = GameHooks{};
    CreateLevel(experimentalLevels.back().spec);
    chordCell = NO_CELL;
    int64_t best = 0;
    CellCoord c{};
    CellIndex i = 0;
    do {
        const bool candidate = (theGame.state[static_cast<std::size_t>(i)] & STATE_OPENED) != 0 &&
                               static_cast<int16_t>(theGame.content[static_cast<std::size_t>(i)]) > 0;
        if (candidate && BoxCellCount(BoxAround(c)) > best) {
            best = BoxCellCount(BoxAround(c));
            chordCell = i;
        }
        ++i;
    } while (NextCoord(c));
    if (chordCell == NO_CELL) return;
    ForEachInBox(IndexToCoord(chordCell), [](CellIndex k) {
        if (theGame.content[static_cast<std::size_t>(k)] == CONTENT_BOMB &&
            (theGame.state[static_cast<std::size_t>(k)] & STATE_FLAG) == 0) {
            theGame.state[static_cast<std::size_t>(k)] |= STATE_FLAG;
            ++theGame.counters.flagCount;
        }
    });
}

enum class RecordPart { None, Queued, OnDisk };

void ChordOnTenDimensions(benchmark::State& run, RecordPart record) {
    const bool withRecordSave = record != RecordPart::None;
    PrepareChord();
    if (chordCell == NO_CELL) {
        run.SkipWithError("no open number on this layout");
        return;
    }
    InstallMoveHooks();
    if (!withRecordSave) gameHooks.saveGameRecord = MarkGameRecordDue;
    const std::vector<CellState> before = theGame.state;
    const FieldCounters counters = theGame.counters;
    int64_t opened = 0;
    for (auto _ : run) {
        run.PauseTiming();
        theGame.state = before;
        theGame.counters = counters;
        theGame.mode = MODE_PLAY;
        run.ResumeTiming();
        LeftButtonDown();
        RightButtonDown();
        LeftButtonUp(chordCell);  // the chord, then the game record save
        RightButtonUp(chordCell);
        opened = counters.closedCount - theGame.counters.closedCount;
        if (record == RecordPart::OnDisk) FinishQueuedWrites();
        run.PauseTiming();
        // Each repetition starts with the writer idle.
        SaveDueGameRecord();
        FinishQueuedWrites();
        run.ResumeTiming();
    }
    run.counters["opened"] = static_cast<double>(opened);
    run.counters["box"] = static_cast<double>(BoxCellCount(BoxAround(IndexToCoord(chordCell))));
}

// Loading the 10-D level from its file, as at a start with its autosave:
// parsing, checks and the new layout.
void LoadTenDimensions(benchmark::State& run) {
    gameHooks = GameHooks{};
    CreateLevel(experimentalLevels.back().spec);
    InstallMoveHooks();
    const std::filesystem::path file = gameDirectory / "load.sav";
    if (!SaveGameToFile(file)) {
        run.SkipWithError("cannot write the file");
        return;
    }
    for (auto _ : run) {
        if (!LoadGameFromFile(file)) run.SkipWithError("the file did not load");
        benchmark::DoNotOptimize(theGame.counters.closedCount);
    }
}

// ---------------------------------------------------------------------------

class MedianReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medianMs;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
            medianMs[run.run_name.function_name] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
        }
    }
};

std::string Ms(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, ms >= 1.0 ? "%.1f" : "%.4f", ms);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<const LevelTableRow*> levels = AllLevels();
    for (const LevelTableRow* row : levels) {
        for (const bool literal : {true, false}) {
            const std::string name = std::string(literal ? "attempt/oracle/" : "attempt/game/") + LevelName(*row);
            benchmark::RegisterBenchmark(name.c_str(), literal ? Attempt<true> : Attempt<false>, &row->spec)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.05)
                ->Repetitions(REPETITIONS)
                ->ReportAggregatesOnly(true);
        }
    }
    for (const LevelTableRow* row : {&experimentalLevels[7], &experimentalLevels[8]}) {
        benchmark::RegisterBenchmark((std::string("CreateLevel/") + LevelName(*row)).c_str(), WholeCreateLevel,
                                     &row->spec)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.2)
            ->Repetitions(REPETITIONS)
            ->ReportAggregatesOnly(true);
    }
    benchmark::RegisterBenchmark("load/10D saved game", LoadTenDimensions)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.2)
        ->Repetitions(REPETITIONS)
        ->ReportAggregatesOnly(true);
    const std::pair<const char*, RecordPart> chords[] = {
        {"move/chord on 10D, its record queued (input thread)", RecordPart::Queued},
        {"move/chord on 10D, before its record save", RecordPart::None},
        {"move/chord on 10D, until its record is on the disk", RecordPart::OnDisk},
    };
    for (const auto& [name, record] : chords) {
        benchmark::RegisterBenchmark(name, ChordOnTenDimensions, record)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.2)
            ->Repetitions(REPETITIONS)
            ->ReportAggregatesOnly(true);
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n");
    for (const auto& [name, ms] : reporter.medianMs)
        if (name.rfind("attempt/", 0) != 0) std::printf("%s: %s ms\n", name.c_str(), Ms(ms).c_str());
    for (const LevelTableRow* row : levels) {
        const auto oracle = reporter.medianMs.find(std::string("attempt/oracle/") + LevelName(*row));
        const auto game = reporter.medianMs.find(std::string("attempt/game/") + LevelName(*row));
        if (oracle == reporter.medianMs.end() || game == reporter.medianMs.end()) continue;
        std::printf("%s: oracle %s ms, game %s ms, %.1fx\n", LevelName(*row).c_str(), Ms(oracle->second).c_str(),
                    Ms(game->second).c_str(), oracle->second / game->second);
    }
    return 0;
}
