// What every backend's wake timer shares: the handler runs only from the
// main loop itself, never inside an event handler (a modal box or dialog
// runs its own loop there) and never before the main loop has started. A
// wake that falls due meanwhile is kept and served once the main loop takes
// over again. Backend code only; main thread only.
#pragma once

class WakeTimerGate {
public:
    // The handler the next wake calls; nullptr once it is cancelled.
    void (*handler)() = nullptr;

    // Around every event the backend hands to the game, and around its own
    // loop. A nested loop runs inside a handled event, so its events see a
    // depth above one.
    void EnterEvent() { ++depth; }
    // True when the outermost event has ended with a wake kept for the main
    // loop: the backend arms its timer at once.
    bool LeaveEvent() { return --depth == 0 && KeptForTheLoop(); }
    void LoopStarted() { loopRunning = true; }
    void LoopEnded() { loopRunning = false; }
    // True when the loop is running now with a wake kept for it.
    bool KeptForTheLoop() const { return kept && loopRunning && depth == 0; }

    // The backend's timer went off inside the event the backend is handling
    // now (depth one: the timer's own event).
    void Fired() {
        if (!handler) return;
        if (!loopRunning || depth > 1) {
            kept = true;
            return;
        }
        kept = false;
        void (*call)() = handler;
        handler = nullptr;
        call();
    }
    void Armed(void (*call)()) {
        handler = call;
        kept = false;
    }
    void Cancelled() {
        handler = nullptr;
        kept = false;
    }

private:
    int depth = 0;
    bool loopRunning = false;
    bool kept = false;
};
