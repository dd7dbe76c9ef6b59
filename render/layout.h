// The layout of the main window (render/geometry.h) worked out from its client area, and
// the mapping between grid points and pixels. Nothing here draws.
#pragma once

#include <cstdint>

#include "game/board.h"
#include "platform/types.h"
#include "render/geometry.h"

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
