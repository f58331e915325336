#include "field/no_guess.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr int MOST_BOMB_MOVES = 50;

bool Cleared(const LevelDraft& draft, const std::vector<CellState>& state) {
    for (std::size_t i = 0; i < state.size(); ++i)
        if ((state[i] & STATE_OPENED) == 0 && draft.content[i] != CONTENT_BOMB) return false;
    return true;
}

using Clock = std::chrono::steady_clock;

// Plays the draft from its opening with the certain moves alone; the state
// where it ends (cleared, or stuck). With a deadline, the rules of every
// round may run until it, and no longer.
std::vector<CellState> PlayCertainMoves(const LevelDraft& draft, SolverLimits limits,
                                        Clock::time_point deadline = Clock::time_point::max()) {
    std::vector<CellState> state = draft.state;
    FieldSight sight{draft.shape, draft.content, state, draft.bombCount};
    // Only proved bombs are flagged, so the flags may count as found.
    sight.trustFlags = true;
    while (!Cleared(draft, state)) {
        if (deadline != Clock::time_point::max())
            limits.rulesTime = std::max(std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()),
                                        std::chrono::microseconds(0));
        bool opened = false;
        for (const CertainCell& certain : AnalyseField(sight, limits).certain) {
            CellState& s = state[std::size_t(certain.cell)];
            if (certain.bomb) {
                s |= STATE_FLAG;
            } else {
                s |= STATE_OPENED;
                opened = true;
            }
        }
        if (!opened) break;
    }
    return state;
}

// A bomb the open numbers see moves to a closed cell none of them sees (or,
// when every closed cell is seen, to any other closed cell); false when no
// bomb can move.
bool MoveStuckBomb(LevelDraft& draft, const std::vector<CellState>& stuck) {
    const FieldShape& shape = draft.shape;
    // Seen: in the box of an open cell.
    std::vector<uint16_t> opened(stuck.size());
    for (std::size_t k = 0; k < stuck.size(); ++k) opened[k] = (stuck[k] & STATE_OPENED) != 0 ? 1 : 0;
    const std::vector<uint16_t> seen = BoxUnion(shape, std::move(opened));
    std::vector<CellIndex> from, far, closed;
    for (CellIndex i = 0; i < shape.cellCount; ++i) {
        const CellState s = stuck[std::size_t(i)];
        if ((s & (STATE_OPENED | STATE_FLAG)) != 0) continue;
        if (draft.content[std::size_t(i)] == CONTENT_BOMB) {
            if (seen[std::size_t(i)]) from.push_back(i);
        } else {
            closed.push_back(i);
            if (!seen[std::size_t(i)]) far.push_back(i);
        }
    }
    const std::vector<CellIndex>& to = far.empty() ? closed : far;
    if (from.empty() || to.empty()) return false;
    draft.content[std::size_t(from[std::size_t(RandomBelow(int32_t(from.size())))])] = 0;
    draft.content[std::size_t(to[std::size_t(RandomBelow(int32_t(to.size())))])] = CONTENT_BOMB;
    return true;
}

// The same bombs dealt again: counts, a closed board and its opening.
void Redeal(LevelDraft& draft) {
    for (CellContent& c : draft.content)
        if (c != CONTENT_BOMB) c = 0;
    draft.state.assign(draft.state.size(), 0);
    draft.closedCount = draft.shape.cellCount;
    CountBombs(draft);
    PreOpen(draft);
}

}  // namespace

bool ClearsWithoutGuess(const LevelDraft& draft, const SolverLimits& limits) {
    return Cleared(draft, PlayCertainMoves(draft, limits));
}

bool MakeNoGuess(LevelDraft& draft, const LevelSpec& spec, Clock::time_point deadline) {
    // A deal that many moves have not mended is left for a fresh one.
    for (int moves = 0; moves <= MOST_BOMB_MOVES; ++moves) {
        // The rules may take until the deadline: on many dimensions they need
        // far more than a hint's bound to settle a board, and one cut short
        // would look stuck and have its bombs moved for nothing.
        const std::vector<CellState> stuck = PlayCertainMoves(draft, {}, deadline);
        if (Cleared(draft, stuck)) return true;
        if (Clock::now() >= deadline || !MoveStuckBomb(draft, stuck)) return false;
        Redeal(draft);
        // A move that lets the opening pass solve the level (or leaves the
        // wanted range) is not a level to hand out.
        if (JudgeAttempt(draft, spec) != AttemptVerdict::Accept) return false;
    }
    return false;
}
