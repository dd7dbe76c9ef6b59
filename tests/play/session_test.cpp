// A game that outlasts the process, on a host that keeps it (a browser's page): the program
// keeps the game after every completed move and drops it when the game ends, is stopped or
// a new one begins; a program started afresh with the kept record shows the very same
// screen and goes on with the turn, the undo and the clocks; a damaged record is dropped; a
// suspend writes what a close writes and the game goes on. Without a host that keeps games
// nothing of this happens.
#include "store/session.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/clocks.h"
#include "game/board.h"
#include "game/undo.h"
#include "platform/commctrl.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/host.h"
#include "platform/window.h"
#include "render/panels.h"
#include "shell/cmdband.h"
#include "shell/commands.h"
#include "shell/timers.h"
#include "shell/turn.h"
#include "store/settings.h"
#include "tests/play/moves.h"
#include "tests/shell/program.h"
#include "tests/support/files.h"

namespace {

constexpr int ID_WHITE_COMPUTER = 1004;
constexpr int ID_BLACK_COMPUTER = 1006;
constexpr int ID_NAME_EDIT = 1019;
constexpr DWORD LONGEST_PLAYBACK = 20000;  // ms; far more than any move takes to be shown

// The screen as a turn left it, with the clocks that showed then.
struct Picture {
  std::vector<uint32_t> pixels;
  int32_t white = 0;
  int32_t black = 0;
};

Picture TakePicture() {
  headless::RunUntilIdle();
  return Picture{ScreenPixels(), whiteClock, blackClock};
}

// The kept record, read back; fails the test when it is none or not valid.
GameRecord Kept() {
  GameRecord record{};
  std::string error;
  EXPECT_TRUE(ReadGameRecord(headless::KeptRecord(), &record, &error)) << error;
  return record;
}

// Whether the screen now is the picture. A clock may have ticked after the move was kept,
// while the picture was taken: the clocks are shown as they were then, for the comparison
// only; the restored clocks are those of the record.
bool ShowsPicture(const Picture& picture) {
  headless::RunUntilIdle();
  HDC dc = GetDC(mainWindow);
  DrawClockTimes(dc, picture.white, picture.black);
  ReleaseDC(mainWindow, dc);
  const bool same = ScreenPixels() == picture.pixels;
  dc = GetDC(mainWindow);
  DrawClocks(dc);
  ReleaseDC(mainWindow, dc);
  return same;
}

bool UndoOffered() {
  return SendMessage(toolbarHandle, TB_ISBUTTONENABLED, CMD_UNDO, 0) != 0;
}

// The registry file as text; "" when there is none.
std::string RegistryText(const std::string& path) {
  return ReadWholeFile(path);
}

class SessionTest : public ProgramTest {
 protected:
  // A fresh headless screen whose host keeps games, holding `record` as kept before.
  void KeepingScreen(const std::string& record) {
    Screen(480, 240);
    headless::KeepGames(record);
  }

  // What a new process starts with: the live game as the model's start leaves it, and the
  // record (a copy: the host forgets its own at the start).
  void NewProcess(std::string record) {
    headless::Stop();
    mainWindow = nullptr;
    ResetGame();
    whiteClock = 0;
    blackClock = 0;
    playerInfo[WHITE].isComputer = 0;
    playerInfo[BLACK].isComputer = 0;
    KeepingScreen(record);
  }

  // Queues the steps of a new game with the players chosen by clicks and OK.
  void NewGame(bool whiteComputer, bool blackComputer) {
    Step([] { PostMessage(mainWindow, WM_COMMAND, CMD_NEW, 0); });
    Step([whiteComputer, blackComputer] {
      HWND dialog = GetActiveWindow();
      ASSERT_NE(dialog, mainWindow);
      SendDlgItemMessage(dialog, whiteComputer ? ID_WHITE_COMPUTER : ID_WHITE_COMPUTER - 1,
                         BM_CLICK, 0, 0);
      SendDlgItemMessage(dialog, blackComputer ? ID_BLACK_COMPUTER : ID_BLACK_COMPUTER - 1,
                         BM_CLICK, 0, 0);
      SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
  }

  void AfterSplash(int32_t animation, int32_t autoPlay) {
    Step([this, animation, autoPlay] {
      PassSplash();
      AnimationMode = animation;
      AutoPlay = autoPlay;
    });
  }
};

struct ReloadCase {
  const char* name;
  int32_t animation;
};

void PrintTo(const ReloadCase& c, std::ostream* os) {
  *os << c.name;
}

class ReloadTest : public SessionTest, public testing::WithParamInterface<ReloadCase> {};

// A person (white) against the computer (black): the page reloads after the person's move
// and again after the computer's; each time the screen is the one before, the undo takes
// back the person's move, and the game goes on.
TEST_P(ReloadTest, APersonAgainstTheComputerGoesOnAfterEachReload) {
  const ReloadCase c = GetParam();
  Picture afterPerson, afterComputer;
  Move first{};
  KeepingScreen("");
  AfterSplash(c.animation, 0);
  NewGame(false, true);
  Step([&] {
    ASSERT_TRUE(FirstLegalMove(&first));
    MakeHumanMove(first, Gesture::Drag, Gesture::DoubleTap);
    ASSERT_TRUE(HasGameFlags(GF_TURN_DONE));
    afterPerson = TakePicture();
    const GameRecord kept = Kept();
    EXPECT_EQ(kept.flags, GetGameFlags());
    EXPECT_EQ(kept.players[WHITE].inHand, PIECES_PER_SIDE - 1);
    EXPECT_EQ(kept.players[BLACK].isComputer, 1);
    EXPECT_EQ(kept.undo.to.a, first.to.a);
    headless::SessionEnd(0);  // the page goes: reloaded, or frozen and discarded
  });
  EXPECT_EQ(RunProgram(), 0);
  const std::string afterPersonRecord = headless::KeptRecord();
  ASSERT_FALSE(afterPersonRecord.empty());

  NewProcess(afterPersonRecord);
  Step([&] {
    PassSplash();
    EXPECT_EQ(GetGameFlags(), GF_RUNNING | GF_WHITE_TO_MOVE | GF_PLACING | GF_TURN_DONE);
    EXPECT_EQ(playerInfo[BLACK].isComputer, 1);
    EXPECT_TRUE(ShowsPicture(afterPerson));
    EXPECT_TRUE(ScreenMatchesRepaint());
    EXPECT_NE(clockArmed, 0u);
    EXPECT_EQ(nextPlayerArmed, 0u);  // the automatic change is off
    // The undo takes the move back, and the person makes it again.
    EXPECT_TRUE(UndoOffered());
    Command(CMD_UNDO);
    EXPECT_EQ(playerInfo[WHITE].inHand, PIECES_PER_SIDE);
    EXPECT_EQ(CellAt(first.to.a, first.to.b), EMPTY_POINT);
    EXPECT_EQ(GetGameFlags(), GF_RUNNING | GF_WHITE_TO_MOVE | GF_PLACING);
    EXPECT_TRUE(ScreenMatchesRepaint());
    MakeHumanMove(first, Gesture::DoubleTap, Gesture::DoubleTap);
    ASSERT_TRUE(HasGameFlags(GF_TURN_DONE));
    // Placed by a double tap, the piece came from the hand below the column tapped.
    GameRecord kept = Kept();
    EXPECT_EQ(kept.undo.from.b, HAND);
    EXPECT_EQ(kept.undo.to.a, first.to.a);
    // The computer's turn.
    headless::Char(u'n');
    headless::RunUntilIdle();
    AdvanceUntilTurnDone(1, LONGEST_PLAYBACK);
    ASSERT_TRUE(HasGameFlags(GF_TURN_DONE));
    EXPECT_EQ(MoverIndex(), BLACK);
    EXPECT_TRUE(ScreenMatchesRepaint());
    afterComputer = TakePicture();
    kept = Kept();
    EXPECT_EQ(kept.players[BLACK].inHand, PIECES_PER_SIDE - 1);
    EXPECT_FALSE(kept.undo.from.a != CENTRE || kept.undo.from.b != CENTRE);
    headless::SessionEnd(0);
  });
  EXPECT_EQ(RunProgram(), 0);
  const std::string afterComputerRecord = headless::KeptRecord();
  ASSERT_NE(afterComputerRecord, afterPersonRecord);

  NewProcess(afterComputerRecord);
  Step([&] {
    PassSplash();
    EXPECT_EQ(GetGameFlags(), GF_RUNNING | GF_PLACING | GF_TURN_DONE);
    EXPECT_TRUE(ShowsPicture(afterComputer));
    EXPECT_FALSE(UndoOffered());
    // The clock of the side whose turn is done runs on, as in any running game.
    const int32_t black = blackClock;
    headless::Advance(1000);
    EXPECT_EQ(blackClock, black + 1);
    headless::Char(u'n');
    headless::RunUntilIdle();
    EXPECT_EQ(MoverIndex(), WHITE);
    Move next;
    ASSERT_TRUE(FirstLegalMove(&next));
    MakeHumanMove(next, Gesture::Drag, Gesture::Drag);
    EXPECT_TRUE(HasGameFlags(GF_TURN_DONE));
    EXPECT_EQ(playerInfo[WHITE].inHand, PIECES_PER_SIDE - 2);
    EXPECT_EQ(Kept().players[WHITE].inHand, PIECES_PER_SIDE - 2);
    headless::SessionEnd(0);
  });
  EXPECT_EQ(RunProgram(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, ReloadTest,
                         testing::Values(ReloadCase{"Off", ANIMATION_OFF},
                                         ReloadCase{"Normal", ANIMATION_NORMAL},
                                         ReloadCase{"Blink", ANIMATION_BLINK}),
                         [](const testing::TestParamInfo<ReloadCase>& info) {
                           return std::string(info.param.name);
                         });

// White, a person, to place; a piece at (6, 0) closes the top row. Black, also a person,
// has pieces at (0, 3) and (4, 4).
void WhiteCanCloseTheTopRow() {
  ResetGame();
  gameBoard.cell[0][0] = WHITE_PIECE;
  gameBoard.cell[3][0] = WHITE_PIECE;
  gameBoard.cell[0][3] = BLACK_PIECE;
  gameBoard.cell[4][4] = BLACK_PIECE;
  playerInfo[WHITE] = {0, 0, 7};
  playerInfo[BLACK] = {0, 0, 7};
  SetGameFlags(GF_RUNNING | GF_WHITE_TO_MOVE | GF_PLACING);
  RepaintMainWindow();
}

// After a reload, the undo takes back the removal (the row blinks again until the piece is
// taken anew) and then the move that closed the row.
TEST_F(SessionTest, TheUndoAfterAReloadTakesBackTheRemovalThenTheMove) {
  Picture picture;
  KeepingScreen("");
  AfterSplash(ANIMATION_NORMAL, 0);
  NewGame(false, false);
  Step([&] {
    WhiteCanCloseTheTopRow();
    MakeHumanMove(Move{{CENTRE, HAND}, {6, 0}, 1, {4, 4}}, Gesture::Drag, Gesture::Drag);
    ASSERT_TRUE(HasGameFlags(GF_TURN_DONE));
    headless::Advance(BLINK_INTERVAL);  // the blink's last tick shows the row again
    picture = TakePicture();
    EXPECT_EQ(Kept().undo.removes, 1);
    headless::SessionEnd(0);
  });
  EXPECT_EQ(RunProgram(), 0);

  NewProcess(headless::KeptRecord());
  Step([&] {
    PassSplash();
    EXPECT_TRUE(ShowsPicture(picture));
    EXPECT_EQ(playerInfo[BLACK].lost, 1);
    Command(CMD_UNDO);
    EXPECT_EQ(CellAt(4, 4), BLACK_PIECE);
    EXPECT_EQ(playerInfo[BLACK].lost, 0);
    EXPECT_EQ(GetGameFlags(), GF_RUNNING | GF_WHITE_TO_MOVE | GF_PLACING | GF_REMOVING);
    EXPECT_NE(blinkArmed, 0u);  // the closed row blinks again
    Command(CMD_UNDO);
    EXPECT_EQ(CellAt(6, 0), EMPTY_POINT);
    EXPECT_EQ(playerInfo[WHITE].inHand, 7);
    EXPECT_EQ(GetGameFlags(), GF_RUNNING | GF_WHITE_TO_MOVE | GF_PLACING);
    headless::Advance(BLINK_INTERVAL);
    EXPECT_TRUE(ScreenMatchesRepaint());
    EXPECT_FALSE(UndoOffered());
    headless::SessionEnd(0);
  });
  EXPECT_EQ(RunProgram(), 0);
}

// The computer against itself with the automatic change of player: every turn is kept, and
// after a reload the game goes on by itself.
TEST_F(SessionTest, TheComputerGoesOnByItselfAfterAReload) {
  KeepingScreen("");
  AfterSplash(ANIMATION_OFF, 1);
  NewGame(true, true);
  Step([&] {
    headless::Advance(10 * AUTO_NEXT_DELAY);
    EXPECT_GE(headless::GamesKept(), 9);
    headless::SessionEnd(0);
  });
  EXPECT_EQ(RunProgram(), 0);
  const GameRecord before = [] {
    GameRecord r{};
    std::string error;
    EXPECT_TRUE(ReadGameRecord(headless::KeptRecord(), &r, &error)) << error;
    return r;
  }();

  NewProcess(headless::KeptRecord());
  Step([&] {
    PassSplash();
    EXPECT_EQ(AutoPlay, 1);
    EXPECT_EQ(GetGameFlags(), before.flags);
    EXPECT_NE(nextPlayerArmed, 0u);  // the automatic change fires as usual
    const int turns = 4;
    headless::Advance(turns * AUTO_NEXT_DELAY);
    ASSERT_TRUE(HasGameFlags(GF_RUNNING));
    EXPECT_EQ(headless::GamesKept(), turns);
    const GameRecord now = Kept();
    EXPECT_EQ(now.flags & GF_WHITE_TO_MOVE, before.flags & GF_WHITE_TO_MOVE);  // an even count
    EXPECT_NE(WriteGameRecord(now), WriteGameRecord(before));
    headless::SessionEnd(0);
  });
  EXPECT_EQ(RunProgram(), 0);
}

struct DropCase {
  const char* name;
  void (*drop)();  // ends the game in progress
};

void PrintTo(const DropCase& c, std::ostream* os) {
  *os << c.name;
}

class DropTest : public SessionTest, public testing::WithParamInterface<DropCase> {};

// A game stopped, given up at the close, or replaced by a new one is kept no longer.
TEST_P(DropTest, AGameThatEndsIsNoLongerKept) {
  const DropCase c = GetParam();
  KeepingScreen("");
  AfterSplash(ANIMATION_OFF, 0);
  NewGame(false, true);
  Step([&] {
    EXPECT_EQ(headless::KeptGameDrops(), 1);  // the new game: none before it is kept
    Move m;
    ASSERT_TRUE(FirstLegalMove(&m));
    MakeHumanMove(m, Gesture::Drag, Gesture::Drag);
    EXPECT_NE(headless::KeptRecord(), "");
    c.drop();
  });
  RunProgram();
  EXPECT_EQ(headless::KeptRecord(), "");
  EXPECT_EQ(headless::KeptGameDrops(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, DropTest,
    testing::Values(DropCase{"Stopped",
                             [] {
                               headless::QueueAnswer(IDYES);
                               PostMessage(mainWindow, WM_COMMAND, CMD_STOP, 0);
                             }},
                    DropCase{"ClosedGivingUp",
                             [] {
                               headless::QueueAnswer(IDYES);
                               headless::CloseRequest();
                             }},
                    DropCase{"ANewGame",
                             [] {
                               PostMessage(mainWindow, WM_COMMAND, CMD_NEW, 0);
                               headless::Then(
                                   [] { SendMessage(GetActiveWindow(), WM_COMMAND, IDOK, 0); });
                               headless::Then([] {
                                 EXPECT_TRUE(HasGameFlags(GF_RUNNING));
                                 headless::SessionEnd(0);
                               });
                             }}),
    [](const testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

// A damaged or foreign record is dropped and the program starts as usual.
TEST_F(SessionTest, ADamagedRecordIsDroppedAndTheProgramStartsAsUsual) {
  for (const std::string& damaged :
       {std::string("tessel-game 1\ncells 1\n"), std::string("\x01\x02 not a game"),
        std::string("tessel-game 99\n")}) {
    NewProcess(damaged);
    Step([&] {
      PassSplash();
      EXPECT_EQ(GetGameFlags(), 0u);
      EXPECT_EQ(headless::KeptRecord(), "");
      EXPECT_EQ(headless::KeptGameDrops(), 1);
      EXPECT_EQ(clockArmed, 0u);
      EXPECT_TRUE(ScreenMatchesRepaint());
      headless::SessionEnd(0);
    });
    EXPECT_EQ(RunProgram(), 0);
  }
}

// The host suspends the program (a page hidden) while a question is open: the registry is
// written at once with what a close writes, and the question, the game and its clocks go on.
TEST_F(SessionTest, ASuspendWritesTheRegistryAndTheGameGoesOn) {
  KeepingScreen("");
  AfterSplash(ANIMATION_OFF, 0);
  NewGame(false, true);
  Step([&] {
    Move m;
    ASSERT_TRUE(FirstLegalMove(&m));
    MakeHumanMove(m, Gesture::Drag, Gesture::Drag);
    Command(CMD_SOUND);
    ASSERT_EQ(SoundOn, 0);
    std::remove(RegistryFile().c_str());
    PostMessage(mainWindow, WM_COMMAND, CMD_STOP, 0);  // the question stays open
  });
  Step([&] {
    ASSERT_NE(OpenMessageBox(), nullptr);
    const int kept = headless::GamesKept();
    const uint32_t flags = GetGameFlags();
    const int32_t white = whiteClock;
    headless::Suspend();
    headless::RunUntilIdle();
    const std::string text = RegistryText(RegistryFile());
    EXPECT_NE(text.find("\"SoundOn\"=dword:00000000"), std::string::npos) << text;
    EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Apps\\Varo The Tessel\\PlayerList\\Item2]"
                        "\n\"Option\"=dword:00000001"),
              std::string::npos)
        << text;
    EXPECT_NE(OpenMessageBox(), nullptr);
    EXPECT_EQ(GetGameFlags(), flags);
    EXPECT_EQ(headless::GamesKept(), kept);
    EXPECT_NE(clockArmed, 0u);
    headless::Advance(1000);
    EXPECT_EQ(whiteClock, white + 1);
    EXPECT_TRUE(headless::AnswerOpenMessageBox(IDNO));
  });
  Step([&] {
    EXPECT_TRUE(HasGameFlags(GF_RUNNING | GF_TURN_DONE));
    EXPECT_NE(headless::KeptRecord(), "");
    headless::SessionEnd(0);
  });
  EXPECT_EQ(RunProgram(), 0);
}

// White, a person, closes the top row and takes black's last piece but two: a win in 2:05.
void WhiteWinsNow() {
  ResetGame();
  for (GridPoint p : {GridPoint{0, 0}, {3, 0}, {6, 3}, {1, 5}})
    gameBoard.cell[p.a][p.b] = WHITE_PIECE;
  for (GridPoint p : {GridPoint{0, 3}, {4, 4}, {5, 5}}) gameBoard.cell[p.a][p.b] = BLACK_PIECE;
  playerInfo[WHITE] = {0, 5, 0};
  playerInfo[BLACK] = {0, 6, 0};
  SetGameFlags(GF_RUNNING | GF_WHITE_TO_MOVE);
  whiteClock = 125;
  blackClock = 7;
  RepaintMainWindow();
}

class BestEntryTest : public SessionTest, public testing::WithParamInterface<bool> {};

// Where the host keeps games, the game's end drops the kept one and a winner's entry is in
// the registry as soon as it is made; elsewhere it is written at the close, as ever.
TEST_P(BestEntryTest, AWinnersEntryIsWrittenAtOnceWhereTheHostKeepsGames) {
  const bool keeping = GetParam();
  Screen(480, 240);
  if (keeping) headless::KeepGames("");
  Step([&] {
    PassSplash();
    WhiteWinsNow();
    KeepGameInProgress();
    EXPECT_EQ(headless::KeptRecord().empty(), !keeping);
    DragOnScreen(ScreenAt({6, 3}), ScreenAt({6, 0}));
    ASSERT_TRUE(HasGameFlags(GF_REMOVING));
    headless::QueueAnswer(IDOK);
    DoubleTapOnScreen(ScreenAt({0, 3}));
  });
  Step([&] {
    HWND dialog = GetActiveWindow();
    ASSERT_NE(dialog, mainWindow);
    SetFocus(GetDlgItem(dialog, ID_NAME_EDIT));
    headless::Type(u"Anna");
    headless::RunUntilIdle();
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  Step([&] {
    // The list is shown now; the program has not closed.
    EXPECT_NE(GetActiveWindow(), mainWindow);
    const std::string text = RegistryText(RegistryFile());
    EXPECT_EQ(text.find("\"Player\"=\"Anna\"") != std::string::npos, keeping) << text;
    EXPECT_EQ(headless::KeptRecord(), "");
    EXPECT_EQ(headless::KeptGameDrops(), keeping ? 1 : 0);
    SendMessage(GetActiveWindow(), WM_COMMAND, IDOK, 0);
  });
  Step([] { headless::CloseRequest(); });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_NE(RegistryText(RegistryFile()).find("\"Player\"=\"Anna\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Hosts, BestEntryTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Keeping" : "Desktop");
                         });

// A host that keeps no games (the desktop's) is handed nothing.
TEST_F(SessionTest, AHostThatKeepsNoGamesIsHandedNothing) {
  Screen(480, 240);
  AfterSplash(ANIMATION_OFF, 0);
  NewGame(false, true);
  Step([&] {
    Move m;
    ASSERT_TRUE(FirstLegalMove(&m));
    MakeHumanMove(m, Gesture::Drag, Gesture::Drag);
    EXPECT_TRUE(HasGameFlags(GF_TURN_DONE));
    EXPECT_FALSE(headless::KeepsGames());
    EXPECT_EQ(headless::GamesKept(), 0);
    EXPECT_EQ(headless::KeptGameDrops(), 0);
    headless::SessionEnd(0);
  });
  EXPECT_EQ(RunProgram(), 0);
}

}  // namespace
