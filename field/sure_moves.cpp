#include "field/sure_moves.h"

#include <algorithm>

#include "field/game.h"
#include "field/solver.h"

std::optional<SureMove> FindSureMove() {
    // The tutorial refuses a wrong flag, so its flags are found bombs. Its
    // answers come from the numbers above zero, as its lessons teach them.
    FieldSight sight = SightOfPlay();
    sight.trustFlags = true;
    std::vector<SolverClue> clues = VisibleClues(sight);
    std::erase_if(clues, [](const SolverClue& c) { return theGame.content[std::size_t(c.cell)] == 0; });
    for (const SolverClue& c : clues)
        if (const std::optional<RuleFinding> finding = OneNumberRule(c))
            return SureMove{{c.cell}, finding->cells, finding->bombs};
    for (const SolverClue& a : clues) {
        for (const SolverClue& b : clues) {
            // The patterns as the tutorial teaches them: b sees a's closed
            // cells and exactly one more.
            if (a.cell == b.cell || b.closed.size() != a.closed.size() + 1) continue;
            if (!std::includes(b.closed.begin(), b.closed.end(), a.closed.begin(), a.closed.end())) continue;
            // a's bombs all lie among b's cells; what b misses beyond them
            // lies on b's other cells.
            const std::vector<RuleFinding> findings = TwoNumberRule(a, b);
            if (!findings.empty()) return SureMove{{a.cell, b.cell}, findings.front().cells, findings.front().bombs};
        }
    }
    return std::nullopt;
}
