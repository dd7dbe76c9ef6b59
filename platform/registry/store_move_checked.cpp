// Moving a file to a free name where the system has no atomic move (the browser's file
// system, which no other process shares): the name is taken only when nothing is there,
// under the lock every save holds.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "platform/registry/internal.h"

namespace reg {

bool MoveToFreeName(const std::string& from, const std::string& to) {
  struct stat there;
  if (lstat(to.c_str(), &there) == 0) {
    errno = EEXIST;
    return false;
  }
  return errno == ENOENT && rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace reg
