// The drawing tools and off-screen images, the board with its engraved lines and pieces,
// and the main window's repaint. Everything is drawn straight onto window surfaces.
#include "render/draw.h"

#include <initializer_list>

#include "game/board.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "render/layout.h"
#include "render/panels.h"
#include "render/playback.h"
#include "shell/app.h"

HPEN whitePen = nullptr;
HPEN blackPen = nullptr;
HPEN shadowPen = nullptr;
HBRUSH whiteBrush = nullptr;
HBRUSH blackBrush = nullptr;
HBRUSH lightGreyBrush = nullptr;
HBRUSH darkGreyBrush = nullptr;

OffscreenImage whitePiece = {};
OffscreenImage blackPiece = {};
OffscreenImage whiteSprite = {};
OffscreenImage blackSprite = {};
OffscreenImage workImage = {};
OffscreenImage savedImage = {};
HBITMAP spriteMask = nullptr;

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

void Fill(HDC dc, int32_t l, int32_t t, int32_t r, int32_t b, HBRUSH brush) {
  RECT rc = {l, t, r, b};
  FillRect(dc, &rc, brush);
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

// One image: a bitmap of side n compatible with dc, in a memory surface of its own.
void CreateImage(OffscreenImage& image, HDC dc, int32_t n) {
  image.bitmap = CreateCompatibleBitmap(dc, n, n);
  image.dc = CreateCompatibleDC(dc);
  image.previous = SelectObject(image.dc, image.bitmap);
}

void FreeImage(OffscreenImage& image) {
  if (image.dc) {
    SelectObject(image.dc, image.previous);
    DeleteDC(image.dc);
  }
  if (image.bitmap) DeleteObject(image.bitmap);
  image = {};
}

void PaintSpriteMask() {
  HDC dc = CreateCompatibleDC(whitePiece.dc);
  HGDIOBJ previous = SelectObject(dc, spriteMask);
  PaintPieceImage(dc, PIECE_MASK, true);
  SelectObject(dc, previous);
  DeleteDC(dc);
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

void CreateDrawingTools() {
  // A second layout without FreeDrawingTools in between must not lose the old pens.
  FreeDrawingTools();
  whiteBrush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  blackBrush = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  lightGreyBrush = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  darkGreyBrush = static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH));
  whitePen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  blackPen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  shadowPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
}

void FreeDrawingTools() {
  for (HPEN* pen : {&whitePen, &blackPen, &shadowPen}) {
    if (*pen) DeleteObject(*pen);
    *pen = nullptr;
  }
  FreePieceImages();
}

void CreatePieceImages() {
  FreePieceImages();
  const RECT& board = Layout.board;
  Layout.pieceSize = static_cast<int32_t>(0.08 * (board.bottom - board.top));
  int32_t small = Layout.pieceSize, big = Layout.pieceSize + 2;
  HDC dc = GetDC(mainWindow);
  CreateImage(whitePiece, dc, small);
  CreateImage(blackPiece, dc, small);
  CreateImage(whiteSprite, dc, big);
  CreateImage(blackSprite, dc, big);
  CreateImage(workImage, dc, big);
  CreateImage(savedImage, dc, big);
  spriteMask = CreateBitmap(big, big, 1, 1, nullptr);
  ReleaseDC(mainWindow, dc);
  PaintSpriteMask();
  PaintPieceImage(whitePiece.dc, PIECE_WHITE, false);
  PaintPieceImage(blackPiece.dc, PIECE_BLACK, false);
  PaintPieceImage(whiteSprite.dc, PIECE_WHITE, true);
  PaintPieceImage(blackSprite.dc, PIECE_BLACK, true);
}

void FreePieceImages() {
  for (OffscreenImage* image :
       {&whitePiece, &blackPiece, &whiteSprite, &blackSprite, &workImage, &savedImage}) {
    FreeImage(*image);
  }
  if (spriteMask) DeleteObject(spriteMask);
  spriteMask = nullptr;
}

void PaintPieceImage(HDC dc, int kind, bool big) {
  int32_t n = Layout.pieceSize + (big ? 2 : 0);
  Fill(dc, 0, 0, n, n, kind == PIECE_MASK ? whiteBrush : lightGreyBrush);
  // The shadow disc, one pixel towards the lower right, then the top disc.
  bool white = kind == PIECE_WHITE;
  HGDIOBJ oldPen = SelectObject(dc, white ? shadowPen : blackPen);
  HGDIOBJ oldBrush = SelectObject(dc, white ? darkGreyBrush : blackBrush);
  Ellipse(dc, 1, 1, n, n);
  if (kind == PIECE_WHITE) {
    SelectObject(dc, whitePen);
    SelectObject(dc, whiteBrush);
  } else if (kind == PIECE_BLACK) {
    SelectObject(dc, shadowPen);
    SelectObject(dc, darkGreyBrush);
  }
  Ellipse(dc, 0, 0, n - 1, n - 1);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
}

void DrawLine(HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  POINT points[2] = {{x1, y1}, {x2, y2}};
  Polyline(dc, points, 2);
}

void DrawFrame3D(HDC dc, const RECT* r, int style) {
  // Pens of the top-left and the bottom-right edges; an extended pen reaches one pixel
  // further, so that the dark edges close the corners.
  HPEN topLeft = whitePen, bottomRight = blackPen;
  int32_t eTopLeft = 0, eBottomRight = 0;
  switch (style) {
    case FRAME_RAISED:
      eBottomRight = 1;
      break;
    case FRAME_SUNKEN:
      topLeft = blackPen;
      bottomRight = whitePen;
      eTopLeft = 1;
      break;
    case FRAME_THIN_RAISED:
      bottomRight = shadowPen;
      break;
    default:
      topLeft = shadowPen;
      bottomRight = whitePen;
      break;
  }
  HGDIOBJ oldPen = SelectObject(dc, topLeft);
  DrawLine(dc, r->left, r->top, r->left, r->bottom + eTopLeft);
  DrawLine(dc, r->left, r->top, r->right + eTopLeft, r->top);
  SelectObject(dc, bottomRight);
  DrawLine(dc, r->right, r->bottom, r->right, r->top - eBottomRight);
  DrawLine(dc, r->right, r->bottom, r->left - eBottomRight, r->bottom);
  SelectObject(dc, shadowPen);
  if (style == FRAME_RAISED) {
    DrawLine(dc, r->right - 1, r->top + 1, r->right - 1, r->bottom - 1);
    DrawLine(dc, r->left + 1, r->bottom - 1, r->right, r->bottom - 1);
  } else if (style == FRAME_SUNKEN) {
    DrawLine(dc, r->left + 1, r->top + 1, r->left + 1, r->bottom - 1);
    DrawLine(dc, r->left + 1, r->top + 1, r->right - 1, r->top + 1);
  }
  SelectObject(dc, oldPen);
}

void DrawEngravedSquare(HDC dc, const RECT* r) {
  RECT outer = {r->left - 1, r->top - 1, r->right + 1, r->bottom + 1};
  RECT inner = {r->left + 1, r->top + 1, r->right - 1, r->bottom - 1};
  DrawFrame3D(dc, &outer, FRAME_THIN_SUNKEN);
  DrawFrame3D(dc, &inner, FRAME_THIN_RAISED);
}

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
