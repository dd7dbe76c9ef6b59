// Timers on the virtual clock: periods counted from each firing, replacement, killing,
// timer procedures, timers of destroyed windows, and timers the host refuses.
#include <vector>

#include "platform/headless.h"
#include "platform/host.h"
#include "tests/window/recorder.h"

namespace {

// Filled by RecordingTimerProc with each call's timer id and time; the fixture's SetUp clears it,
// and LateTimerTest clears it by hand because it does not use the fixture.
std::vector<std::pair<UINT_PTR, DWORD>> procCalls;

// Only WM_TIMER calls are recorded; a procedure called with any other message leaves procCalls
// unchanged.
void RecordingTimerProc(HWND, UINT msg, UINT_PTR id, DWORD time) {
  if (msg == WM_TIMER) procCalls.push_back({id, time});
}

class TimerTest : public WindowTest {
 protected:
  // The window is created and pending work is drained before the hook is set, so fired holds only
  // timer messages that reach main's window procedure.
  void SetUp() override {
    WindowTest::SetUp();
    procCalls.clear();
    main = Make("main", WS_VISIBLE, 0, 0, 100, 100);
    headless::RunUntilIdle();
    // Each WM_TIMER is stored with its id and the virtual clock at delivery, then passed to
    // onTimer if a test set one; returning nullopt leaves the message to the usual handling.
    hook = [this](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      if (msg == WM_TIMER) fired.push_back({wParam, GetTickCount()});
      if (msg == WM_TIMER && onTimer) onTimer(wParam);
      return std::nullopt;
    };
  }

  HWND main = nullptr;
  std::vector<std::pair<WPARAM, DWORD>> fired;
  std::function<void(WPARAM)> onTimer;
};

// With a 1000 ms period and 3500 ms of clock, firings fall at 1000, 2000 and 3000; the one due at
// 4000 lies past the end.
TEST_F(TimerTest, PeriodicTimerFiresEveryPeriod) {
  ASSERT_EQ(SetTimer(main, 5, 1000, nullptr), 5u);
  headless::Advance(3500);
  EXPECT_EQ(fired, (std::vector<std::pair<WPARAM, DWORD>>{{5, 1000}, {5, 2000}, {5, 3000}}));
}

// The timer is killed during its first firing at 600, so nothing arrives at 1200 or later.
TEST_F(TimerTest, OneShotKilledInItsOwnHandlerFiresOnce) {
  onTimer = [this](WPARAM id) { EXPECT_TRUE(KillTimer(main, id)); };
  SetTimer(main, 1, 600, nullptr);
  headless::Advance(5000);
  EXPECT_EQ(fired, (std::vector<std::pair<WPARAM, DWORD>>{{1, 600}}));
}

// Timer 2 fires at 150 and again at 300; at 300 three timers are due together, and they come in
// the order they were set (3, 2, 1), each once.
TEST_F(TimerTest, TimersDueTogetherFireInOrderOfCreationEachOnce) {
  SetTimer(main, 3, 300, nullptr);
  SetTimer(main, 2, 150, nullptr);
  SetTimer(main, 1, 300, nullptr);
  headless::Advance(300);
  EXPECT_EQ(fired, (std::vector<std::pair<WPARAM, DWORD>>{{2, 150}, {3, 300}, {2, 300}, {1, 300}}));
}

// Setting the timer again at 50 restarts its period, so it fires at 150 instead of 100; the next
// firing, at 250, lies past the 170 ms of clock.
TEST_F(TimerTest, SettingAnExistingTimerAgainReplacesIt) {
  SetTimer(main, 1, 100, nullptr);
  headless::Advance(50);
  EXPECT_EQ(SetTimer(main, 1, 100, nullptr), 1u);
  headless::Advance(120);
  EXPECT_EQ(fired, (std::vector<std::pair<WPARAM, DWORD>>{{1, 150}}));
}

// The second SetTimer passes no procedure, so the message goes to the window and the recorder
// never runs.
TEST_F(TimerTest, ReplacingATimerReplacesItsProcedure) {
  SetTimer(main, 1, 100, RecordingTimerProc);
  SetTimer(main, 1, 100, nullptr);
  headless::Advance(100);
  EXPECT_TRUE(procCalls.empty());
  EXPECT_EQ(fired.size(), 1u);
}

TEST_F(TimerTest, KillTimerTellsWhetherATimerWasKilled) {
  EXPECT_FALSE(KillTimer(main, 99));
  SetTimer(main, 1, 100, nullptr);
  EXPECT_TRUE(KillTimer(main, 1));
  EXPECT_FALSE(KillTimer(main, 1));
  headless::Advance(1000);
  EXPECT_TRUE(fired.empty());
}

TEST_F(TimerTest, TimerWithAProcedureCallsItInsteadOfTheWindow) {
  SetTimer(main, 2, 300, RecordingTimerProc);
  headless::Advance(600);
  EXPECT_EQ(procCalls, (std::vector<std::pair<UINT_PTR, DWORD>>{{2, 300}, {2, 600}}));
  EXPECT_TRUE(fired.empty());
}

// Without a window, id 0 asks for a fresh nonzero id, and the procedure is called with that id.
TEST_F(TimerTest, TimerWithoutAWindowGetsANewIdAndItsProcedure) {
  UINT_PTR id = SetTimer(nullptr, 0, 100, RecordingTimerProc);
  ASSERT_NE(id, 0u);
  headless::Advance(100);
  EXPECT_EQ(procCalls, (std::vector<std::pair<UINT_PTR, DWORD>>{{id, 100}}));
  EXPECT_TRUE(KillTimer(nullptr, id));
}

// The destroyed handle no longer takes timers: SetTimer on it returns 0.
TEST_F(TimerTest, TimersOfADestroyedWindowStop) {
  SetTimer(main, 1, 100, RecordingTimerProc);
  DestroyWindow(main);
  headless::Advance(1000);
  EXPECT_TRUE(procCalls.empty());
  EXPECT_EQ(SetTimer(main, 1, 100, nullptr), 0u);
}

// Refusing id 1 makes the 500 ms replacement fail while the 100 ms timer stays armed; id 3 was
// never refused, and id 2 arms once its refusal is lifted.
TEST_F(TimerTest, ARefusedTimerIsNotArmedAndOneItWouldReplaceStays) {
  SetTimer(main, 1, 100, nullptr);
  headless::RefuseTimer(1, true);
  headless::RefuseTimer(2, true);
  EXPECT_EQ(SetTimer(main, 1, 500, nullptr), 0u);
  EXPECT_EQ(SetTimer(main, 2, 100, nullptr), 0u);
  EXPECT_EQ(SetTimer(main, 3, 100, nullptr), 3u);
  headless::RefuseTimer(2, false);
  EXPECT_EQ(SetTimer(main, 2, 150, nullptr), 2u);
  headless::Advance(150);
  EXPECT_EQ(fired, (std::vector<std::pair<WPARAM, DWORD>>{{1, 100}, {3, 100}, {2, 150}}));
}

// A host whose clock the test sets by hand, so that a timer can be collected late.
DWORD manualClock = 0;

// The clock reads manualClock, the event poll finds nothing and a wait returns Quit, so only the
// clock decides when a timer is due.
const Host manualHost = {
    "manual",
    [](int* w, int* h) { *w = 100, *h = 100; },
    [] { return manualClock; },
    [](HostEvent*) { return false; },
    [](HostEvent*, DWORD) { return HostWait::Quit; },
    [](const Surface&) {},
    [] {},
    [](LPCWSTR) {},
    nullptr,
    nullptr,
    false,
    nullptr,
};

// The tick due at 100 is collected at 250, and the next one is due 100 ms after that, at 350, not
// at 200.
TEST(LateTimerTest, NextPeriodCountsFromWhenTheTimerFired) {
  manualClock = 0;
  InstallHost(&manualHost);
  ASSERT_NE(SetTimer(nullptr, 0, 100, RecordingTimerProc), 0u);
  procCalls.clear();
  MSG msg;
  manualClock = 250;  // the loop was busy: the tick due at 100 comes late
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_TIMER);
  DispatchMessage(&msg);
  manualClock = 349;
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  manualClock = 350;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  DispatchMessage(&msg);
  EXPECT_EQ(procCalls.size(), 2u);
  EXPECT_EQ(procCalls.back().second, 350u);
  InstallHost(nullptr);
}

TEST(LateTimerTest, NoWindowNoTimerAfterAFreshStart) {
  manualClock = 0;
  InstallHost(&manualHost);
  SetTimer(nullptr, 0, 100, RecordingTimerProc);
  // The host is installed again, which drops the windowless timer set before, so even at 1000 no
  // message is waiting.
  InstallHost(&manualHost);
  manualClock = 1000;
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  InstallHost(nullptr);
}

}  // namespace
