// Device contexts: window DCs over a surface handed in by the window manager, memory DCs
// over the bitmap selected into them, their attributes, saved states and clipping.
#include <algorithm>

#include "platform/gdi/internal.h"

namespace gdi {
namespace {

constexpr int DPI = 96;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;

// Set by each CreateSurfaceDC and read when there is no DC to ask, by CreateCompatibleDC(NULL) and
// GetDeviceCaps(NULL); it stays 0 by 0 until the first window DC is made.
SIZE lastScreen{0, 0};  // the size of the latest window surface, for DCs made without one

// Each selection takes one use, which ReleaseState gives back later from DeleteDC or AdoptState;
// the bitmap stays null, and memory DCs set it themselves.
void InitState(DcState* s) {
  s->pen = static_cast<GdiObject*>(GetStockObject(BLACK_PEN));
  s->brush = static_cast<GdiObject*>(GetStockObject(WHITE_BRUSH));
  s->font = DefaultFont();
  s->textColor = RGB(0, 0, 0);
  s->bkColor = RGB(255, 255, 255);
  s->bkMode = OPAQUE;
  AddUse(s->pen);
  AddUse(s->brush);
  AddUse(s->font);
}

// Takes the selections of `s` into the DC's current state; the previous ones are released.
void AdoptState(HDC dc, const DcState& s) {
  // A copy, because its selections are released only at the end, after dc->surface already points
  // at the new bitmap's pixels, so a bitmap freed by a pending delete is no longer referenced.
  DcState old = dc->state;
  // The back-link is cleared only when the bitmap really changes and still names this DC;
  // restoring a state with the same bitmap keeps it.
  if (old.bitmap != nullptr && old.bitmap != s.bitmap && old.bitmap->selectedIn == dc)
    old.bitmap->selectedIn = nullptr;
  dc->state = s;
  if (s.bitmap != nullptr) {
    // Stock bitmaps are shared by every new memory DC, so they never record one holder.
    if (!s.bitmap->stock) s.bitmap->selectedIn = dc;
    // Window DCs carry no bitmap, so their surface stays the window's.
    dc->surface = &s.bitmap->surface;
  }
  ReleaseState(old);
}

}  // namespace

// Narrows r in place even when nothing is left: clip {0,0,10,10} with r {5,5,20,20} gives
// {5,5,10,10} and true; r {12,0,20,5} becomes {12,0,10,5} and false.
bool ClipRect(const RECT& clip, RECT* r) {
  r->left = std::max(r->left, clip.left);
  r->top = std::max(r->top, clip.top);
  r->right = std::min(r->right, clip.right);
  r->bottom = std::min(r->bottom, clip.bottom);
  return r->left < r->right && r->top < r->bottom;
}

// The clip narrows in order: surface bounds, then the window manager's base clip (window DCs
// only), then the user clip, all in surface coordinates.
bool GetTarget(HDC hdc, Target* t) {
  *t = Target{};
  HDC dc = LiveDC(hdc);
  if (dc == nullptr || dc->surface == nullptr || dc->surface->pixels.empty()) return false;
  Surface& s = *dc->surface;
  RECT clip{0, 0, s.width, s.height};
  if (!dc->memory) ClipRect(dc->baseClip, &clip);
  if (dc->state.hasUserClip) ClipRect(dc->state.userClip, &clip);
  t->pixels = s.pixels.data();
  t->stride = s.width;
  t->ox = dc->origin.x;
  t->oy = dc->origin.y;
  t->clip = clip;
  // Only a memory DC holding a monochrome bitmap draws in black and white; window surfaces are
  // always colour.
  t->mono = dc->memory && dc->state.bitmap != nullptr && dc->state.bitmap->mono;
  return true;
}

bool PenPixel(HDC hdc, const Target& t, uint32_t* pixel, int* style) {
  GdiObject* pen = LiveObject(hdc->state.pen, Kind::Pen);
  // A dead pen handle or a PS_NULL pen draws nothing, and the outputs are left untouched.
  if (pen == nullptr || pen->style == PS_NULL) return false;
  *pixel = DevicePixel(t, pen->color);
  *style = pen->style;
  return true;
}

bool BrushPixel(HDC hdc, const Target& t, uint32_t* pixel) {
  GdiObject* brush = LiveObject(hdc->state.brush, Kind::Brush);
  if (brush == nullptr || brush->style == BRUSH_HOLLOW) return false;
  *pixel = DevicePixel(t, brush->color);
  return true;
}

bool SurfaceRect(const Target& t, int64_t left, int64_t top, int64_t right, int64_t bottom,
                 RECT* out) {
  // The sums are 64-bit, so extreme logical coordinates cannot overflow before clipping. With
  // origin (10,20), clip {0,0,100,50} and logical {-5,0,200,40}, the result is {5,20,100,50},
  // which always fits LONG.
  int64_t l = std::max<int64_t>(left + t.ox, t.clip.left);
  int64_t tp = std::max<int64_t>(top + t.oy, t.clip.top);
  int64_t r = std::min<int64_t>(right + t.ox, t.clip.right);
  int64_t b = std::min<int64_t>(bottom + t.oy, t.clip.bottom);
  if (l >= r || tp >= b) return false;
  *out =
      RECT{static_cast<LONG>(l), static_cast<LONG>(tp), static_cast<LONG>(r), static_cast<LONG>(b)};
  return true;
}

void FillSurfaceRect(const Target& t, const RECT& r, uint32_t pixel) {
  // Expects r to be already clipped and non-empty, as SurfaceRect gives it.
  int width = r.right - r.left;
  for (int y = r.top; y < r.bottom; ++y) std::fill_n(t.Row(y) + r.left, width, pixel);
}

}  // namespace gdi

HDC CreateSurfaceDC(Surface* surface, POINT origin, const RECT& clip) {
  if (surface == nullptr) return nullptr;
  auto* dc = new DeviceContext{};
  dc->memory = false;
  dc->surface = surface;
  dc->origin = origin;
  dc->baseClip = clip;
  dc->screen = SIZE{surface->width, surface->height};
  gdi::lastScreen = dc->screen;
  gdi::InitState(&dc->state);
  gdi::RegisterDC(dc);
  return dc;
}

HDC CreateCompatibleDC(HDC hdc) {
  HDC source = gdi::LiveDC(hdc);
  // A null hdc means the latest screen; only a non-null handle that is not live fails.
  if (hdc != nullptr && source == nullptr) return nullptr;
  auto* dc = new DeviceContext{};
  dc->memory = true;
  dc->screen = source != nullptr ? source->screen : gdi::lastScreen;
  gdi::InitState(&dc->state);
  GdiObject* bitmap = gdi::DefaultBitmap();
  dc->state.bitmap = bitmap;
  // The default bitmap's use is given back with the state in DeleteDC or AdoptState.
  gdi::AddUse(bitmap);
  dc->surface = &bitmap->surface;
  gdi::RegisterDC(dc);
  return dc;
}

BOOL DeleteDC(HDC hdc) {
  HDC dc = gdi::LiveDC(hdc);
  if (dc == nullptr) return FALSE;
  gdi::UnregisterDC(dc);
  GdiObject* bitmap = dc->state.bitmap;
  if (bitmap != nullptr && bitmap->selectedIn == dc) bitmap->selectedIn = nullptr;
  gdi::ReleaseState(dc->state);
  // Each saved state holds its own uses from SaveDC.
  for (const gdi::DcState& s : dc->saved) gdi::ReleaseState(s);
  delete dc;
  return TRUE;
}

int SaveDC(HDC hdc) {
  HDC dc = gdi::LiveDC(hdc);
  if (dc == nullptr) return 0;
  const gdi::DcState& s = dc->state;
  for (GdiObject* o : {s.pen, s.brush, s.font, s.bitmap}) gdi::AddUse(o);
  dc->saved.push_back(s);
  // The new depth, 1 for the first save; 0 means failure.
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
  HDC dc = gdi::LiveDC(hdc);
  if (dc == nullptr) return FALSE;
  int depth = static_cast<int>(dc->saved.size());
  // A negative value counts back from the top: at depth 3, -1 gives 3, -3 gives 1, and -4 gives 0,
  // which is rejected.
  int level = saved < 0 ? depth + saved + 1 : saved;
  if (level < 1 || level > depth) return FALSE;
  // The restored state's selections pass to the DC; the states above it are dropped.
  gdi::DcState restored = dc->saved[static_cast<size_t>(level - 1)];
  for (int i = depth - 1; i >= level; --i) gdi::ReleaseState(dc->saved[static_cast<size_t>(i)]);
  dc->saved.resize(static_cast<size_t>(level - 1));
  gdi::AdoptState(dc, restored);
  return TRUE;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  HDC dc = gdi::LiveDC(hdc);
  if (dc == nullptr) return ERROR;
  // The user clip is kept in surface coordinates, so it is fixed at the origin in force now.
  RECT r{left + dc->origin.x, top + dc->origin.y, right + dc->origin.x, bottom + dc->origin.y};
  gdi::DcState& s = dc->state;
  // Each call can only narrow the previous user clip.
  if (s.hasUserClip) gdi::ClipRect(s.userClip, &r);
  // An inverted result collapses to zero width: {0,0,10,10} meeting {20,0,30,10} gives
  // {20,0,10,10}, which becomes {20,0,20,10}.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  s.userClip = r;
  s.hasUserClip = true;
  gdi::Target t;
  // The answer comes from the full target clip, so a rectangle outside the surface or the base
  // clip reports NULLREGION; so does a DC without pixels, whose target stays empty.
  gdi::GetTarget(dc, &t);
  return t.Empty() ? NULLREGION : SIMPLEREGION;
}

int GetClipBox(HDC hdc, RECT* rect) {
  gdi::Target t;
  if (rect == nullptr || !gdi::GetTarget(hdc, &t)) return ERROR;
  if (t.Empty()) {
    *rect = RECT{0, 0, 0, 0};
    return NULLREGION;
  }
  *rect = RECT{t.clip.left - t.ox, t.clip.top - t.oy, t.clip.right - t.ox, t.clip.bottom - t.oy};
  return SIMPLEREGION;
}

int GetDeviceCaps(HDC hdc, int index) {
  HDC dc = gdi::LiveDC(hdc);
  if (hdc != nullptr && dc == nullptr) return 0;
  bool mono = dc != nullptr && dc->memory && dc->state.bitmap != nullptr && dc->state.bitmap->mono;
  SIZE screen = dc != nullptr ? dc->screen : gdi::lastScreen;
  switch (index) {
    case HORZRES:
      return screen.cx;
    case VERTRES:
      return screen.cy;
    case BITSPIXEL:
      return mono ? 1 : 32;
    case gdi::PLANES:
      return 1;
    case gdi::NUMCOLORS:
      return mono ? 2 : -1;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return gdi::DPI;
    default:
      return 0;
  }
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  HDC dc = gdi::LiveDC(hdc);
  if (dc == nullptr) return CLR_INVALID;
  COLORREF previous = dc->state.bkColor;
  // The top byte is dropped before storing; the previous colour is returned.
  dc->state.bkColor = color & 0xFFFFFF;
  return previous;
}

COLORREF GetBkColor(HDC hdc) {
  HDC dc = gdi::LiveDC(hdc);
  return dc != nullptr ? dc->state.bkColor : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode) {
  HDC dc = gdi::LiveDC(hdc);
  // Any other mode returns 0 and leaves the mode unchanged.
  if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int previous = dc->state.bkMode;
  dc->state.bkMode = mode;
  return previous;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  HDC dc = gdi::LiveDC(hdc);
  if (dc == nullptr) return CLR_INVALID;
  COLORREF previous = dc->state.textColor;
  dc->state.textColor = color & 0xFFFFFF;
  return previous;
}

COLORREF GetTextColor(HDC hdc) {
  HDC dc = gdi::LiveDC(hdc);
  return dc != nullptr ? dc->state.textColor : CLR_INVALID;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  gdi::Target t;
  if (!gdi::GetTarget(hdc, &t)) return CLR_INVALID;
  int sx = x + t.ox, sy = y + t.oy;
  // The clip is half-open: the right and bottom edges are outside.
  if (sx < t.clip.left || sx >= t.clip.right || sy < t.clip.top || sy >= t.clip.bottom)
    return CLR_INVALID;
  uint32_t pixel = gdi::DevicePixel(t, color);
  t.Row(sy)[sx] = pixel;
  // Returns the colour actually stored: on a monochrome target, RGB(200,200,200) sums to 600 ≥
  // 383, so white is written and returned.
  return PixelToColor(pixel);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  gdi::Target t;
  if (!gdi::GetTarget(hdc, &t)) return CLR_INVALID;
  int sx = x + t.ox, sy = y + t.oy;
  if (sx < t.clip.left || sx >= t.clip.right || sy < t.clip.top || sy >= t.clip.bottom)
    return CLR_INVALID;
  return PixelToColor(t.Row(sy)[sx]);
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
  HDC dc = gdi::LiveDC(hdc);
  if (dc == nullptr) return FALSE;
  if (previous != nullptr) *previous = dc->state.position;
  // Only the logical position is kept here; nothing is drawn or clipped.
  dc->state.position = POINT{x, y};
  return TRUE;
}
