// Reading positions from text for the engine tool: what is accepted, and a clear reason for
// everything that is not.
#include "tools/engine/position.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/game/test_position.h"

namespace {

// The cells of a board as the tool reads them, in index order a*7+b.
std::string Cells(const Board& board) {
  // Value i lands at row i / BOARD_SIZE and column i % BOARD_SIZE; with 7 per row, i = 8 is
  // cell[1][1] and i = 48 is cell[6][6].
  std::string text = "cells=";
  for (int i = 0; i < BOARD_SIZE * BOARD_SIZE; ++i) {
    // A comma goes only between values, never after the last, so the "48 cells" case can drop the
    // final value by cutting at the last comma.
    if (i > 0) text += ',';
    text += std::to_string(board.cell[i / BOARD_SIZE][i % BOARD_SIZE]);
  }
  return text;
}

Board EmptyBoard() {
  // Copies the live board after an empty position is set, so cells that are not points and empty
  // points keep the codes the game itself gives them.
  SetLivePosition({}, {}, 0);
  return gameBoard;
}

// White on (0,0) and (0,3) with seven in hand, black with nine, white to place.
std::string ExampleLine() {
  Board board = EmptyBoard();
  board.cell[0][0] = WHITE_PIECE;
  board.cell[0][3] = WHITE_PIECE;
  // White's counts add up: 2 on the board + 0 lost + 7 in hand = 9, the total the "counts do not
  // add up" case breaks with 8 in hand.
  return Cells(board) + " flags=13 white=0,0,7 black=1,0,9";
}

TEST(ParsePosition, ReadsEveryField) {
  Position p;
  std::string error;
  // ASSERT stops the test on a refused line, so the field checks below never read an unfilled
  // Position.
  ASSERT_TRUE(ParsePosition(ExampleLine(), p, error)) << error;
  EXPECT_EQ(p.board.cell[0][0], WHITE_PIECE);
  EXPECT_EQ(p.board.cell[0][3], WHITE_PIECE);
  EXPECT_EQ(p.board.cell[0][6], EMPTY_POINT);
  EXPECT_EQ(p.board.cell[1][0], 0);
  EXPECT_EQ(p.flags, WHITE_PLACING);
  EXPECT_EQ(p.players[WHITE].isComputer, 0);
  EXPECT_EQ(p.players[WHITE].inHand, 7);
  EXPECT_EQ(p.players[BLACK].isComputer, 1);
  EXPECT_EQ(p.players[BLACK].inHand, 9);
}

TEST(ParsePosition, TakesTheFieldsInAnyOrderWithAnySpacing) {
  Position p;
  std::string error;
  std::string line = ExampleLine();
  size_t flags = line.find(" flags=");
  // Puts the cells field last, with a leading tab, double spaces and a trailing carriage return,
  // so fields are expected to be found by name and split on any of these blanks.
  std::string reordered = "\t black=1,0,9  white=0,0,7 flags=13 " + line.substr(0, flags) + " \r";
  ASSERT_TRUE(ParsePosition(reordered, p, error)) << error;
  EXPECT_EQ(p.board.cell[0][3], WHITE_PIECE);
}

TEST(ParsePosition, InstallMakesItTheLiveState) {
  Position p;
  std::string error;
  ASSERT_TRUE(ParsePosition(ExampleLine(), p, error)) << error;
  // Resetting first makes the checks below see only what InstallPosition wrote.
  ResetGame();
  InstallPosition(p);
  EXPECT_EQ(CellAt(0, 3), WHITE_PIECE);
  EXPECT_EQ(GetGameFlags(), WHITE_PLACING);
  EXPECT_EQ(playerInfo[WHITE].inHand, 7);
  EXPECT_EQ(playerInfo[BLACK].isComputer, 1);
}

struct BadLine {
  const char* name;
  std::string line;
  // Matched as a substring of the error (see the find below), so the message may say more around
  // it.
  const char* reason;  // part of the error message
};

// Only the first occurrence is replaced; when `from` is absent the line comes back unchanged,
// still parses, and its case fails on EXPECT_FALSE.
std::string Replace(std::string line, const std::string& from, const std::string& to) {
  size_t at = line.find(from);
  if (at != std::string::npos) line.replace(at, from.size(), to);
  return line;
}

TEST(ParsePosition, RefusesWithAReason) {
  const std::string good = ExampleLine();
  // Splits at the first blank: `cells` is the whole "cells=..." token, and `rest` keeps its
  // leading space, so joining them again needs no separator.
  const std::string cells = good.substr(0, good.find(' '));
  const std::string rest = good.substr(good.find(' '));
  const BadLine cases[] = {
      {"empty line", "", "missing cells="},
      {"garbage", "hello world", "unknown field 'hello'"},
      {"no value", "cells", "unknown field 'cells'"},
      {"48 cells", cells.substr(0, cells.rfind(',')) + rest, "needs 49 values, found 48"},
      {"50 cells", cells + ",0" + rest, "needs 49 values, found 50"},
      {"empty cell", Replace(good, "cells=7,", "cells=,"), "cell 0 (a=0, b=0): '' is not a number"},
      {"negative cell", Replace(good, "cells=7,", "cells=-7,"), "'-7' is not a number"},
      {"huge cell", Replace(good, "cells=7,", "cells=99999999999999999999999,"),
       "is not a number from 0 to 4294967295"},
      {"not a cell value", Replace(good, "cells=7,", "cells=5,"), "5 is not a valid cell there"},
      {"marked empty point", Replace(good, "cells=7,", "cells=9,"), "9 is not a valid cell there"},
      {"piece off the points", Replace(good, "cells=7,0,", "cells=7,3,"),
       "cell 1 (a=0, b=1): 3 is not a valid cell there (not a point: only 0)"},
      {"flags not a number", Replace(good, "flags=13", "flags=0x0d"),
       "flags='0x0d' is not a number"},
      {"unknown flag bit", Replace(good, "flags=13", "flags=45"), "has bits that are no game flag"},
      {"placing and jumping", Replace(good, "flags=13", "flags=29"),
       "sets placing and jumping together"},
      {"flags too big", Replace(good, "flags=13", "flags=4294967296"), "not a number from 0"},
      {"two player values", Replace(good, "white=0,0,7", "white=0,7"),
       "white= needs isComputer,lost,inHand, found 2 values"},
      {"isComputer 2", Replace(good, "black=1,0,9", "black=2,0,9"),
       "black isComputer '2' is not a number from 0 to 1"},
      {"eight lost", Replace(good, "black=1,0,9", "black=1,8,9"), "black lost '8'"},
      {"ten in hand", Replace(good, "black=1,0,9", "black=1,0,10"), "black inHand '10'"},
      {"counts do not add up", Replace(good, "white=0,0,7", "white=0,0,8"),
       "white: 2 on the board + lost 0 + inHand 8 = 10, not 9"},
      {"field twice", good + " flags=13", "flags= given twice"},
      {"field missing", Replace(good, " black=1,0,9", ""), "missing black="},
  };
  // Each case gets a fresh Position and error, so no message carries over from the case before.
  for (const BadLine& c : cases) {
    Position p;
    std::string error;
    EXPECT_FALSE(ParsePosition(c.line, p, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

TEST(ParsePosition, NeverFailsOnArbitraryBytes) {
  std::string line;
  // A fixed seed makes the 2000 lines the same on every run; the test asks only that parsing
  // returns and that every refusal has a reason.
  uint32_t x = 12345;
  for (int round = 0; round < 2000; ++round) {
    line.clear();
    // The length, 0 to 299, comes from the state left by the previous round.
    int length = static_cast<int>(x % 300);
    for (int i = 0; i < length; ++i) {
      x = x * 1103515245 + 12345;
      // The literal holds 40 characters before its terminator, so % 40 picks any of them and never
      // the terminating zero.
      const char alphabet[] = "cells=flagswhiteblack0123456789,, =\t-+x\xff";
      // About one character in seven is a raw byte from the state instead, which may be any value,
      // zero included.
      line += (x >> 8) % 7 == 0 ? static_cast<char>(x >> 16) : alphabet[(x >> 16) % 40];
    }
    Position p;
    std::string error;
    if (!ParsePosition(line, p, error)) {
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
