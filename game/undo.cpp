// The undo record of the current human turn.
#include "game/undo.h"

Move UndoRecord = {NO_MOVE_POINT, NO_MOVE_POINT, 0, NO_MOVE_POINT};

namespace {

// Stays null until SetUndoButtonUpdate installs a refresh, and ResetUndo skips the call while it
// is null.
void (*updateUndoButton)() = nullptr;

}  // namespace

bool UndoAvailable() {
  // A move is present when either coordinate of from differs from the centre.
  return UndoRecord.from.a != CENTRE || UndoRecord.from.b != CENTRE;
}

void ResetUndo() {
  UndoRecord = {NO_MOVE_POINT, NO_MOVE_POINT, 0, NO_MOVE_POINT};
  if (updateUndoButton != nullptr) updateUndoButton();
}

void SetUndoButtonUpdate(void (*update)()) {
  updateUndoButton = update;
}
