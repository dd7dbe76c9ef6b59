// The classic grey 3-D look: edges, frames, focus dots, labels and the check and radio
// glyphs, all drawn with plain GDI fills so that they are exact to the pixel.
#include "platform/ui/look.h"

#include <cmath>

namespace ui {
namespace {

// Fills the rectangle with its right and bottom edges left out, so a one-pixel line runs from top
// to top + 1, or from left to left + 1.
void Line(HDC hdc, int left, int top, int right, int bottom, int colorIndex) {
  RECT r{left, top, right, bottom};
  FillSys(hdc, r, colorIndex);
}

// Two nested one-pixel frames: top-left colours a, c and bottom-right colours b, d.
void TwoFrames(HDC hdc, const RECT& r, int a, int b, int c, int d) {
  int l = r.left, t = r.top, rt = r.right, bt = r.bottom;
  // With less than 4 pixels across or down, the inner frame would overlap the outer one, so
  // nothing is drawn.
  if (rt - l < 4 || bt - t < 4) return;
  // The top row stops at rt - 1 and the left column at bt - 1, so colour b owns both far corners.
  // For a 10 by 10 box at 0,0, the top row covers x 0 to 8 and the right column takes x 9 at every
  // y.
  Line(hdc, l, t, rt - 1, t + 1, a);
  Line(hdc, l, t, l + 1, bt - 1, a);
  Line(hdc, l, bt - 1, rt, bt, b);
  Line(hdc, rt - 1, t, rt, bt, b);
  // The inner frame repeats the pattern one pixel in, stopping at rt - 2 and bt - 2.
  Line(hdc, l + 1, t + 1, rt - 2, t + 2, c);
  Line(hdc, l + 1, t + 1, l + 2, bt - 2, c);
  Line(hdc, l + 1, bt - 2, rt - 1, bt - 1, d);
  Line(hdc, rt - 2, t + 1, rt - 1, bt - 1, d);
}

// The tick of a checked box: for each of 7 columns the top row of a 3-pixel stroke.
constexpr int TICK_TOP[7] = {2, 3, 4, 3, 2, 1, 0};

// Text in the button text colour, or grey over a highlight one pixel down and to the right
// when disabled; draw(dx, colorIndex) puts the text at that offset in that colour.
template <typename Draw>
void Emboss(bool disabled, Draw draw) {
  // The highlight copy goes first, one pixel down and right, and the grey text is drawn over it.
  // Only the highlight's lower-right fringe stays visible.
  if (disabled) {
    draw(1, COLOR_BTNHIGHLIGHT);
    draw(0, COLOR_GRAYTEXT);
  } else {
    draw(0, COLOR_BTNTEXT);
  }
}

}  // namespace

void FillSys(HDC hdc, const RECT& r, int colorIndex) {
  FillRect(hdc, &r, GetSysColorBrush(colorIndex));
}

void FillColor(HDC hdc, const RECT& r, COLORREF color) {
  // The brush is made for this call and deleted after it. FillSys uses the system's colour brush
  // and deletes nothing.
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(hdc, &r, brush);
  DeleteObject(brush);
}

void DrawRaisedEdge(HDC hdc, const RECT& r) {
  TwoFrames(hdc, r, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT, COLOR_BTNSHADOW);
}

void DrawPressedEdge(HDC hdc, const RECT& r) {
  TwoFrames(hdc, r, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
}

void DrawSunkenEdge(HDC hdc, const RECT& r) {
  TwoFrames(hdc, r, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
}

void DrawEtchedFrame(HDC hdc, const RECT& r) {
  // The dark frame is drawn second, so it wins wherever the two overlap. The light frame shows
  // only along the right and bottom edges and just inside the dark top and left.
  RECT light{r.left + 1, r.top + 1, r.right, r.bottom};
  RECT dark{r.left, r.top, r.right - 1, r.bottom - 1};
  FrameRect(hdc, &light, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
  FrameRect(hdc, &dark, GetSysColorBrush(COLOR_BTNSHADOW));
}

void DrawFocusDots(HDC hdc, const RECT& r) {
  COLORREF ink = GetSysColor(COLOR_BTNTEXT);
  // Dots fall on every other pixel in a checkerboard, with the phase chosen so that (left, top)
  // always gets one. For left 3 and top 4, the parity is 1 and 3 + 4 is odd, so that corner is
  // dotted.
  int parity = (r.left + r.top) & 1;
  auto dot = [&](int x, int y) {
    if (((x + y) & 1) == parity) SetPixel(hdc, x, y, ink);
  };
  for (int x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    dot(x, r.bottom - 1);
  }
  // The side columns skip the top and bottom rows, which the first loop already covered.
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    dot(r.right - 1, y);
  }
}

// A doubled ampersand gives one ampersand, and a single one is dropped. The first such mark
// records the index, in the output, of the character after it. A lone trailing ampersand is kept
// as it is. For example, "Sa&ve && &Quit" gives "Save & Quit" with mark 2.
std::u16string StripMnemonic(const std::u16string& text, int* underlined) {
  std::u16string out;
  int mark = -1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != u'&' && mark < 0) mark = static_cast<int>(out.size());
    }
    out.push_back(text[i]);
  }
  if (underlined != nullptr) *underlined = mark;
  return out;
}

SIZE MeasureLabel(HDC hdc, const std::u16string& text) {
  std::u16string s = StripMnemonic(text, nullptr);
  SIZE size{0, 0};
  GetTextExtentPoint32(hdc, s.c_str(), static_cast<int>(s.size()), &size);
  return size;
}

void DrawLabel(HDC hdc, const std::u16string& text, const RECT& r, UINT align, bool disabled) {
  int mark = -1;
  std::u16string s = StripMnemonic(text, &mark);
  int n = static_cast<int>(s.size());
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  SIZE size{0, 0};
  GetTextExtentPoint32(hdc, s.c_str(), n, &size);
  int x = r.left;
  // DT_CENTER is tested first, so it wins when both flags are set.
  if (align & DT_CENTER)
    x = r.left + (r.right - r.left - size.cx) / 2;
  else if (align & DT_RIGHT)
    x = r.right - size.cx;
  // The single line is centred vertically in r.
  int y = r.top + (r.bottom - r.top - tm.tmHeight) / 2;
  int underlineX = 0, underlineWidth = 0;
  if (mark >= 0 && mark < n) {
    SIZE before{0, 0}, ch{0, 0};
    GetTextExtentPoint32(hdc, s.c_str(), mark, &before);
    GetTextExtentPoint32(hdc, s.c_str() + mark, 1, &ch);
    underlineX = before.cx;
    underlineWidth = ch.cx;
  }
  int saved = SaveDC(hdc);
  SetBkMode(hdc, TRANSPARENT);
  auto draw = [&](int dx, int colorIndex) {
    // The clip moves with the offset, so the highlight copy is cut at the same place as the text
    // it shadows.
    RECT clip{r.left + dx, r.top + dx, r.right + dx, r.bottom + dx};
    SetTextColor(hdc, GetSysColor(colorIndex));
    ExtTextOut(hdc, x + dx, y + dx, ETO_CLIPPED, &clip, s.c_str(), static_cast<UINT>(n), nullptr);
    if (underlineWidth > 0) {
      // The underline sits one pixel below the baseline, which is tmAscent below the text's top.
      int uy = y + dx + tm.tmAscent + 1;
      Line(hdc, x + dx + underlineX, uy, x + dx + underlineX + underlineWidth, uy + 1, colorIndex);
    }
  };
  Emboss(disabled, draw);
  RestoreDC(hdc, saved);
}

void DrawWrappedText(HDC hdc, const std::u16string& text, const RECT& r, UINT format,
                     bool disabled) {
  // Since DrawText always gets DT_NOPREFIX, wrapped text never shows an underline. Ampersands are
  // either kept as they are or removed here.
  std::u16string s = (format & DT_NOPREFIX) ? text : StripMnemonic(text, nullptr);
  int saved = SaveDC(hdc);
  SetBkMode(hdc, TRANSPARENT);
  auto draw = [&](int dx, int colorIndex) {
    RECT box{r.left + dx, r.top + dx, r.right + dx, r.bottom + dx};
    SetTextColor(hdc, GetSysColor(colorIndex));
    DrawText(hdc, s.c_str(), static_cast<int>(s.size()), &box, format | DT_NOPREFIX);
  };
  Emboss(disabled, draw);
  RestoreDC(hdc, saved);
}

void DrawCheckGlyph(HDC hdc, int x, int y, UINT state, bool pushed, bool disabled) {
  RECT box{x, y, x + CHECK_SIZE, y + CHECK_SIZE};
  DrawSunkenEdge(hdc, box);
  RECT inside{x + 2, y + 2, x + CHECK_SIZE - 2, y + CHECK_SIZE - 2};
  // State 2 greys the box and draws the tick in the shadow colour.
  bool grey = pushed || disabled || state == 2;
  FillSys(hdc, inside, grey ? COLOR_BTNFACE : COLOR_WINDOW);
  if (state == 0) return;
  int ink = (disabled || state == 2) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT;
  // Each column is a vertical stroke three pixels tall, starting at y + 3 + TICK_TOP[i]. Column 0
  // covers y + 5 to y + 7, and column 2 is the lowest, at y + 7 to y + 9.
  for (int i = 0; i < 7; ++i)
    Line(hdc, x + 3 + i, y + 3 + TICK_TOP[i], x + 4 + i, y + 6 + TICK_TOP[i], ink);
}

void DrawRadioGlyph(HDC hdc, int x, int y, bool checked, bool pushed, bool disabled) {
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
  COLORREF dark = GetSysColor(COLOR_3DDKSHADOW), soft = GetSysColor(COLOR_3DLIGHT);
  COLORREF inside = GetSysColor(pushed || disabled ? COLOR_BTNFACE : COLOR_WINDOW);
  COLORREF dot = GetSysColor(disabled ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
  const double centre = RADIO_SIZE / 2.0;
  for (int j = 0; j < RADIO_SIZE; ++j) {
    for (int i = 0; i < RADIO_SIZE; ++i) {
      // The distance is measured from each pixel's centre. Bands at 5 to 6 and 4 to 5 form the two
      // rings, and pixels beyond 6 keep whatever lies beneath them. upperLeft splits each ring
      // along the anti-diagonal into shadow and light halves.
      double d = std::hypot(i + 0.5 - centre, j + 0.5 - centre);
      bool upperLeft = i + j < RADIO_SIZE - 1;
      COLORREF c;
      if (d >= 6.0) continue;
      if (d >= 5.0)
        c = upperLeft ? shadow : light;
      else if (d >= 4.0)
        c = upperLeft ? dark : soft;
      else if (checked && d < 2.0)
        c = dot;
      else
        c = inside;
      SetPixel(hdc, x + i, y + j, c);
    }
  }
}

}  // namespace ui

BOOL DrawFrameControl(HDC hdc, RECT* rect, UINT type, UINT state) {
  // Only push buttons are drawn. Any other request returns FALSE and paints nothing.
  if (rect == nullptr || type != DFC_BUTTON || (state & DFCS_BUTTONPUSH) == 0) return FALSE;
  // The face is filled before the edge, so the edge frames lie on top of it.
  ui::FillSys(hdc, *rect, COLOR_BTNFACE);
  if (state & DFCS_PUSHED)
    ui::DrawPressedEdge(hdc, *rect);
  else
    ui::DrawRaisedEdge(hdc, *rect);
  return TRUE;
}
