// Dialog items: texts, numbers and check states by control id, the tab and group order,
// and the dialog keys.
#include <cwctype>
#include <vector>

#include "platform/ui/internal.h"
#include "platform/ui/look.h"

namespace {

// The dialog itself may still be hidden: only the control's own visibility counts.
bool CanFocus(HWND control) {
  return (GetWindowLong(control, GWL_STYLE) & WS_VISIBLE) && IsWindowEnabled(control);
}

LONG StyleOf(HWND hwnd) {
  return GetWindowLong(hwnd, GWL_STYLE);
}

// -1 when absent; GetNextDlgTabItem then starts from an end.
int IndexOf(const std::vector<HWND>& list, HWND hwnd) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == hwnd) return static_cast<int>(i);
  return -1;
}

bool IsInside(HWND dialog, HWND hwnd) {
  return hwnd == dialog || IsChild(dialog, hwnd);
}

// The direct child of the dialog that holds hwnd.
HWND ControlOf(HWND dialog, HWND hwnd) {
  while (hwnd != nullptr && GetParent(hwnd) != dialog) hwnd = GetParent(hwnd);
  // Null when hwnd is not beneath the dialog; DlgCode then answers 0.
  return hwnd;
}

// The key's code and the message go along so a control can claim just that key.
LRESULT DlgCode(HWND control, const MSG* msg) {
  if (control == nullptr) return 0;
  return SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

bool IsRadio(HWND control) {
  return (DlgCode(control, nullptr) & DLGC_RADIOBUTTON) != 0;
}

// Moving into a radio group lands on its checked button.
HWND CheckedInGroup(HWND dialog, HWND control) {
  // A checked or non-radio target is kept; otherwise the first checked, focusable radio in its
  // group, else the target itself.
  if (!IsRadio(control) || SendMessage(control, BM_GETCHECK, 0, 0) == BST_CHECKED) return control;
  std::vector<HWND> list = ui::ChildWindows(dialog);
  int first, end;
  ui::GroupOf(list, IndexOf(list, control), &first, &end);
  for (int i = first; i < end; ++i)
    if (IsRadio(list[i]) && CanFocus(list[i]) &&
        SendMessage(list[i], BM_GETCHECK, 0, 0) == BST_CHECKED)
      return list[i];
  return control;
}

// Selects all of an edit's text so typing replaces it.
void FocusControl(HWND control) {
  SetFocus(control);
  if (DlgCode(control, nullptr) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, -1);
}

void Command(HWND dialog, int id) {
  // A disabled control sends nothing; a missing one still sends, with a null handle, so Escape
  // gives IDCANCEL without a Cancel button.
  HWND control = GetDlgItem(dialog, id);
  if (control && !IsWindowEnabled(control)) return;
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
              reinterpret_cast<LPARAM>(control));
}

bool OnTab(HWND dialog, HWND focus) {
  // Shift, as last noted, reverses the search; Tab is consumed even with no stop to move to.
  HWND next = GetNextDlgTabItem(dialog, ControlOf(dialog, focus), ui::IsShiftDown());
  if (next) FocusControl(CheckedInGroup(dialog, next));
  return true;
}

bool OnArrow(HWND dialog, HWND focus, bool previous) {
  HWND control = ControlOf(dialog, focus);
  // Focus outside the dialog's controls leaves the arrow unhandled.
  if (control == nullptr) return false;
  HWND next = GetNextDlgGroupItem(dialog, control, previous);
  if (next == nullptr || next == control) return true;
  SetFocus(next);
  // A radio reached by arrow is clicked as well as focused.
  if (IsRadio(next)) SendMessage(next, BM_CLICK, 0, 0);
  return true;
}

bool OnEnter(HWND dialog, HWND focus) {
  HWND control = ControlOf(dialog, focus);
  LRESULT code = DlgCode(control, nullptr);
  // A focused push button takes Enter itself; otherwise the default id from the low word of
  // DM_GETDEFID's answer is used.
  int id = (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
               ? GetDlgCtrlID(control)
               : LOWORD(SendMessage(dialog, DM_GETDEFID, 0, 0));
  Command(dialog, id);
  return true;
}

// A letter typed outside an edit presses the button whose label underlines it.
bool OnMnemonic(HWND dialog, char16_t c) {
  for (HWND control : ui::ChildWindows(dialog)) {
    if (!CanFocus(control) || !(DlgCode(control, nullptr) & DLGC_BUTTON)) continue;
    int mark = -1;
    // mark is the index in the stripped label of the underlined letter, -1 when none.
    std::u16string label = ui::StripMnemonic(ui::WindowText(control), &mark);
    if (mark < 0 || std::towlower(label[mark]) != std::towlower(c)) continue;
    // A matching group box ends the search unhandled rather than trying later controls.
    if ((StyleOf(control) & 0x0F) == BS_GROUPBOX) return false;
    SetFocus(control);
    SendMessage(control, BM_CLICK, 0, 0);
    return true;
  }
  return false;
}

bool OnKeyDown(HWND dialog, MSG* msg) {
  HWND focus = GetFocus();
  // The control is asked with this very key, so it can keep Tab, arrows or everything.
  LRESULT code = DlgCode(ControlOf(dialog, focus), msg);
  if (code & DLGC_WANTALLKEYS) return false;
  switch (msg->wParam) {
    case VK_TAB:
      return (code & DLGC_WANTTAB) ? false : OnTab(dialog, focus);
    case VK_RETURN:
      return OnEnter(dialog, focus);
    case VK_ESCAPE:
      // Escape goes to IDCANCEL unless the control wants all keys or the Cancel button is
      // disabled.
      Command(dialog, IDCANCEL);
      return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if (code & DLGC_WANTARROWS) return false;
      return OnArrow(dialog, focus, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
    default:
      return false;
  }
}

}  // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> list = ui::ChildWindows(dialog);
  int n = static_cast<int>(list.size());
  if (n == 0) return nullptr;
  int at = IndexOf(list, control);
  // With no known control, forward starts past n - 1 at 0 and backward starts before 0 at n - 1.
  if (at < 0) at = previous ? 0 : n - 1;  // so that the search starts at either end
  for (int k = 1; k <= n; ++k) {
    // Wraps both ways: n = 4, at = 0, previous, k = 1 gives ((-1 % 4) + 4) % 4 = 3; at k = n the
    // control itself can be returned.
    int i = ((previous ? at - k : at + k) % n + n) % n;
    if ((StyleOf(list[i]) & WS_TABSTOP) && CanFocus(list[i])) return list[i];
  }
  return nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> list = ui::ChildWindows(dialog);
  int at = IndexOf(list, control);
  if (at < 0) return nullptr;
  int first, end;
  ui::GroupOf(list, at, &first, &end);
  int n = end - first;
  for (int k = 1; k <= n; ++k) {
    // Wraps inside the group: first 2, end 5, at 2, previous, k = 1 gives 2 + ((1 - 2) % 3 + 3) %
    // 3 = 4.
    int i = first + (((previous ? at - k : at + k) - first) % n + n) % n;
    // Statics are skipped; if nothing qualifies the control itself comes back.
    if (CanFocus(list[i]) && !(DlgCode(list[i], nullptr) & DLGC_STATIC)) return list[i];
  }
  return control;
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  if (dialog == nullptr || msg == nullptr || !IsInside(dialog, msg->hwnd)) return FALSE;
  // Shift is noted for every key message in the dialog, consumed or not.
  if (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP)
    ui::NoteKey(msg->message, msg->wParam);
  if (msg->message == WM_KEYDOWN) return OnKeyDown(dialog, msg) ? TRUE : FALSE;
  // Control characters and space, 0x20 and below, never reach mnemonics.
  if (msg->message == WM_CHAR && msg->wParam > 0x20) {
    if (DlgCode(ControlOf(dialog, GetFocus()), msg) & (DLGC_WANTCHARS | DLGC_WANTALLKEYS))
      return FALSE;
    return OnMnemonic(dialog, static_cast<char16_t>(msg->wParam)) ? TRUE : FALSE;
  }
  return FALSE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SendMessage(control, msg, wParam, lParam) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCWSTR text) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SetWindowText(control, text ? text : u"") : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPWSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  HWND control = GetDlgItem(dialog, id);
  // A missing control still empties the buffer.
  if (control == nullptr) {
    buffer[0] = 0;
    return 0;
  }
  int n = GetWindowText(control, buffer, size);
  return n > 0 ? static_cast<UINT>(n) : 0;
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  bool negative = isSigned && static_cast<int>(value) < 0;
  // Negates through long long so INT_MIN, -2147483648, does not overflow.
  unsigned long long v =
      negative ? static_cast<unsigned long long>(-static_cast<long long>(static_cast<int>(value)))
               : value;
  std::u16string digits;
  do {
    // Digits are built from the lowest up: 305 inserts 5, then 0, then 3.
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + v % 10));
    v /= 10;
  } while (v != 0);
  if (negative) digits.insert(digits.begin(), u'-');
  return SetDlgItemText(dialog, id, digits.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) return 0;
  std::u16string s = ui::WindowText(control);
  // Spaces and tabs may surround the number; a sign is read only when signed.
  size_t i = 0;
  while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
  bool negative = false;
  if (isSigned && i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
  if (i >= s.size() || s[i] < u'0' || s[i] > u'9') return 0;
  unsigned long long v = 0;
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
    v = v * 10 + static_cast<unsigned>(s[i] - u'0');
    // Checked after each digit, so v stays far below the 64-bit limit.
    if (v > 0xFFFFFFFFull) return 0;
  }
  while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
  if (i != s.size()) return 0;
  // Signed limits: up to 2147483648 when negative, 2147483647 otherwise; any failure returns 0
  // with translated FALSE.
  if (isSigned && v > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
  if (translated) *translated = TRUE;
  // A negative value is returned as its 32-bit two's complement: -5 gives 0xFFFFFFFB.
  return negative ? static_cast<UINT>(-static_cast<long long>(v)) : static_cast<UINT>(v);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) return FALSE;
  SendMessage(control, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  // A missing control reads as 0, since SendDlgItemMessage returns 0.
  return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  // Only direct children with ids in [first, last] change; a check outside the range unchecks all
  // of them.
  for (HWND control : ui::ChildWindows(dialog)) {
    int id = GetDlgCtrlID(control);
    if (id >= first && id <= last)
      SendMessage(control, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}
