// A small game on the null platform with the shell's hooks, for the tests
// of whole games: a 4 x 4 game of the first preset level with bombs in two
// corners, 51 s on the clock, and a player who types "Honest" for the Hall
// of Fame.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "field/field.h"
#include "field/game.h"
#include "field/game_end.h"
#include "field/level.h"
#include "field/moves.h"
#include "field/standing.h"
#include "persist/high_scores.h"
#include "persist/saved_game.h"
#include "platform/null/null_platform.h"
#include "shell/main_window.h"
#include "tests/persist/persist_test_support.h"
#include "tests/support/scoped_restore.h"

constexpr const char* SMALL_GAME_ID = "2026.12.19.9.0.0.0_77";

class SmallGameTest : public GameFolderTest {
public:
    void SetUp() override {
        GameFolderTest::SetUp();
        ResetNullPlatform();
        FillGameHooks();
        RecordMessages();
        runPlayerNameDialog = [] { TakePlayerName("Honest"); };
        ResetHighScores();
        NewSmallGame();
    }

    // The same game afresh, no cell open.
    void NewSmallGame() {
        std::vector<bool> bombs(16, false);
        bombs[0] = bombs[15] = true;
        MakeField(4, 4, bombs);
        theGame.mode = MODE_PLAY;
        theGame.levelId = 0;
        theGame.elapsedMs = 51000;
        theGame.id = SMALL_GAME_ID;
        theGame.standing = GameStanding{};
    }

    void Click(CellIndex cell) {
        LeftButtonDown();
        LeftButtonUp(cell);
        SaveDueGameRecord();
    }

    // Opens every safe cell: the game is won.
    void WinTheGame() {
        for (CellIndex i = 0; i < 16; ++i)
            if (theGame.content[std::size_t(i)] != CONTENT_BOMB && (theGame.state[std::size_t(i)] & STATE_OPENED) == 0)
                Click(i);
        ASSERT_EQ(theGame.mode, MODE_FINISHED);
    }

    std::filesystem::path SavePath() const { return folder / "mine.sav"; }

private:
    ScopedRestore<void (*)()> restoreDialog{runPlayerNameDialog};
};
