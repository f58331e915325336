// The persistence tests run on the null platform.
#include <gtest/gtest.h>

#include "tests/persist/persist_test_support.h"
#include "tests/support/unprivileged_run.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    unprivileged::ProgramPath() = std::filesystem::absolute(argv[0]);
    return RunWithProgramTexts();
}
