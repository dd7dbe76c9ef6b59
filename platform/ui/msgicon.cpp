// The pictures of message boxes, drawn from shapes: a red stop disc with a white cross, a
// yellow warning triangle, and white speech bubbles holding a blue "i" or "?".
#include "platform/dialog.h"
#include "platform/ui/look.h"

namespace ui {
namespace {

constexpr COLORREF INK = RGB(0, 0, 0);
constexpr COLORREF SHADOW = RGB(128, 128, 128);
constexpr COLORREF PAPER = RGB(255, 255, 255);
constexpr COLORREF STOP_RED = RGB(255, 0, 0);
constexpr COLORREF STOP_EDGE = RGB(128, 0, 0);
constexpr COLORREF WARN_YELLOW = RGB(255, 255, 0);
constexpr COLORREF INFO_BLUE = RGB(0, 0, 255);

// Selects a pen and a brush of these colours for the lifetime of the object.
struct Paint {
  HDC hdc;
  HPEN pen;
  HBRUSH brush;
  HGDIOBJ oldPen, oldBrush;
  // Each drawing helper makes its own Paint, so the pen and brush live only for that call. The
  // destructor puts the earlier pen and brush back before deleting its own, because GDI objects
  // still selected into a DC should not be deleted.
  Paint(HDC dc, COLORREF line, COLORREF fill)
      : hdc(dc), pen(CreatePen(PS_SOLID, 1, line)), brush(CreateSolidBrush(fill)) {
    oldPen = SelectObject(hdc, pen);
    oldBrush = SelectObject(hdc, brush);
  }
  ~Paint() {
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
  }
};

// Offsets the outline by (x, y) into a fixed array of 16 points; longer outlines are cut to their
// first 16. The outlines here have three or four points.
void Shape(HDC hdc, int x, int y, const POINT* pts, int n, COLORREF line, COLORREF fill) {
  POINT moved[16];
  for (int i = 0; i < n && i < 16; ++i) moved[i] = {x + pts[i].x, y + pts[i].y};
  Paint p(hdc, line, fill);
  Polygon(hdc, moved, n < 16 ? n : 16);
}

// Ellipse outlines with the pen and fills with the brush, inside a box whose right and bottom
// edges are exclusive.
void Disc(HDC hdc, int l, int t, int r, int b, COLORREF line, COLORREF fill) {
  Paint p(hdc, line, fill);
  Ellipse(hdc, l, t, r, b);
}

void Stop(HDC hdc, int x, int y) {
  // The grey disc is two pixels down and right of the red one and is drawn first, so only its
  // lower-right rim shows as a shadow.
  Disc(hdc, x + 3, y + 3, x + 32, y + 32, SHADOW, SHADOW);
  Disc(hdc, x + 1, y + 1, x + 30, y + 30, STOP_EDGE, STOP_RED);
  // Two bars crossing at the centre, four pixels wide, laid row by row.
  for (int row = 9; row <= 22; ++row) {
    // For row 9, `down` covers x+7..x+10 and `up` covers x+20..x+23. At row 15, `down` covers
    // x+13..x+16 and `up` covers x+14..x+17, so the bars overlap near the disc's centre at about
    // x+15.
    RECT down{x + row - 2, y + row, x + row + 2, y + row + 1};
    RECT up{x + 29 - row, y + row, x + 33 - row, y + row + 1};
    FillColor(hdc, down, PAPER);
    FillColor(hdc, up, PAPER);
  }
}

void Warning(HDC hdc, int x, int y) {
  // The shadow is the body shifted two pixels right and down, like the stop disc's shadow.
  const POINT shadow[] = {{17, 3}, {32, 31}, {3, 31}};
  const POINT body[] = {{15, 1}, {30, 29}, {0, 29}};
  Shape(hdc, x, y, shadow, 3, SHADOW, SHADOW);
  Shape(hdc, x, y, body, 3, INK, WARN_YELLOW);
  // The stroke narrows from four pixels at the top to two at the bottom. The square dot two rows
  // below it completes the exclamation mark.
  const POINT bar[] = {{13, 10}, {17, 10}, {16, 21}, {14, 21}};
  Shape(hdc, x, y, bar, 4, INK, INK);
  RECT dot{x + 13, y + 23, x + 17, y + 27};
  FillColor(hdc, dot, INK);
}

void Bubble(HDC hdc, int x, int y) {
  // The ellipse and tail shadows are each offset by two pixels, and both are drawn before the
  // white bubble covers all but their lower-right edges.
  Disc(hdc, x + 3, y + 3, x + 32, y + 28, SHADOW, SHADOW);
  const POINT tailShadow[] = {{9, 24}, {8, 32}, {17, 26}};
  Shape(hdc, x, y, tailShadow, 3, SHADOW, SHADOW);
  Disc(hdc, x + 1, y + 1, x + 30, y + 26, INK, PAPER);
  const POINT tail[] = {{7, 21}, {6, 30}, {15, 24}};
  Shape(hdc, x, y, tail, 3, INK, PAPER);
  // Close the gap where the tail meets the bubble.
  RECT seam{x + 8, y + 22, x + 14, y + 25};
  FillColor(hdc, seam, PAPER);
}

void Information(HDC hdc, int x, int y) {
  Bubble(hdc, x, y);
  // The "i" is built from a round dot, a four-pixel stem, a two-pixel serif at the stem's upper
  // left and a wider foot.
  Disc(hdc, x + 13, y + 4, x + 18, y + 9, INFO_BLUE, INFO_BLUE);
  RECT stem{x + 14, y + 11, x + 18, y + 21};
  FillColor(hdc, stem, INFO_BLUE);
  RECT top{x + 12, y + 11, x + 14, y + 13};
  FillColor(hdc, top, INFO_BLUE);
  RECT foot{x + 12, y + 20, x + 20, y + 22};
  FillColor(hdc, foot, INFO_BLUE);
}

void Question(HDC hdc, int x, int y) {
  Bubble(hdc, x, y);
  // The LOGFONT starts zeroed, so the face name copied in below stays terminated. A negative
  // height asks for a character height of 20 pixels.
  LOGFONT lf{};
  lf.lfHeight = -20;
  lf.lfWeight = FW_BOLD;
  lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  const char16_t face[] = u"Arial";
  for (int i = 0; face[i] != 0; ++i) lf.lfFaceName[i] = face[i];
  HFONT font = CreateFontIndirect(&lf);
  // If the font cannot be made, the bubble stays empty.
  if (font == nullptr) return;
  // SaveDC and RestoreDC undo the font, background mode and text colour together, so the font is
  // no longer selected when it is deleted.
  int saved = SaveDC(hdc);
  SelectObject(hdc, font);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, INFO_BLUE);
  // This box is the bubble's ellipse without its tail, so the "?" is centred in the round part.
  RECT box{x + 1, y + 1, x + 30, y + 26};
  DrawText(hdc, u"?", 1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  RestoreDC(hdc, saved);
  DeleteObject(font);
}

}  // namespace

// Only the MB_ICONMASK bits are looked at, so a message box's whole type can be passed in. Any
// other picture value draws nothing.
void DrawMessageIcon(HDC hdc, int x, int y, UINT icon) {
  switch (icon & MB_ICONMASK) {
    case MB_ICONHAND:
      Stop(hdc, x, y);
      break;
    case MB_ICONQUESTION:
      Question(hdc, x, y);
      break;
    case MB_ICONEXCLAMATION:
      Warning(hdc, x, y);
      break;
    case MB_ICONINFORMATION:
      Information(hdc, x, y);
      break;
    default:
      break;
  }
}

}  // namespace ui
