// The real program as a process: the system's requests to end it, a second
// copy on the same files, the display connection lost and the window
// destroyed from outside. Each test runs the program in a game folder of its
// own and looks at the files it leaves.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/os_services.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// German after a first run: what the program writes back must be this.
const std::string GERMAN_SETTINGS = "1 1 1 1 1 2 0\n1\n0 4 4 4 4 3 3 2 2 1 \n";

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file below folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = Read(entry.path());
    }
    return files;
}

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = fs::temp_directory_path() / ("kalventis-process-" + std::to_string(getpid()) + "-" +
                                              std::to_string(std::hash<std::string>{}(name)));
        fs::remove_all(folder);
        fs::create_directories(folder / "config");
        fs::copy(fs::path(KALVENTIS_SOURCE_DIR) / "data" / "texts", folder / "texts", fs::copy_options::recursive);
        fs::create_directories(folder / "tutorial");
        fs::copy_file(fs::path(KALVENTIS_SOURCE_DIR) / "data" / "tutorial" / "settings.cfg",
                      folder / "tutorial" / "settings.cfg");
        std::ofstream(folder / "config" / "settings.cfg", std::ios::binary) << GERMAN_SETTINGS;
        // The program finds its folders from its own path: a copy in the
        // test's folder is a portable game of its own.
        program = folder / "kalventis";
        fs::copy_file(KALVENTIS_PROGRAM, program);
        runtime = folder / "runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
    }
    void TearDown() override {
        for (const pid_t pid : started) {
            if (::kill(pid, 0) == 0) ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        fs::remove_all(folder);
    }

    // Starts the game folder's program; platform "offscreen" or "xcb".
    pid_t Start(const std::string& platform, const std::string& display = "") {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Started from elsewhere: the program finds its folders itself.
            ::chdir("/");
            ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
            ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        started.push_back(pid);
        return pid;
    }

    // Waits until the copy holds the player folder's lock. Asking the lock
    // itself would take it for a moment and could turn the copy away, so
    // the system's list of locks is read instead.
    bool WaitForTheLock(pid_t pid) {
        const std::string holder = " " + std::to_string(pid) + " ";
        for (int i = 0; i < 1000; ++i) {
            std::ifstream locks("/proc/locks");
            for (std::string line; std::getline(locks, line);) {
                if (line.find("FLOCK") != std::string::npos && line.find(holder) != std::string::npos) return true;
            }
            if (::waitpid(pid, nullptr, WNOHANG) != 0) return false;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    // The wait status once the process has ended, or -1 after timeout.
    int WaitForEnd(pid_t pid, std::chrono::milliseconds timeout = 15s) {
        for (auto waited = 0ms; waited < timeout; waited += 10ms) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                std::erase(started, pid);
                return status;
            }
            std::this_thread::sleep_for(10ms);
        }
        return -1;
    }

    fs::path folder;
    fs::path program;
    fs::path runtime;
    std::vector<pid_t> started;
};

void ExpectExitCode(int status, int code) {
    ASSERT_NE(status, -1) << "the program did not end";
    EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), code);
}

// The files the close box's end leaves in a folder that had only settings.
void ExpectTheNormalShutdownsFiles(const fs::path& folder) {
    EXPECT_EQ(Read(folder / "config" / "settings.cfg"), GERMAN_SETTINGS);
    std::string reset;
    for (int i = 0; i < 45; ++i) reset += "0\t--\n";
    EXPECT_EQ(Read(folder / "config" / "highscore.cfg"), reset);
    EXPECT_EQ(Read(folder / "autosave.sav").rfind("VERSION\n1 15\n", 0), 0u);
}

class SignalTest : public ProcessTest, public ::testing::WithParamInterface<int> {};

TEST_P(SignalTest, EndsThroughTheNormalShutdown) {
    const pid_t game = Start("offscreen");
    ASSERT_TRUE(WaitForTheLock(game));
    ::kill(game, GetParam());
    ExpectExitCode(WaitForEnd(game), 0);
    ExpectTheNormalShutdownsFiles(folder);
}

INSTANTIATE_TEST_SUITE_P(Requests, SignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

// A box open at start-up (before the window exists) or one that would open
// during the shutdown never holds a termination request: the program ends
// at once with every save it can make, and nobody clicks.
struct BoxCase {
    const char* name;
    void (*prepare)(const fs::path& folder);
};

const BoxCase boxCases[] = {
    {"unreadable settings",
     [](const fs::path& folder) {
         fs::remove(folder / "config" / "settings.cfg");
         fs::create_directories(folder / "config" / "settings.cfg" / "inside");
     }},
    {"bad high-score lines",
     [](const fs::path& folder) { std::ofstream(folder / "config" / "highscore.cfg") << "12x\tbad\n"; }},
    // Read through the link, but never written through it: the save at
    // the end fails and would tell so in a box.
    {"high scores that cannot be saved",
     [](const fs::path& folder) {
         std::string table;
         for (int i = 0; i < 45; ++i) table += "0\t--\n";
         std::ofstream(folder / "outside.cfg") << table;
         fs::create_symlink(folder / "outside.cfg", folder / "config" / "highscore.cfg");
     }},
};

class BoxSignalTest : public ProcessTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxSignalTest, ATerminationRequestEndsTheProgramWithoutAClick) {
    GetParam().prepare(folder);
    const pid_t game = Start("offscreen");
    ASSERT_TRUE(WaitForTheLock(game));
    // Time for the box to open.
    std::this_thread::sleep_for(1000ms);
    ::kill(game, SIGTERM);
    ExpectExitCode(WaitForEnd(game), 0);
    EXPECT_EQ(Read(folder / "autosave.sav").rfind("VERSION\n", 0), 0u) << "the game of the run is saved";
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxSignalTest, ::testing::ValuesIn(boxCases),
                         [](const ::testing::TestParamInfo<BoxCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// A lock file that cannot be used ends the game before it writes anything.
TEST_F(ProcessTest, AnUnusableLockFileEndsTheGameWithoutWriting) {
    std::ofstream(folder / "elsewhere.lock") << "";
    fs::create_symlink(folder / "elsewhere.lock", folder / "kalventis.lock");
    const auto before = Snapshot(folder);
    const pid_t game = Start("offscreen");
    // It tells why in a box; nobody answers it here.
    std::this_thread::sleep_for(1500ms);
    ::kill(game, SIGTERM);
    ExpectExitCode(WaitForEnd(game), 1);
    EXPECT_EQ(Snapshot(folder), before);
}

// Root playing in a player's folder leaves every file the player's.
TEST_F(ProcessTest, ARunAsRootKeepsThePlayersFilesThePlayers) {
    if (::geteuid() != 0) GTEST_SKIP() << "a run as another user needs root";
    constexpr uid_t NOBODY = 65534;
    // The runtime folder is the desktop session's, not the player's.
    const auto playersFiles = [this] {
        std::vector<fs::path> paths;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.path().string().rfind(runtime.string(), 0) != 0) paths.push_back(entry.path());
        return paths;
    };
    for (const fs::path& path : playersFiles()) ASSERT_EQ(::lchown(path.c_str(), NOBODY, NOBODY), 0) << path;
    ASSERT_EQ(::chown(folder.c_str(), NOBODY, NOBODY), 0);
    const pid_t game = Start("offscreen");
    ASSERT_TRUE(WaitForTheLock(game));
    ::kill(game, SIGTERM);
    ExpectExitCode(WaitForEnd(game), 0);
    ExpectTheNormalShutdownsFiles(folder);
    for (const fs::path& path : playersFiles()) {
        struct stat info {};
        ASSERT_EQ(::lstat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, NOBODY) << path;
    }
}

// The time the process stands stopped is not play: the clock goes on from
// where it was when the process continues.
TEST_F(ProcessTest, TheClockDoesNotCountWhileTheProcessIsStopped) {
    const auto started = std::chrono::steady_clock::now();
    const pid_t game = Start("offscreen");
    ASSERT_TRUE(WaitForTheLock(game));
    std::this_thread::sleep_for(500ms);
    ::kill(game, SIGSTOP);
    const auto stopped = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(3s);
    const auto continued = std::chrono::steady_clock::now();
    ::kill(game, SIGCONT);
    std::this_thread::sleep_for(300ms);
    ::kill(game, SIGTERM);
    ExpectExitCode(WaitForEnd(game), 0);
    const auto ended = std::chrono::steady_clock::now();
    std::istringstream autosave(Read(folder / "autosave.sav"));
    std::string line;
    for (int i = 0; i < 4; ++i) std::getline(autosave, line);
    std::istringstream header(line);
    int mode = -1, level = 0, elapsed = -1;
    header >> mode >> level >> elapsed;
    ASSERT_EQ(mode, 0) << line;
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    const auto awake = duration_cast<milliseconds>((ended - started) - (continued - stopped)).count();
    EXPECT_LE(elapsed, awake) << "the stop counted as play";
}

TEST_F(ProcessTest, ASecondCopyOnTheSameFilesEndsWithoutWritingAnything) {
    const pid_t first = Start("offscreen");
    ASSERT_TRUE(WaitForTheLock(first));
    const auto before = Snapshot(folder);
    // It tells the player in a box; nobody answers it here, so it is ended
    // while the box is open, or before it opens: both write nothing.
    const pid_t second = Start("offscreen");
    std::this_thread::sleep_for(1500ms);
    ::kill(second, SIGTERM);
    ExpectExitCode(WaitForEnd(second), 1);
    EXPECT_EQ(Snapshot(folder), before);
    // The first copy goes on and ends as ever.
    ::kill(first, SIGTERM);
    ExpectExitCode(WaitForEnd(first), 0);
    ExpectTheNormalShutdownsFiles(folder);
    // Its lock went with it.
    OsFile lock;
    EXPECT_EQ(LockFileExclusively(folder / "kalventis.lock", lock), LockOutcome::Locked);
}

// A display no server answers on (none there, or one that is resetting): the
// program ends with code 1 before it touches a file, not with an abort.
TEST_F(ProcessTest, ADisplayThatTakesNoClientsEndsWithCodeOneWritingNothing) {
    int number = 5000;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
           fs::exists("/tmp/.X" + std::to_string(number) + "-lock"))
        ++number;
    const auto before = Snapshot(folder);
    ExpectExitCode(WaitForEnd(Start("xcb", ":" + std::to_string(number))), 1);
    EXPECT_EQ(Snapshot(folder), before);
}

// An X server of the test's own, on a display it picks itself.
class DisplayTest : public ProcessTest {
protected:
    void SetUp() override {
        ProcessTest::SetUp();
        if (std::system("command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "Xvfb and xdotool are needed to take the display away from the program";
        }
        StartServer();
        ASSERT_GT(server, 0) << "no X server could be started";
        ASSERT_TRUE(WaitUntilTheServerTakesClients()) << "the X server on " << display << " takes no clients";
    }
    void TearDown() override {
        if (server > 0) {
            ::kill(server, SIGTERM);
            ::waitpid(server, nullptr, 0);
        }
        if (serverNotes >= 0) ::close(serverNotes);
        ProcessTest::TearDown();
    }

    // Without a number Xvfb takes the first free display itself and writes
    // its number and a newline to the pipe. The pipe stays open while the
    // server runs: a server that cannot write there gives up. -noreset
    // keeps the server as it is when the last client goes.
    void StartServer() {
        int ready[2];
        if (::pipe(ready) != 0) return;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", "1280x1024x24", "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        ::close(ready[1]);
        if (pid < 0) {
            ::close(ready[0]);
            return;
        }
        serverNotes = ready[0];
        server = pid;
        std::string number;
        for (char c = 0; ::read(serverNotes, &c, 1) == 1 && c != '\n';) number += c;
        if (!number.empty()) display = ":" + number;
    }

    // The server's socket accepts a connection once it takes clients.
    bool WaitUntilTheServerTakesClients() {
        if (display.empty()) return false;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string socketPath = "/tmp/.X11-unix/X" + display.substr(1);
        if (socketPath.size() >= sizeof address.sun_path) return false;
        std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
        for (auto waited = 0ms; waited < 15s; waited += 10ms) {
            const int probe = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (probe < 0) return false;
            const bool taken = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
            ::close(probe);
            if (taken) return true;
            if (::waitpid(server, nullptr, WNOHANG) != 0) return false;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    // The ids of the program's mapped windows, once the main window shows.
    std::string WaitForTheWindow() {
        const std::string command =
            "DISPLAY=" + display + " timeout 15 xdotool search --sync --onlyvisible --name '^Kalventis$' 2>/dev/null";
        std::string ids;
        if (FILE* out = ::popen(command.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, out)) ids += buffer;
            ::pclose(out);
        }
        return ids;
    }

    std::string display;
    pid_t server = 0;
    int serverNotes = -1;  // the read end of the server's number pipe
};

TEST_F(DisplayTest, ALostDisplayEndsWithCodeOneAfterSaving) {
    const pid_t game = Start("xcb", display);
    ASSERT_TRUE(WaitForTheLock(game));
    ASSERT_FALSE(WaitForTheWindow().empty());
    // The server ends under the program (as at the end of a remote session);
    // it tidies its sockets away, so the next test finds the display free.
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    server = 0;
    ExpectExitCode(WaitForEnd(game), 1);
    ExpectTheNormalShutdownsFiles(folder);
}

// Another program destroys the window (not a close request): the program
// must not run on unseen, but end as the close box ends it.
TEST_F(DisplayTest, AWindowDestroyedFromOutsideEndsThroughTheNormalShutdown) {
    const pid_t game = Start("xcb", display);
    ASSERT_TRUE(WaitForTheLock(game));
    const std::string window = WaitForTheWindow();
    ASSERT_FALSE(window.empty());
    const std::string destroy = "DISPLAY=" + display + " xdotool windowclose " + window.substr(0, window.find('\n'));
    ASSERT_EQ(std::system(destroy.c_str()), 0);
    ExpectExitCode(WaitForEnd(game), 0);
    ExpectTheNormalShutdownsFiles(folder);
}

// What a saved game's header says of how far the game has come.
struct SavedProgress {
    std::string id;
    int mode = -1, elapsed = -1, cells = 0, flags = 0, exploded = 0, closed = 0;
    std::vector<int> flagged;  // the cells that carry a flag
};

SavedProgress ReadProgress(const fs::path& path) {
    std::istringstream in(Read(path));
    SavedProgress progress;
    std::string line;
    std::getline(in, line);  // VERSION
    std::getline(in, line);  // the version numbers
    std::getline(in, progress.id);
    std::getline(in, line);
    std::istringstream header(line);
    int level = 0, width = 0, height = 0, dims = 0, bombs = 0;
    header >> progress.mode >> level >> progress.elapsed >> progress.cells >> width >> height >> dims >> bombs >>
        progress.flags >> progress.exploded >> progress.closed;
    for (int d = 0; d < 10; ++d) std::getline(in, line);
    constexpr int STATE_FLAG = 0x0002;
    for (int cell = 0, content = 0, state = 0; in >> content >> state; ++cell)
        if (state & STATE_FLAG) progress.flagged.push_back(cell);
    return progress;
}

// The crash a player meets: a clean end, then moves, a kill, a new start
// and one more move. The game resumed is the one the record holds, never
// the older autosave, and nothing of what reached the disk is lost.
// A 10 x 10 game in play with every cell closed and two bombs in the last
// row, so every move of the keyboard's cursor near the top-left corner is a
// flag on a closed cell.
std::string ClosedGame(const std::string& id) {
    constexpr int SIDE = 10;
    std::string text = "VERSION\n1 15\n" + id + "\n0 -1 1000 100 176 176 2 2 0 0 100\n";
    text += "10 1 0\n10 10 0\n";
    for (int d = 2; d < 10; ++d) text += "1 100 0\n";
    auto bomb = [](int x, int y) { return y == SIDE - 1 && x >= SIDE - 2; };
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            int count = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((dx || dy) && x + dx >= 0 && x + dx < SIDE && y + dy >= 0 && y + dy < SIDE)
                        count += bomb(x + dx, y + dy);
            text += std::to_string(bomb(x, y) ? -1 : count) + " 0\n";
        }
    }
    return text;
}

TEST_F(DisplayTest, AfterAKillTheNextStartResumesTheLatestStateOnDisk) {
    std::ofstream(folder / "autosave.sav", std::ios::binary) << ClosedGame("2026.12.19.9.0.0.0_77");
    auto play = [this](const std::string& keys) {
        const std::string window = WaitForTheWindow();
        ASSERT_FALSE(window.empty());
        const std::string command = "DISPLAY=" + display + " xdotool windowfocus --sync " +
                                    window.substr(0, window.find('\n')) + " key --delay 60 " + keys;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    };
    pid_t game = Start("xcb", display);
    ASSERT_TRUE(WaitForTheLock(game));
    play("Right Right F");
    ::kill(game, SIGTERM);
    ExpectExitCode(WaitForEnd(game), 0);
    const SavedProgress cleanEnd = ReadProgress(folder / "autosave.sav");

    game = Start("xcb", display);
    ASSERT_TRUE(WaitForTheLock(game));
    play("Down F Down F Down F");
    // The clock runs on past the autosave's time, and the records reach
    // the disk.
    std::this_thread::sleep_for(2500ms);
    play("Right F");
    // The writer thread puts the last move's record on the disk soon after
    // the move; on a loaded machine that may take a while.
    const fs::path record = folder / ("game_" + cleanEnd.id + ".sav");
    SavedProgress onDisk = ReadProgress(record);
    for (int wait = 0; wait < 200 && onDisk.flags != cleanEnd.flags + 4; ++wait) {
        std::this_thread::sleep_for(50ms);
        onDisk = ReadProgress(record);
    }
    ASSERT_EQ(onDisk.flags, cleanEnd.flags + 4) << "every move reached its record";
    ::kill(game, SIGKILL);
    WaitForEnd(game);

    game = Start("xcb", display);
    ASSERT_TRUE(WaitForTheLock(game));
    play("Left Left F");
    std::this_thread::sleep_for(300ms);
    ::kill(game, SIGTERM);
    ExpectExitCode(WaitForEnd(game), 0);
    for (const fs::path& path : {folder / "autosave.sav", record}) {
        SCOPED_TRACE(path.filename().string());
        const SavedProgress resumed = ReadProgress(path);
        EXPECT_EQ(resumed.id, cleanEnd.id);
        EXPECT_GE(resumed.elapsed, onDisk.elapsed) << "an older state was resumed";
        // The one move since may have taken one of the flags away, no more.
        std::vector<int> lost;
        std::set_difference(onDisk.flagged.begin(), onDisk.flagged.end(), resumed.flagged.begin(),
                            resumed.flagged.end(), std::back_inserter(lost));
        EXPECT_LE(lost.size(), 1u) << "flags of the record were lost";
    }
}

}  // namespace
