// The SDL host's audio: one device, opened with the first sound, that plays one sound at a
// time; a new sound replaces the one that plays.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/host/sdl/state.h"

namespace sdl {

namespace {

// Opens the audio device once, in the first sound's format. On a machine without audio
// the sound libraries that SDL probes print their complaints; they are kept off stderr, and
// a device that could not be opened is not tried again, so later sounds cost nothing.
bool OpenAudio(const SDL_AudioSpec& want) {
  if (sh.audio != 0) return true;
  if (sh.audioFailed) return false;
  std::FILE* quiet = std::fopen("/dev/null", "w");
  int saved = quiet != nullptr ? dup(STDERR_FILENO) : -1;
  if (saved >= 0) dup2(fileno(quiet), STDERR_FILENO);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
    sh.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &sh.audioSpec, 0);
  if (saved >= 0) {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  if (quiet != nullptr) std::fclose(quiet);
  sh.audioFailed = sh.audio == 0;
  return !sh.audioFailed;
}

// Queues the sound's whole frames in the device's format, converted when the sound has
// another one: reopening the device for it would wait for the audio thread.
bool QueueConverted(const HostSound& sound, SDL_AudioFormat format) {
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(sound.channels), sound.rate,
                        sh.audioSpec.format, sh.audioSpec.channels, sh.audioSpec.freq) < 0)
    return false;
  size_t frame = static_cast<size_t>(sound.channels * sound.bitsPerSample / 8);
  size_t bytes = std::min(sound.bytes, static_cast<size_t>(SDL_MAX_SINT32 / cvt.len_mult));
  bytes -= bytes % frame;
  const void* samples = sound.data;
  std::vector<Uint8> converted;
  if (cvt.needed) {
    const Uint8* from = static_cast<const Uint8*>(sound.data);
    converted.assign(from, from + bytes);
    converted.resize(bytes * static_cast<size_t>(cvt.len_mult));
    cvt.buf = converted.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) return false;
    samples = converted.data();
    bytes = static_cast<size_t>(cvt.len_cvt);
  }
  SDL_ClearQueuedAudio(sh.audio);
  if (bytes == 0 || SDL_QueueAudio(sh.audio, samples, static_cast<Uint32>(bytes)) != 0)
    return false;
  SDL_PauseAudioDevice(sh.audio, 0);
  return true;
}

}  // namespace

bool PlaySound(const HostSound* sound) {
  if (sound == nullptr) {
    if (sh.audio != 0) SDL_ClearQueuedAudio(sh.audio);
    return true;
  }
  if (sh.audioFailed || sound->data == nullptr || sound->rate < 1000 || sound->rate > 192000 ||
      (sound->channels != 1 && sound->channels != 2) ||
      (sound->bitsPerSample != 8 && sound->bitsPerSample != 16))
    return false;
  SDL_AudioSpec want{};
  want.freq = sound->rate;
  want.channels = static_cast<Uint8>(sound->channels);
  want.format = sound->bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
  want.samples = 1024;
  return OpenAudio(want) && QueueConverted(*sound, want.format);
}

void CloseAudio() {
  if (sh.audio != 0) SDL_CloseAudioDevice(sh.audio);
  sh.audio = 0;
}

}  // namespace sdl
