// The second thread: every 30 ms, under DispatchLock, it scrolls the view
// when the pointer rests near an edge, moves the game clock on, and asks for
// a repaint when the window no longer shows the current state. An idle game
// thus costs no paint at all. Plain C++: what it calls is set by the shell,
// so it runs without a desktop.
#pragma once

#include <cstdint>

constexpr uint32_t TICK_PERIOD = 30;

struct TickerCallbacks {
    void (*edgeScroll)() = [] {};
    void (*advanceClock)() = [] {};  // the game clock, while in play
    bool (*frameOutOfDate)() = [] { return true; };
    void (*invalidateWindow)() = [] {};  // queues a paint; callable from any thread
};
// Its deadlines are read from the game's clock hook (TickNow, field/hooks.h).
extern TickerCallbacks tickerCallbacks;

// Marks the whole window for a paint; safe from either thread.
void RequestRepaint();
// One step: lock, edge scroll, deadline, clock, a repaint request if the
// frame is out of date, unlock. Returns how long to sleep (0 when the step
// ran past its deadline).
uint32_t TickerStep();
// The thread's body: steps until StopTicker.
void TickerThread();
// Starts the thread once; a second call does nothing.
void StartTicker();
// Asks the thread to end and waits for it. Call only after the message loop
// has returned, never inside an event handler (the thread may be waiting for
// the lock that the handler holds).
void StopTicker();
bool TickerRunning();
// For an end of the process from inside an event handler, where joining
// could wait for ever: asks the thread to end and lets the process take it.
// The caller holds DispatchLock, so no step runs after this.
void AbandonTicker();
