// Filled rectangles, frames, rectangles, ellipses and rounded rectangles.
//
// A closed figure is a run of rows, each one span of pixels. Its outline is every pixel
// of the figure with a side neighbour outside it; the pen draws the outline and the brush
// the rest. The bounding box excludes its right and bottom edge, and with a hollow pen the
// figure loses one more column and row, as the classic rule has it.
#include <algorithm>
#include <cmath>

#include "platform/gdi/internal.h"

namespace gdi {
namespace {

using Wide = __int128;

// Figures beyond this size in either direction are refused.
constexpr int64_t MAX_FIGURE = int64_t{1} << 24;

struct Span {
  int64_t x0, x1;  // inclusive; empty when x0 > x1
  bool Empty() const { return x0 > x1; }
};

constexpr Span NO_SPAN{1, 0};

void FillSpan(const Target& t, int64_t y, int64_t x0, int64_t x1, uint32_t pixel) {
  x0 = std::max<int64_t>(x0, t.clip.left);
  x1 = std::min<int64_t>(x1, t.clip.right - 1);
  if (x0 <= x1) std::fill_n(t.Row(static_cast<int>(y)) + x0, x1 - x0 + 1, pixel);
}

struct Paint {
  bool pen = false, brush = false;
  uint32_t penPixel = 0, brushPixel = 0;
};

// Draws the figure whose row j (0 ≤ j < rows) at surface row top + j is spanAt(j).
template <typename SpanAt>
void DrawFigure(const Target& t, int64_t top, int64_t rows, const Paint& paint, SpanAt spanAt) {
  auto span = [&](int64_t j) { return (j < 0 || j >= rows) ? NO_SPAN : spanAt(j); };
  int64_t first = std::max<int64_t>(0, t.clip.top - top);
  int64_t last = std::min<int64_t>(rows, t.clip.bottom - top);
  for (int64_t j = first; j < last; ++j) {
    Span s = span(j);
    if (s.Empty()) continue;
    int64_t y = top + j;
    if (!paint.pen) {
      if (paint.brush) FillSpan(t, y, s.x0, s.x1, paint.brushPixel);
      continue;
    }
    Span above = span(j - 1), below = span(j + 1);
    Span inner = NO_SPAN;
    if (!above.Empty() && !below.Empty())
      inner =
          Span{std::max({s.x0 + 1, above.x0, below.x0}), std::min({s.x1 - 1, above.x1, below.x1})};
    if (inner.Empty()) {
      FillSpan(t, y, s.x0, s.x1, paint.penPixel);
      continue;
    }
    FillSpan(t, y, s.x0, inner.x0 - 1, paint.penPixel);
    if (paint.brush) FillSpan(t, y, inner.x0, inner.x1, paint.brushPixel);
    FillSpan(t, y, inner.x1 + 1, s.x1, paint.penPixel);
  }
}

// Row j of an ellipse filling a w × h box: the pixels whose centres lie inside it, as
// offsets from the box's left edge.
Span EllipseSpan(int64_t w, int64_t h, int64_t j) {
  int64_t dy = 2 * j + 1 - h;  // twice the distance of the row's centre from the middle
  Wide limit = Wide{w} * w * (Wide{h} * h - Wide{dy} * dy);
  auto fits = [&](int64_t d) { return Wide{d} * d * h * h <= limit; };
  auto d = static_cast<int64_t>(std::sqrt(static_cast<double>(limit)) / static_cast<double>(h));
  while (d > 0 && !fits(d)) --d;
  while (fits(d + 1)) ++d;
  // d is twice a column centre's distance from the middle, so its parity is that of w + 1.
  if ((d - (w + 1)) % 2 != 0) --d;
  // A row that no centre reaches (the ends of a thin ellipse) keeps its middle pixels, so
  // the figure touches every side of its box.
  if (d < 0) return Span{(w - 1) / 2, w / 2};
  return Span{(w - 1 - d) / 2, (w - 1 + d) / 2};
}

// Resolves the pen and brush; false when the DC cannot draw.
bool Prepare(HDC hdc, Target* t, Paint* paint) {
  if (!GetTarget(hdc, t)) return false;
  int style;
  paint->pen = PenPixel(hdc, *t, &paint->penPixel, &style);
  paint->brush = BrushPixel(hdc, *t, &paint->brushPixel);
  return true;
}

// Orders the box and moves it to the surface; false when it is empty or too large.
bool FigureBox(const Target& t, const Paint& paint, int left, int top, int right, int bottom,
               int64_t* x, int64_t* y, int64_t* w, int64_t* h) {
  int64_t l = std::min(left, right), r = std::max(left, right);
  int64_t tp = std::min(top, bottom), b = std::max(top, bottom);
  if (!paint.pen) {
    --r;
    --b;
  }
  *x = l + t.ox;
  *y = tp + t.oy;
  *w = r - l;
  *h = b - tp;
  return *w > 0 && *h > 0 && *w <= MAX_FIGURE && *h <= MAX_FIGURE;
}

}  // namespace
}  // namespace gdi

using gdi::Span;

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  gdi::Target t;
  GdiObject* b = gdi::ResolveBrush(brush);
  if (rect == nullptr || b == nullptr || !gdi::GetTarget(hdc, &t)) return 0;
  RECT r;
  if (b->style != gdi::BRUSH_HOLLOW &&
      gdi::SurfaceRect(t, rect->left, rect->top, rect->right, rect->bottom, &r))
    gdi::FillSurfaceRect(t, r, gdi::DevicePixel(t, b->color));
  return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  gdi::Target t;
  GdiObject* b = gdi::ResolveBrush(brush);
  if (rect == nullptr || b == nullptr || !gdi::GetTarget(hdc, &t)) return 0;
  if (b->style == gdi::BRUSH_HOLLOW || IsRectEmpty(rect)) return 1;
  uint32_t pixel = gdi::DevicePixel(t, b->color);
  int64_t l = rect->left, tp = rect->top, r = rect->right, bt = rect->bottom;
  const int64_t edges[4][4] = {
      {l, tp, r, tp + 1}, {l, bt - 1, r, bt}, {l, tp, l + 1, bt}, {r - 1, tp, r, bt}};
  for (const auto& e : edges) {
    RECT s;
    if (gdi::SurfaceRect(t, e[0], e[1], e[2], e[3], &s)) gdi::FillSurfaceRect(t, s, pixel);
  }
  return 1;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  gdi::Target t;
  gdi::Paint paint;
  if (!gdi::Prepare(hdc, &t, &paint)) return FALSE;
  int64_t x, y, w, h;
  if (t.Empty() || !gdi::FigureBox(t, paint, left, top, right, bottom, &x, &y, &w, &h)) return TRUE;
  gdi::DrawFigure(t, y, h, paint, [&](int64_t) { return Span{x, x + w - 1}; });
  return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  gdi::Target t;
  gdi::Paint paint;
  if (!gdi::Prepare(hdc, &t, &paint)) return FALSE;
  int64_t x, y, w, h;
  if (t.Empty() || !gdi::FigureBox(t, paint, left, top, right, bottom, &x, &y, &w, &h)) return TRUE;
  gdi::DrawFigure(t, y, h, paint, [&](int64_t j) {
    Span s = gdi::EllipseSpan(w, h, j);
    return Span{x + s.x0, x + s.x1};
  });
  return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int ellipseWidth,
               int ellipseHeight) {
  gdi::Target t;
  gdi::Paint paint;
  if (!gdi::Prepare(hdc, &t, &paint)) return FALSE;
  int64_t x, y, w, h;
  if (t.Empty() || !gdi::FigureBox(t, paint, left, top, right, bottom, &x, &y, &w, &h)) return TRUE;
  // The corners are the quarters of an ellipse no larger than the box.
  int64_t ew = std::clamp<int64_t>(std::abs(int64_t{ellipseWidth}), 0, w);
  int64_t eh = std::clamp<int64_t>(std::abs(int64_t{ellipseHeight}), 0, h);
  int64_t cornerRows = (ew > 0 && eh > 0) ? eh / 2 : 0;
  gdi::DrawFigure(t, y, h, paint, [&](int64_t j) {
    int64_t ej = j < cornerRows ? j : (j >= h - cornerRows ? eh - (h - j) : -1);
    if (ej < 0) return Span{x, x + w - 1};
    Span e = gdi::EllipseSpan(ew, eh, ej);
    return Span{x + e.x0, x + w - 1 - (ew - 1 - e.x1)};
  });
  return TRUE;
}
