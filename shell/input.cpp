// Human move input. Between an accepted press and the next release only the screen
// changes: the source is drawn empty and the lifted piece follows the stylus as a sprite.
#include "shell/input.h"

#include "app/app.h"
#include "game/rules.h"
#include "game/undo.h"
#include "platform/window.h"
#include "render/draw.h"
#include "render/layout.h"
#include "render/sprite.h"
#include "shell/cmdband.h"
#include "shell/turn.h"

// Set by an accepted press and cleared on release; while it is 0, StylusMove and StylusUp do
// nothing.
int dragging = 0;
GridPoint dragSource = {0, 0};
int dragBlack = 0;

namespace {

constexpr int32_t GRID_MAX = BOARD_SIZE - 1;

// The colour of the piece at dragSource: the mover's from the hand, else the cell's.
int IsSourceBlack() {
  // A coordinate past the last grid line marks the hand, so the piece takes the mover's colour.
  if (dragSource.a > GRID_MAX || dragSource.b > GRID_MAX) return MoverIndex() == BLACK ? 1 : 0;
  // Any cell without the CELL_WHITE bit counts as black.
  return (CellAt(dragSource.a, dragSource.b) & CELL_WHITE) ? 0 : 1;
}

void AcceptDrop(GridPoint target) {
  ApplyHumanMove(target);
  AfterMove(target);
}

}  // namespace

void StylusDown(int32_t x, int32_t y) {
  if (!HasGameFlags(GF_RUNNING)) return;
  if (!IsInPlayArea(x, y)) return;
  // dragSource is written even when the pick-up is refused; dragging stays 0, so nothing reads it.
  dragSource = PixelToGrid(x, y);
  if (!MayPickUp(dragSource)) return;
  dragging = 1;
  dragBlack = IsSourceBlack();
  // Only the screen shows the source empty; the Board keeps the piece until a drop is accepted.
  DrawEmptyPoint(dragSource.a, dragSource.b);
  SpriteBegin(x, y, dragBlack != 0);
  // Capture keeps the release coming here when it happens outside the window.
  SetCapture(mainWindow);
}

void StylusMove(int32_t x, int32_t y) {
  if (dragging) SpriteStep(x, y, dragBlack != 0);
}

void StylusUp(int32_t x, int32_t y) {
  if (!dragging) return;
  dragging = 0;
  SpriteEnd();
  ReleaseCapture();
  if (IsInPlayArea(x, y)) {
    GridPoint target = PixelToGrid(x, y);
    if (MayDrop(dragSource, target)) {
      AcceptDrop(target);
      return;
    }
  }
  // A refused drop redraws the source from the unchanged Board, which puts the piece back.
  DrawCell(dragSource.a, dragSource.b);
}

void DoubleTap(int32_t x, int32_t y) {
  if (!HasGameFlags(GF_RUNNING)) return;
  if ((GetGameFlags() & (GF_PLACING | GF_REMOVING)) == 0) return;
  if (!IsInPlayArea(x, y)) return;
  GridPoint target = {0, 0};
  dragSource.a = XToGrid(x);
  // When both flags are set, the removing branch runs last and its source and target win.
  if (HasGameFlags(GF_PLACING)) {
    dragSource.b = HAND;
    target = {dragSource.a, YToGrid(y)};
  }
  if (HasGameFlags(GF_REMOVING)) {
    dragSource.b = YToGrid(y);
    target = {dragSource.a, HAND};
  }
  if (!MayPickUp(dragSource)) return;
  dragBlack = IsSourceBlack();
  if (!MayDrop(dragSource, target)) return;
  // The source and target are drawn before the move is written.
  DrawEmptyPoint(dragSource.a, dragSource.b);
  DrawCell(target.a, target.b);
  AcceptDrop(target);
}

void ApplyHumanMove(GridPoint target) {
  PlayerInfo& mover = playerInfo[MoverIndex()];
  if (dragSource.b == HAND)
    mover.inHand -= 1;
  else
    gameBoard.cell[dragSource.a][dragSource.b] = EMPTY_POINT;
  if (target.b == HAND) {
    // The loss goes to the lifted piece's colour, which is the owner of the removed piece.
    playerInfo[dragBlack ? BLACK : WHITE].lost += 1;
    DrawCell(target.a, target.b);
  } else {
    if (target.a < 0 || target.a > GRID_MAX || target.b < 0 || target.b > GRID_MAX) return;
    gameBoard.cell[target.a][target.b] = dragBlack ? BLACK_PIECE : WHITE_PIECE;
    DrawCell(target.a, target.b);
  }
  // A removal records only its source; any other move records its source and target.
  if (HasGameFlags(GF_REMOVING)) {
    UndoRecord.removed = dragSource;
    UndoRecord.removes = 1;
  } else {
    UndoRecord.from = dragSource;
    UndoRecord.to = target;
    UndoRecord.removes = 0;
  }
  UpdateUndoButton();
}
