// The "Edit" class: a one-line edit with a caret, a selection, horizontal scrolling and a
// limit on what may be typed. The text itself is the window's text.
#include <algorithm>
#include <cwctype>
#include <memory>
#include <unordered_map>

#include "platform/host.h"
#include "platform/ui/internal.h"
#include "platform/ui/look.h"
#include "platform/utf.h"

namespace {

struct EditState {
  HFONT font = nullptr;
  int limit = EDIT_DEFAULT_LIMIT;
  int anchor = 0;  // the fixed end of the selection
  int caret = 0;   // the moving end, where the caret is
  int scroll = 0;  // pixels of text hidden at the left
  bool focused = false;
  bool caretOn = false;
  bool tracking = false;
  bool modified = false;
  // The first half of a character typed as a surrogate pair, held until its second half
  // comes so that the two go in, or are refused at the limit, as one.
  char16_t pendingHigh = 0;
};

std::unordered_map<HWND, std::unique_ptr<EditState>> edits;
// The edit whose place the host was told last for its keyboard; null when it was last told
// that no edit has the focus (or nothing yet).
HWND textInputEdit = nullptr;
RECT textInputPlace{};  // the place the host was told last

constexpr UINT_PTR CARET_TIMER = 0xCA7E;
constexpr UINT CARET_BLINK_MS = 500;
// Between the frame (the window manager draws it) and the text and caret: two pixels at
// the sides, so that neither touches the frame, and one above and below the line.
constexpr int TEXT_MARGIN_X = 2;
constexpr int TEXT_MARGIN_Y = 1;
constexpr int NO_LIMIT = 0x7FFFFFFE;

EditState* Get(HWND hwnd) {
  auto it = edits.find(hwnd);
  return it == edits.end() ? nullptr : it->second.get();
}

DWORD StyleOf(HWND hwnd) {
  return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}

// The text as shown: a password shows stars.
std::u16string Shown(HWND hwnd, const std::u16string& text) {
  if (StyleOf(hwnd) & ES_PASSWORD) return std::u16string(text.size(), u'*');
  return text;
}

// The x of every position 0..n from the left end of the text.
std::vector<int> Positions(HDC hdc, const std::u16string& s) {
  std::vector<int> xs(s.size() + 1, 0);
  for (size_t i = 1; i <= s.size(); ++i) {
    SIZE size{0, 0};
    GetTextExtentPoint32(hdc, s.c_str(), static_cast<int>(i), &size);
    xs[i] = size.cx;
  }
  return xs;
}

// Everything measuring needs: the shown text, its positions and the text area.
struct Measure {
  std::u16string text;
  std::vector<int> xs;
  RECT area{};  // client coordinates
  int lineHeight = 0;
};

Measure MeasureEdit(HWND hwnd, const EditState* e) {
  Measure m;
  m.text = ui::WindowText(hwnd);
  HDC hdc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(hdc, ui::ControlFont(e->font));
  m.xs = Positions(hdc, Shown(hwnd, m.text));
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  m.lineHeight = tm.tmHeight;
  SelectObject(hdc, old);
  ReleaseDC(hwnd, hdc);
  GetClientRect(hwnd, &m.area);
  InflateRect(&m.area, -TEXT_MARGIN_X, -TEXT_MARGIN_Y);
  if (m.area.right < m.area.left) m.area.right = m.area.left;
  return m;
}

void Clamp(EditState* e, int n) {
  e->anchor = std::clamp(e->anchor, 0, n);
  e->caret = std::clamp(e->caret, 0, n);
}

// Keeps the caret inside the text area, scrolling by a quarter of it at a time.
void ScrollToCaret(HWND hwnd, EditState* e, const Measure& m) {
  if (!(StyleOf(hwnd) & ES_AUTOHSCROLL)) {
    e->scroll = 0;
    return;
  }
  int width = m.area.right - m.area.left;
  int x = m.xs[static_cast<size_t>(e->caret)];
  // Past the end of the text there is never more than that quarter to see.
  int most = std::max(0, m.xs.back() - width + 1 + width / 4);
  if (x - e->scroll >= width) e->scroll = x - width + 1 + width / 4;
  if (x < e->scroll) e->scroll = std::max(0, x - width / 4);
  e->scroll = std::clamp(e->scroll, 0, most);
}

void Refresh(HWND hwnd, EditState* e) {
  Measure m = MeasureEdit(hwnd, e);
  Clamp(e, static_cast<int>(m.text.size()));
  ScrollToCaret(hwnd, e, m);
  if (e->focused) {
    e->caretOn = true;
    SetTimer(hwnd, CARET_TIMER, CARET_BLINK_MS, nullptr);
  }
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Whether pos lies between the two halves of a surrogate pair, where no caret may stand.
bool InsidePair(const std::u16string& s, size_t pos) {
  return pos > 0 && pos < s.size() && IsHighSurrogate(s[pos - 1]) && IsLowSurrogate(s[pos]);
}

int PositionAt(HWND hwnd, const EditState* e, int x) {
  Measure m = MeasureEdit(hwnd, e);
  int tx = x - m.area.left + e->scroll;
  int best = 0;
  for (size_t i = 0; i < m.xs.size(); ++i)
    if (!InsidePair(m.text, i) &&
        std::abs(m.xs[i] - tx) < std::abs(m.xs[static_cast<size_t>(best)] - tx))
      best = static_cast<int>(i);
  return best;
}

int Previous(const std::u16string& s, int pos) {
  if (pos <= 0) return 0;
  --pos;
  if (pos > 0 && IsLowSurrogate(s[static_cast<size_t>(pos)])) --pos;
  return pos;
}

int Next(const std::u16string& s, int pos) {
  int n = static_cast<int>(s.size());
  if (pos >= n) return n;
  ++pos;
  if (pos < n && IsLowSurrogate(s[static_cast<size_t>(pos)])) ++pos;
  return pos;
}

void StoreText(HWND hwnd, const std::u16string& text) {
  DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Replaces the selection with `insert`, as much of it as the limit allows (all or nothing
// for typing), cut between whole characters. False when nothing could be put in.
bool Replace(HWND hwnd, EditState* e, std::u16string insert, bool typed) {
  std::u16string text = ui::WindowText(hwnd);
  int n = static_cast<int>(text.size());
  Clamp(e, n);
  int lo = std::min(e->anchor, e->caret), hi = std::max(e->anchor, e->caret);
  DWORD style = StyleOf(hwnd);
  if (style & ES_UPPERCASE)
    for (char16_t& c : insert) c = static_cast<char16_t>(std::towupper(c));
  if (style & ES_LOWERCASE)
    for (char16_t& c : insert) c = static_cast<char16_t>(std::towlower(c));
  long long room = static_cast<long long>(e->limit) - (n - (hi - lo));
  // Taking text away always goes, also from a text set longer than the limit.
  if (!insert.empty() && static_cast<long long>(insert.size()) > room) {
    size_t keep = typed || room <= 0 ? 0 : WholeUnits(insert, static_cast<size_t>(room));
    if (keep == 0) {
      ui::NotifyParent(hwnd, EN_MAXTEXT);
      return false;
    }
    insert.resize(keep);
  }
  std::u16string next =
      text.substr(0, static_cast<size_t>(lo)) + insert + text.substr(static_cast<size_t>(hi));
  if (typed && !(style & ES_AUTOHSCROLL)) {
    Measure m = MeasureEdit(hwnd, e);
    HDC hdc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(hdc, ui::ControlFont(e->font));
    std::u16string shown = Shown(hwnd, next);
    SIZE size{0, 0};
    GetTextExtentPoint32(hdc, shown.c_str(), static_cast<int>(shown.size()), &size);
    SelectObject(hdc, old);
    ReleaseDC(hwnd, hdc);
    if (size.cx > m.area.right - m.area.left) {
      ui::NotifyParent(hwnd, EN_MAXTEXT);
      return false;
    }
  }
  StoreText(hwnd, next);
  e->anchor = e->caret = lo + static_cast<int>(insert.size());
  e->modified = true;
  Refresh(hwnd, e);
  ui::NotifyParent(hwnd, EN_CHANGE);
  return true;
}

// A character beyond the BMP comes as two WM_CHAR, its high surrogate first: the high one
// waits for the low one, a half without its other half is dropped.
void OnChar(HWND hwnd, EditState* e, WPARAM c) {
  char16_t high = e->pendingHigh;
  e->pendingHigh = 0;
  if (c < 0x20 || c == 0x7F || c > 0xFFFF) return;
  DWORD style = StyleOf(hwnd);
  if (style & ES_READONLY) return;
  if ((style & ES_NUMBER) && (c < u'0' || c > u'9')) return;
  char16_t unit = static_cast<char16_t>(c);
  if (IsHighSurrogate(unit)) {
    e->pendingHigh = unit;
    return;
  }
  if (IsLowSurrogate(unit)) {
    if (high != 0) Replace(hwnd, e, std::u16string{high, unit}, true);
    return;
  }
  Replace(hwnd, e, std::u16string(1, unit), true);
}

// Backspace and Delete take the selection, or one character before or after the caret.
void Erase(HWND hwnd, EditState* e, bool forward) {
  if (StyleOf(hwnd) & ES_READONLY) return;
  std::u16string text = ui::WindowText(hwnd);
  Clamp(e, static_cast<int>(text.size()));
  if (e->anchor == e->caret) {
    int other = forward ? Next(text, e->caret) : Previous(text, e->caret);
    if (other == e->caret) return;
    e->anchor = other;
  }
  Replace(hwnd, e, u"", false);
}

void Move(HWND hwnd, EditState* e, UINT key) {
  std::u16string text = ui::WindowText(hwnd);
  Clamp(e, static_cast<int>(text.size()));
  bool extend = ui::IsShiftDown();
  int lo = std::min(e->anchor, e->caret), hi = std::max(e->anchor, e->caret);
  switch (key) {
    case VK_LEFT:
      e->caret = (!extend && lo != hi) ? lo : Previous(text, e->caret);
      break;
    case VK_RIGHT:
      e->caret = (!extend && lo != hi) ? hi : Next(text, e->caret);
      break;
    case VK_HOME:
      e->caret = 0;
      break;
    case VK_END:
      e->caret = static_cast<int>(text.size());
      break;
    default:
      return;
  }
  if (!extend) e->anchor = e->caret;
  Refresh(hwnd, e);
}

void OnKeyDown(HWND hwnd, EditState* e, WPARAM key) {
  ui::NoteKey(WM_KEYDOWN, key);
  switch (key) {
    case VK_BACK:
      Erase(hwnd, e, false);
      break;
    case VK_DELETE:
      Erase(hwnd, e, true);
      break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
      Move(hwnd, e, static_cast<UINT>(key));
      break;
    default:
      break;
  }
}

void SetSelection(HWND hwnd, EditState* e, int start, int end) {
  int n = GetWindowTextLength(hwnd);
  if (start == -1) {
    e->anchor = e->caret;  // no selection; the caret stays
  } else {
    if (start < 0) start = n;
    if (end < 0) end = n;
    e->anchor = start;
    e->caret = end;
  }
  Refresh(hwnd, e);
}

LRESULT GetSelection(HWND hwnd, EditState* e, WPARAM wParam, LPARAM lParam) {
  Clamp(e, GetWindowTextLength(hwnd));
  DWORD lo = static_cast<DWORD>(std::min(e->anchor, e->caret));
  DWORD hi = static_cast<DWORD>(std::max(e->anchor, e->caret));
  if (wParam) *reinterpret_cast<DWORD*>(wParam) = lo;
  if (lParam) *reinterpret_cast<DWORD*>(lParam) = hi;
  return MAKELPARAM(static_cast<WORD>(std::min<DWORD>(lo, 0xFFFF)),
                    static_cast<WORD>(std::min<DWORD>(hi, 0xFFFF)));
}

void StylusDown(HWND hwnd, EditState* e, LPARAM lParam, bool word) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  if ((e = Get(hwnd)) == nullptr) return;
  int pos = PositionAt(hwnd, e, ui::StylusPoint(lParam).x);
  e->caret = pos;
  if (!ui::IsShiftDown()) e->anchor = pos;
  if (word) {
    std::u16string text = ui::WindowText(hwnd);
    int lo = pos, hi = pos, n = static_cast<int>(text.size());
    while (lo > 0 && !std::iswspace(text[static_cast<size_t>(lo - 1)])) --lo;
    while (hi < n && !std::iswspace(text[static_cast<size_t>(hi)])) ++hi;
    e->anchor = lo;
    e->caret = hi;
  }
  SetCapture(hwnd);
  e->tracking = true;
  Refresh(hwnd, e);
}

void StylusMove(HWND hwnd, EditState* e, LPARAM lParam) {
  if (!e->tracking) return;
  int pos = PositionAt(hwnd, e, ui::StylusPoint(lParam).x);
  if (pos == e->caret) return;
  e->caret = pos;
  Refresh(hwnd, e);
}

// Tells the host where the edit that takes the keys is, or (null) that none does any more:
// a null only after a place, never twice in a row.
void TellTextInput(HWND edit) {
  if (edit == nullptr && textInputEdit == nullptr) return;
  textInputEdit = edit;
  void (*textInput)(const RECT*) = CurrentHost().textInput;
  if (textInput == nullptr) return;
  if (edit == nullptr) {
    textInput(nullptr);
    return;
  }
  GetWindowRect(edit, &textInputPlace);
  textInput(&textInputPlace);
}

// The focus leaves the edit for `next`: another edit tells its own place when it takes it.
void TextInputLeaves(HWND hwnd, HWND next) {
  if (textInputEdit == hwnd && Get(next) == nullptr) TellTextInput(nullptr);
}

void SetFocused(HWND hwnd, EditState* e, bool focused, HWND other) {
  e->focused = focused;
  e->pendingHigh = 0;
  e->caretOn = focused;
  if (focused) {
    SetTimer(hwnd, CARET_TIMER, CARET_BLINK_MS, nullptr);
    ui::NoteDialogFocus(hwnd);
    TellTextInput(hwnd);
  } else {
    KillTimer(hwnd, CARET_TIMER);
    TextInputLeaves(hwnd, other);
  }
  InvalidateRect(hwnd, nullptr, FALSE);
  ui::NotifyParent(hwnd, focused ? EN_SETFOCUS : EN_KILLFOCUS);
}

void DrawRun(HDC hdc, const Measure& m, const std::u16string& shown, int from, int to, int x0,
             int y, int colorIndex) {
  if (from >= to) return;
  SetTextColor(hdc, GetSysColor(colorIndex));
  ExtTextOut(hdc, x0 + m.xs[static_cast<size_t>(from)], y, ETO_CLIPPED, &m.area,
             shown.c_str() + from, static_cast<UINT>(to - from), nullptr);
}

void Paint(HWND hwnd, EditState* e) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  if (hdc == nullptr) return;
  Measure m = MeasureEdit(hwnd, e);
  int n = static_cast<int>(m.text.size());
  Clamp(e, n);
  std::u16string shown = Shown(hwnd, m.text);
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  DWORD style = StyleOf(hwnd);
  RECT client;
  GetClientRect(hwnd, &client);
  bool grey = !enabled || (style & ES_READONLY);
  ui::FillSys(hdc, client, grey ? COLOR_BTNFACE : COLOR_WINDOW);
  int saved = SaveDC(hdc);
  IntersectClipRect(hdc, m.area.left, m.area.top, m.area.right, m.area.bottom);
  SelectObject(hdc, ui::ControlFont(e->font));
  SetBkMode(hdc, TRANSPARENT);
  int x0 = m.area.left - e->scroll;
  int y = m.area.top + (m.area.bottom - m.area.top - m.lineHeight) / 2;
  int lo = std::min(e->anchor, e->caret), hi = std::max(e->anchor, e->caret);
  bool showSelection = lo < hi && (e->focused || (style & ES_NOHIDESEL));
  int ink = enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
  if (!showSelection) {
    DrawRun(hdc, m, shown, 0, n, x0, y, ink);
  } else {
    RECT band{x0 + m.xs[static_cast<size_t>(lo)], y, x0 + m.xs[static_cast<size_t>(hi)],
              y + m.lineHeight};
    ui::FillSys(hdc, band, COLOR_HIGHLIGHT);
    DrawRun(hdc, m, shown, 0, lo, x0, y, ink);
    DrawRun(hdc, m, shown, lo, hi, x0, y, COLOR_HIGHLIGHTTEXT);
    DrawRun(hdc, m, shown, hi, n, x0, y, ink);
  }
  if (e->focused && e->caretOn) {
    int cx = std::min(x0 + m.xs[static_cast<size_t>(e->caret)], static_cast<int>(m.area.right) - 1);
    RECT caret{cx, y, cx + 1, y + m.lineHeight};
    ui::FillSys(hdc, caret, COLOR_WINDOWTEXT);
  }
  RestoreDC(hdc, saved);
  EndPaint(hwnd, &ps);
}

LRESULT OnSetText(HWND hwnd, EditState* e, WPARAM wParam, LPARAM lParam) {
  LRESULT r = DefWindowProc(hwnd, WM_SETTEXT, wParam, lParam);
  e->anchor = e->caret = 0;
  e->scroll = 0;
  e->modified = false;
  InvalidateRect(hwnd, nullptr, FALSE);
  return r;
}

LRESULT EditMessage(HWND hwnd, EditState* e, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case EM_GETSEL:
      return GetSelection(hwnd, e, wParam, lParam);
    case EM_SETSEL:
      SetSelection(hwnd, e, static_cast<int>(wParam), static_cast<int>(lParam));
      return 0;
    case EM_REPLACESEL: {
      LPCWSTR s = reinterpret_cast<LPCWSTR>(lParam);
      Replace(hwnd, e, s ? std::u16string(s) : std::u16string(), false);
      return 0;
    }
    case EM_LIMITTEXT:
      e->limit = (wParam == 0 || wParam > static_cast<WPARAM>(NO_LIMIT)) ? NO_LIMIT
                                                                         : static_cast<int>(wParam);
      return 0;
    case EM_GETLIMITTEXT:
      return e->limit;
    case EM_GETMODIFY:
      return e->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      e->modified = wParam != 0;
      return 0;
    case EM_SETREADONLY: {
      DWORD style = StyleOf(hwnd);
      style = wParam ? (style | ES_READONLY) : (style & ~ES_READONLY);
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(style));
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    }
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

namespace ui {

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) edits[hwnd] = std::make_unique<EditState>();
  EditState* e = Get(hwnd);
  if (e == nullptr) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_DESTROY:
      KillTimer(hwnd, CARET_TIMER);
      TextInputLeaves(hwnd, nullptr);
      edits.erase(hwnd);
      return 0;
    case WM_PAINT:
      Paint(hwnd, e);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_TIMER:
      if (wParam != CARET_TIMER) return 0;
      e->caretOn = !e->caretOn;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_CHAR:
      OnChar(hwnd, e, wParam);
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(hwnd, e, wParam);
      return 0;
    case WM_KEYUP:
      NoteKey(msg, wParam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      StylusDown(hwnd, e, lParam, msg == WM_LBUTTONDBLCLK);
      return 0;
    case WM_MOUSEMOVE:
      StylusMove(hwnd, e, lParam);
      return 0;
    case WM_LBUTTONUP:
      if (e->tracking) {
        e->tracking = false;
        ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      e->tracking = false;
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      SetFocused(hwnd, e, msg == WM_SETFOCUS, reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT:
      return OnSetText(hwnd, e, wParam, lParam);
    case WM_SETFONT:
      e->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(e->font);
    case WM_SIZE:
    case WM_ENABLE:
      Refresh(hwnd, e);
      if (msg == WM_SIZE) FollowTextInput(hwnd);
      return 0;
    case WM_MOVE: {
      LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      FollowTextInput(hwnd);
      return r;
    }
    default:
      return EditMessage(hwnd, e, msg, wParam, lParam);
  }
}

}  // namespace ui

void ui::FollowTextInput(HWND moved) {
  if (textInputEdit == nullptr || !IsWindow(textInputEdit)) return;
  if (moved != textInputEdit && !IsChild(moved, textInputEdit)) return;
  RECT now{};
  GetWindowRect(textInputEdit, &now);
  if (!EqualRect(&now, &textInputPlace)) TellTextInput(textInputEdit);
}

void ui::ResetEdits() {
  edits.clear();
  textInputEdit = nullptr;
}
