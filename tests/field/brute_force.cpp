/*
 * Counts, by trying each of the 2^n bomb placements over the n undetermined closed cells, how many
 * agree with the open numbers and in how many of these each cell holds a bomb. Cells are first
 * split into known bombs and slots; each open number then gathers the slots and known bombs around
 * it. A placement is thus one integer whose bit b stands for closed[b], which requires n below 64.
 */
#include "tests/field/brute_force.h"

#include <algorithm>
#include <cstddef>

namespace {

// An open number with the slots of the closed cells around it and how many
// of its bombs are known already.
struct Number {
    int32_t value = 0;
    int32_t knownBombs = 0;
    std::vector<std::size_t> slots;
};

}  // namespace

BruteForceAnswer BruteForce(const FieldSight& sight) {
    BruteForceAnswer answer;
    const FieldShape& shape = sight.shape;
    auto knownBomb = [&](CellIndex i) {
        const CellState s = sight.state[std::size_t(i)];
        // A flag counts as a bomb only when flags are trusted and the cell is not open; otherwise
        // a flagged closed cell gets a slot like its neighbours.
        return (s & STATE_EXPLODED) != 0 || (sight.trustFlags && (s & (STATE_FLAG | STATE_OPENED)) == STATE_FLAG);
    };
    int32_t found = 0;
    std::vector<int32_t> slotOf(std::size_t(shape.cellCount), -1);
    for (CellIndex i = 0; i < shape.cellCount; ++i) {
        if (knownBomb(i)) {
            ++found;
        } else if ((sight.state[std::size_t(i)] & STATE_OPENED) == 0) {
            slotOf[std::size_t(i)] = int32_t(answer.closed.size());
            answer.closed.push_back(i);
        }
    }
    // Every cell of every box, walked the plain way: no shortcut of the
    // solver's is shared here.
    std::vector<Number> numbers;
    for (CellIndex i = 0; i < shape.cellCount; ++i) {
        // An exploded cell is passed over even if it also carries STATE_OPENED, since its content
        // is not a number to satisfy.
        if ((sight.state[std::size_t(i)] & (STATE_OPENED | STATE_EXPLODED)) != STATE_OPENED) continue;
        Number number{int32_t(sight.content[std::size_t(i)]), 0, {}};
        const CellCoord c = IndexToCoord(shape, i);
        for (CellIndex k = 0; k < shape.cellCount; ++k) {
            const CellCoord other = IndexToCoord(shape, k);
            bool near = k != i;
            for (int d = 0; d < MAX_DIMS; ++d) near = near && std::abs(other[d] - c[d]) <= 1;
            if (!near) continue;
            if (slotOf[std::size_t(k)] >= 0)
                number.slots.push_back(std::size_t(slotOf[std::size_t(k)]));
            else if (knownBomb(k))
                ++number.knownBombs;
        }
        numbers.push_back(std::move(number));
    }
    const std::size_t n = answer.closed.size();
    answer.bombLayouts.assign(n, 0);
    // With no closed cells the loop still runs once, for the empty placement, so layouts becomes 1
    // if the known bombs alone satisfy the numbers.
    for (uint64_t layout = 0; layout < (uint64_t(1) << n); ++layout) {
        // Bombs already found are not part of the layout: with bombCount 5 and found 2, layouts of
        // three set bits pass.
        if (sight.useBombCount && __builtin_popcountll(layout) != sight.bombCount - found) continue;
        const bool agrees = std::all_of(numbers.begin(), numbers.end(), [layout](const Number& number) {
            int32_t bombs = number.knownBombs;
            for (std::size_t slot : number.slots) bombs += int32_t((layout >> slot) & 1);
            return bombs == number.value;
        });
        if (!agrees) continue;
        ++answer.layouts;
        for (std::size_t b = 0; b < n; ++b)
            if (((layout >> b) & 1) != 0) ++answer.bombLayouts[b];
    }
    return answer;
}
