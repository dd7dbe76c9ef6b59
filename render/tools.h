// The drawing tools and off-screen images, made for the board's size, and the lines and
// 3-D frames that the board and the panels are drawn with.
#pragma once

#include <cstdint>

#include "platform/types.h"

// An off-screen image: a bitmap selected into a memory surface of its own.
struct OffscreenImage {
  HDC dc;            // memory surface holding the bitmap
  HBITMAP bitmap;    // the image
  HGDIOBJ previous;  // the surface's bitmap before, selected back before the surface goes
};

// Drawing tools.
extern HPEN whitePen;          // RGB(255, 255, 255), width 1
extern HPEN blackPen;          // RGB(0, 0, 0), width 1
extern HPEN shadowPen;         // the button-shadow system colour, width 1
extern HBRUSH whiteBrush;      // stock
extern HBRUSH blackBrush;      // stock
extern HBRUSH lightGreyBrush;  // stock; the window background
extern HBRUSH darkGreyBrush;   // stock

// Off-screen images: board pieces pieceSize square, the rest pieceSize + 2.
extern OffscreenImage whitePiece;   // white piece on light grey
extern OffscreenImage blackPiece;   // black piece on light grey
extern OffscreenImage whiteSprite;  // white lifted piece on light grey
extern OffscreenImage blackSprite;  // black lifted piece on light grey
extern OffscreenImage workImage;    // scratch copy of the screen under the sprite
extern OffscreenImage savedImage;   // clean background under the sprite
extern HBITMAP spriteMask;          // monochrome: black disc of a lifted piece on white

// PaintPieceImage kinds.
constexpr int PIECE_WHITE = 0;
constexpr int PIECE_BLACK = 1;
constexpr int PIECE_MASK = 2;

// DrawFrame3D styles.
constexpr int FRAME_RAISED = 0;
constexpr int FRAME_SUNKEN = 1;
constexpr int FRAME_THIN_RAISED = 2;
constexpr int FRAME_THIN_SUNKEN = 3;

// Takes the stock brushes and creates the pens.
void CreateDrawingTools();
// Deletes the pens and the piece images.
void FreeDrawingTools();
// Sets pieceSize from the board and builds the piece, sprite, scratch images and the mask.
void CreatePieceImages();
// Deletes the images and the mask, skipping any that were never made.
void FreePieceImages();
// Paints a piece (or the mask) of pieceSize, or pieceSize + 2 when big, at (0, 0).
void PaintPieceImage(HDC dc, int kind, bool big);
// Fills l..r, t..b with the brush, the right and bottom edges excluded.
void Fill(HDC dc, int32_t l, int32_t t, int32_t r, int32_t b, HBRUSH brush);
// A line in the current pen from (x1, y1) up to, not including, (x2, y2).
void DrawLine(HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// A 3-D frame on the edges of r.
void DrawFrame3D(HDC dc, const RECT* r, int style);
// An engraved square whose centre line lies on r's edges.
void DrawEngravedSquare(HDC dc, const RECT* r);
