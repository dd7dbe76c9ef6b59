// Tooltips: a small yellow box with one line of text, shown near a button while the
// stylus rests on it. The box is a popup window whose title is its text.
#include <algorithm>

#include "platform/commctrl/internal.h"
#include "platform/gdi.h"

namespace {

constexpr int TIP_PAD_X = 4;  // text to the side edges, border included
constexpr int TIP_PAD_Y = 2;  // text to the top and bottom edges, border included

void PaintTip(HWND tip) {
  Canvas canvas;
  BeginCanvas(&canvas, tip);
  Surface& s = canvas.surface;
  FillPixels(s, {0, 0, s.width, s.height}, SysPixel(COLOR_INFOBK));
  Frame(s, {0, 0, s.width, s.height}, SysPixel(COLOR_INFOTEXT), SysPixel(COLOR_INFOTEXT));
  WCHAR text[256] = {};
  int length = GetWindowText(tip, text, 256);
  RECT r{TIP_PAD_X, 0, s.width, s.height};
  SetTextColor(canvas.dc, GetSysColor(COLOR_INFOTEXT));
  TEXTMETRIC tm{};
  GetTextMetrics(canvas.dc, &tm);
  r.top = (s.height - tm.tmHeight) / 2;
  r.bottom = r.top + tm.tmHeight;
  DrawText(canvas.dc, text, length, &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  EndCanvas(&canvas, tip);
}

}  // namespace

LRESULT TipProc(HWND tip, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      PaintTip(tip);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_NCHITTEST:
      return HTTRANSPARENT;  // a tap on the box reaches what lies below it
    default:
      return DefWindowProc(tip, msg, wParam, lParam);
  }
}

HWND ShowTip(HWND owner, LPCWSTR text, POINT screen) {
  if (text == nullptr || text[0] == 0) return nullptr;
  RegisterControlClasses();
  int length = 0;
  while (text[length] != 0 && length < 255) ++length;
  HDC dc = GetDC(owner);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SIZE size{0, 0};
  GetTextExtentPoint32(dc, text, length, &size);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(owner, dc);
  int width = size.cx + 2 * TIP_PAD_X;
  int height = std::max<int>(size.cy, tm.tmHeight) + 2 * TIP_PAD_Y;
  int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  int x = std::max(0, std::min<int>(screen.x, screenWidth - width));
  int y = std::max(0, std::min<int>(screen.y, screenHeight - height));
  std::u16string title(text, static_cast<size_t>(length));
  HWND tip = CreateWindowEx(WS_EX_TOPMOST, TIP_CLASS, title.c_str(), WS_POPUP, x, y, width, height,
                            owner, nullptr, nullptr, nullptr);
  if (tip != nullptr) ShowWindow(tip, SW_SHOWNA);  // the window below keeps the focus
  return tip;
}

void HideTip(HWND tip) {
  if (tip != nullptr && IsWindow(tip)) DestroyWindow(tip);
}
