#include "field/solver.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <iterator>
#include <numeric>

#include "field/level.h"

FieldSight SightOfPlay() { return FieldSight{fieldShape, content, state, fieldCounters.bombCount}; }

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

namespace {

// Small boards need no time bound: the judge of a move must be exact.
SolverLimits JudgeLimits() {
    SolverLimits limits;
    limits.exactCountTime = std::chrono::seconds(2);
    return limits;
}

bool IsKnownBomb(const FieldSight& sight, CellIndex i) {
    const CellState s = sight.state[std::size_t(i)];
    if ((s & STATE_EXPLODED) != 0) return true;
    if ((s & STATE_OPENED) != 0) return sight.content[std::size_t(i)] == CONTENT_BOMB;
    return sight.trustFlags && (s & STATE_FLAG) != 0;
}

bool IsUnknown(const FieldSight& sight, CellIndex i) {
    return (sight.state[std::size_t(i)] & (STATE_OPENED | STATE_EXPLODED)) == 0 && !IsKnownBomb(sight, i);
}

// An open cell that shows a number (0 included: a zero opened by hand
// leaves its box closed, and all of it safe).
bool ShowsNumber(const FieldSight& sight, CellIndex i) {
    return (sight.state[std::size_t(i)] & (STATE_OPENED | STATE_EXPLODED)) == STATE_OPENED &&
           sight.content[std::size_t(i)] != CONTENT_BOMB;
}

}  // namespace

bool IsOpeningCertain(const FieldSight& sight, CellIndex cell) {
    return CertaintyOf(AnalyseField(sight, JudgeLimits()), cell) == Certainty::Safe;
}

bool IsFlaggingCertain(const FieldSight& sight, CellIndex cell) {
    return CertaintyOf(AnalyseField(sight, JudgeLimits()), cell) == Certainty::Bomb;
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

class Solver {
public:
    Solver(const FieldSight& sight, const SolverLimits& limits)
        : sight_(sight), limits_(limits), deadline_(std::chrono::steady_clock::now() + limits.exactCountTime) {}

    FieldAnalysis Run() {
        Collect();
        while (!result_.contradiction && (OneNumberPass() || TwoNumberPass() || BombCountPass())) {}
        if (!result_.contradiction && limits_.exactCount) ExactCount();
        if (result_.contradiction) {
            result_.complete = false;
            result_.chances.clear();
            result_.farCellChance.reset();
        }
        std::sort(result_.certain.begin(), result_.certain.end(),
                  [](const CertainCell& a, const CertainCell& b) { return a.cell < b.cell; });
        return std::move(result_);
    }

private:
    void Collect() {
        for (SolverClue& clue : VisibleClues(sight_)) {
            const CellIndex cell = clue.cell;
            constraints_.push_back(Constraint{std::move(clue), {cell}});
        }
        int32_t knownBombs = 0;
        for (CellIndex i = 0; i < sight_.shape.cellCount; ++i) {
            if (IsUnknown(sight_, i))
                unknown_.push_back(i);
            else if (IsKnownBomb(sight_, i))
                ++knownBombs;
        }
        bombsLeft_ = sight_.bombCount - knownBombs;
        settledAt_.assign(std::size_t(sight_.shape.cellCount), -1);
        Tidy();
        if (sight_.useBombCount && (bombsLeft_ < 0 || bombsLeft_ > int32_t(unknown_.size())))
            result_.contradiction = true;
    }

    // Takes settled cells out of every number, drops the numbers with
    // nothing left and keeps one of each repeated number.
    void Tidy() {
        std::vector<Constraint> kept;
        for (Constraint& c : constraints_) {
            Cells open;
            for (CellIndex k : c.clue.closed) {
                const int32_t at = settledAt_[std::size_t(k)];
                if (at < 0) {
                    open.push_back(k);
                    continue;
                }
                const CertainCell& settled = result_.certain[std::size_t(at)];
                if (settled.bomb) c.clue.missing -= 1;
                c.support = Union(c.support, settled.clues);
            }
            c.clue.closed = std::move(open);
            if (c.clue.missing < 0 || c.clue.missing > int32_t(c.clue.closed.size())) result_.contradiction = true;
            if (!c.clue.closed.empty()) kept.push_back(std::move(c));
        }
        // Numbers over the same cells: one is enough (the same cells with
        // two different counts cannot agree with any layout).
        std::sort(kept.begin(), kept.end(), [](const Constraint& a, const Constraint& b) {
            if (a.clue.closed != b.clue.closed) return a.clue.closed < b.clue.closed;
            return a.support.size() < b.support.size();
        });
        constraints_.clear();
        for (Constraint& c : kept) {
            if (!constraints_.empty() && constraints_.back().clue.closed == c.clue.closed) {
                if (constraints_.back().clue.missing != c.clue.missing) result_.contradiction = true;
                continue;
            }
            constraints_.push_back(std::move(c));
        }
        std::sort(constraints_.begin(), constraints_.end(),
                  [](const Constraint& a, const Constraint& b) { return a.clue.cell < b.clue.cell; });
    }

    // Records a finding; false when it adds nothing.
    bool Settle(const RuleFinding& finding, SolverRule rule, const Cells& support, bool usesBombCount) {
        bool added = false;
        for (CellIndex k : finding.cells) {
            const int32_t at = settledAt_[std::size_t(k)];
            if (at >= 0) {
                if (result_.certain[std::size_t(at)].bomb != finding.bombs) result_.contradiction = true;
                continue;
            }
            settledAt_[std::size_t(k)] = int32_t(result_.certain.size());
            result_.certain.push_back(CertainCell{k, finding.bombs, rule, support, usesBombCount});
            if (finding.bombs) --bombsLeft_;
            added = true;
        }
        return added;
    }

    bool OneNumberPass() {
        bool added = false;
        for (const Constraint& c : constraints_)
            if (const std::optional<RuleFinding> finding = OneNumberRule(c.clue))
                added = Settle(*finding, SolverRule::OneNumber, c.support, false) || added;
        if (added) Tidy();
        return added;
    }

    bool TwoNumberPass() {
        // Pairs that share a cell, found through the cells.
        std::vector<std::vector<int32_t>> numbersAt(unknown_.size());
        auto slot = [this](CellIndex k) {
            return std::size_t(std::lower_bound(unknown_.begin(), unknown_.end(), k) - unknown_.begin());
        };
        for (std::size_t n = 0; n < constraints_.size(); ++n)
            for (CellIndex k : constraints_[n].clue.closed) numbersAt[slot(k)].push_back(int32_t(n));
        bool added = false;
        std::vector<int32_t> seenWith(constraints_.size(), -1);
        for (std::size_t a = 0; a < constraints_.size() && !added; ++a) {
            for (CellIndex k : constraints_[a].clue.closed) {
                for (int32_t b : numbersAt[slot(k)]) {
                    if (std::size_t(b) <= a || seenWith[std::size_t(b)] == int32_t(a)) continue;
                    seenWith[std::size_t(b)] = int32_t(a);
                    const Constraint& first = constraints_[a];
                    const Constraint& second = constraints_[std::size_t(b)];
                    const std::vector<RuleFinding> findings = TwoNumberRule(first.clue, second.clue);
                    if (findings.empty()) continue;
                    const Cells support = Union(first.support, second.support);
                    for (const RuleFinding& finding : findings)
                        added = Settle(finding, SolverRule::TwoNumbers, support, false) || added;
                }
            }
        }
        if (added) Tidy();
        return added;
    }

    // All bombs found: every other closed cell is safe; as many closed cells
    // as bombs left: every one is a bomb.
    bool BombCountPass() {
        if (!sight_.useBombCount) return false;
        Cells open, support;
        for (CellIndex k : unknown_) {
            const int32_t at = settledAt_[std::size_t(k)];
            if (at < 0)
                open.push_back(k);
            else if (result_.certain[std::size_t(at)].bomb)
                support = Union(support, result_.certain[std::size_t(at)].clues);
        }
        if (open.empty()) return false;
        if (bombsLeft_ != 0 && bombsLeft_ != int32_t(open.size())) return false;
        const bool bombs = bombsLeft_ != 0;
        Settle(RuleFinding{open, bombs}, SolverRule::BombCount, support, true);
        Tidy();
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

    // Counts every layout of the group's cells by search, cell after cell in
    // the order the numbers reach them, so that each number is complete soon.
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

        std::vector<std::size_t> bombsPlaced;
        uint32_t steps = 0;
        bool outOfTime = false;
        // Tries one value of cell i; false when a number forbids it.
        auto place = [&](std::size_t i, int32_t bomb) {
            for (int32_t m : numbersOfCell[i]) {
                const int32_t left = need[std::size_t(m)] - bomb;
                if (left < 0 || left > open[std::size_t(m)] - 1) return false;
            }
            for (int32_t m : numbersOfCell[i]) {
                need[std::size_t(m)] -= bomb;
                open[std::size_t(m)] -= 1;
            }
            return true;
        };
        auto unplace = [&](std::size_t i, int32_t bomb) {
            for (int32_t m : numbersOfCell[i]) {
                need[std::size_t(m)] += bomb;
                open[std::size_t(m)] += 1;
            }
        };
        std::function<void(std::size_t)> search = [&](std::size_t i) {
            if (outOfTime) return;
            if (++steps % 1024 == 0 && std::chrono::steady_clock::now() > deadline_) {
                outOfTime = true;
                return;
            }
            if (i == cellCount) {
                const std::size_t bombs = bombsPlaced.size();
                group.layouts[bombs] += 1.0;
                for (std::size_t b : bombsPlaced) group.bombsAt[b][bombs] += 1.0;
                return;
            }
            for (int32_t bomb = 0; bomb <= 1; ++bomb) {
                if (bomb == 1 && bombsPlaced.size() >= bombLimit) break;
                if (!place(i, bomb)) continue;
                if (bomb == 1) bombsPlaced.push_back(i);
                search(i + 1);
                if (bomb == 1) bombsPlaced.pop_back();
                unplace(i, bomb);
            }
        };
        search(0);
        group.finished = !outOfTime;
        return group;
    }

    void ExactCount() {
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
                Settle(RuleFinding{{group.cells[c]}, bombPossible}, SolverRule::ExactCount, group.support, usesCount);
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
                Settle(RuleFinding{far, bombPossible}, SolverRule::ExactCount, support, true);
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
    std::chrono::steady_clock::time_point deadline_;
    FieldAnalysis result_;
    std::vector<Constraint> constraints_;
    Cells unknown_;                   // in cell order
    std::vector<int32_t> settledAt_;  // per cell: its entry in result_.certain, or -1
    int32_t bombsLeft_ = 0;           // bombs not yet found among the unknown cells
};

}  // namespace

FieldAnalysis AnalyseField(const FieldSight& sight, const SolverLimits& limits) { return Solver(sight, limits).Run(); }
