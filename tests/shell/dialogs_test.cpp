// The new-game and settings dialogs, run modally over the whole program: what they show
// at start, what OK stores, that every way of cancelling stores nothing, the animation
// box and its speed group, and the playback around the settings dialog.
#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "dialogs/newgame.h"
#include "dialogs/settingsdlg.h"
#include "game/board.h"
#include "platform/dialog.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "shell/timers.h"
#include "store/settings.h"
#include "tests/shell/program.h"

namespace {

// New-game dialog.
constexpr int ID_WHITE_PERSON = 1003;
constexpr int ID_WHITE_COMPUTER = 1004;
constexpr int ID_BLACK_PERSON = 1005;
constexpr int ID_BLACK_COMPUTER = 1006;

// Settings dialog.
constexpr int ID_SOUND = 1014;
constexpr int ID_AUTO_PLAY = 1015;
constexpr int ID_ANIMATION = 1013;
constexpr int ID_FAST = 1008;
constexpr int ID_NORMAL = 1009;
constexpr int ID_SLOW = 1010;

constexpr int UNKNOWN_COMMAND = 1234;

// The dialog owned by the main window that has a control `id`, or null.
HWND FindDialog(int id) {
  if (mainWindow == nullptr) return nullptr;
  for (HWND h = GetWindow(mainWindow, GW_HWNDFIRST); h != nullptr; h = GetWindow(h, GW_HWNDNEXT))
    if (GetWindow(h, GW_OWNER) == mainWindow && GetDlgItem(h, id) != nullptr) return h;
  return nullptr;
}

bool Checked(HWND dialog, int id) {
  return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// Taps the middle of a control as a finger would.
void Tap(HWND dialog, int id) {
  RECT r;
  ASSERT_TRUE(GetWindowRect(GetDlgItem(dialog, id), &r));
  headless::Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  headless::RunUntilIdle();
}

// Clicks a control through its own message.
void Click(HWND dialog, int id) {
  SendMessage(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

// The id among `ids` that is checked; 0 when none is, −1 when more than one is.
int CheckedAmong(HWND dialog, const std::vector<int>& ids) {
  int found = 0;
  for (int id : ids)
    if (Checked(dialog, id)) found = found == 0 ? id : -1;
  return found;
}

int CheckedSpeed(HWND dialog) {
  return CheckedAmong(dialog, {ID_FAST, ID_NORMAL, ID_SLOW});
}

// The ways a dialog can be left without OK.
enum class Leave {
  CANCEL_COMMAND,  // the command itself
  CLOSE_MESSAGE,   // the caption's close button, which the dialog turns into the command
  PROGRAM_QUITS,   // the program ends while the dialog is open
};

// Leaves the dialog that way; with PROGRAM_QUITS the steps simply run out.
void LeaveDialog(HWND dialog, Leave how) {
  if (how == Leave::CANCEL_COMMAND) SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  if (how == Leave::CLOSE_MESSAGE) {
    PostMessage(dialog, WM_CLOSE, 0, 0);
    headless::RunUntilIdle();
  }
}

void Ok(HWND dialog) {
  SendMessage(dialog, WM_COMMAND, IDOK, 0);
}

// The whole program with one of the dialogs open over it.
class DialogTest : public ProgramTest {
 protected:
  // The players are the program's, not the fixture's: whatever a test chose goes again.
  void SetUp() override {
    ProgramTest::SetUp();
    playersBefore[WHITE] = playerInfo[WHITE];
    playersBefore[BLACK] = playerInfo[BLACK];
  }
  void TearDown() override {
    playerInfo[WHITE] = playersBefore[WHITE];
    playerInfo[BLACK] = playersBefore[BLACK];
    ProgramTest::TearDown();
  }

  // Runs the program; once the splash is gone, `open` shows a dialog, and `work` runs
  // inside that dialog's loop with the dialog, found by a control `id` of its own.
  void RunWithDialog(int id, std::function<void()> open, std::function<void(HWND)> work) {
    Screen(480, 240);
    Step([this, open] {
      PassSplash();
      open();
    });
    Step([id, work] {
      HWND dialog = FindDialog(id);
      ASSERT_NE(dialog, nullptr);
      work(dialog);
    });
    EXPECT_EQ(RunProgram(), 0);
  }

  void RunWithNewGame(std::function<void()> open, std::function<void(HWND)> work) {
    RunWithDialog(ID_WHITE_PERSON, std::move(open), std::move(work));
  }
  void RunWithSettings(std::function<void()> open, std::function<void(HWND)> work) {
    RunWithDialog(ID_SOUND, std::move(open), std::move(work));
  }

 private:
  PlayerInfo playersBefore[2] = {};
};

// ---- New game ----

struct PlayersCase {
  const char* name;
  int32_t white, black;  // isComputer before the dialog
};

void PrintTo(const PlayersCase& c, std::ostream* os) {
  *os << c.name;
}

class NewGameDialogStartTest : public DialogTest,
                               public testing::WithParamInterface<PlayersCase> {};

TEST_P(NewGameDialogStartTest, ShowsWhoPlaysEachColourAndCancelKeepsIt) {
  const PlayersCase c = GetParam();
  bool ok = true;
  RunWithNewGame(
      [&] {
        playerInfo[WHITE].isComputer = c.white;
        playerInfo[BLACK].isComputer = c.black;
        ok = ShowNewGameDialog();
        EXPECT_EQ(playerInfo[WHITE].isComputer, c.white);
        EXPECT_EQ(playerInfo[BLACK].isComputer, c.black);
      },
      [&](HWND dialog) {
        EXPECT_EQ(CheckedAmong(dialog, {ID_WHITE_PERSON, ID_WHITE_COMPUTER}),
                  c.white != 0 ? ID_WHITE_COMPUTER : ID_WHITE_PERSON);
        EXPECT_EQ(CheckedAmong(dialog, {ID_BLACK_PERSON, ID_BLACK_COMPUTER}),
                  c.black != 0 ? ID_BLACK_COMPUTER : ID_BLACK_PERSON);
        LeaveDialog(dialog, Leave::CANCEL_COMMAND);
      });
  EXPECT_FALSE(ok);
}

INSTANTIATE_TEST_SUITE_P(Players, NewGameDialogStartTest,
                         testing::Values(PlayersCase{"PersonAgainstPerson", 0, 0},
                                         PlayersCase{"PersonAgainstComputer", 0, 1},
                                         PlayersCase{"ComputerAgainstPerson", 1, 0},
                                         PlayersCase{"ComputerAgainstComputer", 1, 1},
                                         PlayersCase{"AnyNonzeroIsTheComputer", 5, -1}),
                         [](const testing::TestParamInfo<PlayersCase>& info) {
                           return std::string(info.param.name);
                         });

struct ChoiceCase {
  const char* name;
  int32_t white, black;   // isComputer before the dialog
  std::vector<int> taps;  // buttons tapped, in order
  int32_t whiteAfter, blackAfter;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
  *os << c.name;
}

class NewGameDialogOkTest : public DialogTest, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(NewGameDialogOkTest, OkStoresTheChosenPlayers) {
  const ChoiceCase c = GetParam();
  bool ok = false;
  RunWithNewGame(
      [&] {
        playerInfo[WHITE].isComputer = c.white;
        playerInfo[BLACK].isComputer = c.black;
        ok = ShowNewGameDialog();
        EXPECT_EQ(playerInfo[WHITE].isComputer, c.whiteAfter);
        EXPECT_EQ(playerInfo[BLACK].isComputer, c.blackAfter);
      },
      [&](HWND dialog) {
        for (int id : c.taps) Tap(dialog, id);
        Ok(dialog);
      });
  EXPECT_TRUE(ok);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, NewGameDialogOkTest,
    testing::Values(
        ChoiceCase{"NothingTapped", 0, 1, {}, 0, 1},
        ChoiceCase{"BothToTheComputer", 0, 0, {ID_WHITE_COMPUTER, ID_BLACK_COMPUTER}, 1, 1},
        ChoiceCase{"BothToPersons", 1, 1, {ID_WHITE_PERSON, ID_BLACK_PERSON}, 0, 0},
        ChoiceCase{"WhiteOnly", 1, 0, {ID_WHITE_PERSON}, 0, 0},
        ChoiceCase{"BlackBackAndForth", 0, 0, {ID_BLACK_COMPUTER, ID_BLACK_PERSON}, 0, 0},
        ChoiceCase{"NonzeroBecomesOne", 7, -2, {}, 1, 1}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

struct LeaveCase {
  const char* name;
  Leave how;
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr LeaveCase LEAVE_CASES[] = {
    {"CancelCommand", Leave::CANCEL_COMMAND},
    {"CloseButton", Leave::CLOSE_MESSAGE},
    {"ProgramQuits", Leave::PROGRAM_QUITS},
};

std::string LeaveName(const testing::TestParamInfo<LeaveCase>& info) {
  return info.param.name;
}

class NewGameDialogCancelTest : public DialogTest, public testing::WithParamInterface<LeaveCase> {};

TEST_P(NewGameDialogCancelTest, ChangesNothingWhateverWasChosen) {
  bool ok = true;
  bool stillOpen = false;
  RunWithNewGame(
      [&] {
        playerInfo[WHITE].isComputer = 0;
        playerInfo[BLACK].isComputer = 1;
        ok = ShowNewGameDialog();
        EXPECT_EQ(playerInfo[WHITE].isComputer, 0);
        EXPECT_EQ(playerInfo[BLACK].isComputer, 1);
        EXPECT_TRUE(IsWindowEnabled(mainWindow));
      },
      [&](HWND dialog) {
        Click(dialog, ID_WHITE_COMPUTER);
        Click(dialog, ID_BLACK_PERSON);
        stillOpen = IsWindow(dialog) && IsWindowVisible(dialog);
        LeaveDialog(dialog, GetParam().how);
      });
  EXPECT_TRUE(stillOpen);
  EXPECT_FALSE(ok);
}

INSTANTIATE_TEST_SUITE_P(Ways, NewGameDialogCancelTest, testing::ValuesIn(LEAVE_CASES), LeaveName);

TEST_F(DialogTest, NewGameDialogIgnoresOtherCommands) {
  bool ok = false;
  RunWithNewGame(
      [&] {
        playerInfo[WHITE].isComputer = 0;
        playerInfo[BLACK].isComputer = 0;
        ok = ShowNewGameDialog();
        EXPECT_EQ(playerInfo[WHITE].isComputer, 0);
        EXPECT_EQ(playerInfo[BLACK].isComputer, 1);
      },
      [&](HWND dialog) {
        // A radio button's own notification without a click, and a command nobody knows.
        for (int id : {ID_WHITE_COMPUTER, UNKNOWN_COMMAND}) SendMessage(dialog, WM_COMMAND, id, 0);
        EXPECT_TRUE(IsWindow(dialog));
        EXPECT_TRUE(Checked(dialog, ID_WHITE_PERSON));
        EXPECT_FALSE(Checked(dialog, ID_WHITE_COMPUTER));
        Click(dialog, ID_BLACK_COMPUTER);
        Ok(dialog);
      });
  EXPECT_TRUE(ok);
}

// A language component without the templates: both dialogs count as cancelled.
TEST_F(DialogTest, AMissingTemplateCountsAsCancelled) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    HINSTANCE lang = langModule;
    langModule = programModule;  // has the splash, but neither 103 nor 104
    playerInfo[WHITE].isComputer = 1;
    playerInfo[BLACK].isComputer = 0;
    SoundOn = 1;
    AutoPlay = 1;
    AnimationMode = 3;
    EXPECT_FALSE(ShowNewGameDialog());
    ShowSettingsDialog();
    langModule = lang;
    EXPECT_EQ(playerInfo[WHITE].isComputer, 1);
    EXPECT_EQ(playerInfo[BLACK].isComputer, 0);
    EXPECT_EQ(SoundOn, 1);
    EXPECT_EQ(AutoPlay, 1);
    EXPECT_EQ(AnimationMode, 3);
    EXPECT_TRUE(IsWindowEnabled(mainWindow));
  });
  EXPECT_EQ(RunProgram(), 0);
}

// ---- Settings ----

// The settings as stored.
struct Stored {
  int32_t sound, autoPlay, animation;
};

bool operator==(const Stored& a, const Stored& b) {
  return a.sound == b.sound && a.autoPlay == b.autoPlay && a.animation == b.animation;
}

void PrintTo(const Stored& s, std::ostream* os) {
  *os << "{SoundOn " << s.sound << ", AutoPlay " << s.autoPlay << ", AnimationMode " << s.animation
      << "}";
}

void Store(const Stored& s) {
  SoundOn = s.sound;
  AutoPlay = s.autoPlay;
  AnimationMode = s.animation;
}

Stored StoredNow() {
  return {SoundOn, AutoPlay, AnimationMode};
}

// What the settings dialog shows.
struct Shown {
  bool sound, autoPlay, animation;
  int speed;  // the checked speed button, 0 for none
};

bool operator==(const Shown& a, const Shown& b) {
  return a.sound == b.sound && a.autoPlay == b.autoPlay && a.animation == b.animation &&
         a.speed == b.speed;
}

void PrintTo(const Shown& s, std::ostream* os) {
  *os << "{sound " << s.sound << ", autoPlay " << s.autoPlay << ", animation " << s.animation
      << ", speed button " << s.speed << "}";
}

Shown ShownBy(HWND dialog) {
  return {Checked(dialog, ID_SOUND), Checked(dialog, ID_AUTO_PLAY), Checked(dialog, ID_ANIMATION),
          CheckedSpeed(dialog)};
}

struct SettingsStartCase {
  const char* name;
  Stored stored;
  Shown shown;
  int32_t speedChoice;
};

void PrintTo(const SettingsStartCase& c, std::ostream* os) {
  *os << c.name;
}

class SettingsDialogStartTest : public DialogTest,
                                public testing::WithParamInterface<SettingsStartCase> {};

// A mode outside 0..3 is shown as normal speed, but only OK may store that.
TEST_P(SettingsDialogStartTest, ShowsTheStoredSettingsAndCancelKeepsThem) {
  const SettingsStartCase c = GetParam();
  RunWithSettings(
      [&] {
        Store(c.stored);
        SpeedChoice = 0;
        ShowSettingsDialog();
        EXPECT_EQ(StoredNow(), c.stored);
      },
      [&](HWND dialog) {
        EXPECT_EQ(ShownBy(dialog), c.shown);
        EXPECT_EQ(SpeedChoice, c.speedChoice);
        EXPECT_EQ(StoredNow(), c.stored);
        LeaveDialog(dialog, Leave::CANCEL_COMMAND);
      });
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SettingsDialogStartTest,
    testing::Values(
        SettingsStartCase{"Off", {1, 0, 0}, {true, false, false, 0}, 2},
        SettingsStartCase{"Slow", {0, 1, 1}, {false, true, true, ID_SLOW}, 1},
        SettingsStartCase{"Normal", {1, 1, 2}, {true, true, true, ID_NORMAL}, 2},
        SettingsStartCase{"Fast", {0, 0, 3}, {false, false, true, ID_FAST}, 3},
        SettingsStartCase{"TooLargeIsNormal", {1, 0, 7}, {true, false, true, ID_NORMAL}, 2},
        SettingsStartCase{"NegativeIsNormal", {0, 1, -1}, {false, true, true, ID_NORMAL}, 2},
        SettingsStartCase{"AnyNonzeroSwitchIsOn", {5, -3, 0}, {true, true, false, 0}, 2}),
    [](const testing::TestParamInfo<SettingsStartCase>& info) {
      return std::string(info.param.name);
    });

// A setting changed by hand in the dialog; `clicks` in order, then OK.
struct SettingsOkCase {
  const char* name;
  Stored before;
  std::vector<int> clicks;
  Shown shown;          // before OK
  int32_t speedChoice;  // before OK
  Stored after;
};

void PrintTo(const SettingsOkCase& c, std::ostream* os) {
  *os << c.name;
}

class SettingsDialogOkTest : public DialogTest,
                             public testing::WithParamInterface<SettingsOkCase> {};

TEST_P(SettingsDialogOkTest, OkStoresWhatTheDialogShows) {
  const SettingsOkCase c = GetParam();
  RunWithSettings(
      [&] {
        Store(c.before);
        ShowSettingsDialog();
        EXPECT_EQ(StoredNow(), c.after);
      },
      [&](HWND dialog) {
        for (int id : c.clicks) Tap(dialog, id);
        EXPECT_EQ(ShownBy(dialog), c.shown);
        EXPECT_EQ(SpeedChoice, c.speedChoice);
        EXPECT_EQ(StoredNow(), c.before);
        Ok(dialog);
      });
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SettingsDialogOkTest,
    testing::Values(
        SettingsOkCase{"NothingChanged", {1, 0, 1}, {}, {true, false, true, ID_SLOW}, 1, {1, 0, 1}},
        SettingsOkCase{"SwitchesToggled",
                       {1, 0, 0},
                       {ID_SOUND, ID_AUTO_PLAY},
                       {false, true, false, 0},
                       2,
                       {0, 1, 0}},
        SettingsOkCase{
            "NonzeroSwitchesBecomeOne", {9, -1, 0}, {}, {true, true, false, 0}, 2, {1, 1, 0}},
        SettingsOkCase{"TooLargeModeBecomesNormal",
                       {1, 0, 7},
                       {},
                       {true, false, true, ID_NORMAL},
                       2,
                       {1, 0, 2}},
        // Checking the box after mode 0 brings the normal speed.
        SettingsOkCase{"AnimationOnFromOff",
                       {1, 0, 0},
                       {ID_ANIMATION},
                       {true, false, true, ID_NORMAL},
                       2,
                       {1, 0, 2}},
        // The box cleared and checked again brings back the speed chosen before.
        SettingsOkCase{"SlowSurvivesTheBoxOffAndOn",
                       {1, 0, 3},
                       {ID_SLOW, ID_ANIMATION, ID_ANIMATION},
                       {true, false, true, ID_SLOW},
                       1,
                       {1, 0, 1}},
        // Choosing a speed switches the animation on.
        SettingsOkCase{
            "FastFromOff", {1, 0, 0}, {ID_FAST}, {true, false, true, ID_FAST}, 3, {1, 0, 3}},
        SettingsOkCase{
            "NormalFromOff", {1, 0, 0}, {ID_NORMAL}, {true, false, true, ID_NORMAL}, 2, {1, 0, 2}},
        SettingsOkCase{
            "SlowFromOff", {1, 0, 0}, {ID_SLOW}, {true, false, true, ID_SLOW}, 1, {1, 0, 1}},
        SettingsOkCase{"SpeedAfterTheBoxWasCleared",
                       {1, 0, 2},
                       {ID_ANIMATION, ID_FAST},
                       {true, false, true, ID_FAST},
                       3,
                       {1, 0, 3}},
        // With the box cleared, OK stores 0 whatever speed was chosen.
        SettingsOkCase{"BoxClearedAfterFast",
                       {1, 0, 0},
                       {ID_FAST, ID_ANIMATION},
                       {true, false, false, 0},
                       3,
                       {1, 0, 0}},
        SettingsOkCase{"BoxClearedAfterSlow",
                       {1, 0, 2},
                       {ID_SLOW, ID_ANIMATION},
                       {true, false, false, 0},
                       1,
                       {1, 0, 0}},
        SettingsOkCase{"BoxClearedFromTooLarge",
                       {1, 0, 7},
                       {ID_ANIMATION},
                       {true, false, false, 0},
                       2,
                       {1, 0, 0}}),
    [](const testing::TestParamInfo<SettingsOkCase>& info) {
      return std::string(info.param.name);
    });

class SettingsDialogCancelTest : public DialogTest,
                                 public testing::WithParamInterface<LeaveCase> {};

TEST_P(SettingsDialogCancelTest, ChangesNoSettingWhateverWasChosen) {
  constexpr Stored BEFORE{1, 0, 3};
  bool stillOpen = false;
  RunWithSettings(
      [&] {
        Store(BEFORE);
        ShowSettingsDialog();
        EXPECT_EQ(StoredNow(), BEFORE);
        EXPECT_TRUE(IsWindowEnabled(mainWindow));
      },
      [&](HWND dialog) {
        for (int id : {ID_SOUND, ID_AUTO_PLAY, ID_SLOW, ID_ANIMATION}) Click(dialog, id);
        EXPECT_EQ(ShownBy(dialog), (Shown{false, true, false, 0}));
        stillOpen = IsWindow(dialog) && IsWindowVisible(dialog);
        LeaveDialog(dialog, GetParam().how);
      });
  EXPECT_TRUE(stillOpen);
}

INSTANTIATE_TEST_SUITE_P(Ways, SettingsDialogCancelTest, testing::ValuesIn(LEAVE_CASES), LeaveName);

TEST_F(DialogTest, SettingsDialogIgnoresOtherCommands) {
  RunWithSettings(
      [&] {
        Store({0, 0, 2});
        ShowSettingsDialog();
        EXPECT_EQ(StoredNow(), (Stored{0, 0, 2}));
      },
      [&](HWND dialog) {
        // The check boxes' own notifications without a click, and a command nobody knows.
        for (int id : {ID_SOUND, ID_AUTO_PLAY, UNKNOWN_COMMAND})
          SendMessage(dialog, WM_COMMAND, id, 0);
        EXPECT_TRUE(IsWindow(dialog));
        EXPECT_EQ(ShownBy(dialog), (Shown{false, false, true, ID_NORMAL}));
        EXPECT_EQ(SpeedChoice, 2);
        Ok(dialog);
      });
}

// The playback around the dialog: with no computer move on screen, neither leaving the
// dialog nor its end may touch the game or arm the playback's timer.
struct PlaybackCase {
  const char* name;
  bool ok;  // left with OK, else with cancel
};

void PrintTo(const PlaybackCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr PlaybackCase PLAYBACK_CASES[] = {{"Ok", true}, {"Cancel", false}};

std::string PlaybackName(const testing::TestParamInfo<PlaybackCase>& info) {
  return info.param.name;
}

class SettingsDialogPlaybackTest : public DialogTest,
                                   public testing::WithParamInterface<PlaybackCase> {};

TEST_P(SettingsDialogPlaybackTest, WithoutAPlaybackLeavesTheGameAlone) {
  const PlaybackCase c = GetParam();
  RunWithSettings(
      [&] {
        SetGameFlags(GF_RUNNING | GF_PLACING);
        Store({1, 0, 2});
        ShowSettingsDialog();
        EXPECT_EQ(GetGameFlags(), GF_RUNNING | GF_PLACING);
        EXPECT_EQ(playbackArmed, 0u);
        EXPECT_FALSE(KillTimer(mainWindow, TIMER_PLAYBACK));
        EXPECT_EQ(StoredNow(), (c.ok ? Stored{1, 0, 1} : Stored{1, 0, 2}));
        SetGameFlags(0);
      },
      [&](HWND dialog) {
        Click(dialog, ID_SLOW);
        if (c.ok)
          Ok(dialog);
        else
          LeaveDialog(dialog, Leave::CANCEL_COMMAND);
      });
}

// While a computer move is played back the dialog pauses it and shows it again at its
// end; here only the settings are checked.
TEST_P(SettingsDialogPlaybackTest, WhileAnimatingStoresTheSettingsAsUsual) {
  const PlaybackCase c = GetParam();
  RunWithSettings(
      [&] {
        SetGameFlags(GF_RUNNING | GF_ANIMATING);
        Store({1, 0, 2});
        ShowSettingsDialog();
        EXPECT_EQ(StoredNow(), (c.ok ? Stored{0, 0, 3} : Stored{1, 0, 2}));
        SetGameFlags(0);
      },
      [&](HWND dialog) {
        Click(dialog, ID_SOUND);
        Click(dialog, ID_FAST);
        if (c.ok)
          Ok(dialog);
        else
          LeaveDialog(dialog, Leave::CANCEL_COMMAND);
      });
}

INSTANTIATE_TEST_SUITE_P(Ends, SettingsDialogPlaybackTest, testing::ValuesIn(PLAYBACK_CASES),
                         PlaybackName);

}  // namespace
