// The operating system's services on Windows: handles from CreateFileW,
// renames that replace with write-through, LockFileEx on the lock file, the
// console's close, logoff and shutdown events.
#include "platform/os_services.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>
#include <string>

namespace {

HANDLE Handle(const OsFile& file) { return reinterpret_cast<HANDLE>(file.native); }

void Adopt(OsFile& file, HANDLE handle) { file.native = reinterpret_cast<std::intptr_t>(handle); }

// What a name stands for, without following a link in its last part.
bool IsLinkOrFolder(DWORD attributes) {
    return (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0;
}

// SimulateFreeDiskSpace's room left; negative: the real disk.
std::atomic<std::int64_t> simulatedFreeBytes{-1};

bool IsDiskFull(DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

// Notes a failed call of file: a full disk is told apart.
bool Failed(OsFile& file) {
    if (IsDiskFull(GetLastError())) file.diskFull = true;
    return false;
}

// What the simulated disk lets through of a write of size bytes; sets the
// last error and returns 0 when it is full.
DWORD RoomForWrite(DWORD size) {
    std::int64_t room = simulatedFreeBytes.load();
    for (;;) {
        if (room < 0) return size;
        const std::int64_t taken = room < std::int64_t(size) ? room : std::int64_t(size);
        if (simulatedFreeBytes.compare_exchange_weak(room, room - taken)) {
            if (taken == 0) SetLastError(ERROR_DISK_FULL);
            return DWORD(taken);
        }
    }
}

}  // namespace

OsFile::OsFile(OsFile&& other) noexcept : native(other.native), diskFull(other.diskFull) { other.native = -1; }

OsFile& OsFile::operator=(OsFile&& other) noexcept {
    if (this != &other) {
        if (IsOpen()) CloseHandle(Handle(*this));
        native = other.native;
        diskFull = other.diskFull;
        other.native = -1;
    }
    return *this;
}

OsFile::~OsFile() {
    if (IsOpen()) CloseHandle(Handle(*this));
}

CreateOutcome CreateNewFile(const std::filesystem::path& path, OsFile& file) {
    file = OsFile{};
    // CREATE_NEW never opens what is there; the handle is not inherited.
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        Adopt(file, handle);
        return CreateOutcome::Created;
    }
    const DWORD error = GetLastError();
    // A folder of that name answers "access denied": it is there all the same.
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
        GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return CreateOutcome::AlreadyThere;
    if (IsDiskFull(error)) return CreateOutcome::DiskFull;
    return error == ERROR_ACCESS_DENIED ? CreateOutcome::Denied : CreateOutcome::Failed;
}

bool OpenExistingForWriting(const std::filesystem::path& path, OsFile& file) {
    file = OsFile{};
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || IsLinkOrFolder(attributes)) return false;
    // Shared for deletion too: the game holds the file open while it
    // renames a new one over it.
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    // Only a file on a disk: never a device or a pipe of that name.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return false;
    }
    Adopt(file, handle);
    return true;
}

bool WriteAll(OsFile& file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = RoomForWrite(bytes.size() > 0x40000000u ? 0x40000000u : DWORD(bytes.size()));
        if (chunk == 0) return Failed(file);
        DWORD written = 0;
        if (!WriteFile(Handle(file), bytes.data(), chunk, &written, nullptr) || written == 0) return Failed(file);
        bytes.remove_prefix(written);
    }
    return true;
}

void SimulateFreeDiskSpace(std::int64_t freeBytes) { simulatedFreeBytes = freeBytes; }

bool TruncateFile(OsFile& file, std::uint64_t size) {
    // The end moves; the position stays where it was, as with ftruncate.
    LARGE_INTEGER here{}, end{};
    if (!SetFilePointerEx(Handle(file), LARGE_INTEGER{}, &here, FILE_CURRENT)) return false;
    end.QuadPart = static_cast<LONGLONG>(size);
    const bool ok = SetFilePointerEx(Handle(file), end, nullptr, FILE_BEGIN) && SetEndOfFile(Handle(file));
    if (!ok) Failed(file);
    return SetFilePointerEx(Handle(file), here, nullptr, FILE_BEGIN) && ok;
}

bool SyncFile(OsFile& file) { return FlushFileBuffers(Handle(file)) != 0 || Failed(file); }

bool CloseFile(OsFile& file) {
    if (!file.IsOpen()) return false;
    const bool ok = CloseHandle(Handle(file)) != 0 || Failed(file);
    file.native = -1;
    return ok;
}

bool CopyPermissionBits(const std::filesystem::path&, OsFile&) { return true; }

bool KeepOwner(const std::filesystem::path&, OsFile&) { return true; }

bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Write-through: the rename is on the disk when this returns. A link
    // named to is replaced itself.
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool SyncFolder(const std::filesystem::path&) { return true; }

LockOutcome LockFileExclusively(const std::filesystem::path& path, OsFile& lock) {
    lock = OsFile{};
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    const bool existed = attributes != INVALID_FILE_ATTRIBUTES;
    if (existed && IsLinkOrFolder(attributes)) return LockOutcome::Unusable;
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        const bool noFileCanBeMade =
            error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT || error == ERROR_PATH_NOT_FOUND;
        return existed || !noFileCanBeMade ? LockOutcome::Unusable : LockOutcome::Unavailable;
    }
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return LockOutcome::Unusable;
    }
    // The lock belongs to this handle: a second handle, in this process or
    // another, is refused, and the system drops it when the process ends.
    OVERLAPPED start{};
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start)) {
        const bool busy = GetLastError() == ERROR_LOCK_VIOLATION || GetLastError() == ERROR_IO_PENDING;
        CloseHandle(handle);
        return busy ? LockOutcome::HeldByOther : LockOutcome::Unusable;
    }
    Adopt(lock, handle);
    return LockOutcome::Locked;
}

std::filesystem::path ExecutablePath() {
    // Doubling the buffer until the whole path fits: long paths exceed MAX_PATH.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return std::filesystem::path(buffer.substr(0, length));
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::uint64_t CurrentProcessId() { return GetCurrentProcessId(); }

void GiveWayToOtherThreads() { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL); }

std::string SystemLanguageCode() {
    // The language of the player's Windows interface, not of number formats.
    wchar_t code[9] = {};
    const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    if (GetLocaleInfoW(locale, LOCALE_SISO639LANGNAME, code, 9) == 0) return {};
    std::string ascii;
    for (const wchar_t* c = code; *c != L'\0'; ++c) ascii += char(*c);
    return ascii;
}

bool ProcessIsAlive(std::uint64_t processId) {
    const auto id = static_cast<DWORD>(processId);
    if (id == 0 || id != processId) return false;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, id);
    // Refused: it exists, under another user.
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

// ---------------------------------------------------------------- termination

namespace {

void (*terminationCallback)() = nullptr;
std::atomic<int> requestsSeen{0};

// The system calls this on a thread of its own. For close, logoff and
// shutdown it ends the process once this returns, so the handler waits for
// the main thread's normal shutdown (which ends the process itself) within
// the few seconds the system allows.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (requestsSeen.fetch_add(1) > 0) return FALSE;  // the default: end now
    terminationCallback();
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) Sleep(4000);
    return TRUE;
}

}  // namespace

void WatchTerminationRequests(void (*onRequest)()) {
    if (terminationCallback || !onRequest) return;
    terminationCallback = onRequest;
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

// ---------------------------------------------------------------- stops

// A Windows process is never stopped and continued.
void WatchStops() {}

std::uint64_t ContinuesSoFar() { return 0; }
