// The platform's pseudo-random numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A pseudo-random unsigned 32-bit number. The generator is seeded once, from the
// environment variable TESSEL_SEED when it holds a seed, else from the time. Programs
// refuse a malformed TESSEL_SEED at their start (CheckSeedSetting).
uint32_t Random();

// Reseeds the generator: the same seed gives the same sequence.
void SeedRandom(uint64_t seed);

// A seed as TESSEL_SEED and the tools' --seed give it: decimal digits only, from 0 to
// 18446744073709551615. False, with seed untouched, for anything else (a sign, blanks,
// trailing characters, an empty text, a number beyond 64 bits).
bool ParseSeed(std::string_view text, uint64_t* seed);

// The seed TESSEL_SEED holds; false when it is unset or holds none.
bool SeedSetting(uint64_t* seed);

// Checks TESSEL_SEED: true when it is unset or holds a seed; else false with the reason
// in error, worded as the refusals of the other settings.
bool CheckSeedSetting(std::string* error);
