// The deeper search: tactics it must see, a position met again scored as a draw, the same
// answer for the same search whether run whole or in slices, and a lost or finished game.
#include "ai/deep.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "ai/deepeval.h"
#include "tests/ai/deep_position.h"

namespace {

struct TacticCase {
  const char* what;
  const char* white;
  const char* black;
  int whiteHand;
  int blackHand;
  const char* expected;  // white's move, without its removal
  const char* removals;  // the removals that will do; "" for any
};

void PrintTo(const TacticCase& c, std::ostream* os) {
  *os << c.what;
}

class DeepTacticTest : public testing::TestWithParam<std::tuple<TacticCase, int>> {};

// The turn text up to the removal.
std::string MovePart(const std::string& text) {
  return text.substr(0, text.find('x'));
}

TEST_P(DeepTacticTest, FindsTheTurn) {
  const auto& [c, depth] = GetParam();
  const DeepPos pos = MakePos(c.white, c.black, WHITE, c.whiteHand, c.blackHand);
  const DeepResult r = DeepSearchDepth(pos, depth);
  ASSERT_TRUE(r.found);
  const std::string text = TurnText(r.turn);
  EXPECT_EQ(MovePart(text), c.expected) << text;
  const size_t x = text.find('x');
  if (*c.removals != 0) {
    ASSERT_NE(x, std::string::npos) << text;
    EXPECT_NE(std::string(c.removals).find(text.substr(x + 1)), std::string::npos) << text;
  }
}

const TacticCase TACTICS[] = {
    {"closes a row by sliding", "a7 g7 d6 b4 e3", "a4 c5 e4 f2 b2 d3", 0, 0, "d6-d7", ""},
    {"closes a row while placing", "a7 d7 b4", "g4 f4 d1", 5, 6, "g7", ""},
    {"blocks the opponent's row while placing", "a7 e3", "g7 g4 f6", 7, 6, "g1", ""},
    {"takes a piece of the opponent's row about to close", "a7 d7 g4 b6", "c5 c4 d3 a1", 0, 0,
     "g4-g7", "c5 c4"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DeepTacticTest,
                         testing::Combine(testing::ValuesIn(TACTICS), testing::Values(2, 6)));

TEST(DeepSearch, AWinIsScoredAsOne) {
  // Black has three pieces; white closes a row and takes one: two left, white wins.
  const DeepPos pos = MakePos("a7 d7 g4 b6 d6", "a1 d1 f2", WHITE);
  const DeepResult r = DeepSearchDepth(pos, 4);
  ASSERT_TRUE(r.found);
  EXPECT_GT(r.score, DEEP_WIN_BOUND);
  EXPECT_EQ(MovePart(TurnText(r.turn)), "g4-g7");
}

TEST(DeepSearch, AMoverWithoutATurnHasNone) {
  // White's three corner pieces are shut in by black.
  const DeepPos pos = MakePos("a7 a1 g1 d2", "d7 a4 g4 d1 b2 f2 d3", WHITE);
  EXPECT_TRUE(DeepMoverLost(pos));
  const DeepResult r = DeepSearchDepth(pos, 3);
  EXPECT_FALSE(r.found);
  EXPECT_LT(r.score, -DEEP_WIN_BOUND);
}

TEST(DeepSearch, APositionMetAgainIsADraw) {
  // White is a piece down; sliding d6 back to d7 returns to a position of the game.
  const DeepPos before = MakePos("d7 b4 e3 f2", "a1 d1 c5 e5 g4", WHITE);
  const DeepPos now = MakePos("d6 b4 e3 f2", "a1 d1 c5 e5 g4", WHITE);
  static DeepTurn turns[MAX_TURNS];
  static int32_t scores[MAX_TURNS];
  // Without the history no turn is a draw.
  int n = DeepScoreTurns(now, 1, turns, scores);
  ASSERT_GT(n, 1);
  for (int i = 0; i < n; ++i) EXPECT_LT(scores[i], 0) << TurnText(turns[i]);
  // The position after d6-d7 with black to move, as the game met it.
  DeepPos met = before;
  met.side = BLACK;
  met.key = DeepKey(met);
  const uint64_t history[] = {met.key};
  n = DeepScoreTurns(now, 1, turns, scores, history, 1);
  bool seen = false;
  for (int i = 0; i < n; ++i) {
    if (TurnText(turns[i]) == "d6-d7") {
      EXPECT_EQ(scores[i], 0);
      seen = true;
    } else {
      EXPECT_LT(scores[i], 0) << TurnText(turns[i]);
    }
  }
  EXPECT_TRUE(seen);
  // A side behind takes the draw.
  const DeepResult r = DeepSearchDepth(now, 1, history, 1);
  EXPECT_EQ(TurnText(r.turn), "d6-d7");
  EXPECT_EQ(r.score, 0);
}

struct SliceCase {
  const char* white;
  const char* black;
  int whiteHand;
  int blackHand;
  int side;
  int depth;
};

// The position as a test's name shows it: each side's points, the mover and the depth.
void PrintTo(const SliceCase& c, std::ostream* os) {
  auto points = [os](const char* text) {
    for (const char* t = text; *t != '\0'; ++t) *os << (*t == ' ' ? '_' : *t);
  };
  *os << "white_";
  points(c.white);
  *os << "_black_";
  points(c.black);
  *os << (c.side == WHITE ? "_white" : "_black") << "_to_move_depth_" << c.depth;
}

const SliceCase SLICES[] = {
    {"", "", 9, 9, WHITE, 7},
    {"a7 d7 a4 b6 f2 e3", "g4 f4 d1 d2 b4 c3", 3, 3, WHITE, 7},
    {"a7 d7 b6 c4 e3 f2 g4", "g7 d6 b4 c3 d2 e5 a1", 0, 0, WHITE, 8},
    {"a7 e3 f6", "g7 d6 b4 c3 d2 a1", 0, 0, WHITE, 5},
    {"a7 d7 b6 c4 e3 f2 g4", "g7 d6 b4 c3 d2 e5 a1", 0, 0, BLACK, 8},
};

class DeepSliceTest : public testing::TestWithParam<std::tuple<SliceCase, uint64_t>> {};

TEST_P(DeepSliceTest, SlicesChooseAsOneWholeSearch) {
  const auto& [c, budget] = GetParam();
  const DeepPos pos = MakePos(c.white, c.black, c.side, c.whiteHand, c.blackHand);
  const DeepResult whole = DeepSearchDepth(pos, c.depth);
  auto search = std::make_unique<DeepSearch>();
  DeepStart(*search, pos, {c.depth, 0, 0}, nullptr, 0);
  int steps = 1;
  while (!DeepStep(*search, budget)) ++steps;
  const DeepResult sliced = DeepBest(*search);
  EXPECT_EQ(TurnText(sliced.turn), TurnText(whole.turn));
  EXPECT_EQ(sliced.score, whole.score);
  EXPECT_EQ(sliced.nodes, whole.nodes);
  EXPECT_EQ(sliced.depth, c.depth);
  if (budget == 1) {
    EXPECT_GT(steps, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Budgets, DeepSliceTest,
                         testing::Combine(testing::ValuesIn(SLICES),
                                          testing::Values(1, 500, 20000)));

TEST(DeepSearch, StoppedAtAnyTimeItHasATurn) {
  const DeepPos pos = MakePos("", "", WHITE, 9, 9);
  auto search = std::make_unique<DeepSearch>();
  DeepStart(*search, pos, {20, 0, 0}, nullptr, 0);
  DeepStep(*search, 1);
  DeepStop(*search);
  EXPECT_TRUE(DeepStep(*search, 1000)) << "a stopped search is over";
  const DeepResult r = DeepBest(*search);
  EXPECT_TRUE(r.found);
  EXPECT_EQ(r.turn.move.kind, PLY_PLACE);
}

TEST(DeepSearch, ANodeCapRepeats) {
  const DeepPos pos = MakePos("a7 d7 b6 c4 e3 f2 g4", "g7 d6 b4 c3 d2 e5 a1", WHITE);
  auto search = std::make_unique<DeepSearch>();
  DeepResult first{};
  for (int run = 0; run < 2; ++run) {
    DeepStart(*search, pos, {40, 5000, 0}, nullptr, 0);
    while (!DeepStep(*search, 700)) {
    }
    const DeepResult r = DeepBest(*search);
    if (run == 0) {
      first = r;
      EXPECT_GE(r.nodes, 5000u);
      continue;
    }
    EXPECT_EQ(TurnText(r.turn), TurnText(first.turn));
    EXPECT_EQ(r.nodes, first.nodes);
    EXPECT_EQ(r.score, first.score);
  }
}

TEST(DeepSearch, ATimedSearchEndsWithATurn) {
  const DeepPos pos = MakePos("", "", WHITE, 9, 9);
  const DeepResult r = DeepSearchMillis(pos, 30);
  EXPECT_TRUE(r.found);
  EXPECT_GE(r.depth, 1);
}

}  // namespace
