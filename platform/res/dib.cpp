// Decoding device-independent bitmaps and icon images.
#include "platform/res/dib.h"

#include <climits>
#include <cstdlib>

#include "platform/core/littleendian.h"

namespace res {

namespace {

// Caps the width. The stored height of an icon counts its mask too, so ReadHeader allows up to
// twice this, and DecodeDib then narrows plain bitmaps back to it.
constexpr int MAX_SIDE = 16384;            // pixels of one side
// 2^26 pixels, checked before any pixel buffer is allocated; a 16384 × 16384 picture is 2^28 and
// is refused.
constexpr uint64_t MAX_PIXELS = 1u << 26;  // of a whole picture
constexpr uint32_t BI_RGB = 0;

struct Header {
  int width = 0;
  int height = 0;  // as stored: icons count the mask too
  bool topDown = false;
  int bpp = 0;
  size_t headerSize = 0;
  size_t colours = 0;    // palette entries
  size_t entrySize = 4;  // bytes per palette entry
};

// Accepts the 12-byte core header, with unsigned 16-bit sides and 3-byte palette entries, or an
// info header of 40 to 124 bytes, with signed 32-bit sides, compression and the used-colour count
// at offset 32; only uncompressed single-plane images pass.
bool ReadHeader(const uint8_t* d, size_t size, Header* h) {
  if (size < 4) return false;
  uint32_t headerSize = ReadU32(d);
  uint32_t planes, compression = BI_RGB, used = 0;
  int64_t height;
  if (headerSize == 12 && size >= 12) {  // the old core header
    h->width = ReadU16(d + 4);
    height = ReadU16(d + 6);
    planes = ReadU16(d + 8);
    h->bpp = ReadU16(d + 10);
    h->entrySize = 3;
  } else if (headerSize >= 40 && headerSize <= 124 && size >= headerSize) {
    h->width = static_cast<int32_t>(ReadU32(d + 4));
    height = static_cast<int32_t>(ReadU32(d + 8));
    planes = ReadU16(d + 12);
    h->bpp = ReadU16(d + 14);
    compression = ReadU32(d + 16);
    used = ReadU32(d + 32);
    h->entrySize = 4;
  } else {
    return false;
  }
  h->headerSize = headerSize;
  // The sign is taken before the absolute value; core-header heights are unsigned, so they are
  // never top-down.
  h->topDown = height < 0;
  if (planes != 1 || compression != BI_RGB) return false;
  // The height is an int64_t, so llabs of the most negative 32-bit value does not wrap.
  if (h->width <= 0 || h->width > MAX_SIDE || height == 0 || std::llabs(height) > 2 * MAX_SIDE)
    return false;
  h->height = static_cast<int>(std::llabs(height));
  switch (h->bpp) {
    case 1:
    case 2:
    case 4:
    case 8:
      // A zero count means a full palette. With 4 bpp and used 0 there are 16 entries; used 20 is
      // refused.
      if (used > (1u << h->bpp)) return false;
      h->colours = used != 0 ? used : (size_t{1} << h->bpp);
      break;
    case 16:
    case 24:
    case 32:
      // The colour bits still start after this palette, so its size must be counted.
      h->colours = used;  // an optional palette, unused for direct colours
      break;
    default:
      return false;
  }
  return true;
}

// Rows are padded to whole 32-bit words. For width 5 at 24 bpp: (120 + 31) / 32 = 4 words, which
// is 16 bytes.
size_t Stride(int width, int bpp) {
  return ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
}

// Decodes `rows` rows of colour bits after the header and palette; returns the offset
// just past them, or 0 when they do not fit.
size_t DecodeColours(const uint8_t* d, size_t size, const Header& h, int rows, Pixels* out,
                     std::vector<uint8_t>* alpha) {
  if (static_cast<uint64_t>(h.width) * rows > MAX_PIXELS) return 0;
  size_t palette = h.headerSize;
  // Computed in 64 bits, because colours can reach 2^32 − 1 and times 4 would wrap a 32-bit
  // size_t.
  uint64_t bits = palette + uint64_t{h.colours} * h.entrySize;
  size_t stride = Stride(h.width, h.bpp);
  // The division form checks rows × stride without multiplying them. The stride is nonzero since
  // width and bpp are positive.
  if (bits > size || (size - bits) / stride < static_cast<size_t>(rows)) return 0;
  out->width = h.width;
  out->height = rows;
  out->rgb.assign(static_cast<size_t>(h.width) * rows, 0);
  if (alpha != nullptr) alpha->assign(out->rgb.size(), 0);
  // An index past the palette yields black instead of reading beyond it; entries are stored blue,
  // green, red.
  auto colour = [&](size_t index) -> uint32_t {
    if (index >= h.colours) return 0;
    const uint8_t* p = d + palette + index * h.entrySize;
    return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
  };
  for (int y = 0; y < rows; ++y) {
    // Output is top row first, so a bottom-up bitmap is read from its last stored row.
    int stored = h.topDown ? y : rows - 1 - y;
    const uint8_t* row = d + bits + static_cast<size_t>(stored) * stride;
    uint32_t* dst = out->rgb.data() + static_cast<size_t>(y) * h.width;
    for (int x = 0; x < h.width; ++x) {
      switch (h.bpp) {
        case 1:
          // The most significant bit is the leftmost pixel.
          dst[x] = colour((row[x / 8] >> (7 - x % 8)) & 1);
          break;
        case 2:
          dst[x] = colour((row[x / 4] >> (6 - 2 * (x % 4))) & 3);
          break;
        case 4:
          dst[x] = colour((row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F);
          break;
        case 8:
          dst[x] = colour(row[x]);
          break;
        case 16: {
          uint16_t v = ReadU16(row + 2 * x);
          // Scales 5 bits to 8 with rounding: 31 gives 255 and 16 gives (4080 + 15) / 31 = 132.
          // The top bit of the 5-5-5 word is ignored.
          auto five = [](uint32_t c) { return (c * 255 + 15) / 31; };
          dst[x] = (five((v >> 10) & 31) << 16) | (five((v >> 5) & 31) << 8) | five(v & 31);
          break;
        }
        case 24:
          dst[x] = (uint32_t{row[3 * x + 2]} << 16) | (uint32_t{row[3 * x + 1]} << 8) | row[3 * x];
          break;
        // Only 32 bpp reaches here, since ReadHeader admits no other depth; the fourth byte is
        // alpha.
        default:
          dst[x] = (uint32_t{row[4 * x + 2]} << 16) | (uint32_t{row[4 * x + 1]} << 8) | row[4 * x];
          if (alpha != nullptr) (*alpha)[static_cast<size_t>(y) * h.width + x] = row[4 * x + 3];
      }
    }
  }
  // The icon mask starts at this offset.
  return static_cast<size_t>(bits) + stride * rows;
}

}  // namespace

bool DecodeDib(const uint8_t* data, size_t size, Pixels* out) {
  Header h;
  if (data == nullptr || !ReadHeader(data, size, &h) || h.height > MAX_SIDE) return false;
  Pixels p;
  if (DecodeColours(data, size, h, h.height, &p, nullptr) == 0) return false;
  *out = std::move(p);
  return true;
}

bool DecodeIconImage(const uint8_t* data, size_t size, Pixels* out) {
  Header h;
  // An icon image needs the info header, bottom-up rows and an even height: colour rows first,
  // then as many mask rows.
  if (data == nullptr || !ReadHeader(data, size, &h) || h.entrySize != 4 || h.topDown ||
      h.height % 2 != 0)
    return false;
  int rows = h.height / 2;
  Pixels p;
  std::vector<uint8_t> alpha;
  size_t maskStart = DecodeColours(data, size, h, rows, &p, &alpha);
  size_t stride = Stride(h.width, 1);
  // A nonzero maskStart is at most size, so the subtraction cannot wrap.
  if (maskStart == 0 || (size - maskStart) / stride < static_cast<size_t>(rows)) return false;
  bool hasAlpha = false;
  // Alpha counts only if some pixel has it nonzero. An all-zero channel, or the empty vector left
  // by depths below 32, leaves the mask alone.
  for (uint8_t a : alpha) hasAlpha = hasAlpha || a != 0;
  p.mask.assign(p.rgb.size(), 0);
  for (int y = 0; y < rows; ++y) {
    const uint8_t* row = data + maskStart + static_cast<size_t>(rows - 1 - y) * stride;
    for (int x = 0; x < h.width; ++x) {
      size_t i = static_cast<size_t>(y) * h.width + x;
      bool transparent = (row[x / 8] >> (7 - x % 8)) & 1;
      // Alpha below 128 makes a pixel transparent even when its mask bit is clear.
      if (hasAlpha && alpha[i] < 128) transparent = true;
      p.mask[i] = transparent ? 1 : 0;
    }
  }
  *out = std::move(p);
  return true;
}

const char* ReadIconFile(const uint8_t* data, size_t size, std::vector<IconFileImage>* out) {
  if (data == nullptr || size < 6 || ReadU16(data) != 0 || ReadU16(data + 2) != 1)
    return "not an icon file";
  size_t count = ReadU16(data + 4);
  // Entries are 16 bytes after the 6-byte header: 38 bytes hold two.
  if (count == 0 || (size - 6) / 16 < count) return "not an icon file";
  std::vector<IconFileImage> images;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* entry = data + 6 + 16 * i;
    uint32_t length = ReadU32(entry + 8), offset = ReadU32(entry + 12);
    if (length == 0 || offset > size || length > size - offset)
      return "icon file with an image outside the file";
    // The images point into data, which has to outlive them.
    images.push_back({entry, data + offset, length});
  }
  *out = std::move(images);
  // out is replaced only on success.
  return nullptr;
}

bool ChooseIconImage(const uint8_t* group, size_t size, int width, int height, uint16_t* id) {
  if (group == nullptr || size < 6 || ReadU16(group) != 0 || ReadU16(group + 2) != 1) return false;
  size_t count = ReadU16(group + 4);
  if (count == 0 || (size - 6) / 14 < count) return false;
  // A non-positive request means 32.
  if (width <= 0) width = 32;
  if (height <= 0) height = 32;
  long bestDistance = LONG_MAX;
  int bestDepth = -1;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = group + 6 + i * 14;
    // A zero side byte stands for 256.
    int w = e[0] != 0 ? e[0] : 256;
    int h = e[1] != 0 ? e[1] : 256;
    int depth = ReadU16(e + 6);
    if (depth == 0) {  // only the colour count was given
      // Depth is log2 of the colour count: 16 colours gives 4, and 0 colours leaves 0.
      for (int colours = e[2]; colours > 1; colours >>= 1) ++depth;
    }
    long distance =
        std::labs(static_cast<long>(w) - width) + std::labs(static_cast<long>(h) - height);
    // Wanting 32×32, both 16×16 and 48×48 are 32 away; the deeper wins, and at equal depth the
    // earlier one stays.
    if (distance < bestDistance || (distance == bestDistance && depth > bestDepth)) {
      bestDistance = distance;
      bestDepth = depth;
      *id = ReadU16(e + 12);
    }
  }
  // *id is always set, because the first entry's distance is below LONG_MAX.
  return true;
}

void ScalePixels(Pixels* p, int width, int height) {
  // Leaves p unchanged for a non-positive target, the same size, too many pixels or an empty
  // source.
  if (width <= 0 || height <= 0 || (width == p->width && height == p->height)) return;
  if (static_cast<uint64_t>(width) * height > MAX_PIXELS || p->width <= 0 || p->height <= 0) return;
  Pixels s;
  s.width = width;
  s.height = height;
  s.rgb.resize(static_cast<size_t>(width) * height);
  if (!p->mask.empty()) s.mask.resize(s.rgb.size());
  for (int y = 0; y < height; ++y) {
    // Each target pixel takes the source pixel its position scales to: halving 32 rows to 16 maps
    // row 5 to 10, and doubling 16 to 32 maps it to 2.
    size_t sy = static_cast<size_t>(y) * p->height / height;
    for (int x = 0; x < width; ++x) {
      size_t sx = static_cast<size_t>(x) * p->width / width;
      size_t from = sy * p->width + sx, to = static_cast<size_t>(y) * width + x;
      s.rgb[to] = p->rgb[from];
      if (!p->mask.empty()) s.mask[to] = p->mask[from];
    }
  }
  *p = std::move(s);
}

}  // namespace res
