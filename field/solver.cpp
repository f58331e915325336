#include "field/solver.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <numeric>
#include <unordered_map>

#include "field/game.h"
#include "field/level.h"

FieldSight SightOfPlay() {
    return FieldSight{theGame.shape, theGame.content, theGame.state, theGame.counters.bombCount};
}

const CertainCell* FieldAnalysis::Find(CellIndex cell) const {
    const auto at = std::lower_bound(certain.begin(), certain.end(), cell,
                                     [](const CertainCell& c, CellIndex k) { return c.cell < k; });
    return at != certain.end() && at->cell == cell ? &*at : nullptr;
}

Certainty CertaintyOf(const FieldAnalysis& analysis, CellIndex cell) {
    const CertainCell* found = analysis.Find(cell);
    if (found == nullptr || analysis.contradiction) return Certainty::Unsettled;
    return found->bomb ? Certainty::Bomb : Certainty::Safe;
}

SolverLimits ExactLimits() {
    SolverLimits limits;
    limits.rulesTime = std::chrono::seconds(2);
    limits.exactCountTime = std::chrono::seconds(2);
    return limits;
}

namespace {

// An open cell that shows a number (0 included: a zero opened by hand
// leaves its box closed, and all of it safe).
bool ShowsNumber(const FieldSight& sight, CellIndex i) {
    return (sight.state[std::size_t(i)] & (STATE_OPENED | STATE_EXPLODED)) == STATE_OPENED &&
           sight.content[std::size_t(i)] != CONTENT_BOMB;
}

}  // namespace

bool IsKnownBomb(const FieldSight& sight, CellIndex i) {
    const CellState s = sight.state[std::size_t(i)];
    if ((s & STATE_EXPLODED) != 0) return true;
    if ((s & STATE_OPENED) != 0) return sight.content[std::size_t(i)] == CONTENT_BOMB;
    return sight.trustFlags && (s & STATE_FLAG) != 0;
}

bool IsUnknown(const FieldSight& sight, CellIndex i) {
    return (sight.state[std::size_t(i)] & (STATE_OPENED | STATE_EXPLODED)) == 0 && !IsKnownBomb(sight, i);
}

bool IsOpeningCertain(const FieldSight& sight, CellIndex cell) {
    return CertaintyOf(AnalyseField(sight, ExactLimits()), cell) == Certainty::Safe;
}

bool IsFlaggingCertain(const FieldSight& sight, CellIndex cell) {
    return CertaintyOf(AnalyseField(sight, ExactLimits()), cell) == Certainty::Bomb;
}

std::vector<SolverClue> VisibleClues(const FieldSight& sight) {
    const FieldShape& shape = sight.shape;
    // Walked from the closed cells, which are few wherever boxes are large;
    // each number learns its closed cells in cell order.
    std::vector<int32_t> clueOf(std::size_t(shape.cellCount), -1);
    std::vector<SolverClue> clues;
    for (CellIndex u = 0; u < shape.cellCount; ++u) {
        if (!IsUnknown(sight, u)) continue;
        ForEachInBox(shape, IndexToCoord(shape, u), [&](CellIndex k) {
            if (k == u || !ShowsNumber(sight, k)) return;
            int32_t& id = clueOf[std::size_t(k)];
            if (id < 0) {
                id = int32_t(clues.size());
                clues.push_back(SolverClue{k, {}, int32_t(sight.content[std::size_t(k)])});
            }
            clues[std::size_t(id)].closed.push_back(u);
        });
    }
    for (CellIndex b = 0; b < shape.cellCount; ++b) {
        if (!IsKnownBomb(sight, b)) continue;
        ForEachInBox(shape, IndexToCoord(shape, b), [&](CellIndex k) {
            const int32_t id = clueOf[std::size_t(k)];
            if (id >= 0) clues[std::size_t(id)].missing -= 1;
        });
    }
    std::sort(clues.begin(), clues.end(), [](const SolverClue& a, const SolverClue& b) { return a.cell < b.cell; });
    return clues;
}

std::optional<RuleFinding> OneNumberRule(const SolverClue& clue) {
    if (clue.closed.empty()) return std::nullopt;
    if (clue.missing == 0) return RuleFinding{clue.closed, false};
    if (clue.missing == int32_t(clue.closed.size())) return RuleFinding{clue.closed, true};
    return std::nullopt;
}

std::vector<RuleFinding> TwoNumberRule(const SolverClue& a, const SolverClue& b) {
    std::vector<CellIndex> onlyA, onlyB;
    std::set_difference(a.closed.begin(), a.closed.end(), b.closed.begin(), b.closed.end(), std::back_inserter(onlyA));
    std::set_difference(b.closed.begin(), b.closed.end(), a.closed.begin(), a.closed.end(), std::back_inserter(onlyB));
    const std::size_t shared = a.closed.size() - onlyA.size();
    if (shared == 0) return {};
    // The overlap holds at most a.missing bombs and at least b.missing -
    // |onlyB|: where the two meet, the overlap holds exactly a's bombs.
    auto settle = [](std::vector<CellIndex>& safe, std::vector<CellIndex>& bombs) {
        std::vector<RuleFinding> findings;
        if (!safe.empty()) findings.push_back(RuleFinding{std::move(safe), false});
        if (!bombs.empty()) findings.push_back(RuleFinding{std::move(bombs), true});
        return findings;
    };
    if (b.missing - int32_t(onlyB.size()) == a.missing) return settle(onlyA, onlyB);
    if (a.missing - int32_t(onlyA.size()) == b.missing) return settle(onlyB, onlyA);
    return {};
}

namespace {

using Cells = std::vector<CellIndex>;

Cells Union(const Cells& a, const Cells& b) {
    Cells both;
    both.reserve(a.size() + b.size());
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
    return both;
}

// A number reduced by the cells settled so far, with the numbers whose
// findings reduced it.
struct Constraint {
    SolverClue clue;
    Cells support;  // in cell order
};

// The bomb layouts of one group of cells tied together by numbers.
struct GroupCount {
    Cells cells;                               // in the order of the search
    std::vector<double> layouts;               // by bombs in the group
    std::vector<std::vector<double>> bombsAt;  // [cell][bombs in the group]
    Cells support;
    bool finished = false;
};

// Over-approximates the bomb totals a set of groups can take together: the
// sums reachable by one total of each.
using Totals = std::vector<char>;

Totals AddTotals(const Totals& a, const Totals& b, std::size_t limit) {
    Totals sum(limit + 1, 0);
    for (std::size_t x = 0; x < a.size(); ++x) {
        if (!a[x]) continue;
        for (std::size_t y = 0; y < b.size() && x + y <= limit; ++y)
            if (b[y]) sum[x + y] = 1;
    }
    return sum;
}

// The same for weights, kept at a largest entry of 1 so that no product
// overflows; only ratios within one result are ever read.
std::vector<double> AddWeights(const std::vector<double>& a, const std::vector<double>& b, std::size_t limit) {
    std::vector<double> sum(limit + 1, 0.0);
    for (std::size_t x = 0; x < a.size(); ++x) {
        if (a[x] == 0.0) continue;
        for (std::size_t y = 0; y < b.size() && x + y <= limit; ++y) sum[x + y] += a[x] * b[y];
    }
    const double top = *std::max_element(sum.begin(), sum.end());
    if (top > 0.0)
        for (double& w : sum) w /= top;
    return sum;
}

// Folds every cell's box into it, one dimension at a time: each pass
// combines a cell with its two neighbours along one dimension, so a box sum
// (or maximum) over the whole field costs one sweep per dimension.
template <typename T, typename Combine>
std::vector<T> FoldBoxes(const FieldShape& shape, std::vector<T> values, Combine combine) {
    std::vector<T> next(values.size());
    for (int d = 0; d < shape.dimCount; ++d) {
        const auto size = std::size_t(shape.sizes[std::size_t(d)]), stride = std::size_t(shape.strides[std::size_t(d)]);
        if (size < 2) continue;
        // The field as blocks of `size` slices of `stride` cells each.
        for (std::size_t base = 0; base < values.size(); base += size * stride) {
            const T* in = values.data() + base;
            T* out = next.data() + base;
            for (std::size_t j = 0; j < stride; ++j) out[j] = combine(in[j], in[j + stride]);
            for (std::size_t c = 1; c + 1 < size; ++c) {
                const std::size_t at = c * stride;
                for (std::size_t j = at; j < at + stride; ++j)
                    out[j] = combine(combine(in[j - stride], in[j]), in[j + stride]);
            }
            const std::size_t last = (size - 1) * stride;
            for (std::size_t j = last; j < last + stride; ++j) out[j] = combine(in[j - stride], in[j]);
        }
        values.swap(next);
    }
    return values;
}

// Whether a cell lies in the box around a centre.
bool InBoxOf(const CellCoord& centre, const CellCoord& cell, int dims) {
    for (int d = 0; d < dims; ++d)
        if (std::abs(cell[std::size_t(d)] - centre[std::size_t(d)]) > 1) return false;
    return true;
}

// Boards whose numbers see more closed cells than this together are not
// counted exactly: the count could not finish in any useful time.
constexpr int64_t MAX_COUNTED_ENTRIES = 200000;
// The clock is read after about this much work (cells visited).
constexpr int64_t WORK_BETWEEN_CLOCK_READS = 4096;

class Solver {
public:
    Solver(const FieldSight& sight, const SolverLimits& limits)
        : sight_(sight), limits_(limits), rulesDeadline_(std::chrono::steady_clock::now() + limits.rulesTime) {}

    FieldAnalysis Run() {
        Collect();
        Rules();
        result_.rulesBoundHit = outOfTime_;
        if (!result_.contradiction && !enough_ && limits_.exactCount) ExactCount();
        if (result_.contradiction) {
            result_.complete = false;
            result_.chances.clear();
            result_.farCellChance.reset();
        } else if (!result_.complete && !safeFound_) {
            EstimateSafest();
        }
        std::sort(result_.certain.begin(), result_.certain.end(),
                  [](const CertainCell& a, const CertainCell& b) { return a.cell < b.cell; });
        return std::move(result_);
    }

private:
    // ------------------------------------------------------------------ rules
    //
    // Every number keeps two counts, updated as cells are settled: the closed
    // cells around it not yet known, and its bombs still among them. The
    // rules read the counts; a number's cells are walked only when a rule
    // fires on it or tries it as part of a pair.

    void Collect() {
        const FieldShape& shape = sight_.shape;
        const auto cells = std::size_t(shape.cellCount);
        isUnknown_.assign(cells, 0);
        std::vector<char> knownBomb(cells, 0);
        int32_t knownBombs = 0;
        for (CellIndex i = 0; i < shape.cellCount; ++i) {
            if (IsUnknown(sight_, i)) {
                isUnknown_[std::size_t(i)] = 1;
                unknown_.push_back(i);
                if ((sight_.state[std::size_t(i)] & STATE_FLAG) != 0) ++unsettledFlags_;
            } else if (IsKnownBomb(sight_, i)) {
                knownBomb[std::size_t(i)] = 1;
                ++knownBombs;
            }
        }
        bombsLeft_ = sight_.bombCount - knownBombs;
        unsettled_ = int32_t(unknown_.size());
        settledAt_.assign(cells, -1);
        stamp_.assign(cells, 0);
        // Both counts in one sweep: a box holds at most 3^10 < 2^16 cells, so
        // the unknown cells in the high half never carry into the bombs.
        std::vector<uint32_t> packed(cells);
        for (std::size_t i = 0; i < cells; ++i) packed[i] = uint32_t(isUnknown_[i]) << 16 | uint32_t(knownBomb[i]);
        packed = FoldBoxes(shape, std::move(packed), [](uint32_t a, uint32_t b) { return a + b; });
        around_.assign(cells, 0);
        missing_.assign(cells, 0);
        isNumber_.assign(cells, 0);
        for (CellIndex k = 0; k < shape.cellCount; ++k) {
            const auto at = std::size_t(k);
            around_[at] = int32_t(packed[at] >> 16);
            if (!ShowsNumber(sight_, k) || around_[at] == 0) continue;
            isNumber_[at] = 1;
            numbers_.push_back(k);
            missing_[at] = int32_t(sight_.content[at]) - int32_t(packed[at] & 0xFFFF);
            Check(k);
        }
        if (sight_.useBombCount && (bombsLeft_ < 0 || bombsLeft_ > unsettled_)) result_.contradiction = true;
    }

    // A number whose counts no layout fits is a contradiction; one that
    // settles all its cells waits for the one-number rules.
    void Check(CellIndex k) {
        const auto at = std::size_t(k);
        if (missing_[at] < 0 || missing_[at] > around_[at])
            result_.contradiction = true;
        else if (around_[at] > 0 && (missing_[at] == 0 || missing_[at] == around_[at]))
            ready_.push_back(k);
    }

    bool Going() const { return !outOfTime_ && !enough_ && !result_.contradiction; }

    void Spend(int64_t work) {
        work_ += work;
        if (work_ < nextClockRead_) return;
        nextClockRead_ = work_ + WORK_BETWEEN_CLOCK_READS;
        if (std::chrono::steady_clock::now() > rulesDeadline_) outOfTime_ = true;
    }

    void Rules() {
        while (Going()) {
            OneNumberRules();
            if (!Going() || PairRules()) continue;
            if (!BombCountRule()) break;
        }
    }

    void OneNumberRules() {
        for (std::size_t next = 0; next < ready_.size() && Going(); ++next) {
            const CellIndex k = ready_[next];
            const auto at = std::size_t(k);
            if (around_[at] == 0 || (missing_[at] != 0 && missing_[at] != around_[at])) continue;
            const bool bombs = missing_[at] != 0;
            Cells open;
            const Cells support = SupportOf(k, &open);
            // Each cell is certain alone: a group cut short by the bound is
            // still sound.
            for (std::size_t i = 0; i < open.size() && Going(); ++i)
                Settle(open[i], bombs, SolverRule::OneNumber, support, false);
        }
        ready_.clear();
    }

    // Visits the unknown cells around a number in cell order: through its
    // box, or where the box holds more cells than are unknown on the whole
    // board (high dimensions), through the unknown cells.
    template <typename Visit>
    void ForEachUnknownAround(CellIndex k, Visit&& visit) {
        if (unknownCoords_.empty())
            for (CellIndex u : unknown_) unknownCoords_.push_back(IndexToCoord(sight_.shape, u));
        ForEachAround(k, unknown_, unknownCoords_, visit);
    }

    // The same through a list of unknown cells in cell order (with their
    // coordinates) that holds every cell the visit wants.
    template <typename Visit>
    void ForEachAround(CellIndex k, const Cells& list, const std::vector<CellCoord>& coords, Visit&& visit) {
        const CellCoord centre = IndexToCoord(sight_.shape, k);
        const NeighbourBox box = BoxAround(sight_.shape, centre);
        const auto boxCells = std::size_t(BoxCellCount(box));
        if (boxCells <= list.size()) {
            ForEachInBox(sight_.shape, box, [&](CellIndex u) {
                if (isUnknown_[std::size_t(u)]) visit(u);
            });
            Spend(int64_t(boxCells));
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i)
            if (InBoxOf(centre, coords[i], sight_.shape.dimCount)) visit(list[i]);
        Spend(int64_t(list.size()));
    }

    // The number itself and the numbers behind every cell around it that is
    // settled already, in cell order; the cells not settled go to `open`.
    Cells SupportOf(CellIndex k, Cells* open = nullptr) {
        Cells support{k};
        const uint32_t mark = ++epoch_;
        stamp_[std::size_t(k)] = mark;
        ForEachUnknownAround(k, [&](CellIndex u) {
            const int32_t at = settledAt_[std::size_t(u)];
            if (at < 0) {
                if (open != nullptr) open->push_back(u);
                return;
            }
            for (CellIndex clue : result_.certain[std::size_t(at)].clues) {
                if (stamp_[std::size_t(clue)] == mark) continue;
                stamp_[std::size_t(clue)] = mark;
                support.push_back(clue);
            }
        });
        std::sort(support.begin(), support.end());
        return support;
    }

    // The closed cells around a number not settled yet, in cell order:
    // walked through the cells still open when the pass began, far fewer
    // than the unknown ones once the rules are under way.
    Cells OpenCellsOf(CellIndex k) {
        Cells open;
        ForEachAround(k, stillOpen_, stillOpenCoords_, [&](CellIndex u) {
            if (settledAt_[std::size_t(u)] < 0) open.push_back(u);
        });
        return open;
    }

    void ListStillOpen() {
        stillOpen_.clear();
        stillOpenCoords_.clear();
        for (CellIndex u : unknown_) {
            if (settledAt_[std::size_t(u)] >= 0) continue;
            stillOpen_.push_back(u);
            stillOpenCoords_.push_back(IndexToCoord(sight_.shape, u));
        }
        Spend(int64_t(unknown_.size()));
    }

    // Records one certain cell and lowers the counts of the numbers around it.
    void Settle(CellIndex cell, bool bomb, SolverRule rule, const Cells& clues, bool usesBombCount) {
        int32_t& at = settledAt_[std::size_t(cell)];
        if (at >= 0) {
            if (result_.certain[std::size_t(at)].bomb != bomb) result_.contradiction = true;
            return;
        }
        at = int32_t(result_.certain.size());
        result_.certain.push_back(CertainCell{cell, bomb, rule, clues, usesBombCount});
        triedInVain_.clear();
        --unsettled_;
        if (bomb) --bombsLeft_;
        const bool flagged = (sight_.state[std::size_t(cell)] & STATE_FLAG) != 0;
        if (flagged) --unsettledFlags_;
        int64_t visited = 0;
        ForEachInBox(sight_.shape, IndexToCoord(sight_.shape, cell), [&](CellIndex k) {
            ++visited;
            if (!isNumber_[std::size_t(k)]) return;
            --around_[std::size_t(k)];
            if (bomb) --missing_[std::size_t(k)];
            Check(k);
        });
        Spend(visited);
        // A hint needs one safe cell, once no flag is left that could be wrong.
        if (!bomb) {
            wrongFlagFound_ = wrongFlagFound_ || flagged;
            safeFound_ = true;
        }
        enough_ = limits_.stopAtSafeCell && (wrongFlagFound_ || (safeFound_ && unsettledFlags_ == 0));
    }

    // Tries every number as the inner one of a pair, the numbers with the
    // fewest cells first (as they were at the first pass: a sort per pass
    // costs more than it saves); true when a pair settled a cell.
    bool PairRules() {
        if (pairOrder_.empty()) {
            // By counting: a box holds at most 3^10 cells.
            std::vector<int32_t> firstOfSize;
            for (CellIndex k : numbers_) {
                const auto size = std::size_t(around_[std::size_t(k)]);
                if (firstOfSize.size() <= size + 1) firstOfSize.resize(size + 2, 0);
                ++firstOfSize[size + 1];
            }
            std::partial_sum(firstOfSize.begin(), firstOfSize.end(), firstOfSize.begin());
            pairOrder_.resize(numbers_.size());
            for (CellIndex k : numbers_)
                pairOrder_[std::size_t(firstOfSize[std::size_t(around_[std::size_t(k)])]++)] = k;
        }
        ListStillOpen();
        bool added = false;
        for (const CellIndex inner : pairOrder_) {
            if (!Going()) break;
            if (PairsAround(inner)) {
                added = true;
                OneNumberRules();
            }
        }
        return added;
    }

    // The rule on two numbers, with the inner one's cells all but a few
    // inside the outer one's box: where the inner one misses exactly as many
    // cells as it needs more bombs than the outer one, those cells are bombs
    // and the outer one's cells outside the inner one's box are safe.
    bool PairsAround(CellIndex inner) {
        const FieldShape& shape = sight_.shape;
        const int dims = shape.dimCount;
        const auto innerAt = std::size_t(inner);
        const int32_t needs = missing_[innerAt];
        // Settled since the pass began: the one-number rules have it now.
        if (needs <= 0 || needs >= around_[innerAt]) return false;
        const CellCoord centre = IndexToCoord(shape, inner);
        const Cells cells = OpenCellsOf(inner);
        // The pairs depend only on these cells and the need. A number with
        // the same, tried in vain since the last cell settled, tells that
        // this one finds nothing either (on many dimensions most numbers
        // share their cells with many others).
        uint64_t key = uint64_t(needs) * 0x9E3779B97F4A7C15u;
        for (CellIndex u : cells) key = (key ^ uint64_t(uint32_t(u))) * 0x100000001B3u;
        const auto [same, isNew] = triedInVain_.try_emplace(key, inner);
        if (!isNew && missing_[std::size_t(same->second)] == needs && OpenCellsOf(same->second) == cells) return false;
        std::vector<CellCoord> coords;
        coords.reserve(cells.size());
        for (CellIndex u : cells) coords.push_back(IndexToCoord(shape, u));
        Spend(int64_t(cells.size()) * dims);
        // An outer number misses at most `needs` of these cells, so along each
        // dimension it lies within one of all of them but the `needs` farthest.
        NeighbourBox outerBox;
        std::vector<int32_t> along(cells.size());
        const std::size_t skip = std::size_t(needs);
        for (int d = 0; d < MAX_DIMS; ++d) {
            if (d >= dims) {
                outerBox.low[std::size_t(d)] = 0;
                outerBox.high[std::size_t(d)] = 1;
                continue;
            }
            for (std::size_t i = 0; i < coords.size(); ++i) along[i] = coords[i][std::size_t(d)];
            std::nth_element(along.begin(), along.begin() + std::ptrdiff_t(skip), along.end());
            const int32_t lowest = along[skip];  // the lowest but `needs`
            std::nth_element(along.begin(), along.end() - 1 - std::ptrdiff_t(skip), along.end());
            const int32_t highest = along[along.size() - 1 - skip];
            const int32_t c = centre[std::size_t(d)];
            outerBox.low[std::size_t(d)] = std::max({highest - 1, c - 2, 0});
            outerBox.high[std::size_t(d)] = std::min({lowest + 1, c + 2, shape.sizes[std::size_t(d)] - 1}) + 1;
        }
        CellIndex outer = NO_CELL;
        int64_t visited = 0;
        ForEachInBox(shape, outerBox, [&](CellIndex k) {
            ++visited;
            const auto at = std::size_t(k);
            if (outer != NO_CELL || k == inner || !isNumber_[at] || around_[at] == 0 || missing_[at] > needs) return;
            const int32_t misses = needs - missing_[at];
            const int32_t shared = around_[innerAt] - misses;
            // Nothing to learn: no overlap, or the same cells and bombs.
            if (shared <= 0 || (misses == 0 && around_[at] == shared)) return;
            const CellCoord outerCoord = IndexToCoord(shape, k);
            int32_t missed = 0;
            for (std::size_t i = 0; i < coords.size() && missed <= misses; ++i)
                if (!InBoxOf(outerCoord, coords[i], dims)) ++missed;
            visited += int64_t(coords.size());
            if (missed == misses) outer = k;
        });
        Spend(visited);
        if (outer == NO_CELL) return false;
        const CellCoord outerCentre = IndexToCoord(shape, outer);
        Cells outerCells;
        const Cells support = Union(SupportOf(inner), SupportOf(outer, &outerCells));
        for (std::size_t i = 0; i < outerCells.size() && Going(); ++i)
            if (!InBoxOf(centre, IndexToCoord(shape, outerCells[i]), dims))
                Settle(outerCells[i], false, SolverRule::TwoNumbers, support, false);
        for (std::size_t i = 0; i < cells.size() && Going(); ++i)
            if (!InBoxOf(outerCentre, coords[i], dims)) Settle(cells[i], true, SolverRule::TwoNumbers, support, false);
        return true;
    }

    // All bombs found: every other closed cell is safe; as many closed cells
    // as bombs left: every one is a bomb.
    bool BombCountRule() {
        if (!sight_.useBombCount || unsettled_ == 0) return false;
        if (bombsLeft_ != 0 && bombsLeft_ != unsettled_) return false;
        Cells open, support;
        for (CellIndex k : unknown_) {
            const int32_t at = settledAt_[std::size_t(k)];
            if (at < 0)
                open.push_back(k);
            else if (result_.certain[std::size_t(at)].bomb)
                support = Union(support, result_.certain[std::size_t(at)].clues);
        }
        const bool bombs = bombsLeft_ != 0;
        for (std::size_t i = 0; i < open.size() && Going(); ++i)
            Settle(open[i], bombs, SolverRule::BombCount, support, true);
        return true;
    }

    // When the count cannot finish: the closed cell that looks safest, each
    // cell as likely a bomb as its most demanding number says, the cells no
    // number sees as the bombs left over the cells left say.
    void EstimateSafest() {
        std::vector<double> share(std::size_t(sight_.shape.cellCount), -1.0);
        for (CellIndex k : numbers_) {
            const auto at = std::size_t(k);
            if (around_[at] > 0) share[at] = double(missing_[at]) / double(around_[at]);
        }
        share = FoldBoxes(sight_.shape, std::move(share), [](double a, double b) { return std::max(a, b); });
        const double farShare = unsettled_ > 0 ? double(std::max(bombsLeft_, 0)) / double(unsettled_) : 1.0;
        for (CellIndex u : unknown_) {
            if (settledAt_[std::size_t(u)] >= 0) continue;
            const double s = share[std::size_t(u)] >= 0.0 ? share[std::size_t(u)] : farShare;
            if (result_.safestLooking.cell == NO_CELL || s < result_.safestLooking.bomb)
                result_.safestLooking = CellChance{u, s};
        }
    }

    // The numbers as lists of cells, for the exact count; false when they are
    // too many to count, or when listing them takes the count's whole time
    // (on many dimensions each number's cells and proof are a long walk).
    bool ListConstraints() {
        int64_t entries = 0;
        for (CellIndex k : numbers_) entries += around_[std::size_t(k)];
        if (entries > MAX_COUNTED_ENTRIES) return false;
        std::vector<Constraint> listed;
        int64_t listedCount = 0;
        for (CellIndex k : numbers_) {
            if (around_[std::size_t(k)] == 0) continue;
            if (++listedCount % 64 == 0 && std::chrono::steady_clock::now() > deadline_) return false;
            Cells closed;
            Cells support = SupportOf(k, &closed);
            listed.push_back(
                Constraint{SolverClue{k, std::move(closed), missing_[std::size_t(k)]}, std::move(support)});
        }
        // Numbers over the same cells: one is enough (the same cells with
        // two different counts cannot agree with any layout).
        std::sort(listed.begin(), listed.end(), [](const Constraint& a, const Constraint& b) {
            if (a.clue.closed != b.clue.closed) return a.clue.closed < b.clue.closed;
            return a.support.size() < b.support.size();
        });
        for (Constraint& c : listed) {
            if (!constraints_.empty() && constraints_.back().clue.closed == c.clue.closed) {
                if (constraints_.back().clue.missing != c.clue.missing) result_.contradiction = true;
                continue;
            }
            constraints_.push_back(std::move(c));
        }
        std::sort(constraints_.begin(), constraints_.end(),
                  [](const Constraint& a, const Constraint& b) { return a.clue.cell < b.clue.cell; });
        return true;
    }

    // ------------------------------------------------------------------ exact count

    std::vector<std::vector<int32_t>> Groups() const {
        // Union-find over the constraints through their cells.
        std::vector<int32_t> parent(constraints_.size());
        std::iota(parent.begin(), parent.end(), 0);
        auto root = [&parent](int32_t x) {
            while (parent[std::size_t(x)] != x)
                x = parent[std::size_t(x)] = parent[std::size_t(parent[std::size_t(x)])];
            return x;
        };
        std::vector<int32_t> firstAt(std::size_t(sight_.shape.cellCount), -1);
        for (std::size_t n = 0; n < constraints_.size(); ++n) {
            for (CellIndex k : constraints_[n].clue.closed) {
                int32_t& first = firstAt[std::size_t(k)];
                if (first < 0)
                    first = int32_t(n);
                else
                    parent[std::size_t(root(int32_t(n)))] = root(first);
            }
        }
        std::vector<std::vector<int32_t>> groups;
        std::vector<int32_t> groupOf(constraints_.size(), -1);
        for (std::size_t n = 0; n < constraints_.size(); ++n) {
            int32_t& g = groupOf[std::size_t(root(int32_t(n)))];
            if (g < 0) {
                g = int32_t(groups.size());
                groups.emplace_back();
            }
            groups[std::size_t(g)].push_back(int32_t(n));
        }
        return groups;
    }

    // Counts every layout of the group's cells, cell after cell in the order
    // the numbers reach them, so that each number is complete soon and few
    // numbers are open at once.
    GroupCount CountGroup(const std::vector<int32_t>& members) {
        GroupCount group;
        std::vector<std::size_t> order;  // constraint index per local number
        for (int32_t n : members) order.push_back(std::size_t(n));
        Cells all;
        for (std::size_t n : order)
            all.insert(all.end(), constraints_[n].clue.closed.begin(), constraints_[n].clue.closed.end());
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        auto local = [&all](CellIndex k) {
            return std::size_t(std::lower_bound(all.begin(), all.end(), k) - all.begin());
        };
        std::vector<std::vector<int32_t>> numbersOfLocal(all.size());
        for (std::size_t m = 0; m < order.size(); ++m)
            for (CellIndex k : constraints_[order[m]].clue.closed) numbersOfLocal[local(k)].push_back(int32_t(m));
        // The search order: breadth first through the numbers.
        std::vector<std::size_t> queue{0};
        std::vector<char> queued(all.size(), 0), numberDone(order.size(), 0);
        queued[0] = 1;
        for (std::size_t head = 0; head < queue.size(); ++head) {
            for (int32_t m : numbersOfLocal[queue[head]]) {
                if (numberDone[std::size_t(m)]) continue;
                numberDone[std::size_t(m)] = 1;
                for (CellIndex k : constraints_[order[std::size_t(m)]].clue.closed) {
                    const std::size_t l = local(k);
                    if (!queued[l]) {
                        queued[l] = 1;
                        queue.push_back(l);
                    }
                }
            }
        }
        const std::size_t cellCount = queue.size();
        std::vector<std::vector<int32_t>> numbersOfCell(cellCount);
        for (std::size_t i = 0; i < cellCount; ++i) {
            group.cells.push_back(all[queue[i]]);
            numbersOfCell[i] = numbersOfLocal[queue[i]];
        }
        std::vector<int32_t> need(order.size()), open(order.size());
        for (std::size_t m = 0; m < order.size(); ++m) {
            need[m] = constraints_[order[m]].clue.missing;
            open[m] = int32_t(constraints_[order[m]].clue.closed.size());
            group.support = Union(group.support, constraints_[order[m]].support);
        }
        const std::size_t most = std::min<std::size_t>(cellCount, std::size_t(std::max(bombsLeft_, 0)));
        const std::size_t bombLimit = sight_.useBombCount ? most : cellCount;
        group.layouts.assign(bombLimit + 1, 0.0);
        group.bombsAt.assign(cellCount, std::vector<double>(bombLimit + 1, 0.0));

        // A sweep along the search order: between two cells the state is
        // what each number with cells on both sides still needs, and each
        // state keeps its layouts by the bombs placed so far. A sweep forward
        // and one back give every cell's share without listing any layout.
        const std::size_t numberCount = order.size();
        std::vector<std::size_t> firstAt(numberCount, cellCount), lastAt(numberCount, 0);
        for (std::size_t i = 0; i < cellCount; ++i) {
            for (int32_t m : numbersOfCell[i]) {
                firstAt[std::size_t(m)] = std::min(firstAt[std::size_t(m)], i);
                lastAt[std::size_t(m)] = std::max(lastAt[std::size_t(m)], i);
            }
        }
        // openAt[i]: the numbers with cells before cell i and from it on.
        std::vector<std::vector<int32_t>> openAt(cellCount + 1);
        for (std::size_t m = 0; m < numberCount; ++m)
            for (std::size_t i = firstAt[m] + 1; i <= lastAt[m]; ++i) openAt[i].push_back(int32_t(m));
        // leftAfter[i][j]: the cells of the j-th number of cell i after it.
        std::vector<std::vector<int32_t>> leftAfter(cellCount);
        std::vector<int32_t> seen(numberCount, 0);
        for (std::size_t i = 0; i < cellCount; ++i)
            for (int32_t m : numbersOfCell[i]) leftAfter[i].push_back(open[std::size_t(m)] - ++seen[std::size_t(m)]);

        using State = std::vector<int16_t>;
        struct StateHash {
            std::size_t operator()(const State& state) const {
                std::size_t h = state.size();
                for (int16_t v : state) h = h * 1000003u + std::size_t(uint16_t(v));
                return h;
            }
        };
        using Layer = std::unordered_map<State, std::vector<double>, StateHash>;
        std::vector<int32_t> value(numberCount, 0);
        // The state after cell i takes `bomb`, or false where a number forbids it.
        auto step = [&](std::size_t i, const State& before, int32_t bomb, State& after) {
            for (std::size_t j = 0; j < openAt[i].size(); ++j) value[std::size_t(openAt[i][j])] = before[j];
            for (std::size_t j = 0; j < numbersOfCell[i].size(); ++j) {
                const auto m = std::size_t(numbersOfCell[i][j]);
                const int32_t left = (firstAt[m] == i ? need[m] : value[m]) - bomb;
                if (left < 0 || left > leftAfter[i][j]) return false;
                value[m] = left;
            }
            after.clear();
            for (int32_t m : openAt[i + 1]) after.push_back(int16_t(value[std::size_t(m)]));
            return true;
        };
        uint32_t steps = 0;
        bool outOfTime = false;
        auto tick = [&] {
            if (++steps % 1024 == 0 && std::chrono::steady_clock::now() > deadline_) outOfTime = true;
            return !outOfTime;
        };
        std::vector<Layer> forward(cellCount + 1);
        forward[0][State{}] = {1.0};
        State next;
        for (std::size_t i = 0; i < cellCount && !outOfTime; ++i) {
            for (const auto& [state, ways] : forward[i]) {
                if (!tick()) break;
                for (int32_t bomb = 0; bomb <= 1; ++bomb) {
                    if (!step(i, state, bomb, next)) continue;
                    std::vector<double>& to = forward[i + 1][next];
                    const std::size_t most = std::min(ways.size() + std::size_t(bomb), bombLimit + 1);
                    if (to.size() < most) to.resize(most, 0.0);
                    for (std::size_t k = 0; k + std::size_t(bomb) < most; ++k) to[k + std::size_t(bomb)] += ways[k];
                }
            }
        }
        Layer backward;
        backward[State{}] = {1.0};
        for (std::size_t i = cellCount; i-- > 0 && !outOfTime;) {
            Layer before;
            for (const auto& [state, ways] : forward[i]) {
                if (!tick()) break;
                for (int32_t bomb = 0; bomb <= 1; ++bomb) {
                    if (!step(i, state, bomb, next)) continue;
                    const auto rest = backward.find(next);
                    if (rest == backward.end()) continue;
                    const std::vector<double>& after = rest->second;
                    std::vector<double>& from = before[state];
                    const std::size_t most = std::min(after.size() + std::size_t(bomb), bombLimit + 1);
                    if (from.size() < most) from.resize(most, 0.0);
                    for (std::size_t k = 0; k + std::size_t(bomb) < most; ++k) from[k + std::size_t(bomb)] += after[k];
                    if (bomb == 0) continue;
                    for (std::size_t a = 0; a < ways.size(); ++a)
                        for (std::size_t k = 0; a + 1 + k <= bombLimit && k < after.size(); ++k)
                            group.bombsAt[i][a + 1 + k] += ways[a] * after[k];
                }
            }
            forward[i] = Layer{};
            backward = std::move(before);
        }
        if (!outOfTime) {
            const auto all = backward.find(State{});
            if (all != backward.end())
                for (std::size_t k = 0; k < all->second.size(); ++k) group.layouts[k] = all->second[k];
        }
        group.finished = !outOfTime;
        return group;
    }

    void ExactCount() {
        deadline_ = std::chrono::steady_clock::now() + limits_.exactCountTime;
        if (!ListConstraints()) {
            result_.timeBoundHit = true;
            return;
        }
        if (result_.contradiction) return;
        std::vector<std::vector<int32_t>> groups = Groups();
        // Small groups first, so that a time bound costs the fewest cells.
        std::stable_sort(groups.begin(), groups.end(),
                         [](const auto& a, const auto& b) { return a.size() < b.size(); });
        std::vector<GroupCount> counts;
        bool allFinished = true;
        for (const std::vector<int32_t>& members : groups) {
            if (std::chrono::steady_clock::now() > deadline_) {
                // Not counted: only its size bounds its bombs.
                GroupCount unknownGroup;
                for (int32_t n : members)
                    unknownGroup.cells = Union(unknownGroup.cells, constraints_[std::size_t(n)].clue.closed);
                counts.push_back(std::move(unknownGroup));
            } else {
                counts.push_back(CountGroup(members));
            }
            allFinished = allFinished && counts.back().finished;
        }
        result_.timeBoundHit = !allFinished;

        // Cells away from every number (still open after the rules).
        std::vector<char> inGroup(std::size_t(sight_.shape.cellCount), 0);
        for (const GroupCount& g : counts)
            for (CellIndex k : g.cells) inGroup[std::size_t(k)] = 1;
        Cells far;
        for (CellIndex k : unknown_)
            if (settledAt_[std::size_t(k)] < 0 && !inGroup[std::size_t(k)]) far.push_back(k);

        // Without the bomb count the groups stand alone, each up to its size.
        const std::size_t left = sight_.useBombCount ? std::size_t(std::max(bombsLeft_, 0)) : unknown_.size();
        // The totals each group can take: exact where counted, its size
        // bound where not.
        std::vector<Totals> totals;
        for (const GroupCount& g : counts) {
            Totals t(std::min(g.cells.size(), left) + 1, 0);
            for (std::size_t k = 0; k < t.size(); ++k)
                t[k] = g.finished ? (k < g.layouts.size() && g.layouts[k] > 0.0) : 1;
            if (g.finished && std::none_of(t.begin(), t.end(), [](char c) { return c != 0; })) {
                result_.contradiction = true;
                return;
            }
            totals.push_back(std::move(t));
        }
        // What all groups but one (and the far cells) can take together.
        const std::size_t n = counts.size();
        std::vector<Totals> before(n + 1), after(n + 1);
        if (sight_.useBombCount) {
            before[0] = Totals(std::min(far.size(), left) + 1, 1);
            for (std::size_t g = 0; g < n; ++g) before[g + 1] = AddTotals(before[g], totals[g], left);
            after[n] = Totals{1};
            for (std::size_t g = n; g-- > 0;) after[g] = AddTotals(after[g + 1], totals[g], left);
            if (before[n].size() <= left || !before[n][left]) {
                result_.contradiction = true;
                return;
            }
        }

        for (std::size_t g = 0; g < n; ++g) {
            const GroupCount& group = counts[g];
            if (!group.finished) continue;
            const Totals others = sight_.useBombCount ? AddTotals(before[g], after[g + 1], left) : Totals{};
            for (std::size_t c = 0; c < group.cells.size(); ++c) {
                bool bombPossible = false, safePossible = false, bombAlone = false, safeAlone = false;
                for (std::size_t k = 0; k < group.layouts.size(); ++k) {
                    const bool withBomb = group.bombsAt[c][k] > 0.0;
                    const bool withoutBomb = group.layouts[k] > group.bombsAt[c][k];
                    bombAlone = bombAlone || withBomb;
                    safeAlone = safeAlone || withoutBomb;
                    const bool fits = !sight_.useBombCount || (k <= left && others[left - k]);
                    bombPossible = bombPossible || (withBomb && fits);
                    safePossible = safePossible || (withoutBomb && fits);
                }
                if (bombPossible == safePossible) continue;
                const bool usesCount = bombAlone && safeAlone;
                Settle(group.cells[c], bombPossible, SolverRule::ExactCount, group.support, usesCount);
            }
        }
        if (sight_.useBombCount && !far.empty()) {
            bool bombPossible = false, safePossible = false;
            // The groups take s together, the far cells the rest.
            const Totals& groupsAlone = after[0];
            for (std::size_t s = 0; s < groupsAlone.size() && s <= left; ++s) {
                if (!groupsAlone[s]) continue;
                const std::size_t rest = left - s;
                if (rest > far.size()) continue;
                bombPossible = bombPossible || rest > 0;
                safePossible = safePossible || rest < far.size();
            }
            if (bombPossible != safePossible) {
                Cells support;
                for (const GroupCount& g : counts) support = Union(support, g.support);
                for (CellIndex k : far) Settle(k, bombPossible, SolverRule::ExactCount, support, true);
            }
        }
        result_.farCells = far;
        result_.complete = allFinished;
        if (allFinished) Chances(counts, far, left);
    }

    // Each cell's share of bombs over all agreeing layouts, weighting each
    // group's totals by the ways the rest can take the remaining bombs.
    void Chances(const std::vector<GroupCount>& counts, const Cells& far, std::size_t left) {
        if (!sight_.useBombCount) return;
        const std::size_t n = counts.size();
        // The far cells take r bombs in C(far, r) ways, scaled to a largest of 1.
        std::vector<double> farWays(std::min(far.size(), left) + 1);
        for (std::size_t r = 0; r < farWays.size(); ++r)
            farWays[r] = std::lgamma(double(far.size()) + 1) - std::lgamma(double(r) + 1) -
                         std::lgamma(double(far.size() - r) + 1);
        const double top = *std::max_element(farWays.begin(), farWays.end());
        for (double& w : farWays) w = std::exp(w - top);
        auto scaled = [](std::vector<double> w) {
            const double most = *std::max_element(w.begin(), w.end());
            if (most > 0.0)
                for (double& x : w) x /= most;
            return w;
        };
        std::vector<std::vector<double>> before(n + 1), after(n + 1);
        before[0] = farWays;
        for (std::size_t g = 0; g < n; ++g) before[g + 1] = AddWeights(before[g], scaled(counts[g].layouts), left);
        after[n] = {1.0};
        for (std::size_t g = n; g-- > 0;) after[g] = AddWeights(after[g + 1], scaled(counts[g].layouts), left);
        for (std::size_t g = 0; g < n; ++g) {
            const GroupCount& group = counts[g];
            const std::vector<double> others = AddWeights(before[g], after[g + 1], left);
            double all = 0.0;
            std::vector<double> weightOf(group.layouts.size(), 0.0);
            for (std::size_t k = 0; k < group.layouts.size() && k <= left; ++k) {
                weightOf[k] = others[left - k];
                all += group.layouts[k] * weightOf[k];
            }
            if (all <= 0.0) {
                result_.chances.clear();
                return;
            }
            for (std::size_t c = 0; c < group.cells.size(); ++c) {
                double bombs = 0.0;
                for (std::size_t k = 0; k < group.layouts.size(); ++k) bombs += group.bombsAt[c][k] * weightOf[k];
                result_.chances.push_back(CellChance{group.cells[c], bombs / all});
            }
        }
        std::sort(result_.chances.begin(), result_.chances.end(),
                  [](const CellChance& a, const CellChance& b) { return a.cell < b.cell; });
        if (far.empty()) return;
        const std::vector<double>& groupsAlone = after[0];
        double all = 0.0, farBombs = 0.0;
        for (std::size_t r = 0; r < farWays.size(); ++r) {
            if (left - r >= groupsAlone.size()) continue;
            const double w = farWays[r] * groupsAlone[left - r];
            all += w;
            farBombs += w * double(r);
        }
        if (all > 0.0) result_.farCellChance = farBombs / all / double(far.size());
    }

    const FieldSight& sight_;
    const SolverLimits& limits_;
    std::chrono::steady_clock::time_point rulesDeadline_;
    std::chrono::steady_clock::time_point deadline_;  // of the exact count
    FieldAnalysis result_;
    Cells unknown_;                         // in cell order
    std::vector<CellCoord> unknownCoords_;  // of each, when first needed
    Cells stillOpen_;                       // unknown cells not settled when the pair pass began
    // Pair rules tried without a finding since the last cell settled: a key
    // of the inner number's cells and need, and the number.
    std::unordered_map<uint64_t, CellIndex> triedInVain_;
    std::vector<CellCoord> stillOpenCoords_;
    std::vector<char> isUnknown_;     // per cell: among unknown_
    std::vector<int32_t> settledAt_;  // per cell: its entry in result_.certain, or -1
    int32_t bombsLeft_ = 0;           // bombs not yet found among the unknown cells
    int32_t unsettled_ = 0;           // unknown cells not settled
    // The rules' counts, per cell; read only for numbers.
    Cells numbers_;                 // the open numbers with closed cells around them, in cell order
    std::vector<char> isNumber_;    // per cell: among numbers_
    std::vector<int32_t> around_;   // closed cells around it not settled
    std::vector<int32_t> missing_;  // its bombs still among them
    Cells ready_;                   // numbers that may settle all their cells
    Cells pairOrder_;               // the numbers, fewest closed cells first when the pairs began
    std::vector<uint32_t> stamp_;   // per cell: the last support walk that took it
    uint32_t epoch_ = 0;
    int64_t work_ = 0;
    int64_t nextClockRead_ = 0;
    bool outOfTime_ = false;
    // What a hint waits for before it stops the rules.
    int32_t unsettledFlags_ = 0;
    bool safeFound_ = false;
    bool wrongFlagFound_ = false;
    bool enough_ = false;
    std::vector<Constraint> constraints_;  // for the exact count
};

}  // namespace

FieldAnalysis AnalyseField(const FieldSight& sight, const SolverLimits& limits) { return Solver(sight, limits).Run(); }
