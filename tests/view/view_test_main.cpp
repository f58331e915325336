// The view tests run on the null platform: fitting reads its metrics, the
// painter hands it the text it would draw.
#include <gtest/gtest.h>

#include "common/game_folder.h"
#include "common/text_table.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    gameDirectory = std::filesystem::path(KALVENTIS_DATA_DIR) / "";
    SetLanguage(0);
    return RUN_ALL_TESTS();
}
