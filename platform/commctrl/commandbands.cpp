// Command bands: a strip across the top of a window holding bands in rows, each band a
// handle picture and a command bar, with the adornment buttons (help, OK, close) at the
// right end of the first row. The strip always spans its parent's width; its parent
// hears of every change of its height.
#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "platform/commctrl/internal.h"
#include "platform/dialog.h"
#include "platform/gdi.h"

namespace {

constexpr int BAND_EDGE = 2;  // a band's border before its handle, and after it
constexpr int ADORNMENT_WIDTH = 21;
constexpr int ADORNMENT_HEIGHT = 20;
constexpr int ADORNMENT_GAP = 1;
constexpr int ADORNMENT_MARGIN = 2;  // after the last adornment

enum Adornment { ADORN_HELP, ADORN_OK, ADORN_CLOSE, ADORNMENT_COUNT };

struct Band {
  UINT style = 0;
  int image = -1;
  int cx = 0;
  int minChild = 0;
  int restore = 0;  // the width before the band was folded away by a tap on its neighbour
  UINT id = 0;
  HWND child = nullptr;
  LPARAM lParam = 0;
  RECT rect{};
};

struct Bands {
  HWND parent = nullptr;
  UINT id = 0;
  HIMAGELIST images = nullptr;
  std::vector<Band> bands;
  bool adorned[ADORNMENT_COUNT] = {};
  RECT adornment[ADORNMENT_COUNT] = {};
  int rows = 1;
  int pressed = -1;  // the adornment under a press
  bool pressedInside = false;
  int dragging = -1;  // the band whose handle the stylus holds
  int grab = 0;       // where on the handle it holds it
  bool dragged = false;
};

std::unordered_map<HWND, Bands>& AllBands() {
  static std::unordered_map<HWND, Bands> all;
  return all;
}

Bands* BandsOf(HWND hwnd) {
  auto it = AllBands().find(hwnd);
  return it != AllBands().end() ? &it->second : nullptr;
}

int ImageWidth(const Bands& b, const Band& band) {
  int cx = 0, cy = 0;
  if (band.image < 0 || band.image >= ImageList_GetImageCount(b.images) ||
      !ImageList_GetIconSize(b.images, &cx, &cy))
    return 0;
  return cx;
}

// The handle: the band's border and its picture.
int HeaderWidth(const Bands& b, const Band& band) {
  int image = ImageWidth(b, band);
  return BAND_EDGE + (image > 0 ? image + BAND_EDGE : 0);
}

int AdornmentsWidth(const Bands& b) {
  int width = 0;
  for (bool on : b.adorned)
    if (on) width += ADORNMENT_WIDTH + ADORNMENT_GAP;
  return width > 0 ? width + ADORNMENT_MARGIN : 0;
}

// Sizes the bands of one row to `avail`: each asks for its width; a row too narrow takes
// from the last bands first, down to their minimum; the last band takes what is left.
void SizeRow(const Bands& b, std::vector<Band*>& row, int avail, int top) {
  std::vector<int> widths, minimums;
  for (Band* band : row) {
    int minimum = HeaderWidth(b, *band) + band->minChild;
    minimums.push_back(minimum);
    widths.push_back(std::max(band->cx, minimum));
  }
  int total = std::accumulate(widths.begin(), widths.end(), 0);
  for (size_t i = row.size(); i-- > 0 && total > avail;) {
    int take = std::min(total - avail, widths[i] - minimums[i]);
    widths[i] -= take;
    total -= take;
  }
  if (total < avail) widths.back() += avail - total;
  int x = 0;
  for (size_t i = 0; i < row.size(); ++i) {
    row[i]->rect = {x, top, x + widths[i], top + CMDBAND_ROW_HEIGHT};
    x += widths[i];
  }
}

// Lays the bands out in rows for the current width. Returns the new height.
int Layout(HWND hwnd, Bands& b) {
  RECT client{};
  GetClientRect(hwnd, &client);
  int width = client.right;
  int adornments = AdornmentsWidth(b);
  std::vector<std::vector<Band*>> rows(1);
  int used = 0;
  for (Band& band : b.bands) {
    if (band.style & RBBS_HIDDEN) {
      band.rect = {};
      continue;
    }
    int avail = width - (rows.size() == 1 ? adornments : 0);
    int minimum = HeaderWidth(b, band) + band.minChild;
    if (!rows.back().empty() && ((band.style & RBBS_BREAK) || used + minimum > avail)) {
      rows.emplace_back();
      used = 0;
    }
    rows.back().push_back(&band);
    used += minimum;
  }
  for (size_t r = 0; r < rows.size(); ++r)
    if (!rows[r].empty())
      SizeRow(b, rows[r], width - (r == 0 ? adornments : 0),
              static_cast<int>(r) * CMDBAND_ROW_HEIGHT);
  b.rows = static_cast<int>(rows.size());
  int x = width - adornments;
  for (int a = 0; a < ADORNMENT_COUNT; ++a) {
    if (!b.adorned[a]) continue;
    int top = (CMDBAND_ROW_HEIGHT - ADORNMENT_HEIGHT) / 2;
    b.adornment[a] = {x, top, x + ADORNMENT_WIDTH, top + ADORNMENT_HEIGHT};
    x += ADORNMENT_WIDTH + ADORNMENT_GAP;
  }
  for (Band& band : b.bands) {
    if (band.child == nullptr) continue;
    int left = band.rect.left + HeaderWidth(b, band);
    MoveWindow(band.child, left, band.rect.top + 1,
               std::max(0, static_cast<int>(band.rect.right) - left), CMDBAND_ROW_HEIGHT - 2, TRUE);
  }
  InvalidateRect(hwnd, nullptr, FALSE);
  return b.rows * CMDBAND_ROW_HEIGHT;
}

void NotifyHeight(HWND hwnd, const Bands& b) {
  NMHDR header{hwnd, b.id, RBN_HEIGHTCHANGE};
  SendMessage(b.parent, WM_NOTIFY, b.id, reinterpret_cast<LPARAM>(&header));
}

// Fits the strip to its parent's width and lays it out again. The parent hears of a new
// height, or of every refit when `always`.
void Refit(HWND hwnd, Bands& b, bool always) {
  RECT parent{}, own{};
  GetClientRect(b.parent, &parent);
  GetClientRect(hwnd, &own);
  if (own.right != parent.right) MoveWindow(hwnd, 0, 0, parent.right, own.bottom, TRUE);
  int height = Layout(hwnd, b);
  if (height != own.bottom) MoveWindow(hwnd, 0, 0, parent.right, height, TRUE);
  if (always || height != own.bottom) NotifyHeight(hwnd, b);
}

// ---- Painting ----

const char* const CLOSE_GLYPH[] = {
    "##    ##", " ##  ## ", "  ####  ", "   ##   ", "  ####  ", " ##  ## ", "##    ##",
};
const char* const HELP_GLYPH[] = {
    " #### ", "##  ##", "    ##", "   ## ", "  ##  ", "  ##  ", "      ", "  ##  ", "  ##  ",
};
const char* const OK_GLYPH[] = {
    " ####  ##  ##", "##  ## ## ## ", "##  ## ####  ", "##  ## ###   ",
    "##  ## ####  ", "##  ## ## ## ", " ####  ##  ##",
};

void PaintAdornment(Surface& s, const Bands& b, int a) {
  RECT r = b.adornment[a];
  bool down = a == b.pressed && b.pressedInside;
  if (down)
    SunkenButton(s, r);
  else
    RaisedButton(s, r);
  struct Shape {
    const char* const* rows;
    int count, width;
  };
  static const Shape shapes[ADORNMENT_COUNT] = {
      {HELP_GLYPH, 9, 6}, {OK_GLYPH, 7, 13}, {CLOSE_GLYPH, 7, 8}};
  const Shape& shape = shapes[a];
  int x = (r.left + r.right - shape.width) / 2 + (down ? 1 : 0);
  int y = (r.top + r.bottom - shape.count) / 2 + (down ? 1 : 0);
  Glyph(s, x, y, shape.rows, shape.count, SysPixel(COLOR_BTNTEXT));
}

void Paint(HWND hwnd, const Bands& b) {
  Canvas canvas;
  BeginCanvas(&canvas, hwnd);
  Surface& s = canvas.surface;
  uint32_t light = SysPixel(COLOR_BTNHIGHLIGHT), shadow = SysPixel(COLOR_BTNSHADOW);
  for (int r = 0; r < b.rows; ++r) {
    HLine(s, 0, s.width, r * CMDBAND_ROW_HEIGHT, light);
    HLine(s, 0, s.width, (r + 1) * CMDBAND_ROW_HEIGHT - 1, shadow);
  }
  for (const Band& band : b.bands) {
    if (band.style & RBBS_HIDDEN) continue;
    const RECT& r = band.rect;
    if (r.left > 0) {  // the border between two bands of a row
      VLine(s, r.left, r.top + 1, r.bottom - 1, shadow);
      VLine(s, r.left + 1, r.top + 1, r.bottom - 1, light);
    }
    int cx = 0, cy = 0;
    if (ImageWidth(b, band) > 0 && ImageList_GetIconSize(b.images, &cx, &cy))
      DrawListImage(s, b.images, band.image, r.left + BAND_EDGE,
                    r.top + (CMDBAND_ROW_HEIGHT - cy) / 2, ImageLook::Opaque);
  }
  for (int a = 0; a < ADORNMENT_COUNT; ++a)
    if (b.adorned[a]) PaintAdornment(s, b, a);
  EndCanvas(&canvas, hwnd);
}

// ---- Adornment input ----

int AdornmentAt(const Bands& b, POINT pt) {
  for (int a = 0; a < ADORNMENT_COUNT; ++a)
    if (b.adorned[a] && PtInRect(&b.adornment[a], pt)) return a;
  return -1;
}

// A band whose handle can be held: one with a gripper that has a band before it in its
// row, whose width the handle then sets.
int HandleAt(const Bands& b, POINT pt) {
  for (size_t i = 1; i < b.bands.size(); ++i) {
    const Band& band = b.bands[i];
    if ((band.style & (RBBS_NOGRIPPER | RBBS_HIDDEN)) || band.rect.left == 0) continue;
    RECT handle = band.rect;
    handle.right = handle.left + HeaderWidth(b, band);
    if (PtInRect(&handle, pt)) return static_cast<int>(i);
  }
  return -1;
}

int MinimumWidth(const Bands& b, const Band& band) {
  return HeaderWidth(b, band) + band.minChild;
}

void OnPress(HWND hwnd, Bands& b, POINT pt) {
  b.pressed = AdornmentAt(b, pt);
  b.dragging = b.pressed < 0 ? HandleAt(b, pt) : -1;
  if (b.pressed < 0 && b.dragging < 0) return;
  if (b.dragging >= 0) {
    b.grab = pt.x - b.bands[static_cast<size_t>(b.dragging)].rect.left;
    b.dragged = false;
  }
  b.pressedInside = true;
  SetCapture(hwnd);
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Moves the held handle: the band before it gets the width up to the handle.
void Drag(HWND hwnd, Bands& b, POINT pt) {
  Band& before = b.bands[static_cast<size_t>(b.dragging) - 1];
  int width = std::max(MinimumWidth(b, before), static_cast<int>(pt.x - b.grab - before.rect.left));
  if (width == before.cx) return;
  before.cx = width;
  before.restore = 0;
  b.dragged = true;
  Layout(hwnd, b);
  // No wider than its row lets it be, so that dragging back acts at once.
  before.cx = std::min(before.cx, static_cast<int>(before.rect.right - before.rect.left));
}

// A tap on a handle folds the band before it to its minimum, and a second tap unfolds it.
void Fold(HWND hwnd, Bands& b) {
  Band& before = b.bands[static_cast<size_t>(b.dragging) - 1];
  int minimum = MinimumWidth(b, before);
  if (before.rect.right - before.rect.left > minimum) {
    before.restore = before.cx;
    before.cx = minimum;
  } else if (before.restore > 0) {
    before.cx = before.restore;
    before.restore = 0;
  }
  Layout(hwnd, b);
}

void OnMove(HWND hwnd, Bands& b, POINT pt) {
  if (b.dragging >= 0) {
    Drag(hwnd, b, pt);
    return;
  }
  if (b.pressed < 0) return;
  bool inside = AdornmentAt(b, pt) == b.pressed;
  if (inside == b.pressedInside) return;
  b.pressedInside = inside;
  InvalidateRect(hwnd, nullptr, FALSE);
}

void OnRelease(HWND hwnd, Bands& b, POINT pt) {
  if (b.dragging >= 0) {
    if (!b.dragged) Fold(hwnd, b);
    b.dragging = -1;
    if (GetCapture() == hwnd) ReleaseCapture();
    return;
  }
  if (b.pressed < 0) return;
  int chosen = AdornmentAt(b, pt) == b.pressed ? b.pressed : -1;
  b.pressed = -1;
  b.pressedInside = false;
  if (GetCapture() == hwnd) ReleaseCapture();
  InvalidateRect(hwnd, nullptr, FALSE);
  // Posted, so that the parent acts (and may close) after this press is over.
  if (chosen == ADORN_HELP) PostMessage(b.parent, WM_HELP, 0, 0);
  if (chosen == ADORN_OK) PostMessage(b.parent, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
  if (chosen == ADORN_CLOSE) PostMessage(b.parent, WM_CLOSE, 0, 0);
}

LRESULT BandsMessage(HWND hwnd, Bands& b, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case RB_GETBARHEIGHT:
      return b.rows * CMDBAND_ROW_HEIGHT;
    case RB_GETBANDCOUNT:
      return static_cast<LRESULT>(b.bands.size());
    case RB_GETROWCOUNT:
      return b.rows;
    case RB_GETRECT: {
      RECT* out = reinterpret_cast<RECT*>(lParam);
      if (out == nullptr || wParam >= b.bands.size()) return FALSE;
      *out = b.bands[wParam].rect;
      return TRUE;
    }
    case RB_GETBANDINFO: {
      REBARBANDINFO* out = reinterpret_cast<REBARBANDINFO*>(lParam);
      if (out == nullptr || out->cbSize < sizeof(REBARBANDINFO) || wParam >= b.bands.size())
        return FALSE;
      const Band& band = b.bands[wParam];
      if (out->fMask & RBBIM_STYLE) out->fStyle = band.style;
      if (out->fMask & RBBIM_IMAGE) out->iImage = band.image;
      if (out->fMask & RBBIM_SIZE) out->cx = static_cast<UINT>(band.cx);
      if (out->fMask & RBBIM_CHILDSIZE) out->cxMinChild = static_cast<UINT>(band.minChild);
      if (out->fMask & RBBIM_ID) out->wID = band.id;
      if (out->fMask & RBBIM_CHILD) out->hwndChild = band.child;
      if (out->fMask & RBBIM_LPARAM) out->lParam = band.lParam;
      return TRUE;
    }
    case RB_IDTOINDEX:
      for (size_t i = 0; i < b.bands.size(); ++i)
        if (b.bands[i].id == wParam) return static_cast<LRESULT>(i);
      return -1;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

LRESULT BandsProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) {
    AllBands()[hwnd] = Bands{};
    return 0;
  }
  Bands* b = BandsOf(hwnd);
  if (b == nullptr) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_DESTROY:
      ImageList_Destroy(b->images);
      AllBands().erase(hwnd);
      return 0;
    case WM_SIZE:
      Layout(hwnd, *b);
      return 0;
    case WM_DISPLAYCHANGE:
      Refit(hwnd, *b, true);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(hwnd, *b);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnPress(hwnd, *b, MousePoint(lParam));
      return 0;
    case WM_MOUSEMOVE:
      OnMove(hwnd, *b, MousePoint(lParam));
      return 0;
    case WM_LBUTTONUP:
      OnRelease(hwnd, *b, MousePoint(lParam));
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != hwnd && (b->pressed >= 0 || b->dragging >= 0)) {
        b->pressed = -1;
        b->dragging = -1;
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    default:
      return BandsMessage(hwnd, *b, msg, wParam, lParam);
  }
}

HWND CommandBands_Create(HINSTANCE instance, HWND parent, UINT id, DWORD styles,
                         HIMAGELIST images) {
  if (parent == nullptr || !IsWindow(parent)) return nullptr;
  RegisterControlClasses();
  RECT client{};
  GetClientRect(parent, &client);
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | (styles & 0xFFFF);
  HWND hwnd =
      CreateWindowEx(0, BANDS_CLASS, u"", style, 0, 0, client.right, CMDBAND_ROW_HEIGHT, parent,
                     reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), instance, nullptr);
  Bands* b = BandsOf(hwnd);
  if (b == nullptr) return nullptr;
  b->parent = parent;
  b->id = id;
  b->images = images;
  return hwnd;
}

BOOL CommandBands_AddBands(HWND hwnd, HINSTANCE, UINT count, const REBARBANDINFO* info) {
  Bands* b = BandsOf(hwnd);
  if (b == nullptr || info == nullptr) return FALSE;
  for (UINT i = 0; i < count; ++i)
    if (info[i].cbSize < sizeof(REBARBANDINFO)) return FALSE;
  for (UINT i = 0; i < count; ++i) {
    const REBARBANDINFO& in = info[i];
    Band band;
    if (in.fMask & RBBIM_STYLE) band.style = in.fStyle;
    if (in.fMask & RBBIM_IMAGE) band.image = in.iImage;
    if (in.fMask & RBBIM_SIZE) band.cx = static_cast<int>(std::min<UINT>(in.cx, 0x7FFF));
    if (in.fMask & RBBIM_CHILDSIZE)
      band.minChild = static_cast<int>(std::min<UINT>(in.cxMinChild, 0x7FFF));
    if (in.fMask & RBBIM_ID) band.id = in.wID;
    if (in.fMask & RBBIM_LPARAM) band.lParam = in.lParam;
    if ((in.fMask & RBBIM_CHILD) && in.hwndChild != nullptr && IsWindow(in.hwndChild))
      band.child = in.hwndChild;
    else
      band.child = CreateCommandBar(hwnd, band.id, b->parent);
    b->bands.push_back(band);
  }
  Refit(hwnd, *b, false);
  return TRUE;
}

HWND CommandBands_GetCommandBar(HWND hwnd, UINT index) {
  Bands* b = BandsOf(hwnd);
  if (b == nullptr || index >= b->bands.size()) return nullptr;
  return b->bands[index].child;
}

BOOL CommandBands_AddAdornments(HWND hwnd, HINSTANCE, DWORD flags, const REBARBANDINFO*) {
  Bands* b = BandsOf(hwnd);
  if (b == nullptr) return FALSE;
  b->adorned[ADORN_HELP] = (flags & CMDBAR_HELP) != 0;
  b->adorned[ADORN_OK] = (flags & CMDBAR_OK) != 0;
  b->adorned[ADORN_CLOSE] = true;
  Refit(hwnd, *b, false);
  return TRUE;
}
