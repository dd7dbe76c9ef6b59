// Window classes and windows: registration, creation, destruction, showing, enabling,
// text, the window values and the tree of parents, children and owners.
#include <algorithm>
#include <cstring>

#include "platform/dialog.h"
#include "platform/window/internal.h"

namespace wm {

namespace {

// Handles count up for the whole run of the process, so that no handle is ever reused.
uintptr_t handleCounter = 0;

char16_t Fold(char16_t c) {
  // Folds only ASCII capitals, so class names compare case-insensitively for A to Z only.
  return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

std::shared_ptr<WindowClass> LookupClass(LPCWSTR name) {
  // Integer names first try their "#number" key, then fall back to a class whose atom equals the
  // number.
  if (name == nullptr) return nullptr;
  auto it = state->classes.find(ClassKey(name));
  if (it != state->classes.end()) return it->second;
  if (IS_INTRESOURCE(name)) {
    UINT atom = static_cast<UINT>(reinterpret_cast<uintptr_t>(name));
    for (auto& entry : state->classes)
      if (entry.second->atom == atom) return entry.second;
  }
  return nullptr;
}

}  // namespace

// Puts a top-level window at the top of the z-order, below the topmost band unless it
// belongs to it.
void InsertTopLevel(Wnd* w) {
  // The end of topLevels is the top of the z-order. Example: with [A, B topmost, C topmost], a
  // plain window D goes in as [A, D, B, C], while a topmost D is appended after C.
  auto& order = state->topLevels;
  auto pos = order.end();
  if (!(w->exStyle & WS_EX_TOPMOST)) {
    while (pos != order.begin()) {
      Wnd* below = Find(*(pos - 1));
      if (below == nullptr || !(below->exStyle & WS_EX_TOPMOST)) break;
      --pos;
    }
  }
  order.insert(pos, w->handle);
}

namespace {

void SendDestroy(HWND hwnd) {
  // The parent gets WM_DESTROY before its children. destroying is set first, so a DestroyWindow
  // call from inside the handler returns early. The window is looked up again because the handler
  // may have removed it.
  Wnd* w = Find(hwnd);
  if (w == nullptr) return;
  w->destroying = true;
  Call(w, WM_DESTROY, 0, 0);
  w = Find(hwnd);
  if (w == nullptr) return;
  std::vector<HWND> children = w->children;
  for (HWND child : children) SendDestroy(child);
}

// Takes the window and its subtree out of every table and into the graveyard.
void Unlink(HWND hwnd) {
  // Children are unlinked first. The Wnd goes to the graveyard rather than being freed, so it
  // outlives procedures still running on the stack; FreeGraveyard releases it only when callDepth
  // is zero.
  Wnd* w = Find(hwnd);
  if (w == nullptr) return;
  std::vector<HWND> children = w->children;
  for (HWND child : children) Unlink(child);
  KillTimersOf(hwnd);
  ForgetInputOf(hwnd);
  if (Wnd* parent = Find(w->parent)) {
    auto& list = parent->children;
    list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
  } else {
    auto& list = state->topLevels;
    list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
  }
  // Every global reference to the window is cleared, so nothing in state names a handle that Find
  // no longer resolves.
  if (state->focus == hwnd) state->focus = nullptr;
  if (state->capture == hwnd) state->capture = nullptr;
  if (state->active == hwnd) state->active = nullptr;
  if (state->lastPressWindow == hwnd) state->lastPressValid = false;
  if (state->nonClientWindow == hwnd) state->nonClientWindow = nullptr;
  w->cls->windows--;
  auto it = state->windows.find(hwnd);
  state->graveyard.push_back(std::move(it->second));
  state->windows.erase(it);
}

void InvalidateParentArea(Wnd* w) {
  // A child's rect is already in its parent's client coordinates, so it is invalidated there as
  // is; a top-level window only needs the screen recomposed.
  if (Wnd* parent = IsChildWindow(w) ? Find(w->parent) : nullptr) {
    RECT inParent = w->rect;
    InvalidateWindow(parent, &inParent, true, true);
  } else {
    MarkScreenDirty();
  }
}

bool FrameStylesDiffer(DWORD a, DWORD b) {
  // Only changes to these bits alter the frame, so only they force the frame to repaint.
  return ((a ^ b) & (WS_CAPTION | WS_SYSMENU | WS_BORDER | WS_DLGFRAME | DS_MODALFRAME)) != 0;
}

}  // namespace

HWND NewHandle() {
  // Handles grow with each window: the first is 0x10010 and the second 0x10020. OldestTopLevel
  // relies on that order.
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x10000 + 16 * ++handleCounter));
}

Wnd* Find(HWND hwnd) {
  // A null handle, or a window already unlinked into the graveyard, gives null.
  if (hwnd == nullptr) return nullptr;
  auto it = state->windows.find(hwnd);
  return it == state->windows.end() ? nullptr : it->second.get();
}

bool IsChildWindow(const Wnd* w) {
  // A window with WS_CHILD but no parent is treated as top-level.
  return (w->style & WS_CHILD) && w->parent != nullptr;
}

Wnd* TopLevelOf(Wnd* w) {
  while (w != nullptr && IsChildWindow(w)) w = Find(w->parent);
  return w;
}

bool IsAncestorOrSelf(HWND ancestor, HWND hwnd) {
  // Walks parent links only, never owners.
  for (Wnd* w = Find(hwnd); w != nullptr; w = IsChildWindow(w) ? Find(w->parent) : nullptr)
    if (w->handle == ancestor) return true;
  return false;
}

bool IsVisible(const Wnd* w) {
  // Every window from this one up to its top-level window must have WS_VISIBLE; a parent that no
  // longer resolves counts as hidden.
  while (w != nullptr) {
    if (!(w->style & WS_VISIBLE)) return false;
    if (!IsChildWindow(w)) return true;
    w = Find(w->parent);
  }
  return false;
}

bool IsEnabledChain(const Wnd* w) {
  while (w != nullptr) {
    if (w->style & WS_DISABLED) return false;
    if (!IsChildWindow(w)) return true;
    w = Find(w->parent);
  }
  return false;
}

LRESULT Call(Wnd* w, UINT msg, WPARAM wParam, LPARAM lParam) {
  // proc and handle are copied before the call, since the procedure may replace itself or destroy
  // the window. A null procedure falls back to DefWindowProc.
  WNDPROC proc = w->proc;
  HWND hwnd = w->handle;
  state->callDepth++;
  LRESULT result =
      proc ? proc(hwnd, msg, wParam, lParam) : DefWindowProc(hwnd, msg, wParam, lParam);
  state->callDepth--;
  return result;
}

void FreeGraveyard() {
  if (state->callDepth == 0) state->graveyard.clear();
}

std::vector<HWND> OwnedBy(HWND owner) {
  std::vector<HWND> owned;
  // Direct owned windows only, topmost first; DestroyWindow reaches deeper owned windows through
  // its own recursion.
  for (auto it = state->topLevels.rbegin(); it != state->topLevels.rend(); ++it) {
    Wnd* w = Find(*it);
    if (w != nullptr && w->owner == owner) owned.push_back(*it);
  }
  return owned;
}

HWND OldestTopLevel() {
  HWND oldest = nullptr;
  for (HWND h : state->topLevels) {
    Wnd* w = Find(h);
    if (w == nullptr || w->destroying) continue;
    // The smallest handle is the one created first; windows being destroyed are skipped.
    if (oldest == nullptr || reinterpret_cast<uintptr_t>(h) < reinterpret_cast<uintptr_t>(oldest))
      oldest = h;
  }
  return oldest;
}

void UpdateHostTitle() {
  Wnd* first = Find(OldestTopLevel());
  // The host is told only when the title actually changes; with no top-level window, the title
  // shown stays as it was.
  if (first == nullptr || first->title == state->shownTitle) return;
  state->shownTitle = first->title;
  CurrentHost().setTitle(state->shownTitle.c_str());
}

size_t Length(LPCWSTR s) {
  size_t n = 0;
  if (s != nullptr)
    while (s[n] != 0) ++n;
  return n;
}

std::u16string ClassKey(LPCWSTR name) {
  // Integer names become "#" and their decimal value, so 5 gives "#5"; string names are folded to
  // lower case.
  if (IS_INTRESOURCE(name)) {
    std::u16string key = u"#";
    for (char c : std::to_string(reinterpret_cast<uintptr_t>(name)))
      key += static_cast<char16_t>(c);
    return key;
  }
  std::u16string key(name, Length(name));
  for (char16_t& c : key) c = Fold(c);
  return key;
}

bool SameClassName(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

}  // namespace wm

using namespace wm;

BOOL RegisterClass(const WNDCLASS* wc) {
  // Both a procedure and a name are required, and a name whose folded key is taken is refused. The
  // result is the new atom.
  if (wc == nullptr || wc->lpfnWndProc == nullptr || wc->lpszClassName == nullptr) return FALSE;
  std::u16string key = ClassKey(wc->lpszClassName);
  if (key.empty() || state->classes.count(key) != 0) return FALSE;
  auto cls = std::make_shared<WindowClass>();
  cls->name = key;
  // String names keep their original case for display; only the lookup key is folded.
  if (!IS_INTRESOURCE(wc->lpszClassName))
    cls->name.assign(wc->lpszClassName, Length(wc->lpszClassName));
  cls->style = wc->style;
  cls->proc = wc->lpfnWndProc;
  // A negative extra size becomes 0.
  cls->wndExtra = std::max(0, wc->cbWndExtra);
  cls->instance = wc->hInstance;
  cls->icon = wc->hIcon;
  cls->background = wc->hbrBackground;
  cls->atom = state->nextAtom++;
  state->classes[key] = cls;
  return static_cast<BOOL>(cls->atom);
}

BOOL UnregisterClass(LPCWSTR className, HINSTANCE) {
  if (className == nullptr) return FALSE;
  auto it = state->classes.find(ClassKey(className));
  // A class cannot be removed while any of its windows exist. The instance argument is ignored.
  if (it == state->classes.end() || it->second->windows > 0) return FALSE;
  state->classes.erase(it);
  return TRUE;
}

HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y,
                    int width, int height, HWND parentHandle, HMENU menuOrId, HINSTANCE instance,
                    void* param) {
  std::shared_ptr<WindowClass> cls = LookupClass(className);
  if (cls == nullptr) return nullptr;
  Wnd* parent = nullptr;
  Wnd* owner = nullptr;
  // For a child, the handle is its parent and must exist. For any other window, it names an owner,
  // which is resolved to that window's top-level window.
  if (style & WS_CHILD) {
    parent = Find(parentHandle);
    if (parent == nullptr) return nullptr;
  } else if (parentHandle != nullptr) {
    owner = TopLevelOf(Find(parentHandle));
    if (owner == nullptr) return nullptr;
  }
  auto w = std::make_unique<Wnd>();
  bool fills = false;
  // A default position places the window at 0,0. A default width makes a top-level window fill the
  // rest of the screen and marks it to follow screen changes; a child gets 0 by 0. Example: a 480
  // by 240 screen gives a top-level rect of {0,0,480,240}.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) {
    if (parent == nullptr) {
      fills = true;
      width = state->screenWidth - x;
      height = state->screenHeight - y;
    } else {
      width = height = 0;
    }
  }
  width = std::max(0, width);
  height = std::max(0, height);
  w->cls = cls;
  w->title.assign(title ? title : u"", Length(title));
  // WS_VISIBLE is held back and applied through ShowWindow at the end, after WM_CREATE, WM_SIZE
  // and WM_MOVE.
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  w->rect = {x, y, x + width, y + height};
  w->parent = parent ? parent->handle : nullptr;
  w->owner = owner ? owner->handle : nullptr;
  w->proc = cls->proc;
  w->instance = instance;
  // For a child, the menu argument is its control id.
  if (parent != nullptr)
    w->id = static_cast<int>(reinterpret_cast<intptr_t>(menuOrId));
  else
    w->menu = menuOrId;
  w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
  w->fillsScreen = fills;
  w->handle = NewHandle();
  HWND hwnd = w->handle;
  Wnd* raw = w.get();
  cls->windows++;
  state->windows[hwnd] = std::move(w);
  if (parent != nullptr) {
    parent->children.push_back(hwnd);
  } else {
    // A top-level window gets its place in the z-order and its surface before WM_CREATE, so the
    // procedure can already draw there.
    InsertTopLevel(raw);
    ResizeSurface(raw);
    InstancesPublish();
    UpdateHostTitle();
  }

  CREATESTRUCT cs{
      param, instance,  menuOrId, parentHandle, height, width, y, x, static_cast<LONG>(style),
      title, className, exStyle};
  LRESULT created = Call(raw, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
  // The procedure may destroy its window during WM_CREATE; then the result is null. Each later
  // step looks the handle up again for the same reason.
  if (Find(hwnd) == nullptr) return nullptr;
  if (created == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  RECT client;
  GetClientRect(hwnd, &client);
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
              MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
  if (Wnd* again = Find(hwnd)) {
    RECT inParent = ClientRectInParent(again);
    SendMessage(hwnd, WM_MOVE, 0,
                MAKELPARAM(static_cast<WORD>(inParent.left), static_cast<WORD>(inParent.top)));
  }
  if ((style & WS_VISIBLE) && Find(hwnd) != nullptr) ShowWindow(hwnd, SW_SHOW);
  return Find(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
  Wnd* w = Find(hwnd);
  if (w == nullptr) return FALSE;
  // A second call while destruction is underway returns TRUE without doing anything.
  if (w->destroying) return TRUE;
  w->destroying = true;
  bool topLevel = !IsChildWindow(w);
  // Owned windows are destroyed before their owner.
  if (topLevel)
    for (HWND owned : OwnedBy(hwnd)) DestroyWindow(owned);
  w = Find(hwnd);
  if (w == nullptr) return TRUE;
  bool wasActive = state->active == hwnd;
  bool wasVisible = IsVisible(w);
  // The window is hidden and its area invalidated before any message goes out, so no paint reaches
  // it during teardown.
  w->style &= ~WS_VISIBLE;
  if (wasVisible) InvalidateParentArea(w);
  if (state->capture != nullptr && IsAncestorOrSelf(hwnd, state->capture)) ReleaseCapture();
  FocusLost(hwnd);
  SendDestroy(hwnd);
  // The owner is read before Unlink removes the window, so that ActivateAnother can prefer it.
  HWND owner = Find(hwnd) ? Find(hwnd)->owner : nullptr;
  Unlink(hwnd);
  if (topLevel) {
    MarkScreenDirty();
    InstancesPublish();
    UpdateHostTitle();
    // Another window is activated when this one was active, or when nothing is active.
    if (wasActive || state->active == nullptr) ActivateAnother(owner);
  }
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  // Handles known to InstancesIsProxy count as windows too.
  return (Find(hwnd) != nullptr || InstancesIsProxy(hwnd)) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hwnd, int cmd) {
  Wnd* w = Find(hwnd);
  if (w == nullptr) return FALSE;
  bool was = (w->style & WS_VISIBLE) != 0;
  bool show = cmd != SW_HIDE;
  // Child windows are never activated, and neither are windows shown with SW_SHOWNA or
  // SW_SHOWNOACTIVATE.
  bool activate = cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && !IsChildWindow(w);
  // With no change in visibility, the call can still activate an already shown window. The result
  // is always the previous visibility.
  if (show == was) {
    if (show && activate && state->active != hwnd) Activate(w);
    return was;
  }
  // WM_SHOWWINDOW is sent before the style changes; the window is looked up again because the
  // handler may destroy it.
  Call(w, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  w = Find(hwnd);
  if (w == nullptr) return was;
  if (show) {
    w->style |= WS_VISIBLE;
    w->frameDirty = true;
    InvalidateWindow(w, nullptr, true, true);
    MarkScreenDirty();
    if (activate) Activate(w);
    return was;
  }
  w->style &= ~WS_VISIBLE;
  InvalidateParentArea(w);
  if (state->capture != nullptr && IsAncestorOrSelf(hwnd, state->capture)) ReleaseCapture();
  FocusLost(hwnd);
  // Hiding the active window passes activation on, preferring its owner.
  if (state->active == hwnd) ActivateAnother(w->owner);
  return was;
}

BOOL IsWindowVisible(HWND hwnd) {
  Wnd* w = Find(hwnd);
  return (w != nullptr && IsVisible(w)) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Wnd* w = Find(hwnd);
  if (w == nullptr) return FALSE;
  bool wasDisabled = (w->style & WS_DISABLED) != 0;
  // Returns the previous disabled state; if the window is already in the requested state, nothing
  // is sent.
  if ((enable != FALSE) != wasDisabled) return wasDisabled;
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    // Disabling releases capture, non-client tracking and focus held anywhere in the window's
    // subtree.
    if (state->capture != nullptr && IsAncestorOrSelf(hwnd, state->capture)) ReleaseCapture();
    if (state->nonClientWindow != nullptr && IsAncestorOrSelf(hwnd, state->nonClientWindow))
      ReleaseNonClient({-1, -1});
    FocusLost(hwnd);
  }
  if (Wnd* again = Find(hwnd)) Call(again, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Wnd* w = Find(hwnd);
  // Checks only this window's own flag, not its parents'.
  return (w != nullptr && !(w->style & WS_DISABLED)) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
  Wnd* w = Find(hwnd);
  if (w == nullptr) return FALSE;
  width = std::max(0, width);
  height = std::max(0, height);
  RECT old = w->rect;
  // The last argument is ignored; a call that changes neither position nor size sends nothing.
  bool moved = old.left != x || old.top != y;
  bool sized = old.right - old.left != width || old.bottom - old.top != height;
  if (!moved && !sized) return TRUE;
  // The old area is invalidated in the parent before the rect changes.
  if (IsVisible(w)) InvalidateParentArea(w);
  w->rect = {x, y, x + width, y + height};
  // Once moved by hand, a window no longer stretches when the host's screen changes.
  w->fillsScreen = false;
  if (!IsChildWindow(w) && sized) ResizeSurface(w);
  w->frameDirty = true;
  InvalidateWindow(w, nullptr, true, true);
  MarkScreenDirty();
  if (moved) {
    // WM_MOVE carries the client origin in parent coordinates, truncated to 16 bits per axis.
    RECT inParent = ClientRectInParent(w);
    SendMessage(hwnd, WM_MOVE, 0,
                MAKELPARAM(static_cast<WORD>(inParent.left), static_cast<WORD>(inParent.top)));
  }
  if (sized) {
    RECT client;
    GetClientRect(hwnd, &client);
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
  }
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  Wnd* w = Find(hwnd);
  if (w == nullptr || rect == nullptr) return FALSE;
  RECT inParent = ClientRectInParent(w);
  *rect = {0, 0, inParent.right - inParent.left, inParent.bottom - inParent.top};
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  Wnd* w = Find(hwnd);
  if (w == nullptr || rect == nullptr) return FALSE;
  *rect = w->rect;
  // A child's rect is offset by its parent's client origin on the screen; a top-level rect is
  // already in screen coordinates.
  if (Wnd* parent = IsChildWindow(w) ? Find(w->parent) : nullptr) {
    POINT origin = ClientOriginOnScreen(parent);
    rect->left += origin.x;
    rect->right += origin.x;
    rect->top += origin.y;
    rect->bottom += origin.y;
  }
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* pt) {
  Wnd* w = Find(hwnd);
  if (w == nullptr || pt == nullptr) return FALSE;
  POINT origin = ClientOriginOnScreen(w);
  pt->x += origin.x;
  pt->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* pt) {
  Wnd* w = Find(hwnd);
  if (w == nullptr || pt == nullptr) return FALSE;
  POINT origin = ClientOriginOnScreen(w);
  pt->x -= origin.x;
  pt->y -= origin.y;
  return TRUE;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD exStyle) {
  if (rect == nullptr) return FALSE;
  // A window that is never registered, used only to measure frame insets for the given styles.
  Wnd probe;
  probe.style = style;
  probe.exStyle = exStyle;
  // Any non-null parent makes IsChildWindow treat the probe as a child when WS_CHILD is set. The
  // menu flag is ignored.
  probe.parent = (style & WS_CHILD) ? reinterpret_cast<HWND>(1) : nullptr;
  RECT insets = FrameInsets(&probe);
  rect->left -= insets.left;
  rect->top -= insets.top;
  rect->right += insets.right;
  rect->bottom += insets.bottom;
  return TRUE;
}

HWND GetParent(HWND hwnd) {
  Wnd* w = Find(hwnd);
  if (w == nullptr) return nullptr;
  if (IsChildWindow(w)) return w->parent;
  // For a top-level window, only a popup reports its owner as its parent.
  return (w->style & WS_POPUP) ? w->owner : nullptr;
}

BOOL IsChild(HWND parent, HWND hwnd) {
  Wnd* w = Find(hwnd);
  // True only for a strict descendant; a window is not its own child.
  if (w == nullptr || parent == hwnd) return FALSE;
  return (IsChildWindow(w) && IsAncestorOrSelf(parent, w->parent)) ? TRUE : FALSE;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  Wnd* w = Find(hwnd);
  if (w == nullptr) return nullptr;
  // Child windows have no owner. GW_CHILD returns the first entry in the child list.
  if (relation == GW_OWNER) return IsChildWindow(w) ? nullptr : w->owner;
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  // Siblings, topmost first.
  std::vector<HWND> siblings;
  if (Wnd* parent = IsChildWindow(w) ? Find(w->parent) : nullptr)
    siblings = parent->children;
  else
    siblings.assign(state->topLevels.rbegin(), state->topLevels.rend());
  auto it = std::find(siblings.begin(), siblings.end(), hwnd);
  if (it == siblings.end()) return nullptr;
  switch (relation) {
    case GW_HWNDFIRST:
      return siblings.front();
    case GW_HWNDLAST:
      return siblings.back();
    case GW_HWNDNEXT:
      return (it + 1 == siblings.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
      return (it == siblings.begin()) ? nullptr : *(it - 1);
    default:
      return nullptr;
  }
}

int GetDlgCtrlID(HWND hwnd) {
  Wnd* w = Find(hwnd);
  return (w != nullptr && IsChildWindow(w)) ? w->id : 0;
}

HWND GetDlgItem(HWND dialog, int id) {
  // Searches direct children only and returns the first one with the id.
  Wnd* w = Find(dialog);
  if (w == nullptr) return nullptr;
  for (HWND child : w->children) {
    Wnd* c = Find(child);
    if (c != nullptr && c->id == id) return child;
  }
  return nullptr;
}

BOOL SetWindowText(HWND hwnd, LPCWSTR text) {
  if (Find(hwnd) == nullptr) return FALSE;
  // Goes through WM_SETTEXT so the procedure decides how to store the text; a null text is sent as
  // an empty string.
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u"")) ? TRUE
                                                                                       : FALSE;
}

int GetWindowText(HWND hwnd, LPWSTR buffer, int size) {
  if (InstancesIsProxy(hwnd)) return InstancesWindowText(hwnd, buffer, size);
  if (Find(hwnd) == nullptr || buffer == nullptr || size <= 0) return 0;
  // The buffer is terminated first, so a procedure that copies nothing leaves an empty string.
  buffer[0] = 0;
  return static_cast<int>(
      SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  if (Find(hwnd) == nullptr) return 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  Wnd* w = Find(hwnd);
  if (w == nullptr) return 0;
  switch (index) {
    case GWL_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_STYLE:
      return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(w->exStyle);
    case GWL_ID:
      return w->id;
    case GWL_USERDATA:
      return w->userData;
    default:
      break;
  }
  // Non-negative indexes are byte offsets into the window's extra bytes, and the whole value must
  // fit. Example: with 8 extra bytes and an 8-byte LONG_PTR, index 0 fits but index 4 returns 0.
  if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) return 0;
  LONG_PTR value;
  std::memcpy(&value, w->extra.data() + index, sizeof value);
  return value;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  Wnd* w = Find(hwnd);
  if (w == nullptr) return 0;
  // The old value is read before any change, so every case returns what was there.
  LONG_PTR old = GetWindowLongPtr(hwnd, index);
  switch (index) {
    case GWL_WNDPROC:
      // A null procedure is refused and leaves the old one in place.
      if (value == 0) return 0;
      w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWL_STYLE: {
      DWORD before = w->style;
      w->style = static_cast<DWORD>(value);
      // The frame is repainted only when frame bits change. Setting WS_DISABLED this way drops
      // focus but sends no WM_ENABLE.
      if (FrameStylesDiffer(before, w->style)) {
        w->frameDirty = true;
        InvalidateWindow(w, nullptr, true, true);
      }
      if ((w->style & WS_DISABLED) && !(before & WS_DISABLED)) FocusLost(hwnd);
      return old;
    }
    case GWL_EXSTYLE:
      w->exStyle = static_cast<DWORD>(value);
      w->frameDirty = true;
      InvalidateWindow(w, nullptr, true, true);
      return old;
    case GWL_ID:
      w->id = static_cast<int>(value);
      return old;
    case GWL_USERDATA:
      w->userData = value;
      return old;
    default:
      break;
  }
  if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) return 0;
  std::memcpy(w->extra.data() + index, &value, sizeof value);
  return old;
}

LONG GetWindowLong(HWND hwnd, int index) {
  Wnd* w = Find(hwnd);
  // The procedure cannot be read or set through the 32-bit calls. Non-negative indexes read only
  // sizeof(LONG) bytes.
  if (w == nullptr || index == GWL_WNDPROC) return 0;
  if (index >= 0) {
    if (static_cast<size_t>(index) + sizeof(LONG) > w->extra.size()) return 0;
    LONG value;
    std::memcpy(&value, w->extra.data() + index, sizeof value);
    return value;
  }
  return static_cast<LONG>(GetWindowLongPtr(hwnd, index));
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  Wnd* w = Find(hwnd);
  if (w == nullptr || index == GWL_WNDPROC) return 0;
  if (index >= 0) {
    if (static_cast<size_t>(index) + sizeof(LONG) > w->extra.size()) return 0;
    LONG old;
    std::memcpy(&old, w->extra.data() + index, sizeof old);
    std::memcpy(w->extra.data() + index, &value, sizeof value);
    return old;
  }
  // Styles pass through DWORD so a LONG with its top bit set is not sign-extended into the
  // LONG_PTR.
  if (index == GWL_STYLE || index == GWL_EXSTYLE)
    return static_cast<LONG>(
        SetWindowLongPtr(hwnd, index, static_cast<LONG_PTR>(static_cast<DWORD>(value))));
  return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
}

DWORD GetClassLong(HWND hwnd, int index) {
  Wnd* w = Find(hwnd);
  // Only the class style is supported. It is shared by every window of the class, so setting it
  // affects all of them.
  if (w == nullptr || index != GCL_STYLE) return 0;
  return w->cls->style;
}

DWORD SetClassLong(HWND hwnd, int index, LONG value) {
  Wnd* w = Find(hwnd);
  if (w == nullptr || index != GCL_STYLE) return 0;
  DWORD old = w->cls->style;
  w->cls->style = static_cast<UINT>(value);
  return old;
}

HWND FindWindow(LPCWSTR className, LPCWSTR title) {
  std::u16string key = className ? ClassKey(className) : std::u16string();
  // Searches top-level windows from the top of the z-order. A null class or title matches
  // anything, and a class matches by case-folded name or by atom. When no local window matches,
  // the search goes on through InstancesFind.
  for (auto it = state->topLevels.rbegin(); it != state->topLevels.rend(); ++it) {
    Wnd* w = Find(*it);
    if (w == nullptr || w->destroying) continue;
    if (className != nullptr && !SameClassName(w->cls->name, key) &&
        !(IS_INTRESOURCE(className) &&
          w->cls->atom == static_cast<UINT>(reinterpret_cast<uintptr_t>(className))))
      continue;
    if (title != nullptr && w->title != std::u16string(title, Length(title))) continue;
    return *it;
  }
  return InstancesFind(className, title);
}

// Accepts any argument and does nothing.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX*) {
  return TRUE;
}
