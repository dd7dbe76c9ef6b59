// Playback of the computer's moves on screen.
#include "render/playback.h"

Move PlaybackMove;
