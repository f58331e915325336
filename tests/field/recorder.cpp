/*
 * Replaces the game's hooks with ones that log their calls in the global hookRecord, and builds
 * small boards straight into theGame. Some hooks also answer from the record, so a test sets those
 * answers after InstallRecorderHooks, which starts a new record.
 */
#include "recorder.h"
#include "field/game.h"

#include <algorithm>

#include "field/game_end.h"
#include "field/moves.h"

HookRecord hookRecord;

int HookRecord::Count(const std::string& name) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

void InstallRecorderHooks() {
    hookRecord = HookRecord{};
    gameHooks = GameHooks{};
    gameHooks.closeTutorialWindow = [] { hookRecord.calls.push_back("closeTutorialWindow"); };
    gameHooks.showGenerationProgress = [](const std::string& caption, bool redrawNow) {
        hookRecord.calls.push_back("showGenerationProgress");
        hookRecord.captions.push_back(caption);
        // Stores the test's tick for an immediate redraw and -1 otherwise, in step with captions.
        hookRecord.captionRedrawnAt.push_back(redrawNow ? int64_t(hookRecord.tick) : -1);
    };
    gameHooks.askYesNo = [](const std::string& text) {
        hookRecord.calls.push_back("askYesNo");
        hookRecord.questions.push_back(text);
        // The question is already stored, so the first one reads answers[0]; past the end the
        // reply is false.
        const std::size_t turn = hookRecord.questions.size() - 1;
        return turn < hookRecord.answers.size() && hookRecord.answers[turn];
    };
    gameHooks.computeLayout = [] { hookRecord.calls.push_back("computeLayout"); };
    gameHooks.updateMenuChecks = [] { hookRecord.calls.push_back("updateMenuChecks"); };
    // Records only the kind of move; the cell and the earlier states are ignored.
    gameHooks.tutorialJudgesMove = [](CellIndex, MoveKind kind, const std::vector<CellState>&) {
        hookRecord.calls.push_back("tutorialJudgesMove");
        hookRecord.tutorialMoves.push_back(kind);
        return hookRecord.tutorialAllows;
    };
    gameHooks.saveGameRecord = [] { hookRecord.calls.push_back("saveGameRecord"); };
    gameHooks.requestRepaint = [] { hookRecord.calls.push_back("requestRepaint"); };
    gameHooks.showTextMessage = [](const std::string& text) {
        hookRecord.calls.push_back("showTextMessage");
        hookRecord.messages.push_back(text);
    };
    gameHooks.enterHighScore = [] { hookRecord.calls.push_back("enterHighScore"); };
    // Not logged in calls, unlike the other hooks here.
    gameHooks.tickCount = [] { return hookRecord.tick; };
}

LevelDraft MakeDraft(const std::vector<int32_t>& sizes) {
    LevelDraft draft;
    draft.shape.dimCount = static_cast<int32_t>(sizes.size());
    // Dimensions beyond the given ones get size 1, so {4, 3} describes 12 cells.
    draft.shape.sizes.fill(1);
    std::copy(sizes.begin(), sizes.end(), draft.shape.sizes.begin());
    PrepareDraft(draft);
    return draft;
}

void InstallTestField(std::vector<int32_t> sizes, const std::vector<CellIndex>& bombs) {
    LevelDraft draft = MakeDraft(sizes);
    for (const CellIndex i : bombs) draft.content[static_cast<std::size_t>(i)] = CONTENT_BOMB;
    // Runs once the bombs are in place, since the numbers depend on them.
    CountBombs(draft);
    theGame.shape = draft.shape;
    theGame.content = draft.content;
    theGame.state = draft.state;
    theGame.counters = FieldCounters{};
    // Counts list entries, so a cell named twice would be counted twice.
    theGame.counters.bombCount = static_cast<int32_t>(bombs.size());
    theGame.counters.closedCount = theGame.shape.cellCount;
    theGame.mode = MODE_PLAY;
    theGame.levelId = -1;
    theGame.elapsedMs = 0;
    theGame.leftHeld = false;
    theGame.rightHeld = false;
}
