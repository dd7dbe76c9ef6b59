// Everything drawn on the board: the frame, the engraved lines, the pieces, the erasing of
// one point, and the window's repaint with the panels.
#pragma once

#include <cstdint>

#include "platform/types.h"

// The board: frame, lines and every point with its piece.
void PaintBoard(HDC dc);
// Erases point (a, b) down to its line stubs; b beyond the grid clears the mover's last
// hand bar instead.
void DrawEmptyPoint(int32_t a, int32_t b);
// Copies a board piece image centred on point (a, b).
void DrawPiece(HDC dc, int32_t a, int32_t b, bool white);
// Draws point (a, b) as the Board has it (an empty point draws nothing); b beyond the
// grid redraws the hand bars.
void DrawCell(int32_t a, int32_t b);
// Repaints the panels and the board where they touch the update rectangle.
void PaintWindow(HDC dc, const RECT* update);
// Whether area (edges included) meets the update rectangle grown by one pixel left and up.
bool TouchesUpdate(const RECT* area, const RECT* update);
