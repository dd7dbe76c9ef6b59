// Windows and the queue: creation, showing and destruction in order, the priority of
// posted, input, paint and timer messages, and the headless script steps.
#include <ostream>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "tests/window/recorder.h"

namespace {

// Tests for the windowing layer, built on the WindowTest fixture. Make creates a window, every
// message its procedure receives is recorded, and Take or ExpectMessages reads that record back in
// order. A test can set hook to answer a message itself by returning a value. The headless calls
// drive the host: RunUntilIdle empties the queue, Advance moves the clock that timers and
// GetTickCount follow, input calls queue mouse and key events, and Then queues script steps that
// run only when a message loop would otherwise wait.
constexpr DWORD OVERLAPPED_VISIBLE = WS_VISIBLE;

using CreationTest = WindowTest;

TEST_F(CreationTest, TopLevelAndChildAreCreatedShownAndDestroyedInOrder) {
  // A visible top-level window gets its whole creation sequence during Make: create, size, move,
  // show, and then activation and focus because it is the only window. The size 480 by 240 is the
  // fixture's screen.
  HWND main = Make("main", OVERLAPPED_VISIBLE, 0, 0, CW_USEDEFAULT, CW_USEDEFAULT);
  ExpectMessages({{main, WM_CREATE},
                  {main, WM_SIZE, SIZE_RESTORED, MAKELPARAM(480, 240)},
                  {main, WM_MOVE},
                  {main, WM_SHOWWINDOW, TRUE},
                  {main, WM_ACTIVATE, WA_ACTIVE},
                  {main, WM_SETFOCUS}});
  // The last argument is the control id, which GetDlgItem later resolves. A child gets no
  // WM_ACTIVATE or WM_SETFOCUS, so focus stays with main.
  HWND child = Make("child", WS_CHILD | WS_VISIBLE, 10, 20, 50, 30, main, 7);
  ExpectMessages({{child, WM_CREATE},
                  {child, WM_SIZE, SIZE_RESTORED, MAKELPARAM(50, 30)},
                  {child, WM_MOVE, 0, MAKELPARAM(10, 20)},
                  {child, WM_SHOWWINDOW, TRUE}});
  EXPECT_EQ(GetDlgItem(main, 7), child);
  EXPECT_EQ(GetDlgCtrlID(child), 7);
  EXPECT_EQ(GetParent(child), main);
  EXPECT_EQ(GetWindow(main, GW_CHILD), child);

  EXPECT_TRUE(DestroyWindow(main));
  // Focus is taken from main before anything is destroyed. The parent receives WM_DESTROY before
  // its child, the opposite of owned popups in OwnedWindowsAreDestroyedBeforeTheirOwner.
  ExpectMessages({{main, WM_KILLFOCUS}, {main, WM_DESTROY}, {child, WM_DESTROY}});
  EXPECT_FALSE(IsWindow(main));
  EXPECT_FALSE(IsWindow(child));
  // With the focus window gone, no window is left holding the focus.
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(CreationTest, DefaultSizeFillsTheScreen) {
  HWND main = Make("main", OVERLAPPED_VISIBLE, 0, 0, CW_USEDEFAULT, CW_USEDEFAULT);
  RECT client;
  ASSERT_TRUE(GetClientRect(main, &client));
  // CW_USEDEFAULT makes the client area equal to the screen metrics, and the next two checks pin
  // those to the fixture's 480 by 240.
  EXPECT_EQ(client.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(client.bottom, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(client.right, 480);
  EXPECT_EQ(client.bottom, 240);
}

TEST_F(CreationTest, CreateAnsweredWithMinusOneFailsTheCreation) {
  // Answering WM_CREATE with -1 makes CreateWindow return null, and the half-made window is still
  // sent WM_DESTROY.
  hook = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_CREATE) return -1;
    return std::nullopt;
  };
  HWND failed = Make("failed", WS_VISIBLE, 0, 0, 10, 10);
  EXPECT_EQ(failed, nullptr);
  std::vector<Seen> got = Take();
  // Exactly two messages are recorded: no size, move or show message comes before the failure.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].msg, static_cast<UINT>(WM_CREATE));
  EXPECT_EQ(got[1].msg, static_cast<UINT>(WM_DESTROY));
}

TEST_F(CreationTest, UnknownClassOrMissingParentFails) {
  EXPECT_EQ(CreateWindow(u"NoSuchClass", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  // WS_CHILD with a null parent cannot be created.
  EXPECT_EQ(Make("orphan", WS_CHILD, 0, 0, 1, 1, nullptr), nullptr);
}

TEST_F(CreationTest, OwnedWindowsAreDestroyedBeforeTheirOwner) {
  HWND owner = Make("owner", WS_VISIBLE, 0, 0, 200, 100);
  HWND popup = Make("popup", WS_POPUP | WS_VISIBLE, 20, 20, 50, 50, owner);
  Take();
  DestroyWindow(owner);
  // An owned popup is destroyed before its owner. The second list drops the focus and activation
  // messages, whose order depends on where activation moves.
  ExpectMessages({{popup, WM_DESTROY}, {owner, WM_DESTROY}},
                 {WM_KILLFOCUS, WM_ACTIVATE, WM_SETFOCUS});
  EXPECT_FALSE(IsWindow(popup));
}

TEST_F(CreationTest, OwnedPopupStaysAboveItsOwner) {
  HWND owner = Make("owner", WS_VISIBLE, 0, 0, 200, 100);
  HWND popup = Make("popup", WS_POPUP | WS_VISIBLE, 20, 20, 50, 50, owner);
  HWND other = Make("other", WS_VISIBLE, 0, 0, 300, 200);
  // The newest top-level window is placed at the top of the z-order.
  EXPECT_EQ(GetWindow(other, GW_HWNDFIRST), other);
  // Raising the owner also lifts its owned popup, which sits directly above it, so the order
  // becomes popup, owner, other.
  SetForegroundWindow(owner);
  EXPECT_EQ(GetWindow(owner, GW_HWNDFIRST), popup);
  EXPECT_EQ(GetWindow(popup, GW_HWNDNEXT), owner);
  EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), other);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
  // For a popup, GetParent returns the owner, the same window as GW_OWNER.
  EXPECT_EQ(GetParent(popup), owner);
}

TEST_F(CreationTest, StaleHandleNeverReachesANewerWindow) {
  HWND first = Make("first", WS_VISIBLE, 0, 0, 10, 10);
  DestroyWindow(first);
  HWND second = Make("second", WS_VISIBLE, 0, 0, 10, 10);
  // A new window never reuses the handle of a destroyed one, even after the old one is gone.
  EXPECT_NE(first, second);
  EXPECT_FALSE(IsWindow(first));
  Take();
  // A dead handle gets 0 from SendMessage and false from PostMessage, and the empty Take below
  // shows that nothing reached the newer window.
  EXPECT_EQ(SendMessage(first, WM_USER, 0, 0), 0);
  EXPECT_FALSE(PostMessage(first, WM_USER, 0, 0));
  EXPECT_TRUE(Take().empty());
}

TEST_F(CreationTest, WindowTextIsSetAndReadBackCutToTheBuffer) {
  HWND main = Make("main", WS_VISIBLE, 0, 0, 10, 10);
  ASSERT_TRUE(SetWindowText(main, u"The Tessel"));
  EXPECT_EQ(GetWindowTextLength(main), 10);
  char16_t buffer[5];
  // A buffer of 5 holds 4 characters plus the terminator, and the return value counts only the
  // copied characters.
  EXPECT_EQ(GetWindowText(main, buffer, 5), 4);
  EXPECT_EQ(std::u16string(buffer), u"The ");
  char16_t full[32];
  // The length 10 excludes the terminator.
  EXPECT_EQ(GetWindowText(main, full, 32), 10);
  EXPECT_EQ(std::u16string(full), u"The Tessel");
}

TEST_F(CreationTest, HostWindowShowsTheTitleOfTheFirstWindow) {
  HWND first = Make("first", WS_VISIBLE, 0, 0, 10, 10);
  SetWindowText(first, u"The Tessel");
  HWND second = Make("second", WS_VISIBLE, 0, 0, 10, 10);
  SetWindowText(second, u"Bestenliste");
  // The host title follows the first top-level window that still exists, so destroying it passes
  // the title to the next one.
  EXPECT_EQ(headless::HostTitle(), u"The Tessel");
  DestroyWindow(first);
  EXPECT_EQ(headless::HostTitle(), u"Bestenliste");
}

TEST_F(CreationTest, WindowValuesHoldPointersAndExtraBytes) {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  // 16 extra bytes make offsets 0 through 15 valid.
  wc.cbWndExtra = 16;
  wc.lpszClassName = u"Extra";
  ASSERT_NE(RegisterClass(&wc), 0);
  EXPECT_EQ(RegisterClass(&wc), 0);  // a class name is unique
  // The class is registered as "Extra" but found as "extra", so class names are matched without
  // regard to case.
  HWND w = CreateWindow(u"extra", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  int local = 0;
  SetWindowLongPtr(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&local));
  EXPECT_EQ(GetWindowLongPtr(w, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&local));
  // An 8-byte value at offset 8 fills bytes 8 through 15 exactly.
  SetWindowLongPtr(w, 8, 1234567890123LL);
  EXPECT_EQ(GetWindowLongPtr(w, 8), 1234567890123LL);
  // SetWindowLong returns the previous value, which is 0 because the extra bytes start zeroed.
  EXPECT_EQ(SetWindowLong(w, 0, 5), 0);
  EXPECT_EQ(GetWindowLong(w, 0), 5);
  EXPECT_EQ(GetWindowLongPtr(w, 9), 0);  // past the end for a pointer: nothing
  // A 4-byte read at offset 16 would cover bytes 16 through 19, beyond the 16 bytes, so it also
  // yields 0.
  EXPECT_EQ(GetWindowLong(w, 16), 0);
  EXPECT_FALSE(UnregisterClass(u"Extra", nullptr));  // a window still uses it
  DestroyWindow(w);
  // Once the last window of the class is destroyed, the class can be unregistered.
  EXPECT_TRUE(UnregisterClass(u"Extra", nullptr));
}

TEST_F(CreationTest, ClassStylesAreSharedByTheClassesWindows) {
  // Make creates both windows from one class, so a class style set through a is seen through b.
  HWND a = Make("a", 0, 0, 0, 1, 1);
  HWND b = Make("b", 0, 0, 0, 1, 1);
  EXPECT_EQ(GetClassLong(a, GCL_STYLE), 0u);
  SetClassLong(a, GCL_STYLE, CS_DBLCLKS);
  EXPECT_EQ(GetClassLong(b, GCL_STYLE), static_cast<DWORD>(CS_DBLCLKS));
}

using QueueTest = WindowTest;

// Timers 1 and 2 both fall due at 100, and the hook kills each one so it fires only once. Inside
// timer 1 the hook makes a paint, an input and a posted message. They arrive as posted, then
// input, then paint, and timer 2 comes last even though it was due at the same moment as timer 1.
TEST_F(QueueTest, PostedThenInputThenPaintThenTimers) {
  HWND main = Make("main", WS_VISIBLE, 0, 0, 200, 100);
  // Drains the first paint so that it does not appear in the expected list.
  headless::RunUntilIdle();
  SetTimer(main, 1, 100, nullptr);
  SetTimer(main, 2, 100, nullptr);
  hook = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_TIMER) {
      KillTimer(hwnd, wParam);
      if (wParam == 1) {
        InvalidateRect(hwnd, nullptr, TRUE);
        headless::Tap(10, 10);
        PostMessage(hwnd, WM_USER, 0, 0);
      }
    }
    return std::nullopt;
  };
  Take();
  headless::Advance(100);
  ExpectMessages({{main, WM_TIMER, 1},
                  {main, WM_USER},
                  {main, WM_LBUTTONDOWN},
                  {main, WM_LBUTTONUP},
                  {main, WM_PAINT},
                  {main, WM_ERASEBKGND},
                  {main, WM_TIMER, 2}});
}

// PostMessage is called first, yet the sent message is recorded first: SendMessage runs the
// procedure at once and returns the hook's value, while the posted message waits for RunUntilIdle.
TEST_F(QueueTest, SendIsADirectCallAndPostWaitsForTheLoop) {
  HWND main = Make("main", 0, 0, 0, 10, 10);
  Take();
  EXPECT_TRUE(PostMessage(main, WM_USER, 1, 2));
  hook = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_USER + 1) return 42;
    return std::nullopt;
  };
  EXPECT_EQ(SendMessage(main, WM_USER + 1, 0, 0), 42);
  ExpectMessages({{main, WM_USER + 1}});
  headless::RunUntilIdle();
  ExpectMessages({{main, WM_USER, 1, 2}});
}

TEST_F(QueueTest, PeekWithoutRemovingLeavesTheMessage) {
  HWND main = Make("main", 0, 0, 0, 10, 10);
  PostMessage(main, WM_USER, 0, 0);
  MSG msg;
  // PM_NOREMOVE leaves the message in place, so the next peek gets the same message and a third
  // peek finds the queue empty.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, QuitEndsTheLoopWithItsCode) {
  PostQuitMessage(3);
  MSG msg;
  // GetMessage returns 0 for WM_QUIT, and the exit code passed to PostQuitMessage arrives in
  // wParam.
  EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
}

struct KeyCase {
  UINT vk;
  char16_t ch;  // 0: no WM_CHAR
};

// Lets gtest print a KeyCase readably when a parameterised test fails.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << "key " << c.vk << " types " << static_cast<int>(c.ch);
}

class TranslateTest : public WindowTest, public ::testing::WithParamInterface<KeyCase> {};

// Key presses and releases one key. TranslateMessage posts the WM_CHAR while handling the
// key-down, so it arrives between WM_KEYDOWN and WM_KEYUP.
TEST_P(TranslateTest, CharacterKeysMakeCharacters) {
  HWND main = Make("main", WS_VISIBLE, 0, 0, 10, 10);
  Take();
  headless::Key(GetParam().vk);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  std::vector<Expect> want{{main, WM_KEYDOWN, GetParam().vk}};
  if (GetParam().ch != 0) want.push_back({main, WM_CHAR, GetParam().ch});
  want.push_back({main, WM_KEYUP, GetParam().vk});
  ExpectMessages(want, {WM_PAINT, WM_ERASEBKGND});
}

// Letter keys type lower case because no Shift is held. Return, Backspace and Escape type control
// characters, and arrow and Delete keys type nothing. Each test is named after its numeric key
// code.
INSTANTIATE_TEST_SUITE_P(Keys, TranslateTest,
                         ::testing::Values(KeyCase{'N', u'n'}, KeyCase{'7', u'7'},
                                           KeyCase{VK_RETURN, 13}, KeyCase{VK_SPACE, u' '},
                                           KeyCase{VK_BACK, 8}, KeyCase{VK_ESCAPE, 27},
                                           KeyCase{VK_LEFT, 0}, KeyCase{VK_DELETE, 0}),
                         [](const auto& info) { return "Key" + std::to_string(info.param.vk); });

// F1 goes as WM_KEYDOWN to the focus window. Its WM_HELP then goes first to edit and then to main,
// its parent.
TEST_F(QueueTest, HelpKeyAsksTheFocusWindowForHelp) {
  HWND main = Make("main", WS_VISIBLE, 0, 0, 10, 10);
  HWND edit = Make("edit", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, main);
  SetFocus(edit);
  headless::RunUntilIdle();
  Take();
  headless::KeyDown(VK_F1);
  headless::RunUntilIdle();
  ExpectMessages({{edit, WM_KEYDOWN, VK_F1}, {edit, WM_HELP}, {main, WM_HELP}},
                 {WM_PAINT, WM_ERASEBKGND});
}

TEST_F(QueueTest, TheWheelTurnsForTheFocusWindowAndItsParent) {
  HWND main = Make("main", WS_VISIBLE, 0, 0, 100, 100);
  HWND edit = Make("edit", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, main);
  Make("other", WS_CHILD | WS_VISIBLE, 50, 50, 50, 50, main);
  SetFocus(edit);
  headless::Move(70, 80);  // over the other child: the wheel still goes to the focus
  headless::RunUntilIdle();
  Take();
  headless::Wheel(-WHEEL_DELTA);
  headless::Wheel(2 * WHEEL_DELTA);
  headless::Wheel(0);  // no turn, no message
  headless::RunUntilIdle();
  const LPARAM where = MAKELPARAM(70, 80);
  // The wheel turn sits in the high word of wParam as a signed 16-bit value: -120 is stored as the
  // WORD 65416, and GET_WHEEL_DELTA_WPARAM turns it back into -120. The low word holds no key
  // flags.
  const WPARAM down = MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA));
  const WPARAM up = MAKEWPARAM(0, static_cast<WORD>(2 * WHEEL_DELTA));
  // Each turn reaches edit and then main, and each carries the cursor position 70,80 in lParam.
  // Main sits at the origin, so its client coordinates and the screen coordinates are the same.
  ExpectMessages({{edit, WM_MOUSEWHEEL, down, where},
                  {main, WM_MOUSEWHEEL, down, where},
                  {edit, WM_MOUSEWHEEL, up, where},
                  {main, WM_MOUSEWHEEL, up, where}},
                 {WM_PAINT, WM_ERASEBKGND});
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(down), -WHEEL_DELTA);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(up), 2 * WHEEL_DELTA);
}

TEST_F(QueueTest, TypedCharactersArriveWithoutKeys) {
  HWND main = Make("main", WS_VISIBLE, 0, 0, 10, 10);
  headless::RunUntilIdle();
  Take();
  // Type queues WM_CHAR messages only, one per character including non-ASCII ones, with no key
  // messages.
  headless::Type(u"Jö");
  headless::RunUntilIdle();
  ExpectMessages({{main, WM_CHAR, u'J'}, {main, WM_CHAR, u'ö'}});
}

// While Alt is held a key is a system key: WM_SYSKEYDOWN with the Alt bit, its character
// a WM_SYSCHAR that asks the top-level window for its menu (the window offers it to its
// children), and text the host types with it is dropped. Without Alt, keys are plain again.
TEST_F(QueueTest, KeysWithAltAreSystemKeys) {
  HWND main = Make("main", WS_VISIBLE, 0, 0, 10, 10);
  HWND child = Make("child", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, main);
  SetFocus(child);
  headless::RunUntilIdle();
  Take();
  // Repeat count 1 with the Alt bit set, the lParam expected on every key and character sent while
  // Alt is held.
  const LPARAM alt = 0x20000001;
  headless::KeyDown(VK_MENU);
  headless::KeyDown('N');
  headless::Char(u'n');  // the host's text for the same key
  headless::KeyUp('N');
  headless::KeyUp(VK_MENU);
  headless::Key('N');
  headless::RunUntilIdle();
  ExpectMessages({{child, WM_SYSKEYDOWN, VK_MENU, alt},
                  {child, WM_SYSKEYDOWN, 'N', alt},
                  {child, WM_SYSCHAR, u'n', alt},
                  {main, WM_SYSCOMMAND, SC_KEYMENU, u'n'},
                  {child, WM_SYSCOMMAND, SC_KEYMENU, u'n'},
                  {child, WM_SYSKEYUP, 'N'},
                  {child, WM_SYSKEYUP, VK_MENU},
                  {child, WM_KEYDOWN, 'N', 1},
                  {child, WM_CHAR, u'n'},
                  {child, WM_KEYUP, 'N'}},
                 {WM_PAINT, WM_ERASEBKGND});
}

using StepsTest = WindowTest;

TEST_F(StepsTest, AWaitingLoopWithoutStepsGetsQuit) {
  MSG msg;
  // With no script steps left, a GetMessage that would wait receives WM_QUIT, so a loop with
  // nothing to do ends instead of hanging.
  EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.message, WM_QUIT);
}

// Steps run one per wait, in the order they were queued. The tap made in step 1 is delivered
// before step 2 runs, and when the steps run out the loop is ended by WM_QUIT.
TEST_F(StepsTest, StepsRunInOrderWhenTheLoopWaitsAndItDeliversTheirInput) {
  HWND main = Make("main", WS_VISIBLE, 0, 0, 100, 100);
  std::vector<std::string> trace;
  headless::Then([&] {
    trace.push_back("step 1");
    headless::Tap(10, 10);
  });
  headless::Then([&] { trace.push_back("step 2"); });
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    if (msg.message == WM_LBUTTONDOWN && msg.hwnd == main) trace.push_back("press");
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  EXPECT_EQ(trace, (std::vector<std::string>{"step 1", "press", "step 2"}));
}

TEST_F(StepsTest, ALoopEndedInsideAStepStopsBeforeTheNextStep) {
  HWND main = Make("main", WS_VISIBLE, 0, 0, 100, 100);
  bool done = false;
  bool secondRan = false;
  SetTimer(main, 1, 500, nullptr);
  hook = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_TIMER) done = true;
    return std::nullopt;
  };
  // Advance fires the 500 ms timer inside this first step, and the hook sets done.
  headless::Then([] { headless::Advance(500); });
  headless::Then([&] { secondRan = true; });
  MSG msg;
  while (!done && GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
  EXPECT_TRUE(done);
  // The loop checks done before it waits again, so step 2 never runs.
  EXPECT_FALSE(secondRan);
  // Removes the step that never ran so that it cannot leak into a later test.
  headless::ClearSteps();
}

// The first WM_TIMER enters a nested loop. The two script steps then run inside that loop, and
// each Advance fires the repeating timer again, at 200 and then 300. Those later timers do not
// nest further because fired already has entries. When the steps run out the inner loop receives
// WM_QUIT and returns.
TEST_F(StepsTest, AdvanceFiresTimersInsideANestedLoop) {
  HWND main = Make("main", WS_VISIBLE, 0, 0, 100, 100);
  std::vector<DWORD> fired;
  SetTimer(main, 1, 100, nullptr);
  hook = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg != WM_TIMER) return std::nullopt;
    fired.push_back(GetTickCount());
    if (fired.size() == 1) {
      // A modal loop: it runs until the script has nothing left for it.
      MSG inner;
      while (GetMessage(&inner, nullptr, 0, 0)) {
        TranslateMessage(&inner);
        DispatchMessage(&inner);
      }
    }
    return 0;
  };
  headless::Then([] { headless::Advance(100); });
  headless::Then([] { headless::Advance(100); });
  // Called directly rather than as a step, this Advance fires the first timer and does not return
  // until the nested loop has ended.
  headless::Advance(100);
  EXPECT_EQ(fired, (std::vector<DWORD>{100, 200, 300}));
  EXPECT_EQ(headless::Now(), 300u);
}

}  // namespace
