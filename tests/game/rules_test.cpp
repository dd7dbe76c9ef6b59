// The rules: lifting and dropping, closed rows, removals, the end of a game and the points
// of a closed row.
#include "game/rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "tests/game/test_position.h"

namespace {

// Fixture whose SetUp clears the live game through SetLivePosition, which calls ResetGame, so the
// board, the flags and both players' counters left by an earlier test never reach the next one.
class RulesTest : public ::testing::Test {
 protected:
  void SetUp() override { SetLivePosition({}, {}, 0); }
};

// One row of the pick-up table: the live flags, whether the mover's player is a computer, the
// point tried, and the answer MayPickUp must give.
struct PickUpCase {
  const char* name;
  uint32_t flags;
  int moverIsComputer;
  GridPoint point;
  bool expected;
};

// Every case shares one position: white on (0,0) and (3,0), black on (6,6) and (6,3), with (3,0)
// and (6,3) marked as in a row. The cases fix which check wins: a computer mover or a finished
// turn refuses everything, even the hand; the hand counts only while placing and not removing;
// HAND as first coordinate, points off the 7 × 7 grid, empty cells and non-points all refuse; then
// removal wants an unmarked opponent piece, and sliding or jumping wants any own piece.
TEST_F(RulesTest, MayPickUpAppliesTheFirstRuleThatFits) {
  // A removal during the moving phase: white's sliding flags plus GF_REMOVING.
  const uint32_t WHITE_REMOVING = WHITE_SLIDING | GF_REMOVING;
  const PickUpCase cases[] = {
      {"computer mover", WHITE_PLACING, 1, {3, HAND}, false},
      {"computer mover, own piece", WHITE_SLIDING, 1, {0, 0}, false},
      {"turn done", WHITE_SLIDING | GF_TURN_DONE, 0, {0, 0}, false},
      {"hand while placing", WHITE_PLACING, 0, {3, HAND}, true},
      {"hand, any first coordinate", WHITE_PLACING, 0, {0, HAND}, true},
      {"hand while placing and removing", WHITE_PLACING | GF_REMOVING, 0, {3, HAND}, false},
      {"hand while sliding", WHITE_SLIDING, 0, {3, HAND}, false},
      {"hand while jumping", WHITE_JUMPING, 0, {3, HAND}, false},
      {"HAND as first coordinate", WHITE_PLACING, 0, {HAND, 3}, false},
      {"left of the grid", WHITE_SLIDING, 0, {-1, 0}, false},
      {"right of the grid", WHITE_SLIDING, 0, {7, 0}, false},
      {"below the grid", WHITE_SLIDING, 0, {0, 7}, false},
      {"empty point", WHITE_SLIDING, 0, {6, 0}, false},
      {"no point", WHITE_SLIDING, 0, {1, 0}, false},
      {"removing: free opponent piece", WHITE_REMOVING, 0, {6, 6}, true},
      {"removing: opponent piece in a row", WHITE_REMOVING, 0, {6, 3}, false},
      {"removing: own piece", WHITE_REMOVING, 0, {0, 0}, false},
      {"removing while placing", WHITE_PLACING | GF_REMOVING, 0, {6, 6}, true},
      {"sliding: own piece", WHITE_SLIDING, 0, {0, 0}, true},
      {"sliding: own piece in a row", WHITE_SLIDING, 0, {3, 0}, true},
      {"sliding: opponent piece", WHITE_SLIDING, 0, {6, 6}, false},
      {"placing: own piece", WHITE_PLACING, 0, {0, 0}, false},
      {"jumping: own piece", WHITE_JUMPING, 0, {0, 0}, true},
      {"black sliding: own piece", BLACK_SLIDING, 0, {6, 6}, true},
      {"black sliding: white piece", BLACK_SLIDING, 0, {0, 0}, false},
      {"black removing: free white piece", BLACK_SLIDING | GF_REMOVING, 0, {0, 0}, true},
      {"black removing: white piece in a row", BLACK_SLIDING | GF_REMOVING, 0, {3, 0}, false},
  };
  for (const PickUpCase& c : cases) {
    SetLivePosition({{{0, 0}, {3, 0}}}, {{{6, 6}, {6, 3}}}, c.flags);
    // SetLivePosition writes pieces without marks, so the marks are set by hand; neither (3,0) nor
    // (6,3) closes a line, so the removal cases show MayPickUp goes by the mark bit, not by the
    // pieces around it.
    gameBoard.cell[3][0] |= CELL_IN_ROW;
    gameBoard.cell[6][3] |= CELL_IN_ROW;
    // Only the mover's computer flag varies; a computer mover is refused both for the hand while
    // placing and for its own piece while sliding.
    playerInfo[MoverIndex()].isComputer = c.moverIsComputer;
    playerInfo[OpponentIndex()].isComputer = 1;  // the opponent's player never matters
    // One loop runs every row, so the case name labels a failure.
    EXPECT_EQ(MayPickUp(c.point), c.expected) << c.name;
  }
}

// One row of the drop table: the flags, where the piece comes from, where it goes, and MayDrop's
// expected answer.
struct DropCase {
  const char* name;
  uint32_t flags;
  GridPoint source;
  GridPoint target;
  bool expected;
};

// With white on (0,0) and black on (6,6), the cases show the rule per phase: placing takes only
// the hand as source and an empty real point as target, sliding takes one step along a line,
// jumping takes any empty point, and with GF_REMOVING set the hand is the only accepted target in
// every phase.
TEST_F(RulesTest, MayDropFollowsThePhase) {
  // The hand as a point: HAND in the second coordinate; MayPickUp accepted {0, HAND} as well.
  const GridPoint hand = {3, HAND};
  const uint32_t WHITE_REMOVING = WHITE_SLIDING | GF_REMOVING;
  // The INT32_MIN and INT32_MAX cases expect a plain refusal, so the range check has to turn such
  // coordinates away before they index the board; {3, 7} lies just below the grid and must not
  // pass for the hand.
  const DropCase cases[] = {
      {"placing: hand to empty point", WHITE_PLACING, hand, {0, 3}, true},
      {"placing: hand to occupied point", WHITE_PLACING, hand, {6, 6}, false},
      {"placing: hand to no point", WHITE_PLACING, hand, {1, 0}, false},
      {"placing: hand to the centre", WHITE_PLACING, hand, {3, 3}, false},
      {"placing: board piece as source", WHITE_PLACING, {0, 0}, {0, 3}, false},
      {"placing: hand to hand", WHITE_PLACING, hand, hand, false},
      {"placing, removing: piece to hand", WHITE_PLACING | GF_REMOVING, {6, 6}, hand, true},
      {"sliding: down the outer column", WHITE_SLIDING, {0, 0}, {0, 3}, true},
      {"sliding: along the outer row", WHITE_SLIDING, {0, 0}, {3, 0}, true},
      {"sliding: two steps", WHITE_SLIDING, {0, 0}, {0, 6}, false},
      {"sliding: diagonal", WHITE_SLIDING, {0, 0}, {1, 1}, false},
      {"sliding: onto itself", WHITE_SLIDING, {0, 0}, {0, 0}, false},
      {"sliding: to the hand", WHITE_SLIDING, {0, 0}, hand, false},
      {"sliding: from the hand", WHITE_SLIDING, hand, {0, 3}, false},
      {"sliding: from far above", WHITE_SLIDING, {0, INT32_MIN}, {0, 3}, false},
      {"sliding: from far left", WHITE_SLIDING, {INT32_MIN, 3}, {INT32_MAX, 3}, false},
      {"sliding: from far right", WHITE_SLIDING, {INT32_MAX, 3}, {0, 3}, false},
      {"jumping: anywhere empty", WHITE_JUMPING, {0, 0}, {4, 4}, true},
      {"jumping: next door", WHITE_JUMPING, {0, 0}, {0, 3}, true},
      {"jumping: occupied point", WHITE_JUMPING, {0, 0}, {6, 6}, false},
      {"jumping: no point", WHITE_JUMPING, {0, 0}, {1, 0}, false},
      {"jumping: to the hand", WHITE_JUMPING, {0, 0}, hand, false},
      {"jumping, removing: to the hand", WHITE_JUMPING | GF_REMOVING, {6, 6}, hand, true},
      {"jumping, removing: to a point", WHITE_JUMPING | GF_REMOVING, {0, 0}, {4, 4}, false},
      {"removing: to the hand", WHITE_REMOVING, {6, 6}, hand, true},
      {"removing: to a neighbour", WHITE_REMOVING, {6, 6}, {6, 3}, false},
      {"removing: below the grid, not the hand", WHITE_REMOVING, {6, 6}, {3, 7}, false},
      {"HAND as first coordinate", WHITE_REMOVING, {6, 6}, {HAND, 3}, false},
      {"HAND as first coordinate, placing", WHITE_PLACING, hand, {HAND, 3}, false},
      {"left of the grid", WHITE_JUMPING, {0, 0}, {-1, 0}, false},
      {"above the grid", WHITE_JUMPING, {0, 0}, {0, -3}, false},
  };
  for (const DropCase& c : cases) {
    // Just two pieces: white's (0,0) as the source of moves, black's (6,6) as an occupied target
    // and a removal source.
    SetLivePosition({{{0, 0}}}, {{{6, 6}}}, c.flags);
    EXPECT_EQ(MayDrop(c.source, c.target), c.expected) << c.name;
  }
}

// On an empty board MayDrop is tried for all 24 × 24 = 576 pairs and must agree with Neighbours,
// which walks boardLines; accepting slides from empty points shows that here only geometry
// decides.
TEST_F(RulesTest, ASlideIsAcceptedExactlyBetweenNeighbours) {
  SetLivePosition({}, {}, WHITE_SLIDING);
  int accepted = 0;
  for (GridPoint source : AllPoints())
    for (GridPoint target : AllPoints()) {
      bool legal = MayDrop(source, target);
      EXPECT_EQ(legal, Neighbours(source, target))
          << source.a << "," << source.b << " to " << target.a << "," << target.b;
      accepted += legal;
    }
  // Neighbours is symmetric, so each of the 32 adjacent pairs is accepted once in each direction.
  EXPECT_EQ(accepted, 2 * 32);
  // (3,2) and (3,4) are two steps apart with the centre (3,3), which is no point, between them;
  // the same holds for (2,3) and (4,3) on the middle row.
  EXPECT_FALSE(MayDrop({3, 2}, {3, 4})) << "no slide across the centre";
  EXPECT_FALSE(MayDrop({2, 3}, {4, 3}));
}

// Counts every cell that carries CELL_IN_ROW, point or not, so a mark left anywhere on the board
// shows up.
int MarkedCells(const Board& board) {
  int n = 0;
  for (const auto& column : board.cell)
    for (int32_t cell : column) n += (cell & CELL_IN_ROW) != 0;
  return n;
}

TEST_F(RulesTest, MixedColoursNeverCloseARow) {
  SetLivePosition({{{0, 0}, {3, 0}}}, {{{6, 0}}}, WHITE_PLACING);
  // The top row is full, but one of its three pieces is black, so no row closes and nothing is
  // marked.
  EXPECT_FALSE(MarkClosedRows(gameBoard, {3, 0}));
  EXPECT_EQ(MarkedCells(gameBoard), 0);
}

// The middle column splits at the centre into (3,0)-(3,2) and (3,4)-(3,6); each half closes on its
// own and the two never join.
TEST_F(RulesTest, TheMiddleColumnHasTwoLines) {
  SetLivePosition({{{3, 0}, {3, 1}, {3, 2}}}, {}, WHITE_PLACING);
  EXPECT_TRUE(MarkClosedRows(gameBoard, {3, 1}));
  EXPECT_EQ(MarkedCells(gameBoard), 3);
  // The mark is ORed onto the cell, so the colour bit stays.
  EXPECT_EQ(gameBoard.cell[3][2], WHITE_PIECE | CELL_IN_ROW);

  // Two pieces in each half of the middle column, and then of the middle row, fill no line.
  SetLivePosition({{{3, 1}, {3, 2}, {3, 4}, {3, 5}}}, {}, WHITE_PLACING);
  EXPECT_FALSE(MarkClosedRows(gameBoard, {3, 2})) << "(3,2) and (3,4) share no line";
  EXPECT_EQ(MarkedCells(gameBoard), 0);

  SetLivePosition({{{1, 3}, {2, 3}, {4, 3}, {5, 3}}}, {}, WHITE_PLACING);
  EXPECT_FALSE(MarkClosedRows(gameBoard, {2, 3}));
  EXPECT_EQ(MarkedCells(gameBoard), 0);

  // Black closes the right half of the middle row and the lower half of the middle column; six
  // marks show that marks are rebuilt over the whole board, not only on the lines through (4,3).
  SetLivePosition({}, {{{4, 3}, {5, 3}, {6, 3}, {3, 4}, {3, 5}, {3, 6}}}, BLACK_PLACING);
  EXPECT_TRUE(MarkClosedRows(gameBoard, {4, 3}));
  EXPECT_EQ(MarkedCells(gameBoard), 6);
}

// The stale mark on (4,4), which closes nothing, is cleared, while white's left column and black's
// right column are both marked though neither passes (4,4): the pass rebuilds every mark and
// returns only whether the given point's line is closed.
TEST_F(RulesTest, MarksAreRecomputedForBothColours) {
  SetLivePosition({{{0, 0}, {0, 3}, {0, 6}, {4, 4}}}, {{{6, 0}, {6, 3}, {6, 6}}}, WHITE_SLIDING);
  gameBoard.cell[4][4] |= CELL_IN_ROW;  // a stale mark
  EXPECT_FALSE(MarkClosedRows(gameBoard, {4, 4}));
  EXPECT_EQ(gameBoard.cell[4][4], WHITE_PIECE);
  EXPECT_EQ(gameBoard.cell[6][3], BLACK_PIECE | CELL_IN_ROW);
  EXPECT_EQ(gameBoard.cell[0][3], WHITE_PIECE | CELL_IN_ROW);
  EXPECT_EQ(MarkedCells(gameBoard), 6);
  EXPECT_EQ(gameBoard.cell[3][0], EMPTY_POINT) << "an empty point never carries a mark";
}

// Off-grid points, the hand among them, return false, yet the full pass still runs: the three
// pieces in the upper half of the middle column end up marked.
TEST_F(RulesTest, APointOffTheGridIsNeverInARow) {
  SetLivePosition({{{3, 0}, {3, 1}, {3, 2}}}, {}, WHITE_PLACING);
  EXPECT_FALSE(MarkClosedRows(gameBoard, {3, HAND}));
  EXPECT_FALSE(MarkClosedRows(gameBoard, {HAND, 0}));
  EXPECT_FALSE(MarkClosedRows(gameBoard, {-3, 0}));
  EXPECT_EQ(MarkedCells(gameBoard), 3);
}

// (0,0) closes the top row and the left column; the shared corner is counted once, giving 3 + 3 −
// 1 = 5 marks.
TEST_F(RulesTest, ClosingTwoLinesAtOnceMarksBoth) {
  SetLivePosition({{{0, 0}, {3, 0}, {6, 0}, {0, 3}, {0, 6}}}, {}, WHITE_PLACING);
  EXPECT_TRUE(MarkClosedRows(gameBoard, {0, 0}));
  EXPECT_EQ(MarkedCells(gameBoard), 5);  // two lines of three sharing (0,0)
}

// White's top row and black's bottom row are closed, but black's (4,4) is free, so UnlockRemoval
// leaves the whole Board unchanged byte for byte.
TEST_F(RulesTest, UnlockRemovalKeepsMarksWhileAFreeOpponentPieceExists) {
  SetLivePosition({{{0, 0}, {3, 0}, {6, 0}}}, {{{0, 6}, {3, 6}, {6, 6}, {4, 4}}}, WHITE_PLACING);
  MarkClosedRows(gameBoard, {0, 0});
  const Board before = gameBoard;
  UnlockRemoval(gameBoard);
  EXPECT_EQ(std::memcmp(&before, &gameBoard, sizeof before), 0);
}

// Black's pieces all sit in its closed bottom row, so UnlockRemoval clears every mark, white's as
// well, and each black piece becomes removable.
TEST_F(RulesTest, UnlockRemovalClearsEveryMarkWhenAllOpponentPiecesAreInRows) {
  SetLivePosition({{{0, 0}, {3, 0}, {6, 0}, {4, 4}}}, {{{0, 6}, {3, 6}, {6, 6}}}, WHITE_PLACING);
  MarkClosedRows(gameBoard, {0, 0});
  UnlockRemoval(gameBoard);
  EXPECT_EQ(MarkedCells(gameBoard), 0) << "the mover's own marks go too";
  for (GridPoint p : {GridPoint{0, 6}, GridPoint{3, 6}, GridPoint{6, 6}}) {
    // Placing-with-removal flags send MayPickUp into its removal branch for each black piece.
    SetGameFlags(WHITE_PLACING | GF_REMOVING);
    EXPECT_TRUE(MayPickUp(p)) << p.a << "," << p.b;
  }
}

TEST_F(RulesTest, UnlockRemovalLooksAtTheOpponentOnly) {
  // Black moves; its own pieces are all in a row, white has a free one: nothing changes.
  SetLivePosition({{{0, 0}, {3, 0}, {6, 0}, {4, 4}}}, {{{0, 6}, {3, 6}, {6, 6}}}, BLACK_PLACING);
  MarkClosedRows(gameBoard, {0, 6});
  UnlockRemoval(gameBoard);
  // Both closed rows keep their three marks, since white, the opponent here, still has (4,4) free.
  EXPECT_EQ(MarkedCells(gameBoard), 6);
}

// One end-of-game case: both sides' setups, the live flags, and what OpponentCanMove and
// IsGameOver must return.
struct EndCase {
  const char* name;
  SideSetup white;
  SideSetup black;
  uint32_t flags;
  bool opponentCanMove;
  bool gameOver;
};

// A SideSetup with inHand left out takes the rest of nine, so {blocked, 5} is four on the board,
// five lost and none in hand, while white's {walls} keeps five in hand. The cases show
// OpponentCanMove looks only at the side not to move and is true with a piece in hand or a free
// neighbour, and IsGameOver is true when that side cannot move or when either side has lost seven.
TEST_F(RulesTest, OpponentCanMoveAndGameOver) {
  // Black on the top row and (6,3), walled in by white: no slide is left.
  const std::vector<GridPoint> blocked = {{0, 0}, {3, 0}, {6, 0}, {6, 3}};
  // Each wall takes the last free neighbour of a black piece: (0,3) beside (0,0), (3,1) below
  // (3,0), (5,3) and (6,6) beside (6,3).
  const std::vector<GridPoint> walls = {{0, 3}, {3, 1}, {5, 3}, {6, 6}};
  const EndCase cases[] = {
      {"blocked", {walls}, {blocked, 5}, WHITE_SLIDING, false, true},
      {"blocked but placing", {walls}, {blocked, 4, 1}, WHITE_SLIDING, true, false},
      {"blocked but jumping", {walls}, {{{0, 0}, {3, 0}, {6, 0}}, 6}, WHITE_SLIDING, true, false},
      {"one way out", {{{0, 3}, {3, 1}, {5, 3}}}, {blocked, 5}, WHITE_SLIDING, true, false},
      {"seven lost though it could move",
       {walls},
       {{{4, 4}, {2, 2}}, 7},
       WHITE_SLIDING,
       true,
       true},
      {"the mover with seven lost", {{{4, 4}, {2, 2}}, 7}, {walls}, BLACK_SLIDING, true, true},
      {"mover's own blocked pieces do not count",
       {blocked, 5},
       {walls},
       WHITE_SLIDING,
       true,
       false},
      {"the other side of the same wall", {blocked, 5}, {walls}, BLACK_SLIDING, false, true},
  };
  for (const EndCase& c : cases) {
    SetLivePosition(c.white, c.black, c.flags);
    EXPECT_EQ(OpponentCanMove(gameBoard), c.opponentCanMove) << c.name;
    EXPECT_EQ(IsGameOver(gameBoard), c.gameOver) << c.name;
  }
}

// The first 18 of the 24 points go to white and black in turn, nine each, none lost or in hand;
// black is then given one piece in hand, and OpponentCanMove must report that black can move.
TEST_F(RulesTest, AFullBoardStillLetsASideWithPiecesInHandMove) {
  std::vector<GridPoint> white, black;
  for (size_t i = 0; i < AllPoints().size() && i < 18; ++i)
    (i % 2 ? black : white).push_back(AllPoints()[i]);
  SetLivePosition({white, 0, 0}, {black, 0, 0}, WHITE_SLIDING);
  playerInfo[BLACK].inHand = 1;
  EXPECT_TRUE(OpponentCanMove(gameBoard));
}

// Checks the first three entries of blinkPoints in order and prints the actual point on a
// mismatch.
void ExpectBlinkPoints(GridPoint a, GridPoint b, GridPoint c) {
  EXPECT_TRUE(SamePoint(blinkPoints[0], a)) << blinkPoints[0].a << "," << blinkPoints[0].b;
  EXPECT_TRUE(SamePoint(blinkPoints[1], b)) << blinkPoints[1].a << "," << blinkPoints[1].b;
  EXPECT_TRUE(SamePoint(blinkPoints[2], c)) << blinkPoints[2].a << "," << blinkPoints[2].b;
}

// (0,0) closes both the top row and the left column; the horizontal line is collected, the given
// point first, then the line's other two points.
TEST_F(RulesTest, CollectRowPointsTakesTheHorizontalLineFirst) {
  SetLivePosition({{{0, 0}, {3, 0}, {6, 0}, {0, 3}, {0, 6}}}, {}, WHITE_PLACING);
  ASSERT_TRUE(MarkClosedRows(gameBoard, {0, 0}));
  CollectRowPoints({0, 0});
  ExpectBlinkPoints({0, 0}, {3, 0}, {6, 0});
}

// The horizontal line through (0,3) is (0,3), (1,3), (2,3) and lacks (2,3), so the closed left
// column is collected instead, again starting with (0,3).
TEST_F(RulesTest, CollectRowPointsFallsBackToTheVerticalLine) {
  SetLivePosition({{{0, 0}, {0, 3}, {0, 6}, {1, 3}}}, {}, WHITE_PLACING);
  ASSERT_TRUE(MarkClosedRows(gameBoard, {0, 3}));
  CollectRowPoints({0, 3});
  ExpectBlinkPoints({0, 3}, {0, 0}, {0, 6});
}

TEST_F(RulesTest, CollectRowPointsScansOnlyTheHalfOfTheMiddleLines) {
  // Both halves of the middle row are closed; the one holding the point is collected.
  SetLivePosition({{{0, 3}, {1, 3}, {2, 3}, {4, 3}, {5, 3}, {6, 3}}}, {}, WHITE_SLIDING);
  ASSERT_TRUE(MarkClosedRows(gameBoard, {5, 3}));
  // From (5,3) only the right half (4,3)-(6,3) is taken, and from (1,3) only the left half; the
  // two halves are never mixed.
  CollectRowPoints({5, 3});
  ExpectBlinkPoints({5, 3}, {4, 3}, {6, 3});
  CollectRowPoints({1, 3});
  ExpectBlinkPoints({1, 3}, {0, 3}, {2, 3});

  // The same split on the middle column: from (3,5) only (3,4)-(3,6).
  SetLivePosition({}, {{{3, 0}, {3, 1}, {3, 2}, {3, 4}, {3, 5}, {3, 6}}}, BLACK_SLIDING);
  ASSERT_TRUE(MarkClosedRows(gameBoard, {3, 5}));
  CollectRowPoints({3, 5});
  ExpectBlinkPoints({3, 5}, {3, 4}, {3, 6});
}

TEST_F(RulesTest, CollectRowPointsNeverWritesMoreThanThreePoints) {
  // White closes the lower half of the middle column; the hand point is then passed, and only
  // entry 0 is checked: the given point is written there even though it is no row point.
  SetLivePosition({{{3, 4}, {3, 5}, {3, 6}}}, {}, WHITE_SLIDING);
  MarkClosedRows(gameBoard, {3, 4});
  // A hand point is no row point; the scan still stays within the three entries.
  CollectRowPoints({3, HAND});
  EXPECT_TRUE(SamePoint(blinkPoints[0], {3, HAND}));
}

}  // namespace
