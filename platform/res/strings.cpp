// Strings by number from a module's string table.
#include "platform/res/format.h"
#include "platform/res/module.h"
#include "platform/resource.h"

int LoadString(HINSTANCE instance, UINT id, LPWSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  buffer[0] = 0;
  if (id > 0xFFFF) return 0;
  // Strings live in blocks of 16; block n + 1 holds ids 16n to 16n + 15.
  const ResourceEntry* block =
      res::Find(instance, MAKEINTRESOURCE(RT_STRING), MAKEINTRESOURCE(id / 16 + 1), 0);
  if (block == nullptr) return 0;
  size_t pos = 0;
  for (UINT i = 0;; ++i) {
    if (block->size - pos < 2) return 0;
    size_t length = res::ReadU16(block->data + pos);
    pos += 2;
    if ((block->size - pos) / 2 < length) return 0;
    if (i == id % 16) {
      size_t n = length < static_cast<size_t>(size - 1) ? length : static_cast<size_t>(size - 1);
      for (size_t k = 0; k < n; ++k)
        buffer[k] = static_cast<char16_t>(res::ReadU16(block->data + pos + 2 * k));
      buffer[n] = 0;
      return static_cast<int>(n);
    }
    pos += 2 * length;
  }
}
