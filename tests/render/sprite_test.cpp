// The lifted piece: shown over the screen through its mask, moved without a trace, and
// taken off leaving the screen as it was.
#include "render/sprite.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/app.h"
#include "game/board.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "render/draw.h"
#include "render/layout.h"
#include "render/tools.h"
#include "tests/render/fixture.h"

namespace {

class SpriteTest : public RenderTest {
 protected:
  void SetUp() override {
    OpenLandscape480x240();
    gameBoard.cell[1][1] = WHITE_PIECE;
    gameBoard.cell[3][1] = BLACK_PIECE;
    gameBoard.cell[1][3] = BLACK_PIECE;
    HDC dc = GetDC(mainWindow);
    PaintBoard(dc);
    ReleaseDC(mainWindow, dc);
    background_ = Snapshot();
  }

  // Whether the screen around the paths below is the background with the lifted piece at
  // (x, y) and nothing else: inside its square the sprite where the mask is black, the
  // background elsewhere.
  void ExpectSpriteOnlyAt(int x, int y, bool black) {
    const RECT area = {150, 50, 330, 230};
    int n = Layout.pieceSize + 2;
    POINT tl = SpriteTopLeft(x, y);
    HDC maskDc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(maskDc, spriteMask);
    HDC spriteDc = black ? blackSprite.dc : whiteSprite.dc;
    std::vector<COLORREF> screen = Snapshot(area);
    size_t i = 0;
    int wrong = 0;
    for (int py = area.top; py < area.bottom; ++py) {
      for (int px = area.left; px < area.right; ++px, ++i) {
        int sx = px - tl.x, sy = py - tl.y;
        COLORREF expected = background_[py * width_ + px];
        if (sx >= 0 && sy >= 0 && sx < n && sy < n && GetPixel(maskDc, sx, sy) == BLACK_COLOUR)
          expected = GetPixel(spriteDc, sx, sy);
        if (screen[i] != expected) ++wrong;
      }
    }
    SelectObject(maskDc, old);
    DeleteDC(maskDc);
    EXPECT_EQ(wrong, 0) << "sprite at " << x << ", " << y;
  }

  std::vector<COLORREF> background_;
};

TEST_F(SpriteTest, OverlappingStepsLeaveNoTraceAndEndRestoresTheScreen) {
  for (bool black : {false, true}) {
    SCOPED_TRACE(black ? "black" : "white");
    const POINT path[] = {{186, 79}, {189, 81}, {196, 79},  {194, 90}, {180, 86},
                          {239, 79}, {241, 78}, {300, 200}, {186, 132}};
    SpriteBegin(path[0].x, path[0].y, black);
    EXPECT_EQ(spriteX, path[0].x);
    EXPECT_EQ(spriteY, path[0].y);
    ExpectSpriteOnlyAt(path[0].x, path[0].y, black);
    for (const POINT& p : path) {
      SpriteStep(p.x, p.y, black);
      EXPECT_EQ(spriteX, p.x);
      ExpectSpriteOnlyAt(p.x, p.y, black);
    }
    SpriteEnd();
    EXPECT_TRUE(Snapshot() == background_);
  }
}

TEST_F(SpriteTest, DrawnAgainInPlaceItStaysTheSame) {
  SpriteBegin(212, 105, true);
  DrawSprite(212, 105, SPRITE_BLACK | SPRITE_TO_SCREEN);
  ExpectSpriteOnlyAt(212, 105, true);
  SpriteEnd();
  EXPECT_TRUE(Snapshot() == background_);
}

}  // namespace
