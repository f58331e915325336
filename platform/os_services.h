// What the game needs of the operating system beyond the standard library:
// durable writes, permission bits, an advisory lock, termination requests
// and process liveness. Plain C++; each system has one implementation of
// it (platform/posix/, platform/win32/) and nothing else in the game calls
// the system for these. No function throws: failures come back as false.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// ---------------------------------------------------------------- files

// A file opened by the functions below. The destructor closes it without
// syncing; CloseFile closes it and reports the result. native is the
// system's handle (a POSIX descriptor, a Windows HANDLE), -1 when closed.
struct OsFile {
    std::intptr_t native = -1;
    // Set when a write, a sync or the close of this file failed because the
    // disk (or the user's quota) is full.
    bool diskFull = false;

    OsFile() = default;
    OsFile(const OsFile&) = delete;
    OsFile& operator=(const OsFile&) = delete;
    OsFile(OsFile&& other) noexcept;
    OsFile& operator=(OsFile&& other) noexcept;
    ~OsFile();
    bool IsOpen() const { return native != -1; }
};

enum class CreateOutcome {
    Created,
    AlreadyThere,  // something (a file, a link, a folder) has that name
    Denied,        // the folder may not be written by this process
    DiskFull,      // no room for another file
    Failed,        // anything else (a read-only disk, a missing folder)
};
// Creates a new file for writing. Never opens what is already there, so it
// never follows a link and never truncates anything. Permission bits: 0644
// less the process's mask (POSIX). The handle is not inherited by child
// processes.
CreateOutcome CreateNewFile(const std::filesystem::path& path, OsFile& file);

// Opens an existing regular file for writing without truncating it and
// without following a link in the last part of the path; false for a link,
// a folder, a device or a pipe, and when this process may not write it.
// Opening changes nothing in the file, so this is also the way to ask
// whether the file may be written.
bool OpenExistingForWriting(const std::filesystem::path& path, OsFile& file);

// Writes every byte at the current position (short writes and
// interruptions are retried).
bool WriteAll(OsFile& file, std::string_view bytes);
// For tests: from the call on, the disk takes only freeBytes more bytes of
// WriteAll, and a write beyond them fails as on a full disk (ENOSPC,
// ERROR_DISK_FULL) after writing what fitted. A negative value gives the
// real disk back.
void SimulateFreeDiskSpace(std::int64_t freeBytes);
// Cuts the file or extends it with zeros to exactly size bytes.
bool TruncateFile(OsFile& file, std::uint64_t size);
// Returns once the file's data is on the disk (fdatasync; FlushFileBuffers).
bool SyncFile(OsFile& file);
// Closes; false when the system reports an error at close (a network file
// system may report a failed write only here).
bool CloseFile(OsFile& file);

// Gives file the permission bits of the existing file model: on POSIX the
// read, write and execute bits of owner, group and others. Where the system
// has no such bits (Windows) there is nothing to copy and it returns true.
bool CopyPermissionBits(const std::filesystem::path& model, OsFile& file);
// Gives file the owner of model (a file, or the folder a new file goes
// into) when this process runs as another user: root in a player's folder
// must not leave files the player cannot write. False when the owner
// differs and cannot be given (only root may give files away). Where files
// have no such owner (Windows) it returns true.
bool KeepOwner(const std::filesystem::path& model, OsFile& file);

// Renames from over to, both in the same folder, replacing to (a link named
// to is replaced itself, never followed). Atomic where the system offers it.
bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to);
// Makes the renames done in folder durable (fsync of the folder on POSIX).
// Where the rename itself is durable (Windows with write-through) this does
// nothing and returns true.
bool SyncFolder(const std::filesystem::path& folder);

// ---------------------------------------------------------------- one copy

enum class LockOutcome {
    Locked,       // this process holds the lock now
    HeldByOther,  // another running process holds it
    Unusable,     // something is there that cannot be opened for writing and
                  // locked (a link, a protected file, a folder): another copy
                  // could run beside this one unseen
    Unavailable,  // nothing is there and no file can be made there (a
                  // read-only or missing folder), so no copy can write there
};
// Takes an exclusive advisory lock on the file at path without waiting,
// creating the file when it is missing (with the folder's owner, see
// KeepOwner). An existing file must be a regular file this process may
// write; a link is never followed. The lock lasts while lock stays open and
// ends with the process however it ends: the system releases it. The file's
// presence means nothing; it is never removed.
LockOutcome LockFileExclusively(const std::filesystem::path& path, OsFile& lock);

// ---------------------------------------------------------------- processes

// The running program's own file, links resolved (a command on the PATH is
// usually a link to the installed program); empty when the system cannot
// tell.
std::filesystem::path ExecutablePath();
std::uint64_t CurrentProcessId();
// The language the player's system speaks to them, as a lower-case ISO 639-1
// code ("de"); empty when the system names none (the POSIX "C" locale).
std::string SystemLanguageCode();
// True when a process with this id is running (also one of another user).
bool ProcessIsAlive(std::uint64_t processId);
// Makes the calling thread give way to the program's others: woken, it
// waits for a free processor instead of taking the one of the thread that
// woke it, so a thread handed work by the input thread never delays the
// rest of that input's handling.
void GiveWayToOtherThreads();

// ---------------------------------------------------------------- termination

// From the call on, the system's requests to end the program (POSIX:
// SIGTERM, SIGINT, SIGHUP; Windows: the console's close, logoff and
// shutdown events) no longer end it at once. The first request calls
// onRequest once, on a thread of the seam's own and never inside a signal
// handler; onRequest must only hand the request to the main thread (a
// thread-safe post) and return. A second request ends the process at once,
// as the request's default action would. Call once, early.
void WatchTerminationRequests(void (*onRequest)());

// ---------------------------------------------------------------- stops

// From the call on, the process counts how often it was continued after a
// stop (POSIX: SIGCONT after SIGSTOP or SIGTSTP; a system without stops
// never counts). Call once, early.
void WatchStops();
// The continues counted so far; safe from any thread.
std::uint64_t ContinuesSoFar();
