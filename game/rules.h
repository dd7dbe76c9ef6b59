// The rules: what a human mover may lift and drop, closed rows, removals, whether the next
// side can move and when the game is over. Mover and counters come from the live state.
#pragma once

#include "game/board.h"

constexpr int LOSS_COUNT = 7;  // a side that has lost this many pieces has lost the game
constexpr int JUMP_LOST = 6;   // a side that has lost this many (three left) jumps

// The three points of the row just closed: [0] where it was closed, then the other two.
extern GridPoint blinkPoints[3];

// Whether the human mover may lift the piece at point, or from the hand when point.b = HAND.
bool MayPickUp(GridPoint point);
// Whether the piece lifted at source may be put at target (a grid point or the hand).
bool MayDrop(GridPoint source, GridPoint target);
// Recomputes every CELL_IN_ROW mark of board; true when point now stands in a closed row.
bool MarkClosedRows(Board& board, GridPoint point);
// When every opponent piece stands in a closed row, clears all CELL_IN_ROW marks.
void UnlockRemoval(Board& board);
// True when the side after the mover can place, jump or slide somewhere on board.
bool OpponentCanMove(const Board& board);
// True when a side has lost seven pieces or the side after the mover cannot move.
bool IsGameOver(const Board& board);
// Fills blinkPoints for the row closed at point on the live board (horizontal one first).
void CollectRowPoints(GridPoint point);
