// The settings the program keeps between runs. All are zero until LoadSettings runs at
// start.
#pragma once

#include <cstdint>

extern int32_t SoundOn;        // 1: sound effects on
extern int32_t AutoPlay;       // 1: change to the next player automatically after a turn
extern int32_t AnimationMode;  // 0 off, 1 slow, 2 normal, 3 fast (blinking)

// Loads the settings and the players; until they are kept in the registry, every start
// is a first start and takes the defaults: sound on, no automatic change of player,
// normal animation, both colours played by people.
bool LoadSettings();
