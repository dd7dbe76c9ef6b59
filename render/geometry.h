// The screen geometry that ComputeLayout works out: where the board, its grid, the panels
// or the strip, the boxes of bars, the clocks and the turn arrows lie in the main window,
// and the size of a piece. Every painter reads it; the drawing tools are sized from it.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Rectangles of the layout include their right and bottom edges: frames are drawn on
// all four edges.
struct ScreenLayout {
  RECT client;        // usable client area as handed in (below the command band)
  RECT board;         // area over which the 7×7 grid is spread
  RECT outerSquare;   // through grid indices 0 and 6
  RECT middleSquare;  // through grid indices 1 and 5
  RECT innerSquare;   // through grid indices 2 and 4
  int32_t centreX;    // centre lines of the board
  int32_t centreY;
  RECT leftPanel;      // landscape: white's panel left of the board
  RECT rightPanel;     // landscape: black's panel right of the board
  RECT strip;          // portrait: status strip below the board
  RECT whiteBox;       // bars of white's pieces in hand and black's captured pieces
  RECT blackBox;       // bars of black's pieces in hand and white's captured pieces
  RECT whiteClockBox;  // landscape: white's thinking time
  RECT blackClockBox;  // landscape: black's thinking time
  RECT clockBox;       // portrait: the thinking time of the side to move
  RECT whiteTurn;      // area of white's turn arrow
  RECT blackTurn;      // area of black's turn arrow
  int32_t pieceSize;   // side of a board piece image in pixels
};

extern ScreenLayout
    Layout;  // the one layout: ComputeLayout writes it, pieceSize by CreatePieceImages

constexpr int32_t BAR_PITCH = 5;  // pixels from one bar in a box of bars to the next
