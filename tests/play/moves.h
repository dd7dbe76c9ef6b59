// Playing the running program as a person would: stylus actions on grid points and boxes,
// a whole Move made by drags or double taps, the first legal move of a human side, and the
// checks that go with them (the screen against a full repaint, the sounds asked for).
#pragma once

#include <cstdint>
#include <vector>

#include "game/board.h"
#include "platform/types.h"

// How a human move is given.
enum class Gesture {
  Drag,       // press, move on the way, release
  DoubleTap,  // the shortcut: placing on an empty point, removing an opponent piece
};

// The screen point of grid point p, and of the middle of a side's box.
POINT ScreenAt(GridPoint p);
POINT BoxOf(int side);
// A drag from one screen point to another over a point half way, and a double tap; each
// after a pause of the hand, then delivered at once.
void DragOnScreen(POINT from, POINT to);
void DoubleTapOnScreen(POINT p);

// The move of the mover as a person makes it: the placement or slide, then the removal.
void MakeHumanMove(const Move& move, Gesture move_gesture, Gesture removal_gesture);
// The first legal move of the human mover by the rules, with a permitted removal when it
// closes a row; false when there is none.
bool FirstLegalMove(Move* move);
// Lets virtual time pass in steps of `step` ms until the turn is done or the game over,
// at most `limit` ms; the time it took.
DWORD AdvanceUntilTurnDone(DWORD step, DWORD limit);

// Paints the whole main window again from the game's state, as after a test has set a
// position directly.
void RepaintMainWindow();
// The whole screen as composed now.
std::vector<uint32_t> ScreenPixels();
// Whether what the screen shows equals a full repaint of the main window.
bool ScreenMatchesRepaint();
// The index in the program's sound table of every sound handed to the host, in order
// (-1 for one that is none of them).
std::vector<int> SoundsPlayed();
