// One-pixel lines. A line covers its first point and stops short of its last, so that a
// polyline draws each joint once. Each step along the major axis lights the pixel whose
// centre is nearest the true line; a tie goes to the smaller coordinate, whichever way the
// line runs, so a line and its reverse cover the same pixels apart from their ends.
#include <algorithm>
#include <cstdlib>

#include "platform/gdi/internal.h"

namespace gdi {
namespace {

// A dashed pen: 18 pixels on, 6 off.
constexpr int DASH_PERIOD = 24;
constexpr int DASH_ON = 18;

using Wide = __int128;  // products of two 32-bit spans and a step count

Wide FloorDiv(Wide a, Wide b) {
  Wide q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// round(num / den) for den > 0, halves rounded down.
int64_t RoundHalfDown(Wide num, int64_t den) {
  return static_cast<int64_t>(-FloorDiv(-(2 * num - den), Wide{2} * den));
}

void DrawSpan(const Target& t, int64_t y, int64_t x0, int64_t x1, uint32_t pixel) {
  if (y < t.clip.top || y >= t.clip.bottom) return;
  x0 = std::max<int64_t>(x0, t.clip.left);
  x1 = std::min<int64_t>(x1, t.clip.right - 1);
  if (x0 <= x1) std::fill_n(t.Row(static_cast<int>(y)) + x0, x1 - x0 + 1, pixel);
}

void DrawColumn(const Target& t, int64_t x, int64_t y0, int64_t y1, uint32_t pixel) {
  if (x < t.clip.left || x >= t.clip.right) return;
  y0 = std::max<int64_t>(y0, t.clip.top);
  y1 = std::min<int64_t>(y1, t.clip.bottom - 1);
  for (int64_t y = y0; y <= y1; ++y) t.Row(static_cast<int>(y))[x] = pixel;
}

// The steps i in [0, n) whose major coordinate start + i * step lies in [lo, hi).
void StepRange(int64_t start, int step, int64_t lo, int64_t hi, int64_t n, int64_t* first,
               int64_t* last) {
  int64_t a, b;
  if (step > 0) {
    a = lo - start;
    b = hi - 1 - start;
  } else {
    a = start - (hi - 1);
    b = start - lo;
  }
  *first = std::max<int64_t>(a, 0);
  *last = std::min<int64_t>(b, n - 1);
}

}  // namespace

void DrawSurfaceLine(const Target& t, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                     uint32_t pixel, int style) {
  int64_t dx = x1 - x0, dy = y1 - y0;
  if (dx == 0 && dy == 0) return;
  bool dashed = style == PS_DASH;
  if (!dashed && dy == 0) {
    DrawSpan(t, y0, dx > 0 ? x0 : x1 + 1, dx > 0 ? x1 - 1 : x0, pixel);
    return;
  }
  if (!dashed && dx == 0) {
    DrawColumn(t, x0, dy > 0 ? y0 : y1 + 1, dy > 0 ? y1 - 1 : y0, pixel);
    return;
  }
  bool xMajor = std::llabs(dx) >= std::llabs(dy);
  int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy);
  int step = (xMajor ? dx : dy) > 0 ? 1 : -1;
  int64_t major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
  int64_t minorDelta = xMajor ? dy : dx;
  int64_t lo = xMajor ? t.clip.left : t.clip.top, hi = xMajor ? t.clip.right : t.clip.bottom;
  int64_t first, last;
  StepRange(major0, step, lo, hi, n, &first, &last);
  for (int64_t i = first; i <= last; ++i) {
    if (dashed && i % DASH_PERIOD >= DASH_ON) continue;
    int64_t major = major0 + step * i;
    int64_t minor = minor0 + RoundHalfDown(Wide{i} * minorDelta, n);
    int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
    if (x >= t.clip.left && x < t.clip.right && y >= t.clip.top && y < t.clip.bottom)
      t.Row(static_cast<int>(y))[x] = pixel;
  }
}

}  // namespace gdi

namespace {

// Draws the segment between two logical points with the DC's pen.
void PenLine(HDC hdc, const gdi::Target& t, POINT a, POINT b) {
  uint32_t pixel;
  int style;
  if (t.Empty() || !gdi::PenPixel(hdc, t, &pixel, &style)) return;
  gdi::DrawSurfaceLine(t, int64_t{a.x} + t.ox, int64_t{a.y} + t.oy, int64_t{b.x} + t.ox,
                       int64_t{b.y} + t.oy, pixel, style);
}

}  // namespace

BOOL LineTo(HDC hdc, int x, int y) {
  HDC dc = gdi::LiveDC(hdc);
  if (dc == nullptr) return FALSE;
  gdi::Target t;
  if (gdi::GetTarget(dc, &t)) PenLine(dc, t, dc->state.position, POINT{x, y});
  dc->state.position = POINT{x, y};
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
  gdi::Target t;
  if (points == nullptr || count < 2 || !gdi::GetTarget(hdc, &t)) return FALSE;
  for (int i = 0; i + 1 < count; ++i) PenLine(hdc, t, points[i], points[i + 1]);
  return TRUE;
}
