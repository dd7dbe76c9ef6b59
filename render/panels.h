// The status panels beside the board (landscape) or the strip below it (portrait): the
// boxes of bars for pieces in hand and captured, the clocks and the turn arrows.
#pragma once

#include <cstdint>

#include "platform/types.h"

// DrawTriangle directions.
constexpr int POINT_LEFT = 1;
constexpr int POINT_RIGHT = 3;

// White's panel: frame, box of bars, clock box, and both sides' bars, clocks and arrows.
void PaintLeftPanel(HDC dc);
// Black's panel: frame, box of bars, clock box, and both sides' bars, clocks and arrows.
void PaintRightPanel(HDC dc);
// The portrait strip: frame, clock box, both boxes, clock, arrows and bars.
void PaintStrip(HDC dc);
// Both boxes' bars: each owner's pieces in hand and the opponent's captured pieces.
void DrawHandBars(HDC dc);
// The clock texts: both in landscape, the mover's in portrait.
void DrawClocks(HDC dc);
// Draws the clocks for the given seconds of white and of black.
void DrawClockTimes(HDC dc, int32_t whiteSeconds, int32_t blackSeconds);
// Writes seconds as "mm:ss" into text, which holds at least 16 units.
void FormatClock(int32_t seconds, char16_t* text);
// The arrow of the side to move; none without a running game.
void DrawTurnMarks(HDC dc);
// DrawTurnMarks on a surface of the main window.
void DrawTurnMarksNow();
// A filled triangle in l..r, t..b pointing left (POINT_LEFT) or right (POINT_RIGHT).
void DrawTriangle(HDC dc, int32_t l, int32_t t, int32_t r, int32_t b, int direction);
