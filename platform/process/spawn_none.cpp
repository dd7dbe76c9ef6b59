// The browser has no other processes: its host starts what it can itself
// (Host::startProcess), and nothing else is started.
#include "platform/process/internal.h"

namespace proc {

bool Spawn(const std::string&, const char*, const std::string&, pid_t*) {
  return false;
}

}  // namespace proc
