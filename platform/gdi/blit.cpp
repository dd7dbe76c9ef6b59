// Block transfers: BitBlt, PatBlt, StretchBlt, MaskBlt and icons. A raster operation
// combines the pattern (the destination's brush), the source and the destination bit by
// bit; its code is the classic truth table over P = 0xF0, S = 0xCC, D = 0xAA.
//
// Between a monochrome and a colour bitmap pixels convert as they always have: a black
// (0) source bit becomes the destination's text colour and a white (1) bit its background
// colour; a colour source pixel equal to the source's background colour becomes white,
// any other black.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/internal.h"

namespace gdi {
namespace {

constexpr uint32_t ALL = 0xFFFFFF;
using Wide = __int128;  // products of two 32-bit extents

constexpr uint8_t ROP_SRCCOPY = 0xCC;
constexpr uint8_t ROP_DSTCOPY = 0xAA;

std::vector<uint32_t> sourceRow;    // a converted or gathered source row
std::vector<uint32_t> sourceBlock;  // a copy of a source that overlaps its destination

uint8_t RopCode(DWORD rop) {
  return static_cast<uint8_t>((rop >> 16) & 0xFF);
}
bool UsesSource(uint8_t code) {
  return (((code >> 2) ^ code) & 0x33) != 0;
}
bool UsesPattern(uint8_t code) {
  return (((code >> 4) ^ code) & 0x0F) != 0;
}

uint32_t Rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
  switch (code) {
    case 0x00:
      return 0;
    case 0xFF:
      return ALL;
    case 0xCC:
      return s;
    case 0xAA:
      return d;
    case 0x88:
      return s & d;
    case 0xEE:
      return s | d;
    case 0x66:
      return s ^ d;
    case 0xF0:
      return p;
    case 0x33:
      return ~s & ALL;
    case 0x55:
      return ~d & ALL;
    case 0x5A:
      return p ^ d;
    default: {
      // Any other code: the union of the minterms that its truth table sets.
      uint32_t r = 0;
      for (int i = 0; i < 8; ++i) {
        if ((code & (1 << i)) == 0) continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
      }
      return r & ALL;
    }
  }
}

// One row of n pixels; s may be null when the code ignores the source.
void RopRow(uint8_t code, uint32_t* d, const uint32_t* s, uint32_t p, int n) {
  switch (code) {
    case 0xCC:
      std::memmove(d, s, static_cast<size_t>(n) * sizeof(uint32_t));
      return;
    case 0xAA:
      return;
    case 0xF0:
      std::fill_n(d, n, p);
      return;
    case 0x00:
      std::fill_n(d, n, 0u);
      return;
    case 0xFF:
      std::fill_n(d, n, ALL);
      return;
    case 0x88:
      for (int i = 0; i < n; ++i) d[i] &= s[i];
      return;
    case 0xEE:
      for (int i = 0; i < n; ++i) d[i] |= s[i];
      return;
    case 0x66:
      for (int i = 0; i < n; ++i) d[i] ^= s[i];
      return;
    default:
      for (int i = 0; i < n; ++i) d[i] = Rop3(code, p, s != nullptr ? s[i] : 0, d[i]);
  }
}

// How source pixels turn into destination pixels.
struct Conversion {
  enum { None, MonoToColor, ColorToMono } kind = None;
  uint32_t black = 0, white = 0;  // MonoToColor: what 0 and 1 become
  uint32_t background = 0;        // ColorToMono: the source pixel that becomes white
};

Conversion MakeConversion(HDC dest, const Target& dt, HDC src, const Target& st) {
  Conversion c;
  if (st.mono && !dt.mono) {
    c.kind = Conversion::MonoToColor;
    c.black = ColorToPixel(dest->state.textColor);
    c.white = ColorToPixel(dest->state.bkColor);
  } else if (!st.mono && dt.mono) {
    c.kind = Conversion::ColorToMono;
    c.background = ColorToPixel(src->state.bkColor);
  }
  return c;
}

// Returns n source pixels from `row`, converted for the destination when needed.
const uint32_t* Convert(const Conversion& c, const uint32_t* row, int n) {
  if (c.kind == Conversion::None) return row;
  if (sourceRow.size() < static_cast<size_t>(n)) sourceRow.resize(static_cast<size_t>(n));
  uint32_t* out = sourceRow.data();
  if (c.kind == Conversion::MonoToColor) {
    for (int i = 0; i < n; ++i) out[i] = row[i] != 0 ? c.white : c.black;
  } else {
    for (int i = 0; i < n; ++i) out[i] = row[i] == c.background ? MONO_WHITE : MONO_BLACK;
  }
  return out;
}

// The destination rectangle, moved to the surface and clipped both by the destination
// and by what the source (offset by dx, dy from the destination) can supply.
bool BlitRect(const Target& dt, int64_t x, int64_t y, int64_t w, int64_t h, const Surface* source,
              int64_t dx, int64_t dy, RECT* out) {
  if (!SurfaceRect(dt, x, y, x + w, y + h, out)) return false;
  if (source == nullptr) return true;
  RECT r{static_cast<LONG>(std::max<int64_t>(out->left, -dx)),
         static_cast<LONG>(std::max<int64_t>(out->top, -dy)),
         static_cast<LONG>(std::min<int64_t>(out->right, source->width - dx)),
         static_cast<LONG>(std::min<int64_t>(out->bottom, source->height - dy))};
  *out = r;
  return r.left < r.right && r.top < r.bottom;
}

// Pattern pixel of the destination; false when the brush is hollow.
bool PatternPixel(HDC dest, const Target& dt, uint32_t* p) {
  *p = 0;
  return BrushPixel(dest, dt, p);
}

// A source block at (sx, sy) that overlaps the destination block r in the same surface is
// read from a copy, so that no pixel is read after it was written.
const uint32_t* Unalias(const RECT& r, int64_t sx, int64_t sy, const uint32_t* src, int* stride) {
  int n = r.right - r.left, rows = r.bottom - r.top;
  bool overlap = sx < r.right && r.left < sx + n && sy < r.bottom && r.top < sy + rows;
  if (!overlap) return src;
  size_t count = static_cast<size_t>(n) * static_cast<size_t>(rows);
  if (sourceBlock.size() < count) sourceBlock.resize(count);
  for (int row = 0; row < rows; ++row)
    std::memcpy(sourceBlock.data() + static_cast<size_t>(row) * n,
                src + static_cast<ptrdiff_t>(row) * *stride, n * sizeof(uint32_t));
  *stride = n;
  return sourceBlock.data();
}

// One row of a masked copy: `fore` where the mask is white, `back` where it is black.
void MaskRow(uint8_t fore, uint8_t back, uint32_t* d, const uint32_t* s, const uint32_t* m,
             uint32_t p, int n) {
  if (fore == ROP_DSTCOPY && back == ROP_SRCCOPY) {
    for (int i = 0; i < n; ++i)
      if (m[i] == 0) d[i] = s[i];
    return;
  }
  for (int i = 0; i < n; ++i)
    d[i] = Rop3(m[i] != 0 ? fore : back, p, s != nullptr ? s[i] : 0, d[i]);
}

struct BlitArgs {
  HDC dest, src;
  int64_t x, y, w, h;
  int sx, sy;
  uint8_t fore, back;  // back is used where the mask is 0
  GdiObject* mask;     // null: fore everywhere
  int mx, my;
};

BOOL Blit(const BlitArgs& a) {
  Target dt;
  if (!GetTarget(a.dest, &dt)) return FALSE;
  bool needSource = UsesSource(a.fore) || (a.mask != nullptr && UsesSource(a.back));
  bool needPattern = UsesPattern(a.fore) || (a.mask != nullptr && UsesPattern(a.back));
  Target st;
  if (needSource && !GetTarget(a.src, &st)) return FALSE;
  if (a.w <= 0 || a.h <= 0 || dt.Empty()) return TRUE;
  uint32_t p = 0;
  if (needPattern && !PatternPixel(a.dest, dt, &p)) return TRUE;
  // Surface offsets from a destination pixel to its source and mask pixels.
  int64_t sdx = 0, sdy = 0;
  Surface* source = nullptr;
  if (needSource) {
    source = LiveDC(a.src)->surface;
    sdx = int64_t{a.sx} + st.ox - (int64_t{a.x} + dt.ox);
    sdy = int64_t{a.sy} + st.oy - (int64_t{a.y} + dt.oy);
  }
  RECT r;
  if (!BlitRect(dt, a.x, a.y, a.w, a.h, source, sdx, sdy, &r)) return TRUE;
  int64_t mdx = 0, mdy = 0;
  if (a.mask != nullptr) {
    mdx = int64_t{a.mx} - (int64_t{a.x} + dt.ox);
    mdy = int64_t{a.my} - (int64_t{a.y} + dt.oy);
    if (!BlitRect(dt, r.left - dt.ox, r.top - dt.oy, r.right - r.left, r.bottom - r.top,
                  &a.mask->surface, mdx, mdy, &r))
      return TRUE;
  }
  int n = r.right - r.left;
  Conversion conv;
  const uint32_t* srcBase = nullptr;
  int srcStride = 0;
  if (needSource) {
    conv = MakeConversion(a.dest, dt, a.src, st);
    srcBase = st.pixels + (r.top + sdy) * st.stride + (r.left + sdx);
    srcStride = st.stride;
    if (st.pixels == dt.pixels)
      srcBase = Unalias(r, r.left + sdx, r.top + sdy, srcBase, &srcStride);
  }
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* d = dt.Row(y) + r.left;
    const uint32_t* s =
        needSource ? Convert(conv, srcBase + static_cast<ptrdiff_t>(y - r.top) * srcStride, n)
                   : nullptr;
    if (a.mask == nullptr) {
      RopRow(a.fore, d, s, p, n);
      continue;
    }
    MaskRow(a.fore, a.back, d, s, a.mask->surface.Row(static_cast<int>(y + mdy)) + (r.left + mdx),
            p, n);
  }
  return TRUE;
}

// Nearest-neighbour index of destination step i of n into a source of m steps.
int64_t NearestIndex(int64_t i, int64_t n, int64_t m) {
  return static_cast<int64_t>((Wide{2} * i + 1) * m / (Wide{2} * n));
}

// One stretched row: destination column i shows source column columns[i]; columns whose
// source lies outside the bitmap keep the destination.
void StretchRow(uint8_t code, uint32_t* drow, const uint32_t* srow, int srcWidth,
                const int64_t* columns, size_t n, const Conversion& conv, uint32_t p) {
  static std::vector<uint32_t> gathered;
  if (gathered.size() < n) gathered.resize(n);
  size_t i = 0;
  while (i < n) {
    while (i < n && (columns[i] < 0 || columns[i] >= srcWidth)) ++i;
    size_t start = i;
    while (i < n && columns[i] >= 0 && columns[i] < srcWidth) {
      gathered[i - start] = srow[columns[i]];
      ++i;
    }
    if (i == start) continue;
    int run = static_cast<int>(i - start);
    RopRow(code, drow + start, Convert(conv, gathered.data(), run), p, run);
  }
}

}  // namespace
}  // namespace gdi

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
  uint8_t code = gdi::RopCode(rop);
  return gdi::Blit({dest, src, x, y, width, height, srcX, srcY, code, code, nullptr, 0, 0});
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  uint8_t code = gdi::RopCode(rop);
  if (gdi::UsesSource(code)) return FALSE;
  // A negative extent reaches to the left or upwards.
  int64_t x0 = width < 0 ? int64_t{x} + width : x, y0 = height < 0 ? int64_t{y} + height : y;
  int64_t w = std::abs(int64_t{width}), h = std::abs(int64_t{height});
  return gdi::Blit({hdc, nullptr, x0, y0, w, h, 0, 0, code, code, nullptr, 0, 0});
}

BOOL MaskBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
             HBITMAP mask, int maskX, int maskY, DWORD rop4) {
  uint8_t fore = gdi::RopCode(rop4);
  auto back = static_cast<uint8_t>((rop4 >> 24) & 0xFF);
  if (mask == nullptr)
    return gdi::Blit({dest, src, x, y, width, height, srcX, srcY, fore, fore, nullptr, 0, 0});
  GdiObject* m = gdi::LiveObject(mask, gdi::Kind::Bitmap);
  if (m == nullptr || !m->mono) return FALSE;
  return gdi::Blit({dest, src, x, y, width, height, srcX, srcY, fore, back, m, maskX, maskY});
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop) {
  if (width == srcWidth && height == srcHeight && width > 0 && height > 0)
    return BitBlt(dest, x, y, width, height, src, srcX, srcY, rop);
  uint8_t code = gdi::RopCode(rop);
  if (!gdi::UsesSource(code)) return PatBlt(dest, x, y, width, height, rop);
  gdi::Target dt, st;
  if (!gdi::GetTarget(dest, &dt) || !gdi::GetTarget(src, &st)) return FALSE;
  if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0 || dt.Empty()) return TRUE;
  uint32_t p = 0;
  if (gdi::UsesPattern(code) && !gdi::PatternPixel(dest, dt, &p)) return TRUE;
  // A negative extent on either side mirrors the picture along that axis.
  int64_t dx0 = width < 0 ? int64_t{x} + width : x, dw = std::abs(int64_t{width});
  int64_t dy0 = height < 0 ? int64_t{y} + height : y, dh = std::abs(int64_t{height});
  int64_t sx0 = srcWidth < 0 ? int64_t{srcX} + srcWidth : srcX, sw = std::abs(int64_t{srcWidth});
  int64_t sy0 = srcHeight < 0 ? int64_t{srcY} + srcHeight : srcY, sh = std::abs(int64_t{srcHeight});
  bool flipX = (width < 0) != (srcWidth < 0), flipY = (height < 0) != (srcHeight < 0);
  RECT r;
  if (!gdi::SurfaceRect(dt, dx0, dy0, dx0 + dw, dy0 + dh, &r)) return TRUE;
  Surface* source = gdi::LiveDC(src)->surface;
  static Surface snapshot;  // a source that is also the destination is read from a copy
  if (st.pixels == dt.pixels) {
    snapshot = *source;
    source = &snapshot;
  }
  gdi::Conversion conv = gdi::MakeConversion(dest, dt, src, st);
  static std::vector<int64_t> columns;
  size_t n = static_cast<size_t>(r.right - r.left);
  if (columns.size() < n) columns.resize(n);
  for (size_t i = 0; i < n; ++i) {
    int64_t k = gdi::NearestIndex(r.left + static_cast<int64_t>(i) - (dx0 + dt.ox), dw, sw);
    columns[i] = sx0 + st.ox + (flipX ? sw - 1 - k : k);
  }
  for (int y2 = r.top; y2 < r.bottom; ++y2) {
    int64_t k = gdi::NearestIndex(y2 - (dy0 + dt.oy), dh, sh);
    int64_t sy2 = sy0 + st.oy + (flipY ? sh - 1 - k : k);
    if (sy2 < 0 || sy2 >= source->height) continue;
    gdi::StretchRow(code, dt.Row(y2) + r.left, source->Row(static_cast<int>(sy2)), source->width,
                    columns.data(), n, conv, p);
  }
  return TRUE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height) {
  GdiObject* ic = gdi::LiveObject(icon, gdi::Kind::Icon);
  gdi::Target t;
  if (ic == nullptr || !gdi::GetTarget(hdc, &t)) return FALSE;
  int iw = ic->surface.width, ih = ic->surface.height;
  int64_t w = width > 0 ? width : iw, h = height > 0 ? height : ih;
  RECT r;
  if (!gdi::SurfaceRect(t, x, y, int64_t{x} + w, int64_t{y} + h, &r)) return TRUE;
  for (int dy = r.top; dy < r.bottom; ++dy) {
    auto sy = static_cast<int>(gdi::NearestIndex(dy - (int64_t{y} + t.oy), h, ih));
    const uint32_t* colors = ic->surface.Row(sy);
    const uint8_t* mask = ic->mask.data() + static_cast<size_t>(sy) * static_cast<size_t>(iw);
    uint32_t* d = t.Row(dy);
    for (int dx = r.left; dx < r.right; ++dx) {
      auto sx = static_cast<int>(gdi::NearestIndex(dx - (int64_t{x} + t.ox), w, iw));
      if (mask[sx] != 0) continue;
      d[dx] = t.mono ? gdi::DevicePixel(t, PixelToColor(colors[sx])) : colors[sx];
    }
  }
  return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  return DrawIconEx(hdc, x, y, icon, 0, 0);
}
