/*
 * Settles cells by running three rules over a list of numbers until none of them adds anything.
 * Run turns the visible clues into constraints, then tries the passes in order and goes back to
 * the one-number pass after each success. Tidy rebuilds the constraints between passes, taking out
 * what Settle has recorded. The passes share settledAt_, which maps a cell to its position in
 * answer_.certain, so that vector may only grow until Run sorts it at the end.
 */
#include "tests/field/literal_rules.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace {

using Cells = std::vector<CellIndex>;

// Both inputs must be sorted, as std::set_union requires; the result is sorted too, and a cell
// present in both appears once.
Cells Union(const Cells& a, const Cells& b) {
    Cells both;
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
    return both;
}

// A number reduced to its unsettled cells, with the cells of all numbers that this reduced form
// rests on.
struct Constraint {
    SolverClue clue;
    Cells support;
};

class LiteralSolver {
public:
    explicit LiteralSolver(const FieldSight& sight) : sight_(sight) {}

    LiteralRulesAnswer Run() {
        for (SolverClue& clue : VisibleClues(sight_)) {
            // The cell is read before the clue is moved from in the next statement.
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
        // Without the bomb count, bombsLeft_ may take on any value and proves nothing.
        if (sight_.useBombCount && (bombsLeft_ < 0 || bombsLeft_ > int32_t(unknown_.size())))
            answer_.contradiction = true;
        // Every pass that returns true has settled at least one new cell, so the loop ends.
        while (!answer_.contradiction && (OneNumberPass() || TwoNumberPass() || BombCountPass())) {}
        std::sort(answer_.certain.begin(), answer_.certain.end(),
                  [](const CertainCell& a, const CertainCell& b) { return a.cell < b.cell; });
        return std::move(answer_);
    }

private:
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
                const CertainCell& settled = answer_.certain[std::size_t(at)];
                // A 2 over {4, 5, 6} with 5 settled as a bomb becomes a 1 over {4, 6}, and
                // inherits the numbers that proved 5.
                if (settled.bomb) c.clue.missing -= 1;
                c.support = Union(c.support, settled.clues);
            }
            c.clue.closed = std::move(open);
            // Checked before empty numbers are dropped, so a number with no cells left but a bomb
            // still missing counts as a contradiction.
            if (c.clue.missing < 0 || c.clue.missing > int32_t(c.clue.closed.size())) answer_.contradiction = true;
            if (!c.clue.closed.empty()) kept.push_back(std::move(c));
        }
        // Puts equal cell sets side by side with the smallest support first, so the loop below
        // keeps the shortest reason.
        std::sort(kept.begin(), kept.end(), [](const Constraint& a, const Constraint& b) {
            if (a.clue.closed != b.clue.closed) return a.clue.closed < b.clue.closed;
            return a.support.size() < b.support.size();
        });
        constraints_.clear();
        for (Constraint& c : kept) {
            if (!constraints_.empty() && constraints_.back().clue.closed == c.clue.closed) {
                if (constraints_.back().clue.missing != c.clue.missing) answer_.contradiction = true;
                continue;
            }
            constraints_.push_back(std::move(c));
        }
        std::sort(constraints_.begin(), constraints_.end(),
                  [](const Constraint& a, const Constraint& b) { return a.clue.cell < b.clue.cell; });
    }

    // The first proof of a cell stays; a later finding for it is only checked for agreement.
    // Returns whether any cell was new.
    bool Settle(const RuleFinding& finding, SolverRule rule, const Cells& support, bool usesBombCount) {
        bool added = false;
        for (CellIndex k : finding.cells) {
            const int32_t at = settledAt_[std::size_t(k)];
            if (at >= 0) {
                if (answer_.certain[std::size_t(at)].bomb != finding.bombs) answer_.contradiction = true;
                continue;
            }
            // Taken before the push, when the size is the index the new entry will get.
            settledAt_[std::size_t(k)] = int32_t(answer_.certain.size());
            answer_.certain.push_back(CertainCell{k, finding.bombs, rule, support, usesBombCount});
            if (finding.bombs) --bombsLeft_;
            added = true;
        }
        return added;
    }

    bool OneNumberPass() {
        bool added = false;
        // Settle leaves constraints_ alone, so the loop may call it; Tidy replaces the vector and
        // has to wait until the loop is over.
        for (const Constraint& c : constraints_)
            if (const std::optional<RuleFinding> finding = OneNumberRule(c.clue))
                added = Settle(*finding, SolverRule::OneNumber, c.support, false) || added;
        if (added) Tidy();
        return added;
    }

    bool TwoNumberPass() {
        bool added = false;
        // Once a number has settled something, its remaining partners are still tried, but no
        // further first number is.
        for (std::size_t a = 0; a < constraints_.size() && !added; ++a) {
            for (std::size_t b = a + 1; b < constraints_.size(); ++b) {
                const Constraint& first = constraints_[a];
                const Constraint& second = constraints_[b];
                const std::vector<RuleFinding> findings = TwoNumberRule(first.clue, second.clue);
                const Cells support = Union(first.support, second.support);
                for (const RuleFinding& finding : findings)
                    added = Settle(finding, SolverRule::TwoNumbers, support, false) || added;
            }
        }
        if (added) Tidy();
        return added;
    }

    bool BombCountPass() {
        if (!sight_.useBombCount) return false;
        Cells open, support;
        for (CellIndex k : unknown_) {
            const int32_t at = settledAt_[std::size_t(k)];
            if (at < 0)
                open.push_back(k);
            else if (answer_.certain[std::size_t(at)].bomb)
                support = Union(support, answer_.certain[std::size_t(at)].clues);
        }
        // With nothing open and no bombs left, the pass would otherwise report progress forever
        // and Run would not end.
        if (open.empty()) return false;
        // Only the extremes decide: with three open cells, 0 bombs left makes all safe and 3 makes
        // all bombs, while 1 or 2 says nothing.
        if (bombsLeft_ != 0 && bombsLeft_ != int32_t(open.size())) return false;
        Settle(RuleFinding{open, bombsLeft_ != 0}, SolverRule::BombCount, support, true);
        Tidy();
        return true;
    }

    const FieldSight& sight_;
    LiteralRulesAnswer answer_;
    std::vector<Constraint> constraints_;
    Cells unknown_;
    std::vector<int32_t> settledAt_;
    int32_t bombsLeft_ = 0;
};

}  // namespace

LiteralRulesAnswer LiteralRules(const FieldSight& sight) { return LiteralSolver(sight).Run(); }
