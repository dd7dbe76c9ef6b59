// Speed of the deeper search: nodes per second and the time to depth 8, 10 and 12 (a
// removal a ply of its own) from the four bench positions, and one move of each level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "ai/deep.h"
#include "ai/levels.h"
#include "bench/ai/positions.h"
#include "game/board.h"

namespace {

using positions::CROWDED;
using positions::EMPTY;
using positions::JUMPING;
using positions::Setup;
using positions::SLIDING;

// When the build's tests run the benchmarks once to see that they work, the depths stop at
// this many plies (TESSEL_BENCH_SHORT is set), so that the run stays short in a debug build.
constexpr int SHORT_DEPTH = 5;

int DepthOf(const benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  return std::getenv("TESSEL_BENCH_SHORT") != nullptr ? std::min(depth, SHORT_DEPTH) : depth;
}

DeepPos PosOf(const Setup& setup) {
  positions::Install(setup);
  return DeepPosFromLive();
}

// A whole search to depth each time, from an empty table; nodes per second as items.
void BM_DeepDepth(benchmark::State& state, const Setup& setup) {
  const DeepPos pos = PosOf(setup);
  const int depth = DepthOf(state);
  uint64_t nodes = 0;
  for (auto _ : state) {
    const DeepResult r = DeepSearchDepth(pos, depth);
    nodes += r.nodes;
    benchmark::DoNotOptimize(r.score);
  }
  state.SetItemsProcessed(static_cast<int64_t>(nodes));
  state.counters["nodes"] =
      benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kAvgIterations);
}

// One move of a level from the position (levels 5 to 7 by the clock, or by a small node
// cap in the short run).
void BM_LevelMove(benchmark::State& state, const Setup& setup) {
  const int level = static_cast<int>(state.range(0));
  SetLevelNodeCap(std::getenv("TESSEL_BENCH_SHORT") != nullptr ? 500 : 0);
  positions::Install(setup);
  const positions::Snapshot start;
  SeedLevels(1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ChooseLevelMove(level));
    state.PauseTiming();
    start.Restore();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK_CAPTURE(BM_DeepDepth, empty, EMPTY)
    ->Arg(8)
    ->Arg(10)
    ->Arg(12)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeepDepth, crowded_placing, CROWDED)
    ->Arg(8)
    ->Arg(10)
    ->Arg(12)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeepDepth, sliding, SLIDING)
    ->Arg(8)
    ->Arg(10)
    ->Arg(12)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeepDepth, jumping, JUMPING)
    ->Arg(8)
    ->Arg(10)
    ->Arg(12)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelMove, sliding, SLIDING)
    ->DenseRange(1, 7)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
