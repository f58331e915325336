// The ticker: what moves without any input. A step scrolls the view while
// the pointer rests near an edge, moves the game clock on, and asks for a
// repaint when the window no longer shows the current state. Steps run on
// the main thread, woken by the platform's wake timer only when something
// needs time (the shown clock's next second, edge scrolling); otherwise the
// program sleeps. A step never runs while a modal box or dialog is open: the
// platform keeps a wake that falls due then until the main loop runs again.
// Plain C++: what it calls is set by the shell, so it runs without a desktop.
#pragma once

#include <cstdint>

// Between two steps of edge scrolling.
constexpr uint32_t TICK_PERIOD = 30;
// No step is needed: the program sleeps until the next input.
constexpr uint32_t NO_TICK = UINT32_MAX;

struct TickerCallbacks {
    void (*edgeScroll)() = [] {};
    // Edge scrolling needs another step: the pointer rests in a band, or the
    // last step's band has still to be let go.
    bool (*edgeScrollWanted)() = [] { return false; };
    void (*advanceClock)() = [] {};  // the game clock, while in play
    // After advanceClock: milliseconds until the clock the window shows
    // reads another second; NO_TICK while it shows none.
    uint32_t (*msToNextShownSecond)() = [] { return NO_TICK; };
    bool (*frameOutOfDate)() = [] { return true; };
    void (*invalidateWindow)() = [] {};  // queues a paint
};
// Its times are read from the game's clock hook (TickNow, field/hooks.h).
extern TickerCallbacks tickerCallbacks;

// Marks the whole window for a paint.
void RequestRepaint();
// One step: edge scroll, clock, a repaint request if the frame is out of
// date. Returns how long until the next step is needed (NO_TICK for none):
// TICK_PERIOD after the step began while edge scrolling goes on (0 when the
// step ran past that), else the clock's next second.
uint32_t TickerStep();
// The step the current state needs, armed on the wake timer, or the timer
// cancelled when none is needed. The shell calls it after every input; a
// step arms the next one itself. An earlier wake already armed stays.
void ScheduleTicks();
// Steps are scheduled from StartTicker on (the platform holds the first
// until the main loop runs); StopTicker cancels the wake and schedules none
// until the next start. Main thread only, like every call here.
void StartTicker();
void StopTicker();
bool TickerRunning();
