// The pictures of the test scripts: sizes and the rule for every pixel, shared by the
// generator that writes them and the tests that check them.
#pragma once

#include <cstdint>

namespace testdata {

// The 16 classic VGA colours, 0x00RRGGBB.
constexpr uint32_t VGA[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                              0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                              0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// pal4.bmp: 4 bits per pixel, bottom-up, an odd width and a palette of three colours.
constexpr int PAL4_W = 5, PAL4_H = 3;
constexpr int PAL4_COLOURS = 3;
constexpr uint32_t PAL4_PALETTE[PAL4_COLOURS] = {0xFF0000, 0x00FF00, 0x0000FF};
constexpr uint32_t Pal4Index(int x, int y) {
  return static_cast<uint32_t>((x + y) % 3);
}

// top24.bmp: 24 bits per pixel, stored top-down.
constexpr int TOP24_W = 3, TOP24_H = 2;
constexpr uint32_t Top24Colour(int x, int y) {
  return static_cast<uint32_t>(0x102030 * (x + 1) + 0x400000 * y);
}

// mono.bmp: 1 bit per pixel across a byte boundary.
constexpr int MONO_W = 9, MONO_H = 2;
constexpr uint32_t MonoBit(int x, int y) {
  return static_cast<uint32_t>((x * 3 + y) % 2);
}

// icon.ico: transparent left of x = 4 and in the top row; colours by position.
inline uint32_t IconIndex(int x, int y) {
  return static_cast<uint32_t>((x / 2 + y) % 16);
}
inline uint32_t SmallIconIndex(int x, int y) {
  return static_cast<uint32_t>((x + y / 2) % 4);
}
inline bool IconTransparent(int x, int y) {
  return x < 4 || y == 0;
}

constexpr int WAVE_SAMPLES = 40;  // beep.wav: 44 bytes of header and these samples

}  // namespace testdata
