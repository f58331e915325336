/*
 * Deals and opens a level by walking every box cell by cell. Counts grow as each bomb lands, so no
 * counting step follows. The draft must come zeroed from PrepareDraft, and opening needs the
 * finished counts.
 */
#include "field/literal_level.h"

#include <cstddef>

namespace {

void AddBomb(LevelDraft& draft, const CellCoord& c) {
    draft.content[static_cast<std::size_t>(CoordToIndex(draft.shape, c))] = CONTENT_BOMB;
    LiteralForEachInBox(draft.shape, c, [&draft](CellIndex k) {
        CellContent& cell = draft.content[static_cast<std::size_t>(k)];
        // Bombs keep their mark; a cell already counted to 2 simply loses that count when it
        // becomes one.
        if (cell != CONTENT_BOMB) ++cell;
    });
}

}  // namespace

// The cells must be distinct and not yet bombs, or their neighbours count them twice.
void LiteralAddBombs(LevelDraft& draft, const std::vector<CellIndex>& bombs) {
    for (const CellIndex i : bombs) AddBomb(draft, IndexToCoord(draft.shape, i));
}

void LiteralPlaceBombs(LevelDraft& draft) {
    if (draft.bombCount >= draft.shape.cellCount) draft.bombCount = draft.shape.cellCount;
    for (int32_t placed = 0; placed < draft.bombCount;) {
        CellCoord c{};
        for (int d = 0; d < MAX_DIMS; ++d) c[d] = RandomBelow(draft.shape.sizes[d]);
        if (draft.content[static_cast<std::size_t>(CoordToIndex(draft.shape, c))] == CONTENT_BOMB) continue;
        AddBomb(draft, c);
        ++placed;
    }
}

void LiteralPreOpen(LevelDraft& draft) {
    CellCoord c{};
    CellIndex i = 0;
    do {
        if (draft.content[static_cast<std::size_t>(i)] == 0) {
            LiteralForEachInBox(draft.shape, c, [&draft](CellIndex k) {
                const auto at = static_cast<std::size_t>(k);
                if (draft.content[at] == CONTENT_BOMB || (draft.state[at] & STATE_OPENED) != 0) return;
                draft.state[at] |= STATE_OPENED;
                --draft.closedCount;
            });
        }
        // Relies on NextCoord stepping in index order, so i stays the index of c.
        ++i;
    } while (NextCoord(draft.shape, c));
}
