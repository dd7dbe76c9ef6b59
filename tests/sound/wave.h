// WAVE images for the sound tests, built chunk by chunk, and a walk that finds an image's
// samples on its own, apart from the reader under test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

using Bytes = std::vector<uint8_t>;

// A chunk with that four-character name and body, padded to an even length; its size field
// is the body's length unless `size` is given.
Bytes Chunk(const char* name, const Bytes& body, int64_t size = -1);
// The body of a "fmt " chunk; the block alignment follows channels and bits unless given.
Bytes FormatBody(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t tag = 1,
                 int blockAlign = -1);
// A PCM "fmt " chunk.
Bytes Format(uint16_t channels, uint32_t rate, uint16_t bits);
// A "data" chunk of n sample bytes 1, 2, 3, ...
Bytes Data(size_t n);
// The image: the RIFF header, its size field counting the chunks unless `size` is given.
Bytes Riff(const std::vector<Bytes>& chunks, int64_t size = -1, const char* magic = "RIFF",
           const char* form = "WAVE");

// The offset of the first "data" chunk's body and its size field; false when there is none.
bool FindData(const uint8_t* image, size_t size, size_t* offset, uint32_t* length);
