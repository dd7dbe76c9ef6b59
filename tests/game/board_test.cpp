// The game model: reset, cell access, points and lines, flags, turn start, neighbour
// steps and the application of a Move.
#include "game/board.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <set>
#include <utility>

#include "game/undo.h"
#include "platform/dialog.h"
#include "platform/headless.h"
#include "shell/app.h"
#include "tests/game/test_position.h"

namespace {

// Fixture for every board test: each test starts on a running headless host and a freshly reset
// game with both colours played by people, and the host is stopped afterwards.
class BoardTest : public ::testing::Test {
 protected:
  // The model's error message is a message box; the headless host records and answers it.
  void SetUp() override {
    headless::Start(480, 240);
    // ResetGame keeps isComputer (the reset test checks this), so both sides are cleared here
    // first, or a value set by one test would leak into the next.
    playerInfo[WHITE].isComputer = 0;
    playerInfo[BLACK].isComputer = 0;
    ResetGame();
  }
  void TearDown() override { headless::Stop(); }
};

TEST_F(BoardTest, ResetLeavesTwentyFourEmptyPointsAndFullHands) {
  // Every part of the model is dirtied first (a marked piece, a stray value on a non-point, the
  // counters, the flags, the undo record) so the reset is seen to clear each one.
  playerInfo[BLACK].isComputer = 1;
  gameBoard.cell[0][0] = WHITE_PIECE | CELL_IN_ROW;
  gameBoard.cell[1][0] = 5;
  playerInfo[WHITE] = {0, 4, 0};
  SetGameFlags(GF_RUNNING | GF_TURN_DONE);
  UndoRecord = {{0, 0}, {0, 3}, 1, {6, 6}};

  ResetGame();

  int points = 0;
  for (int a = 0; a < BOARD_SIZE; ++a)
    for (int b = 0; b < BOARD_SIZE; ++b) {
      // Only the points hold EMPTY_POINT; every other cell of the square grid, the centre
      // included, must read 0.
      EXPECT_EQ(gameBoard.cell[a][b], IsPoint(a, b) ? EMPTY_POINT : 0) << a << "," << b;
      points += gameBoard.cell[a][b] == EMPTY_POINT;
    }
  EXPECT_EQ(points, POINT_COUNT);
  EXPECT_EQ(gameBoard.cell[CENTRE][CENTRE], 0);
  EXPECT_EQ(GetGameFlags(), 0u);
  for (int side = WHITE; side <= BLACK; ++side) {
    EXPECT_EQ(playerInfo[side].lost, 0);
    EXPECT_EQ(playerInfo[side].inHand, PIECES_PER_SIDE);
  }
  EXPECT_EQ(playerInfo[WHITE].isComputer, 0);
  EXPECT_EQ(playerInfo[BLACK].isComputer, 1) << "a new game keeps who plays each colour";
  EXPECT_FALSE(UndoAvailable());
  // With nothing on the board, nothing lost and PIECES_PER_SIDE in each hand, the counts add up.
  EXPECT_TRUE(PieceCountsConsistent(gameBoard));
}

TEST_F(BoardTest, ThePointsAreTheThreeSquares) {
  std::set<std::pair<int, int>> expected;
  for (GridPoint p : AllPoints()) expected.insert({p.a, p.b});
  // The grid is widened by two on every side so coordinates just off the board must also answer
  // false.
  for (int a = -2; a < BOARD_SIZE + 2; ++a)
    for (int b = -2; b < BOARD_SIZE + 2; ++b)
      EXPECT_EQ(IsPoint(a, b), expected.count({a, b}) == 1) << a << "," << b;
}

TEST_F(BoardTest, CellAtAnswersZeroOffTheGrid) {
  gameBoard.cell[6][6] = WHITE_PIECE;
  gameBoard.cell[0][6] = BLACK_PIECE;
  // HAND coordinates and the int32 extremes must be caught by CellAt's bounds checks rather than
  // used as indices.
  const GridPoint offGrid[] = {{3, HAND}, {-1, 0},   {7, 7},         {0, -1},       {0, 7},
                               {7, 0},    {HAND, 3}, {INT32_MIN, 0}, {0, INT32_MAX}};
  for (GridPoint p : offGrid) EXPECT_EQ(CellAt(p.a, p.b), 0) << p.a << "," << p.b;
  EXPECT_EQ(CellAt(6, 6), WHITE_PIECE);
  EXPECT_EQ(CellAt(0, 6), BLACK_PIECE);
  EXPECT_EQ(CellAt(0, 0), EMPTY_POINT);
  EXPECT_EQ(CellAt(CENTRE, CENTRE), 0);
}

TEST_F(BoardTest, TheSixteenLinesAreTheRowsAndColumnsCutAtTheCentre) {
  int rows = 0;
  std::set<std::pair<int, int>> inRow, inColumn;
  for (const BoardLine& line : boardLines) {
    rows += !line.isColumn;
    for (int i = 0; i < 3; ++i) {
      GridPoint p = line.point[i];
      EXPECT_TRUE(IsPoint(p.a, p.b));
      GridPoint first = line.point[0];
      // A column keeps a fixed and a row keeps b fixed, so all three points share that coordinate
      // with the first.
      EXPECT_EQ(line.isColumn ? p.a : p.b, line.isColumn ? first.a : first.b);
      if (i > 0) {
        int previous = line.isColumn ? line.point[i - 1].b : line.point[i - 1].a;
        int here = line.isColumn ? p.b : p.a;
        EXPECT_LT(previous, here);
        // Points are listed in increasing order along the line and never straddle CENTRE, so the
        // middle row and middle column each split into two lines.
        EXPECT_FALSE(previous < CENTRE && here > CENTRE) << "a line never crosses the centre";
      }
      // A failed insert would mean a point on two rows or two columns; with the sizes checked
      // below, each point lies on exactly one of each.
      EXPECT_TRUE((line.isColumn ? inColumn : inRow).insert({p.a, p.b}).second)
          << "every point lies on one row and one column";
    }
  }
  EXPECT_EQ(rows, LINE_COUNT / 2);
  EXPECT_EQ(inRow.size(), static_cast<size_t>(POINT_COUNT));
  EXPECT_EQ(inColumn.size(), static_cast<size_t>(POINT_COUNT));
}

TEST_F(BoardTest, LineStep) {
  const int32_t expected[BOARD_SIZE] = {3, 2, 1, 1, 1, 2, 3};
  for (int x = 0; x < BOARD_SIZE; ++x) EXPECT_EQ(LineStep(x), expected[x]) << x;
}

// One Neighbour expectation: a start point, a direction and the raw target it should yield.
struct NeighbourCase {
  GridPoint from;
  int direction;
  GridPoint to;
};

TEST_F(BoardTest, NeighbourCandidates) {
  // Neighbour only steps by LineStep without checking the target, so off-grid cells, the centre
  // and non-points come back as they are. The values 0, 5 and -1 are not directions and leave the
  // target on the start point.
  const NeighbourCase cases[] = {
      {{0, 0}, DIR_UP, {0, -3}},  // off the grid
      {{3, 4}, DIR_UP, {3, 3}},   // the centre
      {{2, 2}, DIR_UP, {2, 1}},   // between the squares: no point
      {{0, 3}, DIR_DOWN, {0, 6}}, {{1, 3}, DIR_RIGHT, {2, 3}}, {{3, 2}, DIR_RIGHT, {4, 2}},
      {{6, 3}, DIR_LEFT, {5, 3}}, {{5, 5}, DIR_UP, {5, 3}},    {{3, 6}, DIR_DOWN, {3, 7}},
      {{4, 4}, 0, {4, 4}},        {{4, 4}, 5, {4, 4}},         {{4, 4}, -1, {4, 4}},
  };
  for (const NeighbourCase& c : cases) {
    Move m = Neighbour(c.from.a, c.from.b, c.direction);
    EXPECT_TRUE(SamePoint(m.from, c.from));
    EXPECT_TRUE(SamePoint(m.to, c.to)) << c.from.a << "," << c.from.b << " dir " << c.direction
                                       << " gave " << m.to.a << "," << m.to.b;
    // A step never carries a removal, and removed stays at (0,0).
    EXPECT_EQ(m.removes, 0);
    EXPECT_TRUE(SamePoint(m.removed, {0, 0}));
  }
  // Candidates that are not points fail IsEmptyPointAt, so callers can use it to filter
  // Neighbour's results.
  EXPECT_FALSE(IsEmptyPointAt(gameBoard, Neighbour(3, 4, DIR_UP).to));
  EXPECT_FALSE(IsEmptyPointAt(gameBoard, Neighbour(2, 2, DIR_UP).to));
  EXPECT_FALSE(IsEmptyPointAt(gameBoard, Neighbour(0, 0, DIR_UP).to));
}

// On the empty board, filtering the candidates in the four directions must give exactly the pairs
// that Neighbours accepts, checked against every other point.
TEST_F(BoardTest, TheCandidatesThatArePointsAreExactlyTheNeighbours) {
  int pairs = 0;
  for (GridPoint p : AllPoints()) {
    std::set<std::pair<int, int>> found;
    for (int direction = DIR_UP; direction <= DIR_LEFT; ++direction) {
      GridPoint to = Neighbour(p.a, p.b, direction).to;
      if (IsEmptyPointAt(gameBoard, to)) found.insert({to.a, to.b});
    }
    for (GridPoint q : AllPoints())
      EXPECT_EQ(found.count({q.a, q.b}) == 1, Neighbours(p, q))
          << p.a << "," << p.b << " and " << q.a << "," << q.b;
    pairs += static_cast<int>(found.size());
  }
  // The board has 32 adjacent pairs, and each is found once from each end.
  EXPECT_EQ(pairs, 2 * 32);
}

TEST_F(BoardTest, PointTests) {
  // Setting CELL_IN_ROW must not stop a piece from counting as occupied.
  gameBoard.cell[0][0] = WHITE_PIECE;
  gameBoard.cell[3][0] = BLACK_PIECE | CELL_IN_ROW;
  struct Case {
    GridPoint p;
    bool empty;
    bool occupied;
  } cases[] = {{{0, 0}, false, true},  {{3, 0}, false, true},    {{6, 0}, true, false},
               {{1, 0}, false, false}, {{3, 3}, false, false},   {{-1, 0}, false, false},
               {{0, 7}, false, false}, {{3, HAND}, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsEmptyPointAt(gameBoard, c.p), c.empty) << c.p.a << "," << c.p.b;
    EXPECT_EQ(IsOccupiedPointAt(gameBoard, c.p), c.occupied) << c.p.a << "," << c.p.b;
  }
}

TEST_F(BoardTest, GameFlagAccessors) {
  // HasGameFlags needs every bit of its mask, so the empty mask is always met.
  EXPECT_TRUE(HasGameFlags(0));
  SetGameFlags(GF_RUNNING);
  EXPECT_FALSE(HasGameFlags(GF_RUNNING | GF_TURN_DONE));
  // SetGameFlags replaces the whole set, which is why GF_RUNNING is gone again here.
  SetGameFlags(GF_TURN_DONE);
  EXPECT_FALSE(HasGameFlags(GF_RUNNING | GF_TURN_DONE));
  AddGameFlags(GF_RUNNING | GF_WHITE_TO_MOVE);
  EXPECT_TRUE(HasGameFlags(GF_RUNNING | GF_TURN_DONE));
  EXPECT_EQ(GetGameFlags(), GF_RUNNING | GF_TURN_DONE | GF_WHITE_TO_MOVE);
  // The mover is read from GF_WHITE_TO_MOVE alone: white when set, black when clear.
  EXPECT_EQ(MoverIndex(), WHITE);
  EXPECT_EQ(OpponentIndex(), BLACK);
  ClearGameFlags(GF_WHITE_TO_MOVE | GF_TURN_DONE);
  EXPECT_EQ(GetGameFlags(), GF_RUNNING);
  EXPECT_EQ(MoverIndex(), BLACK);
  EXPECT_EQ(OpponentIndex(), WHITE);
}

// One BeginTurn case. In each PlayerInfo the second value is lost and the third inHand, as the
// case names show.
struct BeginTurnCase {
  const char* name;
  uint32_t before;
  PlayerInfo white;
  PlayerInfo black;
  uint32_t after;
};

// BeginTurn flips the colour and sets the phase from the new mover's counters. It places if any
// pieces are in hand, else jumps at exactly six lost, else slides. The animating, removing and
// turn-done bits do not survive.
TEST_F(BoardTest, BeginTurnSwitchesTheMoverAndSetsItsPhase) {
  const uint32_t everything = GF_RUNNING | GF_ANIMATING | GF_PLACING | GF_REMOVING | GF_TURN_DONE;
  const BeginTurnCase cases[] = {
      {"new game: white places first",
       GF_RUNNING | GF_TURN_DONE,
       {0, 0, 9},
       {0, 0, 9},
       WHITE_PLACING},
      {"every other bit is cleared",
       everything | GF_WHITE_TO_MOVE,
       {0, 0, 2},
       {0, 0, 3},
       BLACK_PLACING},
      {"no pieces in hand: slide", GF_RUNNING | GF_TURN_DONE, {0, 2, 0}, {0, 0, 0}, WHITE_SLIDING},
      {"six lost: jump", GF_RUNNING | GF_TURN_DONE, {0, 6, 0}, {0, 0, 0}, WHITE_JUMPING},
      {"in hand beats six lost", GF_RUNNING | GF_TURN_DONE, {0, 6, 1}, {0, 0, 0}, WHITE_PLACING},
      {"seven lost does not jump", GF_RUNNING | GF_TURN_DONE, {0, 7, 0}, {0, 0, 0}, WHITE_SLIDING},
      {"black jumps", GF_RUNNING | GF_WHITE_TO_MOVE, {0, 6, 0}, {0, 6, 0}, GF_RUNNING | GF_JUMPING},
      {"from no game", 0, {0, 0, 9}, {0, 0, 9}, WHITE_PLACING},
  };
  // Both counters and the flags are set before each call because BeginTurn reads all of them.
  for (const BeginTurnCase& c : cases) {
    playerInfo[WHITE] = c.white;
    playerInfo[BLACK] = c.black;
    SetGameFlags(c.before);
    BeginTurn();
    EXPECT_EQ(GetGameFlags(), c.after) << c.name;
  }
}

TEST_F(BoardTest, UndoRecordStartsEmptyAndResets) {
  EXPECT_FALSE(UndoAvailable());
  // ResetGame leaves every point field at CENTRE. Changing from alone, even only its b, is enough
  // for UndoAvailable to answer true.
  UndoRecord.from = {3, HAND};
  EXPECT_TRUE(UndoAvailable());
  UndoRecord.from = {CENTRE, 0};
  EXPECT_TRUE(UndoAvailable());
  UndoRecord = {{0, 0}, {0, 3}, 1, {6, 6}};
  ResetUndo();
  // The record is read as seven consecutive int32 values: from, to, removes, removed. Field 4 is
  // removes, which resets to 0 while every coordinate resets to CENTRE.
  const int32_t* fields = &UndoRecord.from.a;
  for (int i = 0; i < 7; ++i) EXPECT_EQ(fields[i], i == 4 ? 0 : CENTRE) << "field " << i;
  EXPECT_FALSE(UndoAvailable());
}

// Fixture for SetMoveInField, which writes into the given board but updates the global playerInfo
// counters.
class SetMoveInFieldTest : public BoardTest {
 protected:
  // Takes a snapshot of the board and the counters, then runs the move. It checks that exactly one
  // error box appeared, owned by the main window, and that nothing else changed.
  void ExpectRefused(const Move& move, uint32_t flags) {
    SetGameFlags(flags);
    const Board board = gameBoard;
    const PlayerInfo white = playerInfo[WHITE];
    const PlayerInfo black = playerInfo[BLACK];
    headless::ClearMessageBoxes();
    headless::QueueAnswer(IDOK);  // the box is modal: answer it at once
    SetMoveInField(gameBoard, move);
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    const headless::MessageBoxRecord& box = headless::MessageBoxes()[0];
    EXPECT_EQ(box.text, u"Invalid Values in SetMoveInField-function");
    EXPECT_EQ(box.caption, u"Error");
    EXPECT_EQ(box.type, MB_OK);
    EXPECT_EQ(box.owner, mainWindow);
    // The board is compared byte for byte, so even a changed CELL_IN_ROW mark would fail.
    EXPECT_EQ(std::memcmp(&board, &gameBoard, sizeof board), 0);
    EXPECT_EQ(playerInfo[WHITE].inHand, white.inHand);
    EXPECT_EQ(playerInfo[BLACK].lost, black.lost);
  }
};

TEST_F(SetMoveInFieldTest, AnOffGridTargetIsReportedAndChangesNothing) {
  SetLivePosition({{{0, 0}}}, {{{6, 6}}}, WHITE_PLACING);
  // An off-grid target is refused in both the placing and the sliding phase.
  ExpectRefused({{0, 0}, {7, 0}, 0, {0, 0}}, WHITE_PLACING);
  ExpectRefused({{0, 0}, {7, 0}, 0, {0, 0}}, WHITE_SLIDING);
  ExpectRefused({{0, 0}, {-1, 3}, 0, {0, 0}}, WHITE_PLACING);
  ExpectRefused({{3, HAND}, {3, HAND}, 0, {0, 0}}, WHITE_PLACING);
}

TEST_F(SetMoveInFieldTest, AnOffGridRemovalIsReportedAndChangesNothing) {
  SetLivePosition({{{0, 0}}}, {{{6, 6}}}, WHITE_PLACING);
  // The removal point is checked only because removes is 1, and it is refused even though the
  // target is valid.
  ExpectRefused({{0, 0}, {3, 0}, 1, {3, HAND}}, WHITE_PLACING);
  ExpectRefused({{0, 0}, {3, 0}, 1, {-1, 0}}, WHITE_SLIDING);
}

TEST_F(SetMoveInFieldTest, APlacementIgnoresTheSourceAndUsesTheLiveCounters) {
  SetLivePosition({}, {}, BLACK_PLACING);
  Board copy = gameBoard;
  // The colour comes from BLACK_PLACING in the flags, and the source {3,HAND} is not read.
  SetMoveInField(copy, {{3, HAND}, {4, 4}, 0, {0, 0}});
  EXPECT_EQ(copy.cell[4][4], BLACK_PIECE);
  EXPECT_EQ(gameBoard.cell[4][4], EMPTY_POINT) << "only the copy holds the piece";
  EXPECT_EQ(playerInfo[BLACK].inHand, 8) << "the live counter drops even for a copy";
  EXPECT_EQ(playerInfo[WHITE].inHand, 9);

  playerInfo[BLACK].inHand = 9;  // the counts must add up again before a live move
  SetGameFlags(WHITE_PLACING);
  // A nonsense source is accepted for a placement and raises no box.
  SetMoveInField(gameBoard, {{-5, 99}, {0, 6}, 0, {0, 0}});
  EXPECT_EQ(gameBoard.cell[0][6], WHITE_PIECE);
  EXPECT_EQ(playerInfo[WHITE].inHand, 8);
  EXPECT_TRUE(headless::MessageBoxes().empty());
}

TEST_F(SetMoveInFieldTest, ASlideMovesThePieceAndDropsItsRowMark) {
  SetLivePosition({{{0, 0}, {3, 0}, {6, 0}}}, {{{6, 6}}}, WHITE_SLIDING);
  gameBoard.cell[0][0] |= CELL_IN_ROW;
  // The moved piece arrives without CELL_IN_ROW, and the source returns to EMPTY_POINT.
  SetMoveInField(gameBoard, {{0, 0}, {0, 3}, 0, {0, 0}});
  EXPECT_EQ(gameBoard.cell[0][0], EMPTY_POINT);
  EXPECT_EQ(gameBoard.cell[0][3], WHITE_PIECE);
  // The hand stays at six (nine less the three on the board): a slide does not touch it.
  EXPECT_EQ(playerInfo[WHITE].inHand, 6);
}

TEST_F(SetMoveInFieldTest, TheColourOfASlideComesFromTheSourceCell) {
  // Black's piece moves even while GameFlags names white: the cell decides.
  SetLivePosition({{{0, 0}}}, {{{6, 6}}}, WHITE_SLIDING);
  SetMoveInField(gameBoard, {{6, 6}, {6, 3}, 0, {0, 0}});
  EXPECT_EQ(gameBoard.cell[6][3], BLACK_PIECE);
  EXPECT_EQ(gameBoard.cell[6][6], EMPTY_POINT);
}

TEST_F(SetMoveInFieldTest, AnOffGridSourceIsIgnoredSilently) {
  SetLivePosition({{{0, 0}}}, {{{6, 6}}}, WHITE_SLIDING);
  const Board board = gameBoard;
  // Unlike an off-grid target, an off-grid source drops the whole move without a box, including
  // its removal of (6,6).
  SetMoveInField(gameBoard, {{3, HAND}, {0, 3}, 1, {6, 6}});
  EXPECT_EQ(std::memcmp(&board, &gameBoard, sizeof board), 0);
  EXPECT_EQ(playerInfo[BLACK].lost, 0);
  EXPECT_TRUE(headless::MessageBoxes().empty());
}

TEST_F(SetMoveInFieldTest, ARemovalEmptiesThePointAndCountsTheLoss) {
  SetLivePosition({{{0, 0}, {3, 0}}}, {{{6, 6}, {1, 1}}}, WHITE_PLACING);
  gameBoard.cell[6][6] |= CELL_IN_ROW;
  // The removal clears the marked black piece to a plain EMPTY_POINT and adds one to black's lost.
  // The placement takes white's hand from 7 to 6.
  SetMoveInField(gameBoard, {{0, 0}, {6, 0}, 1, {6, 6}});
  EXPECT_EQ(gameBoard.cell[6][0], WHITE_PIECE);
  EXPECT_EQ(gameBoard.cell[6][6], EMPTY_POINT);
  EXPECT_EQ(playerInfo[BLACK].lost, 1);
  EXPECT_EQ(playerInfo[WHITE].inHand, 6);
  EXPECT_TRUE(PieceCountsConsistent(gameBoard));
}

TEST_F(BoardTest, PieceCountsConsistentSeesEveryKindOfMismatch) {
  // The second value for black is its lost count, so one black piece plus two lost plus its hand
  // must come to the total.
  SetLivePosition({{{0, 0}, {3, 0}}}, {{{6, 6}}, 2}, BLACK_SLIDING);
  EXPECT_TRUE(PieceCountsConsistent(gameBoard));
  // A piece carrying CELL_IN_ROW is still counted as a black piece.
  gameBoard.cell[1][1] = BLACK_PIECE | CELL_IN_ROW;
  EXPECT_FALSE(PieceCountsConsistent(gameBoard)) << "a piece too many";
  gameBoard.cell[1][1] = EMPTY_POINT;
  playerInfo[WHITE].inHand -= 1;
  EXPECT_FALSE(PieceCountsConsistent(gameBoard)) << "a piece lost from the hand";
  playerInfo[WHITE].inHand += 1;
  playerInfo[BLACK].lost += 1;
  EXPECT_FALSE(PieceCountsConsistent(gameBoard)) << "a loss counted twice";
}

}  // namespace
