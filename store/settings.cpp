// The settings the program keeps between runs.
#include "store/settings.h"

#include "game/board.h"

int32_t SoundOn = 0;
int32_t AutoPlay = 0;
int32_t AnimationMode = 0;

bool LoadSettings() {
  SoundOn = 1;
  AutoPlay = 0;
  AnimationMode = 2;
  playerInfo[WHITE].isComputer = 0;
  playerInfo[BLACK].isComputer = 0;
  return true;
}
