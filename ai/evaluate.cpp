// Position evaluation: each of the 16 lines is scored from the mover's point of view, then
// the threats (lines a side can close next move) adjust the sum.
#include "ai/evaluate.h"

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

struct GapCheck {
  bool canClose;      // the side can fill the gap next move
  bool byPieceInRow;  // a piece that would fill it stands in a closed row
};

// Whether the side with counters player and colourBit can fill the gap of a line: always
// while placing or jumping, else when one of its pieces is next to the gap on the crossing
// line.
GapCheck CheckGap(const Board& board, GridPoint gap, bool isColumn, const PlayerInfo& player,
                  int32_t colourBit) {
  GapCheck check{false, false};
  if (player.inHand != 0 || player.lost == JUMP_LOST) {
    check.canClose = true;
    return check;
  }
  const int directions[2] = {isColumn ? DIR_LEFT : DIR_UP, isColumn ? DIR_RIGHT : DIR_DOWN};
  for (int direction : directions) {
    GridPoint p = Neighbour(gap.a, gap.b, direction).to;
    if (!IsOccupiedPointAt(board, p)) continue;
    int32_t cell = board.cell[p.a][p.b];
    if ((cell & CELL_WHITE) != colourBit) continue;
    check.canClose = true;
    if (cell & CELL_IN_ROW) check.byPieceInRow = true;
  }
  return check;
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
  moverCanClose = false;
  opponentCanClose = false;
  int32_t s = 0;
  if (own == 3) s = OWN_ROW_SCORE;
  if (opp == 3) s += OPPONENT_ROW_SCORE;

  const int32_t moverBit = static_cast<int32_t>(GameFlags & GF_WHITE_TO_MOVE);
  const int32_t opponentBit = CELL_WHITE - moverBit;
  const PlayerInfo& mover = playerInfo[MoverIndex()];
  const PlayerInfo& opponent = playerInfo[OpponentIndex()];

  // A point shared by two open twos is counted once, from its column.
  if (isColumn && empty == 2) {
    for (int i = 0; i < 2; ++i) {
      GridPoint p = emptyPoints[i];
      if (own == 1 && mover.inHand >= 2 && MakesCrossingTwo(board, p.a, p.b, moverBit))
        s += DOUBLE_CHANCE_SCORE;
    }
    for (int i = 0; i < 2; ++i) {
      GridPoint p = emptyPoints[i];
      if (opp == 1 && opponent.inHand >= 2 && MakesCrossingTwo(board, p.a, p.b, opponentBit))
        s -= DOUBLE_CHANCE_SCORE;
    }
  }

  if (own == 2 && empty == 1) {
    moverCanClose = CheckGap(board, emptyPoints[0], isColumn, mover, moverBit).canClose;
    if (moverCanClose) s += OWN_TWO_SCORE;
  }
  if (opp == 2 && empty == 1) {
    GapCheck check = CheckGap(board, emptyPoints[0], isColumn, opponent, opponentBit);
    opponentCanClose = check.canClose;
    if (check.byPieceInRow)
      s += OPPONENT_MILL_SCORE;
    else if (opponentCanClose)
      s += OPPONENT_TWO_SCORE;
  }
  return s;
}

int32_t Evaluate(const Board& board) {
  int32_t score = 0;
  int moverThreats = 0;
  int opponentThreats = 0;
  const int32_t moverBit = static_cast<int32_t>(GameFlags & GF_WHITE_TO_MOVE);

  for (const BoardLine& line : boardLines) {
    int own = 0;
    int opp = 0;
    int empty = 0;
    GridPoint emptyPoints[3];
    for (const GridPoint& p : line.point) {
      int32_t cell = board.cell[p.a][p.b];
      if (!(cell & CELL_POINT)) continue;
      if (!(cell & CELL_OCCUPIED))
        emptyPoints[empty++] = p;
      else if ((cell & CELL_WHITE) == moverBit)
        ++own;
      else
        ++opp;
    }
    score += ScoreLine(board, emptyPoints, own, opp, empty, line.isColumn);
    if (moverCanClose) ++moverThreats;
    if (opponentCanClose) ++opponentThreats;
  }

  if (moverThreats >= 2) score += MANY_OWN_THREATS;
  if (opponentThreats >= 2) score += MANY_OPPONENT_THREATS;
  if (moverThreats >= 1 && opponentThreats == 0) score += UNANSWERED_THREAT;
  if (moverThreats >= 1 && opponentThreats >= 1) score += ANSWERED_THREAT;
  if (opponentThreats >= 1 && playerInfo[MoverIndex()].lost == JUMP_LOST) score -= WIN_SCORE;
  return score;
}
