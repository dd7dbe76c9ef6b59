// Playback of the computer's moves. The Board and PlayerInfo already hold the finished
// move; each tick brings the screen one step closer to it. A move that removes a piece is
// shown in two phases, the move and then the removal, with the closed row blinking in
// between; GF_ANIMATING says a phase runs and GF_REMOVING which one.
#include "shell/playback.h"

#include <cmath>

#include "app/app.h"
#include "dialogs/sound.h"
#include "game/rules.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "render/draw.h"
#include "render/layout.h"
#include "render/panels.h"
#include "render/sprite.h"
#include "shell/timers.h"
#include "shell/turn.h"
#include "store/settings.h"

PlaybackState Playback;

namespace {

constexpr UINT PLAYBACK_OVER = 0;  // a step's period when no further tick is wanted

int32_t phaseMode = ANIMATION_OFF;  // the style the running phase was started in

// One tick's surface of the main window and whether the window has the focus.
struct TickContext {
  HDC dc;
  bool focused;
};

bool Placing() {
  return HasGameFlags(GF_PLACING);
}

int32_t& OpponentLost() {
  return playerInfo[OpponentIndex()].lost;
}

// The hand bars with one counter moved by delta during the call: the screen shows a
// capture or a placement that the counters already hold as not yet made.
void DrawHandBarsWith(HDC dc, int32_t& counter, int32_t delta) {
  counter += delta;
  DrawHandBars(dc);
  counter -= delta;
}

// Sets the slide from (x0, y0) to (x1, y1) at `length` pixels per tick.
void PlanSlide(POINT start, POINT dest, int32_t length) {
  Playback.startX = start.x;
  Playback.startY = start.y;
  Playback.destX = dest.x;
  Playback.destY = dest.y;
  const int32_t dx = dest.x - start.x, dy = dest.y - start.y;
  const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
  // Start and destination are always two different places; should a squeezed layout
  // ever put them together, the piece simply arrives.
  Playback.stepX = d > 0 ? (length / d) * dx : 0.0;
  Playback.stepY = d > 0 ? (length / d) * dy : 0.0;
  Playback.stepCount = 0;
}

POINT PointOf(GridPoint p) {
  return POINT{GridToX(p.a), GridToY(p.b)};
}

// The whole move, with its removal, at once.
void ShowAtOnce(HDC dc) {
  const Move& m = PlaybackMove;
  DrawCell(m.to.a, m.to.b);
  if (Placing())
    DrawHandBars(dc);
  else
    DrawEmptyPoint(m.from.a, m.from.b);
  if (m.removes) {
    DrawEmptyPoint(m.removed.a, m.removed.b);
    DrawHandBars(dc);
  }
}

// The blink style's picture after the move; it starts the move phase and ends its blinks.
void ShowMoveDone(HDC dc) {
  const Move& m = PlaybackMove;
  if (Placing())
    DrawHandBars(dc);
  else
    DrawEmptyPoint(m.from.a, m.from.b);
  DrawCell(m.to.a, m.to.b);
}

void ShowMoveUndone(HDC dc) {
  const Move& m = PlaybackMove;
  DrawEmptyPoint(m.to.a, m.to.b);
  if (Placing())
    DrawHandBarsWith(dc, playerInfo[MoverIndex()].inHand, +1);
  else
    DrawPiece(dc, m.from.a, m.from.b, HasGameFlags(GF_WHITE_TO_MOVE));
}

// The phase has ended: the piece is down. Either the removal phase follows, after the
// closed row has begun to blink, or the playback is over and the turn controller hears
// of the move.
UINT EndPhase(UINT period) {
  PlaySoundEffect(SOUND_MOVE_DONE);
  const Move& m = PlaybackMove;
  if (m.removes && !HasGameFlags(GF_REMOVING) && EffectiveAnimationMode() != ANIMATION_OFF) {
    AddGameFlags(GF_REMOVING);
    MarkClosedRows(gameBoard, m.to);
    CollectRowPoints(m.to);
    BlinkTick();
    ClearGameFlags(GF_ANIMATING);
    return period;
  }
  ClearGameFlags(GF_ANIMATING);
  AddGameFlags(GF_TURN_DONE);
  return PLAYBACK_OVER;
}

// The blink style's picture after the removal: the piece gone, its bar in the box.
void ShowRemovalDone(HDC dc) {
  DrawEmptyPoint(PlaybackMove.removed.a, PlaybackMove.removed.b);
  DrawHandBars(dc);
}

int32_t SlideLength() {
  return phaseMode == ANIMATION_SLOW ? SLIDE_STEP_SLOW : SLIDE_STEP_NORMAL;
}

// The mover's piece leaves its source, or the mover's box, for its point; a capture
// the move makes is not shown yet.
void PlanMoveSlide(HDC dc) {
  const Move& m = PlaybackMove;
  const POINT start = Placing() ? HandPickupPos() : PointOf(m.from);
  PlanSlide(start, PointOf(m.to), SlideLength());
  Playback.pieceBlack = HasGameFlags(GF_WHITE_TO_MOVE) ? 0 : 1;
  DrawEmptyPoint(m.to.a, m.to.b);
  if (Placing())
    DrawHandBarsWith(dc, OpponentLost(), m.removes ? -1 : 0);
  else
    DrawEmptyPoint(m.from.a, m.from.b);
}

// The opponent's piece leaves its point for the mover's box.
void PlanRemovalSlide(HDC dc) {
  const Move& m = PlaybackMove;
  PlanSlide(PointOf(m.removed), CaptureDropPos(), SlideLength());
  Playback.pieceBlack = HasGameFlags(GF_WHITE_TO_MOVE) ? 1 : 0;
  DrawHandBarsWith(dc, OpponentLost(), -1);
  DrawEmptyPoint(m.removed.a, m.removed.b);
}

// Starts the move phase, or the removal phase when GF_REMOVING is set, in phaseMode.
UINT StartPhase(const TickContext& t) {
  const bool removal = HasGameFlags(GF_REMOVING);
  switch (phaseMode) {
    case ANIMATION_OFF:
      ShowAtOnce(t.dc);
      return EndPhase(PLAYBACK_OVER);
    case ANIMATION_BLINK:
      if (removal)
        ShowRemovalDone(t.dc);
      else
        ShowMoveDone(t.dc);
      Playback.showingAfter = 1;
      Playback.blinkCount = 0;
      return BLINK_STEP_INTERVAL;
    default:
      break;
  }
  // A slide waits for the focus; the next tick tries the start again.
  if (!t.focused) {
    ClearGameFlags(GF_ANIMATING);
    return SLIDE_INTERVAL;
  }
  if (removal)
    PlanRemovalSlide(t.dc);
  else
    PlanMoveSlide(t.dc);
  SpriteBegin(Playback.startX, Playback.startY, Playback.pieceBlack != 0);
  return SLIDE_INTERVAL;
}

UINT SlideTick(const TickContext& t) {
  int32_t nx = spriteX, ny = spriteY;
  if (t.focused) {
    Playback.stepCount += 1;
    nx = static_cast<int32_t>(std::trunc(Playback.startX + Playback.stepCount * Playback.stepX));
    ny = static_cast<int32_t>(std::trunc(Playback.startY + Playback.stepCount * Playback.stepY));
  }
  const bool arrived =
      std::abs(nx - Playback.destX) <= std::abs(static_cast<int32_t>(Playback.stepX)) + 1 &&
      std::abs(ny - Playback.destY) <= std::abs(static_cast<int32_t>(Playback.stepY)) + 1;
  const int flags = Playback.pieceBlack ? SPRITE_BLACK : 0;
  if (!arrived) {
    if (t.focused)
      SpriteStep(nx, ny, Playback.pieceBlack != 0);
    else
      DrawSprite(nx, ny, flags | SPRITE_TO_SCREEN);
    return SLIDE_INTERVAL;
  }
  // The piece is never drawn at the last computed position: it lands on its place.
  SpriteEnd();
  if (HasGameFlags(GF_REMOVING))
    DrawHandBars(t.dc);
  else
    DrawCell(PlaybackMove.to.a, PlaybackMove.to.b);
  return EndPhase(SLIDE_INTERVAL);
}

UINT BlinkStep(const TickContext& t) {
  const Move& m = PlaybackMove;
  const bool removal = HasGameFlags(GF_REMOVING);
  if (Playback.showingAfter) {
    if (removal) {
      DrawPiece(t.dc, m.removed.a, m.removed.b, !HasGameFlags(GF_WHITE_TO_MOVE));
      DrawHandBarsWith(t.dc, OpponentLost(), -1);
    } else {
      ShowMoveUndone(t.dc);
    }
    Playback.showingAfter = 0;
    if (t.focused) Playback.blinkCount += 1;
    return BLINK_STEP_INTERVAL;
  }
  if (removal)
    ShowRemovalDone(t.dc);
  else
    ShowMoveDone(t.dc);
  Playback.showingAfter = 1;
  if (Playback.blinkCount >= 2) return EndPhase(BLINK_STEP_INTERVAL);
  return BLINK_STEP_INTERVAL;
}

UINT Step(const TickContext& t) {
  if (!HasGameFlags(GF_ANIMATING)) {
    AddGameFlags(GF_ANIMATING);
    phaseMode = EffectiveAnimationMode();
    return StartPhase(t);
  }
  return phaseMode == ANIMATION_BLINK ? BlinkStep(t) : SlideTick(t);
}

}  // namespace

void PlaybackTick() {
  TickContext t = {GetDC(mainWindow), GetFocus() == mainWindow};
  const UINT period = Step(t);
  ReleaseDC(mainWindow, t.dc);
  if (period != PLAYBACK_OVER) {
    ArmOneShotTimer(TIMER_PLAYBACK, period);
    return;
  }
  // The playback is over: the turn controller learns of the computer's move.
  AfterMove(PlaybackMove.to);
}

void PausePlayback() {
  if (!HasGameFlags(GF_ANIMATING)) return;
  if (KillTimer(mainWindow, TIMER_PLAYBACK)) playbackArmed = 0;
  if (phaseMode == ANIMATION_BLINK)
    DrawEmptyPoint(PlaybackMove.to.a, PlaybackMove.to.b);
  else
    SpriteEnd();
}

void ResumePlayback() {
  ClearGameFlags(GF_REMOVING | GF_ANIMATING);
  PlaybackTick();
}

void FinishPlayback() {
  // Between the phases and while a slide waits for the focus no phase runs, and there is
  // no moving image to take off; only the timer of the next step may be waiting.
  if (HasGameFlags(GF_ANIMATING))
    PausePlayback();
  else if (KillTimer(mainWindow, TIMER_PLAYBACK))
    playbackArmed = 0;
  // The whole move, also where a blink had just shown the piece back at its source.
  HDC dc = GetDC(mainWindow);
  ShowAtOnce(dc);
  ReleaseDC(mainWindow, dc);
  // Every finished move goes to the turn controller, not only one that removes: a move
  // that leaves the opponent without a move ends the game here too. The flags say the
  // move is done first, so that a repaint under the game-end message shows it whole.
  // The next-player command goes on with the next turn at once, so no automatic change
  // is armed for it.
  ClearGameFlags(GF_ANIMATING);
  AddGameFlags(GF_TURN_DONE);
  AfterMoveBeforeNextPlayer(PlaybackMove.to);
}

bool PlaybackPending() {
  if (HasGameFlags(GF_ANIMATING)) return true;
  // The computer's turn is done only when its playback is over.
  return HasGameFlags(GF_RUNNING) && !HasGameFlags(GF_TURN_DONE) &&
         playerInfo[MoverIndex()].isComputer != 0;
}
