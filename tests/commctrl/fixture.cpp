/*
 * Provides each command-bar test with a headless 480 × 240 screen and one visible top-level window
 * whose procedure logs, rather than handles, notifications, commands, help and close requests.
 * SetUp must run before MakeBands, because the bands are created as children of parent. Log is a
 * function-local static, cleared in SetUp and read by Commands and CountOf. The point helpers turn
 * item rectangles into screen points for Tap. Tap runs the queue until idle, so the log is
 * complete when a test checks it.
 */
#include "tests/commctrl/fixture.h"

#include <algorithm>

#include "platform/gdi.h"

namespace {

constexpr char16_t PARENT_CLASS[] = u"CommctrlTestParent";

// The NMHDR behind lParam is the sender's structure, so its code and idFrom are copied into the
// log while the message is being handled. Other entries keep the raw parameters and zero for both.
LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NOTIFY: {
      const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
      ControlsTest::Log().push_back({msg, wParam, lParam, header->code, header->idFrom});
      return 0;
    }
    case WM_COMMAND:
    case WM_HELP:
    case WM_CLOSE:  // recorded only: the window stays
      ControlsTest::Log().push_back({msg, wParam, lParam, 0, 0});
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void ControlsTest::SetUp() {
  headless::Start(480, 240);
  Log().clear();
  WNDCLASS wc{};
  wc.lpfnWndProc = ParentProc;
  wc.lpszClassName = PARENT_CLASS;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  ASSERT_TRUE(RegisterClass(&wc));
  parent = CreateWindow(PARENT_CLASS, u"Parent", WS_VISIBLE, 0, 0, CW_USEDEFAULT, CW_USEDEFAULT,
                        nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
}

void ControlsTest::TearDown() {
  headless::Stop();
}

HWND ControlsTest::MakeBands(std::vector<UINT> widths) {
  // The bands take control id 1, variable row heights and band borders.
  bands = CommandBands_Create(nullptr, parent, 1, RBS_VARHEIGHT | RBS_BANDBORDERS, nullptr);
  std::vector<REBARBANDINFO> info(widths.size());
  // Each band gets only a width and an id equal to its index: widths {100, 60} give band 0 at 100
  // pixels and band 1 at 60.
  for (size_t i = 0; i < widths.size(); ++i) {
    info[i].cbSize = sizeof(REBARBANDINFO);
    info[i].fMask = RBBIM_SIZE | RBBIM_ID;
    info[i].cx = widths[i];
    info[i].wID = static_cast<UINT>(i);
  }
  CommandBands_AddBands(bands, nullptr, static_cast<UINT>(info.size()), info.data());
  // Lets the layout finish before a test measures or taps the bands.
  headless::RunUntilIdle();
  return bands;
}

std::vector<Received>& ControlsTest::Log() {
  static std::vector<Received> log;
  return log;
}

// Reads the low word of wParam from each logged WM_COMMAND, in order. Notifications and other
// messages are skipped.
std::vector<int> ControlsTest::Commands() const {
  std::vector<int> commands;
  for (const Received& r : Log())
    if (r.msg == WM_COMMAND) commands.push_back(LOWORD(r.wParam));
  return commands;
}

int ControlsTest::CountOf(UINT msg) const {
  return static_cast<int>(
      std::count_if(Log().begin(), Log().end(), [msg](const Received& r) { return r.msg == msg; }));
}

POINT ControlsTest::ItemCentre(HWND bar, int index) {
  RECT r{};
  // EXPECT rather than ASSERT, because this helper returns a value.
  EXPECT_TRUE(
      SendMessage(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)));
  // Integer division: a rect from 10 to 33 gives 21. The point is then converted from the bar's
  // client coordinates to the screen.
  POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(bar, &centre);
  return centre;
}

POINT ControlsTest::MenuItemCentre(HMENU popup, int position) {
  RECT r{};
  // The rectangle is used as a screen point directly, with no ClientToScreen, unlike ItemCentre.
  EXPECT_TRUE(GetMenuItemRect(nullptr, popup, static_cast<UINT>(position), &r));
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void ControlsTest::Tap(POINT at) {
  // Running until idle puts the tap's resulting messages in the log before the caller checks it.
  headless::Tap(at.x, at.y);
  headless::RunUntilIdle();
}

HWND ControlsTest::OpenMenu() {
  return FindWindow(u"CommandBarMenu", nullptr);
}

HWND ControlsTest::OpenTip() {
  return FindWindow(u"CommandBarTip", nullptr);
}

std::u16string ControlsTest::TextOf(HWND hwnd) {
  WCHAR text[128] = {};
  GetWindowText(hwnd, text, 128);
  return text;
}
