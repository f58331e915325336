// How the game writes and reads the player's files: links, permission bits,
// protected files and folders, leftovers of killed saves, the lock of one
// copy and termination requests. The protected cases run as an unprivileged
// user: root ignores permission bits, and CI runs as root.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "persist/file_io.h"
#include "platform/os_services.h"
#include "tests/support/unprivileged_run.h"

namespace fs = std::filesystem;

namespace {

// A process id no system hands out (above every pid_max).
constexpr std::uint64_t DEAD_PROCESS = 2147483000;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The simulated disk of the operating system's seam, given back at the end.
struct ScopedDiskSpace {
    explicit ScopedDiskSpace(std::int64_t freeBytes) { SimulateFreeDiskSpace(freeBytes); }
    ~ScopedDiskSpace() { SimulateFreeDiskSpace(-1); }
};

fs::perms Mode(const fs::path& path) { return fs::status(path).permissions() & fs::perms::mask; }

class FileIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        const fs::path base = fs::temp_directory_path() / ("kalventis_files_" + std::to_string(CurrentProcessId()) +
                                                           "_" + std::to_string(++counter));
        fs::remove_all(base);
        player = base / "player";
        outside = base / "elsewhere";
        fs::create_directories(player);
        fs::create_directories(outside);
    }
    void TearDown() override {
        // Give back what a test took away, so the folder can go.
        for (const fs::path& dir : {player, outside}) {
            std::error_code error;
            fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, error);
        }
        fs::remove_all(player.parent_path());
    }

    bool IgnoresPermissions() { return unprivileged::IgnoresPermissions(player); }
    void RunAsUnprivilegedUser() { unprivileged::RunCurrentTestAsNobody(player.parent_path() / "unprivileged"); }

    fs::path player;
    fs::path outside;
};

}  // namespace

TEST_F(FileIoTest, AWriteReplacesTheFileAndLeavesNothingBeside) {
    const fs::path path = player / "file.txt";
    EXPECT_EQ(WritePlayerFile(path, "first\n", player), WriteOutcome::Written);
    EXPECT_EQ(WritePlayerFile(path, "second\n", player), WriteOutcome::Written);
    EXPECT_EQ(Read(path), "second\n");
    EXPECT_EQ(Entries(player), std::vector<std::string>{"file.txt"});
    EXPECT_EQ(WritePlayerFile(player / "missing" / "file.txt", "x", player), WriteOutcome::Failed);
    EXPECT_EQ(WritePlayerFile(player / "", "x", player), WriteOutcome::Failed);
    EXPECT_EQ(Entries(player), std::vector<std::string>{"file.txt"});
}

TEST_F(FileIoTest, ReadingTellsMissingFromUnreadable) {
    Write(player / "ten", "0123456789");
    fs::create_symlink(player / "nowhere", player / "dangling");
    fs::create_symlink(player / "ten", player / "link");
    struct Case {
        fs::path path;
        std::uintmax_t maxBytes;
        ReadOutcome outcome;
    };
    const Case cases[] = {
        {player / "missing", 100, ReadOutcome::Missing}, {player / "dangling", 100, ReadOutcome::Missing},
        {player, 100, ReadOutcome::Unreadable},          {"/dev/zero", 100, ReadOutcome::Unreadable},
        {player / "ten", 9, ReadOutcome::TooLarge},      {player / "ten", 10, ReadOutcome::Read},
        {player / "link", 10, ReadOutcome::Read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string() + " " + std::to_string(c.maxBytes));
        std::string bytes = "old";
        EXPECT_EQ(ReadWholeFile(c.path, bytes, c.maxBytes), c.outcome);
        EXPECT_EQ(bytes, c.outcome == ReadOutcome::Read ? "0123456789" : "");
    }
}

TEST_F(FileIoTest, LinksAreFollowedOnlyToFilesInsideThePlayersFolder) {
    fs::create_directories(player / "config");
    Write(player / "kept.cfg", "old");
    Write(outside / "dotfile.cfg", "outside");
    fs::create_symlink("../kept.cfg", player / "config" / "inside.cfg");
    fs::create_symlink(player / "config" / "inside.cfg", player / "chain.cfg");
    fs::create_symlink(outside / "dotfile.cfg", player / "planted.cfg");
    fs::create_symlink("loop.cfg", player / "loop.cfg");
    fs::create_symlink("fresh.cfg", player / "dangling.cfg");
    struct Case {
        const char* link;
        bool written;
        fs::path lands;  // the file that holds the bytes afterwards
    };
    const Case cases[] = {
        {"config/inside.cfg", true, player / "kept.cfg"},
        {"chain.cfg", true, player / "kept.cfg"},
        {"dangling.cfg", true, player / "fresh.cfg"},
        {"planted.cfg", false, outside / "dotfile.cfg"},
        {"loop.cfg", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const fs::path link = player / c.link;
        const fs::path pointsAt = fs::read_symlink(link);
        EXPECT_EQ(WritePlayerFile(link, "new", player), c.written ? WriteOutcome::Written : WriteOutcome::Protected);
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
        EXPECT_EQ(fs::read_symlink(link), pointsAt);
        if (!c.lands.empty()) {
            EXPECT_EQ(Read(c.lands), c.written ? "new" : "outside");
        }
    }
    EXPECT_EQ(Entries(outside), std::vector<std::string>{"dotfile.cfg"});
}

TEST_F(FileIoTest, TheTargetsPermissionBitsStayAndNothingElseIsReplaced) {
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0664)}) {
        const fs::path path = player / "scores.cfg";
        Write(path, "old");
        fs::permissions(path, mode);
        EXPECT_EQ(WritePlayerFile(path, "new", player), WriteOutcome::Written);
        EXPECT_EQ(Read(path), "new");
        EXPECT_EQ(Mode(path), mode);
    }
    // A folder standing where the file belongs is never replaced.
    fs::create_directories(player / "autosave.sav" / "inner");
    EXPECT_EQ(WritePlayerFile(player / "autosave.sav", "game", player), WriteOutcome::Protected);
    EXPECT_TRUE(fs::is_directory(player / "autosave.sav" / "inner"));
}

TEST_F(FileIoTest, ProtectedFilesAndFoldersAsAPlayer) {
    if (IgnoresPermissions()) {
        RunAsUnprivilegedUser();
        return;
    }
    // A write-protected file is not written, and keeps its mode.
    const fs::path locked = player / "highscore.cfg";
    Write(locked, "45 places");
    fs::permissions(locked, fs::perms(0444));
    EXPECT_EQ(WritePlayerFile(locked, "empty table", player), WriteOutcome::Protected);
    EXPECT_EQ(Read(locked), "45 places");
    EXPECT_EQ(Mode(locked), fs::perms(0444));

    // One we may not even read is there, not missing, and is not written.
    const fs::path sealed = player / "autosave.sav";
    Write(sealed, "a 5-D game");
    fs::permissions(sealed, fs::perms::none);
    std::string bytes;
    EXPECT_EQ(ReadWholeFile(sealed, bytes, 1000), ReadOutcome::Unreadable);
    EXPECT_EQ(WritePlayerFile(sealed, "start-up level", player), WriteOutcome::Protected);
    WriteBackRule rule;
    TakeReadOutcome(ReadOutcome::Unreadable, true, "", rule);
    EXPECT_EQ(WriteBackPlayerFile(sealed, player / "autosave.bad", "start-up level", player, rule),
              WriteOutcome::Protected);
    fs::permissions(sealed, fs::perms(0600));
    EXPECT_EQ(Read(sealed), "a 5-D game");

    // In a folder that takes no new files nothing can be saved: a writable
    // file there is never rewritten in place (a kill or a full disk during
    // that would mix old and new bytes), and it stays whole.
    const fs::path settings = player / "settings.cfg";
    const std::string good = "1 1 1 1 1 2 0\n1\n0 4 4 4 4 3 3 2 2 1 \n";
    Write(settings, good);
    fs::permissions(player, fs::perms(0555));
    EXPECT_EQ(WritePlayerFile(settings, "short\n", player), WriteOutcome::FolderRefused);
    EXPECT_EQ(WritePlayerFile(settings, std::string(5000, 'x'), player), WriteOutcome::FolderRefused);
    {
        // A full disk there too: the file is still not touched.
        ScopedDiskSpace disk(100);
        EXPECT_EQ(WritePlayerFile(settings, std::string(221184, 'x'), player), WriteOutcome::FolderRefused);
    }
    EXPECT_EQ(Read(settings), good);
    EXPECT_EQ(WritePlayerFile(player / "new.sav", "x", player), WriteOutcome::FolderRefused);
    EXPECT_EQ(Entries(player), (std::vector<std::string>{"autosave.sav", "highscore.cfg", "settings.cfg"}));

    // A refused file that cannot be moved aside is not replaced either.
    fs::permissions(player, fs::perms(0755));
    Write(settings, "refused");
    fs::permissions(player, fs::perms(0555));
    TakeReadOutcome(ReadOutcome::TooLarge, true, "", rule);
    EXPECT_EQ(WriteBackPlayerFile(settings, player / "settings.cfg.bad", good, player, rule),
              WriteOutcome::NotKeptAside);
    EXPECT_EQ(Read(settings), "refused");
}

TEST_F(FileIoTest, AFileKeptAsideBeforeItIsReplaced) {
    const fs::path scores = player / "highscore.cfg";
    const fs::path aside = player / "highscore.cfg.bad";
    Write(scores, "12x\tbad\n");
    Write(aside, "an older copy");
    WriteBackRule rule;
    TakeReadOutcome(ReadOutcome::Read, true, "12x\tbad\n", rule);
    EXPECT_EQ(WriteBackPlayerFile(scores, aside, "table 1", player, rule), WriteOutcome::Written);
    // Every copy stays: the older one keeps its name, this one takes the next.
    const fs::path second = player / "highscore.cfg.2.bad";
    EXPECT_EQ(Read(aside), "an older copy");
    EXPECT_EQ(Read(second), "12x\tbad\n");
    EXPECT_EQ(Read(scores), "table 1");
    // Once: the next write leaves the copy as it is.
    EXPECT_EQ(WriteBackPlayerFile(scores, aside, "table 2", player, rule), WriteOutcome::Written);
    EXPECT_EQ(Read(second), "12x\tbad\n");
    EXPECT_EQ(Read(scores), "table 2");

    // Too large to hold: moved instead of copied.
    Write(scores, std::string(100, 'z'));
    TakeReadOutcome(ReadOutcome::TooLarge, true, "", rule);
    EXPECT_EQ(WriteBackPlayerFile(scores, aside, "table 3", player, rule), WriteOutcome::Written);
    EXPECT_EQ(Read(player / "highscore.cfg.3.bad"), std::string(100, 'z'));
    EXPECT_EQ(Read(scores), "table 3");

    // A good file needs no copy.
    TakeReadOutcome(ReadOutcome::Read, false, "table 3", rule);
    EXPECT_EQ(WriteBackPlayerFile(scores, aside, "table 4", player, rule), WriteOutcome::Written);
    EXPECT_EQ(Entries(player), (std::vector<std::string>{"highscore.cfg", "highscore.cfg.2.bad", "highscore.cfg.3.bad",
                                                         "highscore.cfg.bad"}));
}

namespace {

// A good small file, then a much larger one that does not fit: the disk
// fills in the middle of the new file.
void ExpectAFullDiskLeavesTheOldFileWhole(const fs::path& folder) {
    const fs::path autosave = folder / "autosave.sav";
    const std::string good(573, '2');
    ASSERT_EQ(WritePlayerFile(autosave, good, folder), WriteOutcome::Written);
    EXPECT_EQ(WritePlayerFile(autosave, std::string(221184, 'x'), folder), WriteOutcome::DiskFull);
    EXPECT_EQ(Read(autosave), good);
    EXPECT_EQ(WritePlayerFile(folder / "game_1.sav", std::string(221184, 'x'), folder), WriteOutcome::DiskFull);
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"autosave.sav"});
}

}  // namespace

TEST_F(FileIoTest, AFullDiskLeavesTheOldFileWholeAndNoTemporary) {
    ScopedDiskSpace disk(-1);
    // Room for the good file and part of the next one.
    SimulateFreeDiskSpace(573 + 4096);
    ExpectAFullDiskLeavesTheOldFileWhole(player);
}

#ifndef _WIN32
// A real full disk: a small memory file system, in a mount namespace of its
// own so the mount goes with the process, where the machine allows it.
TEST_F(FileIoTest, AFullSmallDiskLeavesTheOldFileWhole) {
    if (const char* small = std::getenv("KALVENTIS_SMALL_DISK")) {
        ExpectAFullDiskLeavesTheOldFileWhole(small);
        return;
    }
    const fs::path disk = player / "small-disk";
    fs::create_directories(disk);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string probe = "unshare -m --propagation private sh -c 'mount -t tmpfs -o size=64k tmpfs " +
                              disk.string() + "' >/dev/null 2>&1";
    if (std::system(probe.c_str()) != 0) GTEST_SKIP() << "this machine mounts no file system for a test";
    const std::string command = "unshare -m --propagation private sh -c 'mount -t tmpfs -o size=64k tmpfs " +
                                disk.string() + " && KALVENTIS_SMALL_DISK=" + disk.string() + " exec " +
                                unprivileged::ProgramPath().string() + " --gtest_filter=" + test->test_suite_name() +
                                "." + test->name() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}
#endif

TEST_F(FileIoTest, ALockFileThatCannotBeUsedIsNeverPassedOver) {
    if (IgnoresPermissions()) {
        RunAsUnprivilegedUser();
        return;
    }
    Write(outside / "elsewhere.lock", "");
    struct Case {
        const char* name;
        void (*make)(const fs::path& lock, const fs::path& outside);
    };
    const Case cases[] = {
        {"a link",
         [](const fs::path& lock, const fs::path& outside) { fs::create_symlink(outside / "elsewhere.lock", lock); }},
        {"a link to nowhere", [](const fs::path& lock, const fs::path&) { fs::create_symlink("nowhere", lock); }},
        {"mode 000",
         [](const fs::path& lock, const fs::path&) {
             Write(lock, "");
             fs::permissions(lock, fs::perms::none);
         }},
        // What another user's file is to this one: there, not writable.
        {"read-only",
         [](const fs::path& lock, const fs::path&) {
             Write(lock, "");
             fs::permissions(lock, fs::perms(0444));
         }},
        {"a folder", [](const fs::path& lock, const fs::path&) { fs::create_directories(lock); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path lock = player / "kalventis.lock";
        c.make(lock, outside);
        OsFile file;
        EXPECT_EQ(LockFileExclusively(lock, file), LockOutcome::Unusable);
        EXPECT_FALSE(file.IsOpen());
        fs::remove_all(lock);
    }
    // Nothing there, and the folder takes no file: no copy can write there.
    fs::permissions(player, fs::perms(0555));
    OsFile file;
    EXPECT_EQ(LockFileExclusively(player / "kalventis.lock", file), LockOutcome::Unavailable);
    EXPECT_EQ(Entries(player), std::vector<std::string>{});
}

#ifndef _WIN32
// Root writing in a player's folder leaves the player's files the player's;
// another user who cannot give files away writes nothing there.
TEST_F(FileIoTest, FilesKeepTheirOwner) {
    if (unprivileged::InsideTheRun()) {
        // The folder of the run is root's, open to everyone.
        const fs::path shared = fs::temp_directory_path();
        EXPECT_EQ(WritePlayerFile(shared / "settings.cfg", "x", shared), WriteOutcome::OwnerNotKept);
        EXPECT_FALSE(fs::exists(shared / "settings.cfg"));
        EXPECT_EQ(WritePlayerFile(player / "settings.cfg", "mine", player), WriteOutcome::Written);
        return;
    }
    if (::geteuid() != 0) GTEST_SKIP() << "giving files to another user needs root";
    constexpr uid_t NOBODY = 65534;
    ASSERT_EQ(::chown(player.c_str(), NOBODY, NOBODY), 0);
    Write(player / "highscore.cfg", "45 places");
    ASSERT_EQ(::chown((player / "highscore.cfg").c_str(), NOBODY, NOBODY), 0);
    EXPECT_EQ(WritePlayerFile(player / "highscore.cfg", "new table", player), WriteOutcome::Written);
    EXPECT_EQ(WritePlayerFile(player / "autosave.sav", "game", player), WriteOutcome::Written);
    OsFile lock;
    EXPECT_EQ(LockFileExclusively(player / "kalventis.lock", lock), LockOutcome::Locked);
    for (const char* name : {"highscore.cfg", "autosave.sav", "kalventis.lock"}) {
        struct stat info {};
        ASSERT_EQ(::stat((player / name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_uid, NOBODY) << name;
        EXPECT_EQ(info.st_gid, NOBODY) << name;
    }
    RunAsUnprivilegedUser();
}
#endif

TEST_F(FileIoTest, LeftoversOfDeadProcessesAreRemoved) {
    const std::string dead = ".new" + std::to_string(DEAD_PROCESS);
    const std::string alive = ".new" + std::to_string(CurrentProcessId());
    const std::vector<std::string> kept{"autosave.sav" + alive, "game_1.sav.new1x", "notes.txt" + dead, "settings.cfg",
                                        "settings.cfg.new"};
    for (const std::string& name : kept) Write(player / name, "x");
    for (const std::string& name : {"autosave.sav" + dead, "highscore.cfg" + dead, "settings.cfg.bad" + dead}) {
        Write(player / name, std::string(1000, 'x'));
    }
    RemoveLeftoverTemporaries(player);
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(player), expected);
    EXPECT_EQ(TemporaryPathFor(player / "autosave.sav"), player / ("autosave.sav" + alive));
}

TEST_F(FileIoTest, OneLockPerFileAtATime) {
    const fs::path path = player / "kalventis.lock";
    OsFile first;
    ASSERT_EQ(LockFileExclusively(path, first), LockOutcome::Locked);
    OsFile second;
    EXPECT_EQ(LockFileExclusively(path, second), LockOutcome::HeldByOther);
    first = OsFile{};
    EXPECT_EQ(LockFileExclusively(path, second), LockOutcome::Locked);
    EXPECT_EQ(LockFileExclusively(player / "missing" / "kalventis.lock", first), LockOutcome::Unavailable);
    EXPECT_TRUE(ProcessIsAlive(CurrentProcessId()));
    EXPECT_FALSE(ProcessIsAlive(DEAD_PROCESS));
}

#ifndef _WIN32
class TerminationTest : public ::testing::TestWithParam<int> {};

std::atomic<bool> terminationRequested{false};

// The first request reaches the callback on a thread of its own; the second
// ends the process as the signal would.
TEST_P(TerminationTest, TheFirstRequestIsHandedOnTheSecondEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int signalNumber = GetParam();
    EXPECT_EXIT(
        {
            WatchTerminationRequests([] { terminationRequested = true; });
            std::raise(signalNumber);
            for (int i = 0; i < 500 && !terminationRequested; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (!terminationRequested) std::_Exit(3);
            std::raise(signalNumber);
            std::_Exit(4);
        },
        ::testing::KilledBySignal(signalNumber), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP));
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    unprivileged::ProgramPath() = fs::absolute(argv[0]);
    return RUN_ALL_TESTS();
}
