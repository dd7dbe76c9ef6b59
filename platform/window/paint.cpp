// Painting: invalid areas, WM_PAINT, device contexts on window surfaces, and the
// composition of the screen from the top-level windows' surfaces.
#include <algorithm>

#include "platform/gdi.h"
#include "platform/window/internal.h"

namespace {

using namespace wm;

// A rectangle with zero or negative width or height is empty.
bool Empty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

// An empty intersection is normalized to all zeros. Example: {0,0,10,10} and {20,20,30,30} give
// {0,0,0,0}, not an inverted rectangle.
RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  return Empty(r) ? RECT{0, 0, 0, 0} : r;
}

// Returns the bounding box and does not special-case empty inputs; InvalidateWindow only unions
// with update when the window is already invalid and the new part is non-empty.
RECT Union(const RECT& a, const RECT& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

RECT Offset(RECT r, int dx, int dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The client area's size, placed at 0,0 in client coordinates.
RECT ClientSize(const Wnd* w) {
  RECT c = ClientRectInParent(w);
  return {0, 0, c.right - c.left, c.bottom - c.top};
}

// Child windows have no surface of their own; drawing goes to the top-level window's surface at
// the client origin and is clipped to the client area, narrowed to update if one is given. Returns
// null when the top-level window has no surface. The screen is marked dirty both here and on
// release.
HDC MakeDC(Wnd* w, const RECT* update) {
  Wnd* top = TopLevelOf(w);
  if (top == nullptr || top->surface == nullptr) return nullptr;
  POINT origin = ClientOriginOnSurface(w);
  RECT clip = ClientClipOnSurface(w);
  if (update != nullptr) clip = Intersect(clip, Offset(*update, origin.x, origin.y));
  MarkScreenDirty();
  return CreateSurfaceDC(top->surface.get(), origin, clip);
}

// The first window, parents before children, that needs its frame or its client area
// painted; frames are painted on the way.
Wnd* FindPaint(Wnd* w, HWND filter) {
  // A hidden window hides its whole subtree. A window outside the filter is not returned, but its
  // children are still searched.
  if (!(w->style & WS_VISIBLE)) return nullptr;
  if (w->frameDirty) PaintFrame(w);
  if (w->invalid && (filter == nullptr || IsAncestorOrSelf(filter, w->handle))) return w;
  // Children are searched from the back of the list, over a copy, because PaintFrame runs during
  // the walk.
  std::vector<HWND> children = w->children;
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (Wnd* c = Find(*it))
      if (Wnd* found = FindPaint(c, filter)) return found;
  return nullptr;
}

// Paints this window and then its subtree synchronously, without going through the queue.
void UpdateTree(HWND hwnd) {
  Wnd* w = Find(hwnd);
  if (w == nullptr || !IsVisible(w)) return;
  if (w->frameDirty) PaintFrame(w);
  if (w->invalid) SendPaint(w);
  // The WM_PAINT handler may have destroyed the window, so it is looked up again before its
  // children are read.
  w = Find(hwnd);
  if (w == nullptr) return;
  std::vector<HWND> children = w->children;
  for (auto it = children.rbegin(); it != children.rend(); ++it) UpdateTree(*it);
}

// Copies a top-level surface onto the screen, clipped to the screen's edges. Example: x0 = -10
// with a 50-wide surface on a 40-wide screen copies 40 pixels per row, starting at source column
// 10.
void Blit(Surface& screen, const Surface& s, int x0, int y0) {
  int left = std::max(0, x0), right = std::min(screen.width, x0 + s.width);
  int top = std::max(0, y0), bottom = std::min(screen.height, y0 + s.height);
  if (left >= right) return;
  for (int y = top; y < bottom; ++y)
    std::copy_n(s.Row(y - y0) + (left - x0), right - left, screen.Row(y) + left);
}

}  // namespace

namespace wm {

// Both results are in the parent's client coordinates. When the frame insets are larger than the
// window, the client rect collapses to zero size instead of inverting.
RECT ClientRectInParent(const Wnd* w) {
  RECT insets = FrameInsets(w);
  RECT r{w->rect.left + insets.left, w->rect.top + insets.top, w->rect.right - insets.right,
         w->rect.bottom - insets.bottom};
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  return r;
}

// A top-level rect is already in screen coordinates; a child adds its parent's client origin, one
// level at a time up the chain.
POINT ClientOriginOnScreen(const Wnd* w) {
  RECT c = ClientRectInParent(w);
  POINT p{c.left, c.top};
  if (Wnd* parent = IsChildWindow(w) ? Find(w->parent) : nullptr) {
    POINT base = ClientOriginOnScreen(parent);
    p.x += base.x;
    p.y += base.y;
  }
  return p;
}

// A top-level window starts at 0,0 on its own surface; a child sits at its parent's client origin
// plus its own rect.
POINT WindowOriginOnSurface(const Wnd* w) {
  Wnd* parent = IsChildWindow(w) ? Find(w->parent) : nullptr;
  if (parent == nullptr) return {0, 0};
  POINT base = ClientOriginOnSurface(parent);
  return {base.x + w->rect.left, base.y + w->rect.top};
}

POINT ClientOriginOnSurface(const Wnd* w) {
  POINT p = WindowOriginOnSurface(w);
  RECT insets = FrameInsets(w);
  return {p.x + insets.left, p.y + insets.top};
}

// The clip is narrowed by every ancestor's client clip in turn, and at the top by the bounds of
// the surface itself, so a child never draws outside its parents.
RECT ClientClipOnSurface(const Wnd* w) {
  POINT origin = ClientOriginOnSurface(w);
  RECT size = ClientSize(w);
  RECT clip = Offset(size, origin.x, origin.y);
  if (Wnd* parent = IsChildWindow(w) ? Find(w->parent) : nullptr)
    return Intersect(clip, ClientClipOnSurface(parent));
  return Intersect(clip, {0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top});
}

// The surface is created on first use and reallocated only when the size changes, with the
// button-face colour passed as the fill.
void ResizeSurface(Wnd* w) {
  if (w->surface == nullptr) w->surface = std::make_unique<Surface>();
  int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
  if (w->surface->width != width || w->surface->height != height)
    w->surface->Resize(width, height, ColorToPixel(GetSysColor(COLOR_BTNFACE)));
}

// rect is in client coordinates and is clipped to the client area. The invalid area stays one
// rectangle, the union of every part invalidated, and erase stays set until a paint clears it.
void InvalidateWindow(Wnd* w, const RECT* rect, bool erase, bool children) {
  RECT client = ClientSize(w);
  RECT r = rect ? Intersect(*rect, client) : client;
  if (!Empty(r)) {
    w->update = w->invalid ? Union(w->update, r) : r;
    w->invalid = true;
    w->erase = w->erase || erase;
  }
  if (!children) return;
  // Children are tested against area in the parent's client coordinates, then shifted into each
  // child's own client coordinates. Example: area {0,0,100,100} and a child at {50,50,150,150}
  // with a client origin of 51,51 give a local rect of {-1,-1,49,49}; the recursive call clips
  // that to the child's client area.
  RECT area = rect ? *rect : client;
  for (HWND h : w->children) {
    Wnd* c = Find(h);
    if (c == nullptr) continue;
    RECT overlap = Intersect(area, c->rect);
    if (Empty(overlap)) continue;
    c->frameDirty = true;
    POINT origin = {ClientRectInParent(c).left, ClientRectInParent(c).top};
    RECT local = Offset(overlap, -origin.x, -origin.y);
    InvalidateWindow(c, &local, erase, true);
  }
}

// Every top-level window gets its frame and its whole client area marked for repaint, with erase.
void InvalidateAll() {
  for (HWND h : state->topLevels)
    if (Wnd* w = Find(h)) {
      w->frameDirty = true;
      InvalidateWindow(w, nullptr, true, true);
    }
  MarkScreenDirty();
}

// Paint messages are built on demand for as long as a window stays invalid, so there is nothing to
// remove. Top-level windows are searched in list order.
bool NextPaint(MSG* msg, HWND filter) {
  std::vector<HWND> order = state->topLevels;
  for (HWND h : order) {
    Wnd* top = Find(h);
    if (top == nullptr) continue;
    if (Wnd* w = FindPaint(top, filter)) {
      *msg = {w->handle, WM_PAINT, 0, 0, CurrentHost().now(), state->cursor};
      return true;
    }
  }
  return false;
}

void SendPaint(Wnd* w) {
  HWND hwnd = w->handle;
  // BeginPaint increments beginPaints. If the count is unchanged after the call, nothing cleared
  // the invalid state.
  int before = w->beginPaints;
  Call(w, WM_PAINT, 0, 0);
  // A procedure that answers WM_PAINT without painting would be asked for ever.
  if (Wnd* again = Find(hwnd))
    if (again->beginPaints == before) again->invalid = again->erase = false;
}

// Two flags: screenDirty makes ComposeScreen redraw the screen, and presentNeeded makes
// PresentIfDirty hand it to the host.
void MarkScreenDirty() {
  state->screenDirty = true;
  state->presentNeeded = true;
}

void PresentIfDirty() {
  if (!state->presentNeeded) return;
  // The flag is cleared before composing, so a MarkScreenDirty raised during present schedules
  // another present.
  state->presentNeeded = false;
  CurrentHost().present(ComposeScreen());
}

}  // namespace wm

// Fills the background, then copies each visible top-level surface in list order, so later
// entries, the ones higher in the z-order, cover earlier ones. Only the top-level window's own
// WS_VISIBLE is checked.
const Surface& ComposeScreen() {
  Surface& screen = state->screen;
  if (!state->screenDirty) return screen;
  state->screenDirty = false;
  if (screen.width != state->screenWidth || screen.height != state->screenHeight)
    screen.Resize(state->screenWidth, state->screenHeight);
  std::fill(screen.pixels.begin(), screen.pixels.end(),
            ColorToPixel(GetSysColor(COLOR_BACKGROUND)));
  for (HWND h : state->topLevels) {
    Wnd* w = Find(h);
    if (w != nullptr && (w->style & WS_VISIBLE) && w->surface != nullptr)
      Blit(screen, *w->surface, w->rect.left, w->rect.top);
  }
  return screen;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  // A null window invalidates every top-level window, frames included.
  if (hwnd == nullptr) {
    InvalidateAll();
    return TRUE;
  }
  Wnd* w = Find(hwnd);
  if (w == nullptr) return FALSE;
  InvalidateWindow(w, rect, erase != FALSE, true);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Wnd* w = Find(hwnd);
  if (w == nullptr) return FALSE;
  if (!w->invalid) return TRUE;
  // The invalid area is one rectangle: it is valid again only when all of it is.
  RECT inside = rect ? Intersect(w->update, *rect) : w->update;
  if (inside.left == w->update.left && inside.top == w->update.top &&
      inside.right == w->update.right && inside.bottom == w->update.bottom)
    w->invalid = w->erase = false;
  return TRUE;
}

// The erase argument is ignored; without an invalid area, the rect comes back as all zeros and the
// result is FALSE.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
  Wnd* w = Find(hwnd);
  if (w == nullptr) return FALSE;
  if (rect != nullptr) *rect = w->invalid ? w->update : RECT{0, 0, 0, 0};
  return w->invalid ? TRUE : FALSE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  Wnd* w = Find(hwnd);
  if (w == nullptr || ps == nullptr) return nullptr;
  // Counted so SendPaint can tell that the procedure did paint.
  w->beginPaints++;
  RECT update = w->invalid ? w->update : RECT{0, 0, 0, 0};
  bool erase = w->invalid && w->erase;
  // The invalid state is cleared before WM_ERASEBKGND, so an invalidation made during the erase or
  // the painting survives for the next paint.
  w->invalid = w->erase = false;
  HDC hdc = MakeDC(w, &update);
  ps->hdc = hdc;
  ps->rcPaint = update;
  ps->fErase = FALSE;
  // fErase is TRUE only when a window that needed erasing returned 0 from WM_ERASEBKGND, meaning
  // the background was left for the painter.
  if (erase && hdc != nullptr)
    ps->fErase = Call(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
  return hdc;
}

// The screen is marked changed again when a context is given back: a composition made
// while it was held (a present from a nested loop, a test reading pixels) saw only part of
// what was drawn through it.
BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
  if (ps != nullptr && ps->hdc != nullptr) {
    DeleteDC(ps->hdc);
    MarkScreenDirty();
  }
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  // A null window gets a context on the whole screen surface at origin 0,0.
  if (hwnd == nullptr) {
    Surface& screen = state->screen;
    MarkScreenDirty();
    return CreateSurfaceDC(&screen, {0, 0}, {0, 0, screen.width, screen.height});
  }
  Wnd* w = Find(hwnd);
  return w ? MakeDC(w, nullptr) : nullptr;
}

// The window argument is ignored; a null context returns 0 without marking the screen.
int ReleaseDC(HWND, HDC hdc) {
  if (hdc == nullptr) return 0;
  DeleteDC(hdc);
  MarkScreenDirty();
  return 1;
}

BOOL UpdateWindow(HWND hwnd) {
  if (Find(hwnd) == nullptr) return FALSE;
  UpdateTree(hwnd);
  return TRUE;
}
