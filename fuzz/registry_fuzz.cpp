// The registry file: the text the settings registry reads at start from the user's file.
#include <cstddef>
#include <cstdint>

#include "platform/registry/internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reg::Store store;
  reg::ClearStore(&store);
  // Exactly the file's bytes, no terminator, as the file reader passes them.
  if (reg::ParseRegistryText(reinterpret_cast<const char*>(data), size, &store)) {
    // A store that was read is written back as the program would save it.
    reg::FormatRegistryText(store);
  }
  return 0;
}
