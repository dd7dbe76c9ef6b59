/*
 * Records messages for window tests and checks them against expected sequences. The recording
 * procedure adds each message except WM_NCHITTEST to the shared `seen` list, then lets the
 * fixture's hook answer it, falling back to DefWindowProc. SetUp starts the headless platform,
 * points the procedure at the fixture's hook, empties the record and registers both recording
 * classes. Make names windows for Describe; Take and TakeOnly drain the record; ExpectMessages
 * compares drained and expected messages as text, one line per message.
 */
#include "tests/window/recorder.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "platform/gdi.h"

WindowTest* currentTest = nullptr;
std::vector<Seen> seen;

namespace {

// Test names of windows made by Make, emptied at each SetUp; Describe prints "?" for any window
// not found here.
std::map<HWND, std::string> names;

// Lets the free window procedure reach the running fixture's hook; it is null outside a test.
Hook* activeHook = nullptr;

LRESULT RecorderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // WM_NCHITTEST is never recorded, so no expectation has to list it.
  if (msg != WM_NCHITTEST) seen.push_back({hwnd, msg, wParam, lParam});
  // A hook that is set and returns a value answers the message; an empty hook or a nullopt result
  // passes it on to DefWindowProc.
  if (activeHook != nullptr && *activeHook)
    if (std::optional<LRESULT> r = (*activeHook)(hwnd, msg, wParam, lParam)) return *r;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

const char* MessageName(UINT msg) {
  static const std::map<UINT, const char*> table = {
      {WM_NULL, "WM_NULL"},
      {WM_CREATE, "WM_CREATE"},
      {WM_DESTROY, "WM_DESTROY"},
      {WM_MOVE, "WM_MOVE"},
      {WM_SIZE, "WM_SIZE"},
      {WM_ACTIVATE, "WM_ACTIVATE"},
      {WM_SETFOCUS, "WM_SETFOCUS"},
      {WM_KILLFOCUS, "WM_KILLFOCUS"},
      {WM_ENABLE, "WM_ENABLE"},
      {WM_SETTEXT, "WM_SETTEXT"},
      {WM_GETTEXT, "WM_GETTEXT"},
      {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
      {WM_PAINT, "WM_PAINT"},
      {WM_CLOSE, "WM_CLOSE"},
      {WM_QUERYENDSESSION, "WM_QUERYENDSESSION"},
      {WM_QUIT, "WM_QUIT"},
      {WM_ENDSESSION, "WM_ENDSESSION"},
      {WM_ERASEBKGND, "WM_ERASEBKGND"},
      {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
      {WM_DISPLAYCHANGE, "WM_DISPLAYCHANGE"},
      {WM_HELP, "WM_HELP"},
      {WM_KEYDOWN, "WM_KEYDOWN"},
      {WM_KEYUP, "WM_KEYUP"},
      {WM_CHAR, "WM_CHAR"},
      {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
      {WM_SYSKEYUP, "WM_SYSKEYUP"},
      {WM_SYSCHAR, "WM_SYSCHAR"},
      {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
      {WM_COMMAND, "WM_COMMAND"},
      {WM_TIMER, "WM_TIMER"},
      {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
      {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
      {WM_LBUTTONUP, "WM_LBUTTONUP"},
      {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
      {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
      {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
      {WM_USER, "WM_USER"},
  };
  auto it = table.find(msg);
  return it == table.end() ? "?" : it->second;
}

bool In(UINT msg, const std::vector<UINT>& list) {
  return std::find(list.begin(), list.end(), msg) != list.end();
}

}  // namespace

void WindowTest::SetUp() {
  headless::Start(480, 240);
  currentTest = this;
  activeHook = &hook;
  seen.clear();
  names.clear();
  for (const char16_t* cls : {RECORDER, RECORDER_DBL}) {
    WNDCLASS wc{};
    // The two classes differ only in CS_DBLCLKS, which only RECORDER_DBL sets.
    wc.style = cls == RECORDER_DBL ? CS_DBLCLKS : 0;
    wc.lpfnWndProc = RecorderProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = cls;
    // On failure, ASSERT_NE returns from SetUp at once, and the rest of the classes stay
    // unregistered.
    ASSERT_NE(RegisterClass(&wc), 0);
  }
}

void WindowTest::TearDown() {
  // Clearing the hook first makes messages sent while the platform stops see an empty hook, so
  // they go to DefWindowProc and not to the test's handler.
  hook = nullptr;
  headless::Stop();
  activeHook = nullptr;
  currentTest = nullptr;
  seen.clear();
}

HWND WindowTest::Make(const char* name, DWORD style, int x, int y, int w, int h, HWND parent,
                      int id, const char16_t* cls, DWORD exStyle) {
  HWND hwnd = CreateWindowEx(exStyle, cls, u"", style, x, y, w, h, parent,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  // A handle that is reused takes the newer name.
  names[hwnd] = name;
  return hwnd;
}

std::vector<Seen> WindowTest::Take(std::vector<UINT> ignore) {
  std::vector<Seen> out;
  for (const Seen& s : seen)
    if (!In(s.msg, ignore)) out.push_back(s);
  // Ignored messages are dropped as well, so they never show up in a later Take.
  seen.clear();
  return out;
}

std::vector<Seen> WindowTest::TakeOnly(std::vector<UINT> kinds) {
  std::vector<Seen> out;
  for (const Seen& s : seen)
    if (In(s.msg, kinds)) out.push_back(s);
  seen.clear();
  return out;
}

std::string WindowTest::Describe(HWND hwnd, UINT msg, std::optional<WPARAM> w,
                                 std::optional<LPARAM> l) const {
  std::ostringstream out;
  auto it = names.find(hwnd);
  out << (it == names.end() ? "?" : it->second) << " " << MessageName(msg);
  // WM_USER and unnamed messages also show their number in hex; for example, an unknown message
  // 0x123 prints as "?#123".
  if (msg == WM_USER || MessageName(msg)[0] == '?') out << "#" << std::hex << msg << std::dec;
  if (w) out << " w=" << static_cast<long long>(*w);
  if (l) out << " l=" << static_cast<long long>(*l);
  return out.str();
}

void WindowTest::ExpectMessages(const std::vector<Expect>& expected, std::vector<UINT> ignore) {
  std::vector<Seen> actual = Take(ignore);
  std::string want, got;
  for (size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
    const Expect* e = i < expected.size() ? &expected[i] : nullptr;
    if (e != nullptr) want += Describe(e->hwnd, e->msg, e->wParam, e->lParam) + "\n";
    if (i < actual.size()) {
      const Seen& a = actual[i];
      // A parameter of an actual message is printed only where the expected entry at the same
      // position gives one, so parameters left unspecified cannot cause a mismatch. Extra actual
      // messages print without parameters.
      std::optional<WPARAM> w = (e && e->wParam) ? std::optional<WPARAM>(a.wParam) : std::nullopt;
      std::optional<LPARAM> l = (e && e->lParam) ? std::optional<LPARAM>(a.lParam) : std::nullopt;
      got += Describe(a.hwnd, a.msg, w, l) + "\n";
    }
  }
  // Comparing the whole text makes a failure show both sequences in full.
  EXPECT_EQ(got, want);
}
