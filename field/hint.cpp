#include "field/hint.h"

#include <algorithm>
#include <cstddef>

namespace {

bool HasFlag(const FieldSight& sight, CellIndex cell) {
    return (sight.state[std::size_t(cell)] & (STATE_FLAG | STATE_OPENED)) == STATE_FLAG;
}

// The proof a player reads most easily: a rule on one number before one on
// two, before a count; fewer numbers before more; then the first cell.
bool SimplerProof(const CertainCell& a, const CertainCell& b) {
    if (a.rule != b.rule) return a.rule < b.rule;
    if (a.clues.size() != b.clues.size()) return a.clues.size() < b.clues.size();
    return a.cell < b.cell;
}

Hint FromCertain(HintKind kind, const CertainCell& certain) {
    return Hint{kind, certain.cell, certain.clues, certain.usesBombCount, std::nullopt};
}

}  // namespace

Hint FindHint(const FieldSight& sight, const SolverLimits& limits) {
    SolverLimits hintLimits = limits;
    hintLimits.stopAtSafeCell = true;
    const FieldAnalysis analysis = AnalyseField(sight, hintLimits);
    if (analysis.contradiction) return Hint{HintKind::NumbersDisagree, NO_CELL, {}, false, std::nullopt};
    const CertainCell* wrongFlag = nullptr;
    const CertainCell* safe = nullptr;
    const CertainCell* bomb = nullptr;
    for (const CertainCell& c : analysis.certain) {
        if (!c.bomb && HasFlag(sight, c.cell)) {
            if (wrongFlag == nullptr || SimplerProof(c, *wrongFlag)) wrongFlag = &c;
        } else if (!c.bomb) {
            if (safe == nullptr || SimplerProof(c, *safe)) safe = &c;
        } else if (!HasFlag(sight, c.cell)) {
            if (bomb == nullptr || SimplerProof(c, *bomb)) bomb = &c;
        }
    }
    if (wrongFlag != nullptr) return FromCertain(HintKind::WrongFlag, *wrongFlag);
    if (safe != nullptr) return FromCertain(HintKind::SafeCell, *safe);
    if (bomb != nullptr) return FromCertain(HintKind::BombCell, *bomb);
    // Without a finished count nothing is known to need a guess: the hint
    // says that no cell was proved in time, and names the safest-looking one.
    if (!analysis.complete) {
        if (analysis.safestLooking.cell == NO_CELL) return Hint{};
        return Hint{HintKind::GuessNeeded, analysis.safestLooking.cell, {}, false, std::nullopt};
    }
    Hint guess{HintKind::GuessNeeded, NO_CELL, {}, false, std::nullopt};
    for (const CellChance& chance : analysis.chances) {
        if (analysis.Find(chance.cell) != nullptr) continue;
        if (!guess.bombChance || chance.bomb < *guess.bombChance) {
            guess.cell = chance.cell;
            guess.bombChance = chance.bomb;
        }
    }
    if (analysis.farCellChance && !analysis.farCells.empty() &&
        (!guess.bombChance || *analysis.farCellChance < *guess.bombChance)) {
        guess.cell = analysis.farCells.front();
        guess.bombChance = analysis.farCellChance;
    }
    if (guess.cell == NO_CELL) return Hint{};
    return guess;
}
