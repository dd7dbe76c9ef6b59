// Undo: what a person did in the current turn, so that it can be taken back, the removal
// first and then the move. Nothing reaches into an earlier turn or a computer's move. The
// record lives here; taking a step back on the screen is the shell's (shell/takeback.h).
#pragma once

#include "game/move.h"

// The empty record holds the centre, which is never a point, in every coordinate.
constexpr GridPoint NO_MOVE_POINT = {CENTRE, CENTRE};

// The human move of this turn (from, to; from.b = HAND for a placement) and, while
// removes is 1, the point of the piece it took.
extern Move UndoRecord;

// True when the record holds a move, that is from is not the centre.
bool UndoAvailable();
// Empties the record and refreshes the undo button.
void ResetUndo();
// The refresh of the undo button, called whenever the record is emptied; the program
// installs UpdateUndoButton, and without it (the engine tool, the model's tests) there is
// no button to refresh. Null removes it.
void SetUndoButtonUpdate(void (*update)());
