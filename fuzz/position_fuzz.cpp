// The engine tool's position lines: each input is one line as the eval and search
// commands read it. An accepted position is installed as the live game state, as the
// tool does next.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/engine/position.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  Position position{};
  std::string error;
  if (ParsePosition(line, position, error)) InstallPosition(position);
  return 0;
}
