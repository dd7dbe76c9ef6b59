// The sound service: reads a RIFF WAVE image within its bound and hands its PCM samples to
// the host, which plays them in the background.
#include "platform/sound.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/core/littleendian.h"
#include "platform/host.h"
#include "platform/resource.h"

namespace {

constexpr size_t RIFF_HEADER_BYTES = 12;  // "RIFF", the size of what follows, "WAVE"
constexpr size_t CHUNK_HEADER_BYTES = 8;  // the chunk's name and the size of its body
constexpr size_t PCM_FORMAT_BYTES = 16;   // the fields of a PCM "fmt " body
constexpr uint16_t WAVE_FORMAT_PCM = 1;
constexpr uint32_t MIN_RATE = 1000;
constexpr uint32_t MAX_RATE = 192000;

bool Named(const uint8_t* p, const char* name) {
  return std::memcmp(p, name, 4) == 0;
}

// The image's length as its RIFF header says (the size field counts what follows it); 0
// when the header is not that of a RIFF WAVE file. Reads RIFF_HEADER_BYTES at p.
size_t RiffLength(const uint8_t* p) {
  if (!Named(p, "RIFF") || !Named(p + 8, "WAVE")) return 0;
  uint64_t length = uint64_t{ReadU32(p + 4)} + CHUNK_HEADER_BYTES;
  if (length < RIFF_HEADER_BYTES) return 0;
  return static_cast<size_t>(std::min<uint64_t>(length, SIZE_MAX));
}

// Reads a "fmt " body of `size` bytes into the format fields of out; false unless it is PCM
// the hosts play, with the block alignment of its channels and sample size.
bool ReadFormat(const uint8_t* body, size_t size, HostSound* out) {
  if (size < PCM_FORMAT_BYTES) return false;
  uint16_t tag = ReadU16(body);
  uint16_t channels = ReadU16(body + 2);
  uint32_t rate = ReadU32(body + 4);
  uint16_t blockAlign = ReadU16(body + 12);
  uint16_t bits = ReadU16(body + 14);
  if (tag != WAVE_FORMAT_PCM || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) ||
      rate < MIN_RATE || rate > MAX_RATE || blockAlign != channels * bits / 8)
    return false;
  out->rate = static_cast<int>(rate);
  out->channels = channels;
  out->bitsPerSample = bits;
  return true;
}

// The samples of the data body, cut to whole frames; false when not one frame is there.
bool TakeSamples(const uint8_t* body, size_t size, HostSound* sound) {
  size_t frame = static_cast<size_t>(sound->channels * sound->bitsPerSample / 8);
  sound->data = body;
  sound->bytes = size - size % frame;
  return sound->bytes > 0;
}

// How far sndPlaySoundW may read at p: as far as the RIFF header says, and never past the
// end of the loaded resource that holds p; 0 when not even the header is there.
size_t TrustedLength(const uint8_t* p) {
  DWORD inResource = ResourceBytesFrom(p);
  if (inResource != 0 && inResource < RIFF_HEADER_BYTES) return 0;
  size_t length = RiffLength(p);
  if (inResource != 0) length = std::min<size_t>(length, inResource);
  return length;
}

void StopSound() {
  const Host& host = CurrentHost();
  if (host.playSound != nullptr) host.playSound(nullptr);
}

}  // namespace

bool ParseWaveImage(const void* image, size_t size, HostSound* out) {
  if (image == nullptr || out == nullptr || size < RIFF_HEADER_BYTES) return false;
  const uint8_t* p = static_cast<const uint8_t*>(image);
  size_t length = RiffLength(p);
  if (length == 0) return false;
  // A RIFF size past the bytes that are there is a truncated file: read what is there.
  size_t end = std::min(size, length);
  HostSound sound{};
  bool haveFormat = false;
  size_t pos = RIFF_HEADER_BYTES;
  while (end - pos >= CHUNK_HEADER_BYTES) {
    size_t body = pos + CHUNK_HEADER_BYTES;
    size_t room = end - body;
    size_t chunkSize = ReadU32(p + pos + 4);
    if (Named(p + pos, "data")) {
      // The format must come first; a data chunk longer than the image is cut to it.
      if (!haveFormat || !TakeSamples(p + body, std::min(chunkSize, room), &sound)) return false;
      *out = sound;
      return true;
    }
    if (chunkSize > room) return false;  // nothing can follow a chunk that runs past the end
    if (Named(p + pos, "fmt ") && !haveFormat) {
      if (!ReadFormat(p + body, chunkSize, &sound)) return false;
      haveFormat = true;
    }
    pos = body + chunkSize;
    if (chunkSize % 2 == 1 && pos < end) ++pos;  // odd chunks are padded to an even length
  }
  return false;
}

BOOL PlayWaveImage(const void* image, size_t size, UINT) {
  HostSound sound{};
  if (!ParseWaveImage(image, size, &sound)) return FALSE;
  const Host& host = CurrentHost();
  if (host.playSound == nullptr) return FALSE;
  return host.playSound(&sound) ? TRUE : FALSE;
}

BOOL sndPlaySoundW(LPCWSTR sound, UINT flags) {
  if (sound == nullptr) {
    StopSound();
    return FALSE;
  }
  if ((flags & SND_MEMORY) == 0) return FALSE;  // the program never plays sound files
  const uint8_t* p = reinterpret_cast<const uint8_t*>(sound);
  return PlayWaveImage(p, TrustedLength(p), flags);
}
