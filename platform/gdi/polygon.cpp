// Filled polygons. The brush fills every pixel whose centre lies inside the polygon by the
// alternate (even-odd) rule, a centre exactly on a left edge counting as inside and on a
// right edge as outside; the pen then outlines each edge, closing the figure.
#include <algorithm>
#include <vector>

#include "platform/gdi/internal.h"

namespace gdi {
namespace {

using Wide = __int128;

Wide FloorDiv(Wide a, Wide b) {
  Wide q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// For the edge a–b crossing the centre line of row y: the first column whose centre lies
// at or right of the crossing, ceil(x − ½) with x the crossing.
int64_t CrossingColumn(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t y) {
  if (by < ay) {
    std::swap(ax, bx);
    std::swap(ay, by);
  }
  Wide d = by - ay;
  // x − ½ = (2·ax·d + (2y + 1 − 2ay)(bx − ax) − d) / 2d
  Wide num = 2 * Wide{ax} * d + Wide{2 * y + 1 - 2 * ay} * (bx - ax) - d;
  return static_cast<int64_t>(-FloorDiv(-num, 2 * d));
}

void FillPolygon(const Target& t, const POINT* points, int count, uint32_t pixel) {
  static std::vector<int64_t> crossings;  // kept between calls, so no allocation per row
  int64_t minY = points[0].y, maxY = points[0].y;
  for (int i = 1; i < count; ++i) {
    minY = std::min<int64_t>(minY, points[i].y);
    maxY = std::max<int64_t>(maxY, points[i].y);
  }
  int64_t first = std::max<int64_t>(minY + t.oy, t.clip.top);
  int64_t last = std::min<int64_t>(maxY + t.oy, t.clip.bottom);
  for (int64_t sy = first; sy < last; ++sy) {
    int64_t y = sy - t.oy;  // logical row
    crossings.clear();
    for (int i = 0; i < count; ++i) {
      const POINT& a = points[i];
      const POINT& b = points[(i + 1) % count];
      int64_t lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
      // The row's centre y + ½ must lie in [lo, hi): a vertex counts for one edge only.
      if (a.y == b.y || 2 * y + 1 < 2 * lo || 2 * y + 1 >= 2 * hi) continue;
      crossings.push_back(CrossingColumn(a.x, a.y, b.x, b.y, y) + t.ox);
    }
    std::sort(crossings.begin(), crossings.end());
    uint32_t* row = t.Row(static_cast<int>(sy));
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
      int64_t x0 = std::max<int64_t>(crossings[k], t.clip.left);
      int64_t x1 = std::min<int64_t>(crossings[k + 1], t.clip.right);
      if (x0 < x1) std::fill(row + x0, row + x1, pixel);
    }
  }
}

}  // namespace
}  // namespace gdi

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  gdi::Target t;
  if (points == nullptr || count < 2 || !gdi::GetTarget(hdc, &t)) return FALSE;
  if (t.Empty()) return TRUE;
  uint32_t pixel;
  if (gdi::BrushPixel(hdc, t, &pixel)) gdi::FillPolygon(t, points, count, pixel);
  int style;
  if (gdi::PenPixel(hdc, t, &pixel, &style)) {
    for (int i = 0; i < count; ++i) {
      const POINT& a = points[i];
      const POINT& b = points[(i + 1) % count];
      gdi::DrawSurfaceLine(t, int64_t{a.x} + t.ox, int64_t{a.y} + t.oy, int64_t{b.x} + t.ox,
                           int64_t{b.y} + t.oy, pixel, style);
    }
  }
  return TRUE;
}
