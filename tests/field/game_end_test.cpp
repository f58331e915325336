/*
 * Checks the end of a game: how time and result are worded, how a game id is formed, which hooks
 * EndGame calls and in what order, and how the clock adds up play time. The recorder's hooks stand
 * in for the window and the system clock, noting calls, messages and captions in hookRecord. A
 * test moves time by setting hookRecord.tick and then calling AdvanceClock, which adds the
 * difference from the previous tick. Hooks and game are program-wide, so the fixtures set them up
 * anew before each test and put back default hooks after it.
 */
#include <gtest/gtest.h>

#include <utility>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <thread>

#include "common/game_folder.h"
#include "common/text_table.h"
#include "field/game.h"
#include "field/game_end.h"
#include "field/level.h"
#include "field/moves.h"
#include "recorder.h"

namespace {

TEST(FormatGameTime, Table) {
    // Fractions of a second are dropped, so 59999 is still 00:59. The hour appears from 3600000 on
    // and without a leading zero, and a negative time shows as zero. The largest value is 2147483
    // seconds, that is 596 hours, 31 minutes and 23 seconds.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "00:00"},         {999, "00:00"},         {59999, "00:59"},          {60000, "01:00"},
        {65000, "01:05"},     {600000, "10:00"},      {3599999, "59:59"},        {3600000, "1:00:00"},
        {3725000, "1:02:05"}, {36000000, "10:00:00"}, {2147483647, "596:31:23"}, {-5, "00:00"},
    };
    for (const auto& [ms, text] : cases) EXPECT_EQ(FormatGameTime(ms), text) << ms;
}

TEST(GameId, FormIsUtcWithoutLeadingZeros) {
    using namespace std::chrono;
    const sys_time<milliseconds> when =
        sys_days{year{2011} / March / 7} + hours{14} + minutes{5} + seconds{9} + milliseconds{42};
    // No field is padded: March is 3 and 42 milliseconds are 42, not 042. At midnight the zero
    // fields are still written, each as a single 0.
    EXPECT_EQ(MakeGameId(when, 1234), "2011.3.7.14.5.9.42_1234");
    const sys_time<milliseconds> midnight = sys_days{year{2026} / December / 31};
    EXPECT_EQ(MakeGameId(midnight, 0), "2026.12.31.0.0.0.0_0");
}

TEST(GameId, NewGameIdHasTheFormAndARandomPart) {
    // Month and day must start at 1, while the time fields and the random part may be 0; the
    // alternatives refuse leading zeros.
    const std::regex form(
        R"((\d{4})\.([1-9]\d?)\.([1-9]\d?)\.(0|[1-9]\d?)\.(0|[1-9]\d?)\.(0|[1-9]\d?)\.(0|[1-9]\d{0,2})_(0|[1-9]\d{0,4}))");
    std::set<std::string> ids;
    for (int k = 0; k < 20; ++k) {
        NewGameId();
        std::smatch match;
        ASSERT_TRUE(std::regex_match(theGame.id, match, form)) << theGame.id;
        // The pattern lets five digits through, up to 99999, so the bound of the random part needs
        // a check of its own.
        EXPECT_LT(std::stoi(match[8].str()), 32767);
        ids.insert(theGame.id);
    }
    // Two different ids among twenty are enough, as equal random numbers may turn up by chance.
    EXPECT_GT(ids.size(), 1u);
}

TEST(ResultLine, LongTextIsCutAtItsBuffer) {
    // The 300 letters stand before the conversions and fill the buffer on their own, so none of
    // the numbers shows.
    const std::string format = std::string(300, 'z') + "%d %d %d";
    EXPECT_EQ(FormatResultLine(format, 1, 2, 3), std::string(RESULT_LINE_BYTES, 'z'));
}

// EndGame reads its words from the text table: a small language file in a
// folder of its own gives the formats something to show.
class EndGameTest : public ::testing::Test {
protected:
    // Runs once for the whole suite; the clock value in the folder name keeps separate runs from
    // sharing a folder.
    static void SetUpTestSuite() {
        folder =
            std::filesystem::temp_directory_path() /
            ("kalventis_field_texts_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(folder / "texts");
        std::ofstream file(folder / "texts" / "strings_English.txt", std::ios::binary);
        // The loader numbers entries by their position, so each id needs its own line, in order.
        // Entry 89 must hold exactly three %d, or the loader would put its built-in text in its
        // place.
        for (int id = 0; id < TEXT_COUNT; ++id) {
            if (id == 71)
                file << "bombs %d attempt %d\n";
            else if (id == 86 || id == 88)
                file << "limit %d\n";
            else if (id == 89)
                file << "left %d of %d (%d%%)\n";
            else if (id == 90)
                file << "Time\n";
            else if (id == TEXT_RESULT_WON)
                file << "Won!\n";
            else if (id == TEXT_RESULT_WON_WITH_EXPLOSIONS)
                file << "Won, not cleanly.\n";
            else
                file << "text " << id << "\n";
        }
        // Closing writes out what is still buffered; SetLanguage below reads the file through a
        // stream of its own.
        file.close();
        gameDirectory = folder / "";
        SetLanguage(0);
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    void SetUp() override {
        InstallRecorderHooks();
        // The field itself holds no bombs; the counters set below are what the result is worked
        // out from.
        InstallTestField({20, 10}, {});
        theGame.counters.bombCount = 20;
        theGame.counters.closedCount = 20;
        theGame.levelId = 0;
        theGame.elapsedMs = 65000;
        // Forgets the tick left by an earlier test, which would otherwise be the start of the
        // first difference.
        ResetClockReference();
    }
    void TearDown() override { gameHooks = GameHooks{}; }
    static inline std::filesystem::path folder;
};

TEST_F(EndGameTest, PresetWinWithoutExplosionsShowsCountsAndTime) {
    // Makes sure the file written above is in use, so that a loading failure is not mistaken for a
    // wrong result line.
    ASSERT_EQ(GetText(TEXT_RESULT), "left %d of %d (%d%%)");
    EndGame();
    ASSERT_EQ(hookRecord.messages.size(), 1u);
    EXPECT_EQ(hookRecord.messages[0], "Won!\nleft 20 of 20 (100%)\nTime: 01:05");
    // The finished game is recorded before any box opens: a program ended
    // while the result shows keeps the game as won.
    EXPECT_EQ(hookRecord.calls,
              (std::vector<std::string>{"saveGameRecord", "requestRepaint", "showTextMessage", "enterHighScore"}));
    EXPECT_EQ(theGame.mode, MODE_FINISHED);
}

TEST_F(EndGameTest, TimeWhileTheProcessStoodStoppedIsNotPlay) {
    // Static, so that the lambda can reach it without a capture. The exchange reports a stop once
    // and then answers false again.
    static bool stopped = false;
    gameHooks.stoppedSinceLastCall = [] { return std::exchange(stopped, false); };
    hookRecord.tick = 5000;
    AdvanceClock();
    hookRecord.tick = 5100;
    AdvanceClock();
    EXPECT_EQ(theGame.elapsedMs, 65100);
    // Stopped for a minute, then continued: the clock goes on from there.
    stopped = true;
    hookRecord.tick = 65100;
    // The 60000 ms since tick 5100 are dropped, but 65100 becomes the new reference, so the next
    // step adds 30.
    AdvanceClock();
    EXPECT_EQ(theGame.elapsedMs, 65100);
    hookRecord.tick = 65130;
    AdvanceClock();
    EXPECT_EQ(theGame.elapsedMs, 65130);
}

TEST_F(EndGameTest, TheTimeCountsUpToTheWinningMove) {
    // EndGame has to add the last 200 ms itself: 64900 + 200 = 65100 shows as 01:05, whereas the
    // time before it would show as 01:04.
    theGame.elapsedMs = 64900;
    hookRecord.tick = 1000;
    AdvanceClock();
    hookRecord.tick = 1200;  // won before the ticker's next step
    EndGame();
    EXPECT_EQ(theGame.elapsedMs, 65100);
    EXPECT_EQ(hookRecord.messages.at(0), "Won!\nleft 20 of 20 (100%)\nTime: 01:05");
    // A finished game's clock stands still.
    hookRecord.tick = 90000;
    EndGame();
    EXPECT_EQ(theGame.elapsedMs, 65100);
}

TEST_F(EndGameTest, ExplodedBombsLowerTheResult) {
    // Three of the twenty bombs exploded: 17 are left, and 17 * 100 / 20 = 85.
    theGame.counters.explodedCount = 3;
    EndGame();
    EXPECT_EQ(hookRecord.messages.at(0), "Won, not cleanly.\nleft 17 of 20 (85%)\nTime: 01:05");
}

TEST_F(EndGameTest, PercentIsTruncated) {
    theGame.levelId = -1;
    // One bomb left of three is 33.3 percent and shows as 33; two left are 66.6 and show as 66,
    // where rounding would give 67.
    theGame.counters.bombCount = 3;
    theGame.counters.explodedCount = 2;
    EndGame();
    EXPECT_EQ(hookRecord.messages.at(0), "Won, not cleanly.\nleft 1 of 3 (33%)");
    theGame.counters.explodedCount = 1;
    EXPECT_EQ(ResultText(), "Won, not cleanly.\nleft 2 of 3 (66%)");
}

TEST_F(EndGameTest, FieldWithoutBombsDoesNotDivideByZero) {
    theGame.levelId = -1;
    // Nothing could explode, so zero of zero counts as the full 100 percent.
    theGame.counters.bombCount = 0;
    EXPECT_EQ(ResultText(), "Won!\nleft 0 of 0 (100%)");
}

TEST_F(EndGameTest, OtherLevelsShowNoTime) {
    // A level id of -1 drops the time line, although elapsedMs still holds the 65000 from SetUp.
    theGame.levelId = -1;
    EndGame();
    EXPECT_EQ(hookRecord.messages.at(0), "Won!\nleft 20 of 20 (100%)");
}

TEST_F(EndGameTest, OutsidePlayTheModeStaysAndNothingIsSaved) {
    for (GameMode mode : {MODE_TUTORIAL, MODE_EDITOR}) {
        // Installed again for each mode, so that the counts below start from zero.
        InstallRecorderHooks();
        theGame.mode = mode;
        EndGame();
        EXPECT_EQ(theGame.mode, mode);
        EXPECT_EQ(hookRecord.Count("saveGameRecord"), 0);
        EXPECT_EQ(hookRecord.Count("showTextMessage"), 1);
        EXPECT_EQ(hookRecord.Count("enterHighScore"), 1);
    }
}

TEST_F(EndGameTest, ProgressCaptionUsesItsText) {
    CreateLevel(windowCreationLevel);
    // The clock of the recorder stands still: only the final count is shown.
    ASSERT_EQ(hookRecord.captions.size(), 1u);
    EXPECT_TRUE(std::regex_match(hookRecord.captions[0], std::regex("bombs 1 attempt [1-9][0-9]*")))
        << hookRecord.captions[0];
}

// ---------------------------------------------------------------------------

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallRecorderHooks();
        theGame.elapsedMs = 0;
        ResetClockReference();
    }
    void TearDown() override { gameHooks = GameHooks{}; }
    static void AdvanceAt(uint32_t tick) {
        hookRecord.tick = tick;
        AdvanceClock();
    }
};

TEST_F(ClockTest, FirstAdvanceAddsNothingThenTheTicksAdd) {
    // The first call after a reset has nothing to compare with and merely stores its tick; the
    // next two add 30 and 31.
    AdvanceAt(50000);
    EXPECT_EQ(theGame.elapsedMs, 0);
    AdvanceAt(50030);
    AdvanceAt(50061);
    EXPECT_EQ(theGame.elapsedMs, 61);
}

TEST_F(ClockTest, TickWrapAroundDoesNoHarm) {
    // Ticks are unsigned 32-bit values, so the difference survives the wrap: 0x10 - 0xFFFFFFF0 is
    // 0x20 modulo 2^32.
    AdvanceAt(0xFFFFFFF0u);
    AdvanceAt(0x10u);
    EXPECT_EQ(theGame.elapsedMs, 0x20);
}

TEST_F(ClockTest, ResetForgetsTimeSpentElsewhere) {
    AdvanceAt(1000);
    AdvanceAt(2000);
    // Without the reset the next call would add the 598000 ms since tick 2000.
    ResetClockReference();  // e.g. back from the editor
    AdvanceAt(600000);
    EXPECT_EQ(theGame.elapsedMs, 1000);
}

TEST_F(ClockTest, TimeStopsAtTheLargestValue) {
    // Just 647 ms below the largest int32_t; the step of 100000 must stop there instead of
    // overflowing.
    theGame.elapsedMs = 2147483000;
    AdvanceAt(1);
    AdvanceAt(100001);
    EXPECT_EQ(theGame.elapsedMs, 2147483647);
}

TEST_F(ClockTest, SteadyClockIsUsedWithoutAHook) {
    // With no tick hook the clock falls back to real time, so the bounds are loose: a little under
    // the 20 ms slept, and far above it for a busy machine.
    gameHooks.tickCount = nullptr;
    AdvanceClock();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    AdvanceClock();
    EXPECT_GE(theGame.elapsedMs, 15);
    EXPECT_LT(theGame.elapsedMs, 5000);
}

}  // namespace
