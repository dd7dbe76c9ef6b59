// The lifted piece. Between two sequences savedImage and workImage both hold the screen
// square under the sprite as it would look without it.
#include "render/sprite.h"

#include "app/app.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "render/layout.h"
#include "render/tools.h"

int32_t spriteX = 0;
int32_t spriteY = 0;

namespace {

// Side of the sprite square.
int32_t SpriteSize() {
  return Layout.pieceSize + 2;
}

}  // namespace

POINT SpriteTopLeft(int32_t x, int32_t y) {
  int32_t half = SpriteSize() / 2;
  return POINT{x - half, y - half};
}

void RestoreUnder(int32_t x, int32_t y) {
  if (!savedImage.dc) return;
  HDC dc = GetDC(mainWindow);
  if (!dc) return;
  POINT p = SpriteTopLeft(x, y);
  BitBlt(dc, p.x, p.y, SpriteSize(), SpriteSize(), workImage.dc, 0, 0, SRCCOPY);
  ReleaseDC(mainWindow, dc);
}

void SaveUnder(int32_t x, int32_t y) {
  if (!savedImage.dc) return;
  HDC dc = GetDC(mainWindow);
  if (!dc) return;
  POINT p = SpriteTopLeft(x, y);
  BitBlt(workImage.dc, 0, 0, SpriteSize(), SpriteSize(), dc, p.x, p.y, SRCCOPY);
  ReleaseDC(mainWindow, dc);
}

void MergeSavedUnder(int32_t x, int32_t y, bool first) {
  if (!savedImage.dc) return;
  int32_t n = SpriteSize();
  if (!first) BitBlt(workImage.dc, spriteX - x, spriteY - y, n, n, savedImage.dc, 0, 0, SRCCOPY);
  BitBlt(savedImage.dc, 0, 0, n, n, workImage.dc, 0, 0, SRCCOPY);
}

void DrawSprite(int32_t x, int32_t y, int flags) {
  const OffscreenImage& image = (flags & SPRITE_BLACK) ? blackSprite : whiteSprite;
  int32_t n = SpriteSize();
  // The piece where the mask is black, the destination left as it is where it is white.
  DWORD rop = MAKEROP4(DSTCOPY, SRCCOPY);
  if (flags & SPRITE_TO_SCREEN) {
    HDC dc = GetDC(mainWindow);
    if (!dc) return;
    POINT p = SpriteTopLeft(x, y);
    MaskBlt(dc, p.x, p.y, n, n, image.dc, 0, 0, spriteMask, 0, 0, rop);
    ReleaseDC(mainWindow, dc);
  } else {
    MaskBlt(workImage.dc, x, y, n, n, image.dc, 0, 0, spriteMask, 0, 0, rop);
  }
}

void SpriteBegin(int32_t x, int32_t y, bool black) {
  spriteX = x;
  spriteY = y;
  SaveUnder(x, y);
  MergeSavedUnder(x, y, true);
  DrawSprite(x, y, (black ? SPRITE_BLACK : 0) | SPRITE_TO_SCREEN);
}

void SpriteStep(int32_t nx, int32_t ny, bool black) {
  int flags = black ? SPRITE_BLACK : 0;
  // The old square goes back with the piece already drawn at its new place, so no pixel
  // of the piece is ever erased and redrawn.
  DrawSprite(nx - spriteX, ny - spriteY, flags);
  RestoreUnder(spriteX, spriteY);
  SaveUnder(nx, ny);
  MergeSavedUnder(nx, ny, false);
  DrawSprite(nx, ny, flags | SPRITE_TO_SCREEN);
  spriteX = nx;
  spriteY = ny;
}

void SpriteEnd() {
  RestoreUnder(spriteX, spriteY);
}
