// The evaluation's table-driven paths against the step-by-step rules they stand for: on
// every position of a few hundred self-play games, for either side to move, Evaluate equals
// a plain line-by-line evaluation built on MakesCrossingTwo and the board's own neighbour
// steps, and ScoreLine scores each line as that evaluation does.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ai/evaluate.h"
#include "game/rules.h"
#include "platform/random.h"
#include "tools/engine/selfplay.h"

namespace {

constexpr int GAMES = 300;
constexpr int MAX_PLIES = 200;

// The weights as the design gives them.
constexpr int32_t OWN_ROW = 50, OPPONENT_ROW = -100, DOUBLE_CHANCE = 300, OWN_TWO = 200,
                  OPPONENT_TWO = -400, OPPONENT_MILL = -600, MANY_OWN = 600, MANY_OPPONENT = -100,
                  UNANSWERED = 100, ANSWERED = -500;

struct SideInfo {
  int32_t bit;
  const PlayerInfo* info;
};

bool PieceOf(const Board& board, GridPoint p, int32_t bit) {
  return IsOccupiedPointAt(board, p) && (board.cell[p.a][p.b] & CELL_WHITE) == bit;
}

struct Gap {
  bool canClose = false;
  bool byPieceInRow = false;
};

// A side fills the gap of its open two next move: always while placing or jumping, else
// with a piece next to the gap across the line.
Gap CheckGap(const Board& board, GridPoint gap, bool isColumn, const SideInfo& side) {
  Gap g;
  if (side.info->inHand != 0 || side.info->lost == JUMP_LOST) {
    g.canClose = true;
    return g;
  }
  for (int direction :
       isColumn ? std::vector<int>{DIR_LEFT, DIR_RIGHT} : std::vector<int>{DIR_UP, DIR_DOWN}) {
    const GridPoint n = Neighbour(gap.a, gap.b, direction).to;
    if (!IsPoint(n.a, n.b) || !PieceOf(board, n, side.bit)) continue;
    g.canClose = true;
    if (board.cell[n.a][n.b] & CELL_IN_ROW) g.byPieceInRow = true;
  }
  return g;
}

struct LineScore {
  int32_t score = 0;
  bool moverCloses = false;
  bool opponentCloses = false;
};

LineScore ScoreLineByHand(const Board& board, const BoardLine& line, const SideInfo& mover,
                          const SideInfo& opponent, std::vector<GridPoint>* empties) {
  int own = 0, opp = 0;
  for (const GridPoint& p : line.point) {
    if (PieceOf(board, p, mover.bit))
      ++own;
    else if (PieceOf(board, p, opponent.bit))
      ++opp;
    else
      empties->push_back(p);
  }
  const int empty = static_cast<int>(empties->size());
  LineScore r;
  if (own == 3) r.score += OWN_ROW;
  if (opp == 3) r.score += OPPONENT_ROW;
  if (line.isColumn && empty == 2) {
    for (const GridPoint& e : *empties) {
      if (own == 1 && mover.info->inHand >= 2 && MakesCrossingTwo(board, e.a, e.b, mover.bit))
        r.score += DOUBLE_CHANCE;
      if (opp == 1 && opponent.info->inHand >= 2 && MakesCrossingTwo(board, e.a, e.b, opponent.bit))
        r.score -= DOUBLE_CHANCE;
    }
  }
  if (own == 2 && empty == 1) {
    r.moverCloses = CheckGap(board, (*empties)[0], line.isColumn, mover).canClose;
    if (r.moverCloses) r.score += OWN_TWO;
  }
  if (opp == 2 && empty == 1) {
    const Gap g = CheckGap(board, (*empties)[0], line.isColumn, opponent);
    r.opponentCloses = g.canClose;
    if (g.byPieceInRow)
      r.score += OPPONENT_MILL;
    else if (g.canClose)
      r.score += OPPONENT_TWO;
  }
  return r;
}

// Checks Evaluate and ScoreLine on the live position for the mover GameFlags names.
void Agree(const Board& board, int ply) {
  const int32_t moverBit = static_cast<int32_t>(GetGameFlags() & GF_WHITE_TO_MOVE);
  const SideInfo mover{moverBit, &playerInfo[MoverIndex()]};
  const SideInfo opponent{CELL_WHITE - moverBit, &playerInfo[OpponentIndex()]};
  int32_t score = 0;
  int moverThreats = 0, opponentThreats = 0;
  for (const BoardLine& line : boardLines) {
    std::vector<GridPoint> empties;
    const LineScore r = ScoreLineByHand(board, line, mover, opponent, &empties);
    score += r.score;
    moverThreats += r.moverCloses;
    opponentThreats += r.opponentCloses;
    const int empty = static_cast<int>(empties.size());
    const int own = [&] {
      int n = 0;
      for (const GridPoint& p : line.point) n += PieceOf(board, p, mover.bit);
      return n;
    }();
    ASSERT_EQ(ScoreLine(board, empties.data(), own, 3 - own - empty, empty, line.isColumn), r.score)
        << "ply " << ply;
    ASSERT_EQ(moverCanClose, r.moverCloses) << "ply " << ply;
    ASSERT_EQ(opponentCanClose, r.opponentCloses) << "ply " << ply;
  }
  if (moverThreats >= 2) score += MANY_OWN;
  if (opponentThreats >= 2) score += MANY_OPPONENT;
  if (moverThreats >= 1 && opponentThreats == 0) score += UNANSWERED;
  if (moverThreats >= 1 && opponentThreats >= 1) score += ANSWERED;
  if (opponentThreats >= 1 && mover.info->lost == JUMP_LOST) score -= WIN_SCORE;
  ASSERT_EQ(Evaluate(board), score) << "ply " << ply;
}

TEST(EvaluationAgreement, TheTablesScoreEveryPositionAsTheStepByStepRules) {
  SeedRandom(7);
  int positions = 0;
  for (int game = 0; game < GAMES; ++game) {
    PlaySelfGame(MAX_PLIES, [&](int ply, uint32_t, const Move&) {
      // Both sides' view of the position after the move.
      Agree(gameBoard, ply);
      SetGameFlags(GetGameFlags() ^ GF_WHITE_TO_MOVE);
      Agree(gameBoard, ply);
      SetGameFlags(GetGameFlags() ^ GF_WHITE_TO_MOVE);
      ++positions;
    });
    if (testing::Test::HasFatalFailure()) return;
  }
  EXPECT_GT(positions, GAMES * 20);
}

}  // namespace
