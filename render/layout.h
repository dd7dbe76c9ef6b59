// The screen geometry: where the board, its grid, the panels or the strip, the boxes of
// bars, the clocks and the turn arrows lie in the main window, and the mapping between
// grid points and pixels. Nothing here draws.
#pragma once

#include <cstdint>

#include "game/board.h"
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

extern ScreenLayout Layout;  // the one layout, written only by ComputeLayout

constexpr int32_t BAR_PITCH = 5;  // pixels from one bar in a box of bars to the next

// CenterRect flags, may be combined.
constexpr int CENTER_VERT = 1;
constexpr int CENTER_HORZ = 2;

// Lays the client area out in the arrangement portraitLayout names, creating the
// drawing tools first and the piece images last.
void ComputeLayout(const RECT* client);
// The x of grid column a.
int32_t GridToX(int32_t a);
// The y of grid row b.
int32_t GridToY(int32_t b);
// The grid column whose band holds x, or HAND off the board.
int32_t XToGrid(int32_t x);
// The grid row whose band holds y, or HAND off the board.
int32_t YToGrid(int32_t y);
// The grid point under (x, y); (3, HAND) when either coordinate is off the board.
GridPoint PixelToGrid(int32_t x, int32_t y);
// Centres inner within outer (CENTER_VERT, CENTER_HORZ), keeping its size.
void CenterRect(const RECT* outer, RECT* inner, int flags);
// Whether (x, y) lies in r, all four edges included.
bool PointInRect(const RECT* r, int32_t x, int32_t y);
// Whether a stylus action may begin or end at (x, y): the board, or the mover's own box
// while placing or removing.
bool IsInPlayArea(int32_t x, int32_t y);
// Where a piece taken from the mover's hand starts.
POINT HandPickupPos();
// Where a piece removed by the mover ends in the mover's box.
POINT CaptureDropPos();
