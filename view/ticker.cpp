#include "view/ticker.h"

#include <algorithm>

#include "field/hooks.h"
#include "platform/platform.h"

TickerCallbacks tickerCallbacks;

namespace {

bool running = false;
// The wake armed now, as a reading of the game clock; none while !armed.
bool armed = false;
uint32_t armedFor = 0;

void WakeUp() {
    armed = false;
    if (!running) return;
    const uint32_t delay = TickerStep();
    if (delay == NO_TICK) return;
    armed = true;
    armedFor = TickNow() + delay;
    ArmWakeTimer(delay, WakeUp);
}

// Milliseconds from stepStart until a step TICK_PERIOD after it, 0 once
// that has passed. Unsigned on purpose: near the wrap of the counter the
// deadline may lie below the later reading, and that step comes at once.
uint32_t UntilTickAfter(uint32_t stepStart) {
    const uint32_t deadline = stepStart + TICK_PERIOD;
    const uint32_t now = TickNow();
    return deadline > now ? deadline - now : 0;
}

uint32_t NextStepDelay(uint32_t edgeDelay) {
    const uint32_t clock = tickerCallbacks.msToNextShownSecond();
    return tickerCallbacks.edgeScrollWanted() ? std::min(edgeDelay, clock) : clock;
}

}  // namespace

void RequestRepaint() { tickerCallbacks.invalidateWindow(); }

uint32_t TickerStep() {
    tickerCallbacks.edgeScroll();
    // Taken after the scroll, so a long step is followed by a shorter wait.
    const uint32_t stepStart = TickNow();
    // The clock moves here rather than in the paint: with paints skipped
    // while nothing changes, the step is what sees the shown second change.
    tickerCallbacks.advanceClock();
    if (tickerCallbacks.frameOutOfDate()) RequestRepaint();
    return NextStepDelay(UntilTickAfter(stepStart));
}

void ScheduleTicks() {
    if (!running) return;
    tickerCallbacks.advanceClock();
    const uint32_t delay = NextStepDelay(TICK_PERIOD);
    if (delay == NO_TICK) {
        if (armed) CancelWakeTimer();
        armed = false;
        return;
    }
    const uint32_t wanted = TickNow() + delay;
    // Signed difference: the armed wake comes first even across the wrap.
    if (armed && int32_t(armedFor - wanted) <= 0) return;
    armed = true;
    armedFor = wanted;
    ArmWakeTimer(delay, WakeUp);
}

void StartTicker() {
    if (running) return;
    running = true;
    ScheduleTicks();
}

void StopTicker() {
    if (!running) return;
    running = false;
    if (armed) CancelWakeTimer();
    armed = false;
}

bool TickerRunning() { return running; }
