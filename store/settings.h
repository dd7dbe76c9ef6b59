// The settings the program keeps between runs, the choice of players and the best list,
// in the registry under SOFTWARE\Apps\Varo The Tessel. They are read once at start and
// written once when the main window closes; in between only the copies in memory change.
#pragma once

#include <cstdint>

#include "platform/registry.h"

extern int32_t SoundOn;        // 1: sound effects on
extern int32_t AutoPlay;       // 1: change to the next player automatically after a turn
extern int32_t AnimationMode;  // 0 off, 1 slow, 2 normal, 3 fast (blinking)

// AnimationMode values.
constexpr int32_t ANIMATION_OFF = 0;
constexpr int32_t ANIMATION_SLOW = 1;
constexpr int32_t ANIMATION_NORMAL = 2;
constexpr int32_t ANIMATION_BLINK = 3;

// The AnimationMode the playback uses: a value outside 0..3 counts as normal.
int32_t EffectiveAnimationMode();

// Reads the settings, the players and the best list, creating every missing key and value
// with its default. False when the product key or the player keys cannot be had.
bool LoadSettings();
// Writes them back into the keys that exist. False when the product key cannot be opened.
bool SaveSettings();
// Reads a value of up to 4 bytes into variable; when that fails, sets variable to the
// default and writes it as REG_DWORD. True when the value was read or written.
bool ReadDwordOrDefault(HKEY key, LPCWSTR valueName, int32_t* variable, int32_t defaultValue);
