// The undo record of the current human turn.
#include "game/undo.h"

#include "shell/cmdband.h"

Move UndoRecord = {NO_MOVE_POINT, NO_MOVE_POINT, 0, NO_MOVE_POINT};

bool UndoAvailable() {
  return UndoRecord.from.a != CENTRE || UndoRecord.from.b != CENTRE;
}

void ResetUndo() {
  UndoRecord = {NO_MOVE_POINT, NO_MOVE_POINT, 0, NO_MOVE_POINT};
  UpdateUndoButton();
}
