// The main window's timers and their common timer procedure; the clock timer advances
// the game clocks (app/clocks.h).
#pragma once

#include "platform/types.h"

// Timer ids on the main window; id 4 is not used.
constexpr UINT_PTR TIMER_NEXT_PLAYER = 1;  // one-shot, 600 ms: automatic change of player
constexpr UINT_PTR TIMER_PLAYBACK = 2;     // one-shot, 150 or 300 ms: next playback step
constexpr UINT_PTR TIMER_BLINK = 3;        // one-shot, 300 ms: next blink of a closed row
constexpr UINT_PTR TIMER_CLOCK = 5;        // periodic, 1000 ms: the game clock

constexpr UINT AUTO_NEXT_DELAY = 600;  // ms from a finished turn to the automatic change
constexpr UINT CLOCK_INTERVAL = 1000;  // ms per clock tick

// Armed flags: the result of the arming call, 0 once the timer is killed.
extern UINT_PTR nextPlayerArmed;
extern UINT_PTR playbackArmed;
extern UINT_PTR blinkArmed;
extern UINT_PTR clockArmed;

// The timer procedure of the four main-window timers.
void TmrProc(HWND window, UINT message, UINT_PTR id, DWORD time);
// The steps that the playback and the blink timers run at their ticks: the playback's next
// step (PlaybackTick) and the next picture of a blinking row (BlinkTick). Their controllers
// arm these timers through this module and so sit above it; the program installs their
// steps at start. Without them a tick only ends its timer.
void SetTimerSteps(void (*playback)(), void (*blink)());
// Kills every armed main-window timer: clock, next player, playback, blink.
void StopAllTimers();
// Clears the four armed flags (the main window's creation).
void ClearTimerFlags();
// Arms a one-shot timer of the main window and stores the result in its flag; a failure
// is reported with string 15. Returns the flag.
UINT_PTR ArmOneShotTimer(UINT_PTR id, UINT period);
