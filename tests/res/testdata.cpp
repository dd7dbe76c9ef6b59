// Writes the small pictures and the sound that the test scripts name, with pixels that
// the tests compute by the same rules (see testdata.h).
#include "tests/res/testdata.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/littleendian.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A BITMAPINFOHEADER, its palette and the colour rows; `rows` is the stored row count.
Bytes Dib(int width, int height, int rowsInHeader, int bpp, const std::vector<uint32_t>& palette,
          const std::vector<uint32_t>& values /* per pixel: index or colour, top row first */,
          bool topDown) {
  // The header is 40 bytes: width, height (negative for top-down), one plane, bit depth, no
  // compression, image size 0, 2835 per metre in both directions, colours used equal to the
  // palette size, and 0 important colours.
  Bytes b;
  AppendU32(40, &b);
  AppendU32(static_cast<uint32_t>(width), &b);
  // rowsInHeader may differ from height. For icons it is twice the side, because the mask rows
  // follow the colour rows.
  AppendU32(static_cast<uint32_t>(topDown ? -rowsInHeader : rowsInHeader), &b);
  AppendU16(1, &b);
  AppendU16(static_cast<uint16_t>(bpp), &b);
  AppendU32(0, &b);
  AppendU32(0, &b);
  AppendU32(2835, &b);
  AppendU32(2835, &b);
  AppendU32(static_cast<uint32_t>(palette.size()), &b);
  AppendU32(0, &b);
  for (uint32_t c : palette) AppendU32(c, &b);  // 0x00RRGGBB is B, G, R, 0 in little-endian
  // Rows are padded to whole 32-bit words. Example: width 5 at 4 bits is 20 bits, giving (20 + 31)
  // / 32 = 1 word, which is 4 bytes.
  size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
  for (int r = 0; r < height; ++r) {
    // For bottom-up data the first stored row is the picture's bottom row.
    int y = topDown ? r : height - 1 - r;
    Bytes row(stride, 0);
    for (int x = 0; x < width; ++x) {
      uint32_t v = values[static_cast<size_t>(y) * width + x];
      if (bpp < 8) {
        // The leftmost pixel takes the high bits. At 4 bits, x = 0 shifts by 4 and x = 1 by 0. At
        // 1 bit, x = 3 shifts by 8 − 1 − 3 = 4.
        row[x * bpp / 8] |= static_cast<uint8_t>(v << (8 - bpp - (x * bpp) % 8));
      } else if (bpp == 8) {
        row[x] = static_cast<uint8_t>(v);
      } else {
        // Low byte first, so 0x00RRGGBB is written as B, G, R.
        for (int k = 0; k < bpp / 8; ++k) row[x * bpp / 8 + k] = static_cast<uint8_t>(v >> (8 * k));
      }
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

// The 14-byte file header holds 'BM', the file size, a reserved 0, and the pixel offset, which is
// the file header plus the 40-byte info header plus the palette.
Bytes BitmapFile(const Bytes& dib, size_t paletteBytes) {
  Bytes b{'B', 'M'};
  AppendU32(static_cast<uint32_t>(14 + dib.size()), &b);
  AppendU32(0, &b);
  AppendU32(static_cast<uint32_t>(14 + 40 + paletteBytes), &b);
  b.insert(b.end(), dib.begin(), dib.end());
  return b;
}

// An icon image: colours, then the one-bit mask, bottom-up.
Bytes IconImage(int size, int bpp, const std::vector<uint32_t>& palette,
                uint32_t (*value)(int, int), bool (*transparent)(int, int)) {
  std::vector<uint32_t> values;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) values.push_back(value(x, y));
  // Only `size` colour rows are written, but the header claims 2 × size rows to cover the mask
  // appended below.
  Bytes b = Dib(size, size, 2 * size, bpp, palette, values, false);
  // The mask is one bit per pixel, so both 32 and 16 pixels round up to 4 bytes per row.
  size_t stride = ((static_cast<size_t>(size) + 31) / 32) * 4;
  for (int r = 0; r < size; ++r) {
    int y = size - 1 - r;
    Bytes row(stride, 0);
    for (int x = 0; x < size; ++x)
      if (transparent(x, y)) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

// False if the file cannot be opened, not every byte is written, or closing fails.
bool Write(const std::string& path, const Bytes& b) {
  FILE* f = fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = fwrite(b.data(), 1, b.size(), f) == b.size();
  return fclose(f) == 0 && ok;
}

}  // namespace

// Writes every file into the folder given as the only argument. A failed write does not stop the
// others. Any failure is reported once and gives exit code 1.
int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: res_testdata folder\n");
    return 1;
  }
  std::string dir = argv[1];
  using namespace testdata;
  bool ok = true;

  std::vector<uint32_t> values;
  for (int y = 0; y < PAL4_H; ++y)
    for (int x = 0; x < PAL4_W; ++x) values.push_back(Pal4Index(x, y));
  std::vector<uint32_t> palette(PAL4_PALETTE, PAL4_PALETTE + PAL4_COLOURS);
  // Each palette entry is 4 bytes, which sets the file's pixel offset.
  ok &= Write(dir + "/pal4.bmp", BitmapFile(Dib(PAL4_W, PAL4_H, PAL4_H, 4, palette, values, false),
                                            4 * palette.size()));

  values.clear();
  for (int y = 0; y < TOP24_H; ++y)
    for (int x = 0; x < TOP24_W; ++x) values.push_back(Top24Colour(x, y));
  ok &= Write(dir + "/top24.bmp",
              BitmapFile(Dib(TOP24_W, TOP24_H, TOP24_H, 24, {}, values, true), 0));

  values.clear();
  for (int y = 0; y < MONO_H; ++y)
    for (int x = 0; x < MONO_W; ++x) values.push_back(MonoBit(x, y));
  // Black comes first, so bit 0 is black and bit 1 white. Two 4-byte entries make 8 bytes.
  ok &= Write(dir + "/mono.bmp",
              BitmapFile(Dib(MONO_W, MONO_H, MONO_H, 1, {0x000000, 0xFFFFFF}, values, false), 8));

  // An icon file: a 32×32 image of 16 colours and a 16×16 image of 4 colours at 2 bits.
  Bytes big = IconImage(32, 4, std::vector<uint32_t>(VGA, VGA + 16), IconIndex, IconTransparent);
  Bytes small =
      IconImage(16, 2, std::vector<uint32_t>(VGA, VGA + 4), SmallIconIndex, IconTransparent);
  Bytes ico;
  AppendU16(0, &ico);
  AppendU16(1, &ico);
  AppendU16(2, &ico);
  // The images start after the 6-byte header and two 16-byte entries, at 38.
  size_t offset = 6 + 2 * 16;
  struct Entry {
    const Bytes* image;
    int side, colours;
  };
  for (const auto& [image, side, colours] : {Entry{&big, 32, 16}, Entry{&small, 16, 4}}) {
    ico.push_back(static_cast<uint8_t>(side));
    ico.push_back(static_cast<uint8_t>(side));
    ico.push_back(static_cast<uint8_t>(colours));
    ico.push_back(0);
    AppendU16(0, &ico);  // planes and bit count left 0, as many icon files do
    AppendU16(0, &ico);
    AppendU32(static_cast<uint32_t>(image->size()), &ico);
    // Each image's offset is the running total, so the small image follows the big one directly.
    AppendU32(static_cast<uint32_t>(offset), &ico);
    offset += image->size();
  }
  ico.insert(ico.end(), big.begin(), big.end());
  ico.insert(ico.end(), small.begin(), small.end());
  ok &= Write(dir + "/icon.ico", ico);

  // A short wave file: 8-bit mono PCM at 11025 Hz.
  Bytes wave{'R', 'I', 'F', 'F'};
  // The RIFF size counts everything after its first 8 bytes: "WAVE" (4), the format chunk (24),
  // the data header (8) and the samples.
  AppendU32(36 + WAVE_SAMPLES, &wave);
  for (char c : std::string("WAVEfmt ")) wave.push_back(static_cast<uint8_t>(c));
  // A 16-byte format chunk: format 1, one channel, the sample rate, a byte rate equal to it at one
  // byte per sample, block align 1, and 8 bits.
  AppendU32(16, &wave);
  AppendU16(1, &wave);
  AppendU16(1, &wave);
  AppendU32(11025, &wave);
  AppendU32(11025, &wave);
  AppendU16(1, &wave);
  AppendU16(8, &wave);
  for (char c : std::string("data")) wave.push_back(static_cast<uint8_t>(c));
  AppendU32(WAVE_SAMPLES, &wave);
  // The samples ramp from 128 to 184 in steps of 8 and repeat every 8 samples.
  for (int i = 0; i < WAVE_SAMPLES; ++i) wave.push_back(static_cast<uint8_t>(128 + (i % 8) * 8));
  ok &= Write(dir + "/beep.wav", wave);

  // Not a picture at all, for the compiler's refusal.
  ok &= Write(dir + "/text.bmp", Bytes{'h', 'e', 'l', 'l', 'o', '\n'});
  if (!ok) fprintf(stderr, "res_testdata: cannot write into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
