// Root ignores permission bits, and CI runs as root: a test of protected
// files runs itself again, as the user nobody, in a copy of its program.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace unprivileged {

constexpr const char* RUN_MARK = "KALVENTIS_UNPRIVILEGED_RUN";

// The test program's own path, set from argv[0] by its main().
inline std::filesystem::path& ProgramPath() {
    static std::filesystem::path path;
    return path;
}

// True inside the run as nobody.
inline bool InsideTheRun() { return std::getenv(RUN_MARK) != nullptr; }

// True when this process ignores permission bits, as root does: a file of
// mode 000 in folder still opens.
inline bool IgnoresPermissions(const std::filesystem::path& folder) {
    const std::filesystem::path probe = folder / "permission-probe";
    std::ofstream(probe) << "x";
    std::filesystem::permissions(probe, std::filesystem::perms::none);
    const bool opened = std::ifstream(probe).is_open();
    std::filesystem::remove(probe);
    return opened;
}

// Runs the current test again as the user nobody, with scratch (a fresh
// folder of the test's own) as its temporary folder; the test fails when
// that run fails. Skips the test when the system has no way to drop
// privileges.
inline void RunCurrentTestAsNobody(const std::filesystem::path& scratch) {
    namespace fs = std::filesystem;
    if (InsideTheRun()) FAIL() << "still privileged after dropping privileges";
    std::string drop;
    if (std::system("command -v setpriv >/dev/null 2>&1") == 0) {
        drop = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    } else if (std::system("command -v runuser >/dev/null 2>&1") == 0) {
        drop = "runuser -u nobody --";
    } else {
        GTEST_SKIP() << "neither setpriv nor runuser is installed: protected files need an unprivileged user";
    }
    // The build folder may lie where that user cannot go.
    fs::create_directories(scratch);
    fs::permissions(scratch, fs::perms::all);
    const fs::path copy = scratch / ProgramPath().filename();
    fs::copy_file(ProgramPath(), copy, fs::copy_options::overwrite_existing);
    fs::permissions(copy, fs::perms::all);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The leak checker's suppressions may lie in the build folder too; these
    // programs have none to suppress.
    const std::string command = drop + " env -u LSAN_OPTIONS " + RUN_MARK + "=1 TMPDIR=" + scratch.string() + " " +
                                copy.string() + " --gtest_filter=" + test->test_suite_name() + "." + test->name();
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace unprivileged
