// The settings the program keeps between runs.
#include "store/settings.h"

int32_t SoundOn = 0;
int32_t AutoPlay = 0;
int32_t AnimationMode = 0;
