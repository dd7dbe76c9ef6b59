// Speed of the evaluation, the computer's move and whole computer-against-computer games.
#include <benchmark/benchmark.h>

#include "ai/evaluate.h"
#include "ai/search.h"
#include "bench/ai/positions.h"
#include "game/board.h"
#include "platform/random.h"
#include "tools/engine/selfplay.h"

namespace {

using positions::CROWDED;
using positions::EMPTY;
using positions::JUMPING;
using positions::Setup;
using positions::SLIDING;

void BM_Evaluate(benchmark::State& state, const Setup& setup) {
  positions::Install(setup);
  for (auto _ : state) benchmark::DoNotOptimize(Evaluate(gameBoard));
}

// Search and apply from the same position each time; the position is put back untimed.
void BM_ComputerMove(benchmark::State& state, const Setup& setup) {
  SeedRandom(1);
  positions::Install(setup);
  const positions::Snapshot start;
  for (auto _ : state) {
    ComputerMove();
    state.PauseTiming();
    start.Restore();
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
