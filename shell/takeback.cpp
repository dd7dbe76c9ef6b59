// Taking back the last step of a person's turn: the board, the counters and the screen.
#include "shell/takeback.h"

#include "game/undo.h"
#include "render/draw.h"
#include "shell/turn.h"
#include "store/settings.h"

namespace {

// The opponent's piece comes back and must be removed again; the move stays recorded.
// The row marks stay as the removal left them, so the restored piece can be chosen again.
void UndoRemoval() {
  const GridPoint p = UndoRecord.removed;
  const int32_t opponentColour = HasGameFlags(GF_WHITE_TO_MOVE) ? 0 : CELL_WHITE;
  gameBoard.cell[p.a][p.b] |= CELL_OCCUPIED | opponentColour;
  DrawCell(p.a, p.b);
  playerInfo[OpponentIndex()].lost -= 1;
  DrawCell(CENTRE, HAND);
  UndoRecord.removes = 0;
  AddGameFlags(GF_REMOVING);
  if (EffectiveAnimationMode() != ANIMATION_OFF) BlinkTick();
}

// The piece goes back to its source or into the mover's hand; a removal the move had made
// pending is cancelled.
void UndoMove() {
  const GridPoint from = UndoRecord.from, to = UndoRecord.to;
  const int32_t moverColour = HasGameFlags(GF_WHITE_TO_MOVE) ? CELL_WHITE : 0;
  if (from.b <= BOARD_SIZE - 1)
    gameBoard.cell[from.a][from.b] |= CELL_OCCUPIED | moverColour;
  else
    playerInfo[MoverIndex()].inHand += 1;
  gameBoard.cell[to.a][to.b] = EMPTY_POINT;
  DrawEmptyPoint(to.a, to.b);
  DrawCell(from.a, from.b);
  ResetUndo();
  ClearGameFlags(GF_REMOVING);
}

}  // namespace

void Undo() {
  if (HasGameFlags(GF_TURN_DONE)) ReportTurnTakenBack();
  ClearGameFlags(GF_TURN_DONE);
  if (UndoRecord.removes != 0)
    UndoRemoval();
  else
    UndoMove();
}
