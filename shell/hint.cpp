#include "shell/hint.h"

#include <cmath>
#include <string_view>

#include "common/text_table.h"
#include "field/game.h"
#include "field/game_end.h"
#include "field/hooks.h"
#include "field/moves.h"
#include "field/standing.h"
#include "persist/standing_file.h"
#include "view/painter.h"
#include "view/window_fit.h"

namespace {

// The hint's texts name their values by word, so a translation may put
// them in any order and a stray "%" in one does no harm.
std::string Filled(TextId id, std::string_view cell, std::string_view percent = {}) {
    std::string text = GetText(id);
    for (const auto& [name, value] : {std::pair{std::string_view("{cell}"), cell}, {"{percent}", percent}}) {
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
            text.replace(at, name.size(), value);
    }
    return text;
}

}  // namespace

std::string HintText(const Hint& hint) {
    const std::string cell = CellName(theGame.shape, hint.cell);
    std::string text;
    switch (hint.kind) {
        case HintKind::WrongFlag: text = Filled(TEXT_HINT_WRONG_FLAG, cell); break;
        case HintKind::SafeCell: text = Filled(TEXT_HINT_SAFE, cell); break;
        case HintKind::BombCell: text = Filled(TEXT_HINT_BOMB, cell); break;
        case HintKind::GuessNeeded:
            if (!hint.bombChance) return Filled(TEXT_HINT_GUESS_ESTIMATE, cell);
            return Filled(TEXT_HINT_GUESS, cell, std::to_string(std::lround(*hint.bombChance * 100.0)) + "%");
        case HintKind::NumbersDisagree: return GetText(TEXT_HINT_NUMBERS_DISAGREE);
        case HintKind::NothingLeft: return GetText(TEXT_HINT_NOTHING_LEFT);
    }
    if (hint.usesBombCount) text += "\n" + GetText(TEXT_HINT_USES_COUNT);
    return text;
}

void HintCommand() {
    // A paused board is hidden; a finished game needs no hint.
    if (theGame.mode != MODE_PLAY || theGame.paused) return;
    const Hint hint = FindHint(SightOfPlay());
    if (hint.cell != NO_CELL) {
        ShowHintMark(HintMark{hint.cell, hint.kind == HintKind::BombCell, hint.clues, theGame.id});
        // On a board larger than the window the mark may lie off screen.
        ScrollToShow(hint.cell, hint.clues);
        // A hint that named a cell has helped: the game enters no Hall of Fame.
        theGame.standing.hinted = true;
        SaveStanding();
    }
    // Through the hook: the mark is painted before the box waits.
    gameHooks.showTextMessage(HintText(hint));
}
