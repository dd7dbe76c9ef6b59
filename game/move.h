// Points of the grid and the Move record: what the board, the undo record and the search
// all speak in.
#pragma once

#include <cstdint>

// Grid geometry.
constexpr int BOARD_SIZE = 7;  // the grid is 7 x 7 cells; 24 of them are points
constexpr int CENTRE = 3;      // the middle column and row; (3, 3) itself is no point
constexpr int HAND = 10;       // off-grid coordinate: a side's reserve or capture box

// A grid point: a is the column (0 left), b the row (0 top).
struct GridPoint {
  int32_t a;
  int32_t b;
};

// A move: seven 32-bit integers in this order.
struct Move {
  GridPoint from;     // source point; ignored for a placement
  GridPoint to;       // destination point
  int32_t removes;    // 1 when the move also takes an opponent piece
  GridPoint removed;  // the point of the piece taken, when removes is 1
};
static_assert(sizeof(Move) == 28);
