// The resources of a language component through the services the game calls: the input
// is a resource section, put into a minimal library file that LoadLibrary reads, and then
// every string, menu, picture, icon, dialog template and sound in it is loaded as the game
// loads it. The file's name lies beside the fuzzer, where LoadLibrary looks first; it is a
// link to a file in memory that each input overwrites, so that LoadLibrary's own search,
// open and read run on every input without the cost of the disk.
#include <elf.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/memory_file.h"
#include "platform/commctrl.h"
#include "platform/gdi.h"
#include "platform/host.h"
#include "platform/res/format.h"
#include "platform/res/module.h"
#include "platform/resource.h"
#include "platform/sound.h"
#include "platform/ui/template.h"

namespace {

std::string fileName;  // the library's plain name
std::string linkPath;  // where that name lies: a link to the file in memory
int memoryFile = -1;   // the library's bytes

void RemoveLink() {
  unlink(linkPath.c_str());
}

// An ELF shared object of this machine with one section, tessel_rsrc, holding `section`.
std::vector<uint8_t> LibraryImage(const uint8_t* section, size_t size) {
  const char names[] = "\0tessel_rsrc\0.shstrtab";
  size_t dataOffset = sizeof(Elf64_Ehdr);
  size_t namesOffset = dataOffset + size;
  size_t headersOffset = (namesOffset + sizeof names + 7) / 8 * 8;
  std::vector<uint8_t> image(headersOffset + 3 * sizeof(Elf64_Shdr));
  Elf64_Ehdr eh{};
  std::memcpy(eh.e_ident, ELFMAG, SELFMAG);
  eh.e_ident[EI_CLASS] = ELFCLASS64;
  eh.e_ident[EI_DATA] = ELFDATA2LSB;
  eh.e_ident[EI_VERSION] = EV_CURRENT;
  eh.e_type = ET_DYN;
  eh.e_machine = res::NativeMachine();
  eh.e_version = EV_CURRENT;
  eh.e_ehsize = sizeof eh;
  eh.e_shoff = headersOffset;
  eh.e_shentsize = sizeof(Elf64_Shdr);
  eh.e_shnum = 3;
  eh.e_shstrndx = 2;
  std::memcpy(image.data(), &eh, sizeof eh);
  if (size > 0) std::memcpy(image.data() + dataOffset, section, size);
  std::memcpy(image.data() + namesOffset, names, sizeof names);
  Elf64_Shdr sh[3] = {};
  sh[1].sh_name = 1;
  sh[1].sh_type = SHT_PROGBITS;
  sh[1].sh_offset = dataOffset;
  sh[1].sh_size = size;
  sh[2].sh_name = 13;
  sh[2].sh_type = SHT_STRTAB;
  sh[2].sh_offset = namesOffset;
  sh[2].sh_size = sizeof names;
  std::memcpy(image.data() + headersOffset, sh, sizeof sh);
  return image;
}

LPCWSTR NameOf(const ResourceName& n) {
  return n.isName ? n.name.c_str() : MAKEINTRESOURCE(n.number);
}

// Loads the resource as the game does, by the service for its type.
void LoadEntry(HMODULE lib, const ResourceEntry& e) {
  LPCWSTR name = NameOf(e.id);
  if (e.type.isName) {
    if (e.type.name != u"WAVE") return;
    HRSRC found = FindResource(lib, name, u"WAVE");
    const void* image = LockResource(LoadResource(lib, found));
    HostSound sound{};
    ParseWaveImage(image, SizeofResource(lib, found), &sound);
    // The game keeps only the pointer; the platform bounds it by the resource's end.
    sndPlaySoundW(static_cast<LPCWSTR>(image), SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
    return;
  }
  switch (e.type.number) {
    case RT_STRING: {
      if (e.id.isName || e.id.number == 0) break;
      WCHAR buffer[300];
      UINT first = (e.id.number - 1u) * 16;
      for (UINT i = 0; i < 16; ++i)
        for (int size : {1, 7, 300}) LoadString(lib, first + i, buffer, size);
      break;
    }
    case RT_MENU:
      if (HMENU menu = LoadMenu(lib, name)) DestroyMenu(menu);
      break;
    case RT_DIALOG: {
      ui::DialogTemplate t;
      ui::ParseDialogTemplate(LockResource(LoadResource(lib, &e)), SizeofResource(lib, &e), &t);
      break;
    }
    case RT_BITMAP:
      if (HBITMAP b = LoadBitmap(lib, name)) DeleteObject(b);
      if (HGDIOBJ b = LoadImage(lib, name, IMAGE_BITMAP, 7, 5, 0)) DeleteObject(b);
      break;
    case RT_GROUP_ICON:
      if (HICON icon = LoadIcon(lib, name)) DestroyIcon(icon);
      if (HGDIOBJ icon = LoadImage(lib, name, IMAGE_ICON, 16, 16, 0))
        DestroyIcon(static_cast<HICON>(icon));
      break;
    default:
      break;
  }
}

}  // namespace

// Makes the file in memory and its link beside the fuzzer, once per process.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) abort();
  std::string exe(path, static_cast<size_t>(n));
  fileName = "fuzz_resources_" + std::to_string(getpid()) + ".dll";
  linkPath = exe.substr(0, exe.rfind('/')) + "/" + fileName;
  memoryFile = MemoryFileAt("fuzz-resources", linkPath);
  atexit(RemoveLink);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Only what ParseSection takes reaches the services; the rest needs no file.
  std::vector<uint8_t> section(data, data + size);
  std::vector<ResourceEntry> entries;
  if (!res::ParseSection(section.data(), section.size(), &entries)) return 0;
  const std::vector<uint8_t> image = LibraryImage(data, size);
  if (!Overwrite(memoryFile, image.data(), image.size())) abort();
  std::u16string wide(fileName.begin(), fileName.end());
  HMODULE lib = LoadLibrary(wide.c_str());
  if (lib == nullptr) abort();  // the section was accepted above
  for (const ResourceEntry& e : lib->entries) LoadEntry(lib, e);
  FreeLibrary(lib);
  // Nothing holds a pointer into the library now (the sound is stopped), so its memory
  // goes, and each input leaves the process as it found it.
  sndPlaySoundW(nullptr, 0);
  res::DiscardFreedLibraries();
  return 0;
}
