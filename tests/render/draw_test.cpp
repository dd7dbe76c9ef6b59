// The board drawing: the stubs of an erased point, the hand case, pieces covering their
// square, and which areas a repaint touches.
#include "render/draw.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/app.h"
#include "game/board.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "render/layout.h"
#include "render/tools.h"
#include "shell/playback.h"
#include "tests/render/fixture.h"

namespace {

// GREY: inside the cleared square; BG: the black background outside it.
enum Expect { GREY, SHADOW, WHITE_PX, BG };

struct Probe {
  int dx, dy;  // from the point's centre
  Expect colour;
};

struct StubCase {
  const char* name;
  int a, b;
  std::vector<Probe> probes;
};

// In the landscape example the piece size S is 17: the cleared square reaches 9 pixels
// from the centre, and the stubs end one pixel before ±S.
constexpr int S = 17;

// clang-format off
const StubCase STUB_CASES[] = {
    {"top-left corner (0,0): right and down only", 0, 0, {
        {0, 0, GREY}, {-9, -9, GREY}, {-10, -10, BG}, {9, 9, GREY}, {10, 10, BG},
        // right
        {-1, -1, SHADOW}, {5, -1, SHADOW}, {S - 1, -1, SHADOW}, {S, -1, BG},
        {1, 1, WHITE_PX}, {5, 1, WHITE_PX}, {S - 1, 1, WHITE_PX}, {0, 1, GREY}, {12, 0, BG},
        // down
        {-1, 5, SHADOW}, {-1, 12, SHADOW}, {1, 5, WHITE_PX}, {0, 5, GREY},
        // no left, no up
        {-5, -1, GREY}, {-5, 1, GREY}, {-12, -1, BG}, {-1, -5, GREY}, {1, -5, GREY},
        {1, -12, BG}}},
    {"T with its branch down (3,0)", 3, 0, {
        // right and left
        {-2, -1, SHADOW}, {0, -1, SHADOW}, {5, -1, SHADOW}, {-5, -1, SHADOW},
        {-12, -1, SHADOW}, {1, 1, WHITE_PX}, {5, 1, WHITE_PX}, {-2, 1, WHITE_PX},
        {-12, 1, WHITE_PX}, {-12, 0, BG},
        // the branch down, cut cleanly into the white line above it
        {-1, 1, GREY}, {0, 1, GREY}, {-1, 2, SHADOW}, {-1, 5, SHADOW}, {1, 5, WHITE_PX},
        {0, 5, GREY},
        // no up
        {-1, -5, GREY}, {1, -5, GREY}, {0, -12, BG}}},
    {"crossing (1,3)", 1, 3, {
        {0, 0, GREY}, {-1, -1, SHADOW}, {1, 1, WHITE_PX}, {1, -1, GREY}, {-1, 1, GREY},
        // right and left
        {2, -1, SHADOW}, {5, -1, SHADOW}, {5, 1, WHITE_PX}, {-5, -1, SHADOW},
        {-5, 1, WHITE_PX},
        // down and up
        {-1, 2, SHADOW}, {-1, 5, SHADOW}, {1, 5, WHITE_PX}, {1, -2, WHITE_PX},
        {-1, -5, SHADOW}, {1, -5, WHITE_PX}, {-1, -12, SHADOW}, {1, -12, WHITE_PX},
        {0, -12, BG}}},
};
// clang-format on

COLORREF ColourOf(Expect e) {
  switch (e) {
    case SHADOW:
      return ShadowColour();
    case WHITE_PX:
      return WHITE_COLOUR;
    case BG:
      return BLACK_COLOUR;
    default:
      return LIGHT_GREY;
  }
}

void FillWindowBlack() {
  HDC dc = GetDC(mainWindow);
  RECT all = {0, 0, 480, 240};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(mainWindow, dc);
}

TEST_F(RenderTest, ErasedPointRedrawsExactlyTheStubsOfItsLines) {
  OpenLandscape480x240();
  ASSERT_EQ(Layout.pieceSize, S);
  for (const StubCase& c : STUB_CASES) {
    SCOPED_TRACE(c.name);
    FillWindowBlack();
    DrawEmptyPoint(c.a, c.b);
    int x = GridToX(c.a), y = GridToY(c.b);
    for (const Probe& p : c.probes) {
      EXPECT_EQ(Pixel(x + p.dx, y + p.dy), ColourOf(p.colour)) << "at " << p.dx << ", " << p.dy;
    }
  }
}

void PaintFreshBoard() {
  HDC dc = GetDC(mainWindow);
  PaintBoard(dc);
  ReleaseDC(mainWindow, dc);
}

void DrawPieceOnWindow(int a, int b, bool white) {
  HDC dc = GetDC(mainWindow);
  DrawPiece(dc, a, b, white);
  ReleaseDC(mainWindow, dc);
}

// A fresh board: the raised frame, the three squares and the four arms engraved (shadow
// above or left of the centre line, white below or right), the centre plain.
TEST_F(RenderTest, AFreshBoardIsFramedAndEngraved) {
  OpenLandscape480x240();
  PaintFreshBoard();
  const ScreenLayout& l = Layout;
  const COLORREF shadow = ShadowColour();
  // Across a line at (x, y): the pixel before, on and after it.
  auto expectEngraved = [&](int x, int y, bool vertical, const char* what) {
    int dx = vertical ? 1 : 0, dy = vertical ? 0 : 1;
    EXPECT_EQ(Pixel(x - dx, y - dy), shadow) << what;
    EXPECT_EQ(Pixel(x, y), LIGHT_GREY) << what;
    EXPECT_EQ(Pixel(x + dx, y + dy), WHITE_COLOUR) << what;
  };
  for (const RECT* sq : {&l.outerSquare, &l.middleSquare, &l.innerSquare}) {
    int midX = (sq->left + l.centreX) / 2, midY = (sq->top + l.centreY) / 2;
    expectEngraved(midX, sq->top, false, "top edge");
    expectEngraved(midX, sq->bottom, false, "bottom edge");
    expectEngraved(sq->left, midY, true, "left edge");
    expectEngraved(sq->right, midY, true, "right edge");
  }
  expectEngraved(l.centreX, (l.outerSquare.top + l.middleSquare.top) / 2, true, "upper arm");
  expectEngraved(l.centreX, (l.innerSquare.bottom + l.middleSquare.bottom) / 2, true, "lower arm");
  expectEngraved((l.outerSquare.left + l.middleSquare.left) / 2, l.centreY, false, "left arm");
  expectEngraved((l.innerSquare.right + l.middleSquare.right) / 2, l.centreY, false, "right arm");
  // The raised frame: white top and left, black bottom and right with a shadow inside.
  EXPECT_EQ(Pixel(l.board.left, l.centreY), WHITE_COLOUR);
  EXPECT_EQ(Pixel(l.centreX, l.board.top), WHITE_COLOUR);
  EXPECT_EQ(Pixel(l.board.right, l.centreY), BLACK_COLOUR);
  EXPECT_EQ(Pixel(l.centreX, l.board.bottom), BLACK_COLOUR);
  EXPECT_EQ(Pixel(l.board.right - 1, l.centreY), shadow);
  EXPECT_EQ(Pixel(l.centreX, l.board.bottom - 1), shadow);
  // No point, no line in the centre square.
  for (int y = l.centreY - 10; y <= l.centreY + 10; ++y)
    for (int x = l.centreX - 10; x <= l.centreX + 10; ++x)
      ASSERT_EQ(Pixel(x, y), LIGHT_GREY) << "at " << x << ", " << y;
}

// Taking a piece off any point leaves the board exactly as it was before the piece came.
TEST_F(RenderTest, ErasingAPieceRestoresTheFreshBoard) {
  for (bool portrait : {false, true}) {
    SCOPED_TRACE(portrait ? "portrait" : "landscape");
    OpenArrangement(portrait);
    PaintFreshBoard();
    const std::vector<COLORREF> fresh = Snapshot();
    for (int a = 0; a < BOARD_SIZE; ++a) {
      for (int b = 0; b < BOARD_SIZE; ++b) {
        if (!IsPoint(a, b)) continue;
        DrawPieceOnWindow(a, b, (a + b) % 2 == 0);
        DrawEmptyPoint(a, b);
      }
    }
    EXPECT_TRUE(Snapshot() == fresh);
    CloseWindow();
  }
}

TEST_F(RenderTest, APieceCoversItsWholeSquareWithItsImage) {
  OpenLandscape480x240();
  PaintFreshBoard();
  DrawPieceOnWindow(0, 0, true);
  int s = Layout.pieceSize, left = GridToX(0) - s / 2, top = GridToY(0) - s / 2;
  int mismatches = 0;
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x)
      if (Pixel(left + x, top + y) != GetPixel(whitePiece.dc, x, y)) ++mismatches;
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(GetPixel(whitePiece.dc, 0, 0), LIGHT_GREY);  // the image's own corner
  EXPECT_EQ(GetPixel(whitePiece.dc, s / 2, s / 2), WHITE_COLOUR);
  EXPECT_EQ(GetPixel(blackPiece.dc, s / 2, s / 2), GetPixel(blackPiece.dc, s / 2, s / 2 - 2));
}

// A lifted piece is the same drawing two pixels larger; its mask is black exactly over
// the two discs, so the light grey corners of the image never reach the screen.
TEST_F(RenderTest, SpriteImagesAreTwoPixelsLargerWithAMaskOverTheDiscs) {
  OpenLandscape480x240();
  int n = Layout.pieceSize + 2;
  BITMAP bm = {};
  ASSERT_NE(GetObject(whiteSprite.bitmap, sizeof bm, &bm), 0);
  EXPECT_EQ(bm.bmWidth, n);
  EXPECT_EQ(bm.bmHeight, n);
  ASSERT_NE(GetObject(spriteMask, sizeof bm, &bm), 0);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  HDC maskDc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(maskDc, spriteMask);
  for (const OffscreenImage* sprite : {&whiteSprite, &blackSprite}) {
    int wrong = 0;
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        bool inDisc = GetPixel(maskDc, x, y) == BLACK_COLOUR;
        bool grey = GetPixel(sprite->dc, x, y) == LIGHT_GREY;
        if (inDisc == grey) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
  EXPECT_EQ(GetPixel(maskDc, 0, 0), WHITE_COLOUR);
  EXPECT_EQ(GetPixel(maskDc, n / 2, n / 2), BLACK_COLOUR);
  SelectObject(maskDc, old);
  DeleteDC(maskDc);
}

TEST_F(RenderTest, HandCoordinateClearsOnlyTheMoversLastBar) {
  OpenLandscape480x240();
  for (bool white : {true, false}) {
    SCOPED_TRACE(white ? "white to move" : "black to move");
    playerInfo[WHITE] = {0, 0, 9};
    playerInfo[BLACK] = {0, 0, 9};
    SetGameFlags(GF_RUNNING | GF_PLACING | (white ? GF_WHITE_TO_MOVE : 0));
    DrawCell(3, HAND);
    const std::vector<COLORREF> before = Snapshot();
    const RECT& box = white ? Layout.whiteBox : Layout.blackBox;
    // The ninth bar, counted from the box's outer end.
    int lastLeft = white ? box.left + 44 : box.right - 47;
    int mid = (box.top + box.bottom) / 2;
    ASSERT_NE(Pixel(lastLeft + 1, mid), LIGHT_GREY);
    DrawEmptyPoint(3, HAND);
    const std::vector<COLORREF> after = Snapshot();
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        bool inLastBar =
            x >= lastLeft && x < lastLeft + 4 && y >= box.top + 3 && y < box.bottom - 1;
        COLORREF expected = inLastBar ? LIGHT_GREY : before[y * width_ + x];
        if (after[y * width_ + x] != expected) {
          ADD_FAILURE() << "pixel " << x << ", " << y;
          return;
        }
      }
    }
  }
}

// Paints through the window's surface, as the paint message does.
void PaintWithUpdate(RECT update) {
  HDC dc = GetDC(mainWindow);
  PaintWindow(dc, &update);
  ReleaseDC(mainWindow, dc);
}

// Whether every pixel of r (edges included) is the background.
bool AllGrey(const RECT& r, const std::vector<COLORREF>& pixels, int width) {
  for (int y = r.top; y <= r.bottom; ++y)
    for (int x = r.left; x <= r.right; ++x)
      if (pixels[y * width + x] != LIGHT_GREY) return false;
  return true;
}

TEST_F(RenderTest, APanelOnlyRepaintLeavesTheBoardAlone) {
  OpenLandscape480x240();
  SetGameFlags(GF_RUNNING | GF_WHITE_TO_MOVE | GF_PLACING);
  PaintWithUpdate(RECT{10, 30, 120, 200});
  std::vector<COLORREF> pixels = Snapshot();
  EXPECT_TRUE(AllGrey(Layout.board, pixels, width_));
  // The left panel's raised frame, and black's bars on the right that it refreshes too.
  EXPECT_EQ(Pixel(Layout.leftPanel.left, Layout.leftPanel.top), WHITE_COLOUR);
  EXPECT_EQ(Pixel(Layout.leftPanel.right, Layout.leftPanel.bottom), BLACK_COLOUR);
  EXPECT_NE(Pixel(Layout.blackBox.right - 6, Layout.blackBox.top + 10), LIGHT_GREY);
  // The right panel's frame is not drawn.
  EXPECT_EQ(Pixel(Layout.rightPanel.left, Layout.rightPanel.top), LIGHT_GREY);
}

TEST_F(RenderTest, ARepaintFromTheBoardsRightEdgeRedrawsTheBoard) {
  OpenLandscape480x240();
  PaintWithUpdate(RECT{Layout.board.right, 100, 480, 120});
  EXPECT_EQ(Pixel(Layout.board.right, Layout.board.bottom), BLACK_COLOUR);
  EXPECT_EQ(Pixel(Layout.board.left, Layout.board.top), WHITE_COLOUR);
}

TEST_F(RenderTest, ARepaintDuringPlaybackShowsThePositionAsShownSoFar) {
  OpenLandscape480x240();
  // Black moved (0,0) -> (3,0) and took the white piece at (6,6); the Board and the
  // counters already hold all of it.
  gameBoard.cell[3][0] = BLACK_PIECE;
  playerInfo[WHITE] = {0, 1, 0};
  playerInfo[BLACK] = {0, 0, 0};
  PlaybackMove = Move{{0, 0}, {3, 0}, 1, {6, 6}};
  SetGameFlags(GF_RUNNING | GF_ANIMATING);
  PaintWithUpdate(RECT{0, 0, 480, 240});
  int h = Layout.pieceSize / 2;
  // No piece at the destination, the taken white piece still there, no captured bar yet.
  EXPECT_EQ(Pixel(GridToX(3), GridToY(0)), LIGHT_GREY);
  EXPECT_EQ(Pixel(GridToX(6) - 1, GridToY(6) - 1), WHITE_COLOUR);
  EXPECT_EQ(Pixel(Layout.blackBox.left + 5, Layout.blackBox.top + 10), LIGHT_GREY);
  EXPECT_EQ(playerInfo[WHITE].lost, 1);
  // Once the playback is over the capture shows.
  SetGameFlags(GF_RUNNING | GF_TURN_DONE);
  gameBoard.cell[6][6] = EMPTY_POINT;
  PaintWithUpdate(RECT{0, 0, 480, 240});
  EXPECT_NE(Pixel(GridToX(3) - h + 2, GridToY(0)), LIGHT_GREY);
  EXPECT_EQ(Pixel(Layout.blackBox.left + 5, Layout.blackBox.top + 10), WHITE_COLOUR);
}

}  // namespace
