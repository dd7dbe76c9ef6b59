// The help viewer's vertical scroll bar. The geometry is plain arithmetic, so that tests
// check it without a window; painting uses the GDI's fills with the system colours, as the
// platform's own buttons do.
#include "tools/helpviewer/scrollbar.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gdi.h"

namespace {

bool Inside(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

void Fill(HDC dc, int left, int top, int right, int bottom, int colorIndex) {
  RECT r{left, top, right, bottom};
  FillRect(dc, &r, GetSysColorBrush(colorIndex));
}

// A button face with its raised (or pushed) edge.
void Button(HDC dc, RECT r, bool pushed) {
  DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
}

constexpr int ARROW_ROWS = 4;  // rows of 1, 3, 5 and 7 pixels

// The arrow of a button, pointing up or down, centred; a pushed button's arrow sits one
// pixel down and to the right, a disabled one is engraved.
void Arrow(HDC dc, const RECT& r, bool up, bool pushed, bool disabled) {
  if (r.bottom - r.top < ARROW_ROWS + 4) return;
  int cx = (r.left + r.right) / 2 + (pushed ? 1 : 0);
  int top = (r.top + r.bottom - ARROW_ROWS) / 2 + (pushed ? 1 : 0);
  auto draw = [&](int dx, int colorIndex) {
    for (int i = 0; i < ARROW_ROWS; ++i) {
      int half = up ? i : ARROW_ROWS - 1 - i;
      Fill(dc, cx - half + dx, top + i + dx, cx + half + 1 + dx, top + i + 1 + dx, colorIndex);
    }
  };
  if (disabled) {
    draw(1, COLOR_BTNHIGHLIGHT);
    draw(0, COLOR_GRAYTEXT);
  } else {
    draw(0, COLOR_BTNTEXT);
  }
}

uint32_t Rgb(COLORREF c) {
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
         GetBValue(c);
}

// The track: dots of the highlight over the button face, every other pixel.
void Track(HDC dc, const RECT& r) {
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  const uint32_t light = Rgb(GetSysColor(COLOR_BTNHIGHLIGHT)),
                 face = Rgb(GetSysColor(COLOR_BTNFACE));
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          ((r.left + x + r.top + y) & 1) == 0 ? light : face;
  HBITMAP dots = CreateBitmapFromPixels(w, h, pixels.data());
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, dots);
  BitBlt(dc, r.left, r.top, w, h, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(dots);
}

}  // namespace

ScrollBarGeometry ScrollBarFor(const RECT& client, int total, int page, int top) {
  ScrollBarGeometry g{};
  g.bar = {client.right - HELP_SCROLLBAR_WIDTH, client.top, client.right, client.bottom};
  int height = std::max(0, client.bottom - client.top);
  int arrow = std::min(HELP_SCROLLBAR_WIDTH, height / 2);
  g.up = {g.bar.left, g.bar.top, g.bar.right, g.bar.top + arrow};
  g.down = {g.bar.left, g.bar.bottom - arrow, g.bar.right, g.bar.bottom};
  g.track = {g.bar.left, g.up.bottom, g.bar.right, g.down.top};
  const int64_t length = g.track.bottom - g.track.top;
  const int64_t range = static_cast<int64_t>(total) - page;
  if (range <= 0 || page <= 0 || length < MIN_THUMB_HEIGHT) return g;
  int64_t thumb = std::clamp<int64_t>(length * page / total, MIN_THUMB_HEIGHT, length);
  int64_t shown = std::clamp<int64_t>(top, 0, range);
  // Rounded both ways, so that a thumb dragged to a row of the track shows at that row.
  int64_t thumbTop = g.track.top + ((length - thumb) * shown * 2 + range) / (2 * range);
  g.thumb = {g.bar.left, static_cast<LONG>(thumbTop), g.bar.right,
             static_cast<LONG>(thumbTop + thumb)};
  return g;
}

ScrollPart ScrollPartAt(const ScrollBarGeometry& g, POINT p) {
  if (!Inside(g.bar, p)) return ScrollPart::None;
  if (Inside(g.up, p)) return ScrollPart::LineUp;
  if (Inside(g.down, p)) return ScrollPart::LineDown;
  if (IsRectEmpty(&g.thumb)) return ScrollPart::None;
  if (Inside(g.thumb, p)) return ScrollPart::Thumb;
  return p.y < g.thumb.top ? ScrollPart::PageUp : ScrollPart::PageDown;
}

int TopForThumb(const ScrollBarGeometry& g, int thumbTop, int total, int page) {
  const int64_t free = (g.track.bottom - g.track.top) - (g.thumb.bottom - g.thumb.top);
  const int64_t range = static_cast<int64_t>(total) - page;
  if (IsRectEmpty(&g.thumb) || free <= 0 || range <= 0) return 0;
  int64_t along = std::clamp<int64_t>(thumbTop - g.track.top, 0, free);
  return static_cast<int>((along * range + free / 2) / free);
}

void PaintScrollBar(HDC dc, const ScrollBarGeometry& g, ScrollPart pressed) {
  const bool disabled = IsRectEmpty(&g.thumb);
  Button(dc, g.up, pressed == ScrollPart::LineUp);
  Arrow(dc, g.up, true, pressed == ScrollPart::LineUp, disabled);
  Button(dc, g.down, pressed == ScrollPart::LineDown);
  Arrow(dc, g.down, false, pressed == ScrollPart::LineDown, disabled);
  Track(dc, g.track);
  if (!disabled) Button(dc, g.thumb, false);
}
