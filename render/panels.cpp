// The status panels: boxes of bars, clocks and turn arrows, all computed afresh from the
// counters, the flags and the clocks at each call.
#include "render/panels.h"

#include <cstdio>

#include "app/app.h"
#include "app/clocks.h"
#include "game/board.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "render/layout.h"
#include "render/tools.h"

namespace {

constexpr COLORREF CLOCK_BACKGROUND = RGB(192, 192, 192);
constexpr int CLOCK_CHARS = 5;  // "mm:ss"

// One bar of a box: a small rounded upright from box.top + 3 to box.bottom - 1.
void DrawBar(HDC dc, const RECT& box, int32_t left) {
  RoundRect(dc, left, box.top + 3, left + 4, box.bottom - 1, 2, 2);
}

void SelectTools(HDC dc, HPEN pen, HBRUSH brush) {
  SelectObject(dc, pen);
  SelectObject(dc, brush);
}

// White's box: white's pieces in hand from the left, black's captured pieces from the
// right as far as they fit, the gap between the two runs cleared.
void DrawWhiteBoxBars(HDC dc) {
  const RECT& box = Layout.whiteBox;
  SelectTools(dc, whitePen, whiteBrush);
  int32_t inHand = playerInfo[WHITE].inHand;
  for (int32_t k = 0; k < inHand; ++k) DrawBar(dc, box, box.left + BAR_PITCH * k + 4);
  int32_t free = box.left + BAR_PITCH * inHand + 4;
  SelectTools(dc, shadowPen, darkGreyBrush);
  int32_t end = box.right - 2;
  for (int32_t k = 0; k < playerInfo[BLACK].lost; ++k) {
    int32_t x = box.right - BAR_PITCH * k - 7;
    if (x <= free) {
      end = x + BAR_PITCH;
      break;
    }
    DrawBar(dc, box, x);
    end = x;
  }
  Fill(dc, free, box.top + 3, end, box.bottom - 1, lightGreyBrush);
}

// Black's box: black's pieces in hand from the right, white's captured pieces from the
// left as far as they fit, the gap between the two runs cleared.
void DrawBlackBoxBars(HDC dc) {
  const RECT& box = Layout.blackBox;
  SelectTools(dc, shadowPen, darkGreyBrush);
  int32_t inHand = playerInfo[BLACK].inHand;
  for (int32_t k = 0; k < inHand; ++k) DrawBar(dc, box, box.right - BAR_PITCH * k - 7);
  int32_t free = box.right - BAR_PITCH * inHand - 3;
  SelectTools(dc, whitePen, whiteBrush);
  int32_t start = box.left + 3;
  for (int32_t k = 0; k < playerInfo[WHITE].lost; ++k) {
    int32_t xr = box.left + BAR_PITCH * k + 8;
    if (xr >= free) {
      start = xr - BAR_PITCH;
      break;
    }
    DrawBar(dc, box, xr - 4);
    start = xr;
  }
  Fill(dc, start + 1, box.top + 3, free, box.bottom - 1, lightGreyBrush);
}

void DrawClockText(HDC dc, int32_t seconds, const RECT& box) {
  char16_t text[16];
  FormatClock(seconds, text);
  RECT rc = box;
  DrawText(dc, text, CLOCK_CHARS, &rc, DT_CENTER | DT_VCENTER);
}

// A side's panel (WHITE's on the left, BLACK's on the right): frame, box of bars, clock box,
// and both sides' bars, clocks and arrows.
void PaintPanel(HDC dc, int side) {
  const ScreenLayout& l = Layout;
  bool white = side == WHITE;
  DrawFrame3D(dc, white ? &l.leftPanel : &l.rightPanel, FRAME_RAISED);
  DrawFrame3D(dc, white ? &l.whiteBox : &l.blackBox, FRAME_SUNKEN);
  DrawHandBars(dc);
  DrawFrame3D(dc, white ? &l.whiteClockBox : &l.blackClockBox, FRAME_SUNKEN);
  DrawClocks(dc);
  DrawTurnMarks(dc);
}

}  // namespace

void PaintLeftPanel(HDC dc) {
  PaintPanel(dc, WHITE);
}

void PaintRightPanel(HDC dc) {
  PaintPanel(dc, BLACK);
}

void PaintStrip(HDC dc) {
  DrawFrame3D(dc, &Layout.strip, FRAME_RAISED);
  DrawFrame3D(dc, &Layout.clockBox, FRAME_THIN_SUNKEN);
  DrawFrame3D(dc, &Layout.whiteBox, FRAME_SUNKEN);
  DrawFrame3D(dc, &Layout.blackBox, FRAME_SUNKEN);
  DrawClocks(dc);
  DrawTurnMarks(dc);
  DrawHandBars(dc);
}

void DrawHandBars(HDC dc) {
  HGDIOBJ oldPen = SelectObject(dc, whitePen);
  HGDIOBJ oldBrush = SelectObject(dc, whiteBrush);
  DrawWhiteBoxBars(dc);
  DrawBlackBoxBars(dc);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
}

void DrawClocks(HDC dc) {
  DrawClockTimes(dc, whiteClock, blackClock);
}

void DrawClockTimes(HDC dc, int32_t whiteSeconds, int32_t blackSeconds) {
  COLORREF oldBackground = SetBkColor(dc, CLOCK_BACKGROUND);
  if (portraitLayout) {
    bool white = HasGameFlags(GF_WHITE_TO_MOVE);
    DrawClockText(dc, white ? whiteSeconds : blackSeconds, Layout.clockBox);
  } else {
    DrawClockText(dc, whiteSeconds, Layout.whiteClockBox);
    DrawClockText(dc, blackSeconds, Layout.blackClockBox);
  }
  SetBkColor(dc, oldBackground);
}

void FormatClock(int32_t seconds, char16_t* text) {
  char narrow[16];
  std::snprintf(narrow, sizeof narrow, "%2.2i:%2.2i", seconds / 60, seconds % 60);
  int i = 0;
  for (; narrow[i] != '\0'; ++i) text[i] = static_cast<char16_t>(narrow[i]);
  text[i] = u'\0';
}

void DrawTurnMarks(HDC dc) {
  const ScreenLayout& l = Layout;
  if (!HasGameFlags(GF_RUNNING)) {
    FillRect(dc, &l.whiteTurn, lightGreyBrush);
    FillRect(dc, &l.blackTurn, lightGreyBrush);
    return;
  }
  HGDIOBJ oldPen = SelectObject(dc, blackPen);
  HGDIOBJ oldBrush = SelectObject(dc, whiteBrush);
  bool white = HasGameFlags(GF_WHITE_TO_MOVE);
  if (white) {
    DrawTriangle(dc, l.whiteTurn.left, l.whiteTurn.top, l.whiteTurn.right - 1,
                 l.whiteTurn.bottom - 1, POINT_LEFT);
  } else {
    FillRect(dc, &l.whiteTurn, lightGreyBrush);
  }
  if (!white) {
    SelectTools(dc, whitePen, blackBrush);
    DrawTriangle(dc, l.blackTurn.left, l.blackTurn.top, l.blackTurn.right - 1,
                 l.blackTurn.bottom - 1, POINT_RIGHT);
  } else {
    FillRect(dc, &l.blackTurn, lightGreyBrush);
  }
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
}

void DrawTurnMarksNow() {
  HDC dc = GetDC(mainWindow);
  if (!dc) return;
  DrawTurnMarks(dc);
  ReleaseDC(mainWindow, dc);
}

void DrawTriangle(HDC dc, int32_t l, int32_t t, int32_t r, int32_t b, int direction) {
  int32_t m = t + (b - t) / 2;
  if (direction == POINT_LEFT) {
    POINT points[4] = {{r, t}, {r, b}, {l, m}, {r, t}};
    Polygon(dc, points, 4);
  } else if (direction == POINT_RIGHT) {
    POINT points[4] = {{l, t}, {r, m}, {l, b}, {l, t}};
    Polygon(dc, points, 4);
  }
}
