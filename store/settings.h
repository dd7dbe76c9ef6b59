// The settings the program keeps between runs. All are zero until the registry store
// loads them at start.
#pragma once

#include <cstdint>

extern int32_t SoundOn;        // 1: sound effects on
extern int32_t AutoPlay;       // 1: change to the next player automatically after a turn
extern int32_t AnimationMode;  // 0 off, 1 slow, 2 normal, 3 fast (blinking)
