// The "Button" class: push buttons, check boxes, radio buttons and group boxes.
#include <memory>
#include <unordered_map>

#include "platform/ui/internal.h"
#include "platform/ui/look.h"

namespace {

// Per-button state, one for each live button window; check holds the BST_ value, pushed and
// tracking differ because a stylus dragged off the button stays tracking but is drawn unpushed.
struct ButtonState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;    // drawn pressed: the stylus or the space key is down on it
  bool tracking = false;  // the stylus went down on it and has not come up
  // Set only by a space key down; only then does the key up click, so a key up whose down went
  // elsewhere does nothing.
  bool spaceDown = false;
  bool focused = false;
  // The handle from WM_SETFONT, handed to ui::ControlFont on each paint; null until a font is set.
  HFONT font = nullptr;
};

// Filled on WM_CREATE and erased on WM_DESTROY; a handle missing here gets only DefWindowProc.
std::unordered_map<HWND, std::unique_ptr<ButtonState>> buttons;

constexpr int GLYPH_GAP = 4;  // between a check box or radio glyph and its label

// The low four style bits pick the kind of button.
DWORD TypeOf(HWND hwnd) {
  return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & 0x0F;
}

bool IsCheckType(DWORD t) {
  return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
}
bool IsRadioType(DWORD t) {
  return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}
// Anything that is not a check box, radio button or group box counts as a push button, whatever
// its low bits are.
bool IsPushType(DWORD t) {
  return !IsCheckType(t) && !IsRadioType(t) && t != BS_GROUPBOX;
}

// Callers look the state up again after calls that may run the parent's code, since the button may
// be destroyed by then.
ButtonState* Get(HWND hwnd) {
  auto it = buttons.find(hwnd);
  return it == buttons.end() ? nullptr : it->second.get();
}

void Redraw(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
}

// An auto radio button clears the other radio buttons of its group.
void ClearGroup(HWND hwnd) {
  // Finds the button among its parent's children, asks ui::GroupOf for the group's range [first,
  // end) and unchecks each other child whose dialog code says radio button.
  HWND parent = GetParent(hwnd);
  if (parent == nullptr) return;
  std::vector<HWND> list = ui::ChildWindows(parent);
  int at = -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == hwnd) at = static_cast<int>(i);
  if (at < 0) return;
  int first, end;
  ui::GroupOf(list, at, &first, &end);
  for (int i = first; i < end; ++i)
    if (list[i] != hwnd && (SendMessage(list[i], WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
      SendMessage(list[i], BM_SETCHECK, BST_UNCHECKED, 0);
}

void Click(HWND hwnd, ButtonState* b) {
  switch (TypeOf(hwnd)) {
    case BS_AUTOCHECKBOX:
      b->check = b->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
      Redraw(hwnd);
      break;
    case BS_AUTO3STATE:
      // Steps through three values and wraps after the third, since the modulo keeps the value
      // below 3.
      b->check = (b->check + 1) % 3;
      Redraw(hwnd);
      break;
    case BS_AUTORADIOBUTTON:
      ClearGroup(hwnd);
      b->check = BST_CHECKED;
      Redraw(hwnd);
      break;
    default:
      break;
  }
  // The parent may destroy the button in answer; nothing of it is used afterwards.
  ui::NotifyParent(hwnd, BN_CLICKED);
}

// Whether another push button beside this one has the focus: the default look moves to it.
bool FocusOnOtherPushButton(HWND hwnd) {
  // Only a focused sibling, under the same parent, whose dialog code says push button counts.
  HWND focus = GetFocus();
  if (focus == nullptr || focus == hwnd || GetParent(focus) != GetParent(hwnd)) return false;
  return (SendMessage(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) !=
         0;
}

// Repaints the push buttons beside this one, whose default look may follow the focus.
void RedrawPushSiblings(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  if (parent == nullptr) return;
  for (HWND sibling : ui::ChildWindows(parent))
    if (sibling != hwnd && IsPushType(TypeOf(sibling)) && Get(sibling) != nullptr) Redraw(sibling);
}

void PaintPush(HDC hdc, HWND hwnd, const ButtonState* b, const RECT& client, bool enabled) {
  // The focused push button looks default; a BS_DEFPUSHBUTTON keeps that look unless focus sits on
  // another push button beside it.
  bool isDefault =
      b->focused || (TypeOf(hwnd) == BS_DEFPUSHBUTTON && !FocusOnOtherPushButton(hwnd));
  RECT r = client;
  if (isDefault) {
    FrameRect(hdc, &r, GetSysColorBrush(COLOR_3DDKSHADOW));
    InflateRect(&r, -1, -1);
  }
  ui::FillSys(hdc, r, COLOR_BTNFACE);
  if (b->pushed)
    ui::DrawPressedEdge(hdc, r);
  else
    ui::DrawRaisedEdge(hdc, r);
  // The label is inset 2 pixels and shifted by (1, 1) when pushed, so it sinks with the pressed
  // edge.
  RECT text = r;
  InflateRect(&text, -2, -2);
  if (b->pushed) OffsetRect(&text, 1, 1);
  std::u16string label = ui::WindowText(hwnd);
  if (GetWindowLong(hwnd, GWL_STYLE) & BS_MULTILINE)
    ui::DrawWrappedText(hdc, label, text, DT_CENTER | DT_WORDBREAK, !enabled);
  else
    ui::DrawLabel(hdc, label, text, DT_CENTER, !enabled);
  if (b->focused) {
    RECT focus = r;
    InflateRect(&focus, -3, -3);
    if (b->pushed) OffsetRect(&focus, 1, 1);
    ui::DrawFocusDots(hdc, focus);
  }
}

void PaintCheckOrRadio(HDC hdc, HWND hwnd, const ButtonState* b, const RECT& client, bool enabled) {
  ui::FillSys(hdc, client, COLOR_BTNFACE);
  DWORD type = TypeOf(hwnd);
  bool radio = IsRadioType(type);
  int glyph = radio ? ui::RADIO_SIZE : ui::CHECK_SIZE;
  bool leftText = (GetWindowLong(hwnd, GWL_STYLE) & BS_LEFTTEXT) != 0;
  // The glyph goes to the right edge with BS_LEFTTEXT, else the left, centred vertically: a client
  // 20 high with a 13-pixel glyph gives gy = top + 3.
  int gx = leftText ? client.right - glyph : client.left;
  int gy = client.top + (client.bottom - client.top - glyph) / 2;
  if (radio)
    ui::DrawRadioGlyph(hdc, gx, gy, b->check == BST_CHECKED, b->pushed, !enabled);
  else
    ui::DrawCheckGlyph(hdc, gx, gy, b->check, b->pushed, !enabled);
  RECT text = client;
  if (leftText)
    text.right -= glyph + GLYPH_GAP;
  else
    text.left += glyph + GLYPH_GAP;
  std::u16string label = ui::WindowText(hwnd);
  ui::DrawLabel(hdc, label, text, DT_LEFT, !enabled);
  // The focus dots hug the label: one pixel out around its measured width and the font's height,
  // centred in the text box and cut at the client's right edge.
  if (b->focused && !label.empty()) {
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    SIZE size = ui::MeasureLabel(hdc, label);
    int top = text.top + (text.bottom - text.top - tm.tmHeight) / 2;
    RECT focus{text.left - 1, top - 1, text.left + size.cx + 1, top + tm.tmHeight + 1};
    if (focus.right > client.right) focus.right = client.right;
    ui::DrawFocusDots(hdc, focus);
  }
}

// A group box leaves its inside alone: the controls of the group show through it.
void PaintGroupBox(HDC hdc, HWND hwnd, const RECT& client, bool enabled) {
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  RECT frame = client;
  // The frame starts half a text line down, so its top line runs through the middle of the label.
  frame.top += tm.tmHeight / 2;
  ui::DrawEtchedFrame(hdc, frame);
  std::u16string label = ui::WindowText(hwnd);
  if (label.empty()) return;
  SIZE size = ui::MeasureLabel(hdc, label);
  // The label box starts 6 pixels in and is the label's width plus 4; it is filled with the face
  // colour to cut the frame line, then inset 2 on each side for the text.
  RECT text{client.left + 6, client.top, client.left + 6 + size.cx + 4, client.top + tm.tmHeight};
  if (text.right > client.right - 2) text.right = client.right - 2;
  ui::FillSys(hdc, text, COLOR_BTNFACE);
  InflateRect(&text, -2, 0);
  ui::DrawLabel(hdc, label, text, DT_LEFT, !enabled);
}

// Selects the control font, paints by kind and restores the old font before EndPaint; nothing is
// drawn when BeginPaint gives no context.
void Paint(HWND hwnd, ButtonState* b) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  if (hdc == nullptr) return;
  HGDIOBJ oldFont = SelectObject(hdc, ui::ControlFont(b->font));
  RECT client;
  GetClientRect(hwnd, &client);
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  DWORD type = TypeOf(hwnd);
  if (type == BS_GROUPBOX)
    PaintGroupBox(hdc, hwnd, client, enabled);
  else if (IsPushType(type))
    PaintPush(hdc, hwnd, b, client, enabled);
  else
    PaintCheckOrRadio(hdc, hwnd, b, client, enabled);
  SelectObject(hdc, oldFont);
  EndPaint(hwnd, &ps);
}

// The radio bit is what ClearGroup looks for, and the push-button bits are what
// FocusOnOtherPushButton looks for.
LRESULT DlgCode(HWND hwnd) {
  DWORD type = TypeOf(hwnd);
  if (type == BS_GROUPBOX) return DLGC_STATIC;
  if (IsRadioType(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  if (IsCheckType(type)) return DLGC_BUTTON;
  return DLGC_BUTTON | (type == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

// Push buttons and group boxes ignore it; indeterminate on a two-state kind and any value past
// indeterminate become checked; only a change repaints.
void SetCheck(HWND hwnd, ButtonState* b, WPARAM value) {
  DWORD type = TypeOf(hwnd);
  if (!IsCheckType(type) && !IsRadioType(type)) return;
  UINT check = static_cast<UINT>(value);
  if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) check = BST_CHECKED;
  if (check > BST_INDETERMINATE) check = BST_CHECKED;
  if (check != b->check) {
    b->check = check;
    Redraw(hwnd);
  }
}

void SetPushed(HWND hwnd, ButtonState* b, bool pushed) {
  if (b->pushed == pushed) return;
  b->pushed = pushed;
  Redraw(hwnd);
}

// SetFocus runs focus handlers that may destroy the button, so the state is looked up again;
// capture makes moves and the release arrive even off the button.
void StylusDown(HWND hwnd, ButtonState* b) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  if ((b = Get(hwnd)) == nullptr) return;
  SetCapture(hwnd);
  b->tracking = true;
  SetPushed(hwnd, b, true);
}

// While tracking, the pushed look follows whether the stylus is over the client area, so sliding
// off lets the button up.
void StylusMove(HWND hwnd, ButtonState* b, LPARAM lParam) {
  if (!b->tracking) return;
  RECT client;
  GetClientRect(hwnd, &client);
  SetPushed(hwnd, b, PtInRect(&client, ui::StylusPoint(lParam)) != FALSE);
}

// The final point decides pushed first, so inside means released over the button; tracking is
// cleared before ReleaseCapture, and the click comes last with the state looked up again.
void StylusUp(HWND hwnd, ButtonState* b, LPARAM lParam) {
  if (!b->tracking) return;
  StylusMove(hwnd, b, lParam);
  bool inside = b->pushed;
  b->tracking = false;
  SetPushed(hwnd, b, false);
  ReleaseCapture();
  if (inside && (b = Get(hwnd)) != nullptr) Click(hwnd, b);
}

// Losing focus while space is held cancels the press with no click; push buttons repaint their
// siblings because the default look follows the focus.
void SetFocused(HWND hwnd, ButtonState* b, bool focused) {
  b->focused = focused;
  if (focused) ui::NoteDialogFocus(hwnd);
  if (!focused && b->spaceDown) {
    b->spaceDown = false;
    b->pushed = false;
  }
  Redraw(hwnd);
  if (IsPushType(TypeOf(hwnd))) RedrawPushSiblings(hwnd);
}

// Every key goes to ui::NoteKey; repeated space downs keep it pushed, since SetPushed does nothing
// on no change.
LRESULT KeyMessage(HWND hwnd, ButtonState* b, UINT msg, WPARAM key) {
  ui::NoteKey(msg, key);
  if (key != VK_SPACE) return 0;
  if (msg == WM_KEYDOWN) {
    b->spaceDown = true;
    SetPushed(hwnd, b, true);
  } else if (b->spaceDown) {
    b->spaceDown = false;
    SetPushed(hwnd, b, false);
    Click(hwnd, b);
  }
  return 0;
}

}  // namespace

namespace ui {

// The state is made on WM_CREATE before the lookup, so only messages before creation or after
// destruction fall to DefWindowProc.
LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) buttons[hwnd] = std::make_unique<ButtonState>();
  ButtonState* b = Get(hwnd);
  if (b == nullptr) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_DESTROY:
      buttons.erase(hwnd);
      return 0;
    case WM_PAINT:
      Paint(hwnd, b);
      return 0;
    case WM_ERASEBKGND:
      // Each painter fills what it draws itself; a group box leaves its inside unpainted.
      return 1;
    case WM_NCHITTEST:
      // The stylus over a group box passes to what lies beneath it.
      if (TypeOf(hwnd) == BS_GROUPBOX) return HTTRANSPARENT;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      StylusDown(hwnd, b);
      return 0;
    case WM_MOUSEMOVE:
      StylusMove(hwnd, b, lParam);
      return 0;
    case WM_LBUTTONUP:
      StylusUp(hwnd, b, lParam);
      return 0;
    // Capture taken away mid-press cancels it with no click.
    case WM_CAPTURECHANGED:
      if (b->tracking) {
        b->tracking = false;
        SetPushed(hwnd, b, false);
      }
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      return KeyMessage(hwnd, b, msg, wParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      SetFocused(hwnd, b, msg == WM_SETFOCUS);
      return 0;
    case WM_GETDLGCODE:
      return DlgCode(hwnd);
    case BM_GETCHECK:
      return b->check;
    case BM_SETCHECK:
      SetCheck(hwnd, b, wParam);
      return 0;
    case BM_GETSTATE:
      return b->check | (b->pushed ? BST_PUSHED : 0) | (b->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(hwnd, b, wParam != 0);
      return 0;
    // Only the low 16 style bits are replaced by LOWORD(wParam); the high word is kept, and it
    // repaints only when LOWORD(lParam) is nonzero.
    case BM_SETSTYLE: {
      DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((style & 0xFFFF0000u) | LOWORD(wParam)));
      if (LOWORD(lParam)) Redraw(hwnd);
      return 0;
    }
    // Clicks with no press or release, the same as a space key up.
    case BM_CLICK:
      Click(hwnd, b);
      return 0;
    case WM_SETFONT:
      b->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) Redraw(hwnd);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(b->font);
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      Redraw(hwnd);
      return r;
    }
    case WM_ENABLE:
      Redraw(hwnd);
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace ui

// Drops every state; buttons still alive afterwards get only DefWindowProc.
void ui::ResetButtons() {
  buttons.clear();
}
