// The main window's timers, their common timer procedure and the two game clocks.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Timer ids on the main window; id 4 is not used.
constexpr UINT_PTR TIMER_NEXT_PLAYER = 1;  // one-shot, 600 ms: automatic change of player
constexpr UINT_PTR TIMER_PLAYBACK = 2;     // one-shot, 150 or 300 ms: next playback step
constexpr UINT_PTR TIMER_BLINK = 3;        // one-shot, 300 ms: next blink of a closed row
constexpr UINT_PTR TIMER_CLOCK = 5;        // periodic, 1000 ms: the game clock

constexpr UINT AUTO_NEXT_DELAY = 600;  // ms from a finished turn to the automatic change
constexpr UINT CLOCK_INTERVAL = 1000;  // ms per clock tick
constexpr int32_t CLOCK_WRAP = 6000;   // seconds; 99:59 is the largest time shown

// Armed flags: the result of the arming call, 0 once the timer is killed.
extern UINT_PTR nextPlayerArmed;
extern UINT_PTR playbackArmed;
extern UINT_PTR blinkArmed;
extern UINT_PTR clockArmed;

extern int32_t whiteClock;  // white's thinking time in seconds, 0..5999
extern int32_t blackClock;  // black's thinking time in seconds, 0..5999

// The timer procedure of the four main-window timers.
void TmrProc(HWND window, UINT message, UINT_PTR id, DWORD time);
// Kills every armed main-window timer: clock, next player, playback, blink.
void StopAllTimers();
// Clears the four armed flags (the main window's creation).
void ClearTimerFlags();
// Arms a one-shot timer of the main window and stores the result in its flag; a failure
// is reported with string 15. Returns the flag.
UINT_PTR ArmOneShotTimer(UINT_PTR id, UINT period);
