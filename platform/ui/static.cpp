// The "Static" class: text (left with word wrap, centred, right), icons, bitmaps and
// plain rectangles and frames. Without SS_NOTIFY a static lets the stylus through.
#include <memory>
#include <unordered_map>

#include "platform/resource.h"
#include "platform/ui/internal.h"
#include "platform/ui/look.h"

namespace {

// Per-window state of a static, kept outside the window in `statics` and looked up by handle.
struct StaticState {
  HFONT font = nullptr;
  HGDIOBJ image = nullptr;
  UINT imageType = IMAGE_BITMAP;
  bool ownsImage = false;  // loaded from the dialog template, deleted with the static
};

// An entry is made at WM_CREATE and erased at WM_DESTROY.
std::unordered_map<HWND, std::unique_ptr<StaticState>> statics;

DWORD TypeOf(HWND hwnd) {
  return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & SS_TYPEMASK;
}

StaticState* Get(HWND hwnd) {
  auto it = statics.find(hwnd);
  return it == statics.end() ? nullptr : it->second.get();
}

// Only an image the static owns is destroyed, as an icon or as a GDI object by its type. A
// borrowed image is just forgotten.
void FreeImage(StaticState* s) {
  if (s->ownsImage && s->image != nullptr) {
    if (s->imageType == IMAGE_ICON)
      DestroyIcon(static_cast<HICON>(s->image));
    else
      DeleteObject(s->image);
  }
  s->image = nullptr;
  s->ownsImage = false;
}

// A bitmap tells its size; an icon has the size of the system's icons.
SIZE ImageSize(HGDIOBJ image, UINT type) {
  BITMAP bm{};
  // A bitmap fills the BITMAP structure. When that fails and the image is an icon, the system icon
  // size is used.
  if (image != nullptr && GetObject(image, sizeof bm, &bm) != 0) return {bm.bmWidth, bm.bmHeight};
  if (image != nullptr && type == IMAGE_ICON)
    return {GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
  return {0, 0};
}

// An image static takes the size of its image unless it centres the image.
void FitToImage(HWND hwnd, HGDIOBJ image, UINT type) {
  if (GetWindowLong(hwnd, GWL_STYLE) & SS_CENTERIMAGE) return;
  SIZE size = ImageSize(image, type);
  // A null or unmeasurable image leaves the window's size unchanged.
  if (size.cx <= 0 || size.cy <= 0) return;
  RECT r;
  GetWindowRect(hwnd, &r);
  POINT origin{r.left, r.top};
  // MoveWindow places a child in its parent's client coordinates, so the screen position of the
  // top-left corner is converted first.
  if (HWND parent = GetParent(hwnd)) ScreenToClient(parent, &origin);
  MoveWindow(hwnd, origin.x, origin.y, size.cx, size.cy, TRUE);
}

// Returns the previous image only when it was borrowed. An owned one is destroyed here and 0 is
// returned, so callers never get back a handle that no longer exists.
LRESULT SetImage(HWND hwnd, StaticState* s, UINT type, HGDIOBJ image) {
  HGDIOBJ old = s->ownsImage ? nullptr : s->image;
  FreeImage(s);
  s->image = image;
  s->imageType = type;
  FitToImage(hwnd, image, type);
  InvalidateRect(hwnd, nullptr, TRUE);
  return reinterpret_cast<LRESULT>(old);
}

void PaintImage(HDC hdc, HWND hwnd, const StaticState* s, const RECT& client) {
  // The whole client area is filled first, because WM_ERASEBKGND erases nothing.
  ui::FillSys(hdc, client, COLOR_BTNFACE);
  if (s->image == nullptr) return;
  SIZE size = ImageSize(s->image, s->imageType);
  int x = 0, y = 0;
  if (GetWindowLong(hwnd, GWL_STYLE) & SS_CENTERIMAGE) {
    // For example, a 40×40 client with a 32×32 icon puts the icon at (4, 4).
    x = (client.right - size.cx) / 2;
    y = (client.bottom - size.cy) / 2;
  }
  if (s->imageType == IMAGE_ICON) {
    DrawIconEx(hdc, x, y, static_cast<HICON>(s->image), 0, 0);
    return;
  }
  // The bitmap is selected into a memory DC to be copied, then the DC's old bitmap is put back
  // before the DC is deleted.
  HDC memory = CreateCompatibleDC(hdc);
  if (memory == nullptr) return;
  HGDIOBJ old = SelectObject(memory, s->image);
  BitBlt(hdc, x, y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

void PaintText(HDC hdc, HWND hwnd, DWORD type, const RECT& client) {
  ui::FillSys(hdc, client, COLOR_BTNFACE);
  // SS_LEFT and any type not named below are drawn left-aligned and wrapped. SS_LEFTNOWORDWRAP
  // drops only the wrap.
  UINT format = DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS;
  if (type == SS_CENTER) format = DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS;
  if (type == SS_RIGHT) format = DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS;
  if (type == SS_LEFTNOWORDWRAP) format = DT_LEFT | DT_EXPANDTABS;
  // Without SS_NOPREFIX, DrawWrappedText removes the ampersands from the text.
  if (GetWindowLong(hwnd, GWL_STYLE) & SS_NOPREFIX) format |= DT_NOPREFIX;
  ui::DrawWrappedText(hdc, ui::WindowText(hwnd), client, format, !IsWindowEnabled(hwnd));
}

void PaintShape(HDC hdc, DWORD type, const RECT& client) {
  int color = COLOR_3DDKSHADOW;
  if (type == SS_GRAYRECT || type == SS_GRAYFRAME) color = COLOR_BTNSHADOW;
  if (type == SS_WHITERECT || type == SS_WHITEFRAME) color = COLOR_BTNHIGHLIGHT;
  // This is called only for SS_BLACKRECT through SS_WHITEFRAME. In that range the three frame
  // types follow the three rectangle types, so types from SS_BLACKFRAME up are outlined and the
  // others are filled.
  if (type >= SS_BLACKFRAME)
    FrameRect(hdc, &client, GetSysColorBrush(color));
  else
    ui::FillSys(hdc, client, color);
}

void Paint(HWND hwnd, StaticState* s) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  if (hdc == nullptr) return;
  HGDIOBJ oldFont = SelectObject(hdc, ui::ControlFont(s->font));
  RECT client;
  GetClientRect(hwnd, &client);
  DWORD type = TypeOf(hwnd);
  if (type == SS_ICON || type == SS_BITMAP)
    PaintImage(hdc, hwnd, s, client);
  else if (type >= SS_BLACKRECT && type <= SS_WHITEFRAME)
    PaintShape(hdc, type, client);
  else
    PaintText(hdc, hwnd, type, client);
  SelectObject(hdc, oldFont);
  EndPaint(hwnd, &ps);
}

bool Notifies(HWND hwnd) {
  return (GetWindowLong(hwnd, GWL_STYLE) & SS_NOTIFY) != 0;
}

}  // namespace

namespace ui {

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The state is made before the lookup. Messages that arrive before WM_CREATE find no entry and
  // go to DefWindowProc.
  if (msg == WM_CREATE) statics[hwnd] = std::make_unique<StaticState>();
  StaticState* s = Get(hwnd);
  if (s == nullptr) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_DESTROY:
      FreeImage(s);
      statics.erase(hwnd);
      return 0;
    case WM_PAINT:
      Paint(hwnd, s);
      return 0;
    case WM_ERASEBKGND:
      // Claims the background is erased; each paint routine fills the whole client itself.
      return 1;
    case WM_NCHITTEST:
      // HTTRANSPARENT passes the hit to the window underneath.
      if (!Notifies(hwnd)) return HTTRANSPARENT;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_LBUTTONDOWN:
      if (Notifies(hwnd)) NotifyParent(hwnd, STN_CLICKED);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case STM_SETICON:
      return SetImage(hwnd, s, IMAGE_ICON, reinterpret_cast<HGDIOBJ>(wParam));
    case STM_GETICON:
      return s->imageType == IMAGE_ICON ? reinterpret_cast<LRESULT>(s->image) : 0;
    case STM_SETIMAGE:
      // Other image types are rejected with 0, and the current image stays as it was.
      if (wParam != IMAGE_ICON && wParam != IMAGE_BITMAP) return 0;
      return SetImage(hwnd, s, static_cast<UINT>(wParam), reinterpret_cast<HGDIOBJ>(lParam));
    case STM_GETIMAGE:
      // An image is returned only when the requested type matches the stored one.
      return s->imageType == wParam ? reinterpret_cast<LRESULT>(s->image) : 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      // The low word of lParam is the redraw flag.
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_ENABLE:
      // A change of enabled state repaints, since disabled text is drawn engraved.
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// The static takes ownership only if it actually holds the image afterwards. When the type is
// rejected or the control has no state, the image stays the caller's.
void AdoptStaticImage(HWND control, UINT type, HGDIOBJ image) {
  SendMessage(control, STM_SETIMAGE, type, reinterpret_cast<LPARAM>(image));
  if (StaticState* s = Get(control); s != nullptr && s->image == image) s->ownsImage = true;
}

}  // namespace ui

void ui::ResetStatics() {
  // Drops the state of every static at once.
  statics.clear();
}
