// Properties of whole computer-against-computer games, checked after every move: the
// piece counts add up, the search gives back the live state it borrowed, and every move
// it chooses is one the rules would let a person make in that phase, removal included.
#include "tools/engine/selfplay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ai/search.h"
#include "game/rules.h"
#include "platform/random.h"
#include "tests/game/test_position.h"

namespace {

// Eight seeds of twenty games each; CTest runs the seeds side by side.
constexpr int GAMES_PER_SEED = 20;
constexpr int REPLAYED_GAMES = 3;
constexpr int MAX_PLIES = 200;

void Restore(const LiveState& s) {
  gameBoard = s.board;
  SetGameFlags(s.flags);
  playerInfo[WHITE] = s.players[WHITE];
  playerInfo[BLACK] = s.players[BLACK];
}

bool Same(const LiveState& s, const LiveState& t) {
  return std::memcmp(&s, &t, sizeof s) == 0;
}

std::string Describe(int ply, const Move& m) {
  return "ply " + std::to_string(ply) + ": (" + std::to_string(m.from.a) + "," +
         std::to_string(m.from.b) + ") to (" + std::to_string(m.to.a) + "," +
         std::to_string(m.to.b) + ") removes " + std::to_string(m.removes) + " (" +
         std::to_string(m.removed.a) + "," + std::to_string(m.removed.b) + ")";
}

// Asks the rules, as for a person's turn in the position before, whether the move may be
// made: the lift, the drop, and when it closes a row the lift and drop of the removal.
void ExpectAllowedForAPerson(const LiveState& before, const Move& m) {
  const GridPoint hand = {3, HAND};
  playerInfo[MoverIndex()].isComputer = 0;
  if (HasGameFlags(GF_PLACING)) {
    EXPECT_TRUE(SamePoint(m.from, m.to));
    EXPECT_TRUE(MayPickUp(hand));
    EXPECT_TRUE(MayDrop(hand, m.to));
  } else {
    EXPECT_TRUE(MayPickUp(m.from));
    EXPECT_TRUE(MayDrop(m.from, m.to));
  }
  SetMoveInField(gameBoard, {m.from, m.to, 0, {0, 0}});
  const bool closed = MarkClosedRows(gameBoard, m.to);
  EXPECT_EQ(closed, m.removes == 1) << "a closed row always removes, and only then";
  if (closed && m.removes == 1) {
    AddGameFlags(GF_REMOVING);
    UnlockRemoval(gameBoard);
    EXPECT_TRUE(MayPickUp(m.removed));
    EXPECT_TRUE(MayDrop(m.removed, hand));
  }
  Restore(before);
}

// One game as the self-play driver plays it, with the search and the application of the
// chosen move taken apart so that each can be checked.
SelfPlayResult PlayCheckedGame() {
  ResetGame();
  playerInfo[WHITE].isComputer = 1;
  playerInfo[BLACK].isComputer = 1;
  SetGameFlags(GF_RUNNING | GF_TURN_DONE);
  for (int ply = 1; ply <= MAX_PLIES; ++ply) {
    BeginTurn();
    const LiveState before = Capture();
    Move m{{0, 0}, {HAND, HAND}, 0, {0, 0}};
    SearchBest(gameBoard, m, SEARCH_DEPTH);
    SCOPED_TRACE(Describe(ply, m));
    EXPECT_TRUE(Same(before, Capture())) << "the search changed the live state";
    ExpectAllowedForAPerson(before, m);
    SetMoveInField(gameBoard, m);
    EXPECT_TRUE(PieceCountsConsistent(gameBoard));
    if (::testing::Test::HasFailure()) return {NO_WINNER, ply};
    AddGameFlags(GF_TURN_DONE);
    MarkClosedRows(gameBoard, m.to);
    if (IsGameOver(gameBoard)) return {MoverIndex(), ply};
  }
  return {NO_WINNER, MAX_PLIES};
}

class SelfPlayGames : public ::testing::TestWithParam<uint64_t> {};

TEST_P(SelfPlayGames, EveryMoveIsLegalKeepsTheCountsAndLeavesTheSearchStateAlone) {
  SeedRandom(GetParam());
  std::vector<SelfPlayResult> checked;
  for (int game = 0; game < GAMES_PER_SEED && !::testing::Test::HasFailure(); ++game)
    checked.push_back(PlayCheckedGame());
  ASSERT_FALSE(::testing::Test::HasFailure());
  int finished = 0;
  for (const SelfPlayResult& r : checked) finished += r.winner != NO_WINNER;
  EXPECT_GT(finished, GAMES_PER_SEED / 2) << "most games reach an end";

  // The driver of the engine tool, which moves with ComputerMove, plays the very same games.
  SeedRandom(GetParam());
  for (int game = 0; game < REPLAYED_GAMES; ++game) {
    SelfPlayResult result = PlaySelfGame(MAX_PLIES);
    EXPECT_EQ(result.winner, checked[game].winner) << "game " << game;
    EXPECT_EQ(result.plies, checked[game].plies) << "game " << game;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SelfPlayGames, ::testing::Values(1, 2, 3, 5, 8, 13, 21, 34));

TEST(SelfPlay, TheSameSeedPlaysTheSameGame) {
  std::vector<Move> first, second;
  SeedRandom(7);
  PlaySelfGame(MAX_PLIES, [&](int, uint32_t, const Move& m) { first.push_back(m); });
  SeedRandom(7);
  PlaySelfGame(MAX_PLIES, [&](int, uint32_t, const Move& m) { second.push_back(m); });
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Move)), 0);
}

}  // namespace
