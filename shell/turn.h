// The turn controller: begins each turn for the right side, hands it to the computer,
// decides after every completed move whether a removal follows, the game is over or the
// turn is done, blinks a just-closed row, and switches to the next player.
#pragma once

#include <cstdint>

#include "game/board.h"

constexpr unsigned BLINK_INTERVAL = 300;  // ms between two pictures of a blinking row

extern int32_t blinkPhase;  // nonzero: the next blink step hides the row; 0: it shows it

// The next-player step: begins the next turn when a game runs and the turn is done.
void NextPlayer();
// Called once for every completed move with its target (a grid point, or a hand point
// after a removal): a removal to make, the end of the game, or the turn done.
void AfterMove(GridPoint point);
// AfterMove for a computer's move whose playback the next-player command finishes: that
// command begins the next turn itself, so the turn completed here arms no automatic change.
void AfterMoveBeforeNextPlayer(GridPoint point);
// One step of the blinking of blinkPoints; arms the next while a removal is pending.
void BlinkTick();

// What an observer of turns hears.
enum class TurnEvent {
  COMPLETED,   // a turn is done and the game goes on
  WON,         // a turn has won the game
  TAKEN_BACK,  // the turn last reported as done was taken back by undo
};
// Called with the event, the flags the turn began with and its Move; the headless runner
// records games through it.
using TurnObserver = void (*)(TurnEvent event, uint32_t turnFlags, const Move& move);
// Installs the observer; null removes it.
void SetTurnObserver(TurnObserver observer);
// Tells the observer that the turn it last heard of as done was taken back.
void ReportTurnTakenBack();
