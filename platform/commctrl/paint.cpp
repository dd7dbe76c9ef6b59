// The classic grey 3-D look of the controls: an off-screen canvas per paint, edges,
// the checked button's dither, small glyphs and labels with underlined mnemonics.
#include <algorithm>

#include "platform/commctrl/internal.h"
#include "platform/gdi.h"

// Sizes the surface to the client area, at least 1×1, so a collapsed window still gets a usable
// surface. It fills the surface with the button face and opens a DC that draws into it, with the
// default GUI font and a transparent text background. Pair each call with EndCanvas, which
// restores the font and deletes this DC.
void BeginCanvas(Canvas* canvas, HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  int width = std::max(1, static_cast<int>(client.right - client.left));
  int height = std::max(1, static_cast<int>(client.bottom - client.top));
  canvas->surface.Resize(width, height, SysPixel(COLOR_BTNFACE));
  canvas->dc = CreateSurfaceDC(&canvas->surface, {0, 0}, {0, 0, width, height});
  canvas->oldFont = SelectObject(canvas->dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(canvas->dc, TRANSPARENT);
}

// Restores the font before deleting the canvas DC, then copies the finished surface to the window
// in one BitBlt. EndPaint is called even when BeginPaint gave no DC, which keeps the two paired.
void EndCanvas(Canvas* canvas, HWND hwnd) {
  SelectObject(canvas->dc, canvas->oldFont);
  DeleteDC(canvas->dc);
  canvas->dc = nullptr;
  PAINTSTRUCT ps{};
  HDC target = BeginPaint(hwnd, &ps);
  if (target != nullptr) {
    const Surface& s = canvas->surface;
    HBITMAP picture = CreateBitmapFromPixels(s.width, s.height, s.pixels.data());
    HDC source = CreateCompatibleDC(target);
    HGDIOBJ old = SelectObject(source, picture);
    BitBlt(target, 0, 0, s.width, s.height, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(picture);
  }
  EndPaint(hwnd, &ps);
}

uint32_t SysPixel(int colorIndex) {
  return ColorToPixel(GetSysColor(colorIndex));
}

// Clips r to the surface before filling, so callers may pass rectangles that stick out. For
// example, {-3, 2, 5, 4} on a 4-pixel-wide surface fills {0, 2, 4, 4}. An empty or inverted
// rectangle fills nothing.
void FillPixels(Surface& s, RECT r, uint32_t pixel) {
  r.left = std::max<LONG>(r.left, 0);
  r.top = std::max<LONG>(r.top, 0);
  r.right = std::min<LONG>(r.right, s.width);
  r.bottom = std::min<LONG>(r.bottom, s.height);
  if (r.left >= r.right) return;
  for (int y = r.top; y < r.bottom; ++y) std::fill(s.Row(y) + r.left, s.Row(y) + r.right, pixel);
}

// The end x1 is exclusive: HLine(s, 2, 5, y, p) sets x = 2, 3 and 4.
void HLine(Surface& s, int x0, int x1, int y, uint32_t pixel) {
  FillPixels(s, {x0, y, x1, y + 1}, pixel);
}

void VLine(Surface& s, int x, int y0, int y1, uint32_t pixel) {
  FillPixels(s, {x, y0, x + 1, y1}, pixel);
}

// The top and left edges stop one pixel short, so bottomRight owns the top-right and bottom-left
// corners. For {0, 0, 4, 3} the top edge covers x 0..2, and (3, 0) gets the right edge's colour.
void Frame(Surface& s, RECT r, uint32_t topLeft, uint32_t bottomRight) {
  if (r.right - r.left < 1 || r.bottom - r.top < 1) return;
  HLine(s, r.left, r.right - 1, r.top, topLeft);
  VLine(s, r.left, r.top, r.bottom - 1, topLeft);
  HLine(s, r.left, r.right, r.bottom - 1, bottomRight);
  VLine(s, r.right - 1, r.top, r.bottom, bottomRight);
}

// The outer ring is light above and left and dark below and right; the inner ring, one pixel in,
// repeats this in softer colours. SunkenButton swaps the colours of each ring.
void RaisedButton(Surface& s, RECT r) {
  Frame(s, r, SysPixel(COLOR_BTNHIGHLIGHT), SysPixel(COLOR_3DDKSHADOW));
  Frame(s, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, SysPixel(COLOR_3DLIGHT),
        SysPixel(COLOR_BTNSHADOW));
}

void SunkenButton(Surface& s, RECT r) {
  Frame(s, r, SysPixel(COLOR_3DDKSHADOW), SysPixel(COLOR_BTNHIGHLIGHT));
  Frame(s, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, SysPixel(COLOR_BTNSHADOW),
        SysPixel(COLOR_3DLIGHT));
}

// Uses a checkerboard on absolute coordinates, light where x + y is even, so neighbouring dithered
// areas line up. It clips to the surface like FillPixels.
void Dither(Surface& s, RECT r) {
  uint32_t face = SysPixel(COLOR_BTNFACE);
  uint32_t light = SysPixel(COLOR_BTNHIGHLIGHT);
  for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, s.height); ++y)
    for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, s.width); ++x)
      s.Row(y)[x] = ((x + y) & 1) ? face : light;
}

// Each row is a string; only '#' sets a pixel, and any other character leaves the surface as it
// is. Rows may differ in length.
void Glyph(Surface& s, int x, int y, const char* const* rows, int count, uint32_t pixel) {
  for (int row = 0; row < count; ++row)
    for (int col = 0; rows[row][col] != 0; ++col)
      if (rows[row][col] == '#') FillPixels(s, {x + col, y + row, x + col + 1, y + row + 1}, pixel);
}

// For example, "&Save && Exit" gives "Save & Exit" with marked 0. "&&" yields one '&' and no mark,
// only the first marker counts, and a trailing '&' is kept as it is. marked is -1 when there is no
// marker.
std::u16string StripMnemonic(const std::u16string& text, int* marked) {
  std::u16string plain;
  *marked = -1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != u'&' && *marked < 0) *marked = static_cast<int>(plain.size());
    }
    plain.push_back(text[i]);
  }
  return plain;
}

// Upper-case letters of ASCII and Latin-1 to lower case; the menus' mnemonics are among them.
static char16_t FoldCase(char16_t c) {
  // Each letter in these ranges has its lower case 0x20 higher: 'A' (0x41) becomes 'a' (0x61).
  if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
    return static_cast<char16_t>(c + 0x20);
  return c;
}

bool IsMnemonic(const std::u16string& text, char16_t ch) {
  int marked = -1;
  std::u16string plain = StripMnemonic(text, &marked);
  // The comparison ignores case, and text without a marker never matches.
  return marked >= 0 && FoldCase(plain[static_cast<size_t>(marked)]) == FoldCase(ch);
}

SIZE LabelSize(HDC dc, const std::u16string& text) {
  int marked = -1;
  std::u16string plain = StripMnemonic(text, &marked);
  SIZE size{0, 0};
  GetTextExtentPoint32(dc, plain.c_str(), static_cast<int>(plain.size()), &size);
  // Empty text measures zero high, so the font height keeps an empty label one line tall.
  if (size.cy == 0) {
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    size.cy = tm.tmHeight;
  }
  return size;
}

void DrawLabel(HDC dc, const std::u16string& text, RECT r, COLORREF color) {
  int marked = -1;
  std::u16string plain = StripMnemonic(text, &marked);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  // Centres one line vertically. With top 10, bottom 30 and a height of 13, the text starts at 10
  // + 7 / 2 = 13.
  int top = r.top + (r.bottom - r.top - tm.tmHeight) / 2;
  RECT line{r.left, top, r.right, top + tm.tmHeight};
  SetTextColor(dc, color);
  // DT_NOPREFIX is needed because the text is already stripped; a literal '&' left by "&&" must
  // not be read as a marker again.
  DrawText(dc, plain.c_str(), static_cast<int>(plain.size()), &line,
           DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  if (marked < 0) return;
  // The underline sits one pixel below the baseline, under the marked character only.
  SIZE before{0, 0}, through{0, 0};
  // The widths before and through the marked character give the underline's start and end x.
  GetTextExtentPoint32(dc, plain.c_str(), marked, &before);
  GetTextExtentPoint32(dc, plain.c_str(), marked + 1, &through);
  int y = top + tm.tmAscent + 1;
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, r.left + before.cx, y, nullptr);
  LineTo(dc, r.left + through.cx, y);
  SelectObject(dc, old);
  DeleteObject(pen);
}
