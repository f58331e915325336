// Small boards for the solver's and the hint's tests: random ones in every
// state a game can reach, and hand-made rows.
#pragma once

#include <chrono>
#include <random>
#include <vector>

#include "field/level.h"
#include "field/solver.h"

// No time bound a loaded machine could reach: a board this small is
// counted out in well under a millisecond.
inline SolverLimits NoTimeBound() {
    SolverLimits limits;
    limits.rulesTime = std::chrono::minutes(1);
    limits.exactCountTime = std::chrono::minutes(1);
    return limits;
}

// A small board with its bombs, some numbers opened, some bombs exploded and
// some flags (right and wrong) set, seeded so that every run sees the same.
struct Board {
    LevelDraft draft;
    int32_t bombs = 0;
    FieldSight Sight(bool useBombCount = true) const {
        FieldSight sight{draft.shape, draft.content, draft.state, bombs};
        sight.useBombCount = useBombCount;
        return sight;
    }
};

// How large a random board may be: small enough for the brute force by
// default; larger ones for comparing two ways of applying the rules.
struct BoardBounds {
    int32_t sides[4] = {7, 4, 3, 3};  // the largest side in 2-D, 3-D, 4-D, 5-D
    int32_t mostBombs = 12;
    int32_t mostClosed = 14;
};

inline Board RandomBoard(std::mt19937& random, int dims, const BoardBounds& bounds = {}) {
    Board board;
    std::uniform_int_distribution<int32_t> side(2, bounds.sides[std::min(dims, 5) - 2]);
    board.draft.shape.dimCount = dims;
    for (int d = 0; d < dims; ++d) board.draft.shape.sizes[d] = side(random);
    PrepareDraft(board.draft);
    const int32_t cells = board.draft.shape.cellCount;
    const int32_t bombs = std::uniform_int_distribution<int32_t>(1, std::min(bounds.mostBombs, cells / 2))(random);
    for (int32_t placed = 0; placed < bombs;) {
        const auto i = std::size_t(std::uniform_int_distribution<int32_t>(0, cells - 1)(random));
        if (board.draft.content[i] == CONTENT_BOMB) continue;
        board.draft.content[i] = CONTENT_BOMB;
        ++placed;
    }
    board.draft.bombCount = bombs;
    board.bombs = bombs;
    CountBombs(board.draft);
    const double openShare = std::uniform_real_distribution<double>(0.2, 0.9)(random);
    std::bernoulli_distribution opens(openShare), explodes(0.1), flags(0.15);
    int32_t closed = 0;
    for (std::size_t i = 0; i < board.draft.content.size(); ++i) {
        CellState& s = board.draft.state[i];
        if (board.draft.content[i] == CONTENT_BOMB) {
            if (explodes(random)) s |= STATE_OPENED | STATE_EXPLODED;
        } else if (opens(random)) {
            s |= STATE_OPENED;
        }
        if ((s & STATE_OPENED) == 0) {
            ++closed;
            if (flags(random)) s |= STATE_FLAG;
        }
    }
    // Few enough closed cells for the brute force.
    for (std::size_t i = 0; closed > bounds.mostClosed && i < board.draft.content.size(); ++i) {
        CellState& s = board.draft.state[i];
        if (board.draft.content[i] == CONTENT_BOMB || (s & STATE_OPENED) != 0) continue;
        s = STATE_OPENED;
        --closed;
    }
    return board;
}

// A hand-made board of one or two rows.
inline Board LineBoard(int32_t width, int32_t height, std::vector<CellContent> cells, std::vector<CellState> states,
                       int32_t bombs) {
    Board board;
    board.draft.shape.dimCount = 2;
    board.draft.shape.sizes[0] = width;
    board.draft.shape.sizes[1] = height;
    PrepareDraft(board.draft);
    board.draft.content = std::move(cells);
    board.draft.state = std::move(states);
    board.bombs = bombs;
    return board;
}
