// The persistence tests run on the null platform.
#include <gtest/gtest.h>

#include "tests/persist/persist_test_support.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RunWithProgramTexts();
}
