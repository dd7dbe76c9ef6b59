// The game's sound table: loaded from the program's own resources, each event's sound
// reaches the host with the samples of its resource while sound is on; a library with some
// or none of the sounds leaves the missing ones silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "dialogs/sound.h"
#include "platform/headless.h"
#include "platform/resource.h"
#include "store/settings.h"
#include "tests/sound/wave.h"

namespace {

constexpr int PROGRAM_RATE = 11025;  // the program's sounds are 8-bit mono at this rate

struct Resource {
  const uint8_t* image;
  DWORD size;
};

// Finds the WAVE resource of that number in the program or a library and returns its locked image
// and size, or null and 0 when it is absent, so tests can compare SoundTable's pointers with it
// directly.
Resource Wave(HMODULE module, int number) {
  HRSRC found = FindResource(module, MAKEINTRESOURCE(number), u"WAVE");
  if (found == nullptr) return {nullptr, 0};
  return {static_cast<const uint8_t*>(LockResource(LoadResource(module, found))),
          SizeofResource(module, found)};
}

class SoundEffects : public ::testing::Test {
 protected:
  // SoundOn is a shared setting; it is saved and forced on so each test starts with sound enabled,
  // and TearDown puts it back for the tests after.
  void SetUp() override {
    headless::Start(480, 240);
    savedSoundOn = SoundOn;
    SoundOn = 1;
  }
  void TearDown() override {
    SoundOn = savedSoundOn;
    headless::Stop();
  }

  int32_t savedSoundOn = 0;
};

TEST_F(SoundEffects, TheProgramHoldsAllFourSounds) {
  // LoadSounds returns 1 here because the program holds every sound; the library tests below show
  // 0 when any is missing.
  EXPECT_EQ(LoadSounds(GetModuleHandle(nullptr)), 1);
  const int numbers[SOUND_COUNT] = {103, 104, 105, 106};
  for (int i = 0; i < SOUND_COUNT; ++i) {
    EXPECT_EQ(SoundTable[i].resource, numbers[i]);
    EXPECT_NE(SoundTable[i].data, nullptr) << i;
    // Pointer equality with the resource's own image shows the table points into the resource
    // rather than holding another copy of it.
    EXPECT_EQ(SoundTable[i].data, Wave(GetModuleHandle(nullptr), numbers[i]).image) << i;
  }
}

struct EffectCase {
  const char* name;
  int index;
  int32_t soundOn;
  int resource;  // the WAVE whose samples the host gets, 0 for none
};

void PrintTo(const EffectCase& c, std::ostream* os) {
  *os << c.name;
}

// Index 1 has no named constant and is reached by number; a setting of 2 shows any nonzero value
// counts as on; -1 and SOUND_COUNT fall outside the table; with sound off no event reaches the
// host.
const EffectCase EFFECT_CASES[] = {
    {"MoveDone", SOUND_MOVE_DONE, 1, 103},
    {"TheUnnamedSound", 1, 1, 104},
    {"HumanWins", SOUND_HUMAN_WINS, 1, 105},
    {"ComputerWins", SOUND_COMPUTER_WINS, 1, 106},
    {"AnyNonZeroSettingIsOn", SOUND_MOVE_DONE, 2, 103},
    {"IndexBelowTheTable", -1, 1, 0},
    {"IndexPastTheTable", SOUND_COUNT, 1, 0},
    {"SoundOffMoveDone", SOUND_MOVE_DONE, 0, 0},
    {"SoundOffHumanWins", SOUND_HUMAN_WINS, 0, 0},
    {"SoundOffComputerWins", SOUND_COMPUTER_WINS, 0, 0},
};

class SoundEffect : public SoundEffects, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(SoundEffect, PlaysTheSamplesOfItsResource) {
  const EffectCase& c = GetParam();
  // The table is reloaded from the program in each case, since the library tests leave some of its
  // entries null.
  ASSERT_EQ(LoadSounds(GetModuleHandle(nullptr)), 1);
  SoundOn = c.soundOn;
  PlaySoundEffect(c.index);
  // A silent case must make no host call at all: neither a sound nor a stop request.
  if (c.resource == 0) {
    EXPECT_TRUE(headless::Sounds().empty());
    EXPECT_EQ(headless::SoundStops(), 0);
    return;
  }
  Resource wave = Wave(GetModuleHandle(nullptr), c.resource);
  size_t at = 0;
  uint32_t length = 0;
  // FindData walks the chunks apart from the reader, so the expected offset and length do not come
  // from the code under test.
  ASSERT_TRUE(FindData(wave.image, wave.size, &at, &length));
  ASSERT_EQ(headless::Sounds().size(), 1u);
  const headless::SoundRecord& r = headless::Sounds()[0];
  EXPECT_EQ(r.data, wave.image + at);
  EXPECT_EQ(r.bytes, length);
  EXPECT_EQ(r.rate, PROGRAM_RATE);
  EXPECT_EQ(r.channels, 1);
  EXPECT_EQ(r.bitsPerSample, 8);
}

INSTANTIATE_TEST_SUITE_P(Events, SoundEffect, ::testing::ValuesIn(EFFECT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// SoundTestSome holds a good WAVE 103 and a damaged 105 (its sizes run past the resource),
// and neither 104 nor 106.
TEST_F(SoundEffects, ALibraryWithSomeSoundsLeavesTheOthersSilent) {
  HMODULE library = LoadLibrary(u"SoundTestSome.dll");
  ASSERT_NE(library, nullptr);
  // Loading the program first fills every entry, so the nulls checked below show that a later load
  // clears the entries it cannot find instead of keeping the old ones.
  ASSERT_EQ(LoadSounds(GetModuleHandle(nullptr)), 1);
  // 0 because the library lacks 104 and 106.
  EXPECT_EQ(LoadSounds(library), 0);
  EXPECT_EQ(SoundTable[0].data, Wave(library, 103).image);
  EXPECT_EQ(SoundTable[1].data, nullptr) << "not left over from the program";
  EXPECT_EQ(SoundTable[2].data, Wave(library, 105).image);
  EXPECT_EQ(SoundTable[3].data, nullptr);

  // The null entries, index 1 and the computer's win, play nothing.
  PlaySoundEffect(1);
  PlaySoundEffect(SOUND_COMPUTER_WINS);
  EXPECT_TRUE(headless::Sounds().empty());

  PlaySoundEffect(SOUND_MOVE_DONE);
  PlaySoundEffect(SOUND_HUMAN_WINS);
  // Both present sounds play, 103 and then the damaged 105; the latter plays because the
  // resource's end bounds its sizes, giving 4 bytes at 44 at 8000 per second like 103.
  ASSERT_EQ(headless::Sounds().size(), 2u);
  for (int i = 0; i < 2; ++i) {
    Resource wave = Wave(library, i == 0 ? 103 : 105);
    const headless::SoundRecord& r = headless::Sounds()[static_cast<size_t>(i)];
    EXPECT_EQ(r.data, wave.image + 44) << i;
    EXPECT_EQ(r.bytes, 4u) << i;
    EXPECT_EQ(r.rate, 8000) << i;
  }
}

TEST_F(SoundEffects, ALibraryWithoutSoundsPlaysNothing) {
  HMODULE library = LoadLibrary(u"SoundTestNone.dll");
  ASSERT_NE(library, nullptr);
  // With no sound found every entry is null, and playing each index reaches the host with nothing.
  EXPECT_EQ(LoadSounds(library), 0);
  for (int i = 0; i < SOUND_COUNT; ++i) {
    EXPECT_EQ(SoundTable[i].data, nullptr) << i;
    PlaySoundEffect(i);
  }
  EXPECT_TRUE(headless::Sounds().empty());
}

}  // namespace
