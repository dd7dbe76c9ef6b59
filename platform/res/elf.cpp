// Reading the resource section of a library file without loading it: the file is never
// mapped for execution and none of its code runs. Every header field that leads to
// another place in the file is checked against the file's size first.
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/res/format.h"
#include "platform/res/module.h"

namespace res {

namespace {

constexpr size_t MAX_LIBRARY_SIZE = size_t{64} << 20;

// A range inside a file of `size` bytes, without overflow.
bool Within(uint64_t offset, uint64_t length, size_t size) {
  return offset <= size && length <= size - offset;
}

}  // namespace

bool ReadAll(int fd, uint8_t* out, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = read(fd, out + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool FindLibrarySection(const uint8_t* file, size_t size, uint16_t machine, size_t* offset,
                        size_t* length) {
  Elf64_Ehdr eh;
  if (size < sizeof eh) return false;
  std::memcpy(&eh, file, sizeof eh);
  if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64 ||
      eh.e_ident[EI_DATA] != ELFDATA2LSB || eh.e_ident[EI_VERSION] != EV_CURRENT)
    return false;
  if (eh.e_type != ET_DYN || machine == 0 || eh.e_machine != machine ||
      eh.e_version != EV_CURRENT || eh.e_ehsize < sizeof eh)
    return false;
  // A program is a shared object too when it is position-independent; it names its
  // interpreter, a library does not.
  if (eh.e_phnum != 0) {
    if (eh.e_phentsize != sizeof(Elf64_Phdr) ||
        !Within(eh.e_phoff, uint64_t{eh.e_phnum} * sizeof(Elf64_Phdr), size))
      return false;
    for (size_t i = 0; i < eh.e_phnum; ++i) {
      Elf64_Phdr ph;
      std::memcpy(&ph, file + eh.e_phoff + i * sizeof ph, sizeof ph);
      if (ph.p_type == PT_INTERP) return false;
    }
  }
  if (eh.e_shentsize != sizeof(Elf64_Shdr) || eh.e_shnum == 0 || eh.e_shstrndx >= eh.e_shnum)
    return false;
  if (!Within(eh.e_shoff, uint64_t{eh.e_shnum} * sizeof(Elf64_Shdr), size)) return false;
  auto section = [&](size_t index) {
    Elf64_Shdr sh;
    std::memcpy(&sh, file + eh.e_shoff + index * sizeof sh, sizeof sh);
    return sh;
  };
  Elf64_Shdr names = section(eh.e_shstrndx);
  if (names.sh_type != SHT_STRTAB || !Within(names.sh_offset, names.sh_size, size)) return false;
  const char* strings = reinterpret_cast<const char*>(file + names.sh_offset);
  constexpr size_t wantedLength = sizeof SECTION_NAME;  // with the terminator
  for (size_t i = 0; i < eh.e_shnum; ++i) {
    Elf64_Shdr sh = section(i);
    if (sh.sh_name >= names.sh_size || names.sh_size - sh.sh_name < wantedLength) continue;
    if (std::memcmp(strings + sh.sh_name, SECTION_NAME, wantedLength) != 0) continue;
    if (sh.sh_type != SHT_PROGBITS || !Within(sh.sh_offset, sh.sh_size, size)) return false;
    *offset = static_cast<size_t>(sh.sh_offset);
    *length = static_cast<size_t>(sh.sh_size);
    return true;
  }
  return false;
}

bool ReadLibrarySection(const std::string& path, std::vector<uint64_t>* section,
                        size_t* sectionSize) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  std::vector<uint8_t> file;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
            static_cast<uint64_t>(st.st_size) <= MAX_LIBRARY_SIZE;
  if (ok) {
    file.resize(static_cast<size_t>(st.st_size));
    ok = ReadAll(fd, file.data(), file.size());
  }
  close(fd);
  size_t offset = 0, length = 0;
  if (!ok || !FindLibrarySection(file.data(), file.size(), NativeMachine(), &offset, &length))
    return false;
  section->assign((length + 7) / 8, 0);
  if (length > 0) std::memcpy(section->data(), file.data() + offset, length);
  *sectionSize = length;
  return true;
}

}  // namespace res
