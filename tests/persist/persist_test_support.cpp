#include "tests/persist/persist_test_support.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

#include "common/game_folder.h"
#include "common/text_table.h"
#include "field/field.h"
#include "field/game.h"
#include "field/hooks.h"
#include "persist/write_queue.h"
#include "platform/os_services.h"
#include "view/layout.h"

std::vector<std::string> shownMessages;

void RecordMessages() {
    shownMessages.clear();
    gameHooks.showTextMessage = [](const std::string& text) { shownMessages.push_back(text); };
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWholeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void GameFolderTest::SetUp() {
    static int counter = 0;
    // A random part too: Wine gives every run the same small process ids,
    // and under Node every program is process 42, started in the same
    // millisecond as its neighbours when tests run in parallel.
    static const std::string run = std::to_string(CurrentProcessId()) + "_" + std::to_string(std::random_device{}());
    folder = std::filesystem::temp_directory_path() / ("kalventis_persist_" + run + "_" + std::to_string(++counter));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    gameDirectory = folder / "";
    RecordMessages();
    gameHooks.computeLayout = ComputeLayout;
}

void GameFolderTest::TearDown() {
    // The writer thread may still be writing a record into the folder; a
    // removal racing it sees a file vanish under it, which loops forever
    // in the Windows runtime's remove_all.
    FinishQueuedWrites();
    // Once start-up has taken the player folder's lock, its file stays open
    // for the rest of the run, and Windows keeps a folder holding an open
    // file: that one folder stays behind there.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void MakeField(int32_t width, int32_t height, const std::vector<bool>& bombs) {
    theGame.shape = FieldShape{};
    theGame.shape.dimCount = 2;
    theGame.shape.sizes = {width, height, 1, 1, 1, 1, 1, 1, 1, 1};
    ComputeShape();
    int32_t bombCount = 0;
    for (CellIndex i = 0; i < theGame.shape.cellCount; ++i) {
        if (bombs[static_cast<std::size_t>(i)]) {
            theGame.content[static_cast<std::size_t>(i)] = CONTENT_BOMB;
            ++bombCount;
        }
    }
    for (CellIndex i = 0; i < theGame.shape.cellCount; ++i) {
        if (theGame.content[static_cast<std::size_t>(i)] == CONTENT_BOMB) continue;
        CellContent count = 0;
        ForEachInBox(IndexToCoord(i), [&](CellIndex j) {
            if (theGame.content[static_cast<std::size_t>(j)] == CONTENT_BOMB) ++count;
        });
        theGame.content[static_cast<std::size_t>(i)] = count;
    }
    theGame.counters.bombCount = bombCount;
    theGame.counters.flagCount = 0;
    theGame.counters.explodedCount = 0;
    theGame.counters.closedCount = theGame.shape.cellCount;
    ComputeLayout();
}

int RunWithProgramTexts() {
    // A random part too: under Node every test program is process 42, and
    // one that ends removes the texts of another still running.
    const auto texts = std::filesystem::temp_directory_path() /
                       ("kalventis_texts_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(texts / "texts");
    for (const char* name :
         {"strings_English.txt", "strings_Russian.txt", "strings_German.txt", "strings_French.txt"}) {
        std::filesystem::copy_file(std::filesystem::path(KALVENTIS_TEXTS_DIR) / name, texts / "texts" / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    gameDirectory = texts / "";
    SetLanguage(0);
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all(texts);
    return result;
}
