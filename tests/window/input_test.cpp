// Input: the stylus to the window under it or to the capture, double taps, disabled and
// modal-covered windows, the keyboard focus and the host window's focus, caption buttons,
// the host's close request and the end of the session.
#include <ostream>
#include <vector>

#include "platform/headless.h"
#include "tests/window/recorder.h"

namespace {

// Packs client coordinates as the stylus messages carry them; each is cut to 16 bits, so At(-80,
// -40) matches a point left of and above the window that receives it.
LPARAM At(int x, int y) {
  return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// The main window fills 300 × 200 from the screen's origin, and the child covers screen 100..200 ×
// 50..100 inside it with id 1.
class InputTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    main = Make("main", WS_VISIBLE, 0, 0, 300, 200);
    child = Make("child", WS_CHILD | WS_VISIBLE, 100, 50, 100, 50, main, 1);
    // Creation queues paints and focus messages; running until idle and then taking them leaves
    // each test only the messages its own input causes.
    headless::RunUntilIdle();
    Take();
  }

  void Run() { headless::RunUntilIdle(); }

  // Painting depends on what was invalidated, not on the input, so most expectations leave these
  // out.
  const std::vector<UINT> paints{WM_PAINT, WM_ERASEBKGND};
  HWND main = nullptr;
  HWND child = nullptr;
};

// (150, 60) falls inside the child, which is at screen (100, 50), so the child gets (50, 10); (10,
// 10) misses the child and goes to the main window unchanged.
TEST_F(InputTest, StylusGoesToTheWindowUnderItInClientCoordinates) {
  headless::Tap(150, 60);
  headless::Tap(10, 10);
  Run();
  ExpectMessages({{child, WM_LBUTTONDOWN, MK_LBUTTON, At(50, 10)},
                  {child, WM_LBUTTONUP, 0, At(50, 10)},
                  {main, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10)},
                  {main, WM_LBUTTONUP, 0, At(10, 10)}},
                 paints);
}

TEST_F(InputTest, CaptureTakesEveryStylusMessage) {
  // The child takes the capture on its own press and gives it up on release, so the move and
  // release away from it still reach it: (20, 10) becomes (20 - 100, 10 - 50) = (-80, -40).
  hook = [this](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (hwnd == child && msg == WM_LBUTTONDOWN) SetCapture(child);
    if (hwnd == child && msg == WM_LBUTTONUP) ReleaseCapture();
    return std::nullopt;
  };
  headless::Press(150, 60);
  headless::Move(20, 10);
  headless::Release(20, 10);
  Run();
  ExpectMessages({{child, WM_LBUTTONDOWN},
                  {child, WM_MOUSEMOVE, MK_LBUTTON, At(-80, -40)},
                  {child, WM_LBUTTONUP, 0, At(-80, -40)},
                  {child, WM_CAPTURECHANGED}},
                 paints);
  EXPECT_EQ(GetCapture(), nullptr);
  // With the capture gone, input again goes to the window under the stylus.
  headless::Tap(20, 10);
  Run();
  ExpectMessages({{main, WM_LBUTTONDOWN}, {main, WM_LBUTTONUP}}, paints);
}

struct TapCase {
  const char* name;
  bool doubleClicks;  // the class has CS_DBLCLKS
  DWORD gapMs;        // between the two taps
  int dx;             // how far the second tap is from the first
  UINT second;        // what the second press becomes
};

void PrintTo(const TapCase& c, std::ostream* os) {
  *os << c.name;
}

class DoubleTapTest : public WindowTest, public ::testing::WithParamInterface<TapCase> {};

// The limits are inclusive: a 500 ms gap still makes a double tap and 501 does not; a second tap 4
// pixels away still does and 5 does not.
TEST_P(DoubleTapTest, SecondPressIsADoubleTapOnlyWhenCloseAndQuick) {
  const TapCase& c = GetParam();
  HWND w =
      Make("w", WS_VISIBLE, 0, 0, 200, 200, nullptr, 0, c.doubleClicks ? RECORDER_DBL : RECORDER);
  headless::RunUntilIdle();
  Take();
  headless::Tap(50, 50);
  // Moves the headless clock, so the gap is exact and does not depend on how fast the test runs.
  headless::Advance(c.gapMs);
  headless::Tap(50 + c.dx, 50);
  headless::RunUntilIdle();
  ExpectMessages({{w, WM_LBUTTONDOWN}, {w, WM_LBUTTONUP}, {w, c.second}, {w, WM_LBUTTONUP}},
                 {WM_PAINT, WM_ERASEBKGND});
}

INSTANTIATE_TEST_SUITE_P(
    Taps, DoubleTapTest,
    ::testing::Values(TapCase{"AtOnce", true, 0, 0, WM_LBUTTONDBLCLK},
                      TapCase{"WithinTheTime", true, 500, 0, WM_LBUTTONDBLCLK},
                      TapCase{"TooSlow", true, 501, 0, WM_LBUTTONDOWN},
                      TapCase{"WithinTheDistance", true, 0, 4, WM_LBUTTONDBLCLK},
                      TapCase{"TooFar", true, 0, 5, WM_LBUTTONDOWN},
                      TapCase{"ClassWithoutDoubleClicks", false, 0, 0, WM_LBUTTONDOWN}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

// The third tap comes as soon as the double tap, at the same place, yet it is a plain press: a
// double tap does not pair with the tap after it.
TEST_F(InputTest, AThirdTapAfterADoubleTapIsAPlainPress) {
  HWND w = Make("w", WS_VISIBLE, 0, 0, 100, 100, nullptr, 0, RECORDER_DBL);
  headless::RunUntilIdle();
  Take();
  headless::DoubleTap(10, 10);
  headless::Tap(10, 10);
  Run();
  ExpectMessages({{w, WM_LBUTTONDOWN},
                  {w, WM_LBUTTONUP},
                  {w, WM_LBUTTONDBLCLK},
                  {w, WM_LBUTTONUP},
                  {w, WM_LBUTTONDOWN},
                  {w, WM_LBUTTONUP}},
                 paints);
}

// The only message is WM_ENABLE from EnableWindow itself; the tap on the disabled child gives no
// button messages.
TEST_F(InputTest, DisabledWindowsAndTheirChildrenGetNoInput) {
  EnableWindow(child, FALSE);
  headless::Tap(150, 60);
  Run();
  ExpectMessages({{child, WM_ENABLE, FALSE}}, paints);
  // Once the parent is disabled, the child gets neither taps nor keys, even though it is enabled
  // itself.
  EnableWindow(main, FALSE);
  EnableWindow(child, TRUE);
  Take();
  headless::Tap(150, 60);
  headless::Tap(10, 10);
  headless::Key('N');
  Run();
  EXPECT_TRUE(Take(paints).empty());
  EXPECT_FALSE(IsWindowEnabled(main));
  EXPECT_TRUE(IsWindowEnabled(child));
}

TEST_F(InputTest, WindowsBelowAModalWindowGetNoInputUntilItCloses) {
  HWND modal = Make("modal", WS_POPUP | WS_VISIBLE, 0, 150, 100, 50, main);
  // Disabling the owner is what makes the popup modal; the focus then rests on the popup.
  EnableWindow(main, FALSE);
  Run();
  Take();
  EXPECT_EQ(GetFocus(), modal);
  headless::Tap(150, 60);
  headless::Tap(10, 160);
  Run();
  ExpectMessages({{modal, WM_LBUTTONDOWN}, {modal, WM_LBUTTONUP}}, paints);
  // The main window is enabled before the popup goes, so that it can take back the focus and the
  // activation.
  EnableWindow(main, TRUE);
  DestroyWindow(modal);
  EXPECT_EQ(GetFocus(), main);
  EXPECT_EQ(GetActiveWindow(), main);
}

TEST_F(InputTest, KeysGoToTheFocusWindow) {
  EXPECT_EQ(GetFocus(), main);
  // SetFocus returns the window that had the focus before.
  EXPECT_EQ(SetFocus(child), main);
  ExpectMessages({{main, WM_KILLFOCUS}, {child, WM_SETFOCUS}});
  headless::KeyDown(VK_DOWN);
  Run();
  ExpectMessages({{child, WM_KEYDOWN, VK_DOWN}}, paints);
}

TEST_F(InputTest, DisablingTheFocusWindowTakesTheFocusAway) {
  SetFocus(child);
  Take();
  // The focus is on a child of the disabled window, so it is lost before the window is told it is
  // disabled, and nothing takes it afterwards.
  EnableWindow(main, FALSE);
  EXPECT_EQ(GetFocus(), nullptr);
  ExpectMessages({{child, WM_KILLFOCUS}, {main, WM_ENABLE, FALSE}});
  EXPECT_EQ(SetFocus(child), nullptr);  // a disabled window cannot take it
}

TEST_F(InputTest, HostFocusOutHidesTheFocusUntilItComesBack) {
  // FocusIn gives the focus back to the window that lost it on FocusOut.
  headless::FocusOut();
  Run();
  ExpectMessages({{main, WM_KILLFOCUS}}, paints);
  EXPECT_EQ(GetFocus(), nullptr);
  headless::FocusIn();
  Run();
  ExpectMessages({{main, WM_SETFOCUS}}, paints);
  EXPECT_EQ(GetFocus(), main);
}

TEST_F(InputTest, HostCloseRequestClosesTheFirstWindow) {
  headless::CloseRequest();
  Run();
  // DefWindowProc destroys the window on WM_CLOSE; its child is destroyed after it is.
  ExpectMessages({{main, WM_CLOSE}, {main, WM_KILLFOCUS}, {main, WM_DESTROY}, {child, WM_DESTROY}},
                 paints);
  EXPECT_FALSE(IsWindow(main));
}

TEST_F(InputTest, HostCloseRequestGoesToTheModalWindowWhileItIsOpen) {
  HWND modal = Make("modal", WS_POPUP | WS_VISIBLE, 0, 150, 100, 50, main);
  EnableWindow(main, FALSE);
  Take();
  headless::CloseRequest();
  Run();
  // Only the modal popup is told to close; the disabled main window is not.
  std::vector<Seen> got = TakeOnly({WM_CLOSE});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].hwnd, modal);
}

// The quit message waiting now, if any: its code, else -1.
long PendingQuit() {
  MSG msg;
  // PM_NOREMOVE leaves the quit in the queue, so the GetMessage that follows still ends on it.
  if (!PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) return -1;
  return static_cast<long>(msg.wParam);
}

// The session's end asks every top-level window, oldest first, and tells each that it ends;
// the loops then end with the session's code, also when a window destroyed on the way out
// posts a quit of its own. Children are not asked.
TEST_F(InputTest, HostSessionEndAsksEveryTopLevelWindowAndEndsTheLoopsWithItsCode) {
  HWND modal = Make("modal", WS_POPUP | WS_VISIBLE, 0, 150, 100, 50, main);
  EnableWindow(main, FALSE);
  // The modal popup destroys itself while it is told of the end and posts a quit with code 0; the
  // pending quit still carries the session's 130.
  hook = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (hwnd == modal && msg == WM_ENDSESSION) {
      DestroyWindow(modal);
      PostQuitMessage(0);
    }
    return std::nullopt;
  };
  Take();
  headless::SessionEnd(130);
  Run();
  ExpectMessages(
      {{main, WM_QUERYENDSESSION},
       {modal, WM_QUERYENDSESSION},
       {main, WM_ENDSESSION, TRUE},
       {modal, WM_ENDSESSION, TRUE}},
      {WM_PAINT, WM_ERASEBKGND, WM_DESTROY, WM_ENABLE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS});
  EXPECT_EQ(PendingQuit(), 130);
  MSG msg;
  EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.wParam, 130u);
  // The session has ended; a second end changes nothing.
  headless::SessionEnd(143);
  Run();
  EXPECT_EQ(TakeOnly({WM_QUERYENDSESSION, WM_ENDSESSION}).size(), 0u);
}

// A window that refuses stops the asking: those asked are told that the session goes on,
// and no loop ends.
TEST_F(InputTest, HostSessionEndRefusedByAWindowGoesOn) {
  // Created after the main window, so it would be asked second; the main window refuses first, so
  // it is never asked and is never told.
  HWND other = Make("other", WS_VISIBLE, 0, 150, 100, 50);
  hook = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (hwnd == main && msg == WM_QUERYENDSESSION) return FALSE;
    return std::nullopt;
  };
  Take();
  headless::SessionEnd(143);
  Run();
  ExpectMessages({{main, WM_QUERYENDSESSION}, {main, WM_ENDSESSION, FALSE}}, paints);
  EXPECT_EQ(PendingQuit(), -1);
  EXPECT_TRUE(IsWindow(main));
  EXPECT_TRUE(IsWindow(other));
}

class CaptionTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // WS_EX_CAPTIONOKBTN adds the OK button to the caption next to the close button.
    dialog = Make("dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100, 50, 200, 100,
                  nullptr, 0, RECORDER, WS_EX_CAPTIONOKBTN);
    headless::RunUntilIdle();
    Take();
  }

  // Caption buttons lie on the right of the caption bar inside the three-pixel frame:
  // close 16 × 14, OK 22 × 14 left of it, two pixels apart.
  POINT Close() const { return {300 - 3 - 2 - 8, 50 + 3 + 2 + 7}; }
  // 300 - 3 - 2 - 16 - 2 - 11 = 266: past the close button and the two-pixel gap, then half of the
  // OK button's 22 pixels.
  POINT Ok() const { return {300 - 3 - 2 - 16 - 2 - 11, 50 + 3 + 2 + 7}; }

  HWND dialog = nullptr;
};

TEST_F(CaptionTest, ClientAreaExcludesFrameAndCaption) {
  RECT client;
  GetClientRect(dialog, &client);
  int frame = GetSystemMetrics(SM_CXDLGFRAME);
  EXPECT_EQ(client.right, 200 - 2 * frame);
  EXPECT_EQ(client.bottom, 100 - 2 * frame - GetSystemMetrics(SM_CYCAPTION));
  POINT origin{0, 0};
  ClientToScreen(dialog, &origin);
  EXPECT_EQ(origin.x, 100 + frame);
  EXPECT_EQ(origin.y, 50 + frame + GetSystemMetrics(SM_CYCAPTION));
  RECT outer{0, 0, client.right, client.bottom};
  // AdjustWindowRectEx undoes the sizing, giving back the full 200 × 100 from the client area.
  AdjustWindowRectEx(&outer, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_CAPTIONOKBTN);
  EXPECT_EQ(outer.right - outer.left, 200);
  EXPECT_EQ(outer.bottom - outer.top, 100);
}

TEST_F(CaptionTest, CloseButtonSendsClose) {
  headless::Tap(Close().x, Close().y);
  headless::RunUntilIdle();
  // A tap on the caption never reaches the client as WM_LBUTTONDOWN; the close button sends
  // WM_CLOSE, and DefWindowProc then destroys the window.
  std::vector<Seen> got = TakeOnly({WM_CLOSE, WM_DESTROY, WM_LBUTTONDOWN, WM_COMMAND});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].msg, WM_CLOSE);
  EXPECT_EQ(got[1].msg, WM_DESTROY);
}

TEST_F(CaptionTest, OkButtonSendsCommandOne) {
  headless::Tap(Ok().x, Ok().y);
  headless::RunUntilIdle();
  std::vector<Seen> got = TakeOnly({WM_CLOSE, WM_LBUTTONDOWN, WM_COMMAND});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].msg, WM_COMMAND);
  EXPECT_EQ(LOWORD(got[0].wParam), 1);
}

TEST_F(CaptionTest, ReleasingAwayFromTheButtonDoesNothing) {
  // The button acts only when released over itself, so pressing it and moving away cancels the
  // press.
  headless::Press(Close().x, Close().y);
  headless::Release(150, 120);
  headless::RunUntilIdle();
  EXPECT_TRUE(TakeOnly({WM_CLOSE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_COMMAND}).empty());
  EXPECT_TRUE(IsWindow(dialog));
}

TEST_F(CaptionTest, CaptionButtonsOfADisabledWindowDoNothing) {
  // A disabled window's caption buttons neither close nor send commands.
  EnableWindow(dialog, FALSE);
  headless::Tap(Close().x, Close().y);
  headless::RunUntilIdle();
  EXPECT_TRUE(TakeOnly({WM_CLOSE}).empty());
}

}  // namespace
