// The ticker on the null platform: what a step does, when it wants the next
// one, and the wake timer armed only while something needs time. The
// platform's rule that a wake waits for the main loop is tested here on its
// own, and on each desktop backend in the platform tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/hooks.h"
#include "platform/null/null_platform.h"
#include "platform/wake_timer_gate.h"
#include "tests/support/scoped_restore.h"
#include "view/ticker.h"

namespace {

// The game clock as the ticker reads it, moved by hand.
uint32_t fakeNow = 1000;
uint32_t FakeTickCount() { return fakeNow; }

// What the callbacks answer and what they saw.
struct World {
    bool edgeWanted = false;
    uint32_t msToSecond = NO_TICK;
    bool outOfDate = false;
    int steps = 0;
    int repaints = 0;
};
World world;

class TickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetNullPlatform();
        world = World{};
        fakeNow = 1000;
        gameHooks.tickCount = FakeTickCount;
        tickerCallbacks = TickerCallbacks{};
        tickerCallbacks.edgeScroll = [] { ++world.steps; };
        tickerCallbacks.edgeScrollWanted = [] { return world.edgeWanted; };
        tickerCallbacks.msToNextShownSecond = [] { return world.msToSecond; };
        tickerCallbacks.frameOutOfDate = [] { return world.outOfDate; };
        tickerCallbacks.invalidateWindow = [] { ++world.repaints; };
    }
    void TearDown() override { StopTicker(); }
    ScopedRestore<TickerCallbacks> restoreCallbacks{tickerCallbacks};
    ScopedRestore<GameHooks> restoreHooks{gameHooks};
};

// ---------------------------------------------------------------- one step

// A step scrolls, moves the clock on, and asks for a paint only when the
// window shows another state than the current one.
std::vector<std::string> order;

struct StepCase {
    bool outOfDate;
    std::vector<std::string> expected;
};

class TickerStepOrder : public TickerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(TickerStepOrder, ScrollsMovesTheClockAndRepaintsOnlyWhenOutOfDate) {
    order.clear();
    world.outOfDate = GetParam().outOfDate;
    tickerCallbacks.edgeScroll = [] { order.push_back("scroll"); };
    tickerCallbacks.advanceClock = [] { order.push_back("clock"); };
    tickerCallbacks.frameOutOfDate = [] {
        order.push_back("check");
        return world.outOfDate;
    };
    tickerCallbacks.invalidateWindow = [] { order.push_back("repaint"); };
    EXPECT_EQ(TickerStep(), NO_TICK);
    EXPECT_EQ(order, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Frames, TickerStepOrder,
                         ::testing::Values(StepCase{true, {"scroll", "clock", "check", "repaint"}},
                                           StepCase{false, {"scroll", "clock", "check"}}));

// While edge scrolling goes on, the next step comes TICK_PERIOD after this
// one's start (read once after the scroll, once at the end); the clock's
// second may come sooner.
struct DelayCase {
    uint32_t atStart;
    uint32_t atEnd;
    uint32_t msToSecond;
    uint32_t expected;
};

class TickerStepDelay : public TickerTest, public ::testing::WithParamInterface<DelayCase> {};

uint32_t fakeTicks[2];
int fakeTickReads = 0;

TEST_P(TickerStepDelay, NextStepAfterThePeriodOrAtTheClocksSecond) {
    fakeTicks[0] = GetParam().atStart;
    fakeTicks[1] = GetParam().atEnd;
    fakeTickReads = 0;
    gameHooks.tickCount = [] { return fakeTicks[fakeTickReads++ % 2]; };
    world.edgeWanted = true;
    world.msToSecond = GetParam().msToSecond;
    EXPECT_EQ(TickerStep(), GetParam().expected);
    EXPECT_EQ(fakeTickReads, 2);
}

INSTANTIATE_TEST_SUITE_P(Deadlines, TickerStepDelay,
                         ::testing::Values(DelayCase{1000, 1000, NO_TICK, 30},  // a quick step: the whole period
                                           DelayCase{1000, 1012, NO_TICK, 18},  // the step took 12 ms
                                           DelayCase{1000, 1030, NO_TICK, 0},   // exactly at the deadline
                                           DelayCase{1000, 1100, NO_TICK, 0},   // late: at once
                                           DelayCase{0xFFFFFFF0u, 0xFFFFFFF2u, NO_TICK, 0},   // deadline wrapped
                                           DelayCase{0xFFFFFFFFu, 0x00000005u, NO_TICK, 24},  // both past the wrap
                                           DelayCase{1000, 1000, 7, 7}));  // the clock's second comes first

TEST_F(TickerTest, WithoutEdgeScrollingOnlyTheClockWantsAStep) {
    world.msToSecond = 420;
    EXPECT_EQ(TickerStep(), 420u);
    world.msToSecond = NO_TICK;
    EXPECT_EQ(TickerStep(), NO_TICK);
}

// ---------------------------------------------------------------- the wake timer

// An idle program is never woken: no clock shown, no edge band.
TEST_F(TickerTest, NothingToDoArmsNoWake) {
    StartTicker();
    ScheduleTicks();
    EXPECT_EQ(nullPlatform.wakeArmings, 0);
    EXPECT_FALSE(FireWakeTimer());
    EXPECT_EQ(world.steps, 0);
}

// The clock wakes the program once per shown second, each wake arming the
// next one.
TEST_F(TickerTest, TheClockWakesOncePerSecond) {
    world.msToSecond = 250;
    StartTicker();
    EXPECT_EQ(nullPlatform.wakeDelay, 250);
    for (int second = 0; second < 3; ++second) {
        fakeNow += uint32_t(nullPlatform.wakeDelay);
        world.msToSecond = 1000;
        ASSERT_TRUE(FireWakeTimer());
        EXPECT_EQ(nullPlatform.wakeDelay, 1000);
    }
    EXPECT_EQ(world.steps, 3);
    EXPECT_EQ(nullPlatform.wakeArmings, 4);
}

// Inputs in between keep the wake already armed when it comes first, and
// bring it forward when the new need comes sooner.
TEST_F(TickerTest, AnEarlierWakeStaysAndASoonerNeedReplacesIt) {
    world.msToSecond = 500;
    StartTicker();
    fakeNow += 100;
    world.msToSecond = 400;  // the same second, seen 100 ms later
    ScheduleTicks();
    EXPECT_EQ(nullPlatform.wakeArmings, 1);
    world.edgeWanted = true;  // the pointer entered an edge band
    ScheduleTicks();
    EXPECT_EQ(nullPlatform.wakeArmings, 2);
    EXPECT_EQ(nullPlatform.wakeDelay, int64_t(TICK_PERIOD));
    // Pointer moves within the band: the step keeps its time.
    fakeNow += 10;
    ScheduleTicks();
    EXPECT_EQ(nullPlatform.wakeArmings, 2);
}

// Edge scrolling steps every period while wanted, and one more lets the
// band go; then the program sleeps.
TEST_F(TickerTest, EdgeScrollingStepsUntilTheBandIsLetGo) {
    world.edgeWanted = true;
    StartTicker();
    for (int step = 0; step < 5; ++step) {
        EXPECT_EQ(nullPlatform.wakeDelay, int64_t(TICK_PERIOD));
        fakeNow += TICK_PERIOD;
        ASSERT_TRUE(FireWakeTimer());
    }
    world.edgeWanted = false;
    ScheduleTicks();
    EXPECT_EQ(nullPlatform.wakeDelay, -1) << "the wake stays armed with nothing to do";
    EXPECT_FALSE(FireWakeTimer());
    EXPECT_EQ(world.steps, 5);
}

TEST_F(TickerTest, StopCancelsTheWakeAndStartArmsAgain) {
    world.msToSecond = 300;
    StartTicker();
    EXPECT_TRUE(TickerRunning());
    StopTicker();
    EXPECT_FALSE(TickerRunning());
    EXPECT_FALSE(FireWakeTimer());
    ScheduleTicks();  // a stopped ticker schedules nothing
    EXPECT_EQ(nullPlatform.wakeDelay, -1);
    StartTicker();
    StartTicker();  // a second start does nothing more
    EXPECT_EQ(nullPlatform.wakeDelay, 300);
    EXPECT_EQ(nullPlatform.wakeArmings, 2);
}

TEST_F(TickerTest, AStepAsksForAPaintOnlyWhenTheFrameIsOutOfDate) {
    world.msToSecond = 1000;
    StartTicker();
    fakeNow += 1000;
    ASSERT_TRUE(FireWakeTimer());
    EXPECT_EQ(world.repaints, 0);
    world.outOfDate = true;
    fakeNow += 1000;
    ASSERT_TRUE(FireWakeTimer());
    EXPECT_EQ(world.repaints, 1);
}

// ---------------------------------------------------------------- the backends' gate

int gateCalls = 0;

TEST(WakeTimerGate, RunsOnlyFromTheMainLoopItself) {
    gateCalls = 0;
    WakeTimerGate gate;
    gate.Armed([] { ++gateCalls; });
    // Before the loop (a first-launch box): kept.
    gate.EnterEvent();
    gate.Fired();
    EXPECT_FALSE(gate.LeaveEvent());
    EXPECT_EQ(gateCalls, 0);
    gate.LoopStarted();
    EXPECT_TRUE(gate.KeptForTheLoop());
    // Inside a modal loop of a handled event: kept again.
    gate.EnterEvent();
    gate.EnterEvent();
    gate.Fired();
    EXPECT_FALSE(gate.LeaveEvent());
    EXPECT_EQ(gateCalls, 0);
    // The outermost event ends: the backend is told to arm at once.
    EXPECT_TRUE(gate.LeaveEvent());
    gate.EnterEvent();
    gate.Fired();
    EXPECT_FALSE(gate.LeaveEvent());
    EXPECT_EQ(gateCalls, 1);
    // Once: a second firing without arming calls nothing.
    gate.EnterEvent();
    gate.Fired();
    gate.LeaveEvent();
    EXPECT_EQ(gateCalls, 1);
}

TEST(WakeTimerGate, ACancelledWakeIsNeitherKeptNorRun) {
    gateCalls = 0;
    WakeTimerGate gate;
    gate.LoopStarted();
    gate.Armed([] { ++gateCalls; });
    gate.EnterEvent();
    gate.EnterEvent();
    gate.Fired();
    gate.LeaveEvent();
    gate.Cancelled();
    EXPECT_FALSE(gate.LeaveEvent());
    gate.EnterEvent();
    gate.Fired();
    gate.LeaveEvent();
    EXPECT_EQ(gateCalls, 0);
}

}  // namespace
