// Known answers that pin the computer's play: the random source's first numbers for a few
// seeds, and twenty seeded self-play games by their totals and a hash of every move. A
// change to the search, the evaluation or the random source fails here and must be made on
// purpose, with the new answers written down.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ai/levels.h"
#include "ai/search.h"
#include "game/rules.h"
#include "platform/random.h"
#include "tools/engine/selfplay.h"

namespace {

struct RandomCase {
  uint64_t seed;
  std::vector<uint32_t> first;  // the first numbers after seeding
};

void PrintTo(const RandomCase& c, std::ostream* os) {
  *os << "seed " << c.seed;
}

class RandomAnswerTest : public testing::TestWithParam<RandomCase> {};

TEST_P(RandomAnswerTest, TheFirstNumbersOfASeedAreKnown) {
  const RandomCase c = GetParam();
  SeedRandom(c.seed);
  std::vector<uint32_t> got;
  for (size_t i = 0; i < c.first.size(); ++i) got.push_back(Random());
  EXPECT_EQ(got, c.first);
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, RandomAnswerTest,
    testing::Values(RandomCase{0, {0xdec9045d, 0x9a089d75, 0xab77d362, 0xc3e16405}},
                    RandomCase{1, {0x650941ba, 0x54d30301, 0x25d2f321, 0x3fabdca9}},
                    RandomCase{42, {0x69e85a2a, 0xf843fad0, 0x0105185f, 0x8a1f1ea6}},
                    RandomCase{UINT64_MAX, {0x1c78f79c, 0x94a7662a, 0x211f3ea0, 0x243a6ba3}}));

// FNV-1a over 32-bit words.
struct Hash {
  uint64_t value = 0xcbf29ce484222325ull;
  void Add(uint32_t word) {
    for (int i = 0; i < 4; ++i) {
      value ^= (word >> (8 * i)) & 0xFF;
      value *= 0x100000001b3ull;
    }
  }
};

// The games of one seed: totals and a hash of every move. play makes one game.
struct Games {
  int wins[2] = {0, 0};
  int unfinished = 0;
  int plies = 0;
  uint64_t hash = 0;
};

using GameRunner = SelfPlayResult (*)(const MoveObserver& observer);

Games PlayTwenty(GameRunner play) {
  SeedRandom(1);
  Hash hash;
  Games g;
  for (int game = 0; game < 20; ++game) {
    const SelfPlayResult result = play([&](int, uint32_t flags, const Move& m) {
      for (int32_t v : {static_cast<int32_t>(flags), m.from.a, m.from.b, m.to.a, m.to.b, m.removes,
                        m.removed.a, m.removed.b})
        hash.Add(static_cast<uint32_t>(v));
    });
    if (result.winner == NO_WINNER)
      ++g.unfinished;
    else
      ++g.wins[result.winner];
    g.plies += result.plies;
  }
  g.hash = hash.value;
  return g;
}

// The same game loop as the engine's, every move made through the levels' entry at level 3.
SelfPlayResult PlayThroughLevelThree(const MoveObserver& observer) {
  ResetGame();
  LevelsNewGame();
  playerInfo[WHITE].isComputer = 1;
  playerInfo[BLACK].isComputer = 1;
  SetGameFlags(GF_RUNNING | GF_TURN_DONE);
  for (int ply = 1; ply <= 1000; ++ply) {
    BeginTurn();
    const uint32_t turnFlags = GetGameFlags();
    LevelsNoteTurn();
    LevelComputerMove(LEVEL_HANDHELD);
    const Move move = PlaybackMove;
    AddGameFlags(GF_TURN_DONE);
    observer(ply, turnFlags, move);
    MarkClosedRows(gameBoard, move.to);
    if (IsGameOver(gameBoard)) return {MoverIndex(), ply};
  }
  return {NO_WINNER, 1000};
}

struct RunnerCase {
  const char* what;
  GameRunner play;
};

void PrintTo(const RunnerCase& c, std::ostream* os) {
  *os << c.what;
}

class SelfPlayAnswer : public testing::TestWithParam<RunnerCase> {};

// What `tessel-engine selfplay --games 20 --seed 1` plays, with the default levels, with
// level 3 named for both sides, and through the levels' own entry at level 3.
TEST_P(SelfPlayAnswer, TwentyGamesOfSeedOneAreKnown) {
  const Games g = PlayTwenty(GetParam().play);
  EXPECT_EQ(g.wins[WHITE], 2);
  EXPECT_EQ(g.wins[BLACK], 18);
  EXPECT_EQ(g.unfinished, 0);
  EXPECT_EQ(g.plies, 1068);
  EXPECT_EQ(g.hash, 0x9b2c8dad7ec86963ull);
}

INSTANTIATE_TEST_SUITE_P(
    Runners, SelfPlayAnswer,
    testing::Values(RunnerCase{"default levels",
                               [](const MoveObserver& o) { return PlaySelfGame(1000, o); }},
                    RunnerCase{"level 3 named",
                               [](const MoveObserver& o) { return PlaySelfGame(1000, o, 3, 3); }},
                    RunnerCase{"through LevelComputerMove", PlayThroughLevelThree}));

}  // namespace
