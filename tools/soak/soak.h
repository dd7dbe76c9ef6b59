// One soak game: the real program on the headless host under random input, with the
// game's invariants checked after every event and the platform checked clean at the end.
#pragma once

#include <cstdint>
#include <string>

struct SoakResult {
  int events = 0;       // events given
  bool fault = false;   // an invariant failed or the program misbehaved
  int faultEvent = 0;   // the last event given before the fault was seen
  std::string outcome;  // how the game ended, or the fault and the events before it
};

// Plays one game from seed with `events` random events, then closes the program. The
// settings go to a private registry under `registryFolder`, which must exist.
SoakResult PlaySoakGame(uint64_t seed, int events, const std::string& registryFolder);

// The seed and event of the game under way, for a report when the process must give up.
extern uint64_t soakSeed;
extern int soakEvent;
