// The painter alone against the cheapest possible frame: one plain copy of
// an image of the board's own window. The whole paint event of the real
// window, the toolkit's presentation included, is window_bench's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "field/field.h"
#include "field/game.h"
#include "field/level.h"
#include "field/moves.h"
#include "platform/platform.h"
#include "view/board_view.h"
#include "view/layout.h"
#include "view/painter.h"
#include "view/tiles.h"
#include "view/window_fit.h"

namespace {

constexpr int32_t SCREEN_W = 1920, SCREEN_H = 1080;

struct Board {
    std::string name;
    std::vector<int32_t> sizes;
    TileSizeChoice choice;
};

std::vector<Board> Boards() {
    std::vector<int32_t> tenD;
    for (const LevelTableRow& row : experimentalLevels)
        if (row.spec.dimCount == 10) tenD.assign(row.spec.sizes.begin(), row.spec.sizes.end());
    if (tenD.empty()) tenD = {4, 4, 3, 3, 3, 3, 3, 3, 3, 3};
    std::vector<int32_t> hard2D = {30, 20};
    for (const LevelTableRow& row : presetLevels)
        if (row.spec.levelId == 2) hard2D = {row.spec.sizes[0], row.spec.sizes[1]};
    // Every frame level is on (the start-up options): the 10-D boards carry
    // some thousand table frames.
    // The largest 4-D board a custom level may have, at the smallest tiles.
    return {{"custom 4D 20x20x25x10 4px", {20, 20, 25, 10}, 0},
            {"10D (slow!) 6px", tenD, 1},
            {"10D (slow!) 4px", tenD, 0},
            {"2D Hard 16px", hard2D, 4}};
}

// A mid-game look: most cells open with their counts, some flags, some closed.
void InstallBoard(const Board& board) {
    theGame.shape.dimCount = int32_t(board.sizes.size());
    theGame.shape.sizes.fill(1);
    std::copy(board.sizes.begin(), board.sizes.end(), theGame.shape.sizes.begin());
    ComputeShape();
    std::mt19937 rng(7);
    for (CellIndex i = 0; i < theGame.shape.cellCount; ++i) {
        const uint32_t r = rng() % 100;
        if (r < 60) {
            theGame.state[size_t(i)] = STATE_OPENED;
            theGame.content[size_t(i)] = CellContent(rng() % 12);
        } else if (r < 70) {
            theGame.state[size_t(i)] = STATE_FLAG;
        }
    }
    BoardChanged();
    theView.tileChoiceByDims[size_t(theGame.shape.dimCount)] = board.choice;
    ComputeLayout();
    SystemMetrics metrics;
    metrics.screenWidth = SCREEN_W;
    metrics.screenHeight = SCREEN_H;
    ComputeFit(metrics);
    theGame.mode = MODE_FINISHED;  // the clock stays still
    theView.hoveredCell = theGame.shape.cellCount / 2;
}

struct Surface {
    std::vector<uint32_t> pixels;
    PaintSurface surface;
    Surface() {
        pixels.assign(size_t(theView.fit.windowWidth) * size_t(theView.fit.windowHeight), 0);
        surface.pixels = pixels.data();
        surface.width = theView.fit.windowWidth;
        surface.height = theView.fit.windowHeight;
        surface.stride = theView.fit.windowWidth;
    }
};

void BM_Paint(benchmark::State& st) {
    const Board board = Boards()[size_t(st.range(0))];
    InstallBoard(board);
    Surface s;
    for (auto _ : st) {
        PaintWindow(s.surface);
        benchmark::DoNotOptimize(s.pixels.data());
        benchmark::ClobberMemory();
    }
    st.SetLabel(board.name);
}
BENCHMARK(BM_Paint)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// One plain copy of a frame of the window's size: the least any paint of
// that window costs.
struct FrameCopy {
    std::vector<uint32_t> from, to;
    explicit FrameCopy(size_t pixels) : from(pixels, 0xFF336699), to(pixels) {}
    void operator()() {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
};
void BM_FrameCopy(benchmark::State& st) {
    FrameCopy copy(size_t(SCREEN_W) * SCREEN_H);
    for (auto _ : st) copy();
}
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMicrosecond);

template <typename F>
double MedianMs(F&& f, int runs) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        const auto a = std::chrono::steady_clock::now();
        f();
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // The status text goes through the toolkit; no display is needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    StartPlatform(argc, argv);
    LoadTileSets();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The summary, board against frame copy, measured side by side.
    std::vector<std::string> lines;
    for (const Board& board : Boards()) {
        InstallBoard(board);
        Surface s;
        FrameCopy frameCopy(size_t(theView.fit.windowWidth) * size_t(theView.fit.windowHeight));
        for (int i = 0; i < 20; ++i) PaintWindow(s.surface);  // warm
        double paint = 0, copy = 0;
        for (int round = 0; round < 5; ++round) {
            paint += MedianMs([&] { PaintWindow(s.surface); }, 40);
            copy += MedianMs(frameCopy, 40);
        }
        paint /= 5;
        copy /= 5;
        char line[200];
        std::snprintf(line, sizeof line, "%s, %dx%d: paint %.2f ms, frame copy %.2f ms, %.1fx", board.name.c_str(),
                      theView.fit.windowWidth, theView.fit.windowHeight, paint, copy, paint / copy);
        lines.push_back(line);
    }
    for (const std::string& l : lines) std::printf("%s\n", l.c_str());
    ReleaseTileSets();
    StopPlatform();
    return 0;
}
