// The platform's pseudo-random numbers.
#pragma once

#include <cstdint>

// A pseudo-random unsigned 32-bit number. The generator is seeded once, from the
// environment variable TESSEL_SEED when it holds a number, else from the time.
uint32_t Random();

// Reseeds the generator: the same seed gives the same sequence.
void SeedRandom(uint64_t seed);
