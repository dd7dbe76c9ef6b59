// Text: fonts of device contexts, DrawText with its alignment, word wrap and mnemonic
// prefixes, ExtTextOut, the text metrics and extents. Text comes in as UTF-16.
#include <algorithm>
#include <vector>

#include "platform/gdi/font.h"
#include "platform/gdi/internal.h"
#include "platform/utf.h"

namespace gdi {
namespace {

constexpr int TAB_COLUMNS = 8;  // a tab stop every eight average characters

// One character of a text after prefix processing.
struct Item {
  char32_t cp;
  bool underline;  // marked by a mnemonic prefix
};

struct Line {
  size_t begin, end;  // items
  int width;
};

std::vector<Item> items;  // kept between calls, so short texts do not allocate
std::vector<Line> lines;

LONG Saturate(int64_t v) {
  return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

size_t Length(LPCWSTR text, int count) {
  if (text == nullptr) return 0;
  if (count >= 0) return static_cast<size_t>(count);
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// What Decode does with line breaks.
enum class Breaks { Raw, Drop, Split };

// Fills `items`: "&x" underlines x and "&&" is one '&' (with prefixes); "\r\n", "\r" and
// "\n" become one '\n' (Split) or nothing (Drop), or stay as they are (Raw).
void Decode(LPCWSTR text, size_t n, bool prefixes, Breaks breaks) {
  items.clear();
  bool underlineNext = false;
  std::u16string_view view(text, n);
  size_t i = 0;
  while (i < n) {
    char32_t cp = ReadUtf16(view, &i);  // a lone surrogate reads as U+FFFD
    if (prefixes && cp == '&' && !underlineNext) {
      if (i < n && text[i] == '&') {
        ++i;
        items.push_back({'&', false});
      } else {
        underlineNext = true;
      }
      continue;
    }
    if ((cp == '\r' || cp == '\n') && breaks != Breaks::Raw) {
      if (cp == '\r' && i < n && text[i] == '\n') ++i;
      if (breaks == Breaks::Split) items.push_back({'\n', false});
      underlineNext = false;
      continue;
    }
    items.push_back({cp, underlineNext});
    underlineNext = false;
  }
}

Font* CurrentFont(HDC dc) {
  GdiObject* f = LiveObject(dc->state.font, Kind::Font);
  if (f == nullptr) f = DefaultFont();
  return f->font;
}

// The pen movement of an item at pen position x (from the line's start).
int Advance(Font* font, const Item& item, int x, bool expandTabs) {
  if (item.cp == '\t' && expandTabs) {
    int stop = TAB_COLUMNS * font->metrics.aveCharWidth;
    return stop - x % stop;
  }
  return GetGlyph(font, item.cp).advance;
}

int RunWidth(Font* font, size_t begin, size_t end, bool expandTabs) {
  int x = 0;
  for (size_t i = begin; i < end; ++i) x += Advance(font, items[i], x, expandTabs);
  return x;
}

bool IsSpace(char32_t cp) {
  return cp == ' ';
}

// Splits one hard line [begin, end) into lines no wider than `limit` where it can: breaks
// fall between words, the spaces at a break belong to neither line, and a word wider than
// the limit stands on a line of its own.
void WrapLine(Font* font, size_t begin, size_t end, int limit, bool expandTabs) {
  size_t start = begin;
  while (true) {
    size_t i = start;
    // The first word (with any spaces before it) always stays on the line.
    while (i < end && IsSpace(items[i].cp)) ++i;
    while (i < end && !IsSpace(items[i].cp)) ++i;
    size_t lineEnd = i;  // the end of the last word that fits
    while (i < end) {
      size_t wordStart = i;
      while (wordStart < end && IsSpace(items[wordStart].cp)) ++wordStart;
      size_t wordEnd = wordStart;
      while (wordEnd < end && !IsSpace(items[wordEnd].cp)) ++wordEnd;
      if (wordStart == end) {
        lineEnd = end;  // trailing spaces of the hard line stay with it
        i = end;
        break;
      }
      if (RunWidth(font, start, wordEnd, expandTabs) > limit) break;
      lineEnd = wordEnd;
      i = wordEnd;
    }
    lines.push_back({start, lineEnd, RunWidth(font, start, lineEnd, expandTabs)});
    if (i >= end) return;
    start = lineEnd;
    while (start < end && IsSpace(items[start].cp)) ++start;
    if (start >= end) return;
  }
}

void BreakLines(Font* font, UINT format, int limit) {
  lines.clear();
  bool expandTabs = (format & DT_EXPANDTABS) != 0;
  bool wrap = (format & DT_WORDBREAK) != 0 && (format & DT_SINGLELINE) == 0;
  size_t begin = 0;
  for (size_t i = 0; i <= items.size(); ++i) {
    if (i < items.size() && items[i].cp != '\n') continue;
    if (wrap)
      WrapLine(font, begin, i, limit, expandTabs);
    else
      lines.push_back({begin, i, RunWidth(font, begin, i, expandTabs)});
    begin = i + 1;
  }
}

void BlendGlyph(const Target& t, const RECT& clip, const Glyph& g, int64_t x, int64_t y,
                uint32_t color) {
  int64_t x0 = std::max<int64_t>(x, clip.left), x1 = std::min<int64_t>(x + g.width, clip.right);
  int64_t y0 = std::max<int64_t>(y, clip.top), y1 = std::min<int64_t>(y + g.height, clip.bottom);
  for (int64_t py = y0; py < y1; ++py) {
    const uint8_t* cov = g.coverage.data() + (py - y) * g.width;
    uint32_t* d = t.Row(static_cast<int>(py));
    for (int64_t px = x0; px < x1; ++px) {
      uint32_t a = cov[px - x];
      if (a == 0) continue;
      if (a == 255 || t.mono) {
        if (a >= 128) d[px] = color;
        continue;
      }
      uint32_t dst = d[px], out = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t c = (color >> shift) & 0xFF, b = (dst >> shift) & 0xFF;
        out |= ((c * a + b * (255 - a) + 127) / 255) << shift;
      }
      d[px] = out;
    }
  }
}

// Draws items [begin, end) with the cell's top-left at surface (x, top); dx, when given,
// holds the advance of each UTF-16 unit (a surrogate pair takes both of its entries).
void DrawRun(const Target& t, const RECT& clip, Font* font, size_t begin, size_t end, int64_t x,
             int64_t top, uint32_t color, bool expandTabs, const int* dx) {
  const FontMetrics& m = font->metrics;
  int64_t baseline = top + m.ascent;
  int pen = 0;
  size_t unit = 0;
  for (size_t i = begin; i < end; ++i) {
    const Item& item = items[i];
    const Glyph& g = GetGlyph(font, item.cp);
    int advance = Advance(font, item, pen, expandTabs);
    if (dx != nullptr) {
      advance = dx[unit];
      if (item.cp >= 0x10000) advance += dx[++unit];
      ++unit;
    }
    if (!(item.cp == '\t' && expandTabs))
      BlendGlyph(t, clip, g, x + pen + g.left, baseline - g.top, color);
    if (item.underline) {
      int64_t uy = baseline + std::min(m.underlineOffset, std::max(1, m.descent - 1));
      RECT u{0, 0, 0, 0};
      if (uy >= clip.top && uy < clip.bottom) {
        u = RECT{static_cast<LONG>(std::max<int64_t>(x + pen, clip.left)), static_cast<LONG>(uy),
                 static_cast<LONG>(std::min<int64_t>(x + pen + advance, clip.right)),
                 static_cast<LONG>(uy + 1)};
        if (u.left < u.right) FillSurfaceRect(t, u, color);
      }
    }
    pen += advance;
  }
}

// Fills the cell box of a run with the background colour in opaque mode.
void FillBackground(const Target& t, const RECT& clip, int64_t x, int64_t top, int width,
                    int height, uint32_t pixel) {
  RECT r{static_cast<LONG>(std::max<int64_t>(x, clip.left)),
         static_cast<LONG>(std::max<int64_t>(top, clip.top)),
         static_cast<LONG>(std::min<int64_t>(x + width, clip.right)),
         static_cast<LONG>(std::min<int64_t>(top + height, clip.bottom))};
  if (r.left < r.right && r.top < r.bottom) FillSurfaceRect(t, r, pixel);
}

}  // namespace

GdiObject* NewFontObject(const LOGFONT& lf) {
  GdiObject* o = NewObject(Kind::Font);
  o->logfont = lf;
  o->font = RealiseFont(lf);
  return o;
}

}  // namespace gdi

HFONT CreateFontIndirect(const LOGFONT* lf) {
  if (lf == nullptr) return nullptr;
  return gdi::NewFontObject(*lf);
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
  HDC dc = gdi::LiveDC(hdc);
  if (dc == nullptr || tm == nullptr) return FALSE;
  GdiObject* object = gdi::LiveObject(dc->state.font, gdi::Kind::Font);
  if (object == nullptr) object = gdi::DefaultFont();
  const gdi::FontMetrics& m = object->font->metrics;
  *tm = TEXTMETRIC{};
  tm->tmHeight = m.height;
  tm->tmAscent = m.ascent;
  tm->tmDescent = m.descent;
  tm->tmInternalLeading = m.internalLeading;
  tm->tmExternalLeading = m.externalLeading;
  tm->tmAveCharWidth = m.aveCharWidth;
  tm->tmMaxCharWidth = m.maxCharWidth;
  tm->tmWeight = object->logfont.lfWeight == FW_DONTCARE ? FW_NORMAL : object->logfont.lfWeight;
  tm->tmDigitizedAspectX = 96;
  tm->tmDigitizedAspectY = 96;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFFFC;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = object->logfont.lfItalic != 0 ? 1 : 0;
  tm->tmUnderlined = object->logfont.lfUnderline != 0 ? 1 : 0;
  tm->tmStruckOut = object->logfont.lfStrikeOut != 0 ? 1 : 0;
  // The low bit set means a variable pitch, as it always has; 0x04 marks an outline font.
  tm->tmPitchAndFamily = static_cast<BYTE>((object->logfont.lfPitchAndFamily & 0xF0) |
                                           (m.fixedPitch ? 0 : 0x01) | 0x04);
  tm->tmCharSet = object->logfont.lfCharSet;
  return TRUE;
}

BOOL GetTextExtentPoint32(HDC hdc, LPCWSTR text, int count, SIZE* size) {
  HDC dc = gdi::LiveDC(hdc);
  if (dc == nullptr || size == nullptr) return FALSE;
  gdi::Font* font = gdi::CurrentFont(dc);
  gdi::Decode(text, gdi::Length(text, count), false, gdi::Breaks::Raw);
  size->cx = gdi::RunWidth(font, 0, gdi::items.size(), false);
  size->cy = font->metrics.height;
  return TRUE;
}

int DrawText(HDC hdc, LPCWSTR text, int count, RECT* rect, UINT format) {
  HDC dc = gdi::LiveDC(hdc);
  if (dc == nullptr || rect == nullptr) return 0;
  gdi::Font* font = gdi::CurrentFont(dc);
  int lineHeight = font->metrics.height;
  gdi::Decode(text, gdi::Length(text, count), (format & DT_NOPREFIX) == 0,
              (format & DT_SINGLELINE) ? gdi::Breaks::Drop : gdi::Breaks::Split);
  gdi::BreakLines(font, format, gdi::Saturate(int64_t{rect->right} - rect->left));
  int total = static_cast<int>(gdi::lines.size()) * lineHeight;
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const gdi::Line& line : gdi::lines) widest = std::max(widest, line.width);
    rect->right = gdi::Saturate(int64_t{rect->left} + widest);
    rect->bottom = gdi::Saturate(int64_t{rect->top} + total);
    return total;
  }
  int64_t top = rect->top;
  if (format & DT_VCENTER)
    top += (int64_t{rect->bottom} - rect->top - total) / 2;
  else if (format & DT_BOTTOM)
    top = int64_t{rect->bottom} - total;
  int result = static_cast<int>(top - rect->top) + total;
  gdi::Target t;
  if (!gdi::GetTarget(dc, &t) || t.Empty()) return result;
  RECT clip = t.clip;
  if ((format & DT_NOCLIP) == 0) {
    RECT box;
    if (!gdi::SurfaceRect(t, rect->left, rect->top, rect->right, rect->bottom, &box)) return result;
    clip = box;
  }
  uint32_t color = gdi::DevicePixel(t, dc->state.textColor);
  uint32_t background = gdi::DevicePixel(t, dc->state.bkColor);
  bool expandTabs = (format & DT_EXPANDTABS) != 0;
  int64_t y = top + t.oy;
  for (const gdi::Line& line : gdi::lines) {
    int64_t x = rect->left;
    if (format & DT_CENTER)
      x += (int64_t{rect->right} - rect->left - line.width) / 2;
    else if (format & DT_RIGHT)
      x = int64_t{rect->right} - line.width;
    x += t.ox;
    if (dc->state.bkMode == OPAQUE)
      gdi::FillBackground(t, clip, x, y, line.width, lineHeight, background);
    gdi::DrawRun(t, clip, font, line.begin, line.end, x, y, color, expandTabs, nullptr);
    y += lineHeight;
  }
  return result;
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                const int* dx) {
  HDC dc = gdi::LiveDC(hdc);
  if (dc == nullptr) return FALSE;
  gdi::Target t;
  if (!gdi::GetTarget(dc, &t) || t.Empty()) return TRUE;
  uint32_t background = gdi::DevicePixel(t, dc->state.bkColor);
  RECT box;
  bool hasBox = rect != nullptr &&
                gdi::SurfaceRect(t, rect->left, rect->top, rect->right, rect->bottom, &box);
  if ((options & ETO_OPAQUE) && hasBox) gdi::FillSurfaceRect(t, box, background);
  if ((options & ETO_CLIPPED) && rect != nullptr && !hasBox) return TRUE;
  RECT clip = (options & ETO_CLIPPED) && hasBox ? box : t.clip;
  gdi::Font* font = gdi::CurrentFont(dc);
  size_t n = text != nullptr ? count : 0;
  gdi::Decode(text, n, false, gdi::Breaks::Raw);
  int width = 0;
  if (dx != nullptr)
    for (size_t i = 0; i < n; ++i) width += dx[i];
  else
    width = gdi::RunWidth(font, 0, gdi::items.size(), false);
  int64_t sx = int64_t{x} + t.ox, sy = int64_t{y} + t.oy;
  if (dc->state.bkMode == OPAQUE && (options & ETO_OPAQUE) == 0)
    gdi::FillBackground(t, clip, sx, sy, width, font->metrics.height, background);
  gdi::DrawRun(t, clip, font, 0, gdi::items.size(), sx, sy,
               gdi::DevicePixel(t, dc->state.textColor), false, dx);
  return TRUE;
}
