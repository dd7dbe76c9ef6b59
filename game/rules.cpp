// The rules of placing, sliding, jumping, closed rows and removal, and the end of a game.
#include "game/rules.h"

#include <cstdlib>

GridPoint blinkPoints[3];

namespace {

bool OnGrid(GridPoint p) {
  return p.a >= 0 && p.a < BOARD_SIZE && p.b >= 0 && p.b < BOARD_SIZE;
}

constexpr int32_t PIECE_BITS = CELL_POINT | CELL_OCCUPIED;
constexpr int32_t GRID_MAX = BOARD_SIZE - 1;  // above this a second coordinate means the hand

bool HasPiece(int32_t cell) {
  return (cell & CELL_POINT) && (cell & CELL_OCCUPIED);
}

int32_t MoverColour() {
  return static_cast<int32_t>(GameFlags & GF_WHITE_TO_MOVE);
}

void ClearRowMarks(Board& board) {
  int32_t* cells = &board.cell[0][0];
  for (int i = 0; i < BOARD_SIZE * BOARD_SIZE; ++i) cells[i] &= ~CELL_IN_ROW;
}

// The cell index a*7+b of each point of each line.
struct LineCells {
  int8_t index[LINE_COUNT][3];
};

constexpr LineCells MakeLineCells() {
  LineCells table{};
  for (int line = 0; line < LINE_COUNT; ++line)
    for (int k = 0; k < 3; ++k) {
      const GridPoint p = boardLines[line].point[k];
      table.index[line][k] = static_cast<int8_t>(p.a * BOARD_SIZE + p.b);
    }
  return table;
}

constexpr LineCells lineCellTable = MakeLineCells();
constexpr const auto& lineCells = lineCellTable.index;

// The sliding distance between source and target along a shared line, counted in steps
// between points; 1 means neighbours. Points not on one line give 0. Wide arithmetic keeps
// any source coordinate from overflowing.
int64_t SlideDistance(GridPoint source, GridPoint target) {
  int64_t d = 0;
  if (source.a == target.a) {
    d = std::llabs(int64_t{source.b} - target.b);
    int64_t offset = std::llabs(int64_t{target.a} - CENTRE);
    if (offset >= 2) d = d - offset + 1;
  } else if (source.b == target.b) {
    d = std::llabs(int64_t{source.a} - target.a);
    int64_t offset = std::llabs(int64_t{target.b} - CENTRE);
    if (offset >= 2) d = d - offset + 1;
  }
  return d;
}

// Stores the marked cells of one half or whole line beside point into blinkPoints from
// entry 1 on; returns the number of entries then filled.
int CollectLine(GridPoint point, bool horizontal) {
  int32_t fixed = horizontal ? point.b : point.a;
  int32_t own = horizontal ? point.a : point.b;
  int first = 0;
  int last = BOARD_SIZE - 1;
  if (fixed == CENTRE) {
    if (own < CENTRE)
      last = CENTRE - 1;
    else
      first = CENTRE + 1;
  }
  int n = 1;
  for (int i = first; i <= last && n < 3; ++i) {
    if (i == own) continue;
    GridPoint p = horizontal ? GridPoint{i, fixed} : GridPoint{fixed, i};
    if (CellAt(p.a, p.b) & CELL_IN_ROW) blinkPoints[n++] = p;
  }
  return n;
}

}  // namespace

bool MayPickUp(GridPoint point) {
  uint32_t f = GameFlags;
  if (playerInfo[MoverIndex()].isComputer) return false;
  if (f & GF_TURN_DONE) return false;
  if (point.b == HAND) return (f & GF_PLACING) && !(f & GF_REMOVING);
  if (!OnGrid(point)) return false;
  int32_t cell = CellAt(point.a, point.b);
  if (!(cell & CELL_OCCUPIED)) return false;
  bool mine = (cell & CELL_WHITE) == MoverColour();
  if (f & GF_REMOVING) return !mine && !(cell & CELL_IN_ROW);
  return mine && !(f & GF_PLACING);
}

bool MayDrop(GridPoint source, GridPoint target) {
  uint32_t f = GameFlags;
  if (target.b <= GRID_MAX) {
    if (target.a < 0 || target.a > GRID_MAX) return false;
    int32_t cell = CellAt(target.a, target.b);
    if (!(cell & CELL_POINT) || (cell & CELL_OCCUPIED)) return false;
  }
  if (source.b > GRID_MAX && !(f & GF_PLACING)) return false;
  if (target.b > GRID_MAX && !(f & GF_REMOVING)) return false;

  bool legal = false;
  if ((f & GF_PLACING) && source.b == HAND && target.b <= GRID_MAX) legal = true;
  if ((f & GF_JUMPING) && !(f & GF_REMOVING) && source.b <= GRID_MAX && target.b <= GRID_MAX)
    legal = true;
  if ((f & GF_REMOVING) && source.b <= GRID_MAX && target.b == HAND) legal = true;
  if (f & (GF_PLACING | GF_JUMPING | GF_REMOVING)) return legal;

  return SlideDistance(source, target) == 1;
}

bool MarkClosedRows(Board& board, GridPoint point) {
  ClearRowMarks(board);
  int32_t* cells = &board.cell[0][0];
  for (const auto& line : lineCells) {
    const int32_t first = cells[line[0]];
    const int32_t second = cells[line[1]];
    const int32_t third = cells[line[2]];
    // Three pieces of one colour: all have the piece bits, none differs from the first in colour.
    const bool closed = (first & second & third & PIECE_BITS) == PIECE_BITS &&
                        !(((first ^ second) | (first ^ third)) & CELL_WHITE);
    if (!closed) continue;
    for (int i : line) cells[i] |= CELL_IN_ROW;
  }
  return OnGrid(point) && (board.cell[point.a][point.b] & CELL_IN_ROW);
}

void UnlockRemoval(Board& board) {
  bool freePiece[2] = {false, false};
  for (const auto& column : board.cell)
    for (int32_t cell : column)
      if (HasPiece(cell) && !(cell & CELL_IN_ROW))
        freePiece[(cell & CELL_WHITE) ? WHITE : BLACK] = true;
  if (freePiece[OpponentIndex()]) return;
  ClearRowMarks(board);
}

bool OpponentCanMove(const Board& board) {
  const PlayerInfo& opponent = playerInfo[OpponentIndex()];
  if (opponent.inHand != 0) return true;
  if (opponent.lost == JUMP_LOST) return true;
  int32_t moverColour = MoverColour();
  for (int b = 0; b < BOARD_SIZE; ++b)
    for (int a = 0; a < BOARD_SIZE; ++a) {
      int32_t cell = board.cell[a][b];
      if (!HasPiece(cell) || (cell & CELL_WHITE) == moverColour) continue;
      for (int direction = DIR_UP; direction <= DIR_LEFT; ++direction)
        if (IsEmptyPointAt(board, Neighbour(a, b, direction).to)) return true;
    }
  return false;
}

bool IsGameOver(const Board& board) {
  return playerInfo[WHITE].lost >= LOSS_COUNT || playerInfo[BLACK].lost >= LOSS_COUNT ||
         !OpponentCanMove(board);
}

void CollectRowPoints(GridPoint point) {
  blinkPoints[0] = point;
  if (CollectLine(point, true) == 3) return;
  CollectLine(point, false);
}
