// The calls the game rules make into the layers above them (view, menus,
// dialogs, files). The shell fills the table at start-up; tests fill it with
// recorders. Every entry starts as a harmless default, so the core runs alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "field/field.h"
#include "field/moves.h"

struct GameHooks;
extern GameHooks gameHooks;

struct GameHooks {
    // Level creation, in the order it calls them.
    void (*closeTutorialWindow)() = [] {};
    // Shows the attempt counter in the menu bar's information item; with
    // redrawNow the bar is redrawn before the call returns (a generation
    // holds the main thread), otherwise whenever the toolkit gets to it.
    void (*showGenerationProgress)(const std::string& caption, bool redrawNow) = [](const std::string&, bool) {};
    // Yes/No question with the program's title; true for Yes.
    bool (*askYesNo)(const std::string& text) = [](const std::string&) { return false; };
    void (*computeLayout)() = [] {};
    void (*updateMenuChecks)() = [] {};

    // Moves and their end.
    // Tutorial mode: the move has been made on the board, before holds the
    // cell states it had. False refuses it, and the board is put back.
    bool (*tutorialJudgesMove)(CellIndex cell, MoveKind kind, const std::vector<CellState>& before) =
        [](CellIndex, MoveKind, const std::vector<CellState>&) { return true; };
    void (*saveGameRecord)() = [] {};
    // A game in play has just been won and is finished, before any box
    // opens: the statistics count it.
    void (*gameWon)() = [] {};
    // The game in play is about to be replaced by a new level: what it
    // carries beside its record is written while it is still there.
    void (*leavingGame)() = [] {};
    void (*requestRepaint)() = [] {};
    void (*showTextMessage)(const std::string& text) = [](const std::string&) {};
    // The Hall of Fame's text: a message, or a box that also leads on to
    // the statistics.
    void (*showHallOfFame)(const std::string& text) = [](const std::string& text) { gameHooks.showTextMessage(text); };
    void (*enterHighScore)() = [] {};

    // The one clock of the game and the ticker: milliseconds since some
    // fixed point, wrapping at 2^32.
    uint32_t (*tickCount)() = nullptr;  // nullptr: the steady clock
    // True when the process was stopped and continued since the last call:
    // the time in between is not play.
    bool (*stoppedSinceLastCall)() = [] { return false; };
};

// The clock hook's reading, or the steady clock's milliseconds without one.
uint32_t TickNow();
