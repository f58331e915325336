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
    Failed,        // anything else (a read-only or full disk, a missing folder)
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
    Unavailable,  // the file can neither be created nor opened
};
// Takes an exclusive advisory lock on the file at path without waiting,
// creating the file when it is missing (an existing file is opened as it
// is, also read-only). The lock lasts while lock stays open and ends with
// the process however it ends: the system releases it. The file's presence
// means nothing; it is never removed.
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

// ---------------------------------------------------------------- termination

// From the call on, the system's requests to end the program (POSIX:
// SIGTERM, SIGINT, SIGHUP; Windows: the console's close, logoff and
// shutdown events) no longer end it at once. The first request calls
// onRequest once, on a thread of the seam's own and never inside a signal
// handler; onRequest must only hand the request to the main thread (a
// thread-safe post) and return. A second request ends the process at once,
// as the request's default action would. Call once, early.
void WatchTerminationRequests(void (*onRequest)());
