// WAVE images for the sound tests.
#include "tests/sound/wave.h"

#include <cstring>

#include "platform/core/littleendian.h"

namespace {

// Appends exactly four bytes of name with no terminator, the width of a RIFF chunk or form id.
void PutName(Bytes& b, const char* name) {
  b.insert(b.end(), name, name + 4);
}

}  // namespace

Bytes Chunk(const char* name, const Bytes& body, int64_t size) {
  Bytes b;
  PutName(b, name);
  // A negative size means the body's length; any other is written as given, even one that
  // disagrees with the body, to build damaged images.
  AppendU32(static_cast<uint32_t>(size < 0 ? static_cast<int64_t>(body.size()) : size), &b);
  b.insert(b.end(), body.begin(), body.end());
  // The pad byte follows an odd body but the size field leaves it out: a body of 3 bytes gives
  // size 3 and 4 bytes after the header.
  if (body.size() % 2 == 1) b.push_back(0);
  return b;
}

Bytes FormatBody(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t tag, int blockAlign) {
  // Block alignment defaults to one frame: 2 channels of 16 bits give 4, and the byte rate written
  // below is then rate times 4, 88200 at 22050.
  uint32_t align = blockAlign < 0 ? channels * bits / 8u : static_cast<uint32_t>(blockAlign);
  Bytes b;
  AppendU16(tag, &b);
  AppendU16(channels, &b);
  AppendU32(rate, &b);
  AppendU32(rate * align, &b);
  AppendU16(align, &b);
  AppendU16(bits, &b);
  return b;
}

Bytes Format(uint16_t channels, uint32_t rate, uint16_t bits) {
  return Chunk("fmt ", FormatBody(channels, rate, bits));
}

Bytes Data(size_t n) {
  Bytes samples;
  for (size_t i = 0; i < n; ++i) samples.push_back(static_cast<uint8_t>(i + 1));
  return Chunk("data", samples);
}

Bytes Riff(const std::vector<Bytes>& chunks, int64_t size, const char* magic, const char* form) {
  Bytes body;
  PutName(body, form);
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b;
  PutName(b, magic);
  // The RIFF size counts the form id and the chunks but not its own 8-byte header.
  AppendU32(static_cast<uint32_t>(size < 0 ? static_cast<int64_t>(body.size()) : size), &b);
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

bool FindData(const uint8_t* image, size_t size, size_t* offset, uint32_t* length) {
  // The walk starts after the 12-byte RIFF header and stops when fewer than 8 bytes remain for a
  // chunk header.
  for (size_t pos = 12; pos + 8 <= size;) {
    uint32_t n = ReadU32(image + pos + 4);
    if (std::memcmp(image + pos, "data", 4) == 0) {
      *offset = pos + 8;
      *length = n;
      return true;
    }
    // Skips header, body and pad: a 3-byte LIST at 12 puts the next chunk at 12 + 8 + 3 + 1 = 24.
    pos += 8 + n + n % 2;
  }
  return false;
}
