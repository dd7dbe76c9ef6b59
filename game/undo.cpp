// The undo record of the current human turn.
#include "game/undo.h"

Move UndoRecord = {NO_MOVE_POINT, NO_MOVE_POINT, 0, NO_MOVE_POINT};

bool UndoAvailable() {
  return UndoRecord.from.a != CENTRE || UndoRecord.from.b != CENTRE;
}

void ResetUndo() {
  UndoRecord = {NO_MOVE_POINT, NO_MOVE_POINT, 0, NO_MOVE_POINT};
  // The command band's undo button follows the record; its refresh belongs right here,
  // after the record changes, once the command band provides it.
}
