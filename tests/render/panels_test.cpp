// The status panels: bars of pieces in hand and captured, clock texts and turn arrows.
#include "render/panels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "app/clocks.h"
#include "game/board.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "render/layout.h"
#include "tests/render/fixture.h"

namespace {

void DrawBarsOnWindow() {
  HDC dc = GetDC(mainWindow);
  DrawHandBars(dc);
  ReleaseDC(mainWindow, dc);
}

class PanelsTest : public RenderTest {
 protected:
  // The fill colour in the middle of a bar whose bounding box starts at left.
  COLORREF BarAt(int left, const RECT& box) { return Pixel(left + 1, (box.top + box.bottom) / 2); }
};

TEST_F(PanelsTest, NineInHandFillTheOuterEndOfEachBox) {
  OpenLandscape480x240();
  DrawBarsOnWindow();
  const RECT& w = Layout.whiteBox;
  const RECT& b = Layout.blackBox;
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(BarAt(w.left + 5 * k + 4, w), WHITE_COLOUR) << "white bar " << k;
    EXPECT_EQ(BarAt(b.right - 5 * k - 7, b), DARK_GREY) << "black bar " << k;
  }
  EXPECT_EQ(BarAt(w.left + 5 * 9 + 4, w), LIGHT_GREY);
  EXPECT_EQ(BarAt(b.right - 5 * 9 - 7, b), LIGHT_GREY);
}

TEST_F(PanelsTest, TheCapturedRunStopsBeforeTheInHandRun) {
  OpenLandscape480x240();
  const RECT& w = Layout.whiteBox;
  const RECT& b = Layout.blackBox;
  // With nine in hand a 59-pixel box has room for one captured bar only.
  playerInfo[WHITE] = {0, 3, 9};
  playerInfo[BLACK] = {0, 3, 9};
  DrawBarsOnWindow();
  int wm = (w.top + w.bottom) / 2, bm = (b.top + b.bottom) / 2;
  // White's box: black's first captured bar drawn, the second (right - 12) would touch
  // the ninth in-hand bar (left + 44): not drawn, its place cleared.
  EXPECT_EQ(BarAt(w.right - 7, w), DARK_GREY);
  EXPECT_EQ(BarAt(w.left + 44, w), WHITE_COLOUR);
  EXPECT_EQ(Pixel(w.left + 47, wm), WHITE_COLOUR);
  EXPECT_EQ(Pixel(w.right - 10, wm), LIGHT_GREY);
  // Black's box likewise: white's first captured bar, then the ninth in-hand bar.
  EXPECT_EQ(BarAt(b.left + 4, b), WHITE_COLOUR);
  EXPECT_EQ(BarAt(b.right - 47, b), DARK_GREY);
  EXPECT_EQ(Pixel(b.right - 47, bm), ShadowColour());
  EXPECT_EQ(Pixel(b.left + 9, bm), LIGHT_GREY);

  // Fewer in hand: all three captured bars fit, and the bars no longer counted go.
  playerInfo[WHITE] = {0, 3, 2};
  playerInfo[BLACK] = {0, 3, 2};
  DrawBarsOnWindow();
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(BarAt(w.right - 5 * k - 7, w), DARK_GREY) << "captured " << k;
    EXPECT_EQ(BarAt(b.left + 5 * k + 4, b), WHITE_COLOUR) << "captured " << k;
  }
  for (int x = w.left + 14; x < w.right - 17; ++x)
    EXPECT_EQ(Pixel(x, (w.top + w.bottom) / 2), LIGHT_GREY) << "white box gap at " << x;
  for (int x = b.left + 19; x < b.right - 13; ++x)
    EXPECT_EQ(Pixel(x, (b.top + b.bottom) / 2), LIGHT_GREY) << "black box gap at " << x;
}

TEST(FormatClock, MinutesAndSecondsInFiveCharacters) {
  struct Case {
    int seconds;
    std::u16string text;
  } cases[] = {{0, u"00:00"}, {61, u"01:01"}, {599, u"09:59"}, {5999, u"99:59"}};
  for (auto& c : cases) {
    char16_t text[16];
    FormatClock(c.seconds, text);
    EXPECT_EQ(std::u16string(text), c.text) << c.seconds;
  }
}

class ClockTest : public RenderTest {
 protected:
  std::vector<COLORREF> BoxPixels(const RECT& box) {
    std::vector<COLORREF> pixels;
    for (int y = box.top; y <= box.bottom; ++y)
      for (int x = box.left; x <= box.right; ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  }
  // The box as it looks with text drawn centred into it on the clock background.
  std::vector<COLORREF> Expected(const char16_t* text, const RECT& box) {
    ClearWindow();
    HDC dc = GetDC(mainWindow);
    SetBkColor(dc, RGB(192, 192, 192));
    RECT rc = box;
    DrawText(dc, text, 5, &rc, DT_CENTER | DT_VCENTER);
    ReleaseDC(mainWindow, dc);
    std::vector<COLORREF> pixels = BoxPixels(box);
    ClearWindow();
    return pixels;
  }
  std::vector<COLORREF> Drawn(const RECT& box) {
    ClearWindow();
    HDC dc = GetDC(mainWindow);
    DrawClocks(dc);
    ReleaseDC(mainWindow, dc);
    return BoxPixels(box);
  }
};

TEST_F(ClockTest, LandscapeShowsBothClocks) {
  OpenLandscape480x240();
  whiteClock = 61;
  blackClock = 5999;
  std::vector<COLORREF> white = Expected(u"01:01", Layout.whiteClockBox);
  std::vector<COLORREF> black = Expected(u"99:59", Layout.blackClockBox);
  EXPECT_TRUE(Drawn(Layout.whiteClockBox) == white);
  EXPECT_TRUE(Drawn(Layout.blackClockBox) == black);
  EXPECT_FALSE(white == Expected(u"00:00", Layout.whiteClockBox));
}

TEST_F(ClockTest, PortraitShowsTheClockOfTheSideToMove) {
  OpenPortrait240x320();
  whiteClock = 0;
  blackClock = 61;
  SetGameFlags(GF_RUNNING | GF_WHITE_TO_MOVE);
  EXPECT_TRUE(Drawn(Layout.clockBox) == Expected(u"00:00", Layout.clockBox));
  SetGameFlags(GF_RUNNING);
  EXPECT_TRUE(Drawn(Layout.clockBox) == Expected(u"01:01", Layout.clockBox));
}

class TurnMarksTest : public RenderTest {
 protected:
  bool AreaBlank(const RECT& r) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (Pixel(x, y) != LIGHT_GREY) return false;
    return true;
  }
};

TEST_F(TurnMarksTest, TheArrowOfTheSideToMoveOnlyWhileAGameRuns) {
  for (bool portrait : {false, true}) {
    SCOPED_TRACE(portrait ? "portrait" : "landscape");
    OpenArrangement(portrait);
    const RECT& w = Layout.whiteTurn;
    const RECT& b = Layout.blackTurn;
    SetGameFlags(GF_RUNNING | GF_WHITE_TO_MOVE);
    DrawTurnMarksNow();
    EXPECT_FALSE(AreaBlank(w));
    EXPECT_TRUE(AreaBlank(b));
    // White's arrow points left: its tip at the left edge, its base on the right.
    int m = w.top + (w.bottom - 1 - w.top) / 2;
    EXPECT_EQ(Pixel(w.left, m), BLACK_COLOUR);
    EXPECT_EQ(Pixel(w.right - 1, w.top), BLACK_COLOUR);
    EXPECT_EQ(Pixel(w.left, w.top), LIGHT_GREY);
    EXPECT_EQ(Pixel(w.right - 3, m), WHITE_COLOUR);

    SetGameFlags(GF_RUNNING);
    DrawTurnMarksNow();
    EXPECT_TRUE(AreaBlank(w));
    EXPECT_FALSE(AreaBlank(b));
    m = b.top + (b.bottom - 1 - b.top) / 2;
    EXPECT_EQ(Pixel(b.right - 1, m), WHITE_COLOUR);
    EXPECT_EQ(Pixel(b.left + 2, m), BLACK_COLOUR);

    // Before the first game and after a game: no arrow at all.
    SetGameFlags(GF_WHITE_TO_MOVE);
    DrawTurnMarksNow();
    EXPECT_TRUE(AreaBlank(w));
    EXPECT_TRUE(AreaBlank(b));
    CloseWindow();
  }
}

}  // namespace
