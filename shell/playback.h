// Playback of the computer's moves on screen: the Board already holds the move, the
// screen catches up step by step on TIMER_PLAYBACK, sliding or blinking as AnimationMode
// says, and only at its end does the turn controller hear of the move.
#pragma once

#include <cstdint>

#include "ai/search.h"
#include "game/board.h"

// Playback timing and speeds.
constexpr unsigned SLIDE_INTERVAL = 150;       // ms per tick while sliding or waiting
constexpr unsigned BLINK_STEP_INTERVAL = 300;  // ms per tick while blinking
constexpr int32_t SLIDE_STEP_SLOW = 6;         // pixels per tick, AnimationMode 1
constexpr int32_t SLIDE_STEP_NORMAL = 11;      // pixels per tick, AnimationMode 2

// The state of the playback that runs.
struct PlaybackState {
  int32_t startX, startY;  // pixel where the slide starts
  int32_t destX, destY;    // pixel where the slide ends
  double stepX, stepY;     // pixels per tick
  int32_t stepCount;       // ticks advanced so far
  int32_t pieceBlack;      // the sliding piece is black
  int32_t blinkCount;      // completed blink pairs
  int32_t showingAfter;    // blink style: the screen shows the state after the move (1)
};

extern PlaybackState Playback;  // the playback that runs

// Starts or advances the playback by one step and re-arms TIMER_PLAYBACK unless it is over.
void PlaybackTick();
// Stops the playback's timer and takes the moving image off the screen; GF_ANIMATING stays.
void PausePlayback();
// Shows the whole move again from its start, in the AnimationMode now in force.
void ResumePlayback();
// Ends the playback at once, in whatever state it is: the move and its removal shown, the
// turn done. For the next-player command, which begins the next turn right after it.
void FinishPlayback();
// Whether a computer's move is still being shown: from the computer's move until its
// playback is over, also while no phase runs (between the two phases, waiting for the
// focus) and while the playback stands still because its timer could not be armed.
bool PlaybackPending();
