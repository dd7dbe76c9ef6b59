// The command table and the keys: stop with and without a game, the next-player command
// from n, Enter and its timer, the sound button, and commands nobody handles.
#include "shell/commands.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/clocks.h"
#include "game/board.h"
#include "platform/commctrl.h"
#include "platform/dialog.h"
#include "platform/headless.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "render/layout.h"
#include "shell/cmdband.h"
#include "shell/main.h"
#include "shell/timers.h"
#include "store/settings.h"
#include "tests/shell/program.h"

namespace {

using CommandTest = ProgramTest;

// A game in progress, black to move, with a piece on the board and the clock running.
void StartAGame() {
  SetGameFlags(GF_RUNNING | GF_PLACING);
  gameBoard.cell[3][0] = BLACK_PIECE;
  playerInfo[BLACK].inHand = 8;
  whiteClock = 12;
  blackClock = 34;
  clockArmed = SetTimer(mainWindow, TIMER_CLOCK, CLOCK_INTERVAL, TmrProc);
  nextPlayerArmed = SetTimer(mainWindow, TIMER_NEXT_PLAYER, AUTO_NEXT_DELAY, TmrProc);
}

// The board is empty, both hands full and no game runs: what ResetGame leaves.
void ExpectReset() {
  EXPECT_EQ(GetGameFlags(), 0u);
  EXPECT_EQ(CellAt(3, 0), EMPTY_POINT);
  EXPECT_EQ(playerInfo[BLACK].inHand, PIECES_PER_SIDE);
}

TEST_F(CommandTest, StopWithoutAGameResetsAtOnceWithoutAQuestion) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    gameBoard.cell[3][0] = BLACK_PIECE;  // a finished game's position
    whiteClock = 5;
    blackClock = 6;
    Command(CMD_STOP);
    EXPECT_EQ(BoxCount(), 0);
    ExpectReset();
    EXPECT_EQ(whiteClock, 5);
    EXPECT_EQ(blackClock, 6);
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(CommandTest, StopDuringAGameAsksAndNoKeepsTheGame) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    StartAGame();
    headless::QueueAnswer(IDNO);
    Command(CMD_STOP);
    ASSERT_EQ(BoxCount(), 1);
    const headless::MessageBoxRecord& box = headless::MessageBoxes()[0];
    EXPECT_EQ(box.text, u"Möchten sie das aktuelle Spiel wirklich abbrechen?");
    EXPECT_EQ(box.caption, u"The Tessel");
    EXPECT_EQ(box.type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(GetGameFlags(), GF_RUNNING | GF_PLACING);
    EXPECT_EQ(CellAt(3, 0), BLACK_PIECE);
    EXPECT_NE(clockArmed, 0u);
    EXPECT_NE(nextPlayerArmed, 0u);
    headless::Advance(CLOCK_INTERVAL);
    EXPECT_EQ(blackClock, 35);
  });
  EXPECT_EQ(RunProgram(), 0);
}

// The program keeps its language component loaded to its end; the next start in this
// process reads the component of its own language anew.
void ForgetLanguageComponent() {
  while (langModule != nullptr && FreeLibrary(langModule)) {
  }
}

// The program in English: the language component and the message boxes' buttons speak it.
class EnglishCommandTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ForgetLanguageComponent();
    setenv("TESSEL_LANG", "en", 1);
  }
  void TearDown() override {
    setenv("TESSEL_LANG", "de", 1);
    ProgramTest::TearDown();
    ForgetLanguageComponent();
  }
};

// The question before a running game is given up asks in English with Yes and No; No keeps
// the game.
TEST_F(EnglishCommandTest, StopDuringAGameAsksWithYesAndNo) {
  std::u16string text;
  std::vector<std::u16string> labels;
  Screen(480, 240);
  Step([&] {
    PassSplash();
    StartAGame();
    Command(CMD_STOP);
    EXPECT_EQ(GetGameFlags(), GF_RUNNING | GF_PLACING);
    EXPECT_EQ(CellAt(3, 0), BLACK_PIECE);
  });
  Step([&] {
    HWND box = GetActiveWindow();  // the box has the activation
    ASSERT_NE(box, nullptr);
    text = headless::MessageBoxes().back().text;
    for (HWND b = GetWindow(box, GW_CHILD); b != nullptr; b = GetWindow(b, GW_HWNDNEXT)) {
      WCHAR label[32] = {};
      GetWindowText(b, label, 32);
      labels.push_back(label);
    }
    RECT no{};
    GetWindowRect(GetDlgItem(box, IDNO), &no);
    headless::Tap((no.left + no.right) / 2, (no.top + no.bottom) / 2);
  });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(text, u"Do you really want to end the current game?");
  EXPECT_EQ(labels, (std::vector<std::u16string>{u"&Yes", u"&No"}));
  ASSERT_EQ(BoxCount(), 1);
  EXPECT_EQ(headless::MessageBoxes()[0].answer, IDNO);
}

TEST_F(CommandTest, StopDuringAGameAnsweredYesStopsTheTimersAndKeepsTheClocks) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    StartAGame();
    Watch();
    headless::QueueAnswer(IDYES);
    Command(CMD_STOP);
    EXPECT_EQ(BoxCount(), 1);
    ExpectReset();
    EXPECT_EQ(clockArmed, 0u);
    EXPECT_EQ(nextPlayerArmed, 0u);
    headless::Advance(10 * CLOCK_INTERVAL);
    EXPECT_EQ(whiteClock, 12);
    EXPECT_EQ(blackClock, 34);
    // The automatic change of player never comes.
    EXPECT_EQ(commands, std::vector<WORD>{CMD_STOP});
  });
  EXPECT_EQ(RunProgram(), 0);
}

struct KeyCase {
  const char* name;
  char16_t character;
  bool typedAsKey;  // through a key press and TranslateMessage, else as text input
  bool nextPlayer;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

class NextPlayerKeyTest : public ProgramTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(NextPlayerKeyTest, OnlyLowerCaseNAndEnterAskForTheNextPlayer) {
  const KeyCase c = GetParam();
  Screen(480, 240);
  Step([&] {
    PassSplash();
    ArmOneShotTimer(TIMER_NEXT_PLAYER, AUTO_NEXT_DELAY);
    ASSERT_NE(nextPlayerArmed, 0u);
    Watch();
    if (c.typedAsKey)
      headless::Key(c.character == u'\r' ? VK_RETURN : static_cast<UINT>(u'N'));
    else
      headless::Char(c.character);
    headless::RunUntilIdle();
    if (c.nextPlayer) {
      // The command kills the pending automatic change: it never fires.
      EXPECT_EQ(commands, std::vector<WORD>{CMD_NEXT_PLAYER});
      EXPECT_EQ(nextPlayerArmed, 0u);
      EXPECT_FALSE(KillTimer(mainWindow, TIMER_NEXT_PLAYER));
      headless::Advance(AUTO_NEXT_DELAY);
      EXPECT_EQ(commands, std::vector<WORD>{CMD_NEXT_PLAYER});
    } else {
      EXPECT_TRUE(commands.empty());
      EXPECT_NE(nextPlayerArmed, 0u);
      headless::Advance(AUTO_NEXT_DELAY);
      EXPECT_EQ(commands, std::vector<WORD>{CMD_NEXT_PLAYER});  // the timer's own
      EXPECT_EQ(nextPlayerArmed, 0u);
    }
  });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(BoxCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, NextPlayerKeyTest,
    testing::Values(KeyCase{"KeyN", u'n', true, true}, KeyCase{"KeyEnter", u'\r', true, true},
                    KeyCase{"TypedN", u'n', false, true}, KeyCase{"UpperCaseN", u'N', false, false},
                    KeyCase{"OtherLetter", u'm', false, false},
                    KeyCase{"Space", u' ', false, false}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(CommandTest, NextPlayerClearsTheTimersFlagEvenWhenItsKillFails) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    nextPlayerArmed = TIMER_NEXT_PLAYER;  // armed as far as the flag knows, gone in fact
    Command(CMD_NEXT_PLAYER);
    EXPECT_EQ(nextPlayerArmed, 0u);
    EXPECT_EQ(BoxCount(), 0);
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(CommandTest, TheSoundButtonTurnsTheSoundOffAndOnAndShowsIt) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    EXPECT_TRUE(SoundButtonChecked());
    Command(CMD_SOUND);
    EXPECT_EQ(SoundOn, 0);
    EXPECT_FALSE(SoundButtonChecked());
    Command(CMD_SOUND);
    EXPECT_EQ(SoundOn, 1);
    EXPECT_TRUE(SoundButtonChecked());
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(CommandTest, TheSoundButtonShowsTheSoundOffReleased) {
  Screen(480, 240);
  Step([&] {
    SoundOn = 0;
    UpdateSoundButton();
    EXPECT_FALSE(SoundButtonChecked());
    Command(CMD_SOUND);
    EXPECT_EQ(SoundOn, 1);
    EXPECT_TRUE(SoundButtonChecked());
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(CommandTest, TheSoundButtonItselfTogglesTheSound) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    RECT r;
    WPARAM index = static_cast<WPARAM>(SendMessage(toolbarHandle, TB_COMMANDTOINDEX, CMD_SOUND, 0));
    ASSERT_TRUE(SendMessage(toolbarHandle, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(toolbarHandle, &p);
    headless::Tap(p.x, p.y);
    headless::RunUntilIdle();
    EXPECT_EQ(SoundOn, 0);
    EXPECT_FALSE(SoundButtonChecked());
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(CommandTest, UnknownCommandsAndTheLowMemoryNoticeChangeNothing) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    StartAGame();
    for (WORD id : {WORD{0}, WORD{1}, WORD{2}, WORD{40008}, WORD{40011}, WORD{1997}, WORD{65535}})
      Command(id);
    EXPECT_EQ(SendMessage(mainWindow, WM_HIBERNATE, 0, 0), 0);
    NMHDR other{nullptr, 1, -830};
    EXPECT_EQ(SendMessage(mainWindow, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&other)), 0);
    EXPECT_EQ(BoxCount(), 0);
    EXPECT_EQ(GetGameFlags(), GF_RUNNING | GF_PLACING);
    EXPECT_EQ(CellAt(3, 0), BLACK_PIECE);
    EXPECT_EQ(SoundOn, 1);
    EXPECT_TRUE(WindowAlive());
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(CommandTest, OnlyTheBandsHeightNoticeLaysTheBoardOutAgainWhoeverSendsIt) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    RECT laidOut = Layout.client;
    for (int code : {-830, -832, 0}) {
      Layout.client = RECT{};
      NMHDR other{nullptr, 1, code};
      SendMessage(mainWindow, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&other));
      EXPECT_EQ(Layout.client.bottom, 0) << code;
    }
    NMHDR stranger{mainWindow, 77, -831};
    SendMessage(mainWindow, WM_NOTIFY, 77, reinterpret_cast<LPARAM>(&stranger));
    EXPECT_EQ(Layout.client.top, laidOut.top);
    EXPECT_EQ(Layout.client.right, laidOut.right);
    EXPECT_EQ(Layout.client.bottom, laidOut.bottom);
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST(StylusPoint, ReadsBothHalvesAsUnsignedNumbers) {
  struct Case {
    LPARAM lParam;
    LONG x, y;
  };
  for (Case c : {Case{MAKELPARAM(10, 20), 10, 20}, Case{MAKELPARAM(0xFFFF, 0x8000), 65535, 32768},
                 Case{0, 0, 0}}) {
    POINT p = GetStylusPoint(c.lParam);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
  }
}

// The help command, from the menu or the help key, starts the help viewer with the game's
// help file each time, whether or not one runs already; nothing waits for it.
TEST_F(CommandTest, HelpStartsTheViewerWithTheHelpFile) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    headless::ClearProcessStarts();
    Command(CMD_HELP);
    SendMessage(mainWindow, WM_HELP, 0, 0);
    const std::vector<headless::ProcessStart>& starts = headless::ProcessStarts();
    ASSERT_EQ(starts.size(), 2u);
    for (const headless::ProcessStart& start : starts) {
      EXPECT_EQ(start.application, u"PegHelp.exe");
      EXPECT_EQ(start.commandLine, u"Tessel Help.htc");
    }
    EXPECT_EQ(BoxCount(), 0);
  });
  EXPECT_EQ(RunProgram(), 0);
}

}  // namespace
