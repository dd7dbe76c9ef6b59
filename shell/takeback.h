// Taking back the last step of a person's turn on the screen: the removal first, then the
// move, as the undo record (game/undo.h) holds them.
#pragma once

// Takes back the last recorded step: the removal when one is recorded, else the move.
void Undo();
