// Known answers that pin the computer's play: the random source's first numbers for a few
// seeds, and twenty seeded self-play games by their totals and a hash of every move. A
// change to the search, the evaluation or the random source fails here and must be made on
// purpose, with the new answers written down.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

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

// What `tessel-engine selfplay --games 20 --seed 1` plays.
TEST(SelfPlayAnswer, TwentyGamesOfSeedOneAreKnown) {
  SeedRandom(1);
  Hash hash;
  int wins[2] = {0, 0};
  int unfinished = 0;
  int plies = 0;
  for (int game = 0; game < 20; ++game) {
    const SelfPlayResult result = PlaySelfGame(1000, [&](int, uint32_t flags, const Move& m) {
      for (int32_t v : {static_cast<int32_t>(flags), m.from.a, m.from.b, m.to.a, m.to.b, m.removes,
                        m.removed.a, m.removed.b})
        hash.Add(static_cast<uint32_t>(v));
    });
    if (result.winner == NO_WINNER)
      ++unfinished;
    else
      ++wins[result.winner];
    plies += result.plies;
  }
  EXPECT_EQ(wins[WHITE], 2);
  EXPECT_EQ(wins[BLACK], 18);
  EXPECT_EQ(unfinished, 0);
  EXPECT_EQ(plies, 1068);
  EXPECT_EQ(hash.value, 0x9b2c8dad7ec86963ull);
}

}  // namespace
