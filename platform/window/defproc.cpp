// The default window procedure: what a window does with a message its own procedure
// leaves alone.
#include <algorithm>

#include "platform/gdi.h"
#include "platform/utf.h"
#include "platform/window/internal.h"

namespace {

using namespace wm;

// A class brush may be a system colour index plus one, as the classic API allows.
HBRUSH ClassBrush(const Wnd* w) {
  HBRUSH brush = w->cls->background;
  uintptr_t value = reinterpret_cast<uintptr_t>(brush);
  if (brush != nullptr && value <= COLOR_INFOBK + 1)
    return GetSysColorBrush(static_cast<int>(value) - 1);
  return brush;
}

LRESULT EraseBackground(Wnd* w, HDC hdc) {
  HBRUSH brush = ClassBrush(w);
  if (brush == nullptr || hdc == nullptr) return 0;
  RECT client;
  GetClientRect(w->handle, &client);
  FillRect(hdc, &client, brush);
  return 1;
}

LRESULT SetText(Wnd* w, LPCWSTR text) {
  w->title.assign(text ? text : u"", Length(text));
  if (!IsChildWindow(w)) {
    w->frameDirty = true;
    InstancesPublish();
    UpdateHostTitle();
  } else if ((w->style & WS_CAPTION) == WS_CAPTION) {
    w->frameDirty = true;
  }
  return TRUE;
}

LRESULT GetText(const Wnd* w, WPARAM size, LPWSTR buffer) {
  if (buffer == nullptr || size == 0) return 0;
  // A text longer than the buffer is cut between characters, never inside a pair.
  size_t n = WholeUnits(w->title, static_cast<size_t>(size) - 1);
  std::copy_n(w->title.data(), n, buffer);
  buffer[n] = 0;
  return static_cast<LRESULT>(n);
}

// Alt with a character: the window's children are asked in turn (and each asks its own)
// until one, a menu bar, opens the menu that character marks. 1 when one did.
LRESULT OfferKeyMenu(Wnd* w, LPARAM ch) {
  std::vector<HWND> children = w->children;
  for (HWND h : children) {
    Wnd* c = Find(h);
    if (c == nullptr || !(c->style & WS_VISIBLE) || (c->style & WS_DISABLED)) continue;
    if (SendMessage(h, WM_SYSCOMMAND, SC_KEYMENU, ch) != 0) return 1;
  }
  return 0;
}

POINT PointOf(LPARAM lParam) {
  return {static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam))),
          static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam)))};
}

}  // namespace

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Wnd* w = Find(hwnd);
  if (w == nullptr) return 0;
  switch (msg) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ERASEBKGND:
      return EraseBackground(w, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETTEXT:
      return SetText(w, reinterpret_cast<LPCWSTR>(lParam));
    case WM_GETTEXT:
      return GetText(w, wParam, reinterpret_cast<LPWSTR>(lParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->title.size());
    case WM_SETICON: {
      HICON& slot = (wParam == ICON_SMALL) ? w->smallIcon : w->bigIcon;
      HICON previous = slot;
      slot = reinterpret_cast<HICON>(lParam);
      if (CurrentHost().setIcon != nullptr && hwnd == OldestTopLevel())
        CurrentHost().setIcon(w->bigIcon != nullptr ? w->bigIcon : w->smallIcon);
      return reinterpret_cast<LRESULT>(previous);
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE &&
          (state->focus == nullptr || !IsAncestorOrSelf(hwnd, state->focus)))
        SetFocus(hwnd);
      return 0;
    case WM_NCHITTEST:
      return NonClientHit(w, PointOf(lParam));
    case WM_KEYDOWN:
      if (wParam == VK_F1) SendMessage(hwnd, WM_HELP, 0, 0);
      return 0;
    case WM_HELP:
    case WM_MOUSEWHEEL:
      if (IsChildWindow(w)) return SendMessage(w->parent, msg, wParam, lParam);
      return 0;
    case WM_SYSCHAR:
      if (Wnd* top = TopLevelOf(w))
        SendMessage(top->handle, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      return 0;
    case WM_SYSCOMMAND:
      return (wParam & 0xFFF0) == SC_KEYMENU ? OfferKeyMenu(w, lParam) : 0;
    default:
      return 0;
  }
}
