// The ticker and the dispatch lock without any desktop: steps and repaint
// requests are only counted. Built in the thread-checking build as well.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "field/hooks.h"
#include "platform/dispatch_lock.h"
#include "tests/support/scoped_restore.h"
#include "view/ticker.h"

namespace {

std::atomic<int> repaints{0};
std::atomic<int> scrolls{0};

void CountRepaint() { repaints.fetch_add(1); }
void CountScroll() { scrolls.fetch_add(1); }

// Waits (bounded) until the count has passed a value; counts, never times.
bool WaitForRepaintsAbove(int value) {
    for (int i = 0; i < 2000; ++i) {
        if (repaints.load() > value) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

class TickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        repaints = 0;
        scrolls = 0;
        tickerCallbacks = TickerCallbacks{};
        tickerCallbacks.edgeScroll = CountScroll;
        tickerCallbacks.invalidateWindow = CountRepaint;
    }
    // Before the callbacks and the clock go back: the thread reads them.
    void TearDown() override { StopTicker(); }
    ScopedRestore<TickerCallbacks> restoreCallbacks{tickerCallbacks};
    ScopedRestore<GameHooks> restoreClock{gameHooks};
};

// A step scrolls, moves the clock on, and asks for a paint only when the
// window shows another state than the current one.
struct StepCase {
    bool outOfDate;
    std::vector<std::string> expected;
};

class TickerStepTest : public ::testing::TestWithParam<StepCase> {
protected:
    ScopedRestore<TickerCallbacks> restoreCallbacks{tickerCallbacks};
};

std::vector<std::string> order;
bool frameOutOfDate = false;

TEST_P(TickerStepTest, ScrollsMovesTheClockAndRepaintsOnlyWhenOutOfDate) {
    order.clear();
    frameOutOfDate = GetParam().outOfDate;
    tickerCallbacks.edgeScroll = [] { order.push_back("scroll"); };
    tickerCallbacks.advanceClock = [] { order.push_back("clock"); };
    tickerCallbacks.frameOutOfDate = [] {
        order.push_back("check");
        return frameOutOfDate;
    };
    tickerCallbacks.invalidateWindow = [] { order.push_back("repaint"); };
    const uint32_t sleepMs = TickerStep();
    EXPECT_EQ(order, GetParam().expected);
    EXPECT_LE(sleepMs, TICK_PERIOD);
}

INSTANTIATE_TEST_SUITE_P(Frames, TickerStepTest,
                         ::testing::Values(StepCase{true, {"scroll", "clock", "check", "repaint"}},
                                           StepCase{false, {"scroll", "clock", "check"}}));

TEST_F(TickerTest, RequestRepaintGoesToTheWindowCallback) {
    RequestRepaint();
    RequestRepaint();
    EXPECT_EQ(repaints.load(), 2);
    EXPECT_EQ(scrolls.load(), 0);
}

// The tick counter as the step reads it: once before the request (the
// deadline), once after it.
struct SleepCase {
    uint32_t beforeRequest;
    uint32_t afterRequest;
    uint32_t expectedSleep;
};

class TickerSleepTest : public TickerTest, public ::testing::WithParamInterface<SleepCase> {};

uint32_t fakeTicks[2];
int fakeTickReads = 0;
uint32_t FakeTickCount() { return fakeTicks[fakeTickReads++ % 2]; }

TEST_P(TickerSleepTest, SleepsUntilTheDeadline) {
    fakeTicks[0] = GetParam().beforeRequest;
    fakeTicks[1] = GetParam().afterRequest;
    fakeTickReads = 0;
    gameHooks.tickCount = FakeTickCount;
    EXPECT_EQ(TickerStep(), GetParam().expectedSleep);
    EXPECT_EQ(fakeTickReads, 2);
}

INSTANTIATE_TEST_SUITE_P(Deadlines, TickerSleepTest,
                         ::testing::Values(SleepCase{1000, 1000, 30},  // a quick step sleeps the whole period
                                           SleepCase{1000, 1012, 18},  // the request took 12 ms
                                           SleepCase{1000, 1030, 0},   // exactly at the deadline: no sleep
                                           SleepCase{1000, 1100, 0},   // late: go on at once
                                           SleepCase{0xFFFFFFF0u, 0xFFFFFFF2u,
                                                     0},  // deadline wrapped below the reading
                                           SleepCase{0xFFFFFFFFu, 0x00000005u, 24}));  // both past the wrap

TEST_F(TickerTest, NoStepWhileTheMainThreadHoldsTheLock) {
    StartTicker();
    ASSERT_TRUE(WaitForRepaintsAbove(1));
    int held = 0;
    {
        // Like a modal box inside a handler: the main thread holds the lock,
        // and takes it again in the box's own loop.
        std::lock_guard<std::recursive_mutex> handler(DispatchLock());
        held = repaints.load();
        {
            std::lock_guard<std::recursive_mutex> nestedLoop(DispatchLock());
            std::this_thread::sleep_for(std::chrono::milliseconds(10 * TICK_PERIOD));
            EXPECT_EQ(repaints.load(), held);
        }
        // Still held once: the ticker keeps waiting.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * TICK_PERIOD));
        EXPECT_EQ(repaints.load(), held);
        EXPECT_EQ(scrolls.load(), held);
    }
    EXPECT_TRUE(WaitForRepaintsAbove(held + 1));
}

TEST_F(TickerTest, StopEndsTheThreadAndItCanStartAgain) {
    StartTicker();
    StartTicker();  // a second start does nothing
    EXPECT_TRUE(TickerRunning());
    ASSERT_TRUE(WaitForRepaintsAbove(0));
    StopTicker();
    EXPECT_FALSE(TickerRunning());
    const int afterStop = repaints.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * TICK_PERIOD));
    EXPECT_EQ(repaints.load(), afterStop);
    StartTicker();
    EXPECT_TRUE(WaitForRepaintsAbove(afterStop));
}

TEST_F(TickerTest, StopWhileTheTickerWaitsForTheLock) {
    StartTicker();
    ASSERT_TRUE(WaitForRepaintsAbove(0));
    std::thread handler([] {
        std::lock_guard<std::recursive_mutex> hold(DispatchLock());
        std::this_thread::sleep_for(std::chrono::milliseconds(4 * TICK_PERIOD));
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(TICK_PERIOD));
    // The other thread still holds the lock; the join waits for it to end.
    StopTicker();
    handler.join();
    EXPECT_FALSE(TickerRunning());
}

}  // namespace
