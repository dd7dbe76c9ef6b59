// Platform-internal: decoding device-independent bitmaps and icon images into pixels,
// and choosing an icon group's image. Every size comes from resource data and is checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace res {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;  // 0x00RRGGBB, top row first
  std::vector<uint8_t> mask;  // icons: 1 where the picture is transparent
};

// A packed DIB (info or core header, 1/2/4/8/16/24/32 bits per pixel, uncompressed,
// bottom-up or top-down); false when it is malformed or of another kind.
bool DecodeDib(const uint8_t* data, size_t size, Pixels* out);
// One icon image: a DIB of twice the icon's height holding the colours and then the
// one-bit transparency mask; 32-bit images may carry the transparency as alpha instead.
bool DecodeIconImage(const uint8_t* data, size_t size, Pixels* out);
// The id of the group's image nearest to width × height (0: 32), the deepest colour among
// equals; false when the group is malformed or empty.
bool ChooseIconImage(const uint8_t* group, size_t size, int width, int height, uint16_t* id);
// Stretches the pixels (and mask) to width × height, nearest neighbour.
void ScalePixels(Pixels* p, int width, int height);

}  // namespace res
