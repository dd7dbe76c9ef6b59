// The sound service: plays a RIFF WAVE image held in memory (PCM, 8-bit unsigned or 16-bit
// signed, mono or stereo) through the host's audio. The host plays one sound at a time, in
// the background: a new sound replaces the one that plays. Nothing here ever waits for a
// sound to end, and a host without audio plays nothing. The image stays where it is while
// it plays (a resource does), since a host may read the samples as it goes.
//
// sndPlaySoundW gets only a pointer, as the classic call does. Its bound is the RIFF
// header's size: the image is trusted to be as long as its RIFF header says. When the
// image lies in a loaded resource, the end of that resource bounds it as well, so a damaged
// size field in a library's sound is never read past. Callers that know the size use
// PlayWaveImage, which never reads past image + size.
#pragma once

#include <cstddef>

#include "platform/types.h"

struct HostSound;

constexpr UINT SND_SYNC = 0x0000;       // accepted, but the service never waits for the end
constexpr UINT SND_ASYNC = 0x0001;      // play in the background (the service always does)
constexpr UINT SND_NODEFAULT = 0x0002;  // no default sound when this one fails (there is none)
constexpr UINT SND_MEMORY = 0x0004;     // `sound` points at a WAVE image, not a file name

// Plays the WAVE image at `sound` (with SND_MEMORY); TRUE when the host took it. Null only
// stops the playing sound and returns FALSE; a file name (no SND_MEMORY) plays nothing.
BOOL sndPlaySoundW(LPCWSTR sound, UINT flags);

// Plays the WAVE image of `size` bytes at `image`; TRUE when the host took it.
BOOL PlayWaveImage(const void* image, size_t size, UINT flags);

// Reads the WAVE image of `size` bytes at `image` into the samples and their format; false
// when it is malformed, not PCM of a playable format, or holds no whole sample frame. A
// RIFF size or a data chunk that runs past `size` is cut to it (a truncated file plays as
// far as it goes); the samples are cut to whole frames.
bool ParseWaveImage(const void* image, size_t size, HostSound* out);
