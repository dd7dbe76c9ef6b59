// The lifted piece that follows the stylus or the computer's move: a sprite over the
// window, kept flicker-free by drawing each new position over a clean copy of the
// screen before it reaches the window.
#pragma once

#include <cstdint>

#include "platform/types.h"

// DrawSprite flags.
constexpr int SPRITE_BLACK = 1;      // the black piece; else the white one
constexpr int SPRITE_TO_SCREEN = 4;  // onto the window; else into workImage at an offset

extern int32_t spriteX;  // centre of the lifted piece shown, between SpriteBegin and SpriteEnd
extern int32_t spriteY;

// The top-left corner of the sprite square centred on (x, y).
POINT SpriteTopLeft(int32_t x, int32_t y);
// Copies workImage to the window under the sprite centred on (x, y).
void RestoreUnder(int32_t x, int32_t y);
// Copies the window under the sprite centred on (x, y) into workImage.
void SaveUnder(int32_t x, int32_t y);
// Cleans the part of workImage that the old sprite covered, unless first, and keeps
// workImage as the clean background in savedImage.
void MergeSavedUnder(int32_t x, int32_t y, bool first);
// The lifted piece through its mask, onto the window at (x, y) or into workImage at
// offset (x, y).
void DrawSprite(int32_t x, int32_t y, int flags);
// Shows the lifted piece at (x, y); its origin is already drawn without it.
void SpriteBegin(int32_t x, int32_t y, bool black);
// Moves the lifted piece to (nx, ny) without a pixel of it being erased on the way.
void SpriteStep(int32_t nx, int32_t ny, bool black);
// Takes the lifted piece off the window.
void SpriteEnd();
