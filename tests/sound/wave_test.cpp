// The WAVE reader: where it finds the samples and their format in good images, what it
// refuses, and that no image, cut short or damaged anywhere, makes it read past its size.
#include "tests/sound/wave.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "platform/host.h"
#include "platform/sound.h"

namespace {

// A copy on the heap of exactly the image's length, so that the sanitizer catches a read
// past its end.
std::unique_ptr<uint8_t[]> Exact(const Bytes& image, size_t size) {
  // Holds just the first size bytes, so a prefix of an image is exact too.
  std::unique_ptr<uint8_t[]> copy(new uint8_t[size]);
  std::copy(image.begin(), image.begin() + static_cast<long>(size), copy.get());
  return copy;
}

// One reader case: the image and where its samples must start, how many bytes and which format, or
// -1 for a refusal.
struct WaveCase {
  const char* name;
  Bytes image;
  long samplesAt;  // the offset of the samples found, -1 when the image is refused
  size_t bytes;
  int rate, channels, bits;
};

void PrintTo(const WaveCase& c, std::ostream* os) {
  *os << c.name;
}

WaveCase Plays(const char* name, Bytes image, long at, size_t bytes, int rate, int channels,
               int bits) {
  return {name, std::move(image), at, bytes, rate, channels, bits};
}

// A refused case needs no format, so its other fields are zero.
WaveCase Refused(const char* name, Bytes image) {
  return {name, std::move(image), -1, 0, 0, 0, 0};
}

// A mono 8-bit format chunk at 8000 per second followed by the given chunks; riffSize overrides
// the RIFF size field, to make it too large or end early.
Bytes Mono8(const std::vector<Bytes>& after, int64_t riffSize = -1) {
  std::vector<Bytes> chunks = {Format(1, 8000, 8)};
  chunks.insert(chunks.end(), after.begin(), after.end());
  return Riff(chunks, riffSize);
}

// The format chunk takes 24 bytes after the 12 of the RIFF header, so samples that follow
// it start at 44.
const WaveCase WAVE_CASES[] = {
    Plays("Mono8Bit", Riff({Format(1, 11025, 8), Data(10)}), 44, 10, 11025, 1, 8),
    Plays("Stereo16Bit", Riff({Format(2, 44100, 16), Data(16)}), 44, 16, 44100, 2, 16),
    Plays("OddUnknownChunkBeforeFormat",
          Riff({Chunk("LIST", {1, 2, 3}), Format(1, 8000, 8), Data(6)}), 56, 6, 8000, 1, 8),
    Plays("UnknownChunkBetweenFormatAndData", Mono8({Chunk("fact", {0, 0, 0, 0}), Data(4)}), 56, 4,
          8000, 1, 8),
    Plays("LongerFormatChunk",
          Riff({Chunk("fmt ",
                      [] {
                        // Two extra bytes make the format body 18 long, so the data header sits at
                        // 12 + 26 = 38 and the samples at 46.
                        Bytes b = FormatBody(1, 8000, 8);
                        b.insert(b.end(), {0, 0});
                        return b;
                      }()),
                Data(4)}),
          46, 4, 8000, 1, 8),
    Plays("LowestRate", Riff({Format(1, 1000, 8), Data(4)}), 44, 4, 1000, 1, 8),
    Plays("HighestRate", Riff({Format(1, 192000, 8), Data(4)}), 44, 4, 192000, 1, 8),
    Plays("PartOfAFrameIsCut", Riff({Format(2, 8000, 16), Data(10)}), 44, 8, 8000, 2, 16),
    Plays("OddDataOf16BitIsCut", Riff({Format(1, 8000, 16), Data(5)}), 44, 4, 8000, 1, 16),
    Plays("DataLargerThanTheFileIsCut", Mono8({Chunk("data", {1, 2, 3, 4, 5, 6}, 0xFFFFFFF0)}), 44,
          6, 8000, 1, 8),
    Plays("RiffLargerThanTheFileIsCut", Mono8({Data(6)}, 0xFFFFFFFF), 44, 6, 8000, 1, 8),
    Plays("RiffEndingInsideTheDataCutsIt", Mono8({Data(10)}, 4 + 24 + 8 + 4), 44, 4, 8000, 1, 8),
    Refused("WrongRiffMagic", Riff({Format(1, 8000, 8), Data(4)}, -1, "RIFX")),
    Refused("WrongForm", Riff({Format(1, 8000, 8), Data(4)}, -1, "RIFF", "AVI ")),
    Refused("RiffSizeBelowTheForm", Mono8({Data(4)}, 2)),
    Refused("RiffEndingBeforeTheData", Mono8({Data(4)}, 4 + 24)),
    Refused("NoChunks", Riff({})),
    Refused("FormatMissing", Riff({Data(4)})),
    Refused("DataBeforeFormat", Riff({Data(4), Format(1, 8000, 8)})),
    Refused("DataMissing", Riff({Format(1, 8000, 8)})),
    Refused("FloatFormat", Riff({Chunk("fmt ", FormatBody(1, 8000, 32, 3)), Data(8)})),
    Refused("ExtensibleFormat", Riff({Chunk("fmt ", FormatBody(1, 8000, 8, 0xFFFE)), Data(4)})),
    Refused("NoChannels", Riff({Chunk("fmt ", FormatBody(0, 8000, 8, 1, 1)), Data(4)})),
    Refused("ThreeChannels", Riff({Format(3, 8000, 8), Data(6)})),
    Refused("NoBits", Riff({Format(1, 8000, 0), Data(4)})),
    Refused("TwelveBits", Riff({Format(1, 8000, 12), Data(4)})),
    Refused("TwentyFourBits", Riff({Format(1, 8000, 24), Data(6)})),
    Refused("RateTooLow", Riff({Format(1, 999, 8), Data(4)})),
    Refused("RateTooHigh", Riff({Format(1, 192001, 8), Data(4)})),
    Refused("WrongBlockAlign", Riff({Chunk("fmt ", FormatBody(1, 8000, 8, 1, 2)), Data(4)})),
    Refused("ShortFormatChunk", Riff({Chunk("fmt ", Bytes(14, 1)), Data(4)})),
    Refused("HugeUnknownChunk",
            Riff({Chunk("LIST", {1, 2}, 0xFFFFFFFF), Format(1, 8000, 8), Data(4)})),
    Refused("HugeFormatChunk", Riff({Chunk("fmt ", FormatBody(1, 8000, 8), 0xFFFFFFF0), Data(4)})),
    Refused("EmptyData", Mono8({Data(0)})),
    Refused("LessThanAFrame", Riff({Format(2, 8000, 16), Data(3)})),
};

class WaveReader : public ::testing::TestWithParam<WaveCase> {};

TEST_P(WaveReader, FindsTheSamplesOrRefuses) {
  const WaveCase& c = GetParam();
  // The reader gets the exact-length copy, never the vector, whose spare capacity could hide a
  // read past the end.
  auto image = Exact(c.image, c.image.size());
  HostSound sound{};
  bool read = ParseWaveImage(image.get(), c.image.size(), &sound);
  // Refused cases check only the result; the out parameter's content is not relied on.
  if (c.samplesAt < 0) {
    EXPECT_FALSE(read);
    return;
  }
  ASSERT_TRUE(read);
  // Offsets are taken from the copy the reader saw: OddUnknownChunkBeforeFormat puts a 12-byte
  // LIST chunk, 3 bytes padded, before the format, so its samples start at 12 + 12 + 24 + 8 = 56.
  EXPECT_EQ(static_cast<const uint8_t*>(sound.data) - image.get(), c.samplesAt);
  // bytes is the data size cut to the file's end, the RIFF's end and whole frames:
  // PartOfAFrameIsCut holds 10 bytes of 4-byte frames and plays 8, and
  // RiffEndingInsideTheDataCutsIt ends the RIFF 4 bytes into the samples, size 4 + 24 + 8 + 4.
  EXPECT_EQ(sound.bytes, c.bytes);
  EXPECT_EQ(sound.rate, c.rate);
  EXPECT_EQ(sound.channels, c.channels);
  EXPECT_EQ(sound.bitsPerSample, c.bits);
}

INSTANTIATE_TEST_SUITE_P(Images, WaveReader, ::testing::ValuesIn(WAVE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Stereo 16-bit samples after an odd chunk: the samples start at 56, four bytes a frame.
const Bytes CUT_SOURCE =
    Riff({Chunk("LIST", {1, 2, 3}), Format(2, 22050, 16), Data(12), Chunk("cue ", {9})});
// 12 bytes of RIFF header, 12 of LIST, 24 of format and 8 of data header make 56.
constexpr long CUT_SAMPLES_AT = 56;

TEST(WaveReaderBounds, EveryPrefixPlaysTheWholeFramesItHolds) {
  // Every length from empty to the whole image, so each header and size field is cut at every
  // byte.
  for (size_t n = 0; n <= CUT_SOURCE.size(); ++n) {
    auto image = Exact(CUT_SOURCE, n);
    HostSound sound{};
    bool read = ParseWaveImage(image.get(), n, &sound);
    // The sample bytes the prefix holds; under one 4-byte frame the image is refused.
    long held = static_cast<long>(n) - CUT_SAMPLES_AT;
    if (held < 4) {
      EXPECT_FALSE(read) << n << " bytes";
      continue;
    }
    ASSERT_TRUE(read) << n << " bytes";
    EXPECT_EQ(static_cast<const uint8_t*>(sound.data) - image.get(), CUT_SAMPLES_AT);
    // Whole frames held, capped at the data chunk's 12: 63 bytes hold 7 and play 4, 70 hold 14 and
    // play 12, since the cue chunk after them is not samples.
    EXPECT_EQ(sound.bytes, static_cast<size_t>(std::min(held - held % 4, 12L))) << n << " bytes";
  }
}

TEST(WaveReaderBounds, NoDamagedByteMakesItReadOutside) {
  // Each byte in turn is set to six values at the edges of a signed and an unsigned byte, one
  // change per image.
  for (size_t at = 0; at < CUT_SOURCE.size(); ++at)
    for (uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF}) {
      Bytes damaged = CUT_SOURCE;
      damaged[at] = value;
      auto image = Exact(damaged, damaged.size());
      HostSound sound{};
      // A damaged image may be refused or accepted; only what an accepted one points at is
      // checked.
      if (!ParseWaveImage(image.get(), damaged.size(), &sound)) continue;
      const uint8_t* samples = static_cast<const uint8_t*>(sound.data);
      // Samples never start inside the 12-byte RIFF header.
      EXPECT_GE(samples, image.get() + 12) << "byte " << at << " = " << int{value};
      EXPECT_LE(samples + sound.bytes, image.get() + damaged.size())
          << "byte " << at << " = " << int{value};
      EXPECT_GT(sound.bytes, 0u);
      // Whatever the damage, the bytes played are a whole number of frames of the format read.
      EXPECT_EQ(sound.bytes % static_cast<size_t>(sound.channels * sound.bitsPerSample / 8), 0u);
    }
}

TEST(WaveReaderBounds, NothingToReadIsRefused) {
  HostSound sound{};
  // A null image, a null result and an empty image are each refused.
  EXPECT_FALSE(ParseWaveImage(nullptr, 100, &sound));
  EXPECT_FALSE(ParseWaveImage(CUT_SOURCE.data(), CUT_SOURCE.size(), nullptr));
  EXPECT_FALSE(ParseWaveImage(CUT_SOURCE.data(), 0, &sound));
}

}  // namespace
