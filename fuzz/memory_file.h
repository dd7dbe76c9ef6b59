// A file in memory that a path leads to, its bytes replaced for each input: the fuzzers
// hand their inputs to code that reads files, without a write to disk per run.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

// Makes the file in memory and a symbolic link to it at `link`; aborts on failure.
inline int MemoryFileAt(const char* name, const std::string& link) {
  int fd = memfd_create(name, MFD_CLOEXEC);
  if (fd < 0) abort();
  std::string target = "/proc/self/fd/" + std::to_string(fd);
  unlink(link.c_str());
  if (symlink(target.c_str(), link.c_str()) != 0) abort();
  return fd;
}

// Replaces the file's bytes with these; false when that fails.
inline bool Overwrite(int fd, const void* data, size_t size) {
  if (ftruncate(fd, 0) != 0) return false;
  ssize_t n = pwrite(fd, data, size, 0);
  return n >= 0 && static_cast<size_t>(n) == size;
}
