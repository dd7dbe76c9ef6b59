// The game model: live state, reset, cell access, flags, turn start, neighbour steps and
// the application of a Move to a board.
#include "game/board.h"

#include <cassert>

#include "game/undo.h"

// The live board; non-point cells stay 0 after ResetGame, so only the 24 points ever carry
// CELL_POINT.
Board gameBoard;
PlayerInfo playerInfo[2];
// Rules code reads and tests this word directly as well as through the accessors below.
uint32_t GameFlags;

namespace {

bool OnGrid(int32_t a, int32_t b) {
  return a >= 0 && a < BOARD_SIZE && b >= 0 && b < BOARD_SIZE;
}

void (*showMessage)(const char16_t* text, const char16_t* caption) = nullptr;

void AssertCountsAfterLiveMove([[maybe_unused]] const Board& board) {
  assert(&board != &gameBoard || PieceCountsConsistent(board));
}

}  // namespace

bool IsPoint(int32_t a, int32_t b) {
  // The centre lies on both middle lines but is excluded first; for example, (1,1) passes a == b,
  // while (1,2) matches no test and gives false.
  if (!OnGrid(a, b) || (a == CENTRE && b == CENTRE)) return false;
  return a == b || a + b == BOARD_SIZE - 1 || a == CENTRE || b == CENTRE;
}

void ResetGame() {
  for (int a = 0; a < BOARD_SIZE; ++a)
    for (int b = 0; b < BOARD_SIZE; ++b) gameBoard.cell[a][b] = IsPoint(a, b) ? EMPTY_POINT : 0;
  GameFlags = 0;
  // isComputer is left as it was, so the choice of computer sides survives a new game.
  for (PlayerInfo& player : playerInfo) {
    player.lost = 0;
    player.inHand = PIECES_PER_SIDE;
  }
  ResetUndo();
}

int32_t CellAt(int32_t a, int32_t b) {
  return OnGrid(a, b) ? gameBoard.cell[a][b] : 0;
}

uint32_t GetGameFlags() {
  return GameFlags;
}
void SetGameFlags(uint32_t word) {
  GameFlags = word;
}
void AddGameFlags(uint32_t mask) {
  GameFlags |= mask;
}
void ClearGameFlags(uint32_t mask) {
  GameFlags &= ~mask;
}
bool HasGameFlags(uint32_t mask) {
  return (GameFlags & mask) == mask;
}
int MoverIndex() {
  return (GameFlags & GF_WHITE_TO_MOVE) ? WHITE : BLACK;
}
int OpponentIndex() {
  return (GameFlags & GF_WHITE_TO_MOVE) ? BLACK : WHITE;
}

void BeginTurn() {
  // Flips the mover and drops every other bit, such as GF_REMOVING or GF_TURN_DONE: if white was
  // to move, the word becomes GF_RUNNING alone, so black moves.
  GameFlags = (GameFlags & GF_WHITE_TO_MOVE) ? GF_RUNNING : GF_RUNNING | GF_WHITE_TO_MOVE;
  const PlayerInfo& mover = playerInfo[MoverIndex()];
  // Pieces in hand win over jumping, so a side that has lost 6 pieces but still holds some places
  // first.
  if (mover.inHand != 0)
    GameFlags |= GF_PLACING;
  else if (mover.lost == 6)
    GameFlags |= GF_JUMPING;
}

int32_t LineStep(int32_t x) {
  // Examples: x = 0 gives 3 (outer square), 1 gives 2, 2 gives 1, and 3 gives 1 along the middle
  // line.
  if (x == CENTRE) return 1;
  return x < CENTRE ? CENTRE - x : x - CENTRE;
}

// The step depends on the other coordinate: DIR_UP from (0,3) gives (0,0), from (3,1) it gives
// (3,0), and from (0,0) it gives (0,-3), which callers reject through IsEmptyPointAt.
Move Neighbour(int32_t a, int32_t b, int direction) {
  Move move{{a, b}, {a, b}, 0, {0, 0}};
  switch (direction) {
    case DIR_UP:
      move.to.b = b - LineStep(a);
      break;
    case DIR_RIGHT:
      move.to.a = a + LineStep(b);
      break;
    case DIR_DOWN:
      move.to.b = b + LineStep(a);
      break;
    case DIR_LEFT:
      move.to.a = a - LineStep(b);
      break;
    default:
      break;
  }
  return move;
}

bool IsEmptyPointAt(const Board& board, GridPoint point) {
  if (!OnGrid(point.a, point.b)) return false;
  int32_t cell = board.cell[point.a][point.b];
  return (cell & CELL_POINT) && !(cell & CELL_OCCUPIED);
}

bool IsOccupiedPointAt(const Board& board, GridPoint point) {
  if (!OnGrid(point.a, point.b)) return false;
  int32_t cell = board.cell[point.a][point.b];
  return (cell & CELL_POINT) && (cell & CELL_OCCUPIED);
}

void SetMoveInField(Board& board, const Move& move) {
  // The removed point is checked with the target, so that a bad Move never writes outside
  // the board.
  if (!OnGrid(move.to.a, move.to.b) || (move.removes && !OnGrid(move.removed.a, move.removed.b))) {
    if (showMessage != nullptr) showMessage(u"Invalid Values in SetMoveInField-function", u"Error");
    return;
  }
  int32_t colour;
  // GF_WHITE_TO_MOVE has the value of CELL_WHITE, so the flag bit serves directly as the piece's
  // colour; the live hand shrinks even when board is a copy.
  if (GameFlags & GF_PLACING) {
    playerInfo[MoverIndex()].inHand -= 1;
    colour = static_cast<int32_t>(GameFlags & GF_WHITE_TO_MOVE);
  } else {
    // A slide or jump without a source on the grid has nothing to move.
    if (!OnGrid(move.from.a, move.from.b)) return;
    colour = board.cell[move.from.a][move.from.b] & CELL_WHITE;
    // Writing EMPTY_POINT also drops any CELL_IN_ROW mark the piece had.
    board.cell[move.from.a][move.from.b] = EMPTY_POINT;
  }
  // OR keeps the CELL_POINT bit already in the target cell.
  board.cell[move.to.a][move.to.b] |= CELL_OCCUPIED | colour;
  if (move.removes) {
    board.cell[move.removed.a][move.removed.b] = EMPTY_POINT;
    // The opponent's live lost count grows, whichever board was changed.
    playerInfo[OpponentIndex()].lost += 1;
  }
  // Checked only for the live board, since copies share the live counters and need not match them.
  AssertCountsAfterLiveMove(board);
}

bool PieceCountsConsistent(const Board& board) {
  int onBoard[2] = {0, 0};
  for (int a = 0; a < BOARD_SIZE; ++a)
    for (int b = 0; b < BOARD_SIZE; ++b) {
      int32_t cell = board.cell[a][b];
      if ((cell & CELL_POINT) && (cell & CELL_OCCUPIED))
        ++onBoard[(cell & CELL_WHITE) ? WHITE : BLACK];
    }
  for (int side = WHITE; side <= BLACK; ++side)
    if (onBoard[side] + playerInfo[side].lost + playerInfo[side].inHand != PIECES_PER_SIDE)
      return false;
  return true;
}

void SetModelMessage(void (*show)(const char16_t* text, const char16_t* caption)) {
  showMessage = show;
}
