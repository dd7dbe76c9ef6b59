// The close rule: a running game in landscape asks first, and No keeps everything as it
// was; portrait and a program without a game close at once. The exit command and the
// host's close button go the same way. The end of the session (Ctrl+C, kill, the desktop's
// logout) keeps what a close keeps without asking, whatever is open.
#include <cstring>
#include <string>

#include "app/app.h"
#include "app/clocks.h"
#include "game/board.h"
#include "platform/dialog.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "render/tools.h"
#include "shell/commands.h"
#include "shell/timers.h"
#include "store/bestlist.h"
#include "store/settings.h"
#include "tests/shell/program.h"

namespace {

constexpr char16_t REALLY_ABORT[] = u"Möchten sie das aktuelle Spiel wirklich abbrechen?";

// A game in progress: white to move with one piece placed, the clock running.
void StartAGame() {
  SetGameFlags(GF_RUNNING | GF_WHITE_TO_MOVE | GF_PLACING);
  gameBoard.cell[0][0] = WHITE_PIECE;
  playerInfo[WHITE].inHand = 8;
  whiteClock = 7;
  blackClock = 3;
  clockArmed = SetTimer(mainWindow, TIMER_CLOCK, CLOCK_INTERVAL, TmrProc);
}

void ExpectTheQuestion(const headless::MessageBoxRecord& box) {
  EXPECT_EQ(box.owner, mainWindow);
  EXPECT_EQ(box.text, REALLY_ABORT);
  EXPECT_EQ(box.caption, u"The Tessel");
  EXPECT_EQ(box.type, MB_YESNO | MB_ICONQUESTION);
}

// How the close is asked for.
enum class Request { HostButton, ExitCommand, Message };

void AskToClose(Request request) {
  switch (request) {
    case Request::HostButton:
      headless::CloseRequest();
      break;
    case Request::ExitCommand:
      PostMessage(mainWindow, WM_COMMAND, CMD_EXIT, 0);
      break;
    case Request::Message:
      PostMessage(mainWindow, WM_CLOSE, 0, 0);
      break;
  }
  headless::RunUntilIdle();
}

struct CloseCase {
  const char* name;
  int width, height;
  bool game;
  int answer;  // the answer to the question, 0 when none is expected
  bool closes;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << c.name;
}

class CloseRuleTest : public ProgramTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseRuleTest, AsksOnlyInLandscapeDuringAGameAndNoKeepsEverything) {
  const CloseCase c = GetParam();
  for (Request request : {Request::HostButton, Request::ExitCommand, Request::Message}) {
    SCOPED_TRACE(static_cast<int>(request));
    Screen(c.width, c.height);
    bool closedInStep = false;
    Step([&] {
      PassSplash();
      if (c.game) StartAGame();
      if (c.answer != 0) headless::QueueAnswer(c.answer);
      AskToClose(request);
      closedInStep = !WindowAlive();
      if (c.answer != 0) {
        ASSERT_EQ(BoxCount(), 1);
        ExpectTheQuestion(headless::MessageBoxes()[0]);
      } else {
        EXPECT_EQ(BoxCount(), 0);
      }
      if (c.closes) return;
      // No: window, game, board and clocks as they were, and the clock keeps counting.
      EXPECT_EQ(GetGameFlags(), GF_RUNNING | GF_WHITE_TO_MOVE | GF_PLACING);
      EXPECT_EQ(gameBoard.cell[0][0], WHITE_PIECE);
      EXPECT_NE(clockArmed, 0u);
      headless::Advance(CLOCK_INTERVAL);
      EXPECT_EQ(whiteClock, 8);
      EXPECT_EQ(blackClock, 3);
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(closedInStep, c.closes);
    if (c.closes) {
      // The timers were stopped and the drawing tools freed before the window went.
      EXPECT_EQ(clockArmed, 0u);
      EXPECT_EQ(whitePen, nullptr);
      EXPECT_EQ(whiteClock, c.game ? 7 : 0);
    }
    TearDown();
    SetUp();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloseRuleTest,
    testing::Values(CloseCase{"LandscapeGameYes", 480, 240, true, IDYES, true},
                    CloseCase{"LandscapeGameNo", 480, 240, true, IDNO, false},
                    CloseCase{"LandscapeNoGame", 480, 240, false, 0, true},
                    CloseCase{"PortraitGame", 240, 320, true, 0, true},
                    CloseCase{"PortraitNoGame", 240, 320, false, 0, true},
                    CloseCase{"SquareCountsAsLandscape", 320, 320, true, IDNO, false}),
    [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

using CloseTest = ProgramTest;

TEST_F(CloseTest, TheClockKeepsCountingWhileTheQuestionIsOpen) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    StartAGame();
    AskToClose(Request::HostButton);  // the next step runs while the question is open
    EXPECT_TRUE(WindowAlive());
    EXPECT_EQ(whiteClock, 10);
  });
  Step([&] {
    ASSERT_EQ(BoxCount(), 1);
    headless::Advance(3 * CLOCK_INTERVAL);
    EXPECT_TRUE(headless::AnswerOpenMessageBox(IDNO));
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(CloseTest, AskingTwiceAfterNoStillHonoursTheSecondAnswer) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    StartAGame();
    headless::QueueAnswer(IDNO);
    AskToClose(Request::HostButton);
    EXPECT_TRUE(WindowAlive());
    headless::QueueAnswer(IDYES);
    AskToClose(Request::HostButton);
    EXPECT_FALSE(WindowAlive());
  });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(BoxCount(), 2);
}

struct SessionCase {
  const char* name;
  WORD opens;     // the command whose question or dialog is open at the end; 0: none
  bool question;  // it is the question whether to abandon the game
};

void PrintTo(const SessionCase& c, std::ostream* os) {
  *os << c.name;
}

class SessionEndTest : public ProgramTest, public testing::WithParamInterface<SessionCase> {};

constexpr int SIGINT_CODE = 128 + 2;

// The session ends during a game, with a question or a dialog open: nothing more is asked,
// whatever is open ends with the harmless answer, the timers stop, and the settings, the
// players and the best list are in the registry; the program ends with the session's code.
TEST_P(SessionEndTest, KeepsWhatACloseKeepsWithoutAskingAndEndsTheLoops) {
  const SessionCase c = GetParam();
  static constexpr char16_t NAME[] = u"J\u00fcrgen";
  Screen(480, 240);
  Step([&] {
    PassSplash();
    StartAGame();
    Command(CMD_SOUND);  // switched off on the toolbar
    ASSERT_EQ(SoundOn, 0);
    playerInfo[BLACK].isComputer = 1;
    BestList[0].seconds = 95;
    std::memcpy(BestList[0].name, NAME, sizeof NAME);
    if (c.opens != 0)
      PostMessage(mainWindow, WM_COMMAND, c.opens, 0);  // the next step runs inside it
    else
      headless::SessionEnd(SIGINT_CODE);
  });
  if (c.opens != 0) {
    Step([&] {
      EXPECT_FALSE(IsWindowEnabled(mainWindow)) << "nothing modal is open";
      EXPECT_EQ(BoxCount(), c.question ? 1 : 0);
      headless::SessionEnd(SIGINT_CODE);
    });
  }
  EXPECT_EQ(RunProgram(), SIGINT_CODE);
  // No question came on the way out; the open one was answered No.
  ASSERT_EQ(BoxCount(), c.question ? 1 : 0);
  if (c.question) {
    ExpectTheQuestion(headless::MessageBoxes()[0]);
    EXPECT_EQ(headless::MessageBoxes()[0].answer, IDNO);
  }
  EXPECT_EQ(clockArmed, 0u);
  EXPECT_EQ(whitePen, nullptr);

  // What the next start reads.
  headless::Stop();
  SoundOn = 1;
  playerInfo[BLACK].isComputer = 0;
  std::memset(BestList, 0, sizeof BestList);
  headless::Start(480, 240);
  LoadSettings();
  EXPECT_EQ(SoundOn, 0);
  EXPECT_EQ(playerInfo[BLACK].isComputer, 1);
  EXPECT_EQ(BestList[0].seconds, 95u);
  EXPECT_EQ(std::u16string(BestList[0].name), NAME);
}

INSTANTIATE_TEST_SUITE_P(Open, SessionEndTest,
                         testing::Values(SessionCase{"Nothing", 0, false},
                                         SessionCase{"TheCloseQuestion", CMD_EXIT, true},
                                         SessionCase{"TheStopQuestion", CMD_STOP, true},
                                         SessionCase{"TheNewGameDialog", CMD_NEW, false},
                                         SessionCase{"TheSettingsDialog", CMD_SETTINGS, false},
                                         SessionCase{"TheBestList", CMD_BEST_LIST, false},
                                         SessionCase{"TheAboutBox", CMD_ABOUT, false}),
                         [](const testing::TestParamInfo<SessionCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
