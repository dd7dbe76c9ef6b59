// Whole games on the headless host: two people play a game to its winner with drags and
// double taps, a person plays the computer in every animation mode, and the commands that
// start, stop and hand on a game while it runs.
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/sound.h"
#include "game/board.h"
#include "game/input.h"
#include "platform/dialog.h"
#include "platform/headless.h"
#include "platform/random.h"
#include "platform/window.h"
#include "render/layout.h"
#include "render/playback.h"
#include "shell/app.h"
#include "shell/commands.h"
#include "shell/timers.h"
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

}  // namespace
