// The turn controller. Everything it knows lives in GameFlags; the commands that drive it
// come through the main window's command table, completed moves from the stylus input and
// from the end of a computer move's playback.
#include "shell/turn.h"

#include "ai/search.h"
#include "app/app.h"
#include "app/clocks.h"
#include "app/text.h"
#include "dialogs/bestlist.h"
#include "dialogs/sound.h"
#include "game/rules.h"
#include "game/undo.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "render/draw.h"
#include "render/panels.h"
#include "shell/timers.h"
#include "store/session.h"
#include "store/settings.h"

int32_t blinkPhase = 0;

namespace {

constexpr UINT STRING_GAME_OVER = 17;  // "Spielende.", after a computer's win
constexpr UINT STRING_WHITE_WINS = 19;
constexpr UINT STRING_BLACK_WINS = 20;

TurnObserver turnObserver = nullptr;

bool MoverIsComputer() {
  return playerInfo[MoverIndex()].isComputer != 0;
}

// Tells the observer of the turn just completed: the computer's Move, or the human's
// move as the undo record holds it.
void ReportTurn(TurnEvent event) {
  if (turnObserver == nullptr) return;
  const uint32_t turnFlags = GameFlags & (GF_RUNNING | GF_WHITE_TO_MOVE | GF_PLACING | GF_JUMPING);
  turnObserver(event, turnFlags, MoverIsComputer() ? PlaybackMove : UndoRecord);
}

// The mover has won: the kept game is dropped, the clock stops, the sound and the message
// name the winner, and a human winner's time is offered to the best list.
void EndGame() {
  DropGameInProgress();
  ClearGameFlags(GF_RUNNING);
  DrawTurnMarksNow();
  if (KillTimer(mainWindow, TIMER_CLOCK)) clockArmed = 0;
  if (MoverIsComputer()) {
    PlaySoundEffect(SOUND_COMPUTER_WINS);
    MessageBox(mainWindow, GetLangString(STRING_GAME_OVER), appName, MB_OK);
  } else {
    const bool white = MoverIndex() == WHITE;
    PlaySoundEffect(SOUND_HUMAN_WINS);
    MessageBox(mainWindow, GetLangString(white ? STRING_WHITE_WINS : STRING_BLACK_WINS), appName,
               MB_OK);
    OfferBestEntry(static_cast<uint32_t>(white ? whiteClock : blackClock));
  }
  ResetUndo();
}

// The turn is complete: its sound, and the automatic change of player when it is on and
// no next-player step is already under way.
void CompleteTurn(bool nextPlayerFollows) {
  AddGameFlags(GF_TURN_DONE);
  // The playback of an animated computer move has already sounded its end.
  if (!MoverIsComputer() || EffectiveAnimationMode() == ANIMATION_OFF)
    PlaySoundEffect(SOUND_MOVE_DONE);
  if (nextPlayerFollows || AutoPlay == 0 || nextPlayerArmed != 0) return;
  ArmOneShotTimer(TIMER_NEXT_PLAYER, AUTO_NEXT_DELAY);
}

// A completed move: a removal to make, the end of the game, or the turn done, after which
// the game as it stands is kept where the host keeps games.
void JudgeMove(GridPoint point, bool nextPlayerFollows) {
  // A computer's removal travels inside its Move; only a human is asked to remove.
  if (MarkClosedRows(gameBoard, point) && !MoverIsComputer()) {
    AddGameFlags(GF_REMOVING);
    if (EffectiveAnimationMode() != ANIMATION_OFF) {
      CollectRowPoints(point);
      BlinkTick();
    }
    UnlockRemoval(gameBoard);
    return;
  }
  const bool over = IsGameOver(gameBoard);
  ReportTurn(over ? TurnEvent::WON : TurnEvent::COMPLETED);
  if (over) {
    EndGame();
    return;
  }
  CompleteTurn(nextPlayerFollows);
  KeepGameInProgress();
}

}  // namespace

void NextPlayer() {
  if (!HasGameFlags(GF_TURN_DONE | GF_RUNNING)) return;
  BeginTurn();
  DrawTurnMarksNow();
  if (MoverIsComputer()) ComputerMove();
  ResetUndo();
}

void AfterMove(GridPoint point) {
  JudgeMove(point, false);
}

void AfterMoveBeforeNextPlayer(GridPoint point) {
  JudgeMove(point, true);
}

void BlinkTick() {
  const bool continues = HasGameFlags(GF_REMOVING | GF_RUNNING) && !HasGameFlags(GF_TURN_DONE);
  if (!continues) blinkPhase = 0;
  for (const GridPoint& p : blinkPoints) {
    if (blinkPhase != 0)
      DrawEmptyPoint(p.a, p.b);
    else
      DrawCell(p.a, p.b);
  }
  blinkPhase = blinkPhase != 0 ? 0 : 1;
  if (continues) ArmOneShotTimer(TIMER_BLINK, BLINK_INTERVAL);
}

void SetTurnObserver(TurnObserver observer) {
  turnObserver = observer;
}

void ReportTurnTakenBack() {
  ReportTurn(TurnEvent::TAKEN_BACK);
}
