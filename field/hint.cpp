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

// Without a finished count: each cell next to numbers is as likely a bomb
// as its most demanding number says, the far cells as the bombs left say.
Hint EstimatedGuess(const FieldSight& sight, const FieldAnalysis& analysis) {
    Hint hint{HintKind::GuessNeeded, NO_CELL, {}, false, std::nullopt};
    double best = 2.0;
    std::vector<std::pair<CellIndex, double>> estimate;
    for (const SolverClue& clue : VisibleClues(sight)) {
        const double share = double(clue.missing) / double(clue.closed.size());
        for (CellIndex k : clue.closed) estimate.emplace_back(k, share);
    }
    std::sort(estimate.begin(), estimate.end());
    for (std::size_t i = 0; i < estimate.size();) {
        std::size_t j = i;
        double most = 0.0;
        for (; j < estimate.size() && estimate[j].first == estimate[i].first; ++j)
            most = std::max(most, estimate[j].second);
        if (most < best && analysis.Find(estimate[i].first) == nullptr) {
            best = most;
            hint.cell = estimate[i].first;
        }
        i = j;
    }
    if (!analysis.farCells.empty()) {
        int32_t known = 0;
        for (const CertainCell& c : analysis.certain) known += c.bomb ? 1 : 0;
        int32_t closed = 0, found = 0;
        for (CellIndex i = 0; i < sight.shape.cellCount; ++i) {
            const CellState s = sight.state[std::size_t(i)];
            if ((s & STATE_EXPLODED) != 0)
                ++found;
            else if ((s & STATE_OPENED) == 0)
                ++closed;
        }
        const double share = closed > 0 ? double(sight.bombCount - found - known) / double(closed) : 1.0;
        if (share < best) hint.cell = analysis.farCells.front();
    }
    return hint;
}

}  // namespace

Hint FindHint(const FieldSight& sight, const SolverLimits& limits) {
    const FieldAnalysis analysis = AnalyseField(sight, limits);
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
    if (!analysis.complete) return EstimatedGuess(sight, analysis);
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
