// The sound service as the headless host sees it: which calls reach the host, with which
// samples and format, a stop request for null, and the bound of an image in a resource.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/headless.h"
#include "platform/resource.h"
#include "platform/sound.h"
#include "tests/sound/wave.h"

namespace {

constexpr UINT PLAY = SND_MEMORY | SND_ASYNC | SND_NODEFAULT;

// Stereo 16-bit samples at 22050 per second; they start at 44.
const Bytes STEREO = Riff({Format(2, 22050, 16), Data(16)});
// Mono 8-bit samples at 8000 per second; they start at 44.
const Bytes MONO = Riff({Format(1, 8000, 8), Data(6)});

class SoundService : public ::testing::Test {
 protected:
  void SetUp() override { headless::Start(480, 240); }
  void TearDown() override { headless::Stop(); }
};

struct CallCase {
  const char* name;
  bool withImage;  // the good image, else null
  UINT flags;
  BOOL result;
  size_t sounds;  // recorded by the host
  int stops;      // stop requests the host got
};

void PrintTo(const CallCase& c, std::ostream* os) {
  *os << c.name;
}

const CallCase CALL_CASES[] = {
    {"AnImagePlays", true, PLAY, TRUE, 1, 0},
    {"AnImagePlaysWithoutFlagsBeyondMemory", true, SND_MEMORY, TRUE, 1, 0},
    {"NullOnlyStops", false, PLAY, FALSE, 0, 1},
    {"NullWithoutMemoryOnlyStops", false, SND_ASYNC, FALSE, 0, 1},
    {"AFileNamePlaysNothing", true, SND_ASYNC | SND_NODEFAULT, FALSE, 0, 0},
};

class SoundCall : public ::testing::TestWithParam<CallCase> {
 protected:
  void SetUp() override { headless::Start(480, 240); }
  void TearDown() override { headless::Stop(); }
};

TEST_P(SoundCall, AsksTheHostForWhatTheCallSays) {
  const CallCase& c = GetParam();
  LPCWSTR sound = c.withImage ? reinterpret_cast<LPCWSTR>(MONO.data()) : nullptr;
  EXPECT_EQ(sndPlaySoundW(sound, c.flags), c.result);
  EXPECT_EQ(headless::Sounds().size(), c.sounds);
  EXPECT_EQ(headless::SoundStops(), c.stops);
}

INSTANTIATE_TEST_SUITE_P(Calls, SoundCall, ::testing::ValuesIn(CALL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundService, TheHostGetsTheSamplesTheirFormatAndTheTime) {
  headless::Advance(250);
  ASSERT_EQ(sndPlaySoundW(reinterpret_cast<LPCWSTR>(STEREO.data()), PLAY), TRUE);
  ASSERT_EQ(headless::Sounds().size(), 1u);
  const headless::SoundRecord& r = headless::Sounds()[0];
  EXPECT_EQ(r.data, STEREO.data() + 44);
  EXPECT_EQ(r.bytes, 16u);
  EXPECT_EQ(r.rate, 22050);
  EXPECT_EQ(r.channels, 2);
  EXPECT_EQ(r.bitsPerSample, 16);
  EXPECT_EQ(r.time, 250u);
}

TEST_F(SoundService, EverySoundReachesTheHostInTurn) {
  EXPECT_EQ(sndPlaySoundW(reinterpret_cast<LPCWSTR>(STEREO.data()), PLAY), TRUE);
  headless::Advance(10);
  EXPECT_EQ(sndPlaySoundW(reinterpret_cast<LPCWSTR>(MONO.data()), PLAY), TRUE);
  ASSERT_EQ(headless::Sounds().size(), 2u);
  EXPECT_EQ(headless::Sounds()[0].data, STEREO.data() + 44);
  EXPECT_EQ(headless::Sounds()[0].time, 0u);
  EXPECT_EQ(headless::Sounds()[1].data, MONO.data() + 44);
  EXPECT_EQ(headless::Sounds()[1].time, 10u);
  EXPECT_EQ(headless::SoundStops(), 0) << "replacing the playing sound is the host's business";
}

TEST_F(SoundService, AMalformedImageNeverReachesTheHost) {
  for (const Bytes& bad : {Riff({Data(4), Format(1, 8000, 8)}),
                           Riff({Chunk("fmt ", FormatBody(1, 8000, 32, 3)), Data(8)}),
                           Riff({Format(1, 8000, 8), Data(4)}, -1, "RIFX")}) {
    EXPECT_EQ(sndPlaySoundW(reinterpret_cast<LPCWSTR>(bad.data()), PLAY), FALSE);
    EXPECT_EQ(PlayWaveImage(bad.data(), bad.size(), PLAY), FALSE);
  }
  EXPECT_TRUE(headless::Sounds().empty());
  EXPECT_EQ(headless::SoundStops(), 0);
}

TEST_F(SoundService, ASizedImageIsReadNoFurtherThanItsSize) {
  Bytes image =
      Riff({Format(1, 8000, 8), Chunk("data", {1, 2, 3, 4, 5, 6}, 0x7FFFFFF0)}, 0x7FFFFFFF);
  ASSERT_EQ(PlayWaveImage(image.data(), image.size() - 2, PLAY), TRUE);
  ASSERT_EQ(headless::Sounds().size(), 1u);
  EXPECT_EQ(headless::Sounds()[0].data, image.data() + 44);
  EXPECT_EQ(headless::Sounds()[0].bytes, 4u);
}

TEST_F(SoundService, StartAndClearForgetTheRecord) {
  sndPlaySoundW(reinterpret_cast<LPCWSTR>(MONO.data()), PLAY);
  sndPlaySoundW(nullptr, 0);
  headless::ClearSounds();
  EXPECT_TRUE(headless::Sounds().empty());
  EXPECT_EQ(headless::SoundStops(), 0);
  sndPlaySoundW(reinterpret_cast<LPCWSTR>(MONO.data()), PLAY);
  sndPlaySoundW(nullptr, 0);
  headless::Start(480, 240);
  EXPECT_TRUE(headless::Sounds().empty());
  EXPECT_EQ(headless::SoundStops(), 0);
}

// A library's sound whose RIFF header says it runs far past the resource's end (WAVE 105
// of SoundTestSome): the end of the resource bounds it.
TEST_F(SoundService, TheEndOfAResourceBoundsAnImageInIt) {
  HMODULE library = LoadLibrary(u"SoundTestSome.dll");
  ASSERT_NE(library, nullptr);
  HRSRC found = FindResource(library, MAKEINTRESOURCE(105), u"WAVE");
  ASSERT_NE(found, nullptr);
  const uint8_t* image = static_cast<const uint8_t*>(LockResource(LoadResource(library, found)));
  DWORD size = SizeofResource(library, found);
  ASSERT_EQ(size, 48u);
  EXPECT_EQ(sndPlaySoundW(reinterpret_cast<LPCWSTR>(image), PLAY), TRUE);
  ASSERT_EQ(headless::Sounds().size(), 1u);
  EXPECT_EQ(headless::Sounds()[0].data, image + 44);
  EXPECT_EQ(headless::Sounds()[0].bytes, 4u);
  // Too little of the resource is left for even a RIFF header.
  EXPECT_EQ(sndPlaySoundW(reinterpret_cast<LPCWSTR>(image + size - 8), PLAY), FALSE);
  EXPECT_EQ(headless::Sounds().size(), 1u);
}

TEST(SoundWithoutAudio, AHostWithoutAudioPlaysNothing) {
  headless::Start(480, 240);
  headless::Stop();  // the host of nothing is in place: it has no audio
  EXPECT_EQ(sndPlaySoundW(reinterpret_cast<LPCWSTR>(MONO.data()), PLAY), FALSE);
  EXPECT_EQ(PlayWaveImage(MONO.data(), MONO.size(), PLAY), FALSE);
  EXPECT_EQ(sndPlaySoundW(nullptr, PLAY), FALSE);
}

}  // namespace
