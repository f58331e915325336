// The rest of os_services.h in the browser. Files are POSIX files on
// Emscripten's file system (os_files_posix.cpp); the player's folder is
// kept in the browser's IndexedDB, and each durable rename starts a sync of
// it, since the page may close at any moment and nothing may wait for that.
// One tab owns the folder: the page asks for a Web Lock before the program
// starts. There are no signals and no other processes.
#include <emscripten.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "platform/os_services.h"

namespace {

// clang-format off
// Starts writing the page's files to IndexedDB, or notes that it must run
// again after the one under way. Nothing without the page's store (the
// tests under Node).
EM_JS(void, kv_sync_player_store, (), {
    if (Module.syncPlayerStore) Module.syncPlayerStore();
});

// 1 when another tab of this site holds the player's folder.
EM_JS(int, kv_player_folder_held_elsewhere, (), {
    return Module.playerFolderHeldElsewhere ? 1 : 0;
});

// A number for this load of the page: the temporary files it leaves carry
// it, and a later load takes them for leftovers of a copy that is gone.
EM_JS(double, kv_page_load_id, (), {
    if (!Module.pageLoadId) Module.pageLoadId = 1 + Math.floor(Math.random() * 2147483646);
    return Module.pageLoadId;
});

// The browser's first language, lower case and without its region ("de"
// of "de-AT"); empty where none is known.
EM_JS(void, kv_browser_language, (char* out, int size), {
    var language = (typeof navigator !== "undefined" && navigator.language) || "";
    stringToUTF8(language.split("-")[0].toLowerCase().replace(/[^a-z]/g, ""), out, size);
});
// clang-format on

}  // namespace

bool SyncFolder(const std::filesystem::path& folder) {
    const std::filesystem::path name = folder.empty() ? std::filesystem::path(".") : folder;
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    kv_sync_player_store();
    return true;
}

LockOutcome LockFileExclusively(const std::filesystem::path& path, OsFile& lock) {
    lock = OsFile{};
    if (kv_player_folder_held_elsewhere()) return LockOutcome::HeldByOther;
    // The page's Web Lock is the lock; the file is made and checked as on
    // the desktop, so a link or a folder of that name is refused alike.
    struct stat before {};
    const bool existed = ::lstat(path.c_str(), &before) == 0;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return existed ? LockOutcome::Unusable : LockOutcome::Unavailable;
    lock.native = fd;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        lock = OsFile{};
        return LockOutcome::Unusable;
    }
    return LockOutcome::Locked;
}

std::filesystem::path ExecutablePath() { return "/game/kalventis"; }

std::uint64_t CurrentProcessId() { return std::uint64_t(kv_page_load_id()); }

std::string SystemLanguageCode() {
    char code[16] = {};
    kv_browser_language(code, int(sizeof code));
    return code;
}

// The one tab that owns the folder is this one.
bool ProcessIsAlive(std::uint64_t processId) { return processId == CurrentProcessId(); }

// The browser's build has no threads to give way to.
void GiveWayToOtherThreads() {}

// The page's end sends no request: every file is written when it changes.
void WatchTerminationRequests(void (*)()) {}

// A page is never stopped and continued as a process is.
void WatchStops() {}

std::uint64_t ContinuesSoFar() { return 0; }
