// Writing PNG files: the one writer that the screenshots, the desktop's icons and the pixel
// art previews share. libpng stays inside it.
#pragma once

#include <cstdint>

// Writes width × height pixels of `channels` bytes each (3: red, green, blue; 4: red,
// green, blue, alpha), the top row first and rows packed without gaps, as an 8-bit PNG.
// The file is written beside `path` and renamed over it, so that a reader never sees half
// a file; false, leaving nothing behind, when the sizes are bad or anything fails.
bool WritePngFile(const char* path, int width, int height, int channels, const uint8_t* pixels);
