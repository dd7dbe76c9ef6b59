// The main window's timers. Everything that happens later rather than now runs on these
// timers; the one-shot ones are killed at their first tick and armed again by the step that
// wants the next one.
#include "shell/timers.h"

#include "app/app.h"
#include "app/clocks.h"
#include "app/text.h"
#include "game/board.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "render/panels.h"
#include "shell/commands.h"

UINT_PTR nextPlayerArmed = 0;
UINT_PTR playbackArmed = 0;
UINT_PTR blinkArmed = 0;
UINT_PTR clockArmed = 0;

namespace {

constexpr UINT STRING_NO_TIMER = 15;

void (*playbackStep)() = nullptr;  // the playback's next step
void (*blinkStep)() = nullptr;     // the next picture of a blinking row

UINT_PTR* ArmedFlag(UINT_PTR id) {
  switch (id) {
    case TIMER_NEXT_PLAYER:
      return &nextPlayerArmed;
    case TIMER_PLAYBACK:
      return &playbackArmed;
    case TIMER_BLINK:
      return &blinkArmed;
    case TIMER_CLOCK:
      return &clockArmed;
    default:
      return nullptr;
  }
}

// Kills an armed timer; its flag is cleared only when the kill succeeds. Returns whether
// the timer is no longer armed.
bool KillArmed(UINT_PTR id) {
  UINT_PTR* flag = ArmedFlag(id);
  if (*flag == 0) return true;
  if (!KillTimer(mainWindow, id)) return false;
  *flag = 0;
  return true;
}

void OnNextPlayerTick(HWND window) {
  if (!KillTimer(window, TIMER_NEXT_PLAYER)) {
    MessageBox(window, u"Can't destroy timer", u"Debug Info TmrProc", MB_YESNO | MB_ICONQUESTION);
    return;
  }
  if (nextPlayerArmed != 0) PostMessage(mainWindow, WM_COMMAND, CMD_NEXT_PLAYER, 0);
  nextPlayerArmed = 0;
}

// Kills a one-shot timer at its tick before its step runs, which may arm it again.
void KillOneShot(HWND window, UINT_PTR id) {
  if (KillTimer(window, id)) *ArmedFlag(id) = 0;
}

void OnClockTick() {
  AdvanceClock();
  HDC dc = GetDC(mainWindow);
  DrawClocks(dc);
  ReleaseDC(mainWindow, dc);
}

}  // namespace

void TmrProc(HWND window, UINT, UINT_PTR id, DWORD) {
  switch (id) {
    case TIMER_NEXT_PLAYER:
      OnNextPlayerTick(window);
      break;
    case TIMER_PLAYBACK:
      KillOneShot(window, TIMER_PLAYBACK);
      if (playbackStep) playbackStep();
      break;
    case TIMER_BLINK:
      KillOneShot(window, TIMER_BLINK);
      if (blinkStep) blinkStep();
      break;
    case TIMER_CLOCK:
      OnClockTick();
      break;
    default:
      KillTimer(window, id);
      break;
  }
}

void SetTimerSteps(void (*playback)(), void (*blink)()) {
  playbackStep = playback;
  blinkStep = blink;
}

void StopAllTimers() {
  KillArmed(TIMER_CLOCK);
  if (!KillArmed(TIMER_NEXT_PLAYER)) MessageBox(mainWindow, u"Can't delete timer", u"Error", MB_OK);
  KillArmed(TIMER_PLAYBACK);
  KillArmed(TIMER_BLINK);
}

void ClearTimerFlags() {
  nextPlayerArmed = 0;
  playbackArmed = 0;
  blinkArmed = 0;
  clockArmed = 0;
}

UINT_PTR ArmOneShotTimer(UINT_PTR id, UINT period) {
  UINT_PTR* flag = ArmedFlag(id);
  *flag = SetTimer(mainWindow, id, period, TmrProc);
  if (*flag == 0) MessageBox(mainWindow, GetLangString(STRING_NO_TIMER), u"Error", MB_OK);
  return *flag;
}
