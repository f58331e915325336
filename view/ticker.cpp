#include "view/ticker.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "field/hooks.h"
#include "platform/dispatch_lock.h"

TickerCallbacks tickerCallbacks;

namespace {

std::thread tickerThread;
std::atomic<bool> stopRequested{false};

}  // namespace

void RequestRepaint() { tickerCallbacks.invalidateWindow(); }

uint32_t TickerStep() {
    std::lock_guard<std::recursive_mutex> hold(DispatchLock());
    tickerCallbacks.edgeScroll();
    // Taken after the scroll and before the request, so a step that waited
    // long for the lock is followed by a shorter sleep.
    const uint32_t deadline = TickNow() + TICK_PERIOD;
    // The clock moves here rather than in the paint: with paints skipped
    // while nothing changes, the tick is what sees the shown second change.
    tickerCallbacks.advanceClock();
    if (tickerCallbacks.frameOutOfDate()) RequestRepaint();
    const uint32_t after = TickNow();
    // Unsigned on purpose: near the wrap of the counter the deadline may lie
    // below the later reading, and that step does not sleep.
    return deadline > after ? deadline - after : 0;
}

void TickerThread() {
    while (!stopRequested.load()) {
        const uint32_t sleepMs = TickerStep();
        if (sleepMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
    }
}

void StartTicker() {
    if (tickerThread.joinable()) return;
    stopRequested = false;
    tickerThread = std::thread(TickerThread);
}

void StopTicker() {
    if (!tickerThread.joinable()) return;
    stopRequested = true;
    tickerThread.join();
}

void AbandonTicker() {
    stopRequested = true;
    if (tickerThread.joinable()) tickerThread.detach();
}

bool TickerRunning() { return tickerThread.joinable(); }
