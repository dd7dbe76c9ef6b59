// Writing PNG files where the build has no libpng (the browser): no file is written.
#include "platform/core/pngfile.h"

bool WritePngFile(const char*, int, int, int, const uint8_t*) {
  return false;
}
