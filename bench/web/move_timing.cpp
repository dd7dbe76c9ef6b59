// The computer's move from the benchmark's positions (bench/ai/positions.h), timed the same
// way in a native build and in the browser's (bench/web/web_bench.py runs both and compares
// them). A browser's clock ticks in steps of up to 0.1 ms, so the moves are timed in
// batches; each line gives a position's time of one move in its fastest batch, in µs, since
// whatever else the machine does only ever adds to a batch's time.
//
// usage: move_timing [BATCHES [MOVES]]   (15 batches of 400 moves by default)
//   prints "<position> <µs>" for each position, then "done".
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "ai/search.h"
#include "bench/ai/positions.h"
#include "platform/random.h"

namespace {

struct Named {
  const char* name;
  const positions::Setup& setup;
};

const Named POSITIONS[] = {{"empty", positions::EMPTY},
                           {"crowded_placing", positions::CROWDED},
                           {"sliding", positions::SLIDING},
                           {"jumping", positions::JUMPING}};

int Count(int argc, char** argv, int i, int fallback) {
  if (argc <= i) return fallback;
  int n = std::atoi(argv[i]);
  return n > 0 ? n : fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const int batches = Count(argc, argv, 1, 15);
  const int moves = Count(argc, argv, 2, 400);
  using Clock = std::chrono::steady_clock;
  for (const Named& p : POSITIONS) {
    SeedRandom(1);
    positions::Install(p.setup);
    const positions::Snapshot start;
    double fastest = 0;
    for (int b = 0; b < batches; ++b) {
      Clock::time_point began = Clock::now();
      // Putting the position back is a copy of a few words, small beside the search.
      for (int m = 0; m < moves; ++m) {
        ComputerMove();
        start.Restore();
      }
      std::chrono::duration<double, std::micro> took = Clock::now() - began;
      double perMove = took.count() / moves;
      if (b == 0 || perMove < fastest) fastest = perMove;
    }
    std::printf("%s %.2f\n", p.name, fastest);
  }
  std::printf("done\n");
  return 0;
}
