// The game's sound effects: the table of the program's WAVE resources and their playing.
#include "dialogs/sound.h"

#include "platform/resource.h"
#include "platform/sound.h"
#include "store/settings.h"

SoundEntry SoundTable[SOUND_COUNT] = {
    {103, nullptr}, {104, nullptr}, {105, nullptr}, {106, nullptr}};

namespace {

// The image of WAVE `number` of the module; null when it has none.
const void* LoadWave(HINSTANCE module, int number) {
  HRSRC found = FindResource(module, MAKEINTRESOURCE(number), u"WAVE");
  if (found == nullptr) return nullptr;
  return LockResource(LoadResource(module, found));
}

}  // namespace

int LoadSounds(HINSTANCE module) {
  int all = 1;
  for (SoundEntry& entry : SoundTable) {
    entry.data = LoadWave(module, entry.resource);
    if (entry.data == nullptr) all = 0;
  }
  return all;
}

void PlaySoundEffect(int index) {
  if (SoundOn == 0 || index < 0 || index >= SOUND_COUNT) return;
  // A sound that failed to load is null here, and the platform plays nothing for it.
  sndPlaySoundW(static_cast<LPCWSTR>(SoundTable[index].data),
                SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
}
