// The seed setting: TESSEL_SEED and the tools' --seed take decimal digits only, from 0 to
// the largest 64-bit number; anything else is refused with a message that quotes it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/random.h"

namespace {

struct SeedCase {
  const char* text;
  bool valid;
  uint64_t seed;
};

const SeedCase SEED_CASES[] = {
    {"0", true, 0},
    {"42", true, 42},
    {"007", true, 7},
    {"18446744073709551615", true, UINT64_MAX},
    {"", false, 0},
    {"seven", false, 0},
    {"12abc", false, 0},
    {"12 ", false, 0},
    {" 12", false, 0},
    {"+12", false, 0},
    {"-1", false, 0},
    {"0x10", false, 0},
    {"1.5", false, 0},
    {"18446744073709551616", false, 0},
    {"99999999999999999999999", false, 0},
};

TEST(ParseSeed, TakesDigitsWithin64BitsAndNothingElse) {
  for (const SeedCase& c : SEED_CASES) {
    uint64_t seed = 12345;
    EXPECT_EQ(ParseSeed(c.text, &seed), c.valid) << '"' << c.text << '"';
    EXPECT_EQ(seed, c.valid ? c.seed : 12345u) << '"' << c.text << '"';
  }
}

// The environment variable: unset is fine, set it must hold a seed, empty included.
TEST(CheckSeedSetting, RefusesWhatParseSeedRefusesWithTheValueQuoted) {
  unsetenv("TESSEL_SEED");
  std::string error;
  EXPECT_TRUE(CheckSeedSetting(&error));
  for (const SeedCase& c : SEED_CASES) {
    setenv("TESSEL_SEED", c.text, 1);
    error.clear();
    EXPECT_EQ(CheckSeedSetting(&error), c.valid) << '"' << c.text << '"';
    EXPECT_EQ(error, c.valid ? std::string()
                             : "TESSEL_SEED must be a whole number from 0 to "
                               "18446744073709551615, not \"" +
                                   std::string(c.text) + "\"");
  }
  unsetenv("TESSEL_SEED");
}

}  // namespace
