// The two game clocks: each side's thinking time in seconds. A new game sets both to 0;
// the clock timer adds a second to the side to move; the panels show them and the best
// list takes the winner's.
#pragma once

#include <cstdint>

constexpr int32_t CLOCK_WRAP = 6000;  // seconds; 99:59 is the largest time shown

extern int32_t whiteClock;  // white's thinking time in seconds, 0..5999
extern int32_t blackClock;  // black's thinking time in seconds, 0..5999

// One second more for the side to move; a clock that reaches 100 minutes starts again at 0.
void AdvanceClock();
