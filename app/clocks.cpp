// The two game clocks.
#include "app/clocks.h"

#include "game/board.h"

// Per-side second counters; AdvanceClock ticks the side to move and wraps it at CLOCK_WRAP.
int32_t whiteClock = 0;
int32_t blackClock = 0;

void AdvanceClock() {
  if (HasGameFlags(GF_WHITE_TO_MOVE))
    ++whiteClock;
  else
    ++blackClock;
  // Example: 5999 ticks to 6000, which wraps to 0.
  if (blackClock >= CLOCK_WRAP) blackClock -= CLOCK_WRAP;
  if (whiteClock >= CLOCK_WRAP) whiteClock -= CLOCK_WRAP;
}
