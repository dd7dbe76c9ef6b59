// Whole games on the headless host: two people play a game to its winner with drags and
// double taps, a person plays the computer in every animation mode, and the commands that
// start, stop and hand on a game while it runs.
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/clocks.h"
#include "dialogs/sound.h"
#include "game/board.h"
#include "platform/dialog.h"
#include "platform/headless.h"
#include "platform/random.h"
#include "platform/window.h"
#include "render/layout.h"
#include "shell/commands.h"
#include "shell/input.h"
#include "shell/playback.h"
#include "shell/timers.h"
#include "shell/turn.h"
#include "store/bestlist.h"
#include "store/settings.h"
#include "tests/play/moves.h"
#include "tests/shell/program.h"
#include "tools/engine/selfplay.h"

namespace {

constexpr char16_t WHITE_WINS[] = u"Der weiße Spieler hat gewonnen.";
constexpr char16_t BLACK_WINS[] = u"Der schwarze Spieler hat gewonnen.";
constexpr char16_t GAME_OVER[] = u"Spielende.";
constexpr char16_t REALLY_ABORT[] = u"Möchten sie das aktuelle Spiel wirklich abbrechen?";
constexpr int ID_WHITE_COMPUTER = 1004;
constexpr int ID_BLACK_COMPUTER = 1006;
constexpr DWORD LONGEST_PLAYBACK = 20000;  // ms; far more than any move takes to be shown

// One move of a recorded game with the flags its turn began with.
struct GameMove {
  uint32_t turnFlags;
  Move move;
};

// A computer game of the engine with that seed, to be replayed by people.
std::vector<GameMove> EngineGame(uint64_t seed, int* winner) {
  std::vector<GameMove> moves;
  SeedRandom(seed);
  SelfPlayResult result = PlaySelfGame(1000, [&](int, uint32_t flags, const Move& m) {
    moves.push_back({flags, m});
  });
  *winner = result.winner;
  playerInfo[WHITE].isComputer = 0;
  playerInfo[BLACK].isComputer = 0;
  ResetGame();
  return moves;
}

class PlayTest : public ProgramTest {
 protected:
  // Queues the steps of a new game: the command, then its dialog with the players chosen
  // by clicks and OK. The game's first turn has begun when the next step runs.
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

  // Queues the splash's end and the settings a test plays with.
  void Start(int32_t animation, int32_t autoPlay = 0) {
    Screen(480, 240);
    Step([this, animation, autoPlay] {
      PassSplash();
      AnimationMode = animation;
      AutoPlay = autoPlay;
    });
  }
};

struct ReplayCase {
  const char* name;
  uint64_t seed;
  Gesture placing;  // how the placements are made; removals alternate between both
};

void PrintTo(const ReplayCase& c, std::ostream* os) {
  *os << c.name;
}

class TwoPeopleTest : public PlayTest, public testing::WithParamInterface<ReplayCase> {};

// The engine's game replayed by two people through the stylus must end the same way,
// with every move on the board as made and the screen as a repaint would draw it.
TEST_P(TwoPeopleTest, PlayAWholeGameToItsWinner) {
  const ReplayCase c = GetParam();
  int winner = NO_WINNER;
  const std::vector<GameMove> game = EngineGame(c.seed, &winner);
  ASSERT_NE(winner, NO_WINNER);
  Start(ANIMATION_NORMAL);
  NewGame(false, false);
  Step([&] {
    // Five faster wins are listed already: the winner is not asked for a name.
    for (BestEntry& e : BestList) e = BestEntry{1, {u'X', 0}};
    headless::ClearSounds();
    int removals = 0;
    for (size_t ply = 0; ply < game.size(); ++ply) {
      const GameMove& g = game[ply];
      ASSERT_EQ(GetGameFlags(), g.turnFlags | GF_RUNNING) << "ply " << ply + 1;
      if (ply + 1 == game.size()) headless::QueueAnswer(IDOK);
      Gesture removal = g.move.removes && removals++ % 2 ? Gesture::DoubleTap : Gesture::Drag;
      MakeHumanMove(g.move, c.placing, removal);
      const GridPoint to = g.move.to;
      EXPECT_TRUE(CellAt(to.a, to.b) & CELL_OCCUPIED) << "ply " << ply + 1;
      if (g.move.removes) {
        EXPECT_FALSE(CellAt(g.move.removed.a, g.move.removed.b) & CELL_OCCUPIED);
        headless::Advance(BLINK_STEP_INTERVAL);  // the blink's last tick shows the row again
      }
      EXPECT_TRUE(PieceCountsConsistent(gameBoard));
      EXPECT_TRUE(ScreenMatchesRepaint()) << "ply " << ply + 1;
      if (!HasGameFlags(GF_RUNNING)) break;
      EXPECT_TRUE(HasGameFlags(GF_TURN_DONE)) << "ply " << ply + 1;
      headless::Char(u'n');
      headless::RunUntilIdle();
    }
    EXPECT_FALSE(HasGameFlags(GF_RUNNING));
    ASSERT_EQ(BoxCount(), 1);
    EXPECT_EQ(headless::MessageBoxes()[0].text, winner == WHITE ? WHITE_WINS : BLACK_WINS);
    EXPECT_EQ(headless::MessageBoxes()[0].caption, u"The Tessel");
    std::vector<int> expected(game.size() - 1, SOUND_MOVE_DONE);
    expected.push_back(SOUND_HUMAN_WINS);
    EXPECT_EQ(SoundsPlayed(), expected);
    // After the end nothing on the board reacts.
    const Board finalBoard = gameBoard;
    DragOnScreen(ScreenAt(game.back().move.to), BoxOf(WHITE));
    EXPECT_EQ(dragging, 0);
    EXPECT_EQ(std::memcmp(&finalBoard, &gameBoard, sizeof(Board)), 0);
  });
  EXPECT_EQ(RunProgram(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Games, TwoPeopleTest,
    testing::Values(ReplayCase{"BlackWinsPlacingByDrags", 1, Gesture::Drag},
                    ReplayCase{"WhiteWinsPlacingByDoubleTaps", 6, Gesture::DoubleTap}),
    [](const testing::TestParamInfo<ReplayCase>& info) { return std::string(info.param.name); });

struct ModeCase {
  const char* name;
  int32_t mode;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << c.name;
}

class AgainstTheComputerTest : public PlayTest, public testing::WithParamInterface<ModeCase> {};

// A person (white) against the computer (black) to the end of the game: every computer
// move is shown to its end in the mode's time and leaves the screen as a repaint draws it;
// a move sounds once, a computer move shown at once twice, a shown removal once more.
TEST_P(AgainstTheComputerTest, EveryComputerMoveIsShownAndTheTurnComesBack) {
  const ModeCase c = GetParam();
  Start(c.mode);
  NewGame(false, true);
  Step([&] {
    for (BestEntry& e : BestList) e = BestEntry{1, {u'X', 0}};  // no name to ask for
    headless::ClearSounds();
    std::vector<int> expected;
    int computerMoves = 0;
    for (int ply = 1; ply <= 400 && HasGameFlags(GF_RUNNING); ++ply) {
      SCOPED_TRACE(ply);
      if (MoverIndex() == WHITE) {
        Move m;
        ASSERT_TRUE(FirstLegalMove(&m));
        headless::QueueAnswer(IDOK);  // for the game's end, should this move win
        MakeHumanMove(m, Gesture::Drag, Gesture::DoubleTap);
        if (HasGameFlags(GF_RUNNING)) expected.push_back(SOUND_MOVE_DONE);
        if (m.removes) headless::Advance(BLINK_INTERVAL);  // the row blinks until then
      } else {
        const DWORD took = AdvanceUntilTurnDone(50, LONGEST_PLAYBACK);
        const Move& m = PlaybackMove;
        ++computerMoves;
        if (c.mode == ANIMATION_OFF) {
          EXPECT_EQ(took, 0u);
        } else if (c.mode == ANIMATION_BLINK && !m.removes) {
          EXPECT_EQ(took, 4 * BLINK_STEP_INTERVAL);
        } else {
          EXPECT_GT(took, 0u);
        }
        // The playback sounds each phase it shows; the turn controller sounds a move shown
        // at once again, and the computer's win.
        expected.push_back(SOUND_MOVE_DONE);
        if (c.mode != ANIMATION_OFF && m.removes) expected.push_back(SOUND_MOVE_DONE);
        if (!HasGameFlags(GF_RUNNING))
          expected.push_back(SOUND_COMPUTER_WINS);
        else if (c.mode == ANIMATION_OFF)
          expected.push_back(SOUND_MOVE_DONE);
        headless::Advance(BLINK_INTERVAL);  // a row blinking since the move shows again
      }
      EXPECT_TRUE(PieceCountsConsistent(gameBoard));
      ASSERT_TRUE(ScreenMatchesRepaint());
      if (!HasGameFlags(GF_RUNNING)) break;
      ASSERT_TRUE(HasGameFlags(GF_TURN_DONE)) << GetGameFlags();
      headless::Char(u'n');
      headless::RunUntilIdle();
    }
    EXPECT_FALSE(HasGameFlags(GF_RUNNING));
    EXPECT_GT(computerMoves, 8);
    if (!expected.empty() && MoverIndex() == WHITE) expected.push_back(SOUND_HUMAN_WINS);
    EXPECT_EQ(testing::PrintToString(SoundsPlayed()), testing::PrintToString(expected));
    ASSERT_EQ(BoxCount(), 1);
    EXPECT_EQ(headless::MessageBoxes()[0].text, MoverIndex() == WHITE ? WHITE_WINS : GAME_OVER);
  });
  EXPECT_EQ(RunProgram(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AgainstTheComputerTest,
    testing::Values(ModeCase{"Off", ANIMATION_OFF}, ModeCase{"Slow", ANIMATION_SLOW},
                    ModeCase{"Normal", ANIMATION_NORMAL}, ModeCase{"Blink", ANIMATION_BLINK},
                    ModeCase{"OutOfRange", 77}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

struct DeadCase {
  const char* name;
  void (*arrange)();  // brings the game into the state
};

void PrintTo(const DeadCase& c, std::ostream* os) {
  *os << c.name;
}

class NothingLiftsTest : public PlayTest, public testing::WithParamInterface<DeadCase> {};

// Presses, drags and double taps on pieces, points and boxes change neither the board nor
// the screen when no person is to move.
TEST_P(NothingLiftsTest, InputOnTheBoardChangesNothing) {
  const DeadCase c = GetParam();
  Start(ANIMATION_NORMAL);
  NewGame(false, true);
  Step([&] {
    // White has placed at (0, 0); black, the computer, has placed at (6, 6).
    DragOnScreen(BoxOf(WHITE), ScreenAt({0, 0}));
    headless::Char(u'n');
    AdvanceUntilTurnDone(50, LONGEST_PLAYBACK);
    c.arrange();
    const Board board = gameBoard;
    const uint32_t flags = GetGameFlags();
    const bool playing = HasGameFlags(GF_ANIMATING);  // the playback goes on meanwhile
    DragOnScreen(ScreenAt({0, 0}), ScreenAt({3, 0}));
    DragOnScreen(BoxOf(WHITE), ScreenAt({3, 0}));
    DragOnScreen(BoxOf(BLACK), ScreenAt({3, 0}));
    DoubleTapOnScreen(ScreenAt({3, 0}));
    DoubleTapOnScreen(ScreenAt({0, 0}));
    headless::Press(ScreenAt({0, 0}).x, ScreenAt({0, 0}).y);
    headless::RunUntilIdle();
    EXPECT_EQ(dragging, 0);
    headless::Release(ScreenAt({0, 0}).x, ScreenAt({0, 0}).y);
    headless::RunUntilIdle();
    EXPECT_EQ(std::memcmp(&board, &gameBoard, sizeof(Board)), 0);
    if (!playing) {
      EXPECT_EQ(GetGameFlags(), flags);
    }
    // A slide shows its piece where no repaint would.
    if (!HasGameFlags(GF_ANIMATING)) {
      EXPECT_TRUE(ScreenMatchesRepaint());
    }
    headless::QueueAnswer(IDYES);
    Command(CMD_STOP);
  });
  EXPECT_EQ(RunProgram(), 0);
}

INSTANTIATE_TEST_SUITE_P(States, NothingLiftsTest,
                         testing::Values(DeadCase{"BetweenTurns",
                                                  [] {
                                                    headless::Char(u'n');
                                                    headless::RunUntilIdle();
                                                    Move m;
                                                    ASSERT_TRUE(FirstLegalMove(&m));
                                                    DragOnScreen(BoxOf(WHITE), ScreenAt(m.to));
                                                  }},
                                         DeadCase{"DuringAComputerMove",
                                                  [] {
                                                    headless::Char(u'n');
                                                    headless::RunUntilIdle();
                                                    Move m;
                                                    ASSERT_TRUE(FirstLegalMove(&m));
                                                    DragOnScreen(BoxOf(WHITE), ScreenAt(m.to));
                                                    headless::Char(u'n');
                                                    headless::RunUntilIdle();
                                                    ASSERT_TRUE(HasGameFlags(GF_ANIMATING));
                                                  }},
                                         DeadCase{"NoGame",
                                                  [] {
                                                    headless::QueueAnswer(IDYES);
                                                    PostMessage(mainWindow, WM_COMMAND, CMD_STOP,
                                                                0);
                                                    headless::RunUntilIdle();
                                                    gameBoard.cell[0][0] = WHITE_PIECE;
                                                    RepaintMainWindow();
                                                  }}),
                         [](const testing::TestParamInfo<DeadCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PlayTest, ARefusedDropPutsThePieceBack) {
  Start(ANIMATION_OFF);
  NewGame(false, false);
  Step([&] {
    // Placing: a drop on an occupied point, off the board and on the panel goes back.
    DragOnScreen(BoxOf(WHITE), ScreenAt({0, 0}));
    headless::Char(u'n');
    headless::RunUntilIdle();
    headless::ClearSounds();
    const Board board = gameBoard;
    const PlayerInfo black = playerInfo[BLACK];
    POINT panel = BoxOf(BLACK);
    panel.y += 40;
    for (POINT target : {ScreenAt({0, 0}), panel, BoxOf(WHITE), POINT{470, 235}}) {
      DragOnScreen(BoxOf(BLACK), target);
      EXPECT_EQ(dragging, 0);
      EXPECT_EQ(std::memcmp(&board, &gameBoard, sizeof(Board)), 0);
      EXPECT_EQ(playerInfo[BLACK].inHand, black.inHand);
      EXPECT_FALSE(HasGameFlags(GF_TURN_DONE));
      EXPECT_TRUE(ScreenMatchesRepaint());
    }
    // A tap on the own box lifts and drops the piece on the box: nothing changes.
    headless::Tap(BoxOf(BLACK).x, BoxOf(BLACK).y);
    headless::RunUntilIdle();
    EXPECT_EQ(playerInfo[BLACK].inHand, black.inHand);
    // A press in the opponent's box lifts nothing.
    headless::Press(BoxOf(WHITE).x, BoxOf(WHITE).y);
    headless::RunUntilIdle();
    EXPECT_EQ(dragging, 0);
    headless::Release(BoxOf(WHITE).x, BoxOf(WHITE).y);
    EXPECT_TRUE(SoundsPlayed().empty());
    // A drag that leaves the window still ends where the stylus is released.
    DragOnScreen(BoxOf(BLACK), POINT{-30, 500});
    EXPECT_EQ(dragging, 0);
    EXPECT_EQ(playerInfo[BLACK].inHand, black.inHand);
    EXPECT_TRUE(ScreenMatchesRepaint());
    headless::QueueAnswer(IDYES);
    Command(CMD_STOP);
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(PlayTest, StopDuringAComputerMoveEndsItAndKeepsTheClocks) {
  Start(ANIMATION_SLOW);
  NewGame(true, false);
  Step([&] {
    headless::Advance(1000);
    headless::Advance(3 * SLIDE_INTERVAL);
    ASSERT_TRUE(HasGameFlags(GF_ANIMATING));
    const int32_t white = whiteClock;
    EXPECT_GT(white, 0);
    headless::QueueAnswer(IDYES);
    Command(CMD_STOP);
    EXPECT_EQ(GetGameFlags(), 0u);
    EXPECT_EQ(playbackArmed, 0u);
    EXPECT_EQ(clockArmed, 0u);
    headless::Advance(5000);
    EXPECT_EQ(whiteClock, white);
    EXPECT_EQ(GetGameFlags(), 0u);
    EXPECT_TRUE(ScreenMatchesRepaint());
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(PlayTest, ANewGameDuringAGameStartsAgainWithTheClocksAtZero) {
  Start(ANIMATION_OFF, 1);
  NewGame(false, true);
  Step([&] {
    DragOnScreen(BoxOf(WHITE), ScreenAt({0, 0}));
    headless::Advance(5000);
    EXPECT_GT(whiteClock + blackClock, 0);
    EXPECT_EQ(playerInfo[BLACK].inHand, PIECES_PER_SIDE - 1);
  });
  NewGame(false, false);
  Step([&] {
    EXPECT_EQ(whiteClock, 0);
    EXPECT_EQ(blackClock, 0);
    EXPECT_EQ(GetGameFlags(), GF_RUNNING | GF_WHITE_TO_MOVE | GF_PLACING);
    EXPECT_EQ(playerInfo[WHITE].inHand, PIECES_PER_SIDE);
    EXPECT_EQ(playerInfo[BLACK].isComputer, 0);
    EXPECT_NE(clockArmed, 0u);
    headless::Advance(2000);
    EXPECT_EQ(whiteClock, 2);
    EXPECT_TRUE(ScreenMatchesRepaint());
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(PlayTest, WithTheSoundOffNoEventSounds) {
  Start(ANIMATION_OFF);
  NewGame(false, true);
  Step([&] {
    SoundOn = 0;
    headless::ClearSounds();
    DragOnScreen(BoxOf(WHITE), ScreenAt({0, 0}));
    headless::Char(u'n');
    headless::RunUntilIdle();
    EXPECT_TRUE(HasGameFlags(GF_TURN_DONE));
    EXPECT_TRUE(headless::Sounds().empty());
    Command(CMD_SOUND);
    headless::Char(u'n');
    headless::RunUntilIdle();
    Move m;
    ASSERT_TRUE(FirstLegalMove(&m));
    DragOnScreen(BoxOf(WHITE), ScreenAt(m.to));
    EXPECT_EQ(SoundsPlayed(), std::vector<int>{SOUND_MOVE_DONE});
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(PlayTest, TwoComputersPlayToTheEndByThemselvesWithAutomaticChange) {
  Start(ANIMATION_NORMAL, 1);
  NewGame(true, true);
  Step([&] {
    headless::QueueAnswer(IDOK);
    for (int second = 0; second < 3600 && HasGameFlags(GF_RUNNING); ++second)
      headless::Advance(1000);
    EXPECT_FALSE(HasGameFlags(GF_RUNNING));
    ASSERT_EQ(BoxCount(), 1);
    EXPECT_EQ(headless::MessageBoxes()[0].text, GAME_OVER);
    EXPECT_TRUE(ScreenMatchesRepaint());
  });
  EXPECT_EQ(RunProgram(), 0);
}

}  // namespace
