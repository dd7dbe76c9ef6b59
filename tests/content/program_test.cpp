// The program's own resources as linked into a program: its name, the four sounds, the
// pictures, the icon, the splash template, the version block and their languages.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/res/format.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "tests/content/expect.h"
#include "tests/content/reader.h"

namespace {

// GetModuleHandle(nullptr) gives the module of the running executable, so every lookup in these
// tests reads the resources linked into the test binary itself.
HMODULE Program() {
  return GetModuleHandle(nullptr);
}

// A non-positive count from LoadString becomes an empty string, so a missing name fails the
// comparison instead of building a string with a negative length; the loop then requires every
// other id below 4096 to load nothing.
TEST(ProgramResources, TheNameIsTheOnlyString) {
  char16_t buffer[198];
  int n = LoadString(Program(), 1, buffer, 198);
  EXPECT_EQ(std::u16string(buffer, n > 0 ? n : 0), u"The Tessel");
  for (UINT id = 0; id < 4096; ++id) {
    if (id == 1) continue;
    EXPECT_EQ(LoadString(Program(), id, buffer, 198), 0) << "string " << id;
  }
}

// One WAVE resource id and the length in seconds its sample data must play for.
struct WaveCase {
  WORD id;
  double seconds;
};

// Lets gtest print a parameter as "WAVE 103" in failure messages instead of dumping its raw bytes.
void PrintTo(const WaveCase& c, std::ostream* os) {
  *os << "WAVE " << c.id;
}

class ProgramWave : public ::testing::TestWithParam<WaveCase> {};

// With mono, 8-bit samples at 11025 per second, each sample is one byte, so dataSize / 11025 is
// the duration: for WAVE 103, 0.24 s means about 2646 bytes, and the 0.02 s tolerance allows about
// 220 bytes either way.
TEST_P(ProgramWave, IsAShortPcmFileOfItsLength) {
  WaveInfo wave;
  std::string error;
  Bytes bytes = ResourceBytes(Program(), u"WAVE", GetParam().id);
  ASSERT_FALSE(bytes.empty()) << "WAVE " << GetParam().id << " is missing";
  ASSERT_TRUE(ParseWave(bytes, wave, error)) << error;
  EXPECT_EQ(wave.format, 1) << "PCM";
  EXPECT_EQ(wave.channels, 1);
  EXPECT_EQ(wave.samplesPerSecond, 11025u);
  EXPECT_EQ(wave.bitsPerSample, 8);
  EXPECT_EQ(wave.blockAlign, 1);
  EXPECT_EQ(wave.bytesPerSecond, 11025u);
  EXPECT_NEAR(wave.dataSize / 11025.0, GetParam().seconds, 0.02);
  // Audible, and never pinned to the ends of the 8-bit range (no clipping).
  int low = 255, high = 0;
  // Eight-bit PCM samples are unsigned with silence at 128, so this finds the span actually used;
  // a span above 64 counts as audible.
  for (uint8_t s : wave.samples) low = std::min<int>(low, s), high = std::max<int>(high, s);
  EXPECT_GT(high - low, 64);
  EXPECT_GT(low, 0);
  EXPECT_LT(high, 255);
  // Starts and ends near silence, so it does not click.
  ASSERT_GE(wave.samples.size(), 2u);
  EXPECT_NEAR(wave.samples.front(), 128, 8);
  EXPECT_NEAR(wave.samples.back(), 128, 8);
}

// The name generator turns each case into a test suffix such as Wave103.
INSTANTIATE_TEST_SUITE_P(Sounds, ProgramWave,
                         ::testing::Values(WaveCase{103, 0.24}, WaveCase{104, 0.26},
                                           WaveCase{105, 2.93}, WaveCase{106, 0.48}),
                         [](const auto& info) { return "Wave" + std::to_string(info.param.id); });

// One bitmap resource id and the size its header and loaded bitmap must report.
struct BitmapCase {
  WORD id;
  int width, height;
};

void PrintTo(const BitmapCase& c, std::ostream* os) {
  *os << "bitmap " << c.id;
}

class ProgramBitmap : public ::testing::TestWithParam<BitmapCase> {};

// ParseDib fills a zero palette count with 1 << bitCount, so a 4-bit bitmap passes the 16-colour
// check whether or not its header stores 16; compression 0 means uncompressed pixels.
TEST_P(ProgramBitmap, Is16ColoursOfItsSize) {
  DibHeader dib;
  std::string error;
  Bytes bytes = ResourceBytes(Program(), RT_BITMAP, GetParam().id);
  ASSERT_TRUE(ParseDib(bytes, dib, error)) << error;
  EXPECT_EQ(dib.width, GetParam().width);
  EXPECT_EQ(dib.height, GetParam().height);
  EXPECT_EQ(dib.bitCount, 4);
  EXPECT_EQ(dib.colourCount, 16u);
  EXPECT_EQ(dib.compression, 0u);
}

// Loaded, the bitmap shows exactly the picture of the resource, pixel for pixel.
TEST_P(ProgramBitmap, LoadsAsItsPicture) {
  DibHeader dib;
  std::string error;
  Bytes bytes = ResourceBytes(Program(), RT_BITMAP, GetParam().id);
  ASSERT_TRUE(ParseDib(bytes, dib, error)) << error;
  // GetObject returns the number of bytes it wrote, so anything other than sizeof(BITMAP) means
  // the handle did not describe a bitmap.
  HBITMAP bitmap = LoadBitmap(Program(), MAKEINTRESOURCE(GetParam().id));
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  EXPECT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, GetParam().width);
  EXPECT_EQ(info.bmHeight, GetParam().height);
  // A memory DC compatible with the screen holds the bitmap so GetPixel can read it back.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  int wrong = 0;
  for (int y = 0; y < GetParam().height; ++y)
    for (int x = 0; x < GetParam().width; ++x) {
      // DibPixel returns 0xRRGGBB while a COLORREF keeps red in its low byte, so the value is
      // split and rebuilt: 0x102030 becomes RGB(0x10, 0x20, 0x30).
      uint32_t rgb = DibPixel(bytes, dib, x, y);
      if (GetPixel(dc, x, y) != RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF)) ++wrong;
    }
  EXPECT_EQ(wrong, 0) << "pixels that differ from the resource";
  // The old object is selected back before the DC and the bitmap are deleted, so the bitmap is no
  // longer selected into a DC when DeleteObject runs.
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

// Bitmap 107 is also the picture that the splash template's static control refers to.
INSTANTIATE_TEST_SUITE_P(Pictures, ProgramBitmap,
                         ::testing::Values(BitmapCase{102, 112, 16}, BitmapCase{107, 153, 98},
                                           BitmapCase{108, 11, 16}),
                         [](const auto& info) { return "Bitmap" + std::to_string(info.param.id); });

// The toolbar and band images sit on the light grey button face, so their corners are
// (192, 192, 192), as is every column between two toolbar images.
TEST(ProgramResources, ButtonImagesSitOnTheButtonFace) {
  constexpr uint32_t FACE = 0xC0C0C0;
  for (WORD id : {102, 108}) {
    DibHeader dib;
    std::string error;
    Bytes bytes = ResourceBytes(Program(), RT_BITMAP, id);
    ASSERT_TRUE(ParseDib(bytes, dib, error)) << error;
    // Each 16-pixel-wide cell has its four corners checked; for bitmap 102 (112 wide) that gives
    // seven cells at x0 = 0, 16, …, 96, while bitmap 108 (11 wide) has one cell whose right edge
    // is clamped to x1 = 10.
    for (int x0 = 0; x0 < dib.width; x0 += 16) {
      int x1 = std::min(x0 + 15, dib.width - 1);
      // DibPixel counts y from the top, so y = 0 is the top row and height - 1 is the bottom row.
      for (int y : {0, dib.height - 1})
        for (int x : {x0, x1})
          EXPECT_EQ(DibPixel(bytes, dib, x, y), FACE) << id << " " << x << "," << y;
    }
  }
}

TEST(ProgramResources, IconGroupHoldsTwo16ColourImages) {
  ExpectIconGroup(Program(), {32, 16}, {16, 16});
}

TEST(ProgramResources, SplashTemplate) {
  constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;
  const DialogCase splash = {
      101,
      u"",
      WS_POPUP | WS_VISIBLE | WS_BORDER | DS_CENTER | DS_SETFOREGROUND | DS_SETFONT,
      0,
      116,
      145,
      {
          {-1, DLGCLASS_STATIC, nullptr, 7, 7, 102, 60, CHILD | SS_BITMAP},
          {1019, DLGCLASS_STATIC, u"", 7, 71, 102, 28, CHILD | SS_CENTER},
          {1020, DLGCLASS_STATIC, u"", 7, 103, 102, 34, CHILD | SS_CENTER},
      }};
  // The picture item's title is checked separately below as an ordinal.
  Dialog d;
  std::string error;
  ASSERT_TRUE(ParseDialog(ResourceBytes(Program(), RT_DIALOG, 101), d, error)) << error;
  ExpectDialog(d, splash);
  // Asserted so that items[0] below is never read out of range.
  ASSERT_EQ(d.items.size(), 3u);
  EXPECT_TRUE(d.items[0].title.isOrdinal) << "the picture is bitmap 107";
  EXPECT_EQ(d.items[0].title.ordinal, 107);
}

TEST(ProgramResources, VersionBlock) {
  VersionNode root;
  std::string error;
  ASSERT_TRUE(ParseVersion(ResourceBytes(Program(), RT_VERSION, 1), root, error)) << error;
  ExpectVersionBlock(root, 1);  // a program
  // operator[] on the map inserts an empty string for a missing key, so an absent CompanyName or
  // LegalCopyright fails the not-empty checks instead of throwing.
  std::map<std::u16string, std::u16string> map = VersionStrings(root);
  EXPECT_EQ(map[u"FileDescription"], u"Tessel");
  EXPECT_EQ(map[u"InternalName"], u"Tessel");
  EXPECT_EQ(map[u"OriginalFilename"], u"Tessel.exe");
  EXPECT_EQ(map[u"FileVersion"], u"1, 1, 0, 0");
  EXPECT_EQ(map[u"ProductName"], u"The Tessel");
  EXPECT_FALSE(map[u"CompanyName"].empty());
  EXPECT_FALSE(map[u"LegalCopyright"].empty());
}

// Everything is German except the splash template, which is English (United States).
TEST(ProgramResources, Languages) {
  std::vector<SectionEntry> entries;
  std::string error;
  // /proc/self/exe names the file of this running test binary, so the section read here is the one
  // its resources were linked from.
  ASSERT_TRUE(ReadResourceSection("/proc/self/exe", entries, error)) << error;
  std::set<std::pair<uint32_t, uint32_t>> seen;
  for (const SectionEntry& e : entries) {
    bool splash = e.type == RT_DIALOG && e.id == 101;
    EXPECT_EQ(e.language, splash ? 0x0409 : 0x0407) << "type " << e.type << ", id " << e.id;
    if (e.type & res::NAME_FLAG) {
      EXPECT_EQ(e.typeName, u"WAVE");
    }
    // All named types collapse to 0xFFFF, which the check above restricts to WAVE; RT_ICON image
    // entries are left out, and the set comparison makes any extra or missing type/id pair fail.
    if (e.type != RT_ICON) seen.insert({e.type & res::NAME_FLAG ? 0xFFFF : e.type, e.id});
  }
  std::set<std::pair<uint32_t, uint32_t>> want = {
      {RT_STRING, 1},   {0xFFFF, 103},    {0xFFFF, 104},       {0xFFFF, 105},
      {0xFFFF, 106},    {RT_BITMAP, 102}, {RT_BITMAP, 107},    {RT_BITMAP, 108},
      {RT_DIALOG, 101}, {RT_VERSION, 1},  {RT_GROUP_ICON, 101}};
  EXPECT_EQ(seen, want);
}

}  // namespace
