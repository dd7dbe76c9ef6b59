// The board with its engraved lines and pieces, and the main window's repaint. Everything
// is drawn straight onto window surfaces.
#include "render/draw.h"

#include "ai/search.h"
#include "app/app.h"
#include "game/board.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "render/layout.h"
#include "render/panels.h"
#include "render/tools.h"

namespace {

// Where the line stubs of one point start, relative to the point, for the shadow line and
// for the white line; chosen so that corners and junctions join cleanly.
struct StubStart {
  bool present;  // the board has a line in this direction
  int8_t shadow;
  int8_t white;
};

// The stubs of one kind of junction, by direction.
struct Junction {
  StubStart right, left, down, up;
};

constexpr StubStart NO_STUB = {false, 0, 0};
constexpr StubStart Stub(int shadow, int white) {
  return StubStart{true, static_cast<int8_t>(shadow), static_cast<int8_t>(white)};
}

// Directions that have a line, as bits.
constexpr int HAS_RIGHT = 1, HAS_LEFT = 2, HAS_DOWN = 4, HAS_UP = 8;

// The stubs of one kind of junction, by the directions whose lines leave it.
struct JunctionStubs {
  int lines;  // HAS_ bits
  Junction stubs;
};

constexpr JunctionStubs JUNCTIONS[] = {
    // corners: top-left, top-right, bottom-left, bottom-right
    {HAS_RIGHT | HAS_DOWN, {Stub(-1, 1), NO_STUB, Stub(-1, 1), NO_STUB}},
    {HAS_LEFT | HAS_DOWN, {NO_STUB, Stub(0, -2), Stub(2, 0), NO_STUB}},
    {HAS_RIGHT | HAS_UP, {Stub(2, 0), NO_STUB, NO_STUB, Stub(0, -2)}},
    {HAS_LEFT | HAS_UP, {NO_STUB, Stub(-1, 1), NO_STUB, Stub(-1, 1)}},
    // T junctions, by the direction of the branch: down, up, right, left
    {HAS_RIGHT | HAS_LEFT | HAS_DOWN, {Stub(-2, 1), Stub(-1, -2), Stub(2, 1), NO_STUB}},
    {HAS_RIGHT | HAS_LEFT | HAS_UP, {Stub(2, -1), Stub(-1, -2), NO_STUB, Stub(-1, -2)}},
    {HAS_RIGHT | HAS_DOWN | HAS_UP, {Stub(2, 1), NO_STUB, Stub(-1, 1), Stub(-1, -2)}},
    {HAS_LEFT | HAS_DOWN | HAS_UP, {NO_STUB, Stub(-1, -2), Stub(2, -1), Stub(-1, -2)}},
    // crossing
    {HAS_RIGHT | HAS_LEFT | HAS_DOWN | HAS_UP,
     {Stub(2, 1), Stub(-1, -2), Stub(2, 1), Stub(-1, -2)}},
};

// The stubs of point (a, b): those of its junction, none for a cell that is no point.
Junction JunctionAt(int32_t a, int32_t b) {
  if (!IsPoint(a, b)) return Junction{NO_STUB, NO_STUB, NO_STUB, NO_STUB};
  int lines = 0;
  if (IsPoint(a + LineStep(b), b)) lines |= HAS_RIGHT;
  if (IsPoint(a - LineStep(b), b)) lines |= HAS_LEFT;
  if (IsPoint(a, b + LineStep(a))) lines |= HAS_DOWN;
  if (IsPoint(a, b - LineStep(a))) lines |= HAS_UP;
  for (const JunctionStubs& j : JUNCTIONS) {
    if (j.lines == lines) return j.stubs;
  }
  return Junction{NO_STUB, NO_STUB, NO_STUB, NO_STUB};
}

// Half an integer, truncated toward zero.
int32_t Half(int32_t v) {
  return v / 2;
}

// The stubs of one colour around (x, y): sign -1 for the shadow lines, +1 for the white.
void DrawStubs(HDC dc, const Junction& j, int32_t x, int32_t y, int32_t s, int sign) {
  auto start = [sign](const StubStart& st) { return sign < 0 ? st.shadow : st.white; };
  if (j.right.present) DrawLine(dc, x + start(j.right), y + sign, x + s, y + sign);
  if (j.left.present) DrawLine(dc, x + start(j.left), y + sign, x - s, y + sign);
  if (j.down.present) DrawLine(dc, x + sign, y + start(j.down), x + sign, y + s);
  if (j.up.present) DrawLine(dc, x + sign, y + start(j.up), x + sign, y - s);
}

// Clears the mover's last hand bar, counting the piece that is about to leave the hand.
void ClearLastHandBar(HDC dc) {
  const ScreenLayout& l = Layout;
  if (MoverIndex() == WHITE) {
    int32_t x0 = l.whiteBox.left + BAR_PITCH * playerInfo[WHITE].inHand;
    Fill(dc, x0 - 1, l.whiteBox.top + 3, x0 + 3, l.whiteBox.bottom - 1, lightGreyBrush);
  } else {
    int32_t x0 = l.blackBox.right - BAR_PITCH * playerInfo[BLACK].inHand;
    Fill(dc, x0 - 2, l.blackBox.top + 3, x0 + 2, l.blackBox.bottom - 1, lightGreyBrush);
  }
}

// The empty point (a, b) on dc: its square cleared, the stubs of its lines redrawn.
void DrawEmptyPointOn(HDC dc, int32_t a, int32_t b) {
  if (b > BOARD_SIZE - 1) {
    ClearLastHandBar(dc);
    return;
  }
  int32_t x = GridToX(a), y = GridToY(b);
  int32_t s = Layout.pieceSize, h = Half(s);
  Fill(dc, x - h - 1, y - h - 1, x + h + 2, y + h + 2, lightGreyBrush);
  Junction j = JunctionAt(a, b);
  HGDIOBJ oldPen = SelectObject(dc, shadowPen);
  DrawStubs(dc, j, x, y, s, -1);
  SelectObject(dc, whitePen);
  DrawStubs(dc, j, x, y, s, +1);
  SelectObject(dc, oldPen);
}

// The centre cross: four arms between the outer and the inner square, in one pen, offset
// by d from the centre lines.
void DrawCrossArms(HDC dc, int32_t d) {
  const ScreenLayout& l = Layout;
  DrawLine(dc, l.outerSquare.left + 1, l.centreY + d, l.innerSquare.left, l.centreY + d);
  DrawLine(dc, l.innerSquare.right + 1, l.centreY + d, l.outerSquare.right, l.centreY + d);
  DrawLine(dc, l.centreX + d, l.outerSquare.top + 1, l.centreX + d, l.innerSquare.top);
  DrawLine(dc, l.centreX + d, l.innerSquare.bottom + 1, l.centreX + d, l.outerSquare.bottom);
}

}  // namespace

void PaintBoard(HDC dc) {
  const ScreenLayout& l = Layout;
  DrawFrame3D(dc, &l.board, FRAME_RAISED);
  DrawEngravedSquare(dc, &l.innerSquare);
  DrawEngravedSquare(dc, &l.middleSquare);
  DrawEngravedSquare(dc, &l.outerSquare);
  HGDIOBJ oldPen = SelectObject(dc, whitePen);
  DrawCrossArms(dc, +1);
  SelectObject(dc, shadowPen);
  DrawCrossArms(dc, -1);
  SelectObject(dc, oldPen);
  // While a computer move slides or blinks, the sprite or the blink shows the piece at
  // its destination, and the piece it takes is still shown where it stood.
  bool showingMove = HasGameFlags(GF_ANIMATING) && !HasGameFlags(GF_REMOVING);
  for (int32_t a = 0; a < BOARD_SIZE; ++a) {
    for (int32_t b = 0; b < BOARD_SIZE; ++b) {
      int32_t cell = CellAt(a, b);
      if (!(cell & CELL_POINT)) continue;
      if (!(cell & CELL_OCCUPIED)) {
        DrawEmptyPointOn(dc, a, b);
      } else if (!(showingMove && PlaybackMove.to.a == a && PlaybackMove.to.b == b)) {
        DrawPiece(dc, a, b, (cell & CELL_WHITE) != 0);
      }
    }
  }
  if (showingMove && PlaybackMove.removes) {
    DrawPiece(dc, PlaybackMove.removed.a, PlaybackMove.removed.b, !HasGameFlags(GF_WHITE_TO_MOVE));
  }
}

void DrawEmptyPoint(int32_t a, int32_t b) {
  HDC dc = GetDC(mainWindow);
  if (!dc) return;
  DrawEmptyPointOn(dc, a, b);
  ReleaseDC(mainWindow, dc);
}

void DrawPiece(HDC dc, int32_t a, int32_t b, bool white) {
  int32_t s = Layout.pieceSize, h = Half(s);
  const OffscreenImage& image = white ? whitePiece : blackPiece;
  BitBlt(dc, GridToX(a) - h, GridToY(b) - h, s, s, image.dc, 0, 0, SRCCOPY);
}

void DrawCell(int32_t a, int32_t b) {
  HDC dc = GetDC(mainWindow);
  if (!dc) return;
  if (b > BOARD_SIZE - 1) {
    DrawHandBars(dc);
  } else {
    int32_t cell = CellAt(a, b);
    if (cell & CELL_OCCUPIED) DrawPiece(dc, a, b, (cell & CELL_WHITE) != 0);
  }
  ReleaseDC(mainWindow, dc);
}

void PaintWindow(HDC dc, const RECT* update) {
  const ScreenLayout& l = Layout;
  // During a computer move with a capture the counters already hold the capture that the
  // screen has not shown yet.
  bool captureNotShown = HasGameFlags(GF_ANIMATING) && PlaybackMove.removes;
  int32_t& lost = playerInfo[OpponentIndex()].lost;
  if (captureNotShown) --lost;
  if (portraitLayout) {
    if (TouchesUpdate(&l.strip, update)) PaintStrip(dc);
  } else {
    if (TouchesUpdate(&l.leftPanel, update)) PaintLeftPanel(dc);
    if (TouchesUpdate(&l.rightPanel, update)) PaintRightPanel(dc);
  }
  if (captureNotShown) ++lost;
  if (TouchesUpdate(&l.board, update)) PaintBoard(dc);
}

bool TouchesUpdate(const RECT* area, const RECT* update) {
  // The update rectangle excludes its right and bottom edge; area includes them. Growing
  // the update by one pixel left and up makes an update that begins on area's right or
  // bottom edge, where its frame lies, count.
  int32_t left = area->left > update->left - 1 ? area->left : update->left - 1;
  int32_t top = area->top > update->top - 1 ? area->top : update->top - 1;
  int32_t right = area->right < update->right ? area->right : update->right;
  int32_t bottom = area->bottom < update->bottom ? area->bottom : update->bottom;
  return left < right && top < bottom;
}
