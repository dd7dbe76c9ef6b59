// The game's sound effects: the four WAVE resources of the program, loaded once at start,
// and the events that play them while the player has sound switched on.
#pragma once

#include "platform/types.h"

// Indexes into SoundTable of the sounds that events play.
constexpr int SOUND_MOVE_DONE = 0;      // a move is complete
constexpr int SOUND_HUMAN_WINS = 2;     // a person has won the game
constexpr int SOUND_COMPUTER_WINS = 3;  // the computer has won the game
constexpr int SOUND_COUNT = 4;          // entry 1 is loaded but no event plays it

struct SoundEntry {
  int resource;      // the number of the "WAVE" resource
  const void* data;  // its complete RIFF WAVE image, null while not loaded
};

extern SoundEntry SoundTable[SOUND_COUNT];  // WAVE 103, 104, 105 and 106, in that order

// Loads every sound of the table from `module`; 1 when all were found, else 0 (a missing
// one stays null and plays nothing).
int LoadSounds(HINSTANCE module);
// Plays sound `index` of the table in the background when sound is on; any other index
// plays nothing, and a sound that is not loaded only stops the one that plays.
void PlaySoundEffect(int index);
