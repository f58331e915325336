#include "persist/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

namespace {

// Closes the descriptor on every way out.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
    bool Close() {
        const int result = ::close(fd);
        fd = -1;
        return result == 0;
    }
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    if (target.filename().empty()) return false;
    // Beside the target, so the rename stays within one file system. The
    // process id keeps two running copies of the game from sharing it.
    std::filesystem::path temporary = target;
    temporary += ".new" + std::to_string(::getpid());

    FileDescriptor file;
    file.fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (file.fd < 0) return false;
    bool ok = WriteAll(file.fd, bytes);
    // The data must be on the disk before the name points at it.
    ok = ok && ::fdatasync(file.fd) == 0;
    ok = file.Close() && ok;
    std::error_code error;
    if (ok) {
        std::filesystem::rename(temporary, target, error);
        ok = !error;
    }
    if (!ok) std::filesystem::remove(temporary, error);
    return ok;
}

bool OpenForReading(const std::filesystem::path& path, std::ifstream& in, std::uintmax_t maxBytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > maxBytes) return false;
    in.open(path, std::ios::binary);
    return static_cast<bool>(in);
}
