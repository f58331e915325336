// The writer: queued saves reach the disk in order, whole, the latest of a
// file taking the place of one still waiting; how each ended is told on the
// main thread, a failure at once through the main loop. Built twice: with
// the writer thread, and as the browser builds it, without one.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "persist/write_queue.h"
#include "platform/null/null_platform.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// How the writes ended, as told, in order: "<file name> <0 written|1 not>".
std::vector<std::string> told;
void Tell(WriteOutcome outcome, const fs::path& target) {
    told.push_back(target.filename().string() + (outcome == WriteOutcome::Written ? " 0" : " 1"));
}

class WriteQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetNullPlatform();
        told.clear();
        folder = fs::temp_directory_path() /
                 ("kalventis-writer-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        StopWriter();
        fs::remove_all(folder);
    }
    QueuedWrite Write(const std::string& name, std::string bytes) {
        return {folder / name, folder, [bytes] { return bytes; }, Tell};
    }
    fs::path folder;
};

TEST_F(WriteQueueTest, EveryWriteReachesTheDiskAndIsToldInOrder) {
    QueueWrite(Write("a.sav", "first"));
    QueueWrite(Write("b.sav", "second"));
    QueueWrite(Write("c.sav", "third"));
    FinishQueuedWrites();
    EXPECT_EQ(Read(folder / "a.sav"), "first");
    EXPECT_EQ(Read(folder / "b.sav"), "second");
    EXPECT_EQ(Read(folder / "c.sav"), "third");
    EXPECT_EQ(told, (std::vector<std::string>{"a.sav 0", "b.sav 0", "c.sav 0"}));
    // Told once: finishing again tells nothing more.
    FinishQueuedWrites();
    EXPECT_EQ(told.size(), 3u);
}

TEST_F(WriteQueueTest, AFailureIsToldWithItsFile) {
    QueueWrite({folder / "no such folder" / "x.sav", folder, [] { return std::string("x"); }, Tell});
    QueueWrite(Write("y.sav", "y"));
    FinishQueuedWrites();
    EXPECT_EQ(told, (std::vector<std::string>{"x.sav 1", "y.sav 0"}));
    EXPECT_EQ(Read(folder / "y.sav"), "y");
}

#if KALVENTIS_WRITER_THREAD

// Holds the writer inside the format of one write until released.
struct Gate {
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released{release.get_future().share()};
};

TEST_F(WriteQueueTest, TheLatestWriteOfAFileTakesThePlaceOfOneStillWaiting) {
    Gate gate;
    std::atomic<int> formats{0};
    QueueWrite({folder / "slow.sav", folder,
                [&gate] {
                    gate.entered.set_value();
                    gate.released.wait();
                    return std::string("slow");
                },
                Tell});
    gate.entered.get_future().wait();  // the writer is busy with it now
    for (const char* move : {"move 1", "move 2", "move 3"}) {
        const std::string bytes = move;
        QueueWrite({folder / "record.sav", folder,
                    [bytes, &formats] {
                        ++formats;
                        return bytes;
                    },
                    Tell});
    }
    gate.release.set_value();
    FinishQueuedWrites();
    EXPECT_EQ(Read(folder / "record.sav"), "move 3");
    EXPECT_EQ(formats.load(), 1) << "each waiting record was formatted";
    EXPECT_EQ(told, (std::vector<std::string>{"slow.sav 0", "record.sav 0"}));
}

// The input handler does not wait: the write happens on the other thread
// while the main thread goes on, and only a failure comes back by itself.
TEST_F(WriteQueueTest, TheWriterWritesAloneAndPostsOnlyAFailure) {
    QueueWrite(Write("done.sav", "done"));
    for (int i = 0; i < 2000 && !fs::exists(folder / "done.sav"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(fs::exists(folder / "done.sav")) << "the writer never wrote";
    EXPECT_EQ(RunPostedCalls(), 0);
    EXPECT_TRUE(told.empty()) << "a success waits for the next call on the main thread";

    QueueWrite({folder / "missing" / "x.sav", folder, [] { return std::string("x"); }, Tell});
    int posted = 0;
    for (int i = 0; i < 2000 && posted == 0; ++i) {
        posted = RunPostedCalls();
        if (posted == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(told, (std::vector<std::string>{"done.sav 0", "x.sav 1"}));
}

TEST_F(WriteQueueTest, AStoppedWriterStartsAgainAtTheNextWrite) {
    QueueWrite(Write("one.sav", "1"));
    StopWriter();
    EXPECT_EQ(Read(folder / "one.sav"), "1");
    QueueWrite(Write("two.sav", "2"));
    FinishQueuedWrites();
    EXPECT_EQ(Read(folder / "two.sav"), "2");
    EXPECT_EQ(told, (std::vector<std::string>{"one.sav 0", "two.sav 0"}));
}

#else

// Without a thread nothing is written until the frame is out.
TEST_F(WriteQueueTest, WithoutAThreadTheWritesWaitForWriteQueuedFilesNow) {
    QueueWrite(Write("a.sav", "1"));
    QueueWrite(Write("a.sav", "2"));
    EXPECT_FALSE(fs::exists(folder / "a.sav"));
    EXPECT_TRUE(told.empty());
    WriteQueuedFilesNow();
    EXPECT_EQ(Read(folder / "a.sav"), "2");
    EXPECT_EQ(told, std::vector<std::string>{"a.sav 0"});
    EXPECT_EQ(RunPostedCalls(), 0);
}

#endif

}  // namespace
