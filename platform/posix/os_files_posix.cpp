// The files of os_services.h on POSIX descriptors; the browser build uses
// them too, on its own file system.
#include "platform/os_services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace {

int Descriptor(const OsFile& file) { return static_cast<int>(file.native); }

// SimulateFreeDiskSpace's room left; negative: the real disk.
std::atomic<std::int64_t> simulatedFreeBytes{-1};

bool IsDiskFull(int error) { return error == ENOSPC || error == EDQUOT; }

// Notes a failed call of file: a full disk is told apart.
bool Failed(OsFile& file) {
    if (IsDiskFull(errno)) file.diskFull = true;
    return false;
}

// What the simulated disk lets through of a write of size bytes; sets
// errno and returns 0 when it is full.
std::size_t RoomForWrite(std::size_t size) {
    std::int64_t room = simulatedFreeBytes.load();
    for (;;) {
        if (room < 0) return size;
        const std::int64_t taken = std::min<std::int64_t>(room, static_cast<std::int64_t>(size));
        if (simulatedFreeBytes.compare_exchange_weak(room, room - taken)) {
            if (taken == 0) errno = ENOSPC;
            return static_cast<std::size_t>(taken);
        }
    }
}

// Open a file for writing that is already there; a pipe must not block the
// open, so O_NONBLOCK, and only a regular file is kept.
int OpenRegularForWriting(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    // Back to blocking writes for the data itself.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

}  // namespace

OsFile::OsFile(OsFile&& other) noexcept : native(other.native), diskFull(other.diskFull) { other.native = -1; }

OsFile& OsFile::operator=(OsFile&& other) noexcept {
    if (this != &other) {
        if (IsOpen()) ::close(Descriptor(*this));
        native = other.native;
        diskFull = other.diskFull;
        other.native = -1;
    }
    return *this;
}

OsFile::~OsFile() {
    if (IsOpen()) ::close(Descriptor(*this));
}

CreateOutcome CreateNewFile(const std::filesystem::path& path, OsFile& file) {
    file = OsFile{};
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd >= 0) {
        file.native = fd;
        return CreateOutcome::Created;
    }
    switch (errno) {
        case EEXIST: return CreateOutcome::AlreadyThere;
        case EACCES:
        case EPERM: return CreateOutcome::Denied;
        case ENOSPC:
        case EDQUOT: return CreateOutcome::DiskFull;
        default: return CreateOutcome::Failed;
    }
}

bool OpenExistingForWriting(const std::filesystem::path& path, OsFile& file) {
    file = OsFile{};
    const int fd = OpenRegularForWriting(path);
    if (fd < 0) return false;
    file.native = fd;
    return true;
}

bool WriteAll(OsFile& file, std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t room = RoomForWrite(bytes.size());
        if (room == 0) return Failed(file);
        const ssize_t written = ::write(Descriptor(file), bytes.data(), room);
        if (written < 0) {
            if (errno == EINTR) continue;
            return Failed(file);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void SimulateFreeDiskSpace(std::int64_t freeBytes) { simulatedFreeBytes = freeBytes; }

bool TruncateFile(OsFile& file, std::uint64_t size) {
    return ::ftruncate(Descriptor(file), static_cast<off_t>(size)) == 0 || Failed(file);
}

bool SyncFile(OsFile& file) { return ::fdatasync(Descriptor(file)) == 0 || Failed(file); }

bool CloseFile(OsFile& file) {
    if (!file.IsOpen()) return false;
    const int result = ::close(Descriptor(file));
    file.native = -1;
    return result == 0 || Failed(file);
}

bool CopyPermissionBits(const std::filesystem::path& model, OsFile& file) {
    struct stat info {};
    if (::stat(model.c_str(), &info) != 0) return false;
    return ::fchmod(Descriptor(file), info.st_mode & 0777) == 0;
}

bool KeepOwner(const std::filesystem::path& model, OsFile& file) {
    struct stat info {};
    if (::stat(model.c_str(), &info) != 0) return false;
    if (info.st_uid == ::geteuid()) return true;
    return ::fchown(Descriptor(file), info.st_uid, info.st_gid) == 0;
}

bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}
