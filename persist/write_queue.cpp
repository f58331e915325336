#include "persist/write_queue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/os_services.h"
#include "platform/platform.h"

#ifndef KALVENTIS_WRITER_THREAD
#define KALVENTIS_WRITER_THREAD 1
#endif

namespace {

struct EndedWrite {
    void (*ended)(WriteOutcome, const std::filesystem::path&);
    WriteOutcome outcome;
    std::filesystem::path target;
};

std::mutex queueLock;
std::condition_variable queueChanged;
std::deque<QueuedWrite> waiting;  // not started yet, oldest first
bool writing = false;             // one has been taken and is being written
bool stopRequested = false;
std::vector<EndedWrite> ended;  // still to be told on the main thread

// On the main thread: every write that ended since the last time, in order.
void TellEnded() {
    std::vector<EndedWrite> told;
    {
        std::lock_guard<std::mutex> hold(queueLock);
        told.swap(ended);
    }
    for (const EndedWrite& write : told) write.ended(write.outcome, write.target);
}

// Writes the waiting files in order until none is left, or, as the writer
// thread (untilStopped), until a stop finds none left.
void WriteWaiting(bool untilStopped) {
    std::unique_lock<std::mutex> hold(queueLock);
    for (;;) {
        if (untilStopped) queueChanged.wait(hold, [] { return !waiting.empty() || stopRequested; });
        if (waiting.empty()) return;
        QueuedWrite next = std::move(waiting.front());
        waiting.pop_front();
        writing = true;
        hold.unlock();
        const WriteOutcome outcome = WritePlayerFile(next.target, next.format(), next.allowedFolder);
        // What it was made from is let go before the write counts as ended.
        next.format = nullptr;
        hold.lock();
        writing = false;
        if (next.ended) ended.push_back({next.ended, outcome, next.target});
        queueChanged.notify_all();
        // A failure is told at once; the thread cannot show a box itself.
        if (untilStopped && outcome != WriteOutcome::Written && next.ended) PostToMainThread(TellEnded);
    }
}

#if KALVENTIS_WRITER_THREAD

// The thread ends once it finds nothing left to write.
void EndWriterThread(std::thread& thread) {
    {
        std::lock_guard<std::mutex> hold(queueLock);
        stopRequested = true;
    }
    queueChanged.notify_all();
    if (thread.joinable()) thread.join();
}

// At the latest with the program's statics: a process that ends normally
// has every queued write on the disk.
struct WriterThread {
    std::thread thread;
    ~WriterThread() { EndWriterThread(thread); }
};
WriterThread writer;

#endif

}  // namespace

void QueueWrite(QueuedWrite write) {
    TellEnded();
    {
        std::lock_guard<std::mutex> hold(queueLock);
        bool replaced = false;
        for (QueuedWrite& earlier : waiting) {
            if (earlier.target != write.target) continue;
            earlier = std::move(write);
            replaced = true;
            break;
        }
        if (!replaced) waiting.push_back(std::move(write));
        stopRequested = false;
    }
#if KALVENTIS_WRITER_THREAD
    if (!writer.thread.joinable()) {
        writer.thread = std::thread([] {
            GiveWayToOtherThreads();
            WriteWaiting(true);
        });
    }
    queueChanged.notify_all();
#endif
}

void WriteQueuedFilesNow() {
#if !KALVENTIS_WRITER_THREAD
    WriteWaiting(false);
    TellEnded();
#endif
}

void FinishQueuedWrites() {
#if KALVENTIS_WRITER_THREAD
    {
        std::unique_lock<std::mutex> hold(queueLock);
        queueChanged.wait(hold, [] { return waiting.empty() && !writing; });
    }
    TellEnded();
#else
    WriteQueuedFilesNow();
#endif
}

void StopWriter() {
    FinishQueuedWrites();
#if KALVENTIS_WRITER_THREAD
    EndWriterThread(writer.thread);
#endif
}
