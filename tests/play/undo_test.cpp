// Taking back what a person did in the current turn: a placement, a slide, a removal and
// then the move that made it, the pending removal cancelled, the blink started again, and
// the undo button and menu item enabled exactly while something can be undone.
#include "game/undo.h"

#include <cstring>
#include <vector>

#include "app/app.h"
#include "game/board.h"
#include "game/rules.h"
#include "platform/commctrl.h"
#include "platform/dialog.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "shell/cmdband.h"
#include "shell/commands.h"
#include "shell/timers.h"
#include "shell/turn.h"
#include "store/settings.h"
#include "tests/play/moves.h"
#include "tests/shell/program.h"

namespace {

using UndoTest = ProgramTest;

// Whether the toolbar's undo button and the menu's undo item are enabled; both must agree.
bool UndoOffered() {
  const bool button = SendMessage(toolbarHandle, TB_ISBUTTONENABLED, CMD_UNDO, 0) != 0;
  const bool item = !(GetMenuState(menuHandle, CMD_UNDO, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_EQ(button, item);
  return button;
}

// White, a person, to place; white has pieces at (0, 0) and (3, 0), so a piece at (6, 0)
// closes the top row. Black, also a person, has pieces at (0, 3) and (4, 4).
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

// The same position in the sliding phase: white slides (6, 3) up to (6, 0).
void WhiteCanSlideIntoTheTopRow() {
  ResetGame();
  for (GridPoint p : {GridPoint{0, 0}, {3, 0}, {6, 3}, {1, 5}})
    gameBoard.cell[p.a][p.b] = WHITE_PIECE;
  for (GridPoint p : {GridPoint{0, 3}, {4, 4}, {5, 5}, {3, 6}})
    gameBoard.cell[p.a][p.b] = BLACK_PIECE;
  playerInfo[WHITE] = {0, 5, 0};
  playerInfo[BLACK] = {0, 5, 0};
  SetGameFlags(GF_RUNNING | GF_WHITE_TO_MOVE);
  RepaintMainWindow();
}

TEST_F(UndoTest, APlacementGoesBackIntoTheHand) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    WhiteCanCloseTheTopRow();
    ResetUndo();
    EXPECT_FALSE(UndoOffered());
    DragOnScreen(BoxOf(WHITE), ScreenAt({5, 5}));
    EXPECT_EQ(playerInfo[WHITE].inHand, 6);
    EXPECT_TRUE(HasGameFlags(GF_TURN_DONE));
    EXPECT_TRUE(UndoOffered());
    EXPECT_EQ(UndoRecord.from.b, HAND);
    Command(CMD_UNDO);
    EXPECT_EQ(playerInfo[WHITE].inHand, 7);
    EXPECT_EQ(CellAt(5, 5), EMPTY_POINT);
    EXPECT_EQ(GetGameFlags(), GF_RUNNING | GF_WHITE_TO_MOVE | GF_PLACING);
    EXPECT_FALSE(UndoOffered());
    EXPECT_TRUE(ScreenMatchesRepaint());
    // Nothing is left to take back: the command does nothing.
    Command(CMD_UNDO);
    EXPECT_EQ(playerInfo[WHITE].inHand, 7);
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(UndoTest, ASlideGoesBackAndAnotherMoveMayFollow) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    WhiteCanSlideIntoTheTopRow();
    DragOnScreen(ScreenAt({1, 5}), ScreenAt({1, 3}));
    EXPECT_EQ(CellAt(1, 3), WHITE_PIECE);
    Command(CMD_UNDO);
    EXPECT_EQ(CellAt(1, 5), WHITE_PIECE);
    EXPECT_EQ(CellAt(1, 3), EMPTY_POINT);
    EXPECT_TRUE(ScreenMatchesRepaint());
    DragOnScreen(ScreenAt({1, 5}), ScreenAt({3, 5}));
    EXPECT_EQ(CellAt(3, 5), WHITE_PIECE);
    EXPECT_TRUE(HasGameFlags(GF_TURN_DONE));
  });
  EXPECT_EQ(RunProgram(), 0);
}

struct RemovalCase {
  const char* name;
  int32_t mode;
  bool placing;
};

void PrintTo(const RemovalCase& c, std::ostream* os) {
  *os << c.name;
}

class UndoRemovalTest : public UndoTest, public testing::WithParamInterface<RemovalCase> {};

// Two undos after a removal: the first brings the piece back and asks for a removal again,
// with the row blinking when animation is on; the second takes back the move.
TEST_P(UndoRemovalTest, TheRemovalFirstThenTheMove) {
  const RemovalCase c = GetParam();
  Screen(480, 240);
  Step([&] {
    PassSplash();
    AnimationMode = c.mode;
    if (c.placing) {
      WhiteCanCloseTheTopRow();
      DragOnScreen(BoxOf(WHITE), ScreenAt({6, 0}));
    } else {
      WhiteCanSlideIntoTheTopRow();
      DragOnScreen(ScreenAt({6, 3}), ScreenAt({6, 0}));
    }
    const Board beforeRemoval = gameBoard;
    const int32_t lost = playerInfo[BLACK].lost;
    ASSERT_TRUE(HasGameFlags(GF_REMOVING));
    DoubleTapOnScreen(ScreenAt({0, 3}));
    ASSERT_TRUE(HasGameFlags(GF_TURN_DONE));
    EXPECT_EQ(playerInfo[BLACK].lost, lost + 1);
    headless::Advance(BLINK_INTERVAL);
    EXPECT_EQ(blinkArmed, 0u);

    Command(CMD_UNDO);
    EXPECT_EQ(CellAt(0, 3) & ~CELL_IN_ROW, BLACK_PIECE);
    EXPECT_EQ(playerInfo[BLACK].lost, lost);
    EXPECT_TRUE(HasGameFlags(GF_REMOVING));
    EXPECT_FALSE(HasGameFlags(GF_TURN_DONE));
    EXPECT_EQ(blinkArmed != 0, c.mode != ANIMATION_OFF);
    EXPECT_TRUE(UndoOffered());
    headless::Advance(BLINK_INTERVAL);  // the blink began by hiding the row; now it shows
    EXPECT_TRUE(ScreenMatchesRepaint());
    // The restored piece can be taken again.
    DoubleTapOnScreen(ScreenAt({0, 3}));
    EXPECT_TRUE(HasGameFlags(GF_TURN_DONE));
    Command(CMD_UNDO);

    Command(CMD_UNDO);
    EXPECT_FALSE(HasGameFlags(GF_REMOVING));
    EXPECT_EQ(CellAt(6, 0), EMPTY_POINT);
    EXPECT_EQ(playerInfo[WHITE].inHand, c.placing ? 7 : 0);
    for (int a = 0; a < BOARD_SIZE; ++a)
      for (int b = 0; b < BOARD_SIZE; ++b)
        if (!(a == 6 && (b == 0 || b == 3))) {
          EXPECT_EQ(CellAt(a, b) & ~CELL_IN_ROW, beforeRemoval.cell[a][b] & ~CELL_IN_ROW);
        }
    EXPECT_FALSE(UndoOffered());
    headless::Advance(BLINK_INTERVAL);  // the blink's last tick
    EXPECT_EQ(blinkArmed, 0u);
    EXPECT_TRUE(ScreenMatchesRepaint());
  });
  EXPECT_EQ(RunProgram(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, UndoRemovalTest,
    testing::Values(RemovalCase{"PlacementBlinking", ANIMATION_NORMAL, true},
                    RemovalCase{"SlideBlinking", ANIMATION_BLINK, false},
                    RemovalCase{"SlideWithoutAnimation", ANIMATION_OFF, false}),
    [](const testing::TestParamInfo<RemovalCase>& info) { return std::string(info.param.name); });

TEST_F(UndoTest, UndoBeforeTheRemovalCancelsIt) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    AnimationMode = ANIMATION_NORMAL;
    WhiteCanCloseTheTopRow();
    DragOnScreen(BoxOf(WHITE), ScreenAt({6, 0}));
    ASSERT_TRUE(HasGameFlags(GF_REMOVING));
    Command(CMD_UNDO);
    EXPECT_EQ(GetGameFlags(), GF_RUNNING | GF_WHITE_TO_MOVE | GF_PLACING);
    EXPECT_EQ(CellAt(6, 0), EMPTY_POINT);
    headless::Advance(BLINK_INTERVAL);  // the blink ends on its next tick
    EXPECT_EQ(blinkArmed, 0u);
    EXPECT_TRUE(ScreenMatchesRepaint());
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(UndoTest, NothingIsUndoneAfterTheTurnPassedOrTheComputerMoved) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    AnimationMode = ANIMATION_OFF;
    WhiteCanCloseTheTopRow();
    playerInfo[BLACK].isComputer = 1;
    DragOnScreen(BoxOf(WHITE), ScreenAt({5, 5}));
    EXPECT_TRUE(UndoOffered());
    Command(CMD_NEXT_PLAYER);  // black, the computer, moves at once
    EXPECT_TRUE(HasGameFlags(GF_TURN_DONE));
    EXPECT_FALSE(UndoAvailable());
    EXPECT_FALSE(UndoOffered());
    const Board board = gameBoard;
    Command(CMD_UNDO);
    EXPECT_EQ(std::memcmp(&board, &gameBoard, sizeof(Board)), 0);
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(UndoTest, AnUndoneTurnIsNotHandedOnByThePendingAutomaticChange) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    AutoPlay = 1;
    WhiteCanCloseTheTopRow();
    DragOnScreen(BoxOf(WHITE), ScreenAt({5, 5}));
    EXPECT_NE(nextPlayerArmed, 0u);
    Command(CMD_UNDO);
    headless::Advance(AUTO_NEXT_DELAY);
    EXPECT_EQ(GetGameFlags(), GF_RUNNING | GF_WHITE_TO_MOVE | GF_PLACING);
    // The next completed move arms the change anew.
    DragOnScreen(BoxOf(WHITE), ScreenAt({1, 5}));
    headless::Advance(AUTO_NEXT_DELAY);
    EXPECT_FALSE(HasGameFlags(GF_WHITE_TO_MOVE));
  });
  EXPECT_EQ(RunProgram(), 0);
}

// The game's record hears of a turn taken back, so a recorded game holds each ply once.
std::vector<TurnEvent> heard;
void Hear(TurnEvent event, uint32_t, const Move&) {
  heard.push_back(event);
}

TEST_F(UndoTest, ATurnTakenBackIsReportedToTheObserver) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    heard.clear();
    SetTurnObserver(Hear);
    WhiteCanCloseTheTopRow();
    DragOnScreen(BoxOf(WHITE), ScreenAt({5, 5}));
    Command(CMD_UNDO);
    Command(CMD_UNDO);  // nothing left: nothing heard
    DragOnScreen(BoxOf(WHITE), ScreenAt({6, 0}));
    Command(CMD_UNDO);  // the removal was still pending: no turn was done
    SetTurnObserver(nullptr);
    EXPECT_EQ(heard, (std::vector<TurnEvent>{TurnEvent::COMPLETED, TurnEvent::TAKEN_BACK}));
  });
  EXPECT_EQ(RunProgram(), 0);
}

}  // namespace

// The model reaches the program's screen through what the program installs at start: a bad
// Move is refused in a message box owned by the main window.
TEST_F(ProgramTest, TheModelsComplaintIsAMessageBoxOfTheMainWindow) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    WhiteCanCloseTheTopRow();
    const Board before = gameBoard;
    headless::ClearMessageBoxes();
    headless::QueueAnswer(IDOK);
    SetMoveInField(gameBoard, {{0, 0}, {7, 0}, 0, {0, 0}});
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    const headless::MessageBoxRecord& box = headless::MessageBoxes()[0];
    EXPECT_EQ(box.text, u"Invalid Values in SetMoveInField-function");
    EXPECT_EQ(box.caption, u"Error");
    EXPECT_EQ(box.type, MB_OK);
    EXPECT_EQ(box.owner, mainWindow);
    EXPECT_EQ(std::memcmp(&before, &gameBoard, sizeof before), 0);
  });
}
