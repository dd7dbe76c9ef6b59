// The drawing tools: the stock brushes, three pens, and the off-screen images of the pieces
// and of the lifted piece, all sized from the board; and the lines and 3-D frames.
#include "render/tools.h"

#include <initializer_list>

#include "app/app.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "render/geometry.h"

// Each pen is created by CreateDrawingTools and deleted by FreeDrawingTools, which skips a null
// pen, so null here means none exists yet.
HPEN whitePen = nullptr;
HPEN blackPen = nullptr;
HPEN shadowPen = nullptr;
// Stock brushes from GetStockObject are never deleted, so FreeDrawingTools leaves these alone.
HBRUSH whiteBrush = nullptr;
HBRUSH blackBrush = nullptr;
HBRUSH lightGreyBrush = nullptr;
HBRUSH darkGreyBrush = nullptr;

// Zero-initialised, so FreeImage skips these before the first CreatePieceImages, and the sprite
// functions return early while savedImage.dc is null.
OffscreenImage whitePiece = {};
OffscreenImage blackPiece = {};
OffscreenImage whiteSprite = {};
OffscreenImage blackSprite = {};
OffscreenImage workImage = {};
OffscreenImage savedImage = {};
HBITMAP spriteMask = nullptr;

namespace {

// One image: a bitmap of side n compatible with dc, in a memory surface of its own.
void CreateImage(OffscreenImage& image, HDC dc, int32_t n) {
  // The bitmap is made compatible with the window surface, not the new memory surface, because a
  // fresh memory surface holds a monochrome 1 × 1 bitmap.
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
  // Resetting to empty makes a second FreeImage on the same image do nothing.
  image = {};
}

void PaintSpriteMask() {
  // The surface is made compatible with whitePiece.dc, so whitePiece must already exist; the mask
  // is selected only while it is painted, then deselected.
  HDC dc = CreateCompatibleDC(whitePiece.dc);
  HGDIOBJ previous = SelectObject(dc, spriteMask);
  PaintPieceImage(dc, PIECE_MASK, true);
  SelectObject(dc, previous);
  DeleteDC(dc);
}

}  // namespace

void Fill(HDC dc, int32_t l, int32_t t, int32_t r, int32_t b, HBRUSH brush) {
  RECT rc = {l, t, r, b};
  FillRect(dc, &rc, brush);
}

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
  // Eight per cent of the board's height, truncated; a board 200 pixels tall gives pieces of 16
  // and sprite images of 18.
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
  // The piece images need the pens and brushes of CreateDrawingTools, so that call must come
  // first.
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
  // The mask is a bare bitmap, not kept selected in a surface, so it is deleted on its own.
  if (spriteMask) DeleteObject(spriteMask);
  spriteMask = nullptr;
}

void PaintPieceImage(HDC dc, int kind, bool big) {
  int32_t n = Layout.pieceSize + (big ? 2 : 0);
  // A white background in the mask keeps the destination when MaskBlt uses it; light grey in the
  // pieces matches the window background.
  Fill(dc, 0, 0, n, n, kind == PIECE_MASK ? whiteBrush : lightGreyBrush);
  // The shadow disc, one pixel towards the lower right, then the top disc.
  bool white = kind == PIECE_WHITE;
  // White pieces get a shadow-pen, dark grey shadow; black pieces and the mask get a black one.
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
  // For the mask neither branch runs, so the top disc is black too and the mask's black covers
  // both discs.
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
  // FRAME_THIN_SUNKEN and any unknown style fall to default: shadow-pen top-left, white
  // bottom-right.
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
  // DrawLine leaves out its end point, so an extension of 1 paints the corner pixel; for a sunken
  // frame with bottom 30 the left edge reaches y 30.
  DrawLine(dc, r->left, r->top, r->left, r->bottom + eTopLeft);
  DrawLine(dc, r->left, r->top, r->right + eTopLeft, r->top);
  SelectObject(dc, bottomRight);
  DrawLine(dc, r->right, r->bottom, r->right, r->top - eBottomRight);
  DrawLine(dc, r->right, r->bottom, r->left - eBottomRight, r->bottom);
  // Only the two thick styles get an inner shadow line: inside the bottom-right edges when raised,
  // inside the top-left ones when sunken.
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
  // A thin sunken frame one pixel outside and a thin raised one one pixel inside make a groove
  // straddling r's edges.
  RECT outer = {r->left - 1, r->top - 1, r->right + 1, r->bottom + 1};
  RECT inner = {r->left + 1, r->top + 1, r->right - 1, r->bottom - 1};
  DrawFrame3D(dc, &outer, FRAME_THIN_SUNKEN);
  DrawFrame3D(dc, &inner, FRAME_THIN_RAISED);
}
