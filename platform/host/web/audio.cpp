// The browser host's sounds: played through Web Audio by the page (page.js), each sound
// stopping the one before. A page may play only after a person has used it; a sound before
// that is not played.
#include <emscripten.h>

#include "platform/host/web/state.h"

EM_JS(bool, tessel_web_play, (const void* data, int bytes, int rate, int channels, int bits),
      { return Module.tesselPage.play(data, bytes, rate, channels, bits); });

namespace web {

bool PlaySound(const HostSound* sound) {
  if (sound == nullptr) return tessel_web_play(nullptr, 0, 0, 0, 0);
  if ((sound->channels != 1 && sound->channels != 2) ||
      (sound->bitsPerSample != 8 && sound->bitsPerSample != 16) || sound->rate <= 0)
    return false;
  return tessel_web_play(sound->data, static_cast<int>(sound->bytes), sound->rate, sound->channels,
                         sound->bitsPerSample);
}

}  // namespace web
