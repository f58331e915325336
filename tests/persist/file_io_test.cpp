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

#include "persist/file_io.h"
#include "platform/os_services.h"

namespace fs = std::filesystem;

namespace {

fs::path selfPath;
constexpr const char* UNPRIVILEGED_RUN = "KALVENTIS_UNPRIVILEGED_RUN";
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

    // True when this process ignores permission bits, as root does: a file
    // of mode 000 still opens.
    bool IgnoresPermissions() {
        const fs::path probe = player / "probe";
        Write(probe, "x");
        fs::permissions(probe, fs::perms::none);
        const bool opened = std::ifstream(probe).is_open();
        fs::remove(probe);
        return opened;
    }

    // Runs the current test again in a copy of this program as the user
    // nobody, with a scratch folder of its own; true when it passed there.
    // Skips the test when the system has no way to drop privileges.
    void RunAsUnprivilegedUser() {
        if (std::getenv(UNPRIVILEGED_RUN) != nullptr) FAIL() << "still privileged after dropping privileges";
        std::string drop;
        if (std::system("command -v setpriv >/dev/null 2>&1") == 0) {
            drop = "setpriv --reuid=65534 --regid=65534 --clear-groups";
        } else if (std::system("command -v runuser >/dev/null 2>&1") == 0) {
            drop = "runuser -u nobody --";
        } else {
            GTEST_SKIP() << "neither setpriv nor runuser is installed: protected files need an unprivileged user";
        }
        // The build folder may lie where that user cannot go.
        const fs::path scratch = player.parent_path() / "unprivileged";
        fs::create_directories(scratch);
        fs::permissions(scratch, fs::perms::all);
        const fs::path copy = scratch / "file_io_test";
        fs::copy_file(selfPath, copy);
        fs::permissions(copy, fs::perms::all);
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The leak checker's suppressions may lie in the build folder too;
        // this program has none to suppress.
        const std::string command = drop + " env -u LSAN_OPTIONS " + UNPRIVILEGED_RUN +
                                    "=1 TMPDIR=" + scratch.string() + " " + copy.string() +
                                    " --gtest_filter=" + test->test_suite_name() + "." + test->name();
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }

    fs::path player;
    fs::path outside;
};

}  // namespace

TEST_F(FileIoTest, AWriteReplacesTheFileAndLeavesNothingBeside) {
    const fs::path path = player / "file.txt";
    EXPECT_TRUE(WritePlayerFile(path, "first\n", player));
    EXPECT_TRUE(WritePlayerFile(path, "second\n", player));
    EXPECT_EQ(Read(path), "second\n");
    EXPECT_EQ(Entries(player), std::vector<std::string>{"file.txt"});
    EXPECT_FALSE(WritePlayerFile(player / "missing" / "file.txt", "x", player));
    EXPECT_FALSE(WritePlayerFile(player / "", "x", player));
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
        EXPECT_EQ(WritePlayerFile(link, "new", player), c.written);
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
        EXPECT_TRUE(WritePlayerFile(path, "new", player));
        EXPECT_EQ(Read(path), "new");
        EXPECT_EQ(Mode(path), mode);
    }
    // A folder standing where the file belongs is never replaced.
    fs::create_directories(player / "autosave.sav" / "inner");
    EXPECT_FALSE(WritePlayerFile(player / "autosave.sav", "game", player));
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
    EXPECT_FALSE(WritePlayerFile(locked, "empty table", player));
    EXPECT_EQ(Read(locked), "45 places");
    EXPECT_EQ(Mode(locked), fs::perms(0444));

    // One we may not even read is there, not missing, and is not written.
    const fs::path sealed = player / "autosave.sav";
    Write(sealed, "a 5-D game");
    fs::permissions(sealed, fs::perms::none);
    std::string bytes;
    EXPECT_EQ(ReadWholeFile(sealed, bytes, 1000), ReadOutcome::Unreadable);
    EXPECT_FALSE(WritePlayerFile(sealed, "start-up level", player));
    WriteBackRule rule;
    TakeReadOutcome(ReadOutcome::Unreadable, true, "", rule);
    EXPECT_FALSE(WriteBackPlayerFile(sealed, player / "autosave.bad", "start-up level", player, rule));
    fs::permissions(sealed, fs::perms(0600));
    EXPECT_EQ(Read(sealed), "a 5-D game");

    // In a folder that takes no new files, a writable file is rewritten in
    // place, shorter or longer; a new file cannot be made there.
    const fs::path settings = player / "settings.cfg";
    Write(settings, "1 1 1 1 1 2 0\n1\n0 4 4 4 4 3 3 2 2 1 \n");
    fs::permissions(player, fs::perms(0555));
    EXPECT_TRUE(WritePlayerFile(settings, "short\n", player));
    EXPECT_EQ(Read(settings), "short\n");
    EXPECT_TRUE(WritePlayerFile(settings, std::string(5000, 'x'), player));
    EXPECT_EQ(Read(settings), std::string(5000, 'x'));
    EXPECT_FALSE(WritePlayerFile(player / "new.sav", "x", player));
    EXPECT_EQ(Entries(player), (std::vector<std::string>{"autosave.sav", "highscore.cfg", "settings.cfg"}));
}

TEST_F(FileIoTest, AFileKeptAsideBeforeItIsReplaced) {
    const fs::path scores = player / "highscore.cfg";
    const fs::path aside = player / "highscore.cfg.bad";
    Write(scores, "12x\tbad\n");
    Write(aside, "an older copy");
    WriteBackRule rule;
    TakeReadOutcome(ReadOutcome::Read, true, "12x\tbad\n", rule);
    EXPECT_TRUE(WriteBackPlayerFile(scores, aside, "table 1", player, rule));
    EXPECT_EQ(Read(aside), "12x\tbad\n");
    EXPECT_EQ(Read(scores), "table 1");
    // Once: the next write leaves the copy as it is.
    EXPECT_TRUE(WriteBackPlayerFile(scores, aside, "table 2", player, rule));
    EXPECT_EQ(Read(aside), "12x\tbad\n");
    EXPECT_EQ(Read(scores), "table 2");

    // Too large to hold: moved instead of copied.
    Write(scores, std::string(100, 'z'));
    TakeReadOutcome(ReadOutcome::TooLarge, true, "", rule);
    EXPECT_TRUE(WriteBackPlayerFile(scores, aside, "table 3", player, rule));
    EXPECT_EQ(Read(aside), std::string(100, 'z'));
    EXPECT_EQ(Read(scores), "table 3");

    // A good file needs no copy.
    TakeReadOutcome(ReadOutcome::Read, false, "table 3", rule);
    EXPECT_TRUE(WriteBackPlayerFile(scores, aside, "table 4", player, rule));
    EXPECT_EQ(Read(aside), std::string(100, 'z'));
    EXPECT_EQ(Entries(player), (std::vector<std::string>{"highscore.cfg", "highscore.cfg.bad"}));
}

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
    selfPath = fs::absolute(argv[0]);
    return RUN_ALL_TESTS();
}
