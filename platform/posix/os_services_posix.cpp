// The rest of os_services.h on POSIX: durable renames, the lock of one copy,
// processes, termination requests and stops.
#include "platform/os_services.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

bool SyncFolder(const std::filesystem::path& folder) {
    const std::filesystem::path name = folder.empty() ? std::filesystem::path(".") : folder;
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

LockOutcome LockFileExclusively(const std::filesystem::path& path, OsFile& lock) {
    lock = OsFile{};
    struct stat before {};
    const bool existed = ::lstat(path.c_str(), &before) == 0;
    // O_NONBLOCK: a pipe of that name must not hold the start-up.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) {
        const bool noFileCanBeMade = errno == EACCES || errno == EPERM || errno == EROFS || errno == ENOENT;
        return existed || !noFileCanBeMade ? LockOutcome::Unusable : LockOutcome::Unavailable;
    }
    lock.native = fd;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        lock = OsFile{};
        return LockOutcome::Unusable;
    }
    // A lock file made by root in a player's folder stays the player's.
    if (!existed && !KeepOwner(path.parent_path().empty() ? "." : path.parent_path(), lock)) {
        lock = OsFile{};
        ::unlink(path.c_str());
        return LockOutcome::Unusable;
    }
    // flock belongs to the open file, not to the process: it holds until
    // this descriptor closes, and the system drops it when the process dies.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const bool busy = errno == EWOULDBLOCK;
        lock = OsFile{};
        return busy ? LockOutcome::HeldByOther : LockOutcome::Unusable;
    }
    return LockOutcome::Locked;
}

std::filesystem::path ExecutablePath() {
    // The kernel's own link to the program file; the path it names has every
    // link already resolved.
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return path;
}

std::uint64_t CurrentProcessId() { return static_cast<std::uint64_t>(::getpid()); }

std::string SystemLanguageCode() {
    // The first of these that is set decides, as it does for the system's
    // own messages: "de_DE.UTF-8", "fr_CA", "ru".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        std::string code(value, std::strcspn(value, "_.@"));
        if (code == "C" || code == "POSIX") return {};
        for (char& c : code) c = char(std::tolower(static_cast<unsigned char>(c)));
        return code;
    }
    return {};
}

bool ProcessIsAlive(std::uint64_t processId) {
    const auto pid = static_cast<pid_t>(processId);
    if (pid <= 0 || static_cast<std::uint64_t>(pid) != processId) return false;
    // Signal 0 only asks; EPERM means it exists under another user.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

void GiveWayToOtherThreads() {
    // Linux: a batch thread never preempts the one that woke it. A system
    // without that policy keeps the thread as it is.
#ifdef SCHED_BATCH
    const sched_param priority{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &priority);
#endif
}

// ---------------------------------------------------------------- termination

namespace {

constexpr int TERMINATION_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
int wakeWrite = -1;
volatile std::sig_atomic_t requestsSeen = 0;

// Only async-signal-safe calls: one byte into the pipe for the watcher, or
// the signal's own default action for a second request.
void OnTerminationSignal(int signalNumber) {
    if (requestsSeen == 0) {
        requestsSeen = 1;
        const int savedErrno = errno;
        const char byte = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(wakeWrite, &byte, 1);
        errno = savedErrno;
        return;
    }
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

}  // namespace

void WatchTerminationRequests(void (*onRequest)()) {
    int pipeEnds[2];
    if (wakeWrite >= 0 || ::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    wakeWrite = pipeEnds[1];
    const int wakeRead = pipeEnds[0];
    // The watcher blocks in read until the first request and then hands it
    // on; it never ends and the process does not wait for it.
    std::thread([wakeRead, onRequest] {
        char byte = 0;
        while (::read(wakeRead, &byte, 1) < 0 && errno == EINTR) {}
        onRequest();
    }).detach();
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : TERMINATION_SIGNALS) ::sigaction(signalNumber, &action, nullptr);
}

// ---------------------------------------------------------------- stops

namespace {

std::atomic<std::uint64_t> continues{0};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "counted inside a signal handler");

void OnContinue(int) { continues.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

void WatchStops() {
    struct sigaction action {};
    action.sa_handler = OnContinue;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGCONT, &action, nullptr);
}

std::uint64_t ContinuesSoFar() { return continues.load(std::memory_order_relaxed); }
