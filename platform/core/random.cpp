// Pseudo-random numbers: xoshiro128** seeded through splitmix64.
#include "platform/random.h"

#include <chrono>
#include <cstdlib>

namespace {

// This state is shared by SeedRandom and Random; Random seeds itself on first use if nothing has
// seeded it yet.
uint32_t state[4];
bool seeded = false;

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint32_t Rotl(uint32_t x, int k) {
  return (x << k) | (x >> (32 - k));
}

// An invalid TESSEL_SEED is silently ignored here, and the clocks are used; CheckSeedSetting is
// what reports it.
void SeedFromEnvironmentOrTime() {
  uint64_t seed = 0;
  if (SeedSetting(&seed)) {
    SeedRandom(seed);
    return;
  }
  SeedRandom(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                   std::chrono::system_clock::now().time_since_epoch().count()));
}

}  // namespace

// Accepts only digits, with no sign or spaces. The check before each step refuses values past
// UINT64_MAX, such as "18446744073709551616".
bool ParseSeed(std::string_view text, uint64_t* seed) {
  if (text.empty()) return false;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    uint64_t digit = static_cast<uint64_t>(c - '0');
    if (value > (UINT64_MAX - digit) / 10) return false;
    value = value * 10 + digit;
  }
  *seed = value;
  return true;
}

bool SeedSetting(uint64_t* seed) {
  const char* text = std::getenv("TESSEL_SEED");
  return text != nullptr && ParseSeed(text, seed);
}

bool CheckSeedSetting(std::string* error) {
  const char* text = std::getenv("TESSEL_SEED");
  uint64_t seed = 0;
  if (text == nullptr || ParseSeed(text, &seed)) return true;
  *error = "TESSEL_SEED must be a whole number from 0 to " + std::to_string(UINT64_MAX) +
           ", not \"" + std::string(text) + "\"";
  return false;
}

// Two SplitMix64 outputs fill the four state words, so the same seed always gives the same
// sequence.
void SeedRandom(uint64_t seed) {
  uint64_t x = seed;
  uint64_t a = SplitMix64(x);
  uint64_t b = SplitMix64(x);
  state[0] = static_cast<uint32_t>(a);
  state[1] = static_cast<uint32_t>(a >> 32);
  state[2] = static_cast<uint32_t>(b);
  state[3] = static_cast<uint32_t>(b >> 32);
  seeded = true;
}

uint32_t Random() {
  if (!seeded) SeedFromEnvironmentOrTime();
  // The result is taken from state[1] before the state is stepped.
  uint32_t result = Rotl(state[1] * 5, 7) * 9;
  uint32_t t = state[1] << 9;
  state[2] ^= state[0];
  state[3] ^= state[1];
  state[1] ^= state[2];
  state[0] ^= state[3];
  state[2] ^= t;
  state[3] = Rotl(state[3], 11);
  return result;
}
