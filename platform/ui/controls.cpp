// What the controls share: their window classes, texts, fonts, notifications, siblings.
#include "platform/host.h"
#include "platform/ui/internal.h"

namespace ui {
namespace {

// Follows only the Shift key messages passed to NoteKey; Tab navigation reads it to go backwards.
bool shiftDown = false;
bool hooked = false;

// Run by the platform reset; clears Shift too, so a stale press cannot reverse the next Tab.
void ResetUi() {
  ResetDialogs();
  ResetButtons();
  ResetStatics();
  ResetEdits();
  ResetMessageBoxes();
  shiftDown = false;
}

void Register(LPCWSTR name, WNDPROC proc, UINT style, HBRUSH background) {
  WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  RegisterClass(&wc);  // fails harmlessly when the class exists
}

}  // namespace

void EnsureResetHook() {
  if (hooked) return;
  hooked = true;
  AddPlatformResetHook(ResetUi);
}

// Called before each dialog is created; the reset hook is added only on the first call.
void RegisterClasses() {
  EnsureResetHook();
  Register(DIALOG_CLASS, DefDlgProc, 0, GetSysColorBrush(COLOR_BTNFACE));
  Register(u"Button", ButtonProc, CS_DBLCLKS, nullptr);
  Register(u"Static", StaticProc, 0, nullptr);
  Register(u"Edit", EditProc, CS_DBLCLKS, nullptr);
}

// For "OK" n is 2, the buffer holds 3, got is 2, and the result is resized to 2.
std::u16string WindowText(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  if (n <= 0) return {};
  std::u16string s(static_cast<size_t>(n) + 1, u'\0');
  int got = GetWindowText(hwnd, s.data(), n + 1);
  s.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return s;
}

HFONT ControlFont(HFONT font) {
  return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Id in the low word, truncated to 16 bits; code in the high word.
void NotifyParent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (parent == nullptr) return;
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), code),
              reinterpret_cast<LPARAM>(control));
}

void NoteKey(UINT msg, WPARAM key) {
  if (key == VK_SHIFT && (msg == WM_KEYDOWN || msg == WM_KEYUP)) shiftDown = msg == WM_KEYDOWN;
}

bool IsShiftDown() {
  return shiftDown;
}

// Direct children in z-order, the order used for tabs and groups.
std::vector<HWND> ChildWindows(HWND parent) {
  std::vector<HWND> out;
  for (HWND c = GetWindow(parent, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
    out.push_back(c);
  return out;
}

// Half-open range [first, end): with WS_GROUP at 0 and 3, i = 2 gives 0 and 3.
void GroupOf(const std::vector<HWND>& list, int i, int* first, int* end) {
  int f = i;
  while (f > 0 && !(GetWindowLong(list[f], GWL_STYLE) & WS_GROUP)) --f;
  int e = i + 1;
  while (e < static_cast<int>(list.size()) && !(GetWindowLong(list[e], GWL_STYLE) & WS_GROUP)) ++e;
  *first = f;
  *end = e;
}

// Sign-extends each half, so 0xFFFF gives -1.
POINT StylusPoint(LPARAM lParam) {
  return {static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam))),
          static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam)))};
}

}  // namespace ui
