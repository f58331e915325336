// The tutorial's positions, played on the real field: every board is dealt
// by CreateLevel from a fixed bomb layout, moves go through the button
// handlers and task marks through the editor keys, exactly as a position is
// prepared by hand in editor mode. Each step checks that its board shows
// what the step's text says, and then plays its tasks, so the next step goes
// on from the field the player will have in front of them.
#include "tools/tutorial_positions.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "field/field.h"
#include "field/game_end.h"
#include "field/hooks.h"
#include "field/level.h"
#include "field/moves.h"
#include "persist/saved_game.h"
#include "persist/tutorial_steps.h"
#include "view/layout.h"

namespace {

using Coord = std::vector<int32_t>;

int currentStep = 0;
std::vector<Coord> bombLayout;
CellIndex target = NO_CELL;
std::string lastMessage;

struct StepEntry {
    bool hasPosition = false;
    bool nextEnabled = false;
};
std::vector<StepEntry> table;
TutorialFiles files;

// While a layout is searched, a failed check only rejects the layout.
bool searching = false;
struct StepFailure {};

std::map<std::string, int> failures;

[[noreturn]] void Fail(const std::string& why) {
    if (searching) {
        ++failures[std::to_string(currentStep) + " " + why];
        throw StepFailure{};
    }
    std::fprintf(stderr, "tutorial step %d: %s\n%s", currentStep, why.c_str(), DrawField().c_str());
    std::exit(1);
}

void Expect(bool condition, const std::string& why) {
    if (!condition) Fail(why);
}

CellCoord ToCell(const Coord& c) {
    CellCoord cell{};
    for (std::size_t d = 0; d < c.size() && d < MAX_DIMS; ++d) cell[d] = c[d];
    return cell;
}

CellIndex At(const Coord& c) {
    if (int32_t(c.size()) != fieldShape.dimCount) Fail("a coordinate of the wrong length");
    const CellCoord cell = ToCell(c);
    for (int d = 0; d < fieldShape.dimCount; ++d)
        if (cell[d] < 0 || cell[d] >= fieldShape.sizes[d]) Fail("a coordinate outside the field");
    return CoordToIndex(cell);
}

CellState& StateOf(const Coord& c) { return state[std::size_t(At(c))]; }
bool IsBomb(const Coord& c) { return content[std::size_t(At(c))] == CONTENT_BOMB; }
bool IsOpen(const Coord& c) { return (StateOf(c) & STATE_OPENED) != 0; }
int32_t NumberOf(const Coord& c) { return static_cast<int16_t>(content[std::size_t(At(c))]); }

// What the highlight shows around an open number: the closed unflagged cells
// and the known bombs (flags and explosions).
struct Around {
    std::vector<CellIndex> closed;
    int32_t known = 0;
};
Around AroundOf(const Coord& c) {
    Around around;
    const CellIndex centre = At(c);
    ForEachInBox(ToCell(c), [&](CellIndex i) {
        if (i == centre) return;
        const CellState s = state[std::size_t(i)];
        if ((s & (STATE_FLAG | STATE_EXPLODED)) != 0) ++around.known;
        else if ((s & STATE_OPENED) == 0) around.closed.push_back(i);
    });
    return around;
}

// ---------------------------------------------------------------- dealing and moving

void PlaceFixedBombs(LevelDraft& draft) {
    for (const Coord& c : bombLayout) {
        CellCoord cell{};
        for (std::size_t d = 0; d < c.size(); ++d) cell[d] = c[d];
        draft.content[std::size_t(CoordToIndex(draft.shape, cell))] = CONTENT_BOMB;
    }
    CountBombs(draft);
}

void Deal(const Coord& sizes, const std::vector<Coord>& bombs) {
    LevelSpec spec;
    spec.levelId = -1;
    spec.dimCount = int32_t(sizes.size());
    spec.bombCount = int32_t(bombs.size());
    for (std::size_t d = 0; d < sizes.size(); ++d) spec.sizes[d] = sizes[d];
    bombLayout = bombs;
    for (const Coord& b : bombs)
        for (std::size_t d = 0; d < b.size(); ++d)
            if (b.size() != sizes.size() || b[d] < 0 || b[d] >= sizes[d]) Fail("a bomb outside the field");
    lastMessage.clear();
    CreateLevel(spec);
    // A layout that the opening pass solves would be dealt again and again.
    if (!lastMessage.empty() || fieldCounters.bombCount != spec.bombCount) Fail("the board was refused");
    for (const Coord& b : bombs) Expect(IsBomb(b), "two bombs on one cell");
    gameMode = MODE_EDITOR;
}


// ---------------------------------------------------------------- tasks

void Mark(const Coord& c, char key, CellState bit) {
    const CellIndex i = At(c);
    if ((state[std::size_t(i)] & bit) == 0) EditorCharacter(char32_t(key), i);
    if ((state[std::size_t(i)] & STATE_TUTORIAL_FRAME) == 0) EditorCharacter(U'm', i);
}

// Point at a cell.
void Hover(const Coord& c) { Mark(c, 'z', STATE_TASK_HOVER); }
// Open a closed cell that holds no bomb (or, where the text says so, one that does).
void LeftTask(const Coord& c, bool bombWanted = false) {
    Expect(!IsOpen(c) && (StateOf(c) & (STATE_FLAG | STATE_QUESTION)) == 0, "a left task on a cell a click cannot open");
    Expect(IsBomb(c) == bombWanted, bombWanted ? "the bomb to open is none" : "a left task on a bomb");
    Mark(c, 'l', STATE_TASK_LEFT);
}
// Right click a closed cell: flag a plain one (always a bomb here), or move a mark on.
void RightTask(const Coord& c) {
    Expect(!IsOpen(c), "a right task on an open cell");
    if ((StateOf(c) & (STATE_FLAG | STATE_QUESTION)) == 0) Expect(IsBomb(c), "a flag task on a safe cell");
    Mark(c, 'r', STATE_TASK_RIGHT);
}
// Both buttons on an open number whose known bombs match it and are right.
void ChordTask(const Coord& c) {
    Expect(IsOpen(c) && NumberOf(c) > 0, "a chord on a cell that is no open number");
    const Around around = AroundOf(c);
    Expect(around.known == NumberOf(c), "a chord whose flags do not match the number");
    Expect(!around.closed.empty(), "a chord that opens nothing");
    for (CellIndex i : around.closed) Expect(content[std::size_t(i)] != CONTENT_BOMB, "a chord that would explode a bomb");
    Mark(c, 'l', STATE_TASK_LEFT);
    Mark(c, 'r', STATE_TASK_RIGHT);
}

// The claims the texts make about the framed numbers.
void ExpectNumber(const Coord& c, int32_t number) {
    Expect(IsOpen(c) && NumberOf(c) == number, "the framed number is not " + std::to_string(number));
}
void ExpectAround(const Coord& c, int32_t closed, int32_t known) {
    const Around around = AroundOf(c);
    Expect(int32_t(around.closed.size()) == closed && around.known == known,
           "the framed number sees " + std::to_string(around.closed.size()) + " closed and " +
               std::to_string(around.known) + " known cells");
}
// The closed cells of a lie among those of b, and b has extra ones.
std::vector<CellIndex> Extra(const Coord& a, const Coord& b) {
    const Around aa = AroundOf(a), bb = AroundOf(b);
    for (CellIndex i : aa.closed) {
        bool seen = false;
        for (CellIndex j : bb.closed) seen = seen || i == j;
        Expect(seen, "the first number sees a cell the second does not");
    }
    std::vector<CellIndex> extra;
    for (CellIndex j : bb.closed) {
        bool shared = false;
        for (CellIndex i : aa.closed) shared = shared || i == j;
        if (!shared) extra.push_back(j);
    }
    return extra;
}
// 1-1: both need the same number of further bombs; b's extra cell is safe.
void ExpectSafeExtra(const Coord& a, const Coord& b, const Coord& extra) {
    Expect(NumberOf(a) - AroundOf(a).known == NumberOf(b) - AroundOf(b).known, "the two numbers need different counts");
    const std::vector<CellIndex> cells = Extra(a, b);
    Expect(cells.size() == 1 && cells[0] == At(extra), "the extra cell is not the one named");
}
// 1-2: b needs exactly one bomb more than a, on its only extra cell.
void ExpectBombExtra(const Coord& a, const Coord& b, const Coord& extra) {
    Expect(NumberOf(b) - AroundOf(b).known == NumberOf(a) - AroundOf(a).known + 1, "the numbers do not differ by one");
    const std::vector<CellIndex> cells = Extra(a, b);
    Expect(cells.size() == 1 && cells[0] == At(extra), "the extra cell is not the one named");
}

// ---------------------------------------------------------------- finding cells

Coord CoordOf(CellIndex i) {
    const CellCoord c = IndexToCoord(i);
    return Coord(c.begin(), c.begin() + fieldShape.dimCount);
}
int32_t Needed(const Coord& c) { return NumberOf(c) - AroundOf(c).known; }
// The table of a cell: its coordinates beyond the first two.
Coord TableOf(const Coord& c) { return Coord(c.begin() + std::min<std::ptrdiff_t>(2, std::ptrdiff_t(c.size())), c.end()); }
bool SameTable(const Coord& a, const Coord& b) { return TableOf(a) == TableOf(b); }
// The block of a cell: its coordinates beyond the first four.
Coord BlockOf(const Coord& c) { return Coord(c.begin() + std::min<std::ptrdiff_t>(4, std::ptrdiff_t(c.size())), c.end()); }

// The first open number, in cell order, that pred accepts.
template <typename Pred>
Coord FindNumber(Pred&& pred, const char* what) {
    for (CellIndex i = 0; i < fieldShape.cellCount; ++i) {
        if ((state[std::size_t(i)] & STATE_OPENED) == 0 || content[std::size_t(i)] == CONTENT_BOMB || content[std::size_t(i)] == 0)
            continue;
        const Coord c = CoordOf(i);
        if (pred(c)) return c;
    }
    Fail(std::string("no number fits: ") + what);
}

struct Pair {
    Coord first, second, extra;
};
// Two open numbers where the closed cells of the first lie among those of
// the second, which has exactly one more; needed(second) - needed(first)
// is difference (0: the extra cell is safe, 1: it is a bomb).
template <typename Pred>
Pair FindPair(int32_t difference, Pred&& pred, const char* what) {
    for (CellIndex i = 0; i < fieldShape.cellCount; ++i) {
        if ((state[std::size_t(i)] & STATE_OPENED) == 0 || content[std::size_t(i)] == 0) continue;
        const Coord a = CoordOf(i);
        const Around aa = AroundOf(a);
        if (aa.closed.empty() || Needed(a) < 1) continue;
        for (CellIndex j = 0; j < fieldShape.cellCount; ++j) {
            if (j == i || (state[std::size_t(j)] & STATE_OPENED) == 0 || content[std::size_t(j)] == 0) continue;
            const Coord b = CoordOf(j);
            const Around bb = AroundOf(b);
            if (bb.closed.size() != aa.closed.size() + 1 || Needed(b) - Needed(a) != difference) continue;
            std::vector<CellIndex> extra;
            for (CellIndex k : bb.closed) {
                bool shared = false;
                for (CellIndex m : aa.closed) shared = shared || k == m;
                if (!shared) extra.push_back(k);
            }
            if (extra.size() != 1) continue;
            const Pair pair{a, b, CoordOf(extra[0])};
            if (pred(pair)) return pair;
        }
    }
    Fail(std::string("no pair fits: ") + what);
}

// The tasks of the usual steps.
void HoverAll(std::initializer_list<Coord> cells) {
    for (const Coord& c : cells) Hover(c);
}
// Point at the number, open all its closed neighbours (it needs no more bombs).
void OpenAroundTask(const Coord& number) {
    Expect(Needed(number) == 0, "the number still needs bombs");
    Hover(number);
    for (CellIndex i : AroundOf(number).closed) LeftTask(CoordOf(i));
}
// Point at the number, flag all its closed neighbours (every one is a bomb).
void FlagAroundTask(const Coord& number) {
    const Around around = AroundOf(number);
    Expect(Needed(number) == int32_t(around.closed.size()), "not every closed neighbour is a bomb");
    Hover(number);
    for (CellIndex i : around.closed) RightTask(CoordOf(i));
}
void SafeExtraTask(const Pair& p) {
    HoverAll({p.first, p.second});
    LeftTask(p.extra);
}
void BombExtraTask(const Pair& p) {
    HoverAll({p.first, p.second});
    RightTask(p.extra);
}
// The last safe cell, to win.
void WinTask() {
    Expect(fieldCounters.closedCount - fieldCounters.bombCount == 1, "more than one safe cell is closed");
    for (CellIndex i = 0; i < fieldShape.cellCount; ++i)
        if ((state[std::size_t(i)] & STATE_OPENED) == 0 && content[std::size_t(i)] != CONTENT_BOMB) LeftTask(CoordOf(i));
}
// Opens every safe cell but the last, as if the player had got there.
void OpenAllSafeButOne() {
    CellIndex keep = NO_CELL;
    for (CellIndex i = 0; i < fieldShape.cellCount; ++i)
        if ((state[std::size_t(i)] & STATE_OPENED) == 0 && content[std::size_t(i)] != CONTENT_BOMB) keep = i;
    for (CellIndex i = 0; i < fieldShape.cellCount; ++i)
        if ((state[std::size_t(i)] & STATE_OPENED) == 0 && content[std::size_t(i)] != CONTENT_BOMB && i != keep) {
            target = i;
            LeftButtonUp(0, 0);
        }
}
// Prepares the lonely 1: the first safe cell whose box holds a single bomb,
// placed as where(cell, bomb) wants, gets its whole box opened but the bomb.
template <typename Where>
void OpenBoxOfLonelyCell(Where&& where, const char* what) {
    for (CellIndex p = 0; p < fieldShape.cellCount; ++p) {
        if (content[std::size_t(p)] == CONTENT_BOMB) continue;
        std::vector<CellIndex> bombs, box;
        ForEachInBox(IndexToCoord(p), [&](CellIndex i) {
            box.push_back(i);
            if (content[std::size_t(i)] == CONTENT_BOMB) bombs.push_back(i);
        });
        if (bombs.size() != 1 || !where(CoordOf(p), CoordOf(bombs[0]))) continue;
        for (CellIndex i : box) {
            if (i == bombs[0] || (state[std::size_t(i)] & STATE_OPENED) != 0) continue;
            target = i;
            LeftButtonUp(0, 0);
        }
        return;
    }
    Fail(std::string("no lonely cell: ") + what);
}

// The plainest rule, once: the first number that needs as many bombs as it
// has closed cells gets them all flagged.
void FlagSureBombs() {
    for (CellIndex i = 0; i < fieldShape.cellCount; ++i) {
        if ((state[std::size_t(i)] & STATE_OPENED) == 0 || content[std::size_t(i)] == 0) continue;
        const Coord c = CoordOf(i);
        const Around a = AroundOf(c);
        if (a.closed.empty() || Needed(c) != int32_t(a.closed.size())) continue;
        for (CellIndex j : a.closed) {
            target = j;
            RightButtonUp(0, 0);
        }
        return;
    }
}
void FlagAllBombs() {
    for (CellIndex i = 0; i < fieldShape.cellCount; ++i)
        if ((state[std::size_t(i)] & (STATE_OPENED | STATE_FLAG)) == 0 && content[std::size_t(i)] == CONTENT_BOMB) {
            target = i;
            RightButtonUp(0, 0);
        }
}

// ---------------------------------------------------------------- steps

void Snapshot() {
    const GameMode mode = gameMode;
    gameMode = MODE_TUTORIAL;
    gameId = "tutorial";
    elapsedMs = 0;
    std::ostringstream out;
    WriteGame(out);
    files.positions[currentStep] = out.str();
    gameMode = mode;
}

// The player does what the step asks: chords first, then the other clicks.
void PlayTasks() {
    for (int pass = 0; pass < 2; ++pass) {
        for (CellIndex i = 0; i < fieldShape.cellCount; ++i) {
            const CellState s = state[std::size_t(i)];
            const bool chord = (s & STATE_TASK_LEFT) != 0 && (s & STATE_TASK_RIGHT) != 0;
            if ((s & STATE_TASK_MASK) == 0 || chord != (pass == 0)) continue;
            state[std::size_t(i)] = CellState(s & ~(STATE_TASK_MASK | STATE_TUTORIAL_FRAME));
            target = i;
            if ((s & STATE_TASK_LEFT) != 0) LeftButtonDown(0, 0);
            if ((s & STATE_TASK_RIGHT) != 0) RightButtonDown(0, 0);
            if ((s & STATE_TASK_LEFT) != 0) LeftButtonUp(0, 0);
            if ((s & STATE_TASK_RIGHT) != 0) RightButtonUp(0, 0);
        }
    }
    Expect(fieldCounters.explodedCount == 0 || currentStep >= 15, "a task exploded a bomb");
}

bool HasTasks() {
    for (CellState s : state)
        if ((s & STATE_TASK_MASK) != 0) return true;
    return false;
}

std::string Conclusions();

// A step that shows the prepared field; the tasks are marked by prepare.
template <typename Prepare>
void PositionStep(int step, bool nextEnabled, Prepare&& prepare) {
    currentStep = step;
    Expect(int(table.size()) == step, "steps out of order");
    prepare();
    Expect(nextEnabled != HasTasks(), nextEnabled ? "tasks on a step that needs none" : "a step without tasks");
    Snapshot();
    if (drawEachStep) std::printf("step %d\n%s\n", step, DrawField().c_str());
    table.push_back({true, nextEnabled});
    PlayTasks();
    if (drawEachStep) std::printf("after step %d\n%s%s\n", step, DrawField().c_str(), Conclusions().c_str());
}
// A step that keeps the field as the player left it.
void TextStep(int step, bool nextEnabled = true) {
    currentStep = step;
    Expect(int(table.size()) == step, "steps out of order");
    table.push_back({false, nextEnabled});
}

// ---------------------------------------------------------------- basic tutorial, 2D

void BasicTutorial() {
    PositionStep(0, true, [] {
        Deal({9, 7}, {{5, 0}, {8, 0}, {6, 1}, {2, 2}, {7, 3}, {8, 3}, {3, 5}, {6, 5}, {0, 6}, {8, 6}});
    });
    TextStep(1);
    PositionStep(2, false, [] {
        ExpectNumber({4, 0}, 1);
        Hover({4, 0});
    });
    PositionStep(3, false, [] {
        ExpectNumber({5, 1}, 2);
        ExpectAround({5, 1}, 3, 0);
        Hover({5, 1});
    });
    PositionStep(4, false, [] {
        ExpectNumber({6, 4}, 2);
        Hover({6, 4});
    });
    // (4,1) and (5,2) each see one closed cell, which leaves the 2 at (5,1)
    // no bomb for (6,0).
    PositionStep(5, false, [] {
        ExpectAround({4, 1}, 1, 0);
        ExpectAround({5, 2}, 1, 0);
        LeftTask({6, 0});
    });
    PositionStep(6, false, [] {
        ExpectNumber({1, 1}, 1);
        ExpectAround({1, 1}, 1, 0);
        Hover({1, 1});
        RightTask({2, 2});
    });
    PositionStep(7, false, [] {
        RightTask({5, 0});
        RightTask({6, 1});
        RightTask({3, 5});
    });
    PositionStep(8, false, [] {
        ExpectNumber({6, 0}, 2);
        ExpectAround({6, 0}, 2, 2);
        Hover({6, 0});
        LeftTask({7, 0});
        LeftTask({7, 1});
    });
    PositionStep(9, false, [] {
        Expect((StateOf({2, 2}) & STATE_FLAG) != 0, "no flag to turn");
        RightTask({2, 2});
    });
    PositionStep(10, false, [] {
        Expect((StateOf({2, 2}) & STATE_QUESTION) != 0, "no question mark to clear");
        RightTask({2, 2});
    });
    PositionStep(11, false, [] {
        Expect((StateOf({2, 2}) & (STATE_QUESTION | STATE_FLAG)) == 0, "the cell is not plain");
        RightTask({2, 2});
    });
    TextStep(12);
    PositionStep(13, false, [] {
        ExpectNumber({2, 5}, 1);
        ChordTask({2, 5});
    });
    PositionStep(14, false, [] {
        ExpectNumber({4, 4}, 1);
        ChordTask({4, 4});
    });
    PositionStep(15, false, [] { LeftTask({0, 6}, true); });
    TextStep(16);
    TextStep(17);
    TextStep(18);
    // A strip along a wall: the patterns, some practice and a win.
    PositionStep(19, false, [] {
        Deal({8, 4}, {{1, 0}, {3, 0}, {5, 0}, {7, 0}});
        ExpectNumber({0, 1}, 1);
        ExpectNumber({1, 1}, 1);
        ExpectAround({0, 1}, 2, 0);
        ExpectSafeExtra({0, 1}, {1, 1}, {2, 0});
        Hover({0, 1});
        Hover({1, 1});
        LeftTask({2, 0});
    });
    PositionStep(20, false, [] {
        ExpectNumber({7, 1}, 1);
        ExpectNumber({6, 1}, 2);
        ExpectAround({7, 1}, 2, 0);
        ExpectBombExtra({7, 1}, {6, 1}, {5, 0});
        Hover({7, 1});
        Hover({6, 1});
        RightTask({5, 0});
    });
    PositionStep(21, false, [] {
        ExpectNumber({2, 0}, 2);
        ExpectAround({2, 0}, 2, 0);
        Hover({2, 0});
        RightTask({1, 0});
        RightTask({3, 0});
    });
    PositionStep(22, false, [] {
        ExpectNumber({3, 1}, 1);
        ChordTask({3, 1});
    });
    PositionStep(23, false, [] {
        ExpectNumber({0, 1}, 1);
        ExpectAround({0, 1}, 1, 1);
        Hover({0, 1});
        LeftTask({0, 0});
    });
    PositionStep(24, false, [] {
        ExpectAround({6, 1}, 2, 1);
        Hover({6, 1});
    });
    PositionStep(25, false, [] {
        Expect(fieldCounters.closedCount == fieldCounters.bombCount + 1, "more than one safe cell is closed");
        LeftTask({6, 0});
    });
    Expect(IsWon(), "the last task does not win");
    for (int step = 26; step <= 29; ++step) TextStep(step);
    TextStep(30, false);
}

bool Interior(const Coord& c, int dims) {
    for (int d = 0; d < dims; ++d)
        if (c[std::size_t(d)] == 0 || c[std::size_t(d)] == fieldShape.sizes[std::size_t(d)] - 1) return false;
    return true;
}
// The tables that the closed cells around a number lie in.
int TablesOfClosed(const Coord& c) {
    std::vector<Coord> tables;
    for (CellIndex i : AroundOf(c).closed) {
        const Coord t = TableOf(CoordOf(i));
        bool known = false;
        for (const Coord& u : tables) known = known || u == t;
        if (!known) tables.push_back(t);
    }
    return int(tables.size());
}
int TablesOfKnown(const Coord& c) {
    std::vector<Coord> tables;
    const CellIndex centre = At(c);
    ForEachInBox(ToCell(c), [&](CellIndex i) {
        if (i == centre || (state[std::size_t(i)] & (STATE_FLAG | STATE_EXPLODED)) == 0) return;
        const Coord t = TableOf(CoordOf(i));
        bool seen = false;
        for (const Coord& u : tables) seen = seen || u == t;
        if (!seen) tables.push_back(t);
    });
    return int(tables.size());
}
bool Plain(const Coord& c, int32_t number) { return NumberOf(c) == number && AroundOf(c).known == 0; }

void ThreeD(const std::vector<Coord>& bombs) {
    PositionStep(31, true, [&] { Deal({5, 5, 3}, bombs); });
    PositionStep(32, false, [] { Hover(FindNumber([](const Coord& c) { return c[2] == 1; }, "in the middle table")); });
    TextStep(33);
    PositionStep(34, false, [] {
        Hover(FindNumber([](const Coord& c) { return c[2] == 1 && Interior(c, 2) && TablesOfClosed(c) == 3; },
                         "inside the middle table, closed cells in all three"));
    });
    PositionStep(35, false, [] {
        Hover(FindNumber([](const Coord& c) { return c[2] == 0 && Interior(c, 2); }, "inside the first table"));
    });
    PositionStep(36, false, [] {
        const Coord n = FindNumber([](const Coord& c) {
            const Around a = AroundOf(c);
            return Plain(c, 1) && a.closed.size() == 1 && !SameTable(c, CoordOf(a.closed[0]));
        }, "a 1 whose one closed cell lies in another table");
        Hover(n);
        RightTask(CoordOf(AroundOf(n).closed[0]));
    });
    PositionStep(37, false, [] {
        OpenAroundTask(FindNumber([](const Coord& c) {
            return NumberOf(c) == 1 && Needed(c) == 0 && TablesOfClosed(c) >= 2;
        }, "a satisfied 1 with closed cells in two tables"));
    });
    PositionStep(38, false, [] {
        ChordTask(FindNumber([](const Coord& c) {
            return Needed(c) == 0 && TablesOfClosed(c) >= 2;
        }, "a satisfied number with closed cells in two tables"));
    });
    PositionStep(39, false, [] {
        FlagAroundTask(FindNumber([](const Coord& c) {
            return Plain(c, 2) && AroundOf(c).closed.size() == 2 && TablesOfClosed(c) == 2;
        }, "a 2 with two closed cells in two tables"));
    });
    PositionStep(40, false, [] {
        SafeExtraTask(FindPair(0, [](const Pair& p) { return Plain(p.first, 1) && Plain(p.second, 1); }, "1-1"));
    });
    PositionStep(41, false, [] {
        BombExtraTask(FindPair(1, [](const Pair& p) { return Plain(p.first, 1) && Plain(p.second, 2); }, "1-2"));
    });
    PositionStep(42, false, [] {
        OpenAroundTask(FindNumber([](const Coord& c) {
            return NumberOf(c) == 3 && Needed(c) == 0 && TablesOfKnown(c) == 2 && !AroundOf(c).closed.empty();
        }, "a 3 with its three flags in two tables"));
    });
    PositionStep(43, false, [] {
        Hover(FindNumber([](const Coord& c) { return AroundOf(c).closed.size() >= 3; }, "a number with closed cells"));
    });
    PositionStep(44, false, [] {
        OpenAllSafeButOne();
        FlagAllBombs();
        WinTask();
    });
    Expect(IsWon(), "the last task does not win");
    TextStep(45);
}

bool Corner(const Coord& c) {
    for (std::size_t d = 0; d < c.size(); ++d)
        if (c[d] != 0 && c[d] != fieldShape.sizes[d] - 1) return false;
    return true;
}
int BlocksOfClosed(const Coord& c) {
    std::vector<Coord> blocks;
    for (CellIndex i : AroundOf(c).closed) {
        const Coord b = BlockOf(CoordOf(i));
        bool seen = false;
        for (const Coord& u : blocks) seen = seen || u == b;
        if (!seen) blocks.push_back(b);
    }
    return int(blocks.size());
}
// A satisfied number with a few closed cells left, spread as wanted.
bool FewToOpen(const Coord& c, std::size_t most = 6) {
    const std::size_t closed = AroundOf(c).closed.size();
    return Needed(c) == 0 && closed >= 1 && closed <= most;
}
// A number that sees one closed cell, which where(number, cell) accepts.
template <typename Where>
void FlagTheOnlyCell(int32_t number, Where&& where, const char* what) {
    const Coord n = FindNumber([&](const Coord& c) {
        const Around a = AroundOf(c);
        return Plain(c, number) && a.closed.size() == 1 && where(c, CoordOf(a.closed[0]));
    }, what);
    Hover(n);
    RightTask(CoordOf(AroundOf(n).closed[0]));
}
void WinStep(int step) {
    PositionStep(step, false, [] {
        OpenAllSafeButOne();
        FlagAllBombs();
        WinTask();
    });
    Expect(IsWon(), "the last task does not win");
}

void FourD(const std::vector<Coord>& bombs) {
    PositionStep(46, true, [&] { Deal({4, 4, 3, 3}, bombs); });
    PositionStep(47, false, [] {
        Hover(FindNumber([](const Coord& c) { return c[2] == 1 && c[3] == 1; }, "in the middle table"));
    });
    TextStep(48);
    PositionStep(49, false, [] {
        Hover(FindNumber([](const Coord& c) { return c[2] == 1 && c[3] == 1 && Interior(c, 2) && TablesOfClosed(c) >= 3; },
                         "inside the middle table"));
    });
    TextStep(50);
    PositionStep(51, false, [] {
        Hover(FindNumber([](const Coord& c) { return c[0] == 3 && c[2] < 2 && c[3] == 1; }, "on the right edge of a table"));
    });
    PositionStep(52, false, [] {
        FlagTheOnlyCell(1, [](const Coord& c, const Coord& q) { return q[3] == c[3] + 1 && q[2] != c[2]; },
                        "a 1 whose one closed cell lies in the table diagonally below");
    });
    PositionStep(53, false, [] {
        OpenAroundTask(FindNumber([](const Coord& c) { return NumberOf(c) == 1 && FewToOpen(c) && TablesOfClosed(c) >= 2; },
                                  "a satisfied 1 with closed cells in two tables"));
    });
    PositionStep(54, false, [] {
        ChordTask(FindNumber([](const Coord& c) { return FewToOpen(c) && TablesOfClosed(c) >= 2; },
                             "a satisfied number with closed cells in two tables"));
    });
    TextStep(55);
    PositionStep(56, false, [] {
        SafeExtraTask(FindPair(0, [](const Pair& p) { return Plain(p.first, 1) && Plain(p.second, 1); }, "1-1"));
    });
    PositionStep(57, false, [] {
        BombExtraTask(FindPair(1, [](const Pair& p) { return Plain(p.first, 1) && Plain(p.second, 2); }, "1-2"));
    });
    PositionStep(58, false, [] {
        OpenAroundTask(FindNumber([](const Coord& c) { return NumberOf(c) == 2 && FewToOpen(c) && TablesOfKnown(c) == 2; },
                                  "a 2 with its flags in two tables"));
    });
    PositionStep(59, false, [] {
        Hover(FindNumber([](const Coord& c) { return AroundOf(c).closed.size() >= 4; }, "a number with closed cells"));
    });
    TextStep(60);
    PositionStep(61, false, [] {
        FlagTheOnlyCell(1, [](const Coord& c, const Coord&) { return Corner(c); }, "a 1 in a corner with one closed cell");
    });
    WinStep(62);
}

void FiveD(const std::vector<Coord>& bombs) {
    PositionStep(63, true, [&] {
        Deal({3, 3, 3, 3, 2}, bombs);
        OpenBoxOfLonelyCell([](const Coord& c, const Coord& q) { return BlockOf(c) != BlockOf(q); }, "other block");
    });
    PositionStep(64, false, [] { Hover(FindNumber([](const Coord& c) { return c[4] == 1; }, "in the second block")); });
    TextStep(65);
    PositionStep(66, false, [] {
        Hover(FindNumber([](const Coord& c) { return BlocksOfClosed(c) == 2 && AroundOf(c).closed.size() >= 4; },
                         "a number with closed cells in both blocks"));
    });
    PositionStep(67, false, [] {
        FlagTheOnlyCell(1, [](const Coord& c, const Coord& q) { return BlockOf(c) != BlockOf(q); },
                        "a 1 whose one closed cell lies in the other block");
    });
    PositionStep(68, false, [] {
        OpenAroundTask(FindNumber([](const Coord& c) { return NumberOf(c) == 1 && FewToOpen(c) && BlocksOfClosed(c) == 2; },
                                  "a satisfied 1 with closed cells in both blocks"));
    });
    PositionStep(69, false, [] {
        ChordTask(FindNumber([](const Coord& c) { return FewToOpen(c) && BlocksOfClosed(c) == 2; },
                             "a satisfied number with closed cells in both blocks"));
    });
    WinStep(70);
}

void SixD(const std::vector<Coord>& bombs) {
    PositionStep(71, true, [&] {
        Deal({3, 3, 3, 3, 2, 2}, bombs);
        OpenBoxOfLonelyCell([](const Coord& c, const Coord& q) { return c[4] == 1 && c[5] == 1 && q[4] == 0 && q[5] == 0; },
                            "diagonal block");
    });
    PositionStep(72, false, [] {
        Hover(FindNumber([](const Coord& c) { return c[4] == 1 && c[5] == 1; }, "in the last block"));
    });
    PositionStep(73, false, [] {
        Hover(FindNumber([](const Coord& c) { return BlocksOfClosed(c) >= 3; }, "a number with closed cells in three blocks"));
    });
    PositionStep(74, false, [] {
        FlagTheOnlyCell(1, [](const Coord& c, const Coord& q) { return q[4] != c[4] && q[5] != c[5]; },
                        "a 1 whose one closed cell lies in the diagonal block");
    });
    PositionStep(75, false, [] {
        ChordTask(FindNumber([](const Coord& c) { return NumberOf(c) == 1 && FewToOpen(c, 1000); }, "a satisfied 1"));
    });
    PositionStep(76, false, [] {
        Hover(FindNumber([](const Coord& c) { const Around a = AroundOf(c); return a.known >= 1 && !a.closed.empty(); },
                         "a number with flags and closed cells"));
    });
    TextStep(77);
    TextStep(78);
    PositionStep(79, false, [] {
        ChordTask(FindNumber([](const Coord& c) { return FewToOpen(c, 1000); }, "a satisfied number"));
    });
    WinStep(80);
    TextStep(81);
    TextStep(82);
    TextStep(83, false);
}

void Pros(const std::vector<Coord>& bombs) {
    PositionStep(84, true, [&] {
        Deal({4, 4, 3, 3}, bombs);
        OpenBoxOfLonelyCell([](const Coord&, const Coord&) { return true; }, "any");
        FlagSureBombs();
    });
    for (int step = 85; step <= 88; ++step) TextStep(step);
    PositionStep(89, false, [] {
        Hover(FindNumber([](const Coord& c) { const Around a = AroundOf(c); return a.known >= 1 && !a.closed.empty(); },
                         "a number with flags and closed cells"));
    });
    TextStep(90);
    PositionStep(91, false, [] {
        FlagAroundTask(FindNumber([](const Coord& c) {
            return NumberOf(c) >= 2 && Plain(c, NumberOf(c)) && int32_t(AroundOf(c).closed.size()) == NumberOf(c);
        }, "a number with as many closed cells and no flag"));
    });
    PositionStep(92, false, [] {
        OpenAroundTask(FindNumber([](const Coord& c) { return NumberOf(c) == 2 && AroundOf(c).known == 2 && FewToOpen(c); },
                                  "a 2 with two flags"));
    });
    for (int step = 93; step <= 101; ++step) TextStep(step);
    PositionStep(102, false, [] {
        Hover(FindNumber([](const Coord& c) { return Corner(c) && !AroundOf(c).closed.empty(); }, "a number in a corner"));
    });
    PositionStep(103, false, [] {
        OpenAroundTask(FindNumber([](const Coord& c) { return NumberOf(c) == 1 && AroundOf(c).known == 1 && FewToOpen(c); },
                                  "a 1 with a flag"));
    });
    TextStep(104);
    TextStep(105);
    PositionStep(106, false, [] {
        BombExtraTask(FindPair(1, [](const Pair& p) { return Plain(p.first, 1) && Plain(p.second, 2); }, "1-2"));
    });
    PositionStep(107, false, [] {
        SafeExtraTask(FindPair(0, [](const Pair& p) { return Plain(p.first, 1) && Plain(p.second, 1); }, "1-1"));
    });
    TextStep(108);
    TextStep(109);
}

const std::vector<Coord> layout3D = {{3, 3, 0}, {0, 1, 1}, {3, 2, 2}, {4, 0, 2}, {2, 4, 0}, {4, 0, 1}};
const std::vector<Coord> layout4D = {{1, 3, 0, 1}, {2, 2, 0, 0}, {0, 2, 0, 2}, {0, 3, 1, 2}, {3, 0, 2, 1}, {1, 2, 0, 0}, {0, 3, 0, 2}, {2, 0, 0, 2}};
const std::vector<Coord> layout5D = {{0, 0, 1, 0, 0}, {2, 0, 1, 2, 1}, {1, 0, 1, 2, 1}, {1, 0, 2, 1, 0}, {1, 0, 0, 2, 0}, {2, 1, 1, 0, 1}};
const std::vector<Coord> layout6D = {{0, 2, 0, 0, 1, 0}, {1, 0, 2, 1, 0, 1}, {1, 0, 0, 2, 0, 0}, {2, 0, 1, 2, 1, 1}, {1, 0, 1, 2, 1, 0},
                                      {1, 1, 1, 0, 0, 0}, {0, 0, 1, 0, 0, 0}, {0, 1, 0, 0, 1, 1}, {2, 2, 0, 0, 0, 0}};
const std::vector<Coord> layoutPros = {{1, 2, 1, 0}, {3, 3, 2, 2}, {0, 1, 2, 2}, {1, 2, 0, 0}, {2, 3, 0, 1}, {0, 1, 2, 1}};

void AdvancedTutorial() {
    ThreeD(layout3D);
    FourD(layout4D);
    FiveD(layout5D);
    SixD(layout6D);
}

// Design aid: the sure conclusions the numbers offer now.
std::string Conclusions() {
    std::string text;
    std::vector<CellIndex> numbers;
    for (CellIndex i = 0; i < fieldShape.cellCount; ++i)
        if ((state[std::size_t(i)] & STATE_OPENED) != 0 && content[std::size_t(i)] != CONTENT_BOMB && content[std::size_t(i)] > 0)
            numbers.push_back(i);
    auto name = [](CellIndex i) {
        const CellCoord c = IndexToCoord(i);
        std::string n = "(";
        for (int d = 0; d < fieldShape.dimCount; ++d) n += (d ? "," : "") + std::to_string(c[d]);
        return n + ")";
    };
    auto toCoord = [](CellIndex i) {
        const CellCoord c = IndexToCoord(i);
        return Coord(c.begin(), c.begin() + fieldShape.dimCount);
    };
    for (CellIndex a : numbers) {
        const Around aa = AroundOf(toCoord(a));
        const int32_t ea = NumberOf(toCoord(a)) - aa.known;
        if (aa.closed.empty()) continue;
        if (ea == 0) text += "complete " + name(a) + "\n";
        if (ea == int32_t(aa.closed.size())) text += "all bombs " + name(a) + " closed " + std::to_string(aa.closed.size()) + "\n";
        for (CellIndex b : numbers) {
            if (a == b) continue;
            const Around bb = AroundOf(toCoord(b));
            const int32_t eb = NumberOf(toCoord(b)) - bb.known;
            bool subset = true;
            for (CellIndex i : aa.closed) {
                bool seen = false;
                for (CellIndex j : bb.closed) seen = seen || i == j;
                subset = subset && seen;
            }
            const int32_t extra = int32_t(bb.closed.size() - aa.closed.size());
            if (!subset || extra == 0 || ea == 0) continue;
            if (ea == eb) text += "safe extra " + name(a) + "[" + std::to_string(aa.closed.size()) + "] " + name(b) + " +" + std::to_string(extra) + "\n";
            if (eb - ea == extra) text += "bomb extra " + name(a) + "[" + std::to_string(aa.closed.size()) + "] " + name(b) + " +" + std::to_string(extra) + "\n";
        }
    }
    return text;
}

using Section = void (*)(const std::vector<Coord>& bombs);
struct SectionInfo {
    const char* name;
    Coord sizes;
    int32_t bombs;
    int firstStep;
    Section run;
};
const SectionInfo sections[] = {
    {"3d", {5, 5, 3}, 6, 31, ThreeD},
    {"4d", {4, 4, 3, 3}, 8, 46, FourD},
    {"5d", {3, 3, 3, 3, 2}, 10, 63, FiveD},
    {"6d", {3, 3, 3, 3, 2, 2}, 14, 71, SixD},
    {"pros", {4, 4, 3, 3}, 12, 84, Pros},
};

}  // namespace

bool drawEachStep = false;
std::string searchSection;

// A design aid: deals layouts from a fixed sequence until one carries the
// whole section, and prints it for the table above.
void SearchLayout(const std::string& name) {
    const SectionInfo* info = nullptr;
    for (const SectionInfo& s : sections)
        if (name == s.name) info = &s;
    if (!info) return;
    uint64_t seed = 12345;
    auto next = [&seed](int32_t n) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return int32_t((seed >> 33) % uint64_t(n));
    };
    const char* limit = std::getenv("KALVENTIS_SEARCH_ATTEMPTS");
    const int attempts = limit ? std::atoi(limit) : 200000;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::vector<Coord> bombs;
        const int32_t count = info->bombs / 2 + next(info->bombs - info->bombs / 2 + 1);
        while (int32_t(bombs.size()) < count) {
            Coord c;
            for (int32_t size : info->sizes) c.push_back(next(size));
            bool twice = false;
            for (const Coord& b : bombs) twice = twice || b == c;
            if (!twice) bombs.push_back(c);
        }
        table.resize(std::size_t(info->firstStep));
        searching = true;
        const bool drawing = drawEachStep;
        drawEachStep = false;
        try {
            info->run(bombs);
        } catch (const StepFailure&) {
            searching = false;
            drawEachStep = drawing;
            continue;
        }
        searching = false;
        drawEachStep = drawing;
        std::string text = "{";
        for (const Coord& b : bombs) {
            text += "{";
            for (std::size_t d = 0; d < b.size(); ++d) text += (d ? ", " : "") + std::to_string(b[d]);
            text += "}, ";
        }
        std::printf("%s found after %d: %s}\n", info->name, attempt, text.c_str());
        return;
    }
    std::printf("%s: nothing found\n", info->name);
    for (const auto& [why, count] : failures) std::printf("%8d  %s\n", count, why.c_str());
}

std::string DrawField() {
    // Two dimensions per level of nesting: columns across, rows down, with
    // a gap between tables.
    const auto& s = fieldShape.sizes;
    std::array<int32_t, MAX_DIMS> stepX{}, stepY{};
    stepX[0] = 1;
    stepY[1] = 1;
    for (int d = 2; d < MAX_DIMS; d += 2) {
        stepX[d] = stepX[d - 2] * s[d - 2] + 1 + (d > 2 ? 1 : 0);
        stepY[d + 1] = stepY[d - 1] * s[d - 1] + 1 + (d > 2 ? 1 : 0);
    }
    int32_t width = 1, height = 1;
    for (int d = 0; d < MAX_DIMS; ++d) {
        width += (s[d] - 1) * stepX[d];
        height += (s[d] - 1) * stepY[d];
    }
    std::vector<std::string> rows(std::size_t(height), std::string(std::size_t(width) * 2, ' '));
    CellCoord c{};
    CellIndex i = 0;
    do {
        int32_t x = 0, y = 0;
        for (int d = 0; d < MAX_DIMS; ++d) {
            x += c[d] * stepX[d];
            y += c[d] * stepY[d];
        }
        const CellState st = state[std::size_t(i)];
        const bool bomb = content[std::size_t(i)] == CONTENT_BOMB;
        char ch = '#';
        if ((st & STATE_EXPLODED) != 0) ch = '*';
        else if ((st & STATE_OPENED) != 0) ch = content[std::size_t(i)] == 0 ? '.' : char('0' + std::min<int>(content[std::size_t(i)], 9));
        else if ((st & STATE_FLAG) != 0) ch = bomb ? 'F' : 'f';
        else if ((st & STATE_QUESTION) != 0) ch = '?';
        else if (bomb) ch = 'b';
        char task = ' ';
        if ((st & STATE_TASK_LEFT) != 0 && (st & STATE_TASK_RIGHT) != 0) task = 'C';
        else if ((st & STATE_TASK_LEFT) != 0) task = 'L';
        else if ((st & STATE_TASK_RIGHT) != 0) task = 'R';
        else if ((st & STATE_TASK_HOVER) != 0) task = 'H';
        rows[std::size_t(y)][std::size_t(x) * 2] = ch;
        rows[std::size_t(y)][std::size_t(x) * 2 + 1] = task;
        ++i;
    } while (NextCoord(c) && i < fieldShape.cellCount);
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

TutorialFiles BuildTutorialFiles() {
    files = {};
    table.clear();
    const GameHooks saved = gameHooks;
    const BombPlacement savedPlacement = levelBombPlacement;
    gameHooks.cellAtPointer = [](int32_t, int32_t) {
        hoveredCell = target;
        return target;
    };
    gameHooks.showTextMessage = [](const std::string& text) { lastMessage = text; };
    gameHooks.computeLayout = ComputeLayout;
    levelBombPlacement = PlaceFixedBombs;
    // A layout the opening pass solves is refused at once, not dealt again.
    const auto savedLimit = levelGenerationTimeLimit;
    levelGenerationTimeLimit = std::chrono::milliseconds(0);

    if (searchSection.empty()) {
        BasicTutorial();
        AdvancedTutorial();
        Pros(layoutPros);
    } else {
        SearchLayout(searchSection);
        std::exit(0);
    }

    for (int step = int(table.size()); step < TUTORIAL_STEPS; ++step) TextStep(step);
    for (const StepEntry& entry : table)
        files.settings += std::to_string(entry.hasPosition ? 1 : 0) + " " + std::to_string(entry.nextEnabled ? 1 : 0) + "\n";

    gameHooks = saved;
    levelBombPlacement = savedPlacement;
    levelGenerationTimeLimit = savedLimit;
    return files;
}
