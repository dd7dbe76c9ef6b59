// The headless runner's scripts: a file of steps, read and checked before anything runs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/runner/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<Step> steps;
  std::string error;
  ParseScript("fuzz.tessel", text, &steps, &error);
  return 0;
}
