// Playback of the computer's moves on screen.
#pragma once

#include "game/board.h"

extern Move PlaybackMove;  // the computer's move being shown, written by ComputerMove
