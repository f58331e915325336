#include "field/moves.h"

#include "field/game.h"
#include "field/game_end.h"
#include "field/hooks.h"

#include <vector>

namespace {

int16_t SignedContent(CellIndex i) { return static_cast<int16_t>(theGame.content[static_cast<std::size_t>(i)]); }
CellState StateOf(CellIndex i) { return theGame.state[static_cast<std::size_t>(i)]; }

void SaveIfInPlay() {
    if (theGame.mode == MODE_PLAY) gameHooks.saveGameRecord();
}

// After a release: whether it was the second one of a chord; the press is
// over once both buttons are up.
bool EndPress() {
    const bool tail = theGame.bothPressed && !theGame.leftHeld && !theGame.rightHeld;
    if (!theGame.leftHeld && !theGame.rightHeld) theGame.bothPressed = false;
    return tail;
}

// Makes the move, or in tutorial mode lets the tutorial judge it and puts
// the board back when it is refused. False: a refused move, which a right
// release hands on to the window's default processing.
bool MakeMove(CellIndex i, MoveKind kind) {
    if (kind == MoveKind::Nothing && theGame.mode != MODE_TUTORIAL) return true;
    // A board already won in play (from the editor, or a loaded won game)
    // ends as won at the next move instead of waiting for an explosion.
    if (theGame.mode == MODE_PLAY && IsWon()) {
        EndGame();
        return true;
    }
    const int32_t closed = theGame.counters.closedCount;
    if (theGame.mode == MODE_TUTORIAL) {
        const std::vector<CellState> before = theGame.state;
        const FieldCounters counters = theGame.counters;
        ApplyMove(i, kind);
        if (!gameHooks.tutorialJudgesMove(i, kind, before)) {
            theGame.state = before;
            BoardChanged();
            theGame.counters = counters;
            return false;
        }
    } else {
        ApplyMove(i, kind);
    }
    if (kind == MoveKind::ChordTail) return true;
    // Only a move that opened something can win; the game ends once.
    const bool wins = theGame.counters.closedCount != closed && IsWon();
    // A winning chord ends the game first and so leaves the record to it; a
    // single open is recorded, then the end records the finished game.
    if (wins && kind == MoveKind::Chord) EndGame();
    SaveIfInPlay();
    if (wins && kind != MoveKind::Chord) EndGame();
    return true;
}

}  // namespace

void OpenCell(CellIndex i) {
    if (!IsCellIndex(i) || (StateOf(i) & STATE_OPENED) != 0) return;
    CellState opened = StateOf(i) | STATE_OPENED;
    if (theGame.content[static_cast<std::size_t>(i)] == CONTENT_BOMB && (opened & STATE_EXPLODED) == 0) {
        opened |= STATE_EXPLODED;
        theGame.counters.explodedCount += 1;
    }
    // An open cell carries no mark: a chord opens question-marked cells, and
    // a stale mark would be stored and read back as one.
    SetCellState(i, CellState(opened & ~STATE_QUESTION));
    theGame.counters.closedCount -= 1;
}

void OpenAround(CellIndex i) {
    const int32_t closed = theGame.counters.closedCount;
    ApplyMove(i, MoveKind::Chord);
    if (theGame.counters.closedCount != closed && IsWon()) EndGame();
}

void ApplyMove(CellIndex i, MoveKind kind) {
    if (!IsCellIndex(i)) return;
    const CellState cell = StateOf(i);
    switch (kind) {
        case MoveKind::Open: OpenCell(i); break;
        case MoveKind::Mark:
            if ((cell & STATE_FLAG) != 0) {
                SetCellState(i, static_cast<CellState>((cell & ~STATE_FLAG) | STATE_QUESTION));
                theGame.counters.flagCount -= 1;
            } else if ((cell & STATE_QUESTION) != 0) {
                SetCellState(i, static_cast<CellState>(cell & ~STATE_QUESTION));
            } else {
                SetCellState(i, cell | STATE_FLAG);
                theGame.counters.flagCount += 1;
            }
            break;
        case MoveKind::Chord: {
            // One walk counts the flags and notes what the chord would open:
            // a large box is mostly open already. Question marks are opened
            // too: a wrong flag lets a bomb explode.
            std::vector<CellIndex> closed;
            int32_t flags = 0;
            ForEachInBox(IndexToCoord(i), [&](CellIndex k) {
                const CellState s = StateOf(k);
                flags += (s & STATE_FLAG) != 0 ? 1 : 0;
                if ((s & (STATE_FLAG | STATE_OPENED)) == 0) closed.push_back(k);
            });
            if (flags != SignedContent(i)) return;
            for (const CellIndex k : closed) OpenCell(k);
            break;
        }
        case MoveKind::Nothing:
        case MoveKind::ChordTail: break;
    }
}

void LeftButtonDown() {
    theGame.leftHeld = true;
    theGame.bothPressed = theGame.bothPressed || theGame.rightHeld;
}
void RightButtonDown() {
    theGame.rightHeld = true;
    theGame.bothPressed = theGame.bothPressed || theGame.leftHeld;
}
void MiddleButtonDown() {}

void LeftButtonUp(CellIndex i) {
    theGame.leftHeld = false;
    const bool chordTail = EndPress();
    if (theGame.mode == MODE_FINISHED || !IsCellIndex(i)) return;
    const CellState s = StateOf(i);
    MoveKind kind = MoveKind::Nothing;
    if ((s & STATE_OPENED) != 0) {
        if (theGame.rightHeld && SignedContent(i) > 0)
            kind = MoveKind::Chord;
        else if (chordTail)
            kind = MoveKind::ChordTail;
    } else if ((s & (STATE_FLAG | STATE_QUESTION)) == 0) {
        kind = MoveKind::Open;
    }
    MakeMove(i, kind);
}

bool RightButtonUp(CellIndex i) {
    theGame.rightHeld = false;
    const bool chordTail = EndPress();
    if (theGame.mode == MODE_FINISHED || !IsCellIndex(i)) return true;
    MoveKind kind = MoveKind::Mark;
    if ((StateOf(i) & STATE_OPENED) != 0) {
        if (theGame.leftHeld && SignedContent(i) >= 1)
            kind = MoveKind::Chord;
        else
            kind = chordTail ? MoveKind::ChordTail : MoveKind::Nothing;
    }
    return MakeMove(i, kind);
}

void MiddleButtonUp(CellIndex i) {
    if (theGame.mode == MODE_FINISHED || !IsCellIndex(i)) return;
    if ((StateOf(i) & STATE_OPENED) == 0 || SignedContent(i) <= 0) return;
    MakeMove(i, MoveKind::Chord);
}

void EditorCharacter(char32_t ch, CellIndex hovered) {
    if (theGame.mode != MODE_EDITOR || !IsCellIndex(hovered)) return;
    CellState bit = 0;
    switch (ch) {
        case U'l': bit = STATE_TASK_LEFT; break;
        case U'm': bit = STATE_TUTORIAL_FRAME; break;
        case U'r': bit = STATE_TASK_RIGHT; break;
        case U'z': bit = STATE_TASK_HOVER; break;
        default: return;
    }
    SetCellState(hovered, StateOf(hovered) ^ bit);
}
