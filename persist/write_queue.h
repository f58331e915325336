// Saves off the input path. A queued write is formatted and written by the
// writer thread through WritePlayerFile, like every save, so each file is
// still whole or old on the disk; the writer starts on it at once, so a
// move's record is there a few milliseconds after its frame. A write that
// finds an earlier one to the same file still waiting takes its place.
//
// A build without threads (KALVENTIS_WRITER_THREAD off, the browser) keeps
// the queue and writes it at WriteQueuedFilesNow, right after the frame.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "persist/file_io.h"

struct QueuedWrite {
    std::filesystem::path target;
    std::filesystem::path allowedFolder;
    // Makes the file's bytes on the writer thread: it reads only what it
    // holds, never the game's state.
    std::function<std::string()> format;
    // Told how the write ended, on the main thread, in the order of the
    // writes: a failure as soon as the main loop takes it, a success at the
    // next call here.
    void (*ended)(WriteOutcome outcome, const std::filesystem::path& target) = nullptr;
};

// Main thread only, like every call here.
void QueueWrite(QueuedWrite write);
// Without a writer thread: the queued writes, now. With one: nothing, the
// thread has them already.
void WriteQueuedFilesNow();
// Waits until every queued write has ended, and tells how. Before a box
// waits for the player, before a save of the main thread, and at the end.
void FinishQueuedWrites();
// Finishes the writes and ends the thread; the next QueueWrite starts it
// again.
void StopWriter();
