// Human move input: the four stylus messages of the main window turned into moves. A
// piece is lifted, dragged as a sprite and dropped; a double tap places or removes at
// once. The Board changes only when a drop is accepted.
#pragma once

#include <cstdint>

#include "game/board.h"

extern int dragging;          // a piece is lifted and follows the stylus
extern GridPoint dragSource;  // where it was lifted: a grid point, or b = HAND from the hand
extern int dragBlack;         // the lifted piece is black

// The press handler: lifts the piece under the stylus when the rules allow.
void StylusDown(int32_t x, int32_t y);
// The drag handler: the lifted piece follows the stylus.
void StylusMove(int32_t x, int32_t y);
// The release handler: drops the lifted piece, or puts it back when the drop is refused.
void StylusUp(int32_t x, int32_t y);
// The double-tap handler: places on an empty point, or removes an opponent piece.
void DoubleTap(int32_t x, int32_t y);
// Writes the accepted drop of the piece from dragSource at target into the live Board and
// PlayerInfo, draws it and records it for undo.
void ApplyHumanMove(GridPoint target);
