// Speed of the evaluation, the computer's move and whole computer-against-computer games.
#include <benchmark/benchmark.h>

#include <initializer_list>

#include "ai/evaluate.h"
#include "ai/search.h"
#include "game/board.h"
#include "platform/random.h"
#include "tools/engine/selfplay.h"

namespace {

struct Setup {
  std::initializer_list<GridPoint> white;
  std::initializer_list<GridPoint> black;
  int whiteLost;
  int blackLost;
  bool whiteToMove;
};

// Makes setup the live state with every piece not on the board and not lost in hand, and
// begins the mover's turn so the phase bits follow the counters.
void Install(const Setup& s) {
  ResetGame();
  for (GridPoint p : s.white) gameBoard.cell[p.a][p.b] = WHITE_PIECE;
  for (GridPoint p : s.black) gameBoard.cell[p.a][p.b] = BLACK_PIECE;
  playerInfo[WHITE] = {1, s.whiteLost,
                       PIECES_PER_SIDE - static_cast<int>(s.white.size()) - s.whiteLost};
  playerInfo[BLACK] = {1, s.blackLost,
                       PIECES_PER_SIDE - static_cast<int>(s.black.size()) - s.blackLost};
  // BeginTurn hands the turn over, so start from the other side.
  SetGameFlags(s.whiteToMove ? GF_RUNNING : GF_RUNNING | GF_WHITE_TO_MOVE);
  BeginTurn();
}

const Setup EMPTY = {{}, {}, 0, 0, true};
// Placing, three pieces each left in hand; both sides can close rows and remove.
const Setup CROWDED = {{{0, 0}, {3, 0}, {0, 3}, {1, 1}, {5, 5}, {4, 4}},
                       {{6, 3}, {5, 3}, {3, 6}, {3, 5}, {1, 3}, {2, 4}},
                       0,
                       0,
                       true};
// Sliding, seven pieces each.
const Setup SLIDING = {{{0, 0}, {3, 0}, {1, 1}, {2, 3}, {4, 4}, {5, 5}, {6, 3}},
                       {{6, 0}, {3, 1}, {1, 3}, {2, 4}, {3, 5}, {4, 2}, {0, 6}},
                       2,
                       2,
                       true};
// White jumps with three pieces against six sliding black pieces.
const Setup JUMPING = {
    {{0, 0}, {4, 4}, {5, 1}}, {{6, 0}, {3, 1}, {1, 3}, {2, 4}, {3, 5}, {0, 6}}, 6, 3, true};

void BM_Evaluate(benchmark::State& state, const Setup& setup) {
  Install(setup);
  for (auto _ : state) benchmark::DoNotOptimize(Evaluate(gameBoard));
}

// Search and apply from the same position each time; the position is put back untimed.
void BM_ComputerMove(benchmark::State& state, const Setup& setup) {
  SeedRandom(1);
  Install(setup);
  const Board board = gameBoard;
  const uint32_t flags = GetGameFlags();
  const PlayerInfo white = playerInfo[WHITE];
  const PlayerInfo black = playerInfo[BLACK];
  for (auto _ : state) {
    ComputerMove();
    state.PauseTiming();
    gameBoard = board;
    SetGameFlags(flags);
    playerInfo[WHITE] = white;
    playerInfo[BLACK] = black;
    state.ResumeTiming();
  }
}

// Whole games from seed 1 on; items per second is games per second.
void BM_SelfPlayGame(benchmark::State& state) {
  SeedRandom(1);
  int plies = 0;
  for (auto _ : state) plies += PlaySelfGame(1000).plies;
  state.SetItemsProcessed(state.iterations());
  state.counters["plies/game"] = benchmark::Counter(plies, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Evaluate, empty, EMPTY);
BENCHMARK_CAPTURE(BM_Evaluate, crowded_placing, CROWDED);
BENCHMARK_CAPTURE(BM_Evaluate, sliding, SLIDING);
BENCHMARK_CAPTURE(BM_Evaluate, jumping, JUMPING);
BENCHMARK_CAPTURE(BM_ComputerMove, empty, EMPTY);
BENCHMARK_CAPTURE(BM_ComputerMove, crowded_placing, CROWDED);
BENCHMARK_CAPTURE(BM_ComputerMove, sliding, SLIDING);
BENCHMARK_CAPTURE(BM_ComputerMove, jumping, JUMPING);
BENCHMARK(BM_SelfPlayGame)->Unit(benchmark::kMillisecond);
