// The position evaluation: line scores, double chances, open twos, threats and their
// adjustments, always from the mover's side.
#include "ai/evaluate.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <ostream>
#include <string>

#include "game/rules.h"
#include "tests/game/test_position.h"

namespace {

// One Evaluate case: both sides are laid out with SetLivePosition under the given flags, and
// expected is the whole score seen from the side to move. rowMarks lets a case put a piece in a
// row, so the opponent-mill branch can be reached without building a closed row around that piece.
struct EvaluateCase {
  const char* name;
  SideSetup white;
  SideSetup black;
  uint32_t flags;
  int32_t expected;
  std::vector<GridPoint> rowMarks;  // CELL_IN_ROW set by hand, without a closed row
};

// Failures name the case rather than dump its bytes.
void PrintTo(const EvaluateCase& c, std::ostream* os) {
  *os << c.name;
}

// Moving cases use the sliding flags. The jumping cases name WHITE_JUMPING themselves, because a
// side with six lost can close any gap.
constexpr uint32_t WHITE_MOVING = WHITE_SLIDING;
constexpr uint32_t BLACK_MOVING = BLACK_SLIDING;

// A side still placing: every piece not on the board is in hand.
SideSetup Placing(std::vector<GridPoint> pieces) {
  return {pieces, 0};
}

class EvaluateTest : public ::testing::TestWithParam<EvaluateCase> {};

// The row marks are ORed in after SetLivePosition has built the board, so the setup cannot
// overwrite them. Evaluate then reads the live flags and players to find the mover.
TEST_P(EvaluateTest, Scores) {
  const EvaluateCase& c = GetParam();
  SetLivePosition(c.white, c.black, c.flags);
  for (GridPoint p : c.rowMarks) gameBoard.cell[p.a][p.b] |= CELL_IN_ROW;
  EXPECT_EQ(Evaluate(gameBoard), c.expected);
}

// Each expected value adds the line scores and then the threat adjustments. In "two own threats",
// the column (0,0),(0,3),(0,6) and the row (0,0),(3,0),(6,0) are each an open two, 200 + 200. Two
// mover threats add 600, and a threat with none against it adds 100, 1100 in all. When both sides
// have threats the adjustment is -500 instead. A double chance counts only while that side has at
// least two pieces in hand.
const EvaluateCase cases[] = {
    {"empty board, white to move", Placing({}), Placing({}), WHITE_PLACING, 0, {}},
    {"empty board, black to move", Placing({}), Placing({}), BLACK_PLACING, 0, {}},
    // Open two of the mover while placing: +200 and one threat, +100.
    {"own open two", Placing({{0, 0}, {0, 3}}), Placing({}), WHITE_PLACING, 300, {}},
    {"opponent open two", Placing({}), Placing({{0, 0}, {0, 3}}), WHITE_PLACING, -400, {}},
    // (0,0) would make two open twos at once: the column through it scores it.
    {"double chance", Placing({{0, 6}, {3, 0}}), Placing({}), WHITE_PLACING, 300, {}},
    {"double chance needs two in hand",
     {{{0, 6}, {3, 0}}, 0, 1},
     Placing({}),
     WHITE_PLACING,
     0,
     {}},
    {"double chance at both gaps",
     Placing({{0, 3}, {3, 0}, {3, 6}}),
     Placing({}),
     WHITE_PLACING,
     600,
     {}},
    {"opponent double chance", Placing({}), Placing({{0, 6}, {3, 0}}), WHITE_PLACING, -300, {}},
    {"moving: opponent two, gap untouched",
     Moving({{6, 6}}),
     Moving({{0, 0}, {0, 3}}),
     WHITE_MOVING,
     0,
     {}},
    {"moving: opponent two, piece next to the gap",
     Moving({{6, 6}}),
     Moving({{0, 0}, {0, 3}, {3, 6}}),
     WHITE_MOVING,
     -400,
     {}},
    {"moving: that piece stands in a row",
     Moving({{6, 6}}),
     Moving({{0, 0}, {0, 3}, {3, 6}}),
     WHITE_MOVING,
     -600,
     {{3, 6}}},
    // The gap of a row is reached from above or below, not along the row.
    {"moving: row gap reached from below",
     Moving({{6, 6}}),
     Moving({{0, 0}, {6, 0}, {3, 1}}),
     WHITE_MOVING,
     -400,
     {}},
    {"moving: column gap, the pieces above and below do not count",
     Moving({{6, 6}}),
     Moving({{0, 0}, {0, 6}}),
     WHITE_MOVING,
     0,
     {}},
    {"moving: own two, piece next to the gap",
     Moving({{0, 0}, {0, 3}, {3, 6}}),
     Moving({{6, 6}}),
     WHITE_MOVING,
     300,
     {}},
    {"moving: own two, that piece in a row counts the same",
     Moving({{0, 0}, {0, 3}, {3, 6}}),
     Moving({{6, 6}}),
     WHITE_MOVING,
     300,
     {{3, 6}}},
    {"moving: own two, gap untouched",
     Moving({{0, 0}, {0, 3}}),
     Moving({{6, 6}}),
     WHITE_MOVING,
     0,
     {}},
    {"jumping: own two always closable",
     Moving({{0, 0}, {0, 3}, {6, 6}}, 6),
     Moving({{4, 4}}),
     WHITE_JUMPING,
     300,
     {}},
    // Three pieces left and an opponent threat: the position is as good as lost.
    {"mover with six lost facing a threat",
     Moving({{6, 0}, {4, 4}, {1, 5}}, 6),
     Placing({{0, 0}, {0, 3}}),
     WHITE_JUMPING,
     -400 - WIN_SCORE,
     {}},
    {"mover with five lost facing a threat",
     Moving({{6, 0}, {4, 4}, {1, 5}}, 5),
     Placing({{0, 0}, {0, 3}}),
     WHITE_MOVING,
     -400,
     {}},
    {"two own threats",
     Placing({{0, 0}, {0, 3}, {3, 0}}),
     Placing({}),
     WHITE_PLACING,
     200 + 200 + 600 + 100,
     {}},
    {"threats on both sides",
     Placing({{0, 0}, {0, 3}}),
     Placing({{6, 0}, {6, 3}}),
     WHITE_PLACING,
     200 - 400 - 500,
     {}},
    {"two opponent threats",
     Placing({}),
     Placing({{0, 0}, {0, 3}, {3, 0}}),
     WHITE_PLACING,
     -400 - 400 - 100,
     {}},
    {"own closed row, placing",
     Placing({{0, 0}, {0, 3}, {0, 6}}),
     Placing({}),
     WHITE_PLACING,
     50,
     {}},
    {"opponent closed row, placing",
     Placing({{0, 0}, {0, 3}, {0, 6}}),
     Placing({}),
     BLACK_PLACING,
     -100,
     {}},
    {"own closed row, moving",
     Moving({{0, 0}, {0, 3}, {0, 6}}),
     Moving({{4, 4}}),
     WHITE_MOVING,
     50,
     {}},
    {"opponent closed row, moving",
     Moving({{0, 0}, {0, 3}, {0, 6}}),
     Moving({{4, 4}}),
     BLACK_MOVING,
     -100,
     {}},
    {"mixed line scores nothing",
     Placing({{0, 0}, {0, 3}}),
     Placing({{0, 6}}),
     WHITE_PLACING,
     0,
     {}},
};

// gtest parameter names may hold only letters, digits and underscores, so every other character of
// a case name becomes '_'. For example, "empty board, white to move" gives
// empty_board__white_to_move. Two names that differ only in such characters would collide.
INSTANTIATE_TEST_SUITE_P(Positions, EvaluateTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<EvaluateCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// Evaluate must only read. The board bytes, the game flags and both players' info are compared
// whole with their values from before the call.
TEST(EvaluateState, ChangesNeitherTheBoardNorTheLiveState) {
  SetLivePosition(Placing({{0, 0}, {0, 3}, {3, 0}}), Placing({{6, 0}, {6, 3}}), WHITE_PLACING);
  // All marking happens before the snapshot, so only a change made by Evaluate itself would fail
  // the comparisons.
  MarkClosedRows(gameBoard, {0, 0});
  gameBoard.cell[6][3] |= CELL_IN_ROW;  // marks are read as they are, never recomputed
  const Board board = gameBoard;
  const PlayerInfo white = playerInfo[WHITE];
  const PlayerInfo black = playerInfo[BLACK];
  Evaluate(gameBoard);
  EXPECT_EQ(std::memcmp(&board, &gameBoard, sizeof board), 0);
  EXPECT_EQ(GetGameFlags(), WHITE_PLACING);
  EXPECT_EQ(std::memcmp(&white, &playerInfo[WHITE], sizeof white), 0);
  EXPECT_EQ(std::memcmp(&black, &playerInfo[BLACK], sizeof black), 0);
}

// colour is the cell bit of the side tested: CELL_WHITE for white and 0 for black. at is the empty
// point the piece would go on.
struct CrossingCase {
  const char* name;
  std::vector<GridPoint> white;
  std::vector<GridPoint> black;
  GridPoint at;
  int32_t colour;
  bool expected;
};

// The cases show that only the row through at counts (the points sharing its second coordinate),
// including one half of the middle row, and that at must be a board point. With a white piece at
// (3,0), the row (0,0),(3,0),(6,0) has one white piece and one further gap, so (0,0) gives true. A
// black piece at (6,0) fills that gap and gives false.
TEST(MakesCrossingTwo, NeedsOnePieceOfTheColourAndOneGapInTheRow) {
  const CrossingCase cases[] = {
      {"piece and gap", {{3, 0}}, {}, {0, 0}, CELL_WHITE, true},
      {"piece of the other colour", {{3, 0}}, {}, {0, 0}, 0, false},
      {"no gap", {{3, 0}}, {{6, 0}}, {0, 0}, CELL_WHITE, false},
      {"two pieces", {{3, 0}, {6, 0}}, {}, {0, 0}, CELL_WHITE, false},
      {"empty row", {}, {}, {0, 0}, CELL_WHITE, false},
      {"from the middle of the row", {{6, 0}}, {}, {3, 0}, CELL_WHITE, true},
      {"from the right end", {}, {{0, 0}}, {6, 0}, 0, true},
      {"middle row, left half", {{0, 3}}, {}, {2, 3}, CELL_WHITE, true},
      {"middle row, right half", {{5, 3}}, {}, {4, 3}, CELL_WHITE, true},
      {"the other half does not count", {{4, 3}, {5, 3}}, {}, {2, 3}, CELL_WHITE, false},
      {"a column does not count", {{0, 3}}, {}, {0, 0}, CELL_WHITE, false},
      {"no point", {{3, 0}}, {}, {1, 0}, CELL_WHITE, false},
  };
  for (const CrossingCase& c : cases) {
    // Each case rebuilds the live position, so no pieces from an earlier case remain. The braces
    // wrap each vector into a SideSetup.
    SetLivePosition({c.white}, {c.black}, WHITE_PLACING);
    EXPECT_EQ(MakesCrossingTwo(gameBoard, c.at.a, c.at.b, c.colour), c.expected) << c.name;
  }
}

// Both flags are set true first, so the check shows that a line with nothing to score still clears
// them. The agreement test reads these flags after every line, so each call must reset them.
TEST(ScoreLine, ClearsTheLineFlagsFirst) {
  SetLivePosition(Placing({}), Placing({}), WHITE_PLACING);
  moverCanClose = true;
  opponentCanClose = true;
  const GridPoint empties[3] = {{0, 0}, {0, 3}, {0, 6}};
  EXPECT_EQ(ScoreLine(gameBoard, empties, 0, 0, 3, true), 0);
  EXPECT_FALSE(moverCanClose);
  EXPECT_FALSE(opponentCanClose);
}

// ScoreLine gets only the gaps and the own, opponent and empty counts, not the line's pieces. The
// mover's column at a = 0 has its gap at (0,6) and, while placing, can always be closed: +200 and
// moverCanClose. The opponent's gap at (6,6) gives -400 and opponentCanClose, and each call clears
// the other flag.
TEST(ScoreLine, SetsTheSideThatCanClose) {
  SetLivePosition(Placing({{0, 0}, {0, 3}}), Placing({{6, 0}, {6, 3}}), WHITE_PLACING);
  const GridPoint ownGap[1] = {{0, 6}};
  EXPECT_EQ(ScoreLine(gameBoard, ownGap, 2, 0, 1, true), 200);
  EXPECT_TRUE(moverCanClose);
  EXPECT_FALSE(opponentCanClose);
  const GridPoint opponentGap[1] = {{6, 6}};
  EXPECT_EQ(ScoreLine(gameBoard, opponentGap, 0, 2, 1, true), -400);
  EXPECT_FALSE(moverCanClose);
  EXPECT_TRUE(opponentCanClose);
}

// This column has one own piece at (0,6) and gaps at (0,0) and (0,3). Placing at (0,0) makes the
// row (0,0),(3,0),(6,0) an open two, so the line scores +300. Passed as a row, the same data
// scores nothing.
TEST(ScoreLine, DoubleChancesCountOnColumnsOnly) {
  SetLivePosition(Placing({{0, 6}, {3, 0}}), Placing({}), WHITE_PLACING);
  const GridPoint column[2] = {{0, 0}, {0, 3}};
  EXPECT_EQ(ScoreLine(gameBoard, column, 1, 0, 2, true), 300);
  EXPECT_EQ(ScoreLine(gameBoard, column, 1, 0, 2, false), 0);
}

}  // namespace
