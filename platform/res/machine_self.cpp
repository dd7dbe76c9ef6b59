// The machine of the libraries a native program reads: its own, from its ELF header.
#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "platform/res/module.h"

namespace res {

uint16_t NativeMachine() {
  static const uint16_t machine = [] {
    Elf64_Ehdr eh{};
    int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return uint16_t{0};
    bool ok = ReadAll(fd, reinterpret_cast<uint8_t*>(&eh), sizeof eh);
    close(fd);
    if (!ok || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0) return uint16_t{0};
    return static_cast<uint16_t>(eh.e_machine);
  }();
  return machine;
}

}  // namespace res
