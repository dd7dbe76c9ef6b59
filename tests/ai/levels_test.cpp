// The levels: level 3 is the handheld's computer move for move, the others choose the same
// for the same seed and cap, and level 7 plays the endgame tables' turn where they answer.
#include "ai/levels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ai/search.h"
#include "game/notation.h"
#include "game/rules.h"
#include "platform/random.h"
#include "tests/game/test_position.h"
#include "tools/engine/selfplay.h"

namespace {

std::string Text(const Move& m, bool placing) {
  return MoveText(m, placing);
}

// FNV-1a over the moves of games.
struct Hash {
  uint64_t value = 0xcbf29ce484222325ull;
  // Each word goes in low byte first. Negative coordinates, such as an unset -1, are hashed as
  // their two's-complement bytes after the cast to uint32_t.
  void Add(int32_t word) {
    for (int i = 0; i < 4; ++i) {
      value ^= (static_cast<uint32_t>(word) >> (8 * i)) & 0xFF;
      value *= 0x100000001b3ull;
    }
  }
};

// A batch's totals. wins is indexed by the winning side. unfinished counts the games that reached
// the ply cap without a winner.
struct LevelGames {
  uint64_t hash;
  int wins[2];
  int unfinished;
};

// Both the shared random source and the levels' own source are reseeded before the batch, so two
// calls with equal arguments start from the same draws. The observer feeds each turn's flags and
// every move field, in a fixed order, into one running hash. Any different choice, or any
// different turn flags, therefore changes the result.
LevelGames Play(int games, uint64_t seed, int white, int black, int maxPlies = 300) {
  SeedRandom(seed);
  SeedLevels(seed);
  LevelGames r{0, {0, 0}, 0};
  Hash hash;
  for (int g = 0; g < games; ++g) {
    const SelfPlayResult result = PlaySelfGame(
        maxPlies,
        [&](int, uint32_t flags, const Move& m) {
          for (int32_t v : {static_cast<int32_t>(flags), m.from.a, m.from.b, m.to.a, m.to.b,
                            m.removes, m.removed.a, m.removed.b})
            hash.Add(v);
        },
        white, black);
    // The winner is used directly as an index into wins, so it must be 0 or 1 whenever it is not
    // NO_WINNER.
    if (result.winner == NO_WINNER)
      ++r.unfinished;
    else
      ++r.wins[result.winner];
  }
  r.hash = hash.value;
  return r;
}

// Both runs start from seed 7. The first check compares the full bytes of the chosen move with the
// one ComputerMove hands to PlaybackMove. The second check, on the next draw, shows that both
// consumed the same number of random numbers.
TEST(Levels, LevelThreeChoosesAsTheHandheldWithTheSameDraws) {
  SetLivePosition({{{0, 0}, {3, 0}}}, {{{6, 3}, {5, 3}}}, WHITE_PLACING);
  const LiveState start = Capture();
  SeedRandom(7);
  const Move chosen = ChooseLevelMove(LEVEL_HANDHELD);
  const uint32_t nextAfterChoice = Random();
  SeedRandom(7);
  ComputerMove();
  const uint32_t nextAfterHandheld = Random();
  EXPECT_EQ(std::memcmp(&chosen, &PlaybackMove, sizeof chosen), 0);
  EXPECT_EQ(nextAfterChoice, nextAfterHandheld);
  // ComputerMove applied its move to the live board, so the captured board is put back.
  gameBoard = start.board;
}

// Games between other levels do not disturb the handheld's: its games from a seed are the
// same after them as before.
TEST(Levels, TheHandheldsGamesDoNotDependOnOtherLevels) {
  // Play reseeds before each batch. Equal hashes therefore mean the level 1 against level 2 batch
  // in between left no other state that alters a seeded level 3 game.
  const LevelGames before = Play(3, 1, 3, 3, 1000);
  Play(2, 5, 1, 2);
  const LevelGames after = Play(3, 1, 3, 3, 1000);
  EXPECT_EQ(before.hash, after.hash);
}

struct PairCase {
  int white;
  int black;
  int games;
};

void PrintTo(const PairCase& c, std::ostream* os) {
  *os << "level_" << c.white << "_against_" << c.black << "_" << c.games << "_games";
}

// Every case runs under a node cap of 1500, which keeps the games fast. TearDown sets the cap back
// to 0, which the limit table shows means no cap, so later tests see the level defaults.
class LevelRepeatTest : public testing::TestWithParam<PairCase> {
 protected:
  void SetUp() override { SetLevelNodeCap(1500); }
  void TearDown() override { SetLevelNodeCap(0); }
};

TEST_P(LevelRepeatTest, TheSameSeedPlaysTheSameGames) {
  const PairCase c = GetParam();
  const LevelGames first = Play(c.games, 3, c.white, c.black, 120);
  const LevelGames second = Play(c.games, 3, c.white, c.black, 120);
  EXPECT_EQ(first.hash, second.hash);
  EXPECT_EQ(first.wins[WHITE], second.wins[WHITE]);
  EXPECT_EQ(first.unfinished, second.unfinished);
}

INSTANTIATE_TEST_SUITE_P(Pairs, LevelRepeatTest,
                         testing::Values(PairCase{1, 2, 3}, PairCase{2, 3, 3}, PairCase{4, 3, 2},
                                         PairCase{5, 4, 1}, PairCase{7, 6, 1}));

// Only the levels' seed changes across the twelve runs, each from an empty board with white to
// place. At least four distinct opening placements are required of each casual level.
TEST(Levels, TheCasualLevelsVaryTheirOpenings) {
  for (int level : {1, 2}) {
    std::set<std::string> openings;
    for (uint64_t seed = 0; seed < 12; ++seed) {
      SeedLevels(seed);
      SetLivePosition({}, {}, WHITE_PLACING);
      openings.insert(Text(ChooseLevelMove(level), true));
    }
    EXPECT_GE(openings.size(), 4u) << "level " << level;
  }
}

TEST(Levels, TheDeeperLevelsAlwaysCloseARowInOne) {
  // White slides d6 up to close the top row; black threatens nothing.
  SetLivePosition(Moving({{0, 0}, {6, 0}, {3, 1}, {1, 3}, {4, 4}}, 4),
                  Moving({{0, 3}, {2, 2}, {4, 3}, {5, 5}, {1, 5}, {3, 4}}, 3), WHITE_SLIDING);
  SetLevelNodeCap(2000);
  for (int level : {4, 5, 6, 7}) {
    const Move m = ChooseLevelMove(level);
    // Only the first five characters, the slide itself, are compared. The removal is checked
    // separately through removes.
    EXPECT_EQ(Text(m, false).substr(0, 5), "d6-d7") << "level " << level;
    EXPECT_EQ(m.removes, 1);
  }
  SetLevelNodeCap(0);
}

struct LimitCase {
  int level;
  uint64_t cap;
  DeepLimits expected;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
  *os << "level_" << c.level << "_cap_" << c.cap;
}

class LevelLimitTest : public testing::TestWithParam<LimitCase> {};

// The cap is cleared right after the limits are read, so it never outlives this case.
TEST_P(LevelLimitTest, LimitsFollowTheLevelAndTheCap) {
  const LimitCase c = GetParam();
  SetLevelNodeCap(c.cap);
  const DeepLimits l = LevelLimits(c.level);
  SetLevelNodeCap(0);
  EXPECT_EQ(l.maxDepth, c.expected.maxDepth);
  EXPECT_EQ(l.maxNodes, c.expected.maxNodes);
  EXPECT_EQ(l.maxMillis, c.expected.maxMillis);
}

// With no cap, level 4 searches to LEVEL_FIXED_DEPTH, and levels 5 to 7 search to depth 62 with
// 300, 1000 and 2000 ms. With a cap of 100, level 4 gets depth 6. Levels 5, 6 and 7 drop the time
// limit and get 100, 300 and 600 nodes, that is 1, 3 and 6 times the cap.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelLimitTest,
    testing::Values(LimitCase{4, 0, {LEVEL_FIXED_DEPTH, 0, 0}}, LimitCase{4, 100, {6, 0, 0}},
                    LimitCase{5, 0, {62, 0, 300}}, LimitCase{6, 0, {62, 0, 1000}},
                    LimitCase{7, 0, {62, 0, 2000}}, LimitCase{5, 100, {62, 100, 0}},
                    LimitCase{6, 100, {62, 300, 0}}, LimitCase{7, 100, {62, 600, 0}}));

// The endgame tables' hook: level 7 plays what the probe gives, the others never ask.
int probes = 0;
// The probe counts its calls and answers with the last generated turn, which lets the test tell
// its answer from a searched one. It declines when there is no turn.
bool Probe(const DeepPos& pos, DeepTurn& turn) {
  ++probes;
  DeepTurn turns[MAX_TURNS];
  if (GenerateTurns(pos, turns) == 0) return false;
  turn = turns[GenerateTurns(pos, turns) - 1];
  return true;
}

TEST(Levels, MasterAsksTheEndgameProbeFirst) {
  SetLivePosition(Moving({{0, 0}, {6, 0}, {3, 1}}, 6), Moving({{0, 3}, {2, 2}, {4, 3}, {5, 5}}, 5),
                  WHITE_SLIDING | GF_JUMPING);
  SetEndgameProbe(Probe);
  SetLevelNodeCap(500);
  probes = 0;
  DeepTurn turns[MAX_TURNS];
  // The turn list is generated from the same live position beforehand, so turns[n - 1] is exactly
  // what the probe will return.
  const int n = GenerateTurns(DeepPosFromLive(), turns);
  const Move m = ChooseLevelMove(7);
  EXPECT_EQ(probes, 1);
  const Move last = TurnToMove(turns[n - 1]);
  EXPECT_EQ(std::memcmp(&m, &last, sizeof m), 0);
  // Level 6 must not call the probe, so the count stays at 1.
  ChooseLevelMove(6);
  EXPECT_EQ(probes, 1);
  SetEndgameProbe(nullptr);
  SetLevelNodeCap(0);
}

TEST(Levels, LevelComputerMoveAppliesAndHandsOverTheMove) {
  SetLivePosition({}, {}, WHITE_PLACING);
  SeedLevels(1);
  LevelComputerMove(4);
  // The level's move was applied, not just chosen: white is left with eight in hand, and the
  // destination is occupied.
  EXPECT_EQ(playerInfo[WHITE].inHand, 8);
  EXPECT_TRUE(IsOccupiedPointAt(gameBoard, PlaybackMove.to));
  EXPECT_TRUE(PieceCountsConsistent(gameBoard));
}

}  // namespace
