// Command bars: one row of flat picture buttons, separators and menu bar titles. A
// button sends its command to the bar's owner when the stylus is lifted over it; a
// stylus resting on a button (or a pointer hovering over it) shows the button's tooltip.
// A touch screen has no hover: a press held until the tip shows only asks what the button
// is, and its release presses nothing.
#include <algorithm>
#include <unordered_map>

#include "platform/commctrl/internal.h"
#include "platform/gdi.h"
#include "platform/resource.h"

namespace {

constexpr int BAR_BUTTON_WIDTH = 23;  // a 16-pixel picture with its frame and margins
constexpr int BAR_BUTTON_HEIGHT = 22;
constexpr int BAR_SEPARATOR_WIDTH = 6;
constexpr int BAR_TITLE_PADDING = 6;  // between a title's text and its frame
constexpr int BAR_MARGIN = 2;         // before the first item
// One timer id serves two phases: the delay before a tip shows, and the time a hover tip stays up.
// OnTimer tells the phases apart by whether bar.tip is set.
constexpr UINT_PTR TIP_TIMER = 1;

enum class Kind { Button, Separator, Title };

struct Item {
  Kind kind = Kind::Button;
  // For a button this is an index into the bar's image list. For a separator, Layout uses a
  // positive value as the separator's width.
  int image = -1;
  int command = 0;
  BYTE state = TBSTATE_ENABLED;
  BYTE style = TBSTYLE_BUTTON;
  UINT_PTR data = 0;
  INT_PTR string = -1;
  int entry = -1;  // a title's position in the bar's menu
  RECT rect{};
};

// The state of one bar, kept in the Bars map under its window. The entry is created on WM_CREATE
// and erased on WM_DESTROY. A press and a hover do not coexist: OnPress clears hot, and
// OnCaptureLost clears both.
struct Bar {
  HWND notify = nullptr;  // where commands go
  std::vector<Item> items;
  HMENU menu = nullptr;  // the menu bar's menu, owned
  HIMAGELIST images = nullptr;
  std::vector<LPCWSTR> tips;  // the owner's strings, read when a tip shows
  int pressed = -1;           // the item a press began on
  bool pressedInside = false;
  bool pressShowedTip = false;  // the press was held until its tip showed: it asks, not presses
  int hot = -1;                 // the button under a hovering pointer
  bool hoverCapture = false;
  int tipFor = -1;  // the item whose tip is waiting or shown
  HWND tip = nullptr;
  HWND menuWindow = nullptr;
  int openTitle = -1;  // the title whose popup is open, as an item index
};

// The map is created on first use. Pointers from BarOf stay valid while other bars are added,
// because unordered_map does not move its elements on rehash. A pointer is invalid once its
// window's entry is erased.
std::unordered_map<HWND, Bar>& Bars() {
  static std::unordered_map<HWND, Bar> bars;
  return bars;
}

Bar* BarOf(HWND hwnd) {
  auto it = Bars().find(hwnd);
  return it != Bars().end() ? &it->second : nullptr;
}

bool Hidden(const Item& item) {
  return (item.state & TBSTATE_HIDDEN) != 0;
}

// Resolves a title item to its top-level entry in the bar's menu. Returns null when the bar has no
// menu or the stored position is out of range, so every caller checks the result.
MenuItem* TitleEntry(Bar& bar, const Item& item) {
  Menu* menu = MenuFromHandle(bar.menu);
  if (menu == nullptr || item.entry < 0 || item.entry >= static_cast<int>(menu->items.size()))
    return nullptr;
  return &menu->items[static_cast<size_t>(item.entry)];
}

// Places the items left to right from BAR_MARGIN, centred in the bar's height: a separator takes
// its own width, a title takes its label's width plus padding on both sides, and a button takes a
// fixed width. A hidden item gets a zero-width rect at the current x, so it takes no room and
// ItemAt never finds it. The default GUI font is selected only so that titles are measured in the
// font they are drawn in.
void Layout(HWND hwnd, Bar& bar) {
  RECT client{};
  GetClientRect(hwnd, &client);
  // The max keeps a bar shorter than a button pinned to the top. For example, a client height of
  // 26 gives (26 - 22) / 2 = 2, and a height of 20 gives -1, which is clamped to 0.
  int top = std::max(0, static_cast<int>(client.bottom - BAR_BUTTON_HEIGHT) / 2);
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  int x = BAR_MARGIN;
  for (Item& item : bar.items) {
    int width = 0;
    if (!Hidden(item)) {
      if (item.kind == Kind::Separator) {
        // A separator with no positive width of its own gets the default of 6 pixels.
        width = item.image > 0 ? item.image : BAR_SEPARATOR_WIDTH;
      } else if (item.kind == Kind::Title) {
        MenuItem* entry = TitleEntry(bar, item);
        // The label width plus 2 * 6 = 12 pixels. An entry that cannot be resolved still takes
        // those 12 pixels.
        width = (entry != nullptr ? LabelSize(dc, entry->text).cx : 0) + 2 * BAR_TITLE_PADDING;
      } else {
        width = BAR_BUTTON_WIDTH;
      }
    }
    item.rect = {x, top, x + width, top + BAR_BUTTON_HEIGHT};
    x += width;
  }
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Returns the first visible item under the point that is not a separator. A press on a separator
// or on a gap therefore finds nothing.
int ItemAt(const Bar& bar, POINT pt) {
  for (size_t i = 0; i < bar.items.size(); ++i) {
    const Item& item = bar.items[i];
    if (!Hidden(item) && item.kind != Kind::Separator && PtInRect(&item.rect, pt))
      return static_cast<int>(i);
  }
  return -1;
}

// Matches buttons only, so titles and separators are never reached through a command id. When two
// buttons share a command, the first one in the bar wins.
int FindCommand(const Bar& bar, WPARAM command) {
  for (size_t i = 0; i < bar.items.size(); ++i)
    if (bar.items[i].kind == Kind::Button && bar.items[i].command == static_cast<int>(command))
      return static_cast<int>(i);
  return -1;
}

// The k-th tooltip belongs to the k-th button that is not a separator.
LPCWSTR TipText(const Bar& bar, int index) {
  // Titles are not counted either. For example, with the items [button, separator, title, button]
  // and index 3, k is 1 and tips[1] is used. When the owner gave too few strings, the result is
  // null.
  size_t k = 0;
  for (int i = 0; i < index; ++i)
    if (bar.items[static_cast<size_t>(i)].kind == Kind::Button) ++k;
  return k < bar.tips.size() ? bar.tips[k] : nullptr;
}

// Ends either timer phase and takes down a shown tip. tipFor goes back to -1, so a pending timer
// tick that is still queued does nothing.
void CancelTip(HWND hwnd, Bar& bar) {
  KillTimer(hwnd, TIP_TIMER);
  HideTip(bar.tip);
  bar.tip = nullptr;
  bar.tipFor = -1;
}

// Restarts the delay for this item. When the timer fires, OnTimer shows the tip only if the item
// is still held inside or still hovered.
void WaitForTip(HWND hwnd, Bar& bar, int index) {
  CancelTip(hwnd, bar);
  bar.tipFor = index;
  SetTimer(hwnd, TIP_TIMER, TOOLTIP_DELAY_MS, nullptr);
}

// Places the tip at the item's left edge, in screen coordinates, 2 pixels below the bar's window.
// A hover tip gets a timer that will hide it. A tip shown under a held press stays up until the
// release and marks the press as a question.
void ShowTipNow(HWND hwnd, Bar& bar, int index) {
  CancelTip(hwnd, bar);
  const Item& item = bar.items[static_cast<size_t>(index)];
  RECT window{};
  GetWindowRect(hwnd, &window);
  // Only x is kept from this conversion; y is replaced by the window's bottom edge.
  POINT at{item.rect.left, 0};
  ClientToScreen(hwnd, &at);
  at.y = window.bottom + 2;
  bar.tipFor = index;
  bar.tip = ShowTip(bar.notify, TipText(bar, index), at);
  if (bar.tip != nullptr && bar.pressed < 0) SetTimer(hwnd, TIP_TIMER, TOOLTIP_SHOW_MS, nullptr);
  if (bar.tip != nullptr && bar.pressed == index) bar.pressShowedTip = true;
}

// The capture is released only when it was taken for hovering. A capture held by a press is left
// to OnRelease.
void DropHover(HWND hwnd, Bar& bar) {
  if (bar.hot >= 0) InvalidateRect(hwnd, nullptr, FALSE);
  bar.hot = -1;
  if (bar.hoverCapture) {
    bar.hoverCapture = false;
    if (GetCapture() == hwnd) ReleaseCapture();
  }
}

// ---- Painting ----

void PaintButton(Surface& s, const Bar& bar, const Item& item, int index) {
  bool enabled = (item.state & TBSTATE_ENABLED) != 0;
  bool checked = (item.state & TBSTATE_CHECKED) != 0;
  // A button looks pushed in while it is forced pressed, or while the stylus holds it inside and
  // it is enabled. A disabled button under the stylus therefore stays flat.
  bool down =
      (item.state & TBSTATE_PRESSED) || (index == bar.pressed && bar.pressedInside && enabled);
  const RECT& r = item.rect;
  uint32_t light = SysPixel(COLOR_BTNHIGHLIGHT), shadow = SysPixel(COLOR_BTNSHADOW);
  // A checked button that is not being pushed gets a dithered interior inside a sunken frame. Only
  // a hot, enabled button gets a raised frame; any other button stays flat.
  if (checked && !down) Dither(s, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
  if (down || checked)
    Frame(s, r, shadow, light);
  else if (index == bar.hot && enabled)
    Frame(s, r, light, shadow);
  int shift = down || checked ? 1 : 0;
  // The picture is centred as a 16-pixel image: (23 - 16) / 2 = 3 and (22 - 16) / 2 = 3 pixels in.
  // It moves one more pixel right and down when sunken.
  int x = r.left + (BAR_BUTTON_WIDTH - 16) / 2 + shift;
  int y = r.top + (BAR_BUTTON_HEIGHT - 16) / 2 + shift;
  DrawListImage(s, bar.images, item.image, x, y, enabled ? ImageLook::Keyed : ImageLook::Embossed);
}

void PaintTitle(Canvas& canvas, Bar& bar, const Item& item, int index) {
  MenuItem* entry = TitleEntry(bar, item);
  if (entry == nullptr) return;
  // A title looks sunken while its popup is open, as well as while it is held.
  bool down = index == bar.openTitle || (index == bar.pressed && bar.pressedInside);
  RECT r = item.rect;
  if (down) Frame(canvas.surface, r, SysPixel(COLOR_BTNSHADOW), SysPixel(COLOR_BTNHIGHLIGHT));
  RECT text{r.left + BAR_TITLE_PADDING + (down ? 1 : 0), r.top + (down ? 1 : 0), r.right,
            r.bottom + (down ? 1 : 0)};
  // An inert entry is drawn embossed: the highlight text goes one pixel down and right, then the
  // shadow text goes on top at the normal place.
  if (IsInert(*entry)) {
    OffsetRect(&text, 1, 1);
    DrawLabel(canvas.dc, entry->text, text, GetSysColor(COLOR_BTNHIGHLIGHT));
    OffsetRect(&text, -1, -1);
    DrawLabel(canvas.dc, entry->text, text, GetSysColor(COLOR_BTNSHADOW));
  } else {
    DrawLabel(canvas.dc, entry->text, text, GetSysColor(COLOR_BTNTEXT));
  }
}

void Paint(HWND hwnd, Bar& bar) {
  Canvas canvas;
  BeginCanvas(&canvas, hwnd);
  for (size_t i = 0; i < bar.items.size(); ++i) {
    const Item& item = bar.items[i];
    if (Hidden(item)) continue;
    if (item.kind == Kind::Separator) {
      // The groove is two lines just left of the middle. For example, a rect from 10 to 16 gives
      // mid = 12, with shadow at 12 and highlight at 13.
      int mid = (item.rect.left + item.rect.right) / 2 - 1;
      VLine(canvas.surface, mid, item.rect.top + 1, item.rect.bottom - 1,
            SysPixel(COLOR_BTNSHADOW));
      VLine(canvas.surface, mid + 1, item.rect.top + 1, item.rect.bottom - 1,
            SysPixel(COLOR_BTNHIGHLIGHT));
    } else if (item.kind == Kind::Title) {
      PaintTitle(canvas, bar, item, static_cast<int>(i));
    } else {
      PaintButton(canvas.surface, bar, item, static_cast<int>(i));
    }
  }
  EndCanvas(&canvas, hwnd);
}

// ---- Input ----

// Hands a mouse message to the open popup menu, in its coordinates.
void ForwardToMenu(HWND hwnd, Bar& bar, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The point passes through screen coordinates to reach the menu window's client space. It is
  // then packed as two 16-bit words, the way mouse messages carry it.
  POINT pt = MousePoint(lParam);
  ClientToScreen(hwnd, &pt);
  ScreenToClient(bar.menuWindow, &pt);
  SendMessage(bar.menuWindow, msg, wParam,
              MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
}

void OnPress(HWND hwnd, Bar& bar, POINT pt) {
  RECT client{};
  GetClientRect(hwnd, &client);
  // A press outside the client area reaches here only while the hover capture is held, so it ends
  // the hover instead of pressing anything.
  if (!PtInRect(&client, pt)) {  // the end of a hover outside the bar
    CancelTip(hwnd, bar);
    DropHover(hwnd, bar);
    return;
  }
  int index = ItemAt(bar, pt);
  if (index < 0) return;
  Item& item = bar.items[static_cast<size_t>(index)];
  if (item.kind == Kind::Title) {
    MenuItem* entry = TitleEntry(bar, item);
    if (entry == nullptr || IsInert(*entry)) return;
    // A title with a popup opens its menu at once and is not tracked as a press. A title without a
    // popup falls through and is held like a button, firing its entry id on release.
    if (entry->popup != nullptr) {
      // Turns the item index into a title number, the numbering that BarOpenTitle and TitleItem
      // use.
      int title = 0;
      for (int i = 0; i < index; ++i)
        if (bar.items[static_cast<size_t>(i)].kind == Kind::Title) ++title;
      BarOpenTitle(hwnd, title, true, false);
      return;
    }
  }
  // The press takes over any hover capture, so hoverCapture is cleared. SetCapture keeps moves and
  // the release coming even after the stylus leaves the bar.
  bar.hoverCapture = false;
  bar.hot = -1;
  bar.pressed = index;
  bar.pressedInside = true;
  bar.pressShowedTip = false;
  SetCapture(hwnd);
  // Only buttons wait for a tip; a held title shows none.
  if (item.kind == Kind::Button) WaitForTip(hwnd, bar, index);
  InvalidateRect(hwnd, nullptr, FALSE);
}

void OnMove(HWND hwnd, Bar& bar, POINT pt, WPARAM keys) {
  if (bar.pressed >= 0) {
    // While a press is held, only crossings of the pressed item's edge matter. Leaving the item
    // drops its tip, and coming back restarts the delay.
    bool inside = ItemAt(bar, pt) == bar.pressed;
    if (inside == bar.pressedInside) return;
    bar.pressedInside = inside;
    InvalidateRect(hwnd, nullptr, FALSE);
    if (!inside)
      CancelTip(hwnd, bar);
    else if (bar.items[static_cast<size_t>(bar.pressed)].kind == Kind::Button)
      WaitForTip(hwnd, bar, bar.pressed);
    return;
  }
  if (keys & MK_LBUTTON) return;  // a drag that began elsewhere
  RECT client{};
  GetClientRect(hwnd, &client);
  int index = PtInRect(&client, pt) ? ItemAt(bar, pt) : -1;
  // Only buttons hover, so a pointer over a title counts as over nothing.
  if (index >= 0 && bar.items[static_cast<size_t>(index)].kind != Kind::Button) index = -1;
  if (index == bar.hot) return;
  // If a tip was already showing, moving to the next button shows that button's tip at once,
  // without a new delay.
  bool showing = bar.tip != nullptr;
  CancelTip(hwnd, bar);
  if (index < 0) {
    DropHover(hwnd, bar);
    return;
  }
  bar.hot = index;
  InvalidateRect(hwnd, nullptr, FALSE);
  if (!bar.hoverCapture) {  // the pointer's leaving the bar is only seen with the capture
    bar.hoverCapture = true;
    SetCapture(hwnd);
  }
  if (showing)
    ShowTipNow(hwnd, bar, index);
  else
    WaitForTip(hwnd, bar, index);
}

void OnRelease(HWND hwnd, Bar& bar, POINT pt) {
  if (bar.pressed < 0) return;
  int index = bar.pressed;
  Item& item = bar.items[static_cast<size_t>(index)];
  // An item fires only when the release is over the same item the press began on.
  bool fire = ItemAt(bar, pt) == index;
  int command = item.command;
  if (item.kind == Kind::Title) {
    MenuItem* entry = TitleEntry(bar, item);
    fire = fire && entry != nullptr && !IsInert(*entry);
    // A title sends its menu entry's id with lParam 0, as a menu choice does. A button sends its
    // own command with the bar's handle.
    command = entry != nullptr ? static_cast<int>(entry->id) : 0;
  } else {
    // A press that was held until its tip showed only asked what the button is, so its release
    // does nothing.
    fire = fire && (item.state & TBSTATE_ENABLED) && !bar.pressShowedTip;
    // The check state flips before the command is posted, so an owner that asks TB_ISBUTTONCHECKED
    // sees the new state.
    if (fire && (item.style & TBSTYLE_CHECK)) item.state ^= TBSTATE_CHECKED;
  }
  bar.pressed = -1;
  bar.pressedInside = false;
  bar.pressShowedTip = false;
  CancelTip(hwnd, bar);
  if (GetCapture() == hwnd) ReleaseCapture();
  InvalidateRect(hwnd, nullptr, FALSE);
  // The command is posted after all the press state is reset, so the owner acts only after this
  // press is over.
  if (fire)
    PostMessage(bar.notify, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0),
                item.kind == Kind::Title ? 0 : reinterpret_cast<LPARAM>(hwnd));
}

void OnTimer(HWND hwnd, Bar& bar) {
  // Killing the timer first makes each SetTimer yield a single tick.
  KillTimer(hwnd, TIP_TIMER);
  if (bar.tip != nullptr) {  // a hover tip has been shown long enough
    CancelTip(hwnd, bar);
    return;
  }
  int index = bar.tipFor;
  if (index < 0) return;
  // At the end of the delay, the tip shows only if its item is still held inside or still hovered.
  if ((index == bar.pressed && bar.pressedInside) || index == bar.hot) ShowTipNow(hwnd, bar, index);
}

// Forgets every press and hover. DeleteButton, BarOpenTitle and CommandBar_InsertMenubar also call
// it, because they change the items or the capture and item indices can go stale.
void OnCaptureLost(HWND hwnd, Bar& bar) {
  if (bar.pressed >= 0 || bar.hot >= 0) InvalidateRect(hwnd, nullptr, FALSE);
  bar.pressed = -1;
  bar.pressedInside = false;
  bar.pressShowedTip = false;
  bar.hot = -1;
  bar.hoverCapture = false;
  CancelTip(hwnd, bar);
}

// ---- Toolbar messages ----

LRESULT SetButtonState(HWND hwnd, Bar& bar, WPARAM command, BYTE bit, bool on) {
  int index = FindCommand(bar, command);
  if (index < 0) return FALSE;
  Item& item = bar.items[static_cast<size_t>(index)];
  BYTE before = item.state;
  item.state = static_cast<BYTE>(on ? item.state | bit : item.state & ~bit);
  // Disabling the button under a press makes it look raised. OnRelease also checks the enabled
  // bit, so that press cannot fire.
  if (bit == TBSTATE_ENABLED && !on && bar.pressed == index) bar.pressedInside = false;
  // A change of the hidden bit moves every item after the button, so the bar is laid out again.
  // This happens only when the state really changed.
  if (bit == TBSTATE_HIDDEN && before != item.state) Layout(hwnd, bar);
  InvalidateRect(hwnd, nullptr, FALSE);
  return TRUE;
}

LRESULT HasState(const Bar& bar, WPARAM command, BYTE bit) {
  int index = FindCommand(bar, command);
  // An unknown command answers FALSE, the same answer as a cleared bit.
  return index >= 0 && (bar.items[static_cast<size_t>(index)].state & bit) ? TRUE : FALSE;
}

LRESULT AddButtons(HWND hwnd, Bar& bar, WPARAM count, const TBBUTTON* buttons) {
  if (buttons == nullptr) return FALSE;
  for (WPARAM i = 0; i < count; ++i) {
    const TBBUTTON& b = buttons[i];
    Item item;
    // TBSTYLE_SEP alone picks a separator. Each new item goes at the end of the bar, after any
    // titles.
    item.kind = (b.fsStyle & TBSTYLE_SEP) ? Kind::Separator : Kind::Button;
    item.image = b.iBitmap;
    item.command = b.idCommand;
    item.state = b.fsState;
    item.style = b.fsStyle;
    item.data = b.dwData;
    item.string = b.iString;
    bar.items.push_back(item);
  }
  Layout(hwnd, bar);
  return TRUE;
}

LRESULT GetButton(const Bar& bar, WPARAM index, TBBUTTON* out) {
  if (out == nullptr || index >= bar.items.size()) return FALSE;
  const Item& item = bar.items[index];
  *out = TBBUTTON{item.image, item.command, item.state, item.style, {0, 0}, item.data, item.string};
  return TRUE;
}

LRESULT DeleteButton(HWND hwnd, Bar& bar, WPARAM index) {
  // Titles cannot be deleted one at a time; CommandBar_InsertMenubar replaces them as a whole.
  if (index >= bar.items.size() || bar.items[index].kind == Kind::Title) return FALSE;
  CancelTip(hwnd, bar);
  if (GetCapture() == hwnd) ReleaseCapture();
  // The press and hover are dropped before the erase, because their indices would shift.
  OnCaptureLost(hwnd, bar);
  bar.items.erase(bar.items.begin() + static_cast<std::ptrdiff_t>(index));
  Layout(hwnd, bar);
  return TRUE;
}

LRESULT ToolbarMessage(HWND hwnd, Bar& bar, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case TB_ENABLEBUTTON:
      return SetButtonState(hwnd, bar, wParam, TBSTATE_ENABLED, lParam != 0);
    case TB_CHECKBUTTON:
      return SetButtonState(hwnd, bar, wParam, TBSTATE_CHECKED, lParam != 0);
    case TB_PRESSBUTTON:
      return SetButtonState(hwnd, bar, wParam, TBSTATE_PRESSED, lParam != 0);
    case TB_HIDEBUTTON:
      return SetButtonState(hwnd, bar, wParam, TBSTATE_HIDDEN, lParam != 0);
    case TB_ISBUTTONENABLED:
      return HasState(bar, wParam, TBSTATE_ENABLED);
    case TB_ISBUTTONCHECKED:
      return HasState(bar, wParam, TBSTATE_CHECKED);
    case TB_ISBUTTONPRESSED:
      return HasState(bar, wParam, TBSTATE_PRESSED);
    case TB_SETSTATE: {
      int index = FindCommand(bar, wParam);
      if (index < 0) return FALSE;
      // The whole state byte is replaced. Relayout follows because the hidden bit may have
      // changed.
      bar.items[static_cast<size_t>(index)].state = static_cast<BYTE>(lParam);
      Layout(hwnd, bar);
      return TRUE;
    }
    case TB_GETSTATE: {
      int index = FindCommand(bar, wParam);
      // Answers -1 for an unknown command.
      return index < 0 ? -1 : bar.items[static_cast<size_t>(index)].state;
    }
    case TB_ADDBUTTONS:
      return AddButtons(hwnd, bar, wParam, reinterpret_cast<const TBBUTTON*>(lParam));
    case TB_DELETEBUTTON:
      return DeleteButton(hwnd, bar, wParam);
    case TB_GETBUTTON:
      return GetButton(bar, wParam, reinterpret_cast<TBBUTTON*>(lParam));
    case TB_BUTTONCOUNT:
      return static_cast<LRESULT>(bar.items.size());
    case TB_COMMANDTOINDEX:
      return FindCommand(bar, wParam);
    case TB_GETITEMRECT: {
      RECT* out = reinterpret_cast<RECT*>(lParam);
      if (out == nullptr || wParam >= bar.items.size()) return FALSE;
      *out = bar.items[wParam].rect;
      return TRUE;
    }
    case TB_BUTTONSTRUCTSIZE:
      // Accepted and ignored, since the bar takes TBBUTTON as it is.
      return 0;
    case TB_SETTOOLTIPS: {
      const LPCWSTR* strings = reinterpret_cast<const LPCWSTR*>(lParam);
      // Only the pointers are copied; the strings are read when a tip shows. A null array leaves
      // an empty list.
      bar.tips.assign(strings, strings != nullptr ? strings + wParam : strings);
      return TRUE;
    }
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// Alt with a character: opens the menu whose title marks it. True when one opened.
bool OpenByMnemonic(HWND hwnd, char16_t ch) {
  int title = BarTitleOfMnemonic(hwnd, ch);
  if (title < 0) return false;
  BarOpenTitle(hwnd, title, false, true);
  return true;
}

}  // namespace

LRESULT BarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) {
    // Messages that arrive before WM_CREATE, or after WM_DESTROY, have no entry and go to
    // DefWindowProc.
    Bars()[hwnd] = Bar{};
    return 0;
  }
  Bar* bar = BarOf(hwnd);
  if (bar == nullptr) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_DESTROY:
      CancelTip(hwnd, *bar);
      // Any open popup is closed before the menu it shows is destroyed. The menu and the image
      // list belong to the bar.
      if (bar->menuWindow != nullptr) CloseMenuWindow(bar->menuWindow);
      DestroyMenu(bar->menu);
      ImageList_Destroy(bar->images);
      Bars().erase(hwnd);
      return 0;
    case WM_SIZE:
      Layout(hwnd, *bar);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(hwnd, *bar);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      // While a popup is open, every mouse message goes to the menu window. A double-click is
      // treated as a plain press.
      if (bar->menuWindow != nullptr) {
        ForwardToMenu(hwnd, *bar, msg, wParam, lParam);
      } else if (msg == WM_MOUSEMOVE) {
        OnMove(hwnd, *bar, MousePoint(lParam), wParam);
      } else if (msg == WM_LBUTTONUP) {
        OnRelease(hwnd, *bar, MousePoint(lParam));
      } else {
        OnPress(hwnd, *bar, MousePoint(lParam));
      }
      return 0;
    case WM_TIMER:
      if (wParam == TIP_TIMER) OnTimer(hwnd, *bar);
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != hwnd) OnCaptureLost(hwnd, *bar);
      return 0;
    case WM_SYSCOMMAND:
      // The character arrives in lParam. The reply is 1 when a menu opened and 0 otherwise.
      return (wParam & 0xFFF0) == SC_KEYMENU && OpenByMnemonic(hwnd, static_cast<char16_t>(lParam));
    default:
      return ToolbarMessage(hwnd, *bar, msg, wParam, lParam);
  }
}

HWND CreateCommandBar(HWND bands, UINT id, HWND notify) {
  // The bar is created with zero size; the bands' layout sizes and places it. notify is where its
  // commands go.
  HWND hwnd = CreateWindowEx(0, BAR_CLASS, u"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, bands,
                             reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
  if (Bar* bar = BarOf(hwnd)) bar->notify = notify;
  return hwnd;
}

int BarTitleCount(HWND hwnd) {
  Bar* bar = BarOf(hwnd);
  if (bar == nullptr) return 0;
  return static_cast<int>(std::count_if(bar->items.begin(), bar->items.end(),
                                        [](const Item& i) { return i.kind == Kind::Title; }));
}

// The item index of the title-th title, or −1.
static int TitleItem(const Bar& bar, int title) {
  for (size_t i = 0; i < bar.items.size(); ++i)
    if (bar.items[i].kind == Kind::Title && title-- == 0) return static_cast<int>(i);
  return -1;
}

bool BarTitleRect(HWND hwnd, int title, RECT* screen) {
  Bar* bar = BarOf(hwnd);
  int index = bar != nullptr ? TitleItem(*bar, title) : -1;
  if (index < 0) return false;
  RECT r = bar->items[static_cast<size_t>(index)].rect;
  // Both corners are converted separately, giving the title's rect on the screen.
  POINT topLeft{r.left, r.top}, bottomRight{r.right, r.bottom};
  ClientToScreen(hwnd, &topLeft);
  ClientToScreen(hwnd, &bottomRight);
  *screen = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  return true;
}

int BarTitleAt(HWND hwnd, POINT screen) {
  Bar* bar = BarOf(hwnd);
  if (bar == nullptr) return -1;
  ScreenToClient(hwnd, &screen);
  int index = ItemAt(*bar, screen);
  if (index < 0 || bar->items[static_cast<size_t>(index)].kind != Kind::Title) return -1;
  int title = 0;
  for (int i = 0; i < index; ++i)
    if (bar->items[static_cast<size_t>(i)].kind == Kind::Title) ++title;
  return title;
}

// Hidden and inert titles are still counted, so the returned number matches the numbering
// TitleItem uses.
int BarTitleOfMnemonic(HWND hwnd, char16_t ch) {
  Bar* bar = BarOf(hwnd);
  if (bar == nullptr) return -1;
  int title = 0;
  for (const Item& item : bar->items) {
    if (item.kind != Kind::Title) continue;
    MenuItem* entry = TitleEntry(*bar, item);
    if (!Hidden(item) && entry != nullptr && entry->popup != nullptr && !IsInert(*entry) &&
        IsMnemonic(entry->text, ch))
      return title;
    ++title;
  }
  return -1;
}

void BarOpenTitle(HWND hwnd, int title, bool buttonDown, bool byKeys) {
  Bar* bar = BarOf(hwnd);
  int index = bar != nullptr ? TitleItem(*bar, title) : -1;
  if (index < 0) return;
  MenuItem* entry = TitleEntry(*bar, bar->items[static_cast<size_t>(index)]);
  if (entry == nullptr || entry->popup == nullptr || IsInert(*entry)) return;
  // The open popup, the press, the hover and the capture are all dropped before the new menu
  // window takes over input.
  if (bar->menuWindow != nullptr) CloseMenuWindow(bar->menuWindow);
  OnCaptureLost(hwnd, *bar);
  if (GetCapture() == hwnd) ReleaseCapture();
  RECT anchor{};
  BarTitleRect(hwnd, title, &anchor);
  RECT window{};
  GetWindowRect(hwnd, &window);
  anchor.bottom = window.bottom + 1;  // below the band's lower edge
  bar->openTitle = index;
  InvalidateRect(hwnd, nullptr, FALSE);
  // The sunken title is painted now, before the menu window opens.
  UpdateWindow(hwnd);
  bar->menuWindow = OpenMenuWindow(hwnd, entry->popup, anchor, bar->notify, buttonDown, byKeys);
  // If no window opened, the open-title state is cleared just as when a menu closes.
  if (bar->menuWindow == nullptr) BarMenuClosed(hwnd);
}

// Marks the bar as having no open popup and repaints so the title rises again. BarOpenTitle also
// calls it when a menu fails to open.
void BarMenuClosed(HWND hwnd) {
  Bar* bar = BarOf(hwnd);
  if (bar == nullptr) return;
  bar->menuWindow = nullptr;
  bar->openTitle = -1;
  InvalidateRect(hwnd, nullptr, FALSE);
}

BOOL CommandBar_InsertMenubar(HWND hwnd, HINSTANCE instance, WORD menuId, WORD position) {
  Bar* bar = BarOf(hwnd);
  if (bar == nullptr) return FALSE;
  HMENU menu = LoadMenu(instance, MAKEINTRESOURCE(menuId));
  // The new menu is loaded before anything is changed, so a failed load leaves the old titles and
  // menu in place.
  if (menu == nullptr) return FALSE;
  if (bar->menuWindow != nullptr) CloseMenuWindow(bar->menuWindow);
  std::erase_if(bar->items, [](const Item& i) { return i.kind == Kind::Title; });
  DestroyMenu(bar->menu);
  bar->menu = menu;
  std::vector<Item> titles;
  // One title is made per top-level menu entry, each remembering its position.
  for (int entry = 0; entry < GetMenuItemCount(menu); ++entry) {
    Item item;
    item.kind = Kind::Title;
    item.entry = entry;
    titles.push_back(item);
  }
  // The titles go in as one block at the given position, clamped to the item count. For example,
  // with 3 buttons and position 10, the titles go in at 3.
  size_t at = std::min<size_t>(position, bar->items.size());
  bar->items.insert(bar->items.begin() + static_cast<std::ptrdiff_t>(at), titles.begin(),
                    titles.end());
  OnCaptureLost(hwnd, *bar);
  Layout(hwnd, *bar);
  return TRUE;
}

HMENU BarMenu(HWND hwnd) {
  Bar* bar = BarOf(hwnd);
  return bar != nullptr ? bar->menu : nullptr;
}

// The menu stays owned by the bar, which destroys it on WM_DESTROY.
HMENU CommandBar_GetMenu(HWND hwnd, WORD) {
  Bar* bar = BarOf(hwnd);
  return bar != nullptr ? bar->menu : nullptr;
}

int CommandBar_AddBitmap(HWND hwnd, HINSTANCE instance, int bitmapId, int count, int cx, int cy) {
  Bar* bar = BarOf(hwnd);
  if (bar == nullptr) return -1;
  // The image list is created on the first call with that call's sizes; later calls' cx, cy and
  // count do not change it.
  if (bar->images == nullptr) bar->images = ImageList_Create(cx, cy, ILC_COLOR, count, 4);
  HBITMAP bitmap = LoadBitmap(instance, MAKEINTRESOURCE(bitmapId));
  if (bitmap == nullptr) return -1;
  int first = ImageList_Add(bar->images, bitmap, nullptr);
  DeleteObject(bitmap);
  InvalidateRect(hwnd, nullptr, FALSE);
  // The result is the index of the first picture added from this bitmap.
  return first;
}
