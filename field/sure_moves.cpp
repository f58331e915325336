#include "field/sure_moves.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// An open number with the closed, unflagged cells around it and how many of
// its bombs are still among them.
struct Clue {
    CellIndex cell = NO_CELL;
    std::vector<CellIndex> closed;  // in cell order
    int32_t missing = 0;
};

std::vector<Clue> OpenClues() {
    std::vector<Clue> clues;
    for (CellIndex i = 0; i < fieldShape.cellCount; ++i) {
        const CellContent number = content[std::size_t(i)];
        if ((state[std::size_t(i)] & STATE_OPENED) == 0 || number == CONTENT_BOMB || number == 0) continue;
        Clue clue{i, {}, int32_t(number)};
        ForEachInBox(IndexToCoord(i), [&clue](CellIndex k) {
            if (k == clue.cell) return;
            const CellState s = state[std::size_t(k)];
            if ((s & (STATE_FLAG | STATE_EXPLODED)) != 0)
                clue.missing -= 1;
            else if ((s & STATE_OPENED) == 0)
                clue.closed.push_back(k);
        });
        if (!clue.closed.empty()) clues.push_back(std::move(clue));
    }
    return clues;
}

}  // namespace

std::optional<SureMove> FindSureMove() {
    const std::vector<Clue> clues = OpenClues();
    for (const Clue& c : clues) {
        if (c.missing == 0) return SureMove{{c.cell}, c.closed, false};
        if (c.missing == int32_t(c.closed.size())) return SureMove{{c.cell}, c.closed, true};
    }
    for (const Clue& a : clues) {
        for (const Clue& b : clues) {
            if (a.cell == b.cell || b.closed.size() <= a.closed.size()) continue;
            if (!std::includes(b.closed.begin(), b.closed.end(), a.closed.begin(), a.closed.end())) continue;
            std::vector<CellIndex> extra;
            std::set_difference(b.closed.begin(), b.closed.end(), a.closed.begin(), a.closed.end(),
                                std::back_inserter(extra));
            // a's bombs all lie among b's cells; what b misses beyond them
            // lies on the extra cells.
            const int32_t beyond = b.missing - a.missing;
            if (beyond == 0) return SureMove{{a.cell, b.cell}, extra, false};
            if (beyond == int32_t(extra.size())) return SureMove{{a.cell, b.cell}, extra, true};
        }
    }
    return std::nullopt;
}
