// Platform-internal: the pixel surfaces that windows and memory bitmaps draw into, and
// the bridge by which the window manager hands a window's surface to the drawing code.
// The game never includes this header.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

// 32-bit pixels 0x00RRGGBB, rows top to bottom, no padding.
struct Surface {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  void Resize(int w, int h, uint32_t fill = 0) {
    width = w;
    height = h;
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), fill);
  }
  uint32_t* Row(int y) {
    return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
  }
  const uint32_t* Row(int y) const {
    return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
  }
};

// A device context that draws into `surface` with logical (0, 0) at `origin` (surface
// coordinates) and every pixel clipped to `clip` (surface coordinates). Released with
// DeleteDC. GetDC and BeginPaint are built on it.
HDC CreateSurfaceDC(Surface* surface, POINT origin, const RECT& clip);

// Writes the surface as an RGB PNG; false with nothing left behind on failure.
bool SaveSurfacePng(const Surface& surface, const char* path);

constexpr uint32_t ColorToPixel(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF PixelToColor(uint32_t p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}
