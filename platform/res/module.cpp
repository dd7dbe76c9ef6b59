// Modules: the program's own resources, libraries read by file name, and finding and
// loading a resource of either.
#include "platform/res/module.h"

#include <climits>
#include <deque>
#include <memory>

#include "platform/language.h"
#include "platform/process/internal.h"
#include "platform/res/language.h"
#include "platform/resource.h"
#include "platform/utf.h"

// The linker marks the start and end of the program's resource section; both are null
// when the program has none.
extern "C" {
extern const uint8_t __start_tessel_rsrc[] __attribute__((weak, visibility("hidden")));
extern const uint8_t __stop_tessel_rsrc[] __attribute__((weak, visibility("hidden")));
}

namespace {

constexpr size_t MAX_FILE_NAME = 255;

std::deque<std::unique_ptr<Module>> libraries;  // every library ever read, never freed
DWORD lastError = 0;                            // what the last failing call left
std::string lastLibraryFile;                    // what the last LoadLibrary read
std::vector<std::string> lastLibraryFolders;    // where it looked

Module* ProgramModule() {
  static Module* program = [] {
    static Module m;
    const uint8_t* start = __start_tessel_rsrc;
    const uint8_t* stop = __stop_tessel_rsrc;
    if (start != nullptr && stop != nullptr && stop > start)
      res::ParseSection(start, static_cast<size_t>(stop - start), &m.entries);
    m.references = 1;
    return &m;
  }();
  return program;
}

char16_t Fold(char16_t c) {
  if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
    return static_cast<char16_t>(c - 0x20);
  return c;
}

bool SameText(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

// Reads a terminated string of at most `limit` units; false when it is longer.
bool ReadString(LPCWSTR s, size_t limit, std::u16string* out) {
  out->clear();
  for (size_t i = 0; s[i] != 0; ++i) {
    if (i == limit) return false;
    out->push_back(s[i]);
  }
  return true;
}

// The resource name a caller passed: a number, "#123", or a name.
bool ToResourceName(LPCWSTR p, ResourceName* out) {
  if (p == nullptr) return false;
  if (IS_INTRESOURCE(p)) {
    out->number = static_cast<WORD>(reinterpret_cast<uintptr_t>(p));
    return true;
  }
  if (!ReadString(p, 256, &out->name) || out->name.empty()) return false;
  if (out->name[0] == u'#') {
    uint32_t v = 0;
    if (out->name.size() < 2 || out->name.size() > 6) return false;
    for (size_t i = 1; i < out->name.size(); ++i) {
      if (out->name[i] < u'0' || out->name[i] > u'9') return false;
      v = v * 10 + (out->name[i] - u'0');
    }
    if (v > 0xFFFF) return false;
    out->number = static_cast<WORD>(v);
    out->name.clear();
    return true;
  }
  out->isName = true;
  return true;
}

bool Matches(const ResourceName& have, const ResourceName& want) {
  if (have.isName != want.isName) return false;
  return have.isName ? SameText(have.name, want.name) : have.number == want.number;
}

Module* Known(HMODULE module) {
  if (module == nullptr || module == ProgramModule()) return ProgramModule();
  for (const auto& m : libraries)
    if (m.get() == module) return m.get();
  return nullptr;
}

// The plain file name of a library as UTF-8; false for paths, "..", or odd names.
bool PlainFileName(LPCWSTR name, std::u16string* wide, std::string* utf8) {
  if (name == nullptr || IS_INTRESOURCE(name) || !ReadString(name, MAX_FILE_NAME, wide))
    return false;
  if (wide->empty() || *wide == u"." || wide->find(u"..") != std::u16string::npos) return false;
  if (wide->find(u'.') == std::u16string::npos) *wide += u".dll";  // as the classic call does
  for (char16_t c : *wide)
    if (c == u'/' || c == u'\\' || c < 0x20) return false;
  return Utf16ToUtf8Strict(*wide, utf8);  // a lone surrogate names no file
}

Module* FindLoaded(const std::u16string& fileName) {
  for (const auto& m : libraries)
    if (m->references > 0 && SameText(m->fileName, fileName)) return m.get();
  return nullptr;
}

// Records why LoadLibrary failed; null for its caller.
HMODULE Failed(DWORD error) {
  lastError = error;
  return nullptr;
}

// A resource handle is accepted only when it is an entry of a known module.
const ResourceEntry* Checked(HMODULE module, HRSRC res) {
  Module* m = Known(module);
  if (m == nullptr || res == nullptr) return nullptr;
  for (const ResourceEntry& e : m->entries)
    if (&e == res) return &e;
  return nullptr;
}

}  // namespace

namespace res {

const ResourceEntry* Find(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language) {
  Module* m = Known(module);
  ResourceName wantType, wantName;
  if (m == nullptr || !ToResourceName(type, &wantType) || !ToResourceName(name, &wantName))
    return nullptr;
  const ResourceEntry* best = nullptr;
  int bestRank = INT_MAX;
  for (const ResourceEntry& e : m->entries) {
    if (!Matches(e.type, wantType) || !Matches(e.id, wantName)) continue;
    int rank = e.language == language                                        ? 0
               : language != 0 && (e.language & 0x3FF) == (language & 0x3FF) ? 1
               : e.language == 0                                             ? 2
                                                                             : 3;
    if (rank < bestRank) best = &e, bestRank = rank;
  }
  return best;
}

void DiscardFreedLibraries() {
  std::erase_if(libraries, [](const std::unique_ptr<Module>& m) { return m->references <= 0; });
}

}  // namespace res

HMODULE GetModuleHandle(LPCWSTR name) {
  if (name == nullptr) return ProgramModule();
  std::u16string wide;
  std::string utf8;
  if (!PlainFileName(name, &wide, &utf8)) return nullptr;
  return FindLoaded(wide);
}

DWORD GetLastError() {
  return lastError;
}

void SetLastError(DWORD error) {
  lastError = error;
}

std::string LastLibraryFile() {
  return lastLibraryFile;
}

std::vector<std::string> LastLibraryFolders() {
  return lastLibraryFolders;
}

HMODULE LoadLibrary(LPCWSTR fileName) {
  lastLibraryFile.clear();
  lastLibraryFolders.clear();
  std::u16string wide;
  std::string utf8;
  if (!PlainFileName(fileName, &wide, &utf8)) return Failed(ERROR_INVALID_NAME);
  if (Module* loaded = FindLoaded(wide)) {
    ++loaded->references;
    return loaded;
  }
  // The language component is read in the user's language, as the handheld's platform
  // picks it by its settings; the game asks for it by its one name.
  std::string path;
  if (!res::LibraryPath(wide, utf8, UserLanguage(), proc::ProgramFolders(), &path,
                        &lastLibraryFolders))
    return Failed(ERROR_MOD_NOT_FOUND);
  lastLibraryFile = path;
  // The first file found is the library; a broken one is not passed over.
  auto m = std::make_unique<Module>();
  size_t size = 0;
  if (!res::ReadLibrarySection(path, &m->storage, &size)) return Failed(ERROR_BAD_EXE_FORMAT);
  if (!res::ParseSection(reinterpret_cast<const uint8_t*>(m->storage.data()), size, &m->entries))
    return Failed(ERROR_BAD_EXE_FORMAT);
  m->fileName = wide;
  m->references = 1;
  libraries.push_back(std::move(m));
  return libraries.back().get();
}

BOOL FreeLibrary(HMODULE module) {
  // The module's memory stays, so that pointers into its resources never dangle; an
  // unloaded library is only forgotten by name and read anew by the next LoadLibrary.
  if (module == nullptr || module == ProgramModule()) return FALSE;
  Module* m = Known(module);
  if (m == nullptr || m->references <= 0) return FALSE;
  --m->references;
  return TRUE;
}

HRSRC FindResource(HMODULE module, LPCWSTR name, LPCWSTR type) {
  return res::Find(module, type, name, 0);
}

HRSRC FindResourceEx(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language) {
  return res::Find(module, type, name, language);
}

HGLOBAL LoadResource(HMODULE module, HRSRC res) {
  const ResourceEntry* e = Checked(module, res);
  // An empty resource has no data: its pointer lies in no resource, so a reader given the
  // pointer alone (sndPlaySoundW, a template without its size) would find no bound.
  return e != nullptr && e->size > 0 ? e->data : nullptr;
}

void* LockResource(HGLOBAL data) {
  return const_cast<void*>(data);
}

DWORD SizeofResource(HMODULE module, HRSRC res) {
  const ResourceEntry* e = Checked(module, res);
  return e != nullptr ? e->size : 0;
}

DWORD ResourceBytesFrom(const void* p) {
  auto inside = [p](const Module& m) -> DWORD {
    uintptr_t q = reinterpret_cast<uintptr_t>(p);
    for (const ResourceEntry& e : m.entries) {
      uintptr_t start = reinterpret_cast<uintptr_t>(e.data);
      if (q >= start && q - start < e.size) return static_cast<DWORD>(e.size - (q - start));
    }
    return 0;
  };
  if (p == nullptr) return 0;
  if (DWORD n = inside(*ProgramModule())) return n;
  for (const auto& m : libraries)
    if (DWORD n = inside(*m)) return n;
  return 0;
}
