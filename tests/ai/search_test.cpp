// The move search: generation order and ties, removals as candidates of their own, won and
// lost positions, and the live state it borrows and gives back.
#include "ai/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "ai/evaluate.h"
#include "game/rules.h"
#include "shell/playback.h"
#include "tests/game/test_position.h"

namespace {

// Random sources: none (0), and one that gives 9 on its spikeAt-th call only. Both count.
int randomCalls = 0;
int spikeAt = 0;
uint32_t CountingZero() {
  ++randomCalls;
  return 0;
}
uint32_t Spike() {
  return ++randomCalls == spikeAt ? 9 : 0;
}

class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    randomCalls = 0;
    SetSearchRandomSource(CountingZero);
  }
  void TearDown() override { SetSearchRandomSource(nullptr); }
};

void ExpectUnchanged(const LiveState& before) {
  EXPECT_EQ(std::memcmp(&before.board, &gameBoard, sizeof(Board)), 0);
  EXPECT_EQ(before.flags, GetGameFlags());
  EXPECT_EQ(std::memcmp(before.players, playerInfo, sizeof before.players), 0);
}

const Move UNSET = {{-1, -1}, {-1, -1}, -1, {-1, -1}};

bool SameMove(const Move& m, const Move& n) {
  return std::memcmp(&m, &n, sizeof m) == 0;
}

TEST_F(SearchTest, PlacementsAreTriedRowByRowAndTheFirstOfEqualScoresWins) {
  SetLivePosition({}, {}, WHITE_PLACING);
  std::vector<GridPoint> order = AllPoints();
  std::sort(order.begin(), order.end(),
            [](GridPoint p, GridPoint q) { return p.b != q.b ? p.b < q.b : p.a < q.a; });

  // One piece alone scores 0 anywhere: every candidate ties, so the first one stays.
  Move best = UNSET;
  EXPECT_EQ(SearchBest(gameBoard, best, 0), 0);
  EXPECT_TRUE(SameMove(best, {{0, 0}, {0, 0}, 0, {0, 0}}));

  // A random term of 9 for the k-th candidate makes exactly that one win.
  SetSearchRandomSource(Spike);
  for (size_t k = 1; k <= order.size(); ++k) {
    randomCalls = 0;
    spikeAt = static_cast<int>(k);
    best = UNSET;
    EXPECT_EQ(SearchBest(gameBoard, best, 0), 9);
    EXPECT_TRUE(SamePoint(best.to, order[k - 1])) << "candidate " << k;
    EXPECT_TRUE(SamePoint(best.from, best.to)) << "a placement comes from its own point";
    EXPECT_EQ(best.removes, 0);
  }
}

TEST_F(SearchTest, SlidesAreTriedByDirection) {
  SetLivePosition(Moving({{3, 1}}), Moving({{6, 6}}), WHITE_SLIDING);
  const GridPoint order[] = {{3, 0}, {5, 1}, {3, 2}, {1, 1}};  // up, right, down, left
  SetSearchRandomSource(Spike);
  for (int k = 1; k <= 4; ++k) {
    randomCalls = 0;
    spikeAt = k;
    Move best = UNSET;
    SearchBest(gameBoard, best, 0);
    EXPECT_TRUE(SamePoint(best.from, {3, 1}));
    EXPECT_TRUE(SamePoint(best.to, order[k - 1])) << "direction " << k;
  }
  EXPECT_EQ(randomCalls, 4);
}

TEST_F(SearchTest, AJumperOnlyJumps) {
  // Three white pieces left: every empty point is a target for each of them.
  SetLivePosition(Moving({{0, 0}, {4, 4}, {5, 1}}, 6), Moving({{6, 6}, {3, 5}, {1, 3}}, 3),
                  WHITE_JUMPING);
  Move best = UNSET;
  SearchBest(gameBoard, best, 0);
  EXPECT_EQ(randomCalls, 3 * (POINT_COUNT - 6));
}

// White has just closed the top row by placing (6,0).
class RemovalTest : public SearchTest {
 protected:
  void Prepare(std::vector<GridPoint> black) {
    SetLivePosition({{{0, 0}, {3, 0}}, 0, 7}, {black, 0, 1}, WHITE_PLACING);
    candidate = gameBoard;
    candidate.cell[6][0] = WHITE_PIECE;
  }
  Board candidate;
  Move move = {{6, 0}, {6, 0}, 0, {0, 0}};
};

TEST_F(RemovalTest, EveryFreeOpponentPieceIsACandidateInOrder) {
  // Black's bottom row is closed and protected; three free pieces remain.
  Prepare({{0, 6}, {3, 6}, {6, 6}, {4, 4}, {1, 5}, {5, 1}});
  candidate.cell[0][6] |= CELL_IN_ROW;
  const GridPoint order[] = {{5, 1}, {4, 4}, {1, 5}};
  SetSearchRandomSource(Spike);
  for (int k = 1; k <= 3; ++k) {
    randomCalls = 0;
    spikeAt = k;
    Board board = candidate;
    int32_t bestScore = SEARCH_FLOOR;
    Move best = UNSET;
    Move m = move;
    TryCandidate(board, bestScore, m, best, 0);
    EXPECT_EQ(randomCalls, 3) << "pieces in a closed row are not tried";
    EXPECT_EQ(best.removes, 1);
    EXPECT_TRUE(SamePoint(best.removed, order[k - 1])) << "removal " << k;
    for (GridPoint p : order)
      EXPECT_EQ(board.cell[p.a][p.b], BLACK_PIECE) << "each removal is put back afterwards";
  }
}

TEST_F(RemovalTest, WhenEveryOpponentPieceIsInARowAnyMayGo) {
  Prepare({{0, 6}, {3, 6}, {6, 6}});
  int32_t bestScore = SEARCH_FLOOR;
  Move best = UNSET;
  TryCandidate(candidate, bestScore, move, best, 0);
  EXPECT_EQ(randomCalls, 3);
  EXPECT_EQ(best.removes, 1);
  EXPECT_EQ(best.removed.b, 6);
}

TEST_F(RemovalTest, ARowClosedWithNoOpponentPieceGivesNoCandidate) {
  Prepare({});
  int32_t bestScore = SEARCH_FLOOR;
  Move best = UNSET;
  TryCandidate(candidate, bestScore, move, best, 0);
  EXPECT_EQ(randomCalls, 0);
  EXPECT_EQ(bestScore, SEARCH_FLOOR);
  EXPECT_TRUE(SameMove(best, UNSET));
}

TEST_F(SearchTest, NoMoveAtAllScoresMinusWinAndWritesNothing) {
  // Black is walled in on the top row and (6,3).
  SetLivePosition(Moving({{0, 3}, {3, 1}, {5, 3}, {6, 6}}),
                  Moving({{0, 0}, {3, 0}, {6, 0}, {6, 3}}, 5), BLACK_SLIDING);
  Move best = UNSET;
  EXPECT_EQ(SearchBest(gameBoard, best, SEARCH_DEPTH), -WIN_SCORE);
  EXPECT_TRUE(SameMove(best, UNSET));
}

// White can slide (6,3) up to close the top row; black has three pieces and six lost, so
// any removal ends the game.
void WinningPosition() {
  SetLivePosition(Moving({{0, 0}, {3, 0}, {6, 3}, {1, 3}}, 5), Moving({{4, 4}, {2, 4}, {5, 5}}, 6),
                  WHITE_SLIDING);
}

TEST_F(SearchTest, AWinningMoveScoresWinWithoutSearchingReplies) {
  WinningPosition();
  const LiveState before = Capture();

  // What the evaluation says of each finished position, black having lost seven.
  int32_t bestEvaluation = INT32_MIN;
  for (GridPoint removed : {GridPoint{4, 4}, GridPoint{2, 4}, GridPoint{5, 5}}) {
    Board after = gameBoard;
    after.cell[6][3] = EMPTY_POINT;
    after.cell[6][0] = WHITE_PIECE;
    MarkClosedRows(after, {6, 0});
    after.cell[removed.a][removed.b] = EMPTY_POINT;
    playerInfo[BLACK].lost = 7;
    bestEvaluation = std::max(bestEvaluation, Evaluate(after));
    playerInfo[BLACK].lost = 6;
  }

  Move best = UNSET;
  EXPECT_EQ(SearchBest(gameBoard, best, SEARCH_DEPTH), bestEvaluation + REMOVAL_BONUS + WIN_SCORE);
  EXPECT_TRUE(SamePoint(best.from, {6, 3}));
  EXPECT_TRUE(SamePoint(best.to, {6, 0}));
  EXPECT_EQ(best.removes, 1);
  ExpectUnchanged(before);
}

TEST_F(SearchTest, ComputerMoveAppliesTheMoveAndHandsItToThePlayback) {
  WinningPosition();
  const LiveState before = Capture();
  ComputerMove();
  const Move m = PlaybackMove;
  ASSERT_EQ(m.removes, 1);
  EXPECT_TRUE(SamePoint(m.to, {6, 0}));
  EXPECT_EQ(gameBoard.cell[6][0], WHITE_PIECE);
  EXPECT_EQ(gameBoard.cell[6][3], EMPTY_POINT);
  EXPECT_EQ(gameBoard.cell[m.removed.a][m.removed.b], EMPTY_POINT);
  EXPECT_EQ(playerInfo[BLACK].lost, 7);
  EXPECT_EQ(GetGameFlags(), before.flags);
  EXPECT_TRUE(PieceCountsConsistent(gameBoard));
  EXPECT_TRUE(IsGameOver(gameBoard));
}

TEST_F(SearchTest, ComputerMovePlacesFromTheEmptyBoard) {
  SetLivePosition({}, {}, WHITE_PLACING);
  SetSearchRandomSource(nullptr);
  ComputerMove();
  EXPECT_TRUE(SamePoint(PlaybackMove.from, PlaybackMove.to));
  EXPECT_EQ(PlaybackMove.removes, 0);
  EXPECT_EQ(CellAt(PlaybackMove.to.a, PlaybackMove.to.b), WHITE_PIECE);
  EXPECT_EQ(playerInfo[WHITE].inHand, 8);
  EXPECT_EQ(GetGameFlags(), WHITE_PLACING);
}

TEST_F(SearchTest, LeavingAThreatWithThreePiecesLeftCountsAsLostTwice) {
  // White jumps with three pieces; black can slide (3,6) into the gap of its column a = 0.
  SetLivePosition(Moving({{4, 2}, {5, 5}, {1, 1}}, 6), Moving({{0, 0}, {0, 3}, {3, 6}}),
                  WHITE_JUMPING);
  const LiveState before = Capture();
  const int32_t s = ScoreCandidate(gameBoard, false, SEARCH_DEPTH);
  EXPECT_LT(s, -2 * WIN_SCORE);
  ExpectUnchanged(before);
}

struct StateCase {
  const char* name;
  SideSetup white;
  SideSetup black;
  uint32_t flags;
};

TEST_F(SearchTest, TheSearchGivesBackTheBoardFlagsAndCounters) {
  const StateCase cases[] = {
      {"placing with row closures",
       {{{0, 0}, {3, 0}, {0, 3}, {1, 1}, {5, 5}, {4, 4}}},
       {{{6, 3}, {5, 3}, {3, 6}, {3, 5}, {1, 3}, {2, 4}}},
       WHITE_PLACING},
      {"black placing, last piece",
       {{{0, 0}, {3, 0}, {0, 3}, {1, 1}, {5, 5}, {4, 4}}, 0, 0},
       {{{6, 3}, {5, 3}, {3, 6}, {3, 5}, {1, 3}, {2, 4}}, 2, 1},
       BLACK_PLACING},
      {"sliding", Moving({{0, 0}, {3, 0}, {1, 1}, {2, 3}, {4, 4}, {5, 5}, {6, 3}}, 2),
       Moving({{6, 0}, {3, 1}, {1, 3}, {2, 4}, {3, 5}, {4, 2}, {0, 6}}, 2), WHITE_SLIDING},
      {"jumping against jumping", Moving({{0, 0}, {4, 4}, {5, 1}}, 6),
       Moving({{6, 0}, {3, 1}, {1, 3}}, 6), WHITE_JUMPING},
  };
  SetSearchRandomSource(nullptr);
  for (const StateCase& c : cases) {
    SetLivePosition(c.white, c.black, c.flags);
    MarkClosedRows(gameBoard, {0, 0});
    const LiveState before = Capture();
    Move best = UNSET;
    SearchBest(gameBoard, best, SEARCH_DEPTH);
    SCOPED_TRACE(c.name);
    ExpectUnchanged(before);
    EXPECT_FALSE(SameMove(best, UNSET));
  }
}

}  // namespace
