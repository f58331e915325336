// The view tests run with the real desktop layer on the offscreen platform:
// fitting reads its metrics, the painter writes its text through it.
#include <gtest/gtest.h>

#include "persist/game_folder.h"
#include "persist/text_table.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests (at build time) needs no desktop.
    if (!GTEST_FLAG_GET(list_tests)) StartPlatform(argc, argv);
    gameDirectory = std::filesystem::path(KALVENTIS_DATA_DIR) / "";
    SetLanguage(0);
    const int result = RUN_ALL_TESTS();
    StopPlatform();
    return result;
}
