// Reading compiled resource blocks. Every offset and length comes from a file, so each is
// checked against the block before it is used.
#include "platform/res/format.h"
#include "platform/res/module.h"

namespace res {

namespace {

// Reads a type or id field; false when it points outside the block or is malformed.
bool ReadName(const uint8_t* block, size_t blockSize, uint32_t field, ResourceName* out) {
  if ((field & NAME_FLAG) == 0) {
    if (field > 0xFFFF) return false;
    out->isName = false;
    out->number = static_cast<WORD>(field);
    return true;
  }
  size_t offset = field & ~NAME_FLAG;
  if (offset % 2 != 0 || offset > blockSize || blockSize - offset < 2) return false;
  size_t length = ReadU16(block + offset);
  if (length == 0 || length > MAX_NAME_LENGTH || (blockSize - offset - 2) / 2 < length)
    return false;
  out->isName = true;
  out->name.resize(length);
  for (size_t i = 0; i < length; ++i)
    out->name[i] = static_cast<char16_t>(ReadU16(block + offset + 2 + 2 * i));
  return true;
}

// Parses one block at `block` with `available` bytes to the end of the section; returns
// the block's size, or 0 when it is malformed.
size_t ParseBlock(const uint8_t* block, size_t available, std::vector<ResourceEntry>* out) {
  if (available < BLOCK_HEADER_SIZE || std::memcmp(block, BLOCK_MAGIC, 4) != 0) return 0;
  if (ReadU32(block + 4) != BLOCK_VERSION) return 0;
  size_t blockSize = ReadU32(block + 8);
  size_t count = ReadU32(block + 12);
  if (blockSize < BLOCK_HEADER_SIZE || blockSize > available || blockSize % BLOCK_ALIGN != 0)
    return 0;
  if (count > (blockSize - BLOCK_HEADER_SIZE) / BLOCK_ENTRY_SIZE) return 0;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = block + BLOCK_HEADER_SIZE + i * BLOCK_ENTRY_SIZE;
    ResourceEntry entry;
    if (!ReadName(block, blockSize, ReadU32(e), &entry.type)) return 0;
    if (!ReadName(block, blockSize, ReadU32(e + 4), &entry.id)) return 0;
    entry.language = ReadU16(e + 8);
    size_t offset = ReadU32(e + 12);
    size_t size = ReadU32(e + 16);
    if (offset % 4 != 0 || offset > blockSize || size > blockSize - offset) return 0;
    entry.data = block + offset;
    entry.size = static_cast<DWORD>(size);
    out->push_back(std::move(entry));
  }
  return blockSize;
}

bool AllZero(const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] != 0) return false;
  return true;
}

}  // namespace

bool ParseSection(const uint8_t* data, size_t size, std::vector<ResourceEntry>* entries) {
  std::vector<ResourceEntry> found;
  size_t offset = 0;
  while (offset < size) {
    size_t rest = size - offset;
    // Padding the linker put between the blocks of several objects.
    size_t chunk = rest < BLOCK_ALIGN ? rest : BLOCK_ALIGN;
    if (AllZero(data + offset, chunk)) {
      offset += chunk;
      continue;
    }
    size_t blockSize = ParseBlock(data + offset, rest, &found);
    if (blockSize == 0) return false;
    offset += blockSize;
  }
  entries->insert(entries->end(), found.begin(), found.end());
  return true;
}

}  // namespace res
