/*
 * Drives the running program through the headless host as a person's stylus would, and checks what
 * results. Targets are grid points and the middles of the side boxes, mapped into screen
 * coordinates through the main window. DragOnScreen and DoubleTapOnScreen first let HAND_PAUSE of
 * virtual time pass, then run the queue until idle, so a caller sees the game's reaction on
 * return. MakeHumanMove picks its gestures by the placing flag. FirstLegalMove searches with
 * MayPickUp and MayDrop and adds a removal found on a board copy. The checks compare the composed
 * screen with a repaint and map recorded sound data back to the sound table.
 */
#include "tests/play/moves.h"

#include "app/app.h"
#include "dialogs/sound.h"
#include "game/rules.h"
#include "platform/headless.h"
#include "platform/host.h"
#include "platform/window.h"
#include "render/layout.h"

namespace {

// A person's hand rests this long before each gesture, longer than the double-click time,
// so that two gestures in a row never make a double tap by accident.
constexpr DWORD HAND_PAUSE = 600;

// How far into its image a sound's samples may start: the RIFF and format headers.
constexpr ptrdiff_t MAX_WAVE_HEADER = 256;

// Integer halving truncates, so (0, 0) and (5, 3) give (2, 1).
POINT Middle(POINT a, POINT b) {
  return POINT{(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// The move with the first permitted removal when it closes a row, judged on a copy of the
// board as the turn controller will judge it.
Move WithFirstRemoval(const Move& move) {
  Board trial = gameBoard;
  // A piece from the hand has no source cell to clear.
  if (move.from.b != HAND) trial.cell[move.from.a][move.from.b] = EMPTY_POINT;
  trial.cell[move.to.a][move.to.b] = MoverIndex() == WHITE ? WHITE_PIECE : BLACK_PIECE;
  bool found = false;
  Move withRemoval = move;
  // Reset so that a move closing no row comes back without a removal, whatever the caller passed.
  withRemoval.removes = 0;
  if (MarkClosedRows(trial, move.to)) {
    UnlockRemoval(trial);
    // The colour bit an opponent piece carries: 0 when white moves, so black pieces match, and
    // CELL_WHITE when black moves.
    const int32_t opponent = MoverIndex() == WHITE ? 0 : CELL_WHITE;
    // The scan runs b outer and a inner, so the chosen piece has the lowest b, then the lowest a.
    for (int b = 0; b < BOARD_SIZE && !found; ++b)
      for (int a = 0; a < BOARD_SIZE && !found; ++a) {
        const int32_t cell = trial.cell[a][b];
        // Pieces marked as standing in a closed row are passed over.
        if ((cell & CELL_OCCUPIED) && (cell & CELL_WHITE) == opponent && !(cell & CELL_IN_ROW)) {
          withRemoval.removes = 1;
          withRemoval.removed = {a, b};
          found = true;
        }
      }
  }
  return withRemoval;
}

}  // namespace

POINT ScreenAt(GridPoint p) {
  POINT pt{GridToX(p.a), GridToY(p.b)};
  ClientToScreen(mainWindow, &pt);
  return pt;
}

POINT BoxOf(int side) {
  const RECT& box = side == WHITE ? Layout.whiteBox : Layout.blackBox;
  POINT pt{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  ClientToScreen(mainWindow, &pt);
  return pt;
}

void DragOnScreen(POINT from, POINT to) {
  headless::Advance(HAND_PAUSE);
  headless::Press(from.x, from.y);
  POINT half = Middle(from, to);
  headless::Move(half.x, half.y);
  headless::Move(to.x, to.y);
  headless::Release(to.x, to.y);
  headless::RunUntilIdle();
}

void DoubleTapOnScreen(POINT p) {
  headless::Advance(HAND_PAUSE);
  headless::DoubleTap(p.x, p.y);
  headless::RunUntilIdle();
}

void MakeHumanMove(const Move& move, Gesture moveGesture, Gesture removalGesture) {
  const int mover = MoverIndex();
  if (HasGameFlags(GF_PLACING)) {
    if (moveGesture == Gesture::DoubleTap)
      DoubleTapOnScreen(ScreenAt(move.to));
    else
      DragOnScreen(BoxOf(mover), ScreenAt(move.to));
  } else {
    DragOnScreen(ScreenAt(move.from), ScreenAt(move.to));
  }
  if (!move.removes) return;
  if (removalGesture == Gesture::DoubleTap)
    DoubleTapOnScreen(ScreenAt(move.removed));
  else
    DragOnScreen(ScreenAt(move.removed), BoxOf(mover));
}

bool FirstLegalMove(Move* move) {
  std::vector<GridPoint> sources;
  // In the placing phase the hand is tried before any board point, so a placement is found first
  // when one is allowed.
  if (HasGameFlags(GF_PLACING)) sources.push_back({CENTRE, HAND});
  for (int b = 0; b < BOARD_SIZE; ++b)
    for (int a = 0; a < BOARD_SIZE; ++a) sources.push_back({a, b});
  for (GridPoint from : sources) {
    if (!MayPickUp(from)) continue;
    for (int b = 0; b < BOARD_SIZE; ++b)
      for (int a = 0; a < BOARD_SIZE; ++a) {
        if (!MayDrop(from, {a, b})) continue;
        *move = WithFirstRemoval(Move{from, {a, b}, 0, {0, 0}});
        return true;
      }
  }
  return false;
}

DWORD AdvanceUntilTurnDone(DWORD step, DWORD limit) {
  const DWORD start = headless::Now();
  // The unsigned difference stays right across a wrap of the clock. The limit can be overshot by
  // under one step: with step 50 and limit 120, the loop advances at 0, 50 and 100 ms and returns
  // 150.
  while (HasGameFlags(GF_RUNNING) && !HasGameFlags(GF_TURN_DONE) && headless::Now() - start < limit)
    headless::Advance(step);
  return headless::Now() - start;
}

void RepaintMainWindow() {
  InvalidateRect(mainWindow, nullptr, TRUE);
  UpdateWindow(mainWindow);
}

std::vector<uint32_t> ScreenPixels() {
  return ComposeScreen().pixels;
}

bool ScreenMatchesRepaint() {
  // Pending messages run first, so paints already due are on screen before the snapshot.
  headless::RunUntilIdle();
  const std::vector<uint32_t> shown = ScreenPixels();
  RepaintMainWindow();
  return ScreenPixels() == shown;
}

std::vector<int> SoundsPlayed() {
  std::vector<int> played;
  for (const headless::SoundRecord& s : headless::Sounds()) {
    int index = -1;
    for (int i = 0; i < SOUND_COUNT; ++i) {
      const char* image = static_cast<const char*>(SoundTable[i].data);
      const char* samples = static_cast<const char*>(s.data);
      // An entry matches when the sound's data starts after its image, within the header bytes; an
      // exact start does not count. If several entries match, the highest index wins.
      if (image != nullptr && samples > image && samples - image <= MAX_WAVE_HEADER) index = i;
    }
    played.push_back(index);
  }
  return played;
}
