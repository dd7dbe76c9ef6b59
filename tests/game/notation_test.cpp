// The common notation: every point's name both ways, moves written and read, and the texts
// the reader refuses.
#include "game/notation.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/board.h"

namespace {

// One point and its name, checked in both directions.
struct PointCase {
  GridPoint point;
  const char* name;
};

// Lets googletest name each parameter by its text instead of by raw bytes.
void PrintTo(const PointCase& c, std::ostream* os) {
  *os << c.name;
}

// Row 1 is the bottom of the drawn board, where b = 6; row 7 the top, where b = 0.
const PointCase POINTS[] = {
    {{0, 0}, "a7"}, {{0, 3}, "a4"}, {{0, 6}, "a1"}, {{1, 1}, "b6"}, {{1, 3}, "b4"}, {{1, 5}, "b2"},
    {{2, 2}, "c5"}, {{2, 3}, "c4"}, {{2, 4}, "c3"}, {{3, 0}, "d7"}, {{3, 1}, "d6"}, {{3, 2}, "d5"},
    {{3, 4}, "d3"}, {{3, 5}, "d2"}, {{3, 6}, "d1"}, {{4, 2}, "e5"}, {{4, 3}, "e4"}, {{4, 4}, "e3"},
    {{5, 1}, "f6"}, {{5, 3}, "f4"}, {{5, 5}, "f2"}, {{6, 0}, "g7"}, {{6, 3}, "g4"}, {{6, 6}, "g1"},
};

class PointNameTest : public testing::TestWithParam<PointCase> {};

TEST_P(PointNameTest, WritesAndReadsTheName) {
  const PointCase c = GetParam();
  EXPECT_EQ(PointName(c.point), c.name);
  // The output starts away from every point, so a ReadPoint that reports success without writing
  // would fail.
  GridPoint read{-1, -1};
  std::string error;
  ASSERT_TRUE(ReadPoint(c.name, read, error)) << error;
  EXPECT_EQ(read.a, c.point.a);
  EXPECT_EQ(read.b, c.point.b);
}

INSTANTIATE_TEST_SUITE_P(AllPoints, PointNameTest, testing::ValuesIn(POINTS));

// Names are tried on a grid widened by one on every side: only the points get a non-empty name.
TEST(PointName, EveryPointHasOneNameAndNothingElseHasOne) {
  int named = 0;
  for (int a = -1; a <= BOARD_SIZE; ++a)
    for (int b = -1; b <= BOARD_SIZE; ++b) {
      const std::string name = PointName({a, b});
      EXPECT_EQ(!name.empty(), IsPoint(a, b)) << a << "," << b;
      named += !name.empty();
    }
  EXPECT_EQ(named, POINT_COUNT);
  EXPECT_EQ(PointName({HAND, HAND}), "");
}

// A move text and how it reads back. For a placement, from equals to, and only the target is
// written.
struct MoveCase {
  const char* text;
  bool placement;
  Move move;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.text;
}

// The forms are "to" for a placement and "from-to" otherwise, each with an optional "x" and a
// removed point. A jump is written like a slide, since the text does not check adjacency.
const MoveCase MOVES[] = {
    {"d6", true, {{3, 1}, {3, 1}, 0, {0, 0}}},
    {"a1", true, {{0, 6}, {0, 6}, 0, {0, 0}}},
    {"f2-f4", false, {{5, 5}, {5, 3}, 0, {0, 0}}},
    {"f2-f4xd5", false, {{5, 5}, {5, 3}, 1, {3, 2}}},
    {"d6xb4", true, {{3, 1}, {3, 1}, 1, {1, 3}}},
    {"a7-g1", false, {{0, 0}, {6, 6}, 0, {0, 0}}},  // a jump
    {"g7-g4xa7", false, {{6, 0}, {6, 3}, 1, {0, 0}}},
};

class MoveTextTest : public testing::TestWithParam<MoveCase> {};

TEST_P(MoveTextTest, WritesAndReadsTheMove) {
  const MoveCase c = GetParam();
  EXPECT_EQ(MoveText(c.move, c.placement), c.text);
  ReadMove read{};
  std::string error;
  ASSERT_TRUE(ReadMoveText(c.text, read, error)) << error;
  EXPECT_EQ(read.placement, c.placement);
  EXPECT_EQ(read.move.from.a, c.move.from.a);
  EXPECT_EQ(read.move.from.b, c.move.from.b);
  EXPECT_EQ(read.move.to.a, c.move.to.a);
  EXPECT_EQ(read.move.to.b, c.move.to.b);
  EXPECT_EQ(read.move.removes, c.move.removes);
  // removed is compared only when removes is set.
  if (c.move.removes) {
    EXPECT_EQ(read.move.removed.a, c.move.removed.a);
    EXPECT_EQ(read.move.removed.b, c.move.removed.b);
  }
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveTextTest, testing::ValuesIn(MOVES));

struct RefusedCase {
  const char* text;
  const char* reason;  // a part of the message
};

// The text as a test's name shows it: quoted, its blanks and bytes outside ASCII as codes.
void PrintTo(const RefusedCase& c, std::ostream* os) {
  static const char HEX[] = "0123456789abcdef";
  *os << '\'';
  for (const char* t = c.text; *t != '\0'; ++t) {
    auto u = static_cast<unsigned char>(*t);
    // Printable ASCII other than space and the quote is kept as it is, and everything else becomes
    // \xNN, so "d6\n" is shown as 'd6\x0a'.
    if (u > ' ' && u < 0x7F && u != '\'') {
      *os << *t;
    } else {
      *os << "\\x" << HEX[u >> 4] << HEX[u & 15];
    }
  }
  *os << '\'';
}

// The reasons separate a malformed name ("is not a point name") from a well-formed name with no
// point behind it ("is not a point of the board"), such as the centre d4.
const RefusedCase REFUSED[] = {
    {"", "names no move"},
    {"d4", "\"d4\" is not a point of the board"},  // the centre
    {"b7", "\"b7\" is not a point of the board"},
    {"h1", "is not a point name"},
    {"a0", "is not a point name"},
    {"a8", "is not a point name"},
    {"A1", "is not a point name"},
    {"d6 ", "is not a point name"},
    {" d6", "is not a point name"},
    {"d66", "is not a point name"},
    {"f2-", "is not a point name"},
    {"-f4", "is not a point name"},
    {"f2-f4-f6", "is not a point name"},
    {"f2-f2", "two different points"},
    {"d6x", "needs a point after x"},
    {"xd6", "names no move"},
    {"d6xd6", "cannot remove itself"},
    {"d6xb4xb6", "is not a point name"},
    {"f2-f4xd4", "is not a point of the board"},
    {"d6\n", "\\x0a"},
};

class RefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTest, IsRefusedWithAReason) {
  const RefusedCase c = GetParam();
  ReadMove read{};
  // to is preset to HAND so any write by a refused read would show.
  read.move.to = {HAND, HAND};
  std::string error;
  EXPECT_FALSE(ReadMoveText(c.text, read, error));
  EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  EXPECT_EQ(read.move.to.a, HAND) << "a refused text leaves the result alone";
}

INSTANTIATE_TEST_SUITE_P(Texts, RefusedTest, testing::ValuesIn(REFUSED));

TEST(ReadPoint, RefusesAndLeavesThePointAlone) {
  GridPoint p{HAND, HAND};
  std::string error;
  // e6 is a well-formed name but no point, so it gets the board message rather than the syntax
  // one.
  EXPECT_FALSE(ReadPoint("e6", p, error));
  EXPECT_EQ(p.a, HAND);
  EXPECT_NE(error.find("not a point of the board"), std::string::npos);
}

}  // namespace
