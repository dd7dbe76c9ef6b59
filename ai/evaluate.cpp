// Position evaluation: each of the 16 lines is scored from the mover's point of view, then
// the threats (lines a side can close next move) adjust the sum. Evaluation runs for every
// candidate of the search, so the neighbours it needs are looked up in tables built once
// from Neighbour; boards hold 0 in every cell that is not a point.
#include "ai/evaluate.h"

#include <cassert>
#include <initializer_list>

#include "game/rules.h"

bool moverCanClose = false;
bool opponentCanClose = false;

namespace {

// Line scores.
constexpr int32_t OWN_ROW_SCORE = 50;          // a closed row of the mover
constexpr int32_t OPPONENT_ROW_SCORE = -100;   // a closed row of the opponent
constexpr int32_t DOUBLE_CHANCE_SCORE = 300;   // an empty point where two open twos would meet
constexpr int32_t OWN_TWO_SCORE = 200;         // an open two the mover can close next move
constexpr int32_t OPPONENT_TWO_SCORE = -400;   // an open two the opponent can close next move
constexpr int32_t OPPONENT_MILL_SCORE = -600;  // the same, closed by a piece leaving a closed row

// Adjustments by the number of lines each side can close next move.
constexpr int32_t MANY_OWN_THREATS = 600;
constexpr int32_t MANY_OPPONENT_THREATS = -100;
constexpr int32_t UNANSWERED_THREAT = 100;
constexpr int32_t ANSWERED_THREAT = -500;

constexpr int CELL_COUNT = BOARD_SIZE * BOARD_SIZE;
constexpr int8_t NONE = -1;

int8_t Index(GridPoint p) {
  return static_cast<int8_t>(p.a * BOARD_SIZE + p.b);
}
bool OnGrid(GridPoint p) {
  return p.a >= 0 && p.a < BOARD_SIZE && p.b >= 0 && p.b < BOARD_SIZE;
}

struct Tables {
  int8_t lineCell[LINE_COUNT][3];   // the cell index a*7+b of each point of each line
  int8_t neighbour[CELL_COUNT][4];  // Neighbour's candidate by direction - 1; NONE off the grid
  int8_t rowOthers[CELL_COUNT][2];  // for a point, the two other points of the row through it
};

Tables BuildTables() {
  Tables t{};
  for (int line = 0; line < LINE_COUNT; ++line)
    for (int k = 0; k < 3; ++k) t.lineCell[line][k] = Index(boardLines[line].point[k]);
  for (int a = 0; a < BOARD_SIZE; ++a)
    for (int b = 0; b < BOARD_SIZE; ++b) {
      int8_t i = Index({a, b});
      for (int direction = DIR_UP; direction <= DIR_LEFT; ++direction) {
        GridPoint to = Neighbour(a, b, direction).to;
        t.neighbour[i][direction - 1] = OnGrid(to) ? Index(to) : NONE;
      }
      t.rowOthers[i][0] = t.rowOthers[i][1] = NONE;
    }
  for (const BoardLine& line : boardLines) {
    if (line.isColumn) continue;
    for (int k = 0; k < 3; ++k) {
      int8_t i = Index(line.point[k]);
      t.rowOthers[i][0] = Index(line.point[(k + 1) % 3]);
      t.rowOthers[i][1] = Index(line.point[(k + 2) % 3]);
    }
  }
  return t;
}

const Tables tables = BuildTables();

struct Side {
  int32_t bit;  // colour bit of its pieces
  int32_t inHand;
  int32_t lost;
};

struct Sides {
  Side mover;
  Side opponent;
};

Sides LiveSides() {
  const int32_t moverBit = static_cast<int32_t>(GameFlags & GF_WHITE_TO_MOVE);
  const PlayerInfo& mover = playerInfo[MoverIndex()];
  const PlayerInfo& opponent = playerInfo[OpponentIndex()];
  return {{moverBit, mover.inHand, mover.lost},
          {CELL_WHITE - moverBit, opponent.inHand, opponent.lost}};
}

bool IsPiece(int32_t cell) {
  return (cell & (CELL_POINT | CELL_OCCUPIED)) == (CELL_POINT | CELL_OCCUPIED);
}

// MakesCrossingTwo for a point: its row's two other points are one piece of bit and one gap.
bool CrossingTwoAt(const int32_t* cells, int8_t point, int32_t bit) {
  if (point == NONE || tables.rowOthers[point][0] == NONE) return false;
  const int32_t first = cells[tables.rowOthers[point][0]];
  const int32_t second = cells[tables.rowOthers[point][1]];
  const bool pieceSeen = (IsPiece(first) && (first & CELL_WHITE) == bit) ||
                         (IsPiece(second) && (second & CELL_WHITE) == bit);
  const bool gapSeen = !(first & CELL_OCCUPIED) || !(second & CELL_OCCUPIED);
  return pieceSeen && gapSeen;
}

struct GapCheck {
  bool canClose;      // the side can fill the gap next move
  bool byPieceInRow;  // a piece of the side next to the gap stands in a closed row
};

// Whether a side can fill the gap of its open two: always while placing or jumping, else
// when one of its pieces is next to the gap on the crossing line.
GapCheck CheckGap(const int32_t* cells, int8_t gap, bool isColumn, const Side& side) {
  GapCheck check{false, false};
  if (gap == NONE) return check;
  if (side.inHand != 0 || side.lost == JUMP_LOST) {
    check.canClose = true;
    return check;
  }
  const int first = isColumn ? DIR_LEFT : DIR_UP;
  const int second = isColumn ? DIR_RIGHT : DIR_DOWN;
  for (int direction : {first, second}) {
    const int8_t n = tables.neighbour[gap][direction - 1];
    if (n == NONE || !IsPiece(cells[n]) || (cells[n] & CELL_WHITE) != side.bit) continue;
    check.canClose = true;
    if (cells[n] & CELL_IN_ROW) check.byPieceInRow = true;
  }
  return check;
}

struct LineResult {
  int32_t score;
  bool moverCanClose;
  bool opponentCanClose;
};

// Only these tallies can score or threaten; every other line is worth 0.
constexpr bool MayScore(int own, int opp, int empty, bool isColumn) {
  return own == 3 || opp == 3 || (empty == 1 && (own == 2 || opp == 2)) || (isColumn && empty == 2);
}

// A point of a line is empty (0), holds a mover piece (1) or an opponent piece (2); the
// kind of the k-th point of a line, times 3 to the k, indexed by the cell's piece and
// colour bits after the mover's colour bit is flipped out.
constexpr int KIND_MASK = CELL_OCCUPIED | CELL_WHITE;
constexpr int8_t WEIGHTED_KIND[3][8] = {
    {0, 0, 1, 0, 0, 0, 2, 0}, {0, 0, 3, 0, 0, 0, 6, 0}, {0, 0, 9, 0, 0, 0, 18, 0}};

// The tally of a line for each combination of the kinds of its three points.
struct Tally {
  int8_t own;
  int8_t opp;
  int8_t empty;
  int8_t emptySlot[2];  // the first two empty points of the line, by position in the line
  bool mayScore[2];     // for a row, for a column
};

struct TallyTable {
  Tally kind[27];  // index kind0 + 3 * kind1 + 9 * kind2
};

constexpr TallyTable MakeTallyTable() {
  TallyTable table{};
  for (int key = 0; key < 27; ++key) {
    Tally& t = table.kind[key];
    for (int slot = 0, rest = key; slot < 3; ++slot, rest /= 3) {
      const int kind = rest % 3;
      if (kind == 0 && t.empty < 2) t.emptySlot[t.empty] = static_cast<int8_t>(slot);
      if (kind == 0) ++t.empty;
      if (kind == 1) ++t.own;
      if (kind == 2) ++t.opp;
    }
    t.mayScore[0] = MayScore(t.own, t.opp, t.empty, false);
    t.mayScore[1] = MayScore(t.own, t.opp, t.empty, true);
  }
  return table;
}

constexpr TallyTable tallies = MakeTallyTable();

// ScoreLine on a tally whose empty points are given as cell indices.
LineResult ScoreTally(const int32_t* cells, const int8_t* empties, int own, int opp, int empty,
                      bool isColumn, const Sides& sides) {
  bool moverCloses = false;
  bool opponentCloses = false;
  int32_t s = 0;
  if (own == 3) s = OWN_ROW_SCORE;
  if (opp == 3) s += OPPONENT_ROW_SCORE;

  // A point shared by two open twos is counted once, from its column.
  if (isColumn && empty == 2) {
    if (own == 1 && sides.mover.inHand >= 2)
      for (int i = 0; i < 2; ++i)
        if (CrossingTwoAt(cells, empties[i], sides.mover.bit)) s += DOUBLE_CHANCE_SCORE;
    if (opp == 1 && sides.opponent.inHand >= 2)
      for (int i = 0; i < 2; ++i)
        if (CrossingTwoAt(cells, empties[i], sides.opponent.bit)) s -= DOUBLE_CHANCE_SCORE;
  }

  if (own == 2 && empty == 1) {
    // The mover's open two counts the same whether or not its closing piece is in a row.
    moverCloses = CheckGap(cells, empties[0], isColumn, sides.mover).canClose;
    if (moverCloses) s += OWN_TWO_SCORE;
  }
  if (opp == 2 && empty == 1) {
    const GapCheck check = CheckGap(cells, empties[0], isColumn, sides.opponent);
    opponentCloses = check.canClose;
    if (check.byPieceInRow)
      s += OPPONENT_MILL_SCORE;
    else if (opponentCloses)
      s += OPPONENT_TWO_SCORE;
  }
  return {s, moverCloses, opponentCloses};
}

// Walks from (a, b) in one direction along its row while fewer than two points were seen.
void WalkRow(const Board& board, GridPoint from, int direction, int32_t colourBit, int& visited,
             bool& pieceSeen, bool& gapSeen) {
  GridPoint p = from;
  while (visited < 2) {
    p = Neighbour(p.a, p.b, direction).to;
    if (IsOccupiedPointAt(board, p)) {
      if ((board.cell[p.a][p.b] & CELL_WHITE) == colourBit) pieceSeen = true;
    } else if (IsEmptyPointAt(board, p)) {
      gapSeen = true;
    } else {
      return;
    }
    ++visited;
  }
}

}  // namespace

bool MakesCrossingTwo(const Board& board, int32_t a, int32_t b, int32_t colourBit) {
  bool pieceSeen = false;
  bool gapSeen = false;
  int visited = 0;
  WalkRow(board, {a, b}, DIR_LEFT, colourBit, visited, pieceSeen, gapSeen);
  WalkRow(board, {a, b}, DIR_RIGHT, colourBit, visited, pieceSeen, gapSeen);
  return pieceSeen && gapSeen;
}

int32_t ScoreLine(const Board& board, const GridPoint* emptyPoints, int own, int opp, int empty,
                  bool isColumn) {
  // The empty points of a line are points; anything else counts for nothing.
  int8_t empties[3] = {NONE, NONE, NONE};
  for (int i = 0; i < empty && i < 3; ++i) {
    assert(IsPoint(emptyPoints[i].a, emptyPoints[i].b));
    if (IsPoint(emptyPoints[i].a, emptyPoints[i].b)) empties[i] = Index(emptyPoints[i]);
  }
  const LineResult result =
      ScoreTally(&board.cell[0][0], empties, own, opp, empty, isColumn, LiveSides());
  moverCanClose = result.moverCanClose;
  opponentCanClose = result.opponentCanClose;
  return result.score;
}

int32_t Evaluate(const Board& board) {
  const int32_t* cells = &board.cell[0][0];
  const Sides sides = LiveSides();
  int32_t score = 0;
  int moverThreats = 0;
  int opponentThreats = 0;
  LineResult last{0, false, false};

  for (int line = 0; line < LINE_COUNT; ++line) {
    const int8_t* lineCells = tables.lineCell[line];
    const int32_t flip = sides.mover.bit;
    const Tally& tally = tallies.kind[WEIGHTED_KIND[0][(cells[lineCells[0]] ^ flip) & KIND_MASK] +
                                      WEIGHTED_KIND[1][(cells[lineCells[1]] ^ flip) & KIND_MASK] +
                                      WEIGHTED_KIND[2][(cells[lineCells[2]] ^ flip) & KIND_MASK]];
    const bool isColumn = boardLines[line].isColumn;
    if (tally.mayScore[isColumn]) {
      const int8_t empties[2] = {lineCells[tally.emptySlot[0]], lineCells[tally.emptySlot[1]]};
      last = ScoreTally(cells, empties, tally.own, tally.opp, tally.empty, isColumn, sides);
    } else {
      last = LineResult{0, false, false};
    }
    score += last.score;
    moverThreats += last.moverCanClose;
    opponentThreats += last.opponentCanClose;
  }
  // The line flags keep the results of the last line, as after a ScoreLine call.
  moverCanClose = last.moverCanClose;
  opponentCanClose = last.opponentCanClose;

  if (moverThreats >= 2) score += MANY_OWN_THREATS;
  if (opponentThreats >= 2) score += MANY_OPPONENT_THREATS;
  if (moverThreats >= 1 && opponentThreats == 0) score += UNANSWERED_THREAT;
  if (moverThreats >= 1 && opponentThreats >= 1) score += ANSWERED_THREAT;
  if (opponentThreats >= 1 && sides.mover.lost == JUMP_LOST) score -= WIN_SCORE;
  return score;
}
