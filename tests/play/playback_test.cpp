// The computer's moves on screen: the slide's steps and arrival, the blink style, the
// focus that holds a playback, the next-player command in any state of one (also one
// stalled for want of a timer) and the settings dialog in the middle of one, and the
// blinking of a row that a person has closed.
#include "shell/playback.h"

#include <vector>

#include "app/app.h"
#include "dialogs/sound.h"
#include "game/board.h"
#include "game/rules.h"
#include "platform/dialog.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "render/layout.h"
#include "render/sprite.h"
#include "shell/commands.h"
#include "shell/input.h"
#include "shell/timers.h"
#include "shell/turn.h"
#include "store/settings.h"
#include "tests/play/moves.h"
#include "tests/shell/program.h"

namespace {

using PlaybackTest = ProgramTest;

constexpr char16_t GAME_OVER[] = u"Spielende.";
constexpr int ID_SPEED_BLINK = 1008;

// Both sides slide or jump: each has pieces on the board and none in hand.
void PutPieces(std::initializer_list<GridPoint> white, std::initializer_list<GridPoint> black) {
  ResetGame();
  for (GridPoint p : white) gameBoard.cell[p.a][p.b] = WHITE_PIECE;
  for (GridPoint p : black) gameBoard.cell[p.a][p.b] = BLACK_PIECE;
  playerInfo[WHITE] = {0, PIECES_PER_SIDE - static_cast<int32_t>(white.size()), 0};
  playerInfo[BLACK] = {1, PIECES_PER_SIDE - static_cast<int32_t>(black.size()), 0};
}

// Black, played by the computer, has slid from (0, 0) to (3, 0): the board already holds
// the move, the screen still shows the position before it. White can move afterwards.
void BlackHasSlidAlongTheTop() {
  PutPieces({{0, 6}, {6, 6}, {1, 5}}, {{3, 0}, {6, 3}, {5, 5}, {4, 4}});
  SetGameFlags(GF_RUNNING);
  PlaybackMove = Move{{0, 0}, {3, 0}, 0, {0, 0}};
  gameBoard.cell[3][0] = EMPTY_POINT;
  gameBoard.cell[0][0] = BLACK_PIECE;
  RepaintMainWindow();
  gameBoard.cell[0][0] = EMPTY_POINT;
  gameBoard.cell[3][0] = BLACK_PIECE;
}

// Black, the computer, has slid from (0, 3) to (0, 0), closing the row (0, 0) (3, 0) (6, 0),
// and taken white's piece on (1, 1): the board and the counters hold the move and the
// capture, the screen shows neither. White jumps afterwards.
void BlackHasClosedTheTopRow() {
  PutPieces({{1, 1}, {5, 5}, {6, 6}, {1, 5}}, {{0, 0}, {3, 0}, {6, 0}, {4, 4}});
  SetGameFlags(GF_RUNNING);
  gameBoard.cell[0][0] = EMPTY_POINT;
  gameBoard.cell[0][3] = BLACK_PIECE;
  RepaintMainWindow();
  gameBoard.cell[0][3] = EMPTY_POINT;
  gameBoard.cell[0][0] = BLACK_PIECE;
  gameBoard.cell[1][1] = EMPTY_POINT;
  playerInfo[WHITE].lost += 1;
  PlaybackMove = Move{{0, 3}, {0, 0}, 1, {1, 1}};
}

// A drag by a quick hand: no pause before it, so that virtual time stands still.
void DragAtOnce(POINT from, POINT to) {
  headless::Press(from.x, from.y);
  headless::Move(to.x, to.y);
  headless::Release(to.x, to.y);
  headless::RunUntilIdle();
}

int turnsCompleted = 0;  // turns the turn controller has reported as done or won

void CountTurn(TurnEvent event, uint32_t, const Move&) {
  if (event != TurnEvent::TAKEN_BACK) ++turnsCompleted;
}

// White has every piece but one walled in; black's slide (3, 5) to (3, 6) closes the last
// gap, so after it white cannot move and black, the computer, has won without a removal.
void BlackCanWallWhiteIn() {
  PutPieces({{0, 0}, {6, 0}, {0, 6}, {6, 6}}, {{3, 0}, {0, 3}, {6, 3}, {3, 5}});
  SetGameFlags(GF_RUNNING | GF_WHITE_TO_MOVE | GF_TURN_DONE);
  RepaintMainWindow();
}

struct SlideCase {
  const char* name;
  int32_t mode;
  std::vector<int32_t> xs;  // the sprite's x after each tick before the arrival
};

void PrintTo(const SlideCase& c, std::ostream* os) {
  *os << c.name;
}

class SlideTest : public PlaybackTest, public testing::WithParamInterface<SlideCase> {};

// On the 480 × 240 screen the grid's x are 159, 186, 212, 239: the piece moves by whole
// steps of the mode's length and lands on its point instead of at the last step.
TEST_P(SlideTest, MovesByItsStepAndArrivesWithinOneStep) {
  const SlideCase c = GetParam();
  Screen(480, 240);
  Step([&] {
    PassSplash();
    ASSERT_EQ(GetFocus(), mainWindow);
    AnimationMode = c.mode;
    BlackHasSlidAlongTheTop();
    PlaybackTick();
    EXPECT_EQ(spriteX, 159);
    EXPECT_EQ(spriteY, GridToY(0));
    EXPECT_TRUE(HasGameFlags(GF_ANIMATING));
    std::vector<int32_t> xs;
    for (int tick = 0; tick < 40 && HasGameFlags(GF_ANIMATING); ++tick) {
      headless::Advance(SLIDE_INTERVAL);
      if (HasGameFlags(GF_ANIMATING)) xs.push_back(spriteX);
    }
    EXPECT_EQ(xs, c.xs);
    EXPECT_TRUE(HasGameFlags(GF_TURN_DONE));
    EXPECT_EQ(playbackArmed, 0u);
    EXPECT_TRUE(ScreenMatchesRepaint());
  });
  EXPECT_EQ(RunProgram(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SlideTest,
    testing::Values(SlideCase{"Normal", ANIMATION_NORMAL, {170, 181, 192, 203, 214, 225}},
                    SlideCase{"Slow",
                              ANIMATION_SLOW,
                              {165, 171, 177, 183, 189, 195, 201, 207, 213, 219, 225, 231}},
                    SlideCase{"OutOfRangeIsNormal", 9, {170, 181, 192, 203, 214, 225}}),
    [](const testing::TestParamInfo<SlideCase>& info) { return std::string(info.param.name); });

TEST_F(PlaybackTest, TheBlinkStyleShowsAfterBeforeAfterBeforeAfter) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    AnimationMode = ANIMATION_BLINK;
    BlackHasSlidAlongTheTop();
    const POINT from = ScreenAt({0, 0}), to = ScreenAt({3, 0});
    const uint32_t empty = headless::Pixel(to.x, to.y);
    const uint32_t piece = headless::Pixel(from.x, from.y);
    ASSERT_NE(empty, piece);
    std::vector<bool> atDestination;
    PlaybackTick();
    atDestination.push_back(headless::Pixel(to.x, to.y) == piece);
    for (int tick = 0; tick < 4; ++tick) {
      EXPECT_FALSE(HasGameFlags(GF_TURN_DONE));
      headless::Advance(BLINK_STEP_INTERVAL);
      atDestination.push_back(headless::Pixel(to.x, to.y) == piece);
      EXPECT_EQ(headless::Pixel(from.x, from.y) == piece, !atDestination.back());
    }
    EXPECT_EQ(atDestination, (std::vector<bool>{true, false, true, false, true}));
    EXPECT_TRUE(HasGameFlags(GF_TURN_DONE));
    EXPECT_TRUE(ScreenMatchesRepaint());
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(PlaybackTest, WithoutTheFocusASlideStandsStillUntilTheFocusReturns) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    AnimationMode = ANIMATION_NORMAL;
    BlackHasSlidAlongTheTop();
    PlaybackTick();
    headless::Advance(2 * SLIDE_INTERVAL);
    EXPECT_EQ(spriteX, 181);
    headless::FocusOut();
    headless::Advance(10 * SLIDE_INTERVAL);
    EXPECT_EQ(spriteX, 181);
    EXPECT_EQ(Playback.stepCount, 2);
    EXPECT_TRUE(HasGameFlags(GF_ANIMATING));
    EXPECT_NE(playbackArmed, 0u);  // the timer keeps running
    headless::FocusIn();
    headless::Advance(SLIDE_INTERVAL);
    EXPECT_EQ(spriteX, 192);
    AdvanceUntilTurnDone(SLIDE_INTERVAL, 5000);
    EXPECT_TRUE(ScreenMatchesRepaint());
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(PlaybackTest, WithoutTheFocusASlideDoesNotStartAndABlinkDoesNotEnd) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    headless::FocusOut();
    headless::RunUntilIdle();
    for (int32_t mode : {ANIMATION_NORMAL, ANIMATION_BLINK}) {
      AnimationMode = mode;
      BlackHasSlidAlongTheTop();
      PlaybackTick();
      headless::Advance(20 * BLINK_STEP_INTERVAL);
      EXPECT_FALSE(HasGameFlags(GF_TURN_DONE)) << mode;
      EXPECT_EQ(HasGameFlags(GF_ANIMATING), mode == ANIMATION_BLINK) << mode;
      KillTimer(mainWindow, TIMER_PLAYBACK);
      playbackArmed = 0;
    }
    headless::FocusIn();
  });
  EXPECT_EQ(RunProgram(), 0);
}

struct FinishCase {
  const char* name;
  int32_t mode;
  bool nextPlayerMidway;  // the next-player command cuts the playback short
};

void PrintTo(const FinishCase& c, std::ostream* os) {
  *os << c.name;
}

class WallInTest : public PlaybackTest, public testing::WithParamInterface<FinishCase> {};

// A computer move that leaves the opponent without a move ends the game whether its
// playback runs to its end or is cut short by the next-player command.
TEST_P(WallInTest, AMoveThatLeavesTheOpponentNoMoveEndsTheGame) {
  const FinishCase c = GetParam();
  Screen(480, 240);
  Step([&] {
    PassSplash();
    AnimationMode = c.mode;
    AutoPlay = 1;
    BlackCanWallWhiteIn();
    headless::QueueAnswer(IDOK);
    Command(CMD_NEXT_PLAYER);
    EXPECT_EQ(PlaybackMove.to.a, 3);
    EXPECT_EQ(PlaybackMove.to.b, 6);
    if (c.nextPlayerMidway) {
      headless::Advance(SLIDE_INTERVAL);
      EXPECT_TRUE(HasGameFlags(GF_ANIMATING));
      Command(CMD_NEXT_PLAYER);
    } else {
      AdvanceUntilTurnDone(SLIDE_INTERVAL, 10000);
    }
    EXPECT_FALSE(HasGameFlags(GF_RUNNING));
    EXPECT_FALSE(HasGameFlags(GF_ANIMATING));
    EXPECT_EQ(playbackArmed, 0u);
    EXPECT_EQ(clockArmed, 0u);
    ASSERT_EQ(BoxCount(), 1);
    EXPECT_EQ(headless::MessageBoxes()[0].text, GAME_OVER);
    EXPECT_EQ(SoundsPlayed().back(), SOUND_COMPUTER_WINS);
    // No change of player follows the end.
    headless::Advance(2 * AUTO_NEXT_DELAY);
    EXPECT_FALSE(HasGameFlags(GF_RUNNING));
    EXPECT_TRUE(ScreenMatchesRepaint());
  });
  EXPECT_EQ(RunProgram(), 0);
}

INSTANTIATE_TEST_SUITE_P(Playbacks, WallInTest,
                         testing::Values(FinishCase{"AtOnce", ANIMATION_OFF, false},
                                         FinishCase{"SlideToItsEnd", ANIMATION_NORMAL, false},
                                         FinishCase{"SlideCutShort", ANIMATION_NORMAL, true},
                                         FinishCase{"BlinkCutShort", ANIMATION_BLINK, true}),
                         [](const testing::TestParamInfo<FinishCase>& info) {
                           return std::string(info.param.name);
                         });

class CutShortTest : public PlaybackTest, public testing::WithParamInterface<int32_t> {};

// The next-player command in the middle of a playback shows the whole move and begins the
// person's turn at once; in the blink style also from the picture before the move.
TEST_P(CutShortTest, TheNextPlayerCommandShowsTheMoveAndBeginsTheNextTurn) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    AnimationMode = GetParam();
    BlackHasSlidAlongTheTop();
    PlaybackTick();
    headless::Advance(BLINK_STEP_INTERVAL);
    ASSERT_TRUE(HasGameFlags(GF_ANIMATING));
    headless::Char(u'n');
    headless::RunUntilIdle();
    EXPECT_EQ(GetGameFlags(), GF_RUNNING | GF_WHITE_TO_MOVE | GF_JUMPING);
    EXPECT_EQ(playbackArmed, 0u);
    EXPECT_TRUE(ScreenMatchesRepaint());
    EXPECT_EQ(BoxCount(), 0);
  });
  EXPECT_EQ(RunProgram(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, CutShortTest,
                         testing::Values(ANIMATION_SLOW, ANIMATION_NORMAL, ANIMATION_BLINK));

// Where in black's playback the next-player command comes.
enum class Cut {
  Slide,         // in the middle of a slide
  Blink,         // in the middle of a blink
  RemovalPhase,  // in the second phase of a move that removes
};

struct StaleCase {
  const char* name;
  Cut cut;
  bool computerNext;  // white, who moves next, is the computer
};

void PrintTo(const StaleCase& c, std::ostream* os) {
  *os << c.name;
}

// Starts black's playback and lets it run until the place the command cuts it at.
void PlayUntil(Cut cut) {
  AnimationMode = cut == Cut::Blink ? ANIMATION_BLINK : ANIMATION_NORMAL;
  if (cut == Cut::RemovalPhase)
    BlackHasClosedTheTopRow();
  else
    BlackHasSlidAlongTheTop();
  PlaybackTick();
  if (cut == Cut::RemovalPhase) {
    while (!HasGameFlags(GF_REMOVING)) headless::Advance(SLIDE_INTERVAL);
    headless::Advance(2 * SLIDE_INTERVAL);
  } else {
    headless::Advance(cut == Cut::Blink ? BLINK_STEP_INTERVAL : 2 * SLIDE_INTERVAL);
  }
}

class NextPlayerDuringPlaybackTest : public PlaybackTest,
                                     public testing::WithParamInterface<StaleCase> {};

// With the automatic change on, the next-player command that cuts the computer's playback
// short begins the next turn with no automatic change pending: the next computer move is
// shown to its end with its sounds, and a person's turn passes only 600 ms after it is done.
TEST_P(NextPlayerDuringPlaybackTest, LeavesNoAutomaticChangeBehind) {
  const StaleCase c = GetParam();
  Screen(480, 240);
  Step([&] {
    PassSplash();
    AutoPlay = 1;
    PlayUntil(c.cut);
    ASSERT_TRUE(HasGameFlags(GF_ANIMATING));
    ASSERT_EQ(HasGameFlags(GF_REMOVING), c.cut == Cut::RemovalPhase);
    playerInfo[WHITE].isComputer = c.computerNext ? 1 : 0;
    headless::ClearSounds();
    Command(CMD_NEXT_PLAYER);
    EXPECT_EQ(MoverIndex(), WHITE);
    EXPECT_EQ(nextPlayerArmed, 0u);
    Watch();
    const DWORD cut = headless::Now();
    DWORD done = 0;  // when white's turn is done
    if (!c.computerNext) {
      headless::Advance(AUTO_NEXT_DELAY / 2);
      DragAtOnce(ScreenAt({1, 5}), ScreenAt({2, 2}));
      done = headless::Now();
    }
    // Past the time an automatic change armed at the cut would have come.
    headless::Advance(cut + AUTO_NEXT_DELAY - headless::Now());
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(MoverIndex(), WHITE);
    if (c.computerNext) {
      ASSERT_FALSE(HasGameFlags(GF_TURN_DONE));  // white's move is still being shown
      AdvanceUntilTurnDone(1, 20000);
      done = headless::Now();
      EXPECT_TRUE(commands.empty());
      // Each phase of white's move sounds once at its end.
      const std::vector<int> phases(PlaybackMove.removes ? 2 : 1, SOUND_MOVE_DONE);
      EXPECT_EQ(SoundsPlayed(), phases);
    }
    ASSERT_TRUE(HasGameFlags(GF_TURN_DONE));
    ASSERT_EQ(MoverIndex(), WHITE);
    headless::Advance(done + AUTO_NEXT_DELAY - 1 - headless::Now());
    EXPECT_TRUE(commands.empty());
    headless::Advance(1);
    EXPECT_EQ(commands, std::vector<WORD>{CMD_NEXT_PLAYER});
    EXPECT_EQ(MoverIndex(), BLACK);
    AdvanceUntilTurnDone(SLIDE_INTERVAL, 20000);
    EXPECT_TRUE(ScreenMatchesRepaint());
  });
  EXPECT_EQ(RunProgram(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, NextPlayerDuringPlaybackTest,
    testing::Values(StaleCase{"SlidePersonNext", Cut::Slide, false},
                    StaleCase{"SlideComputerNext", Cut::Slide, true},
                    StaleCase{"BlinkPersonNext", Cut::Blink, false},
                    StaleCase{"BlinkComputerNext", Cut::Blink, true},
                    StaleCase{"RemovalPhasePersonNext", Cut::RemovalPhase, false},
                    StaleCase{"RemovalPhaseComputerNext", Cut::RemovalPhase, true}),
    [](const testing::TestParamInfo<StaleCase>& info) { return std::string(info.param.name); });

// A playback that no phase runs in at the moment, or that stands still for want of a timer.
enum class Pending {
  WaitingForFocus,  // a slide that cannot start without the focus
  BetweenPhases,    // the move shown, its removal not yet
  MidSlide,         // a slide in its course
};

struct PendingCase {
  const char* name;
  Pending state;
  bool timerRefused;  // the platform refuses the playback's next timer
};

void PrintTo(const PendingCase& c, std::ostream* os) {
  *os << c.name;
}

// Brings black's playback into the state; with the timer refused it stands still there.
void PlayInto(const PendingCase& c) {
  if (c.state == Pending::WaitingForFocus) {
    AnimationMode = ANIMATION_NORMAL;
    BlackHasSlidAlongTheTop();
    headless::FocusOut();
    headless::RunUntilIdle();
    headless::RefuseTimer(TIMER_PLAYBACK, c.timerRefused);
    PlaybackTick();
  } else if (c.state == Pending::BetweenPhases) {
    AnimationMode = ANIMATION_BLINK;  // the move phase ends on its fourth tick
    BlackHasClosedTheTopRow();
    PlaybackTick();
    headless::Advance(3 * BLINK_STEP_INTERVAL);
    headless::RefuseTimer(TIMER_PLAYBACK, c.timerRefused);
    headless::Advance(BLINK_STEP_INTERVAL);
  } else {
    AnimationMode = ANIMATION_NORMAL;
    BlackHasSlidAlongTheTop();
    PlaybackTick();
    headless::RefuseTimer(TIMER_PLAYBACK, c.timerRefused);
    headless::Advance(SLIDE_INTERVAL);
  }
}

class PendingPlaybackTest : public PlaybackTest, public testing::WithParamInterface<PendingCase> {};

// Whatever state the computer's playback is in, even one where it cannot go on because no
// timer could be armed, the next-player command shows the whole move, completes the turn
// once and begins the next; it needs no timer for that and leaves none behind.
TEST_P(PendingPlaybackTest, TheNextPlayerCommandFinishesIt) {
  const PendingCase c = GetParam();
  Screen(480, 240);
  Step([&] {
    PassSplash();
    AutoPlay = 1;
    headless::ClearSounds();
    if (c.timerRefused) headless::QueueAnswer(IDOK);
    PlayInto(c);
    const uint32_t flags = GetGameFlags();
    ASSERT_FALSE(HasGameFlags(GF_TURN_DONE));
    ASSERT_EQ(HasGameFlags(GF_ANIMATING), c.state == Pending::MidSlide);
    ASSERT_EQ(HasGameFlags(GF_REMOVING), c.state == Pending::BetweenPhases);
    ASSERT_EQ(BoxCount(), c.timerRefused ? 1 : 0);
    if (c.timerRefused) {
      // Nothing moves on by itself.
      headless::Advance(10 * BLINK_STEP_INTERVAL);
      EXPECT_EQ(GetGameFlags(), flags);
      EXPECT_EQ(playbackArmed, 0u);
    }
    const std::vector<int> soundsBefore = SoundsPlayed();
    turnsCompleted = 0;
    SetTurnObserver(CountTurn);
    Command(CMD_NEXT_PLAYER);
    SetTurnObserver(nullptr);
    EXPECT_EQ(GetGameFlags(), GF_RUNNING | GF_WHITE_TO_MOVE | GF_JUMPING);
    EXPECT_EQ(turnsCompleted, 1);
    EXPECT_EQ(SoundsPlayed(), soundsBefore);
    EXPECT_EQ(playbackArmed, 0u);
    EXPECT_FALSE(KillTimer(mainWindow, TIMER_PLAYBACK));
    EXPECT_EQ(nextPlayerArmed, 0u);
    EXPECT_EQ(BoxCount(), c.timerRefused ? 1 : 0);
    headless::RefuseTimer(TIMER_PLAYBACK, false);
    headless::FocusIn();
    headless::Advance(BLINK_INTERVAL);  // a row blinking since the move shows again
    EXPECT_EQ(GetGameFlags(), GF_RUNNING | GF_WHITE_TO_MOVE | GF_JUMPING);
    EXPECT_TRUE(ScreenMatchesRepaint());
  });
  EXPECT_EQ(RunProgram(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    States, PendingPlaybackTest,
    testing::Values(PendingCase{"WaitingForTheFocus", Pending::WaitingForFocus, false},
                    PendingCase{"WaitingForTheFocusWithoutATimer", Pending::WaitingForFocus, true},
                    PendingCase{"BetweenThePhases", Pending::BetweenPhases, false},
                    PendingCase{"BetweenThePhasesWithoutATimer", Pending::BetweenPhases, true},
                    PendingCase{"MidSlideWithoutATimer", Pending::MidSlide, true}),
    [](const testing::TestParamInfo<PendingCase>& info) { return std::string(info.param.name); });

struct SettingsCase {
  const char* name;
  bool chooseBlink;  // the blink speed chosen and OK, else Cancel
};

void PrintTo(const SettingsCase& c, std::ostream* os) {
  *os << c.name;
}

class SettingsDuringPlaybackTest : public PlaybackTest,
                                   public testing::WithParamInterface<SettingsCase> {};

// The settings dialog pauses a slide and shows the move again from its start when it
// closes, in the animation then in force.
TEST_P(SettingsDuringPlaybackTest, ShowsTheMoveAgainFromItsStart) {
  const SettingsCase c = GetParam();
  Screen(480, 240);
  Step([&] {
    PassSplash();
    AnimationMode = ANIMATION_NORMAL;
    BlackHasSlidAlongTheTop();
    PlaybackTick();
    headless::Advance(3 * SLIDE_INTERVAL);
    EXPECT_EQ(Playback.stepCount, 3);
    PostMessage(mainWindow, WM_COMMAND, CMD_SETTINGS, 0);
  });
  Step([&] {
    HWND dialog = GetActiveWindow();
    ASSERT_NE(dialog, mainWindow);
    // The main window has lost the focus to the dialog: the slide waits behind it.
    headless::Advance(2 * SLIDE_INTERVAL);
    EXPECT_EQ(Playback.stepCount, 3);
    EXPECT_NE(playbackArmed, 0u);
    if (c.chooseBlink) SendDlgItemMessage(dialog, ID_SPEED_BLINK, BM_CLICK, 0, 0);
    SendMessage(dialog, WM_COMMAND, c.chooseBlink ? IDOK : IDCANCEL, 0);
  });
  Step([&] {
    EXPECT_TRUE(HasGameFlags(GF_ANIMATING));
    EXPECT_EQ(AnimationMode, c.chooseBlink ? ANIMATION_BLINK : ANIMATION_NORMAL);
    if (c.chooseBlink) {
      EXPECT_EQ(Playback.showingAfter, 1);
      EXPECT_EQ(Playback.blinkCount, 0);
      EXPECT_EQ(AdvanceUntilTurnDone(BLINK_STEP_INTERVAL, 5000), 4 * BLINK_STEP_INTERVAL);
    } else {
      EXPECT_EQ(Playback.stepCount, 0);
      EXPECT_EQ(spriteX, 159);
      EXPECT_EQ(AdvanceUntilTurnDone(SLIDE_INTERVAL, 5000), 7 * SLIDE_INTERVAL);
    }
    EXPECT_TRUE(ScreenMatchesRepaint());
  });
  EXPECT_EQ(RunProgram(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, SettingsDuringPlaybackTest,
                         testing::Values(SettingsCase{"BlinkChosen", true},
                                         SettingsCase{"Cancelled", false}),
                         [](const testing::TestParamInfo<SettingsCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PlaybackTest, ANewLayoutDuringASlideShowsTheMoveAgainFromItsStart) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    AnimationMode = ANIMATION_NORMAL;
    BlackHasSlidAlongTheTop();
    PlaybackTick();
    headless::Advance(3 * SLIDE_INTERVAL);
    headless::SetScreenSize(240, 320);
    headless::RunUntilIdle();
    EXPECT_TRUE(portraitLayout);
    EXPECT_EQ(Playback.stepCount, 0);
    EXPECT_EQ(spriteX, GridToX(0));
    AdvanceUntilTurnDone(SLIDE_INTERVAL, 5000);
    EXPECT_TRUE(HasGameFlags(GF_TURN_DONE));
    EXPECT_TRUE(ScreenMatchesRepaint());
  });
  EXPECT_EQ(RunProgram(), 0);
}

// A computer move that closes a row: the piece slides, the move sound, the row blinks, the
// removed piece slides into the mover's box, the sound again, and only then the turn is done.
TEST_F(PlaybackTest, ARemovingMoveIsShownInTwoPhasesWithTheRowBlinkingBetween) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    AnimationMode = ANIMATION_NORMAL;
    BlackHasClosedTheTopRow();
    headless::ClearSounds();
    PlaybackTick();
    while (!HasGameFlags(GF_REMOVING)) headless::Advance(SLIDE_INTERVAL);
    EXPECT_EQ(SoundsPlayed(), std::vector<int>{SOUND_MOVE_DONE});
    EXPECT_FALSE(HasGameFlags(GF_ANIMATING));
    EXPECT_NE(blinkArmed, 0u);
    EXPECT_EQ(blinkPoints[0].a, 0);
    EXPECT_EQ(blinkPoints[0].b, 0);
    headless::Advance(SLIDE_INTERVAL);  // the removal phase starts one period later
    EXPECT_TRUE(HasGameFlags(GF_ANIMATING | GF_REMOVING));
    const POINT drop = CaptureDropPos();
    EXPECT_EQ(Playback.destX, drop.x);
    EXPECT_EQ(Playback.pieceBlack, 0);  // the white piece taken
    AdvanceUntilTurnDone(SLIDE_INTERVAL, 5000);
    EXPECT_EQ(SoundsPlayed(), (std::vector<int>{SOUND_MOVE_DONE, SOUND_MOVE_DONE}));
    headless::Advance(BLINK_INTERVAL);  // the blink's last tick shows the row
    EXPECT_EQ(blinkArmed, 0u);
    EXPECT_TRUE(ScreenMatchesRepaint());
  });
  EXPECT_EQ(RunProgram(), 0);
}

struct RowCase {
  const char* name;
  int32_t mode;
  bool blinks;
};

void PrintTo(const RowCase& c, std::ostream* os) {
  *os << c.name;
}

class ClosedRowTest : public PlaybackTest, public testing::WithParamInterface<RowCase> {};

// A person closes a row: with animation on it blinks, 300 ms a picture, until the piece is
// removed; the tick after the removal shows it whole and ends the blink.
TEST_P(ClosedRowTest, BlinksWhileTheRemovalIsPending) {
  const RowCase c = GetParam();
  Screen(480, 240);
  Step([&] {
    PassSplash();
    AnimationMode = c.mode;
    ResetGame();
    gameBoard.cell[0][0] = WHITE_PIECE;
    gameBoard.cell[3][0] = WHITE_PIECE;
    gameBoard.cell[0][3] = BLACK_PIECE;
    gameBoard.cell[4][4] = BLACK_PIECE;
    playerInfo[WHITE].inHand = 7;
    playerInfo[BLACK].inHand = 7;
    SetGameFlags(GF_RUNNING | GF_WHITE_TO_MOVE | GF_PLACING);
    RepaintMainWindow();
    const POINT corner = ScreenAt({0, 0});
    const uint32_t piece = headless::Pixel(corner.x, corner.y);
    blinkPhase = 0;
    DragOnScreen(BoxOf(WHITE), ScreenAt({6, 0}));
    ASSERT_TRUE(HasGameFlags(GF_REMOVING));
    EXPECT_EQ(blinkArmed != 0, c.blinks);
    std::vector<bool> shown;
    for (int tick = 0; tick < 4; ++tick) {
      if (tick > 0) headless::Advance(BLINK_INTERVAL);
      shown.push_back(headless::Pixel(corner.x, corner.y) == piece);
    }
    if (c.blinks)
      EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));
    else
      EXPECT_EQ(shown, (std::vector<bool>{true, true, true, true}));
    DoubleTapOnScreen(ScreenAt({0, 3}));
    EXPECT_EQ(CellAt(0, 3), EMPTY_POINT);
    EXPECT_TRUE(HasGameFlags(GF_TURN_DONE));
    headless::Advance(BLINK_INTERVAL);
    EXPECT_EQ(blinkArmed, 0u);
    EXPECT_EQ(headless::Pixel(corner.x, corner.y), piece);
    EXPECT_TRUE(ScreenMatchesRepaint());
  });
  EXPECT_EQ(RunProgram(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ClosedRowTest,
    testing::Values(RowCase{"Off", ANIMATION_OFF, false}, RowCase{"Normal", ANIMATION_NORMAL, true},
                    RowCase{"Blink", ANIMATION_BLINK, true}, RowCase{"OutOfRange", -4, true}),
    [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

}  // namespace
