// Moving a file to a free name in one step: the system refuses to move it over another.
#include <fcntl.h>

#include <cstdio>

#include "platform/registry/internal.h"

namespace reg {

bool MoveToFreeName(const std::string& from, const std::string& to) {
  return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

}  // namespace reg
