// Platform-internal: modules and their resource entries, the reading of compiled blocks
// and of library files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

// A resource type or id: a number or a name.
struct ResourceName {
  bool isName = false;
  WORD number = 0;
  std::u16string name;
};

// One resource of a module; HRSRC points at it.
struct ResourceEntry {
  ResourceName type;
  ResourceName id;
  WORD language = 0;
  const uint8_t* data = nullptr;
  DWORD size = 0;
};

// The program itself or a library read from its file; HMODULE points at it. A module is
// never destroyed, so its handles and resource pointers stay valid to the end.
struct Module {
  std::u16string fileName;        // empty for the program
  std::vector<uint64_t> storage;  // a library's section, 8-aligned; the program's is mapped
  std::vector<ResourceEntry> entries;
  int references = 0;  // LoadLibrary calls not yet matched by FreeLibrary
};

namespace res {

// Reads every block of a resource section into entries that point into `data`. False,
// with `entries` unchanged, when any block is malformed.
bool ParseSection(const uint8_t* data, size_t size, std::vector<ResourceEntry>* entries);

// Finds the resource section of a shared library's file image: a 64-bit little-endian
// ELF shared object of the given machine without an interpreter (not a program), every
// header within the file. False when the image is anything else or has no such section.
bool FindLibrarySection(const uint8_t* file, size_t size, uint16_t machine, size_t* offset,
                        size_t* length);

// Reads a library file and copies out its resource section; false when the file is
// missing, unreadable, too large or not a resource library for this machine.
bool ReadLibrarySection(const std::string& path, std::vector<uint64_t>* section,
                        size_t* sectionSize);

// Reads exactly size bytes, again after a signal; false at the file's end or on an error.
bool ReadAll(int fd, uint8_t* out, size_t size);

// The ELF machine number of the libraries the running program reads; 0 when it cannot be
// read. machine_self.cpp: the program's own; machine_fixed.cpp: the build's (the browser's
// program is no ELF file).
uint16_t NativeMachine();

// Frees every library that FreeLibrary has let go of. The platform itself keeps them to the
// program's end, so that no pointer into their resources dangles; only a program that
// knows it holds none (a test, a fuzzer that loads a library per input) may call this.
void DiscardFreedLibraries();

// The entry of a module (null: the program) for a type and name, preferring `language`,
// then its primary language, then language neutral, then any.
const ResourceEntry* Find(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language);

}  // namespace res
