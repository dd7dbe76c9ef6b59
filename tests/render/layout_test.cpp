// The screen geometry: both arrangements to the pixel, the pixel-to-grid bands, the play
// area, centring and the positions of travelling pieces.
#include "render/layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/board.h"
#include "render/draw.h"
#include "tests/render/fixture.h"

namespace {

// One expected rectangle, reached through a pointer to a ScreenLayout member, so one table row can
// check any field and name it in a failure.
struct RectField {
  const char* name;
  RECT ScreenLayout::*member;
  RECT expected;
};

// Everything one arrangement must produce: the window size and client rectangle given to LayOut,
// the expected rectangles, seven grid coordinates per axis, the centre and the piece size.
struct LayoutCase {
  const char* name;
  int width, height;
  RECT client;
  bool portrait;
  std::vector<RectField> rects;  // only the fields this arrangement uses
  // Pixel x of grid columns 0 to 6 as GridToX returns them. In landscape the steps alternate
  // between 27 and 26 (159, 186, 212), so the spacing is rounded, not exact.
  int gridX[7];
  int gridY[7];
  int centreX, centreY;
  int pieceSize;
};

// Both rows match what OpenLandscape480x240 and OpenPortrait240x320 pass to LayOut. In landscape
// the board 133..346 is 213 square, with centre (239, 132) its truncated midpoint. In portrait
// outerSquare is 180 wide but 196 tall, so rows lie further apart than columns (33 or 32 against
// 30).
const LayoutCase LAYOUTS[] = {
    {"landscape 480x240",
     480,
     240,
     {0, 26, 479, 239},
     false,
     {{"board", &ScreenLayout::board, {133, 26, 346, 239}},
      {"leftPanel", &ScreenLayout::leftPanel, {2, 26, 130, 239}},
      {"rightPanel", &ScreenLayout::rightPanel, {349, 26, 477, 239}},
      {"whiteBox", &ScreenLayout::whiteBox, {36, 119, 95, 145}},
      {"blackBox", &ScreenLayout::blackBox, {383, 119, 442, 145}},
      {"whiteClockBox", &ScreenLayout::whiteClockBox, {36, 67, 95, 93}},
      {"blackClockBox", &ScreenLayout::blackClockBox, {383, 67, 442, 93}},
      {"whiteTurn", &ScreenLayout::whiteTurn, {98, 70, 119, 91}},
      {"blackTurn", &ScreenLayout::blackTurn, {360, 70, 381, 91}},
      {"outerSquare", &ScreenLayout::outerSquare, {159, 52, 319, 212}},
      {"middleSquare", &ScreenLayout::middleSquare, {186, 79, 292, 185}},
      {"innerSquare", &ScreenLayout::innerSquare, {212, 105, 266, 159}}},
     {159, 186, 212, 239, 266, 292, 319},
     {52, 79, 105, 132, 159, 185, 212},
     239,
     132,
     17},
    {"portrait 240x320",
     240,
     320,
     {0, 26, 239, 319},
     true,
     {{"strip", &ScreenLayout::strip, {0, 289, 239, 319}},
      {"board", &ScreenLayout::board, {0, 26, 239, 287}},
      {"clockBox", &ScreenLayout::clockBox, {96, 292, 142, 316}},
      {"whiteBox", &ScreenLayout::whiteBox, {3, 292, 73, 316}},
      {"blackBox", &ScreenLayout::blackBox, {165, 292, 236, 316}},
      {"whiteTurn", &ScreenLayout::whiteTurn, {76, 295, 94, 314}},
      {"blackTurn", &ScreenLayout::blackTurn, {145, 295, 163, 314}},
      {"outerSquare", &ScreenLayout::outerSquare, {29, 58, 209, 254}},
      {"middleSquare", &ScreenLayout::middleSquare, {59, 91, 179, 221}},
      {"innerSquare", &ScreenLayout::innerSquare, {89, 123, 149, 189}}},
     {29, 59, 89, 119, 149, 179, 209},
     {58, 91, 123, 156, 189, 221, 254},
     119,
     156,
     20},
};

// Each case opens and closes its own window, so the second case starts with a fresh host and
// window. SCOPED_TRACE names the case in any failure.
TEST_F(RenderTest, BothArrangementsToThePixel) {
  for (const LayoutCase& c : LAYOUTS) {
    SCOPED_TRACE(c.name);
    OpenWindow(c.width, c.height);
    LayOut(c.client, c.portrait);
    EXPECT_EQ(Layout.client, c.client);
    // Only the fields listed for this arrangement are compared; fields the other arrangement uses
    // are left unchecked.
    for (const RectField& f : c.rects) EXPECT_EQ(Layout.*f.member, f.expected) << f.name;
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(GridToX(i), c.gridX[i]) << "column " << i;
      EXPECT_EQ(GridToY(i), c.gridY[i]) << "row " << i;
    }
    EXPECT_EQ(Layout.centreX, c.centreX);
    EXPECT_EQ(Layout.centreY, c.centreY);
    EXPECT_EQ(Layout.pieceSize, c.pieceSize);
    CloseWindow();
  }
}

// A square client area is laid out as landscape; its narrow panels make the boxes
// overhang them, centred with halving toward zero.
TEST_F(RenderTest, SquareClientInLandscapeOverhangsThePanels) {
  OpenWindow(300, 300);
  LayOut(RECT{0, 26, 299, 299}, false);
  // The client area is 299 - 26 = 273 tall, so the board is 273 square and centred. That leaves a
  // left panel only 8 pixels wide (2..10), narrower than the 59-pixel boxes.
  EXPECT_EQ(Layout.board, (RECT{13, 26, 286, 299}));
  EXPECT_EQ(Layout.leftPanel, (RECT{2, 26, 10, 299}));
  // (8 - 59) / 2 is -25, not -26.
  EXPECT_EQ(Layout.whiteBox.left, 2 - 25);
  EXPECT_EQ(Layout.whiteBox.right, 2 - 25 + 59);
}

// Worked case: a 3x3 inner in a 10x10 outer moves by (10 - 3) / 2 = 3 to {3, 3, 6, 6}. With one
// flag only that axis moves, and with no flag the inner keeps its own position.
TEST(CenterRect, KeepsTheSizeAndHalvesTowardZero) {
  struct Case {
    RECT outer, inner;
    int flags;
    RECT expected;
  } cases[] = {
      {{0, 0, 10, 10}, {0, 0, 3, 3}, CENTER_VERT | CENTER_HORZ, {3, 3, 6, 6}},
      {{0, 0, 10, 10}, {1, 1, 4, 4}, CENTER_VERT, {1, 3, 4, 6}},
      {{0, 0, 10, 10}, {1, 1, 4, 4}, CENTER_HORZ, {3, 1, 6, 4}},
      {{0, 0, 10, 10}, {1, 1, 4, 4}, 0, {1, 1, 4, 4}},
      // larger than the outer one: overhangs on both sides, -5 halves to -2
      {{0, 0, 10, 10}, {0, 0, 15, 15}, CENTER_VERT | CENTER_HORZ, {-2, -2, 13, 13}},
  };
  for (auto& c : cases) {
    RECT inner = c.inner;
    CenterRect(&c.outer, &inner, c.flags);
    EXPECT_EQ(inner, c.expected) << "inner " << c.inner << " flags " << c.flags;
  }
}

// PointInRect treats the rectangle as closed, so right 30 and bottom 40 count as inside, unlike
// the half-open rectangles Snapshot reads.
TEST(PointInRect, IncludesAllFourEdges) {
  RECT r = {10, 20, 30, 40};
  EXPECT_TRUE(PointInRect(&r, 10, 20));
  EXPECT_TRUE(PointInRect(&r, 30, 40));
  EXPECT_FALSE(PointInRect(&r, 9, 30));
  EXPECT_FALSE(PointInRect(&r, 31, 30));
  EXPECT_FALSE(PointInRect(&r, 20, 19));
  EXPECT_FALSE(PointInRect(&r, 20, 41));
}

// The columns are bands from the board's left edge 133 to its right edge 346: column 0 covers
// 133..173 and column 1 begins at 174. Pixels just outside the board, x 132 or 347 and y 25 or
// 240, give HAND.
TEST_F(RenderTest, PixelToGridBands) {
  OpenLandscape480x240();
  struct Case {
    int x;
    int column;
  } columns[] = {{132, HAND}, {133, 0}, {173, 0}, {174, 1},   {226, 2},
                 {227, 3},    {239, 3}, {346, 6}, {347, HAND}};
  for (auto& c : columns) EXPECT_EQ(XToGrid(c.x), c.column) << "x " << c.x;
  struct RowCase {
    int y;
    int row;
  } rows[] = {{25, HAND}, {26, 0}, {132, 3}, {239, 6}, {240, HAND}};
  for (auto& c : rows) EXPECT_EQ(YToGrid(c.y), c.row) << "y " << c.y;

  // In each off-board case below PixelToGrid returns a = 3 and b = HAND, whichever row or column
  // the point lies level with.
  struct PointCase {
    int x, y;
    int a, b;
  } points[] = {
      {159, 52, 0, 0},     {319, 212, 6, 6},
      {100, 185, 3, HAND},  // left of the board, level with row 5
      {239, 20, 3, HAND},   // above the board
      {400, 240, 3, HAND},
  };
  for (auto& c : points) {
    GridPoint p = PixelToGrid(c.x, c.y);
    EXPECT_EQ(p.a, c.a) << "at " << c.x << ", " << c.y;
    EXPECT_EQ(p.b, c.b) << "at " << c.x << ", " << c.y;
  }
}

// The board counts in every state, flags 0 included. The box of the side to move counts only while
// placing or removing, and the other side's box never does. inWhiteBox is that box's top-left
// corner and inBlackBox the black box's bottom-right corner, so the box edges themselves count.
TEST_F(RenderTest, PlayAreaIsTheBoardAndTheMoversBoxWhilePlacingOrRemoving) {
  OpenLandscape480x240();
  const int inWhiteBox[2] = {36, 119}, inBlackBox[2] = {442, 145}, onBoard[2] = {200, 100},
            panel[2] = {10, 30};
  struct Case {
    uint32_t flags;
    bool white, black;  // expected in the white and the black box
  } cases[] = {
      {GF_RUNNING | GF_WHITE_TO_MOVE | GF_PLACING, true, false},
      {GF_RUNNING | GF_PLACING, false, true},
      {GF_RUNNING | GF_WHITE_TO_MOVE | GF_REMOVING, true, false},
      {GF_RUNNING | GF_REMOVING, false, true},
      {GF_RUNNING | GF_WHITE_TO_MOVE, false, false},
      {GF_RUNNING | GF_WHITE_TO_MOVE | GF_JUMPING, false, false},
      {0, false, false},
  };
  for (auto& c : cases) {
    // Flags are replaced on each case, so no case depends on the one before it.
    SetGameFlags(c.flags);
    EXPECT_EQ(IsInPlayArea(inWhiteBox[0], inWhiteBox[1]), c.white) << "flags " << c.flags;
    EXPECT_EQ(IsInPlayArea(inBlackBox[0], inBlackBox[1]), c.black) << "flags " << c.flags;
    EXPECT_TRUE(IsInPlayArea(onBoard[0], onBoard[1]));
    EXPECT_FALSE(IsInPlayArea(panel[0], panel[1]));
  }
  SetGameFlags(GF_RUNNING | GF_WHITE_TO_MOVE | GF_PLACING);
  EXPECT_FALSE(IsInPlayArea(35, 119));  // just outside the box
  EXPECT_TRUE(IsInPlayArea(133, 239));  // the board's corner
}

// The expected x offsets follow the five-pixel bar pitch. 45 = 5 × 9 and 35 = 5 × 7 match the last
// fields of white and black. 10 = 5 × 2 and 15 = 5 × 3 match the middle field of the other side.
// White measures from its box's left and right edges and black mirrors this from its box's right
// and left.
TEST_F(RenderTest, TravellingPiecesStartAndEndAtTheBars) {
  OpenLandscape480x240();
  playerInfo[WHITE] = {0, 3, 9};
  playerInfo[BLACK] = {0, 2, 7};
  // Box middle: trunc(0.5 * 26 + 119) = 132.
  SetGameFlags(GF_RUNNING | GF_WHITE_TO_MOVE | GF_PLACING);
  POINT p = HandPickupPos();
  EXPECT_EQ(p.x, 36 + 45 + 14);
  EXPECT_EQ(p.y, 132);
  p = CaptureDropPos();
  EXPECT_EQ(p.x, 95 - 10 - 7);
  EXPECT_EQ(p.y, 132);
  SetGameFlags(GF_RUNNING | GF_PLACING);
  p = HandPickupPos();
  EXPECT_EQ(p.x, 442 - 35 - 14);
  EXPECT_EQ(p.y, 132);
  p = CaptureDropPos();
  EXPECT_EQ(p.x, 383 + 15 + 8);
  EXPECT_EQ(p.y, 132);
}

// The board is taken as closed on all four sides and the update as half-open. An update starting
// at x 346 touches the board, while one with right 133 does not, because its last column is 132.
TEST(TouchesUpdate, CountsAnUpdateThatStartsOnTheRightOrBottomEdge) {
  const RECT board = {133, 26, 346, 239};
  struct Case {
    RECT update;
    bool touches;
  } cases[] = {
      {{346, 100, 400, 120}, true},   // begins on the right edge
      {{347, 100, 400, 120}, false},  // begins right of it
      {{0, 239, 480, 240}, true},     // the bottom edge row
      {{0, 0, 133, 240}, false},      // ends just before the left edge
      {{0, 0, 134, 240}, true},       // takes in the left edge
      {{0, 0, 480, 26}, false},       // ends just above the top edge
      {{200, 100, 201, 101}, true},   // one pixel inside
  };
  for (auto& c : cases) {
    RECT update = c.update;
    EXPECT_EQ(TouchesUpdate(&board, &update), c.touches) << "update " << c.update;
    EXPECT_EQ(update, c.update) << "the caller's rectangle stays as it was";
  }
}

}  // namespace
