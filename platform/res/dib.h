// Decoding device-independent bitmaps and icon images into pixels, reading an icon file's
// directory, and choosing an icon group's image: the one decoder of these formats, which
// the platform, the resource compiler and the desktop's icon maker share. Every size comes
// from outside data and is checked.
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
// One image of an icon file (.ico), which lies inside the file.
struct IconFileImage {
  const uint8_t* entry = nullptr;  // its 16 bytes of the directory
  const uint8_t* data = nullptr;   // the icon image, as DecodeIconImage reads it
  size_t size = 0;
};
// The images of an icon file in the order of its directory; nullptr when it is one,
// else why not ("not an icon file", "icon file with an image outside the file").
const char* ReadIconFile(const uint8_t* data, size_t size, std::vector<IconFileImage>* out);
// The id of the group's image nearest to width × height (0: 32), the deepest colour among
// equals; false when the group is malformed or empty.
bool ChooseIconImage(const uint8_t* group, size_t size, int width, int height, uint16_t* id);
// Stretches the pixels (and mask) to width × height, nearest neighbour.
void ScalePixels(Pixels* p, int width, int height);

}  // namespace res
