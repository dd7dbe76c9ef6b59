// The deeper search's own move generation held against the game's rules: on every position
// of many self-play games (the handheld's and the casual levels', which reach the jumping
// phase often), the whole turns it generates are exactly the turns the rules allow a
// player (MayPickUp, MayDrop, MarkClosedRows, UnlockRemoval), each turn leaves the board
// and counters SetMoveInField leaves, and the end of the game falls where IsGameOver says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <set>
#include <tuple>
#include <vector>

#include "ai/deep.h"
#include "ai/levels.h"
#include "game/rules.h"
#include "platform/random.h"
#include "tests/game/test_position.h"
#include "tools/engine/selfplay.h"

namespace {

using MoveKey = std::tuple<int, int, int, int, int, int, int>;

MoveKey Key(const Move& m, bool placing) {
  // A placement's source is not part of the move.
  return {placing ? -1 : m.from.a,      placing ? -1 : m.from.b,     m.to.a, m.to.b, m.removes,
          m.removes ? m.removed.a : -1, m.removes ? m.removed.b : -1};
}

// The turn starts of games played at the given levels from seed.
std::vector<LiveState> TurnStarts(int games, uint64_t seed, int white, int black) {
  std::vector<LiveState> starts;
  SeedRandom(seed);
  SeedLevels(seed);
  for (int game = 0; game < games; ++game)
    PlaySelfGame(
        300,
        [&](int, uint32_t, const Move&) {
          // After the move: the next turn starts from here, unless the game is over.
          LiveState s = Capture();
          const uint32_t saved = GetGameFlags();
          MarkClosedRows(gameBoard, {CENTRE, CENTRE});
          const bool over = IsGameOver(gameBoard);
          if (!over) {
            BeginTurn();
            s = Capture();
          }
          SetGameFlags(saved);
          if (!over) starts.push_back(s);
        },
        white, black);
  return starts;
}

void Install(const LiveState& s) {
  gameBoard = s.board;
  SetGameFlags(s.flags);
  playerInfo[WHITE] = s.players[WHITE];
  playerInfo[BLACK] = s.players[BLACK];
}

struct RuleTurn {
  Move move;
  LiveState after;  // the state once the turn is made, flags still the mover's
};

// Every turn the rules let a person make from the installed state.
std::vector<RuleTurn> RuleTurns() {
  const LiveState start = Capture();
  std::vector<RuleTurn> turns;
  playerInfo[MoverIndex()].isComputer = 0;
  const LiveState human = Capture();
  std::vector<GridPoint> sources = AllPoints();
  sources.push_back({HAND, HAND});
  for (GridPoint from : sources) {
    Install(human);
    if (!MayPickUp(from)) continue;
    for (GridPoint to : AllPoints()) {
      Install(human);
      if (!MayDrop(from, to)) continue;
      const bool placing = from.b == HAND;
      Move move{placing ? to : from, to, 0, {0, 0}};
      Board board = gameBoard;
      SetMoveInField(board, move);
      const LiveState moved = {board, GetGameFlags(), {playerInfo[WHITE], playerInfo[BLACK]}};
      if (!MarkClosedRows(board, to)) {
        turns.push_back({move, moved});
        continue;
      }
      UnlockRemoval(board);
      gameBoard = board;
      AddGameFlags(GF_REMOVING);
      bool any = false;
      for (GridPoint r : AllPoints()) {
        if (!MayPickUp(r)) continue;
        any = true;
        Move taking = move;
        taking.removes = 1;
        taking.removed = r;
        LiveState after = moved;
        after.board.cell[r.a][r.b] = EMPTY_POINT;
        after.players[1 - MoverIndex()].lost += 1;
        turns.push_back({taking, after});
      }
      // A row closed with no opponent piece on the board takes nothing.
      if (!any) turns.push_back({move, moved});
      ClearGameFlags(GF_REMOVING);
    }
  }
  Install(start);
  return turns;
}

bool SamePieces(const Board& a, const Board& b) {
  for (int x = 0; x < BOARD_SIZE; ++x)
    for (int y = 0; y < BOARD_SIZE; ++y)
      if ((a.cell[x][y] & ~CELL_IN_ROW) != (b.cell[x][y] & ~CELL_IN_ROW)) return false;
  return true;
}

struct GameSet {
  int games;
  uint64_t seed;
  int white;
  int black;
};

void PrintTo(const GameSet& g, std::ostream* os) {
  *os << g.games << "_games_seed_" << g.seed << "_level_" << g.white << "_against_" << g.black;
}

class DeepRulesTest : public testing::TestWithParam<GameSet> {};

TEST_P(DeepRulesTest, TurnsAndEndsAgreeWithTheRules) {
  const GameSet g = GetParam();
  const std::vector<LiveState> starts = TurnStarts(g.games, g.seed, g.white, g.black);
  ASSERT_GT(starts.size(), 100u);
  int jumping = 0, removals = 0;
  static DeepTurn turns[MAX_TURNS];
  for (const LiveState& start : starts) {
    Install(start);
    const bool placing = HasGameFlags(GF_PLACING);
    jumping += HasGameFlags(GF_JUMPING);
    const std::vector<RuleTurn> rules = RuleTurns();
    const DeepPos pos = DeepPosFromLive();
    const int n = GenerateTurns(pos, turns);
    std::set<MoveKey> ours, theirs;
    for (int i = 0; i < n; ++i) ours.insert(Key(TurnToMove(turns[i]), placing));
    for (const RuleTurn& r : rules) theirs.insert(Key(r.move, placing));
    ASSERT_EQ(static_cast<size_t>(n), ours.size()) << "a turn generated twice";
    ASSERT_EQ(ours, theirs);
    for (int i = 0; i < n; ++i) {
      const Move m = TurnToMove(turns[i]);
      const auto match = std::find_if(rules.begin(), rules.end(), [&](const RuleTurn& r) {
        return Key(r.move, placing) == Key(m, placing);
      });
      removals += m.removes;
      const DeepPos after = MakeTurn(pos, turns[i]);
      Install(match->after);
      const DeepPos expected = DeepPosFrom(gameBoard, OpponentIndex(), playerInfo);
      EXPECT_EQ(after.men[WHITE], expected.men[WHITE]);
      EXPECT_EQ(after.men[BLACK], expected.men[BLACK]);
      EXPECT_EQ(after.key, expected.key);
      EXPECT_EQ(std::memcmp(after.inHand, expected.inHand, sizeof after.inHand), 0);
      EXPECT_EQ(std::memcmp(after.lost, expected.lost, sizeof after.lost), 0);
      EXPECT_EQ(after.side, OpponentIndex());
      EXPECT_FALSE(after.removing);
      EXPECT_EQ(DeepMoverLost(after), IsGameOver(gameBoard));
      EXPECT_TRUE(SamePieces(gameBoard, match->after.board));
    }
  }
  EXPECT_GT(removals, 0);
  if (g.white != 3) {
    EXPECT_GT(jumping, 0) << "the games reach the jumping phase";
  }
}

INSTANTIATE_TEST_SUITE_P(Games, DeepRulesTest,
                         testing::Values(GameSet{20, 1, 3, 3}, GameSet{20, 5, 1, 2},
                                         GameSet{20, 9, 2, 1}, GameSet{10, 3, 1, 1}));

// Every move a level or the deeper search chooses on those positions is one the rules allow.
TEST(DeepRules, EveryChosenMoveIsLegal) {
  const std::vector<LiveState> starts = TurnStarts(8, 11, 1, 2);
  SeedLevels(4);
  int checked = 0;
  for (size_t i = 0; i < starts.size(); i += 2) {
    Install(starts[i]);
    const bool placing = HasGameFlags(GF_PLACING);
    std::set<MoveKey> allowed;
    for (const RuleTurn& r : RuleTurns()) allowed.insert(Key(r.move, placing));
    for (int level : {1, 2, 4}) {
      Install(starts[i]);
      EXPECT_EQ(allowed.count(Key(ChooseLevelMove(level), placing)), 1u) << "level " << level;
    }
    const DeepResult r = DeepSearchDepth(DeepPosFromLive(), 5);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(allowed.count(Key(r.move, placing)), 1u);
    ++checked;
  }
  EXPECT_GT(checked, 50);
}

}  // namespace
