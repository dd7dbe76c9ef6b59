// The main window's timers on the running program: what each tick of TmrProc does, the
// game clock with its wrap at 6000 seconds, StopAllTimers with its order and its one
// reported failure, and the arming rule of the one-shot timers.
#include "shell/timers.h"

#include <string>
#include <vector>

#include "app/app.h"
#include "app/clocks.h"
#include "game/board.h"
#include "platform/dialog.h"
#include "platform/headless.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "render/layout.h"
#include "shell/commands.h"
#include "shell/playback.h"
#include "store/settings.h"
#include "tests/shell/program.h"

namespace {

using TimerTest = ProgramTest;

// The text a failed arming is expected to report.
constexpr char16_t NO_TIMER[] =
    u"Es kann keinTimer kreiert werden. \nBitte andere Anwendungen schließen und erneut probieren.";

// Whether the platform still runs that timer of the main window; kills it when it does.
bool Running(UINT_PTR id) {
  // Probing by KillTimer removes the timer, so a running timer is gone afterwards and a test that
  // still needs it must arm it again.
  return KillTimer(mainWindow, id) != FALSE;
}

void Tick(UINT_PTR id) {
  // Calls the timer procedure directly, as the platform would on a tick, without waiting for or
  // needing a platform timer.
  TmrProc(mainWindow, WM_TIMER, id, headless::Now());
}

void ExpectBox(const headless::MessageBoxRecord& box, const char16_t* text, const char16_t* caption,
               UINT type) {
  EXPECT_EQ(box.owner, mainWindow);
  EXPECT_EQ(box.text, text);
  EXPECT_EQ(box.caption, caption);
  EXPECT_EQ(box.type, type);
}

// The pixels of a rectangle of the screen, edges included.
std::vector<uint32_t> Pixels(const RECT& r) {
  std::vector<uint32_t> pixels;
  for (LONG y = r.top; y <= r.bottom; ++y)
    for (LONG x = r.left; x <= r.right; ++x) pixels.push_back(headless::Pixel(x, y));
  return pixels;
}

TEST_F(TimerTest, TheNextPlayerTimerFiresOnceAfter600MsAndPostsTheCommand) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    Watch();
    EXPECT_NE(ArmOneShotTimer(TIMER_NEXT_PLAYER, AUTO_NEXT_DELAY), 0u);
    // One millisecond early, nothing has been posted; the command arrives exactly at
    // AUTO_NEXT_DELAY.
    headless::Advance(AUTO_NEXT_DELAY - 1);
    EXPECT_TRUE(commands.empty());
    headless::Advance(1);
    EXPECT_EQ(commands, std::vector<WORD>{CMD_NEXT_PLAYER});
    EXPECT_EQ(nextPlayerArmed, 0u);
    EXPECT_FALSE(Running(TIMER_NEXT_PLAYER));
    // Ten more delays bring no second command, because the first tick killed the timer and cleared
    // its flag.
    headless::Advance(10 * AUTO_NEXT_DELAY);
    EXPECT_EQ(commands.size(), 1u);
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(TimerTest, TheNextPlayerTickPostsNothingWhenTheFlagIsClear) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    Watch();
    // Armed directly, without setting nextPlayerArmed. The tick kills the timer but posts nothing,
    // because the flag is clear.
    SetTimer(mainWindow, TIMER_NEXT_PLAYER, AUTO_NEXT_DELAY, TmrProc);
    headless::Advance(AUTO_NEXT_DELAY);
    EXPECT_FALSE(Running(TIMER_NEXT_PLAYER));
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(BoxCount(), 0);
  });
  EXPECT_EQ(RunProgram(), 0);
}

class FailedNextPlayerKillTest : public ProgramTest, public testing::WithParamInterface<int> {};

TEST_P(FailedNextPlayerKillTest, AsksADebugQuestionWhoseAnswerChangesNothing) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    Watch();
    // The flag claims a timer the platform never had, so the tick's kill fails and raises the
    // debug question.
    nextPlayerArmed = TIMER_NEXT_PLAYER;  // the platform no longer has the timer
    headless::QueueAnswer(GetParam());
    Tick(TIMER_NEXT_PLAYER);
    headless::RunUntilIdle();
    ASSERT_EQ(BoxCount(), 1);
    ExpectBox(headless::MessageBoxes()[0], u"Can't destroy timer", u"Debug Info TmrProc",
              MB_YESNO | MB_ICONQUESTION);
    // Whether the answer is yes or no, the flag stays set and no command is posted.
    EXPECT_EQ(nextPlayerArmed, TIMER_NEXT_PLAYER);
    EXPECT_TRUE(commands.empty());
  });
  EXPECT_EQ(RunProgram(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, FailedNextPlayerKillTest, testing::Values(IDYES, IDNO));

struct OneShotCase {
  UINT_PTR id;
  UINT_PTR* flag;
  // Each setup makes the tick's own work arm no further timer, so any later tick would come from
  // the original timer alone.
  void (*setup)();  // a state in which the tick's step arms nothing further
};

// Black has placed a piece at (3, 0), shown at once: a playback tick ends it.
void ShownAtOnce() {
  AnimationMode = ANIMATION_OFF;
  SetGameFlags(GF_RUNNING | GF_PLACING);
  gameBoard.cell[3][0] = BLACK_PIECE;
  playerInfo[BLACK].inHand = 8;
  // From and to are the same point, a placement, so with animation off one playback tick finishes
  // the move.
  PlaybackMove = Move{{3, 0}, {3, 0}, 0, {0, 0}};
}

// No removal is pending: a blink tick ends the blink.
void NoRemoval() {}

void PrintTo(const OneShotCase& c, std::ostream* os) {
  *os << "timer " << c.id;
}

class OneShotTickTest : public ProgramTest, public testing::WithParamInterface<OneShotCase> {};

TEST_P(OneShotTickTest, KillsItsTimerAtTheFirstTickAndKeepsTheFlagWhenTheKillFails) {
  const OneShotCase c = GetParam();
  Screen(480, 240);
  Step([&] {
    PassSplash();
    c.setup();
    Watch();
    // Any nonzero result means armed. The 150 ms is for this test only.
    EXPECT_NE(ArmOneShotTimer(c.id, 150), 0u);
    headless::Advance(150);
    EXPECT_EQ(*c.flag, 0u);
    EXPECT_FALSE(Running(c.id));
    headless::Advance(1000);  // one-shot: no second tick arms anything
    EXPECT_EQ(*c.flag, 0u);
    // A tick whose timer the platform has lost leaves the flag set, silently.
    *c.flag = c.id;
    Tick(c.id);
    EXPECT_EQ(*c.flag, c.id);
    EXPECT_EQ(BoxCount(), 0);
    EXPECT_TRUE(commands.empty());
    *c.flag = 0;
  });
  EXPECT_EQ(RunProgram(), 0);
}

INSTANTIATE_TEST_SUITE_P(Timers, OneShotTickTest,
                         testing::Values(OneShotCase{TIMER_PLAYBACK, &playbackArmed, ShownAtOnce},
                                         OneShotCase{TIMER_BLINK, &blinkArmed, NoRemoval}));

struct ClockCase {
  const char* name;
  uint32_t flags;
  int32_t white, black;            // before the tick
  int32_t whiteAfter, blackAfter;  // after it
};

void PrintTo(const ClockCase& c, std::ostream* os) {
  *os << c.name;
}

class ClockTickTest : public ProgramTest, public testing::WithParamInterface<ClockCase> {};

TEST_P(ClockTickTest, ChargesTheMoverAndWrapsAt6000Seconds) {
  const ClockCase c = GetParam();
  Screen(480, 240);
  Step([&] {
    PassSplash();
    // GF_WHITE_TO_MOVE decides who is charged: without it, black pays.
    SetGameFlags(c.flags);
    whiteClock = c.white;
    blackClock = c.black;
    Tick(TIMER_CLOCK);
    EXPECT_EQ(whiteClock, c.whiteAfter);
    EXPECT_EQ(blackClock, c.blackAfter);
  });
  EXPECT_EQ(RunProgram(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, ClockTickTest,
    testing::Values(ClockCase{"White", GF_RUNNING | GF_WHITE_TO_MOVE, 0, 0, 1, 0},
                    ClockCase{"Black", GF_RUNNING, 10, 20, 10, 21},
                    ClockCase{"WhiteDoneWaitsForNext", GF_RUNNING | GF_WHITE_TO_MOVE | GF_TURN_DONE,
                              59, 0, 60, 0},
                    ClockCase{"WhiteWraps", GF_RUNNING | GF_WHITE_TO_MOVE, 5999, 5999, 0, 5999},
                    ClockCase{"BlackWraps", GF_RUNNING, 5999, 5999, 5999, 0}),
    [](const testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

TEST_F(TimerTest, TheClockTicksEverySecondAndShowsTheNewTime) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    SetGameFlags(GF_RUNNING | GF_WHITE_TO_MOVE);
    whiteClock = 5998;
    // A full repaint first, so the before pixels show the drawn clock rather than an empty screen.
    InvalidateRect(mainWindow, nullptr, TRUE);
    UpdateWindow(mainWindow);
    std::vector<uint32_t> before = Pixels(Layout.whiteClockBox);
    std::vector<uint32_t> blackBefore = Pixels(Layout.blackClockBox);
    // The clock is armed as the program would, with the flag holding SetTimer's result.
    clockArmed = SetTimer(mainWindow, TIMER_CLOCK, CLOCK_INTERVAL, TmrProc);
    headless::Advance(3 * CLOCK_INTERVAL);
    // Three ticks from 5998 go to 5999, wrap to 0, then reach 1.
    EXPECT_EQ(whiteClock, 1);  // 5999, 00:00, 00:01
    EXPECT_EQ(blackClock, 0);
    std::vector<uint32_t> shown = Pixels(Layout.whiteClockBox);
    EXPECT_NE(shown, before);
    // Only the mover's box is redrawn: black's box must stay pixel for pixel.
    EXPECT_EQ(Pixels(Layout.blackClockBox), blackBefore);
    // What the tick drew is what a full repaint shows.
    InvalidateRect(mainWindow, nullptr, TRUE);
    UpdateWindow(mainWindow);
    EXPECT_EQ(Pixels(Layout.whiteClockBox), shown);
    // Unlike the one-shot timers, the clock is still running after its ticks. The probe kills it,
    // so the flag is cleared to match.
    EXPECT_TRUE(Running(TIMER_CLOCK));
    clockArmed = 0;
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(TimerTest, AnUnknownTimerIsKilledAndNothingElseHappens) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    SetGameFlags(GF_RUNNING | GF_WHITE_TO_MOVE);
    Watch();
    // None of these ids is one of the program's timers. Each tick only kills its timer, so the
    // running game's clocks stay at 0 and no flag is set.
    for (UINT_PTR id : {UINT_PTR{4}, UINT_PTR{6}, UINT_PTR{1000}}) {
      SetTimer(mainWindow, id, 100, TmrProc);
      headless::Advance(100);
      EXPECT_FALSE(Running(id));
    }
    EXPECT_EQ(whiteClock, 0);
    EXPECT_EQ(blackClock, 0);
    EXPECT_EQ(nextPlayerArmed | playbackArmed | blinkArmed | clockArmed, 0u);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(BoxCount(), 0);
  });
  EXPECT_EQ(RunProgram(), 0);
}

void ArmAll() {
  // Each flag takes SetTimer's result, as the program's own arming does.
  clockArmed = SetTimer(mainWindow, TIMER_CLOCK, CLOCK_INTERVAL, TmrProc);
  nextPlayerArmed = SetTimer(mainWindow, TIMER_NEXT_PLAYER, AUTO_NEXT_DELAY, TmrProc);
  playbackArmed = SetTimer(mainWindow, TIMER_PLAYBACK, 300, TmrProc);
  blinkArmed = SetTimer(mainWindow, TIMER_BLINK, 300, TmrProc);
}

TEST_F(TimerTest, StopAllTimersKillsEveryArmedTimer) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    ArmAll();
    StopAllTimers();
    EXPECT_EQ(nextPlayerArmed | playbackArmed | blinkArmed | clockArmed, 0u);
    for (UINT_PTR id : {TIMER_NEXT_PLAYER, TIMER_PLAYBACK, TIMER_BLINK, TIMER_CLOCK})
      EXPECT_FALSE(Running(id));
    // With every flag clear, a second stop has nothing to kill and must show no box.
    StopAllTimers();  // nothing armed: nothing to report
    EXPECT_EQ(BoxCount(), 0);
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(TimerTest, StopAllTimersReportsOnlyTheNextPlayerTimerItCannotKill) {
  Screen(480, 240);
  bool asked = false;
  Step([&] {
    PassSplash();
    ArmAll();
    // The flag still says armed, so StopAllTimers's kill of the next-player timer fails.
    KillTimer(mainWindow, TIMER_NEXT_PLAYER);  // behind the flag's back
    // StopAllTimers waits inside the box, and the second Step runs there. So asked is already true
    // when this step goes on.
    StopAllTimers();                           // the next step runs while its box is open
    EXPECT_TRUE(asked);
    EXPECT_EQ(nextPlayerArmed, TIMER_NEXT_PLAYER);
    EXPECT_EQ(playbackArmed | blinkArmed | clockArmed, 0u);
  });
  Step([&] {
    asked = true;
    ASSERT_EQ(BoxCount(), 1);
    ExpectBox(headless::MessageBoxes()[0], u"Can't delete timer", u"Error", MB_OK);
    // The clock went before the question, playback and blink come after it.
    EXPECT_EQ(clockArmed, 0u);
    EXPECT_NE(playbackArmed, 0u);
    EXPECT_NE(blinkArmed, 0u);
    EXPECT_TRUE(headless::AnswerOpenMessageBox(IDOK));
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(TimerTest, StopAllTimersFailsSilentlyForTheOtherTimersAndTriesAgainLater) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    ArmAll();
    // These three kills fail inside StopAllTimers without any box. Only the next-player timer is
    // cleared, and the others keep their flags.
    for (UINT_PTR id : {TIMER_PLAYBACK, TIMER_BLINK, TIMER_CLOCK}) KillTimer(mainWindow, id);
    StopAllTimers();
    EXPECT_EQ(BoxCount(), 0);
    EXPECT_EQ(nextPlayerArmed, 0u);
    EXPECT_EQ(playbackArmed, TIMER_PLAYBACK);
    EXPECT_EQ(blinkArmed, TIMER_BLINK);
    EXPECT_EQ(clockArmed, TIMER_CLOCK);
    // Armed again, the next stop kills them.
    SetTimer(mainWindow, TIMER_PLAYBACK, 300, TmrProc);
    StopAllTimers();
    EXPECT_EQ(playbackArmed, 0u);
    EXPECT_FALSE(Running(TIMER_PLAYBACK));
    EXPECT_EQ(blinkArmed, TIMER_BLINK);
    blinkArmed = clockArmed = 0;
  });
  EXPECT_EQ(RunProgram(), 0);
}

// The arming rule without the program around it: a main window that the platform no
// longer knows cannot carry a timer.
class ArmingTest : public testing::Test {
 protected:
  void SetUp() override {
    // No program runs here: the platform starts on its own, and the main window is a bare
    // DefWindowProc window.
    headless::Start(480, 240);
    // The language module is loaded before any arming and freed in TearDown. Its absence fails the
    // setup.
    langModule = LoadLibrary(u"TesselLangComp.dll");
    ASSERT_NE(langModule, nullptr);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = u"ArmingTest";
    RegisterClass(&wc);
    mainWindow = CreateWindow(u"ArmingTest", u"", WS_VISIBLE, 0, 0, 480, 240, nullptr, nullptr,
                              nullptr, nullptr);
    // Clears all timer flags, so each test starts with nothing armed.
    ClearTimerFlags();
  }
  void TearDown() override {
    if (IsWindow(mainWindow)) DestroyWindow(mainWindow);
    mainWindow = nullptr;
    FreeLibrary(langModule);
    langModule = nullptr;
    headless::Stop();
  }
};

TEST_F(ArmingTest, AnArmedOneShotTimerKeepsItsResultAsTheFlag) {
  for (UINT_PTR id : {TIMER_NEXT_PLAYER, TIMER_PLAYBACK, TIMER_BLINK}) {
    UINT_PTR result = ArmOneShotTimer(id, 300);
    EXPECT_NE(result, 0u);
    // A successful kill shows the platform really holds a timer under that id, not just a nonzero
    // flag.
    EXPECT_TRUE(KillTimer(mainWindow, id));
  }
  EXPECT_NE(nextPlayerArmed, 0u);
  EXPECT_NE(playbackArmed, 0u);
  EXPECT_NE(blinkArmed, 0u);
  EXPECT_TRUE(headless::MessageBoxes().empty());
}

TEST_F(ArmingTest, ATimerThatCannotBeArmedIsReportedWithString15) {
  // The handle is still stored in mainWindow but no longer names a window, so every SetTimer on it
  // fails.
  DestroyWindow(mainWindow);  // the handle stays, the window is gone
  for (UINT_PTR id : {TIMER_NEXT_PLAYER, TIMER_PLAYBACK, TIMER_BLINK}) {
    // Cleared on each pass, so every id must raise its own single box.
    headless::ClearMessageBoxes();
    UINT_PTR* flag = id == TIMER_NEXT_PLAYER ? &nextPlayerArmed
                     : id == TIMER_PLAYBACK  ? &playbackArmed
                                             : &blinkArmed;
    *flag = 99;
    // Answers the error box that the failed arming raises.
    headless::QueueAnswer(IDOK);
    EXPECT_EQ(ArmOneShotTimer(id, 300), 0u);
    EXPECT_EQ(*flag, 0u);
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    ExpectBox(headless::MessageBoxes()[0], NO_TIMER, u"Error", MB_OK);
  }
}

}  // namespace
