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
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "field/field.h"
#include "field/game.h"
#include "field/game_end.h"
#include "field/hooks.h"
#include "field/level.h"
#include "field/moves.h"
#include "field/solver.h"
#include "field/sure_moves.h"
#include "persist/saved_game.h"
#include "persist/settings.h"
#include "persist/tutorial_steps.h"
#include "view/board_view.h"
#include "view/layout.h"

namespace {

using Coord = std::vector<int32_t>;

int currentStep = 0;
std::vector<Coord> bombLayout;
CellIndex target = NO_CELL;
// The cell a release lands on, hovered as under a real pointer.
CellIndex AimAtTarget() {
    theView.hoveredCell = target;
    return target;
}
std::string lastMessage;

struct StepEntry {
    bool hasPosition = false;
    bool nextEnabled = false;
    TutorialStepFlags flags = 0;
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
    if (int32_t(c.size()) != theGame.shape.dimCount) Fail("a coordinate of the wrong length");
    const CellCoord cell = ToCell(c);
    for (int d = 0; d < theGame.shape.dimCount; ++d)
        if (cell[d] < 0 || cell[d] >= theGame.shape.sizes[d]) Fail("a coordinate outside the field");
    return CoordToIndex(cell);
}

CellState& StateOf(const Coord& c) { return theGame.state[std::size_t(At(c))]; }
bool IsBomb(const Coord& c) { return theGame.content[std::size_t(At(c))] == CONTENT_BOMB; }
bool IsOpen(const Coord& c) { return (StateOf(c) & STATE_OPENED) != 0; }
int32_t NumberOf(const Coord& c) { return static_cast<int16_t>(theGame.content[std::size_t(At(c))]); }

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
        const CellState s = theGame.state[std::size_t(i)];
        if ((s & (STATE_FLAG | STATE_EXPLODED)) != 0)
            ++around.known;
        else if ((s & STATE_OPENED) == 0)
            around.closed.push_back(i);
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
    if (!lastMessage.empty() || theGame.counters.bombCount != spec.bombCount) Fail("the board was refused");
    for (const Coord& b : bombs) Expect(IsBomb(b), "two bombs on one cell");
    theGame.mode = MODE_EDITOR;
}

// ---------------------------------------------------------------- tasks

void Key(const Coord& c, char key, CellState bit) {
    const CellIndex i = At(c);
    if ((theGame.state[std::size_t(i)] & bit) == 0) EditorCharacter(char32_t(key), i);
}
// A frame on a number the text talks about, without a task.
void Frame(const Coord& c) { Key(c, 'm', STATE_TUTORIAL_FRAME); }

// Point at a cell; the text always says so.
void Hover(const Coord& c) {
    Key(c, 'z', STATE_TASK_HOVER);
    Frame(c);
}
// Open a closed cell that holds no bomb. The answer is framed only where
// the text names the very cell; practice leaves it to the player.
void LeftTask(const Coord& c, bool framed = false) {
    Expect(!IsOpen(c) && (StateOf(c) & (STATE_FLAG | STATE_QUESTION)) == 0,
           "a left task on a cell a click cannot open");
    Expect(!IsBomb(c), "a left task on a bomb");
    Key(c, 'l', STATE_TASK_LEFT);
    if (framed) Frame(c);
}
// Right click a closed cell: flag a plain one (always a bomb here), or move a mark on.
void RightTask(const Coord& c, bool framed = false) {
    Expect(!IsOpen(c), "a right task on an open cell");
    if ((StateOf(c) & (STATE_FLAG | STATE_QUESTION)) == 0) Expect(IsBomb(c), "a flag task on a safe cell");
    Key(c, 'r', STATE_TASK_RIGHT);
    if (framed) Frame(c);
}
int32_t FlagsAround(const Coord& c) {
    int32_t flags = 0;
    ForEachInBox(ToCell(c), [&](CellIndex i) {
        if ((theGame.state[std::size_t(i)] & STATE_FLAG) != 0) ++flags;
    });
    return flags;
}
// Both buttons on an open number. A real chord: its flags match it and
// the chord opens cells, none a bomb unless the step shows a wrong flag.
void ChordTask(const Coord& c, bool wrongFlagWanted = false) {
    Expect(IsOpen(c) && NumberOf(c) > 0, "a chord on a cell that is no open number");
    const Around around = AroundOf(c);
    Expect(FlagsAround(c) == NumberOf(c), "a chord whose flags do not match the number");
    Expect(!around.closed.empty(), "a chord that opens nothing");
    bool bomb = false;
    for (CellIndex i : around.closed) bomb = bomb || theGame.content[std::size_t(i)] == CONTENT_BOMB;
    Expect(bomb == wrongFlagWanted,
           wrongFlagWanted ? "the wrong flag lets no bomb go off" : "a chord that would explode a bomb");
    Key(c, 'l', STATE_TASK_LEFT);
    Key(c, 'r', STATE_TASK_RIGHT);
    Frame(c);
}
// A chord tried where the flags fall short: nothing opens.
void ChordTryTask(const Coord& c) {
    Expect(IsOpen(c) && NumberOf(c) > 0, "a chord on a cell that is no open number");
    Expect(FlagsAround(c) < NumberOf(c), "the chord to try has enough flags");
    Expect(!AroundOf(c).closed.empty(), "nothing closed around the chord to try");
    Key(c, 'l', STATE_TASK_LEFT);
    Key(c, 'r', STATE_TASK_RIGHT);
    Frame(c);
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
    return Coord(c.begin(), c.begin() + theGame.shape.dimCount);
}
int32_t Needed(const Coord& c) { return NumberOf(c) - AroundOf(c).known; }
// The table of a cell: its coordinates beyond the first two.
Coord TableOf(const Coord& c) {
    return Coord(c.begin() + std::min<std::ptrdiff_t>(2, std::ptrdiff_t(c.size())), c.end());
}
bool SameTable(const Coord& a, const Coord& b) { return TableOf(a) == TableOf(b); }
// The block of a cell: its coordinates beyond the first four.
Coord BlockOf(const Coord& c) {
    return Coord(c.begin() + std::min<std::ptrdiff_t>(4, std::ptrdiff_t(c.size())), c.end());
}

// The first open number, in cell order, that pred accepts.
template <typename Pred>
Coord FindNumber(Pred&& pred, const char* what) {
    for (CellIndex i = 0; i < theGame.shape.cellCount; ++i) {
        if ((theGame.state[std::size_t(i)] & STATE_OPENED) == 0 || theGame.content[std::size_t(i)] == CONTENT_BOMB ||
            theGame.content[std::size_t(i)] == 0)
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
    for (CellIndex i = 0; i < theGame.shape.cellCount; ++i) {
        if ((theGame.state[std::size_t(i)] & STATE_OPENED) == 0 || theGame.content[std::size_t(i)] == 0) continue;
        const Coord a = CoordOf(i);
        const Around aa = AroundOf(a);
        if (aa.closed.empty() || Needed(a) < 1) continue;
        for (CellIndex j = 0; j < theGame.shape.cellCount; ++j) {
            if (j == i || (theGame.state[std::size_t(j)] & STATE_OPENED) == 0 || theGame.content[std::size_t(j)] == 0)
                continue;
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

bool Plain(const Coord& c, int32_t number) { return NumberOf(c) == number && AroundOf(c).known == 0; }

// A number that sees one closed cell, which where(number, cell) accepts:
// the cell is to be flagged.
template <typename Where>
void FlagTheOnlyCell(int32_t number, Where&& where, const char* what) {
    const Coord n = FindNumber(
        [&](const Coord& c) {
            const Around a = AroundOf(c);
            return Plain(c, number) && a.closed.size() == 1 && where(c, CoordOf(a.closed[0]));
        },
        what);
    Frame(n);
    RightTask(CoordOf(AroundOf(n).closed[0]));
}

// The framed number needs no more bombs: open all its closed neighbours.
void OpenAroundTask(const Coord& number) {
    Expect(Needed(number) == 0, "the number still needs bombs");
    Frame(number);
    for (CellIndex i : AroundOf(number).closed) LeftTask(CoordOf(i));
}
// Every closed neighbour of the framed number is a bomb: flag them all.
void FlagAroundTask(const Coord& number) {
    const Around around = AroundOf(number);
    Expect(Needed(number) == int32_t(around.closed.size()), "not every closed neighbour is a bomb");
    Frame(number);
    for (CellIndex i : around.closed) RightTask(CoordOf(i));
}
void SafeExtraTask(const Pair& p) {
    Frame(p.first);
    Frame(p.second);
    LeftTask(p.extra);
}
void BombExtraTask(const Pair& p) {
    Frame(p.first);
    Frame(p.second);
    RightTask(p.extra);
}
// Prepares the lonely 1: the first safe cell whose box holds a single bomb,
// placed as where(cell, bomb) wants, gets its whole box opened but the bomb.
template <typename Where>
void OpenBoxOfLonelyCell(Where&& where, const char* what) {
    for (CellIndex p = 0; p < theGame.shape.cellCount; ++p) {
        if (theGame.content[std::size_t(p)] == CONTENT_BOMB) continue;
        std::vector<CellIndex> bombs, box;
        ForEachInBox(IndexToCoord(p), [&](CellIndex i) {
            box.push_back(i);
            if (theGame.content[std::size_t(i)] == CONTENT_BOMB) bombs.push_back(i);
        });
        if (bombs.size() != 1 || !where(CoordOf(p), CoordOf(bombs[0]))) continue;
        for (CellIndex i : box) {
            if (i == bombs[0] || (theGame.state[std::size_t(i)] & STATE_OPENED) != 0) continue;
            target = i;
            LeftButtonUp(AimAtTarget());
        }
        return;
    }
    Fail(std::string("no lonely cell: ") + what);
}

// The plainest rule, once: the first number that needs as many bombs as it
// has closed cells gets them all flagged.
void FlagSureBombs() {
    for (CellIndex i = 0; i < theGame.shape.cellCount; ++i) {
        if ((theGame.state[std::size_t(i)] & STATE_OPENED) == 0 || theGame.content[std::size_t(i)] == 0) continue;
        const Coord c = CoordOf(i);
        const Around a = AroundOf(c);
        if (a.closed.empty() || Needed(c) != int32_t(a.closed.size())) continue;
        for (CellIndex j : a.closed) {
            target = j;
            RightButtonUp(AimAtTarget());
        }
        return;
    }
}
// How a cell stands when the player's flags are right, with the bomb count
// or without it.
Certainty CertaintyWithFlags(const Coord& c, bool useBombCount) {
    FieldSight sight = SightOfPlay();
    sight.trustFlags = true;
    sight.useBombCount = useBombCount;
    return CertaintyOf(AnalyseField(sight, ExactLimits()), At(c));
}

// ---------------------------------------------------------------- steps

// Explosions are part of the tutorial only from the step that shows one.
bool explosionShown = false;

void Snapshot() {
    const GameMode mode = theGame.mode;
    theGame.mode = MODE_TUTORIAL;
    theGame.id = "tutorial";
    theGame.elapsedMs = 0;
    std::ostringstream out;
    WriteGame(out);
    files.positions[currentStep] = out.str();
    theGame.mode = mode;
}

void Press(CellIndex cell, bool left, bool right) {
    target = cell;
    if (left) LeftButtonDown();
    if (right) RightButtonDown();
    if (left) LeftButtonUp(AimAtTarget());
    if (right) RightButtonUp(AimAtTarget());
}

// The player does what the step asks: the single clicks (a mark clicked on
// until it is a flag, or a flag once to a question mark), then the chords.
void PlayTasks() {
    for (int pass = 0; pass < 2; ++pass) {
        for (CellIndex i = 0; i < theGame.shape.cellCount; ++i) {
            const CellState s = theGame.state[std::size_t(i)];
            const bool chord = (s & STATE_TASK_LEFT) != 0 && (s & STATE_TASK_RIGHT) != 0;
            if ((s & STATE_TASK_MASK) == 0 || chord != (pass == 1)) continue;
            theGame.state[std::size_t(i)] = CellState(s & ~(STATE_TASK_MASK | STATE_TUTORIAL_FRAME));
            if (chord) {
                Press(i, true, true);
            } else if ((s & STATE_TASK_LEFT) != 0) {
                Press(i, true, false);
            } else if ((s & STATE_TASK_RIGHT) != 0) {
                const bool wasFlag = (s & STATE_FLAG) != 0;
                do Press(i, false, true);
                while (!wasFlag && (theGame.state[std::size_t(i)] & STATE_FLAG) == 0);
            }
        }
    }
    for (CellState& s : theGame.state) s = CellState(s & ~STATE_TUTORIAL_FRAME);
    Expect(theGame.counters.explodedCount == 0 || explosionShown, "a task exploded a bomb");
}

bool HasTasks() {
    for (CellState s : theGame.state)
        if ((s & STATE_TASK_MASK) != 0) return true;
    return false;
}

std::string Conclusions();

void BeginStep() {
    currentStep = int(table.size());
    if (drawEachStep) std::printf("---- step %d\n", currentStep);
}
void EndStep(bool hasPosition, bool nextEnabled, TutorialStepFlags flags) {
    table.push_back({hasPosition, nextEnabled, flags});
}

// A step that shows the prepared field; the tasks are marked by prepare.
template <typename Prepare>
void PositionStep(bool nextEnabled, Prepare&& prepare, TutorialStepFlags flags = 0) {
    BeginStep();
    prepare();
    Expect(nextEnabled != HasTasks(), nextEnabled ? "tasks on a step that needs none" : "a step without tasks");
    Snapshot();
    if (drawEachStep) std::printf("%s\n", DrawField().c_str());
    EndStep(true, nextEnabled, flags);
    PlayTasks();
    if (drawEachStep) std::printf("after it\n%s%s\n", DrawField().c_str(), Conclusions().c_str());
}
// A step that keeps the field as the player left it.
void TextStep(bool nextEnabled = true, TutorialStepFlags flags = 0) {
    BeginStep();
    EndStep(false, nextEnabled, flags);
}
// The first step of a course, where a menu entry starts.
void ExpectCourseStart(TutorialStep first) {
    currentStep = int(table.size());
    Expect(currentStep == first, "the course starts at step " + std::to_string(currentStep));
}

// ---------------------------------------------------------------- boards to solve alone

// Plays the sure moves until none is left; the count of moves made.
int PlaySureMoves() {
    int moves = 0;
    while (const std::optional<SureMove> move = FindSureMove()) {
        for (CellIndex i : move->cells) Press(i, !move->bombs, move->bombs);
        ++moves;
    }
    return moves;
}

uint64_t layoutSeed = 2026;
int32_t NextRandom(int32_t n) {
    layoutSeed = layoutSeed * 6364136223846793005ull + 1442695040888963407ull;
    return int32_t((layoutSeed >> 33) % uint64_t(n));
}

// The closed cells that the open numbers do not settle yet, flags and the
// bomb count not trusted: a guess on one of them is refused.
int UnsettledCells() {
    FieldSight sight = SightOfPlay();
    sight.useBombCount = false;
    const FieldAnalysis analysis = AnalyseField(sight, ExactLimits());
    int unsettled = 0;
    for (CellIndex i = 0; i < theGame.shape.cellCount; ++i)
        if ((theGame.state[std::size_t(i)] & STATE_OPENED) == 0 && CertaintyOf(analysis, i) == Certainty::Unsettled)
            ++unsettled;
    return unsettled;
}

// The first layout from a fixed sequence that the sure moves of the taught
// rules win from its opening, and not in fewer than leastMoves of them,
// where at first at least leastUnsettled closed cells are not settled yet:
// a board to be read move by move, never guessed, and never one where
// every closed cell is known from the start (clicking blindly would win).
std::vector<Coord> SolvableLayout(const Coord& sizes, int32_t bombs, int leastMoves, int leastUnsettled) {
    for (int attempt = 0; attempt < 2000; ++attempt) {
        std::vector<Coord> layout;
        while (int32_t(layout.size()) < bombs) {
            Coord c;
            for (int32_t size : sizes) c.push_back(NextRandom(size));
            bool twice = false;
            for (const Coord& b : layout) twice = twice || b == c;
            if (!twice) layout.push_back(c);
        }
        const bool wasSearching = searching;
        searching = true;
        try {
            Deal(sizes, layout);
        } catch (const StepFailure&) {
            searching = wasSearching;
            continue;
        }
        searching = wasSearching;
        if (UnsettledCells() < leastUnsettled) continue;
        if (PlaySureMoves() >= leastMoves && IsWon()) return layout;
    }
    Fail("no board to solve alone");
}

// A board the player wins alone; afterwards it is played to the win.
void SolveStep(const Coord& sizes, int32_t bombs, int leastMoves, int leastUnsettled) {
    BeginStep();
    Deal(sizes, SolvableLayout(sizes, bombs, leastMoves, leastUnsettled));
    Snapshot();
    if (drawEachStep) std::printf("%s\n", DrawField().c_str());
    // The status line's counts are the player's, as in a game.
    EndStep(true, false, STEP_SOLVE_ALONE | STEP_SHOWS_STATUS);
    PlaySureMoves();
    Expect(IsWon(), "the sure moves do not win");
}

// ---------------------------------------------------------------- basic tutorial, 2D

// An open number that misses one bomb, with two closed cells: that bomb
// and a safe cell.
bool OneOfTwo(const Coord& c) {
    const Around a = AroundOf(c);
    if (Needed(c) != 1 || a.closed.size() != 2) return false;
    return (theGame.content[std::size_t(a.closed[0])] == CONTENT_BOMB) !=
           (theGame.content[std::size_t(a.closed[1])] == CONTENT_BOMB);
}
// A number one flag short, whose other closed cells are safe but for the
// missing bomb.
bool OneFlagShort(const Coord& c) {
    const Around a = AroundOf(c);
    return FlagsAround(c) >= 1 && Needed(c) == 1 && a.closed.size() >= 2;
}
Coord MissingBomb(const Coord& c) {
    for (CellIndex i : AroundOf(c).closed)
        if (theGame.content[std::size_t(i)] == CONTENT_BOMB) return CoordOf(i);
    Fail("no bomb among the closed cells");
}

void BasicTutorial() {
    ExpectCourseStart(BASIC_TUTORIAL_STEP);
    PositionStep(true, [] {
        Deal({9, 7}, {{5, 0}, {8, 0}, {6, 1}, {2, 2}, {7, 3}, {8, 3}, {3, 5}, {6, 5}, {0, 6}, {8, 6}});
    });
    TextStep();
    // A 1 on the top edge: 5 neighbours; an empty corner: 3.
    PositionStep(false, [] {
        ExpectNumber({4, 0}, 1);
        Expect(IsOpen({0, 0}) && NumberOf({0, 0}) == 0, "the corner is not open and empty");
        Hover({4, 0});
        Hover({0, 0});
    });
    PositionStep(false, [] {
        ExpectNumber({5, 1}, 2);
        ExpectAround({5, 1}, 3, 0);
        Hover({5, 1});
    });
    PositionStep(false, [] {
        ExpectNumber({6, 4}, 2);
        Hover({6, 4});
    });
    // (4,1) and (5,2) each see one closed cell, which leaves the 2 at (5,1)
    // no bomb for (6,0).
    PositionStep(false, [] {
        ExpectAround({4, 1}, 1, 0);
        ExpectAround({5, 2}, 1, 0);
        LeftTask({6, 0}, true);
    });
    PositionStep(false, [] {
        ExpectNumber({1, 1}, 1);
        ExpectAround({1, 1}, 1, 0);
        Frame({1, 1});
        RightTask({2, 2});
    });
    PositionStep(false, [] {
        RightTask({5, 0}, true);
        RightTask({6, 1}, true);
        RightTask({3, 5}, true);
    });
    PositionStep(false, [] {
        ExpectNumber({6, 0}, 2);
        ExpectAround({6, 0}, 2, 2);
        OpenAroundTask({6, 0});
    });
    // The mark cycle: a flag to a question mark, then round to a flag again.
    PositionStep(false, [] {
        Expect((StateOf({2, 2}) & STATE_FLAG) != 0, "no flag to turn");
        RightTask({2, 2}, true);
    });
    PositionStep(false, [] {
        Expect((StateOf({2, 2}) & STATE_QUESTION) != 0, "no question mark to clear");
        RightTask({2, 2}, true);
    });
    TextStep();  // the two counting rules
    PositionStep(false, [] {
        ExpectNumber({2, 5}, 1);
        ChordTask({2, 5});
    });
    // A chord one flag short opens nothing; with the flag it does.
    PositionStep(
        false, [] { ChordTryTask(FindNumber(OneFlagShort, "a number one flag short")); }, STEP_CHORD_TRY);
    PositionStep(false, [] {
        const Coord n = FindNumber(OneFlagShort, "a number one flag short");
        RightTask(MissingBomb(n), true);
        Frame(n);
        Key(n, 'l', STATE_TASK_LEFT);
        Key(n, 'r', STATE_TASK_RIGHT);
        Expect(FlagsAround(n) + 1 == NumberOf(n), "one flag short");
    });
    // A wrong flag: the chord trusts it and opens the bomb.
    PositionStep(false, [] {
        const Coord n = FindNumber(OneOfTwo, "a number missing a bomb beside one safe cell");
        const Around a = AroundOf(n);
        const CellIndex safe = theGame.content[std::size_t(a.closed[0])] == CONTENT_BOMB ? a.closed[1] : a.closed[0];
        target = safe;
        RightButtonDown();
        RightButtonUp(AimAtTarget());
        explosionShown = true;
        ChordTask(n, true);
    });
    TextStep();
    // The status line's counts: a flag the framed 1 proves, and the flag
    // count going up.
    PositionStep(
        false,
        [] {
            FlagTheOnlyCell(
                1, [](const Coord&, const Coord&) { return true; }, "a 1 with one closed cell");
        },
        STEP_SHOWS_STATUS);
    TextStep();
    // A strip along a wall: the patterns and some practice.
    PositionStep(false, [] {
        Deal({8, 4}, {{1, 0}, {3, 0}, {5, 0}, {7, 0}});
        ExpectNumber({0, 1}, 1);
        ExpectNumber({1, 1}, 1);
        ExpectAround({0, 1}, 2, 0);
        ExpectSafeExtra({0, 1}, {1, 1}, {2, 0});
        SafeExtraTask({{0, 1}, {1, 1}, {2, 0}});
    });
    PositionStep(false, [] {
        ExpectNumber({7, 1}, 1);
        ExpectNumber({6, 1}, 2);
        ExpectAround({7, 1}, 2, 0);
        ExpectBombExtra({7, 1}, {6, 1}, {5, 0});
        BombExtraTask({{7, 1}, {6, 1}, {5, 0}});
    });
    PositionStep(false, [] {
        ExpectNumber({2, 0}, 2);
        ExpectAround({2, 0}, 2, 0);
        FlagAroundTask({2, 0});
    });
    PositionStep(false, [] {
        ExpectNumber({3, 1}, 1);
        ChordTask({3, 1});
    });
    PositionStep(false, [] {
        ExpectNumber({0, 1}, 1);
        ExpectAround({0, 1}, 1, 1);
        OpenAroundTask({0, 1});
    });
    SolveStep({7, 6}, 6, 4, 6);
    for (int text = 0; text < 4; ++text) TextStep();
    TextStep();  // the end: on to the next course, or close
}

bool Interior(const Coord& c, int dims) {
    for (int d = 0; d < dims; ++d)
        if (c[std::size_t(d)] == 0 || c[std::size_t(d)] == theGame.shape.sizes[std::size_t(d)] - 1) return false;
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
        if (i == centre || (theGame.state[std::size_t(i)] & (STATE_FLAG | STATE_EXPLODED)) == 0) return;
        const Coord t = TableOf(CoordOf(i));
        bool seen = false;
        for (const Coord& u : tables) seen = seen || u == t;
        if (!seen) tables.push_back(t);
    });
    return int(tables.size());
}

bool Corner(const Coord& c) {
    for (std::size_t d = 0; d < c.size(); ++d)
        if (c[d] != 0 && c[d] != theGame.shape.sizes[d] - 1) return false;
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
// A satisfied number with a few closed cells left (at most six), spread as wanted.
bool FewToOpen(const Coord& c) {
    const std::size_t closed = AroundOf(c).closed.size();
    return Needed(c) == 0 && closed >= 1 && closed <= 6;
}
void ThreeD(const std::vector<Coord>& bombs) {
    ExpectCourseStart(ADVANCED_TUTORIAL_STEP);
    PositionStep(true, [&] { Deal({5, 5, 3}, bombs); });
    TextStep();  // a cube of tables, 26 neighbours
    PositionStep(false, [] {
        Hover(FindNumber([](const Coord& c) { return c[2] == 1 && Interior(c, 2); }, "inside the middle table"));
    });
    PositionStep(false, [] {
        Hover(FindNumber([](const Coord& c) { return c[2] == 0 && Interior(c, 2); }, "inside the first table"));
    });
    PositionStep(false, [] {
        FlagTheOnlyCell(
            1, [](const Coord& c, const Coord& q) { return !SameTable(c, q); },
            "a 1 whose one closed cell lies in another table");
    });
    PositionStep(false, [] {
        OpenAroundTask(
            FindNumber([](const Coord& c) { return NumberOf(c) == 1 && Needed(c) == 0 && TablesOfClosed(c) >= 2; },
                       "a satisfied 1 with closed cells in two tables"));
    });
    PositionStep(false, [] {
        ChordTask(FindNumber([](const Coord& c) { return Needed(c) == 0 && TablesOfClosed(c) >= 2; },
                             "a satisfied number with closed cells in two tables"));
    });
    PositionStep(false, [] {
        FlagAroundTask(FindNumber(
            [](const Coord& c) { return Plain(c, 2) && AroundOf(c).closed.size() == 2 && TablesOfClosed(c) == 2; },
            "a 2 with two closed cells in two tables"));
    });
    PositionStep(false, [] {
        SafeExtraTask(FindPair(
            0, [](const Pair& p) { return Plain(p.first, 1) && Plain(p.second, 1); }, "1-1"));
    });
    PositionStep(false, [] {
        BombExtraTask(FindPair(
            1, [](const Pair& p) { return Plain(p.first, 1) && Plain(p.second, 2); }, "1-2"));
    });
    PositionStep(false, [] {
        OpenAroundTask(FindNumber(
            [](const Coord& c) {
                return NumberOf(c) == 3 && Needed(c) == 0 && TablesOfKnown(c) == 2 && !AroundOf(c).closed.empty();
            },
            "a 3 with its three flags in two tables"));
    });
    SolveStep({4, 4, 3}, 5, 4, 6);
    TextStep();  // the same rules in every dimension
}

void FourD(const std::vector<Coord>& bombs) {
    PositionStep(true, [&] { Deal({4, 4, 3, 3}, bombs); });
    PositionStep(
        false, [] { Hover(FindNumber([](const Coord& c) { return c[2] == 1 && c[3] == 1; }, "in the middle table")); });
    PositionStep(false, [] {
        Hover(FindNumber(
            [](const Coord& c) { return c[2] == 1 && c[3] == 1 && Interior(c, 2) && TablesOfClosed(c) >= 3; },
            "inside the middle table"));
    });
    TextStep();  // 3^N - 1
    PositionStep(false, [] {
        Hover(FindNumber([](const Coord& c) { return c[0] == 3 && c[2] < 2 && c[3] == 1; },
                         "on the right edge of a table"));
    });
    PositionStep(false, [] {
        FlagTheOnlyCell(
            1, [](const Coord& c, const Coord& q) { return q[3] == c[3] + 1 && q[2] != c[2]; },
            "a 1 whose one closed cell lies in the table diagonally below");
    });
    PositionStep(false, [] {
        OpenAroundTask(
            FindNumber([](const Coord& c) { return NumberOf(c) == 1 && FewToOpen(c) && TablesOfClosed(c) >= 2; },
                       "a satisfied 1 with closed cells in two tables"));
    });
    PositionStep(false, [] {
        ChordTask(FindNumber([](const Coord& c) { return FewToOpen(c) && TablesOfClosed(c) >= 2; },
                             "a satisfied number with closed cells in two tables"));
    });
    PositionStep(false, [] {
        SafeExtraTask(FindPair(
            0, [](const Pair& p) { return Plain(p.first, 1) && Plain(p.second, 1); }, "1-1"));
    });
    PositionStep(false, [] {
        BombExtraTask(FindPair(
            1, [](const Pair& p) { return Plain(p.first, 1) && Plain(p.second, 2); }, "1-2"));
    });
    PositionStep(false, [] {
        OpenAroundTask(
            FindNumber([](const Coord& c) { return NumberOf(c) == 2 && FewToOpen(c) && TablesOfKnown(c) == 2; },
                       "a 2 with its flags in two tables"));
    });
    PositionStep(false, [] {
        Hover(FindNumber([](const Coord& c) { return AroundOf(c).closed.size() >= 4; }, "a number with closed cells"));
    });
    // Edges and corners in 4D: a corner cell sees a box of 2 x 2 x 2 x 2.
    PositionStep(false, [] { Hover(FindNumber([](const Coord& c) { return Corner(c); }, "a number in a corner")); });
    PositionStep(false, [] {
        FlagTheOnlyCell(
            1, [](const Coord& c, const Coord&) { return Corner(c); }, "a 1 in a corner with one closed cell");
    });
    SolveStep({4, 4, 3, 3}, 8, 3, 6);
}

void FiveD(const std::vector<Coord>& bombs) {
    PositionStep(true, [&] {
        Deal({3, 3, 3, 3, 2}, bombs);
        OpenBoxOfLonelyCell([](const Coord& c, const Coord& q) { return BlockOf(c) != BlockOf(q); }, "other block");
    });
    PositionStep(false, [] {
        Hover(FindNumber([](const Coord& c) { return c[4] == 1 && BlocksOfClosed(c) == 2; },
                         "in the second block, closed cells in both"));
    });
    TextStep();  // frames around blocks
    PositionStep(false, [] {
        FlagTheOnlyCell(
            1, [](const Coord& c, const Coord& q) { return BlockOf(c) != BlockOf(q); },
            "a 1 whose one closed cell lies in the other block");
    });
    // No open or chord task in the other block: 3D and 4D practised both
    // across tables, and the flag already shows the box reaching over.
}

void SixD(const std::vector<Coord>& bombs) {
    PositionStep(true, [&] {
        Deal({3, 3, 3, 3, 2, 2}, bombs);
        OpenBoxOfLonelyCell(
            [](const Coord& c, const Coord& q) { return c[4] == 1 && c[5] == 1 && q[4] == 0 && q[5] == 0; },
            "diagonal block");
    });
    PositionStep(false,
                 [] { Hover(FindNumber([](const Coord& c) { return c[4] == 1 && c[5] == 1; }, "in the last block")); });
    PositionStep(false, [] {
        FlagTheOnlyCell(
            1, [](const Coord& c, const Coord& q) { return q[4] != c[4] && q[5] != c[5]; },
            "a 1 whose one closed cell lies in the diagonal block");
    });
    TextStep();  // patterns in any dimension
    TextStep();  // up to 10D
    TextStep();  // the end: on to the next course, or close
}

// The end of a game where no number settles a cell, but the count does: of
// six bombs four are flagged and one exploded, the last is one of the
// framed 1's two closed cells, so the closed cell in the far corner, which
// no number sees, is safe.
void CountTheBombsLeft() {
    const Coord hidden{0, 0}, besideIt{1, 0}, farCorner{5, 0};
    const std::vector<Coord> flagged{{2, 0}, {2, 1}, {4, 1}, {5, 1}};
    const Coord exploded{4, 0};
    std::vector<Coord> bombs = flagged;
    bombs.push_back(hidden);
    bombs.push_back(exploded);
    Deal({6, 3}, bombs);
    for (CellIndex i = 0; i < theGame.shape.cellCount; ++i) {
        const Coord c = CoordOf(i);
        if (!IsBomb(c) && c != besideIt && c != farCorner && !IsOpen(c)) Press(i, true, false);
    }
    for (const Coord& f : flagged) Press(At(f), false, true);
    Press(At(exploded), true, false);
    Expect(theGame.counters.explodedCount == 1 && theGame.counters.flagCount == int32_t(flagged.size()),
           "the flags and the explosion are not as the text says");
    ExpectNumber({0, 1}, 1);
    ExpectAround({0, 1}, 2, 0);
    for (const Coord& c : {hidden, besideIt, farCorner})
        Expect(CertaintyWithFlags(c, false) == Certainty::Unsettled, "a number alone settles a closed cell");
    Expect(CertaintyWithFlags(hidden, true) == Certainty::Unsettled, "the count tells where the last bomb is");
    Expect(CertaintyWithFlags(farCorner, true) == Certainty::Safe, "the count does not settle the far corner");
    Frame({0, 1});
    LeftTask(farCorner);
}

void Pros(const std::vector<Coord>& bombs) {
    ExpectCourseStart(TIPS_FOR_PROS_STEP);
    PositionStep(true, [&] {
        Deal({4, 4, 3, 3}, bombs);
        OpenBoxOfLonelyCell([](const Coord&, const Coord&) { return true; }, "any");
        FlagSureBombs();
    });
    PositionStep(false, [] {
        Hover(FindNumber(
            [](const Coord& c) {
                const Around a = AroundOf(c);
                return a.known >= 1 && !a.closed.empty();
            },
            "a number with flags and closed cells"));
    });
    PositionStep(false, [] {
        FlagAroundTask(FindNumber(
            [](const Coord& c) {
                return NumberOf(c) >= 2 && Plain(c, NumberOf(c)) && int32_t(AroundOf(c).closed.size()) == NumberOf(c);
            },
            "a number with as many closed cells and no flag"));
    });
    PositionStep(false, [] {
        OpenAroundTask(
            FindNumber([](const Coord& c) { return NumberOf(c) == 2 && AroundOf(c).known == 2 && FewToOpen(c); },
                       "a 2 with two flags"));
    });
    PositionStep(false, [] {
        Hover(FindNumber([](const Coord& c) { return Corner(c) && !AroundOf(c).closed.empty(); },
                         "a number in a corner"));
    });
    PositionStep(false, [] {
        OpenAroundTask(
            FindNumber([](const Coord& c) { return NumberOf(c) == 1 && AroundOf(c).known == 1 && FewToOpen(c); },
                       "a 1 with a flag"));
    });
    PositionStep(false, [] {
        BombExtraTask(FindPair(
            1, [](const Pair& p) { return Plain(p.first, 1) && Plain(p.second, 2); }, "1-2"));
    });
    PositionStep(false, [] {
        SafeExtraTask(FindPair(
            0, [](const Pair& p) { return Plain(p.first, 1) && Plain(p.second, 1); }, "1-1"));
    });
    PositionStep(false, CountTheBombsLeft, STEP_SHOWS_STATUS | STEP_COUNT_TASK);
    TextStep();       // guessing
    TextStep();       // on to the levels
    TextStep(false);  // the end of the last course: close
}

const std::vector<Coord> layout3D = {{3, 3, 0}, {0, 1, 1}, {3, 2, 2}, {4, 0, 2}, {2, 4, 0}, {4, 0, 1}};
const std::vector<Coord> layout4D = {{1, 3, 0, 1}, {2, 2, 0, 0}, {0, 2, 0, 2}, {0, 3, 1, 2},
                                     {3, 0, 2, 1}, {1, 2, 0, 0}, {0, 3, 0, 2}, {2, 0, 0, 2}};
const std::vector<Coord> layout5D = {{0, 0, 1, 0, 0}, {2, 0, 1, 2, 1}, {1, 0, 1, 2, 1},
                                     {1, 0, 2, 1, 0}, {1, 0, 0, 2, 0}, {2, 1, 1, 0, 1}};
const std::vector<Coord> layout6D = {{0, 2, 0, 0, 1, 0}, {1, 0, 2, 1, 0, 1}, {1, 0, 0, 2, 0, 0},
                                     {2, 0, 1, 2, 1, 1}, {1, 0, 1, 2, 1, 0}, {1, 1, 1, 0, 0, 0},
                                     {0, 0, 1, 0, 0, 0}, {0, 1, 0, 0, 1, 1}, {2, 2, 0, 0, 0, 0}};
const std::vector<Coord> layoutPros = {{1, 2, 1, 0}, {3, 3, 2, 2}, {0, 1, 2, 2},
                                       {1, 2, 0, 0}, {2, 3, 0, 1}, {0, 1, 2, 1}};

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
    for (CellIndex i = 0; i < theGame.shape.cellCount; ++i)
        if ((theGame.state[std::size_t(i)] & STATE_OPENED) != 0 && theGame.content[std::size_t(i)] != CONTENT_BOMB &&
            theGame.content[std::size_t(i)] > 0)
            numbers.push_back(i);
    auto name = [](CellIndex i) {
        const CellCoord c = IndexToCoord(i);
        std::string n = "(";
        for (int d = 0; d < theGame.shape.dimCount; ++d) n += (d ? "," : "") + std::to_string(c[d]);
        return n + ")";
    };
    auto toCoord = [](CellIndex i) {
        const CellCoord c = IndexToCoord(i);
        return Coord(c.begin(), c.begin() + theGame.shape.dimCount);
    };
    for (CellIndex a : numbers) {
        const Around aa = AroundOf(toCoord(a));
        const int32_t ea = NumberOf(toCoord(a)) - aa.known;
        if (aa.closed.empty()) continue;
        if (ea == 0) text += "complete " + name(a) + "\n";
        if (ea == int32_t(aa.closed.size()))
            text += "all bombs " + name(a) + " closed " + std::to_string(aa.closed.size()) + "\n";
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
            if (ea == eb)
                text += "safe extra " + name(a) + "[" + std::to_string(aa.closed.size()) + "] " + name(b) + " +" +
                        std::to_string(extra) + "\n";
            if (eb - ea == extra)
                text += "bomb extra " + name(a) + "[" + std::to_string(aa.closed.size()) + "] " + name(b) + " +" +
                        std::to_string(extra) + "\n";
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
    {"3d", {5, 5, 3}, 6, 30, ThreeD},       {"4d", {4, 4, 3, 3}, 8, 43, FourD},
    {"5d", {3, 3, 3, 3, 2}, 10, 58, FiveD}, {"6d", {3, 3, 3, 3, 2, 2}, 14, 62, SixD},
    {"pros", {4, 4, 3, 3}, 12, 68, Pros},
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
    const auto& s = theGame.shape.sizes;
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
        const CellState st = theGame.state[std::size_t(i)];
        const bool bomb = theGame.content[std::size_t(i)] == CONTENT_BOMB;
        char ch = '#';
        if ((st & STATE_EXPLODED) != 0)
            ch = '*';
        else if ((st & STATE_OPENED) != 0)
            ch = theGame.content[std::size_t(i)] == 0 ? '.'
                                                      : char('0' + std::min<int>(theGame.content[std::size_t(i)], 9));
        else if ((st & STATE_FLAG) != 0)
            ch = bomb ? 'F' : 'f';
        else if ((st & STATE_QUESTION) != 0)
            ch = '?';
        else if (bomb)
            ch = 'b';
        char task = ' ';
        if ((st & STATE_TASK_LEFT) != 0 && (st & STATE_TASK_RIGHT) != 0)
            task = 'C';
        else if ((st & STATE_TASK_LEFT) != 0)
            task = 'L';
        else if ((st & STATE_TASK_RIGHT) != 0)
            task = 'R';
        else if ((st & STATE_TASK_HOVER) != 0)
            task = 'H';
        rows[std::size_t(y)][std::size_t(x) * 2] = ch;
        rows[std::size_t(y)][std::size_t(x) * 2 + 1] = task;
        ++i;
    } while (NextCoord(c) && i < theGame.shape.cellCount);
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

TutorialFiles BuildTutorialFiles() {
    // The positions are laid out with the options of a fresh game.
    SetDefaultOptions();
    files = {};
    table.clear();
    const GameHooks saved = gameHooks;
    const BombPlacement savedPlacement = levelBombPlacement;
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

    currentStep = int(table.size());
    Expect(table.size() == std::size_t(TUTORIAL_STEPS), "the courses do not fill the step table");
    for (const StepEntry& entry : table)
        files.settings += std::to_string(entry.hasPosition ? 1 : 0) + " " + std::to_string(entry.nextEnabled ? 1 : 0) +
                          " " + std::to_string(entry.flags) + "\n";

    gameHooks = saved;
    levelBombPlacement = savedPlacement;
    levelGenerationTimeLimit = savedLimit;
    return files;
}
