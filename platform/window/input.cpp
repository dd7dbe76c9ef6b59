// Input: the stylus routed to the window under it or to the capture, double taps, keys
// to the focus window, the focus, the activation and the z-order of top-level windows.
#include <algorithm>
#include <cstdlib>

#include "platform/window/internal.h"

namespace {

using namespace wm;

// A second press within this time and distance on the same window is a double tap.
constexpr DWORD DOUBLE_TAP_MS = 500;
constexpr int DOUBLE_TAP_DISTANCE = 4;

bool Contains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

LPARAM Pack(POINT p) {
  return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

LRESULT HitTest(Wnd* w, POINT screen) {
  return Call(w, WM_NCHITTEST, 0, Pack(screen));
}

// The deepest visible child under the point, asking each candidate whether it lets the
// stylus through.
Wnd* ChildAt(Wnd* parent, POINT screen, int* hit) {
  POINT origin = ClientOriginOnScreen(parent);
  POINT local{screen.x - origin.x, screen.y - origin.y};
  std::vector<HWND> children = parent->children;
  for (HWND h : children) {
    Wnd* c = Find(h);
    if (c == nullptr || !(c->style & WS_VISIBLE) || !Contains(c->rect, local)) continue;
    LRESULT code = HitTest(c, screen);
    c = Find(h);
    if (c == nullptr || code == HTTRANSPARENT) continue;
    if (code == HTCLIENT)
      if (Wnd* deeper = ChildAt(c, screen, hit)) return deeper;
    *hit = static_cast<int>(code);
    return c;
  }
  return nullptr;
}

Wnd* WindowAt(POINT screen, int* hit) {
  std::vector<HWND> order(state->topLevels.rbegin(), state->topLevels.rend());
  for (HWND h : order) {
    Wnd* w = Find(h);
    if (w == nullptr || !(w->style & WS_VISIBLE) || !Contains(w->rect, screen)) continue;
    LRESULT code = HitTest(w, screen);
    w = Find(h);
    if (w == nullptr || code == HTTRANSPARENT) continue;
    if (code == HTCLIENT)
      if (Wnd* child = ChildAt(w, screen, hit)) return child;
    *hit = static_cast<int>(code);
    return w;
  }
  return nullptr;
}

bool IsDoubleTap(Wnd* target, POINT p, DWORD time) {
  bool twice = (target->cls->style & CS_DBLCLKS) && state->lastPressValid &&
               state->lastPressWindow == target->handle &&
               time - state->lastPressTime <= DOUBLE_TAP_MS &&
               std::abs(p.x - state->lastPressPoint.x) <= DOUBLE_TAP_DISTANCE &&
               std::abs(p.y - state->lastPressPoint.y) <= DOUBLE_TAP_DISTANCE;
  if (twice) {
    state->lastPressValid = false;
  } else {
    state->lastPressValid = true;
    state->lastPressWindow = target->handle;
    state->lastPressPoint = p;
    state->lastPressTime = time;
  }
  return twice;
}

void Queue(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, const HostEvent& e, char16_t ch = 0) {
  state->input.push_back({{hwnd, msg, wParam, lParam, e.time, state->cursor}, ch});
}

void Pointer(const HostEvent& e) {
  POINT p{e.x, e.y};
  state->cursor = p;
  bool press = e.kind == HostEventKind::Press, release = e.kind == HostEventKind::Release;
  if (press) state->buttonDown = true;
  if (release) state->buttonDown = false;
  if (state->nonClientWindow != nullptr) {
    if (release) ReleaseNonClient(p);
    return;
  }
  int hit = HTCLIENT;
  Wnd* target = Find(state->capture);
  if (target == nullptr) target = WindowAt(p, &hit);
  if (target == nullptr || !IsEnabledChain(target)) return;
  HWND handle = target->handle;
  if (press) {
    Wnd* top = TopLevelOf(target);
    if (top != nullptr && state->active != top->handle) Activate(top);
    target = Find(handle);
    if (target == nullptr) return;
  }
  if (hit != HTCLIENT) {
    if (press) PressNonClient(target, hit);
    return;
  }
  POINT origin = ClientOriginOnScreen(target);
  LPARAM where = Pack({p.x - origin.x, p.y - origin.y});
  if (press)
    Queue(handle, IsDoubleTap(target, p, e.time) ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON,
          where, e);
  else if (release)
    Queue(handle, WM_LBUTTONUP, 0, where, e);
  else
    Queue(handle, WM_MOUSEMOVE, state->buttonDown ? MK_LBUTTON : 0, where, e);
}

// The key-message bit that says Alt is held.
constexpr LPARAM ALT_CONTEXT = 0x20000000;

// Keys go to the focus window. While Alt is held they are system keys, as desktops have
// them: WM_SYSKEYDOWN (whose character opens a menu of the menu bar) and no typed text.
void Key(const HostEvent& e) {
  bool wasAlt = state->altDown;
  if (e.key == VK_MENU && e.kind != HostEventKind::Char)
    state->altDown = e.kind == HostEventKind::KeyDown;
  bool alt = state->altDown || wasAlt;
  Wnd* target = Find(GetFocus());
  if (target == nullptr) target = Find(state->active);
  if (target == nullptr || !IsEnabledChain(target)) return;
  switch (e.kind) {
    case HostEventKind::KeyDown:
      if (alt)
        Queue(target->handle, WM_SYSKEYDOWN, e.key, ALT_CONTEXT | 1, e, e.ch);
      else
        Queue(target->handle, WM_KEYDOWN, e.key, 1, e, e.ch);
      break;
    case HostEventKind::KeyUp:
      Queue(target->handle, alt ? WM_SYSKEYUP : WM_KEYUP, e.key,
            static_cast<LPARAM>(0xC0000001u) | (alt ? ALT_CONTEXT : 0), e);
      break;
    default:
      if (!alt) Queue(target->handle, WM_CHAR, e.ch, 1, e);
      break;
  }
}

// The wheel goes where the keys go, with the pointer's screen position; a turn of more than
// a word holds is cut to the largest that fits.
void Wheel(const HostEvent& e) {
  Wnd* target = Find(GetFocus());
  if (target == nullptr) target = Find(state->active);
  if (target == nullptr || !IsEnabledChain(target) || e.wheel == 0) return;
  int turn = std::clamp(e.wheel, -32768, 32767);
  WPARAM wParam = MAKEWPARAM(state->buttonDown ? MK_LBUTTON : 0, static_cast<WORD>(turn));
  Queue(target->handle, WM_MOUSEWHEEL, wParam, Pack(state->cursor), e);
}

// Whether the window in front, while the first window is disabled, is asked in its
// place: a modal window is, but a dialog without a caption (a splash) has no way to be
// closed, and the program behind it is what the user wants to close.
bool AnswersCloseRequest(Wnd* front) {
  return front != nullptr && IsEnabledChain(front) &&
         ((front->style & WS_CAPTION) == WS_CAPTION || front->cls->name != u"#32770");
}

// The host window's close button: the first window is asked to close, unless a modal
// window has disabled it; then the window in front is asked.
void CloseRequest() {
  Wnd* w = Find(OldestTopLevel());
  if (w != nullptr && !IsEnabledChain(w)) {
    Wnd* front = Find(state->active);
    if (AnswersCloseRequest(front)) w = front;
  }
  if (w != nullptr) PostMessage(w->handle, WM_CLOSE, 0, 0);
}

// The session ends: the top-level windows, oldest first, are asked whether they may end;
// those asked are told the outcome. When none refuses, the quit message carrying the code
// goes out before they are told, so that whatever they do on the way out (a message box
// about a failure) meets it at once; the modal loops open now end on it, and then the
// program's own loop. A session that has ended does not end again.
void EndSession(int code) {
  if (state->sessionEnded) return;
  std::vector<HWND> tops = state->topLevels;
  std::sort(tops.begin(), tops.end(), [](HWND a, HWND b) {
    return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b);
  });
  std::vector<HWND> asked;
  bool ends = true;
  for (HWND h : tops) {
    Wnd* w = Find(h);
    if (w == nullptr || w->destroying) continue;
    asked.push_back(h);
    if (Call(w, WM_QUERYENDSESSION, 0, 0) == FALSE) {
      ends = false;
      break;
    }
  }
  if (ends) {
    PostQuitMessage(code);
    state->sessionEnded = true;
    state->sessionCode = code;
  }
  for (HWND h : asked)
    if (Wnd* w = Find(h))
      if (!w->destroying) Call(w, WM_ENDSESSION, ends ? TRUE : FALSE, 0);
}

// The host may end the program unseen from now on: every top-level window keeps what it
// would keep at its close.
void Suspend() {
  std::vector<HWND> tops = state->topLevels;
  for (HWND h : tops)
    if (Wnd* w = Find(h); w != nullptr && !w->destroying)
      Call(w, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
}

bool OwnedByChain(Wnd* w, HWND owner) {
  for (Wnd* o = Find(w->owner); o != nullptr; o = Find(o->owner))
    if (o->handle == owner) return true;
  return false;
}

void MarkCaption(HWND hwnd) {
  if (Wnd* w = Find(hwnd)) w->frameDirty = true;
}

}  // namespace

namespace wm {

void HandleHostEvent(const HostEvent& e) {
  state->callDepth++;
  switch (e.kind) {
    case HostEventKind::Press:
    case HostEventKind::Move:
    case HostEventKind::Release:
      Pointer(e);
      break;
    case HostEventKind::KeyDown:
    case HostEventKind::KeyUp:
    case HostEventKind::Char:
      Key(e);
      break;
    case HostEventKind::FocusIn:
      SetHostFocus(true);
      break;
    case HostEventKind::FocusOut:
      state->altDown = false;  // its release goes to whatever took the keys
      SetHostFocus(false);
      break;
    case HostEventKind::Close:
      CloseRequest();
      break;
    case HostEventKind::SessionEnd:
      EndSession(e.x);
      break;
    case HostEventKind::Resize:
      HostScreenChanged(e.x, e.y);
      break;
    case HostEventKind::Wake:
      InstancesServe();
      break;
    case HostEventKind::Wheel:
      Wheel(e);
      break;
    case HostEventKind::Suspend:
      Suspend();
      break;
  }
  state->callDepth--;
}

void BringToTop(Wnd* top) {
  std::vector<HWND> group{top->handle};
  for (HWND h : state->topLevels) {
    Wnd* w = Find(h);
    if (w != nullptr && OwnedByChain(w, top->handle)) group.push_back(h);
  }
  std::vector<HWND> before = state->topLevels;
  auto& order = state->topLevels;
  for (HWND h : group) order.erase(std::remove(order.begin(), order.end(), h), order.end());
  for (HWND h : group)
    if (Wnd* w = Find(h)) InsertTopLevel(w);
  if (order != before) MarkScreenDirty();
}

void Activate(Wnd* top) {
  if (top == nullptr || top->destroying || !IsVisible(top) || (top->style & WS_DISABLED)) return;
  BringToTop(top);
  if (state->active == top->handle) return;
  HWND previous = state->active, next = top->handle;
  state->active = next;
  MarkCaption(previous);
  MarkCaption(next);
  if (Wnd* old = Find(previous))
    Call(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(next));
  if (Wnd* now = Find(next))
    if (state->active == next)
      Call(now, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(previous));
}

void ActivateAnother(HWND owner) {
  Wnd* next = Find(owner);
  if (next == nullptr || next->destroying || !IsVisible(next) || (next->style & WS_DISABLED)) {
    next = nullptr;
    for (auto it = state->topLevels.rbegin(); it != state->topLevels.rend() && next == nullptr;
         ++it) {
      Wnd* w = Find(*it);
      if (w != nullptr && !w->destroying && IsVisible(w) && !(w->style & WS_DISABLED)) next = w;
    }
  }
  if (next != nullptr)
    Activate(next);
  else
    state->active = nullptr;
}

void FocusLost(HWND leaving) {
  HWND focus = state->focus;
  if (focus == nullptr || !IsAncestorOrSelf(leaving, focus)) return;
  state->focus = nullptr;
  if (state->hostFocused)
    if (Wnd* w = Find(focus)) Call(w, WM_KILLFOCUS, 0, 0);
}

void SetHostFocus(bool focused) {
  if (state->hostFocused == focused) return;
  state->hostFocused = focused;
  if (Wnd* w = Find(state->focus)) Call(w, focused ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0);
}

}  // namespace wm

HWND SetFocus(HWND hwnd) {
  HWND previous = state->focus;
  if (hwnd == nullptr) {
    FocusLost(previous);
    return previous;
  }
  Wnd* w = Find(hwnd);
  if (w == nullptr || !IsEnabledChain(w)) return nullptr;
  Wnd* top = TopLevelOf(w);
  if (top != nullptr && state->active != top->handle && IsVisible(top)) Activate(top);
  if (Find(hwnd) == nullptr || state->focus == hwnd) return previous;
  HWND old = state->focus;
  state->focus = hwnd;
  if (state->hostFocused) {
    if (Wnd* o = Find(old)) Call(o, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (Wnd* n = Find(hwnd))
      if (state->focus == hwnd) Call(n, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  }
  return previous;
}

HWND GetFocus() {
  return state->hostFocused ? state->focus : nullptr;
}

HWND SetCapture(HWND hwnd) {
  HWND previous = state->capture;
  if (Find(hwnd) == nullptr) return previous;
  state->capture = hwnd;
  if (previous != nullptr && previous != hwnd)
    if (Wnd* w = Find(previous)) Call(w, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return previous;
}

BOOL ReleaseCapture() {
  HWND previous = state->capture;
  state->capture = nullptr;
  if (Wnd* w = Find(previous)) Call(w, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  return state->capture;
}

BOOL SetForegroundWindow(HWND hwnd) {
  if (InstancesIsProxy(hwnd)) return InstancesRaise(hwnd) ? TRUE : FALSE;
  Wnd* top = TopLevelOf(Find(hwnd));
  if (top == nullptr) return FALSE;
  BringToTop(top);
  Wnd* target = top;
  if (target->style & WS_DISABLED) {
    // A modal window has disabled it: the modal window comes forward instead.
    target = nullptr;
    for (auto it = state->topLevels.rbegin(); it != state->topLevels.rend() && target == nullptr;
         ++it) {
      Wnd* w = Find(*it);
      if (w != nullptr && OwnedByChain(w, top->handle) && IsVisible(w) && !(w->style & WS_DISABLED))
        target = w;
    }
  }
  if (target != nullptr) Activate(target);
  CurrentHost().raise();
  return TRUE;
}

HWND GetForegroundWindow() {
  return state->active;
}

HWND GetActiveWindow() {
  return state->active;
}
