// The cost of showing one frame in the window: the screen drawn as the picture that fits,
// exactly at whole factors and magnified then brought down in between.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/screen.h"

namespace {

// Arguments: the window's width and height, the screen's width and height.
void BM_DrawPicture(benchmark::State& state) {
  int ww = static_cast<int>(state.range(0)), wh = static_cast<int>(state.range(1));
  int sw = static_cast<int>(state.range(2)), sh = static_cast<int>(state.range(3));
  std::vector<uint32_t> screen(static_cast<size_t>(sw) * sh);
  for (size_t i = 0; i < screen.size(); ++i) screen[i] = (i * 2654435761u) & 0xFFFFFF;
  Picture p = PlacePicture(ww, wh, sw, sh);
  std::vector<uint32_t> window(static_cast<size_t>(ww) * wh);
  for (auto _ : state) {
    DrawPicture(screen.data(), p, window.data() + static_cast<size_t>(p.y) * ww + p.x,
                static_cast<size_t>(ww));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * p.width * p.height);
  state.counters["exact"] = p.exact ? 1 : 0;
}
BENCHMARK(BM_DrawPicture)
    ->Args({960, 480, 480, 240})   // the start's window, 2 exactly
    ->Args({1920, 960, 480, 240})  // 4 exactly
    ->Args({1200, 400, 640, 240})  // 1 2/3
    ->Args({1366, 768, 640, 240})  // 2.13
    ->Args({1913, 717, 640, 240})  // 2.99
    ->Unit(benchmark::kMicrosecond);

}  // namespace
