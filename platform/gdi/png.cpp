// Saving surfaces as PNG files, through the shared PNG writer: a reader never sees half a
// file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/pngfile.h"
#include "platform/surface.h"

bool SaveSurfacePng(const Surface& surface, const char* path) {
  if (path == nullptr || surface.width <= 0 || surface.height <= 0 ||
      surface.pixels.size() !=
          static_cast<size_t>(surface.width) * static_cast<size_t>(surface.height))
    return false;
  std::vector<uint8_t> rgb(surface.pixels.size() * 3);
  for (size_t i = 0; i < surface.pixels.size(); ++i) {
    rgb[3 * i] = static_cast<uint8_t>(surface.pixels[i] >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(surface.pixels[i] >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(surface.pixels[i]);
  }
  return WritePngFile(path, surface.width, surface.height, 3, rgb.data());
}
