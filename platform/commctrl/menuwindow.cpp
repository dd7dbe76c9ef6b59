// The popup menu window of a menu bar title. It holds the capture while open: it follows
// the stylus and highlights the item under it, chooses an item when the stylus is lifted
// over it, moves to another title the stylus passes over, and closes on a tap outside.
#include <algorithm>
#include <unordered_map>

#include "platform/commctrl/internal.h"
#include "platform/gdi.h"

namespace {

constexpr int MENU_BORDER = 3;         // the raised edge and one pixel of face
constexpr int MENU_CHECK_COLUMN = 18;  // room for the check mark before the text
constexpr int MENU_RIGHT_PADDING = 18;
constexpr int MENU_SEPARATOR_HEIGHT = 8;
constexpr int MENU_MIN_ITEM_HEIGHT = 18;

struct MenuWindow {
  HWND bar = nullptr;
  HMENU menu = nullptr;
  HWND notify = nullptr;
  int title = -1;  // the bar's title this menu belongs to
  bool buttonDown = false;
  int hot = -1;
  std::vector<RECT> rects;  // one per item, client coordinates
  HWND previousFocus = nullptr;
  bool closing = false;
};

std::unordered_map<HWND, MenuWindow>& Windows() {
  static std::unordered_map<HWND, MenuWindow> windows;
  return windows;
}

MenuWindow* StateOf(HWND hwnd) {
  auto it = Windows().find(hwnd);
  return it != Windows().end() ? &it->second : nullptr;
}

const char* const CHECK_MARK[] = {
    "      #", "     ##", "#   ###", "## ### ", "#####  ", " ###   ", "  #    ",
};

// The text before a tab, and the part after it (shown right-aligned).
void SplitTab(const std::u16string& text, std::u16string* label, std::u16string* right) {
  size_t tab = text.find(u'\t');
  *label = text.substr(0, tab);
  *right = tab == std::u16string::npos ? std::u16string() : text.substr(tab + 1);
}

// Item rectangles and the window size for a menu.
SIZE Measure(HWND owner, Menu& menu, std::vector<RECT>* rects) {
  HDC dc = GetDC(owner);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  int itemHeight = std::max<int>(MENU_MIN_ITEM_HEIGHT, tm.tmHeight + 5);
  int textWidth = 0;
  for (const MenuItem& item : menu.items) {
    std::u16string label, right;
    SplitTab(item.text, &label, &right);
    int width = LabelSize(dc, label).cx;
    if (!right.empty()) width += MENU_RIGHT_PADDING + LabelSize(dc, right).cx;
    textWidth = std::max(textWidth, width);
  }
  SelectObject(dc, old);
  ReleaseDC(owner, dc);
  int width = 2 * MENU_BORDER + MENU_CHECK_COLUMN + textWidth + MENU_RIGHT_PADDING;
  int y = MENU_BORDER;
  rects->clear();
  for (const MenuItem& item : menu.items) {
    int height = (item.flags & MF_SEPARATOR) ? MENU_SEPARATOR_HEIGHT : itemHeight;
    rects->push_back({MENU_BORDER, y, width - MENU_BORDER, y + height});
    y += height;
  }
  return {width, y + MENU_BORDER};
}

int ItemAt(const MenuWindow& w, POINT pt) {
  for (size_t i = 0; i < w.rects.size(); ++i)
    if (PtInRect(&w.rects[i], pt)) return static_cast<int>(i);
  return -1;
}

void SetHot(HWND hwnd, MenuWindow& w, int hot) {
  Menu* menu = MenuFromHandle(w.menu);
  if (hot >= 0 && (menu == nullptr || (menu->items[static_cast<size_t>(hot)].flags & MF_SEPARATOR)))
    hot = -1;
  if (hot == w.hot) return;
  w.hot = hot;
  InvalidateRect(hwnd, nullptr, FALSE);
}

void Close(HWND hwnd) {
  MenuWindow* w = StateOf(hwnd);
  if (w == nullptr || w->closing) return;
  w->closing = true;
  if (GetCapture() == hwnd) ReleaseCapture();
  if (GetFocus() == hwnd && w->previousFocus != nullptr && IsWindow(w->previousFocus))
    SetFocus(w->previousFocus);
  DestroyWindow(hwnd);
}

// Closes the menu and sends the item's command, if it has one that may be chosen.
void Choose(HWND hwnd, MenuWindow& w, int index) {
  Menu* menu = MenuFromHandle(w.menu);
  if (menu == nullptr || index < 0) return;
  const MenuItem& item = menu->items[static_cast<size_t>(index)];
  if (IsInert(item) || item.popup != nullptr) return;
  HWND notify = w.notify;
  WORD command = static_cast<WORD>(item.id);
  Close(hwnd);
  PostMessage(notify, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void PaintItem(Canvas& canvas, const MenuItem& item, RECT r, bool hot) {
  Surface& s = canvas.surface;
  if (item.flags & MF_SEPARATOR) {
    int mid = (r.top + r.bottom) / 2 - 1;
    HLine(s, r.left + 1, r.right - 1, mid, SysPixel(COLOR_BTNSHADOW));
    HLine(s, r.left + 1, r.right - 1, mid + 1, SysPixel(COLOR_BTNHIGHLIGHT));
    return;
  }
  bool inert = IsInert(item);
  if (hot) FillPixels(s, r, SysPixel(COLOR_HIGHLIGHT));
  COLORREF color =
      hot ? GetSysColor(inert ? COLOR_GRAYTEXT : COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_MENUTEXT);
  if (item.flags & MF_CHECKED)
    Glyph(s, r.left + 6, (r.top + r.bottom) / 2 - 3, CHECK_MARK, 7, ColorToPixel(color));
  std::u16string label, right;
  SplitTab(item.text, &label, &right);
  RECT text{r.left + MENU_CHECK_COLUMN, r.top, r.right, r.bottom};
  auto draw = [&](RECT at, COLORREF c) {
    DrawLabel(canvas.dc, label, at, c);
    if (right.empty()) return;
    at.left = at.right - MENU_RIGHT_PADDING / 2 - LabelSize(canvas.dc, right).cx;
    DrawLabel(canvas.dc, right, at, c);
  };
  if (inert && !hot) {  // the classic engraved text of a greyed item
    draw({text.left + 1, text.top + 1, text.right + 1, text.bottom + 1},
         GetSysColor(COLOR_BTNHIGHLIGHT));
    draw(text, GetSysColor(COLOR_BTNSHADOW));
  } else {
    draw(text, color);
  }
}

void Paint(HWND hwnd, MenuWindow& w) {
  Canvas canvas;
  BeginCanvas(&canvas, hwnd);
  Surface& s = canvas.surface;
  Frame(s, {0, 0, s.width, s.height}, SysPixel(COLOR_3DLIGHT), SysPixel(COLOR_3DDKSHADOW));
  Frame(s, {1, 1, s.width - 1, s.height - 1}, SysPixel(COLOR_BTNHIGHLIGHT),
        SysPixel(COLOR_BTNSHADOW));
  if (Menu* menu = MenuFromHandle(w.menu)) {
    for (size_t i = 0; i < menu->items.size() && i < w.rects.size(); ++i)
      PaintItem(canvas, menu->items[i], w.rects[i], static_cast<int>(i) == w.hot);
  }
  EndCanvas(&canvas, hwnd);
}

// A stylus outside the menu: over another title it moves there. Returns true when this
// window has gone.
bool OverOtherTitle(HWND hwnd, MenuWindow& w, POINT pt, bool buttonDown) {
  POINT screen = pt;
  ClientToScreen(hwnd, &screen);
  int title = BarTitleAt(w.bar, screen);
  if (title < 0 || title == w.title) return false;
  BarOpenTitle(w.bar, title, buttonDown, false);
  return true;
}

bool OverOwnTitle(HWND hwnd, const MenuWindow& w, POINT pt) {
  ClientToScreen(hwnd, &pt);
  return BarTitleAt(w.bar, pt) == w.title;
}

bool Inside(HWND hwnd, POINT pt) {
  RECT client{};
  GetClientRect(hwnd, &client);
  return PtInRect(&client, pt) != 0;
}

void OnMove(HWND hwnd, MenuWindow& w, POINT pt) {
  if (Inside(hwnd, pt)) {
    SetHot(hwnd, w, ItemAt(w, pt));
    return;
  }
  if (OverOtherTitle(hwnd, w, pt, w.buttonDown)) return;
  SetHot(hwnd, w, -1);
}

void OnPress(HWND hwnd, MenuWindow& w, POINT pt) {
  w.buttonDown = true;
  if (Inside(hwnd, pt)) {
    SetHot(hwnd, w, ItemAt(w, pt));
    return;
  }
  if (OverOtherTitle(hwnd, w, pt, true)) return;
  Close(hwnd);  // a tap outside, or on this menu's own title, closes it
}

void OnRelease(HWND hwnd, MenuWindow& w, POINT pt) {
  w.buttonDown = false;
  if (Inside(hwnd, pt)) {
    Choose(hwnd, w, ItemAt(w, pt));
    return;
  }
  // Lifted on its own title: the title was tapped, and the menu stays open.
  if (!OverOwnTitle(hwnd, w, pt)) Close(hwnd);
}

void MoveHot(HWND hwnd, MenuWindow& w, int step) {
  Menu* menu = MenuFromHandle(w.menu);
  if (menu == nullptr || menu->items.empty()) return;
  int count = static_cast<int>(menu->items.size());
  int at = w.hot < 0 ? (step > 0 ? -1 : count) : w.hot;
  for (int n = 0; n < count; ++n) {
    at = (at + step + count) % count;
    if (!(menu->items[static_cast<size_t>(at)].flags & MF_SEPARATOR)) break;
  }
  SetHot(hwnd, w, at);
}

void OnKey(HWND hwnd, MenuWindow& w, WPARAM key) {
  int titles = BarTitleCount(w.bar);
  switch (key) {
    case VK_ESCAPE:
      Close(hwnd);
      break;
    case VK_UP:
      MoveHot(hwnd, w, -1);
      break;
    case VK_DOWN:
      MoveHot(hwnd, w, 1);
      break;
    case VK_RETURN:
      Choose(hwnd, w, w.hot);
      break;
    case VK_LEFT:
    case VK_RIGHT:
      if (titles > 1)
        BarOpenTitle(w.bar, (w.title + (key == VK_LEFT ? titles - 1 : 1)) % titles, false, true);
      break;
    default:
      break;
  }
}

// A letter typed in the menu: the one item it marks is chosen; when several items share
// it, the highlight moves to the next of them. With Alt, a letter that marks another title
// of the bar opens that title's menu instead.
void OnLetter(HWND hwnd, MenuWindow& w, char16_t ch, bool alt) {
  if (alt) {
    int title = BarTitleOfMnemonic(w.bar, ch);
    if (title == w.title) return;
    if (title >= 0) {
      BarOpenTitle(w.bar, title, false, true);
      return;
    }
  }
  Menu* menu = MenuFromHandle(w.menu);
  if (menu == nullptr) return;
  std::vector<int> marked;
  for (size_t i = 0; i < menu->items.size(); ++i)
    if (!(menu->items[i].flags & MF_SEPARATOR) && IsMnemonic(menu->items[i].text, ch))
      marked.push_back(static_cast<int>(i));
  if (marked.size() == 1) {
    SetHot(hwnd, w, marked[0]);
    Choose(hwnd, w, marked[0]);  // a greyed item stays highlighted, and nothing is sent
    return;
  }
  for (int i : marked)
    if (i > w.hot) {
      SetHot(hwnd, w, i);
      return;
    }
  if (!marked.empty()) SetHot(hwnd, w, marked[0]);
}

}  // namespace

LRESULT MenuWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MenuWindow* w = StateOf(hwnd);
  if (w == nullptr) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_DESTROY: {
      HWND bar = w->bar;
      Windows().erase(hwnd);
      BarMenuClosed(bar);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(hwnd, *w);
      return 0;
    case WM_MOUSEMOVE:
      OnMove(hwnd, *w, MousePoint(lParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnPress(hwnd, *w, MousePoint(lParam));
      return 0;
    case WM_LBUTTONUP:
      OnRelease(hwnd, *w, MousePoint(lParam));
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:  // the keys work as well while Alt is still held
      OnKey(hwnd, *w, wParam);
      return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
      OnLetter(hwnd, *w, static_cast<char16_t>(wParam), msg == WM_SYSCHAR);
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != hwnd) Close(hwnd);
      return 0;
    case WM_KILLFOCUS:  // the keys went elsewhere: another window or program comes first
      Close(hwnd);
      return 0;
    case WM_DISPLAYCHANGE:  // the bar below it moves: the menu would float in the wrong place
      Close(hwnd);
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

HWND OpenMenuWindow(HWND bar, HMENU popup, const RECT& anchor, HWND notify, bool buttonDown,
                    bool byKeys) {
  Menu* menu = MenuFromHandle(popup);
  if (menu == nullptr || menu->items.empty()) return nullptr;
  RegisterControlClasses();
  MenuWindow state;
  state.bar = bar;
  state.menu = popup;
  state.notify = notify;
  state.buttonDown = buttonDown;
  state.title = BarTitleAt(bar, {(anchor.left + anchor.right) / 2, anchor.top + 1});
  SIZE size = Measure(bar, *menu, &state.rects);
  int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  int x = std::max(0, std::min<int>(anchor.left, screenWidth - size.cx));
  int y = anchor.bottom;
  if (y + size.cy > screenHeight) y = std::max(0, screenHeight - static_cast<int>(size.cy));
  HWND hwnd = CreateWindowEx(WS_EX_TOPMOST, MENU_CLASS, u"", WS_POPUP, x, y, size.cx, size.cy,
                             notify, nullptr, nullptr, nullptr);
  if (hwnd == nullptr) return nullptr;
  state.previousFocus = GetFocus();
  Windows()[hwnd] = state;
  if (byKeys) MoveHot(hwnd, Windows()[hwnd], 1);  // the keys need a highlighted item to act on
  ShowWindow(hwnd, SW_SHOWNA);
  SetCapture(hwnd);
  SetFocus(hwnd);
  return hwnd;
}

void CloseMenuWindow(HWND hwnd) {
  Close(hwnd);
}

bool OpenMenuItemRect(HMENU menu, UINT position, RECT* screen) {
  for (auto& [hwnd, w] : Windows()) {
    if (w.menu != menu || w.closing || position >= w.rects.size()) continue;
    RECT r = w.rects[position];
    POINT topLeft{r.left, r.top}, bottomRight{r.right, r.bottom};
    ClientToScreen(hwnd, &topLeft);
    ClientToScreen(hwnd, &bottomRight);
    *screen = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    return true;
  }
  return false;
}

BOOL GetMenuItemRect(HWND window, HMENU menu, UINT position, RECT* rect) {
  if (rect == nullptr || MenuFromHandle(menu) == nullptr) return FALSE;
  if (window != nullptr && BarMenu(window) == menu)
    return BarTitleRect(window, static_cast<int>(position), rect) ? TRUE : FALSE;
  return OpenMenuItemRect(menu, position, rect) ? TRUE : FALSE;
}
