// Resource-only libraries: read from the program's folder by plain file name, never run,
// never from the current folder; anything that is not such a library gives null, and
// GetLastError says why.
#include <elf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/gdi.h"
#include "platform/res/module.h"
#include "platform/resource.h"
#include "platform/utf.h"
#include "tests/res/support.h"

namespace {

// A plain file name with no folder, which the loader looks up in the program's folder.
constexpr char16_t LIBRARY[] = u"ResTestLib.dll";

std::string LibraryPath() {
  return restest::ProgramFolder() + "/ResTestLib.dll";
}

std::u16string Widen(const std::string& s) {
  return std::u16string(s.begin(), s.end());
}

// The string is built from the count LoadString returns. An id without a string therefore yields
// an empty result.
std::u16string String(HMODULE module, UINT id) {
  WCHAR buffer[200];
  int n = LoadString(module, id, buffer, 200);
  return std::u16string(buffer, static_cast<size_t>(n));
}

// A file in the program's folder under a name of its own, removed at the end.
class FolderFile {
 public:
  // tag: UTF-8 text put into the name before the extension.
  explicit FolderFile(const std::string& bytes, const std::string& tag = "") {
    // The counter keeps names apart within one process, and the process id keeps them apart across
    // parallel runs.
    static int count = 0;
    name_ = "res_test_" + std::to_string(getpid()) + "_" + std::to_string(++count) + tag + ".dll";
    restest::WriteFile(Path(), bytes);
  }
  ~FolderFile() { std::filesystem::remove(Path()); }
  std::string Path() const { return restest::ProgramFolder() + "/" + name_; }
  // Converting the UTF-8 name to UTF-16 makes a tag with characters beyond ASCII reach LoadLibrary
  // as proper UTF-16.
  std::u16string Name() const { return Utf8ToUtf16(name_); }

 private:
  std::string name_;
};

std::string LibraryBytes() {
  std::vector<uint8_t> b = restest::ReadFile(LibraryPath());
  return std::string(b.begin(), b.end());
}

TEST(Library, LoadsByPlainNameAndHoldsItsResources) {
  HMODULE lib = LoadLibrary(LIBRARY);
  ASSERT_NE(lib, nullptr);
  EXPECT_NE(lib, GetModuleHandle(nullptr));
  // The module can be found again by the name it was loaded under, and in the next line by the
  // same name in other case.
  EXPECT_EQ(GetModuleHandle(LIBRARY), lib);
  EXPECT_EQ(GetModuleHandle(u"restestlib.DLL"), lib) << "names ignore case";
  EXPECT_EQ(LoadLibrary(LIBRARY), lib) << "a second load gives the same module";
  EXPECT_EQ(String(lib, 2), u"aus der Bibliothek");
  EXPECT_EQ(String(lib, 4), u"Möchten sie das aktuelle Spiel wirklich abbrechen?");
  EXPECT_EQ(String(lib, 1), u"") << "the program's string 1 is not the library's";
  EXPECT_NE(FindResource(lib, MAKEINTRESOURCE(105), MAKEINTRESOURCE(RT_MENU)), nullptr);
  HRSRC wave = FindResource(lib, MAKEINTRESOURCE(103), u"WAVE");
  ASSERT_NE(wave, nullptr);
  std::vector<uint8_t> file = restest::ReadFile(TESSEL_RES_TESTDATA_DIR "/beep.wav");
  const uint8_t* data = static_cast<const uint8_t*>(LockResource(LoadResource(lib, wave)));
  ASSERT_EQ(SizeofResource(lib, wave), file.size());
  EXPECT_EQ(std::vector<uint8_t>(data, data + file.size()), file);
  // A resource handle from the library is refused when passed with the program's module.
  EXPECT_EQ(LoadResource(GetModuleHandle(nullptr), wave), nullptr) << "another module's handle";
  HICON icon = LoadIcon(lib, MAKEINTRESOURCE(101));
  EXPECT_NE(icon, nullptr);
  DestroyIcon(icon);
}

TEST(Library, NameWithoutExtensionGetsDll) {
  // The name without an extension reaches the same module as the full name.
  EXPECT_EQ(LoadLibrary(u"ResTestLib"), LoadLibrary(LIBRARY));
}

// The library defines no dynamic symbol: nothing is exported, and nothing needs loading.
TEST(Library, DefinesNoDynamicSymbol) {
  std::vector<uint8_t> f = restest::ReadFile(LibraryPath());
  ASSERT_GE(f.size(), sizeof(Elf64_Ehdr));
  Elf64_Ehdr eh;
  memcpy(&eh, f.data(), sizeof eh);
  ASSERT_EQ(eh.e_type, ET_DYN);
  // The whole section header table must lie in the file before any header is copied out of it.
  ASSERT_LE(eh.e_shoff + eh.e_shnum * sizeof(Elf64_Shdr), f.size());
  int dynamicTables = 0;
  for (int i = 0; i < eh.e_shnum; ++i) {
    Elf64_Shdr sh;
    memcpy(&sh, f.data() + eh.e_shoff + i * sizeof sh, sizeof sh);
    if (sh.sh_type == SHT_DYNAMIC) {
      // Every entry of the dynamic section is checked. None may ask for another library or name
      // code to run at load.
      for (size_t at = sh.sh_offset; at + sizeof(Elf64_Dyn) <= sh.sh_offset + sh.sh_size;
           at += sizeof(Elf64_Dyn)) {
        Elf64_Dyn d;
        memcpy(&d, f.data() + at, sizeof d);
        EXPECT_NE(d.d_tag, DT_NEEDED) << "needs no other library";
        EXPECT_NE(d.d_tag, DT_INIT) << "runs nothing when loaded";
        EXPECT_NE(d.d_tag, DT_INIT_ARRAY) << "runs nothing when loaded";
      }
    }
    if (sh.sh_type != SHT_DYNSYM) continue;
    ++dynamicTables;
    ASSERT_LE(sh.sh_offset + sh.sh_size, f.size());
    // Every symbol in the table must be undefined, including the null entry that a symbol table
    // starts with.
    for (size_t at = sh.sh_offset; at + sizeof(Elf64_Sym) <= sh.sh_offset + sh.sh_size;
         at += sizeof(Elf64_Sym)) {
      Elf64_Sym s;
      memcpy(&s, f.data() + at, sizeof s);
      EXPECT_EQ(s.st_shndx, SHN_UNDEF) << "a defined dynamic symbol at table offset " << at;
    }
  }
  // A file with no dynamic symbol table also passes.
  EXPECT_LE(dynamicTables, 1);
}

TEST(Library, FreeLibraryForgetsTheNameButKeepsTheData) {
  FolderFile copy(LibraryBytes());
  HMODULE first = LoadLibrary(copy.Name().c_str());
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(LoadLibrary(copy.Name().c_str()), first);
  HRSRC wave = FindResource(first, MAKEINTRESOURCE(103), u"WAVE");
  const void* data = LoadResource(first, wave);
  // Two loads need two frees. The first free leaves the name known, and a third free fails.
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(GetModuleHandle(copy.Name().c_str()), first) << "one load is still open";
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_FALSE(FreeLibrary(first)) << "already unloaded";
  EXPECT_EQ(GetModuleHandle(copy.Name().c_str()), nullptr);
  // The pointer taken before the frees must still point at the wave data after the module is gone.
  EXPECT_EQ(memcmp(data, "RIFF", 4), 0) << "pointers handed out stay valid";
  HMODULE again = LoadLibrary(copy.Name().c_str());
  EXPECT_NE(again, nullptr);
  EXPECT_FALSE(FreeLibrary(GetModuleHandle(nullptr))) << "the program is never unloaded";
  EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST(Library, DiscardingFreedLibrariesKeepsTheLoadedOnes) {
  FolderFile copy(LibraryBytes());
  HMODULE kept = LoadLibrary(LIBRARY);
  HMODULE freed = LoadLibrary(copy.Name().c_str());
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(freed, nullptr);
  EXPECT_TRUE(FreeLibrary(freed));
  // Only modules already freed are discarded. Afterwards the old handle finds nothing and cannot
  // be freed again.
  res::DiscardFreedLibraries();
  EXPECT_EQ(FindResource(freed, MAKEINTRESOURCE(103), u"WAVE"), nullptr)
      << "a discarded module's handle is no longer known";
  EXPECT_FALSE(FreeLibrary(freed));
  EXPECT_EQ(String(kept, 2), u"aus der Bibliothek") << "a loaded library stays";
  // Loading the discarded name again reads the file anew and gives working strings.
  HMODULE again = LoadLibrary(copy.Name().c_str());
  ASSERT_NE(again, nullptr) << "a discarded library is read anew";
  EXPECT_EQ(String(again, 2), u"aus der Bibliothek");
  EXPECT_TRUE(FreeLibrary(again));
}

TEST(Library, NamesWithPathsAreRefused) {
  std::u16string folder = Widen(restest::ProgramFolder());
  // Absolute, relative and backslashed paths, bare dots, the empty name, a control character, a
  // double dot inside a name and an over-long name are all refused.
  for (const std::u16string& name : std::vector<std::u16string>{
           folder + u"/ResTestLib.dll", u"./ResTestLib.dll", u"../bin/ResTestLib.dll",
           u"..\\ResTestLib.dll", u"sub\\ResTestLib.dll", u"..", u".", u"", u"Res\nTestLib.dll",
           u"a..b.dll", std::u16string(300, u'a')}) {
    // Clearing the error first means a stale ERROR_INVALID_NAME from the previous name cannot pass
    // the check.
    SetLastError(0);
    EXPECT_EQ(LoadLibrary(name.c_str()), nullptr) << std::string(name.begin(), name.end());
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME) << std::string(name.begin(), name.end());
  }
  EXPECT_EQ(LoadLibrary(nullptr), nullptr);
  EXPECT_EQ(LoadLibrary(u"NoSuchLibrary.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  // No file was found, so no file name is recorded. The list of searched folders starts with the
  // program's folder.
  EXPECT_EQ(LastLibraryFile(), "");
  ASSERT_FALSE(LastLibraryFolders().empty());
  EXPECT_EQ(LastLibraryFolders()[0], restest::ProgramFolder()) << "the program's folder first";
  EXPECT_EQ(GetModuleHandle(u"NoSuchLibrary.dll"), nullptr);
}

// The file system sees the name as UTF-8, a character beyond the BMP as one sequence; a
// name with half of a surrogate pair names no file and is refused.
TEST(Library, NamesBeyondAsciiAreFoundAndLoneSurrogatesRefused) {
  // The tag holds a two-byte and a four-byte UTF-8 sequence. The second becomes a surrogate pair
  // in the UTF-16 name.
  FolderFile file(LibraryBytes(), "_M\xC3\xBChle_\xF0\x9F\x98\x80");
  std::u16string name = file.Name();
  HMODULE lib = LoadLibrary(name.c_str());
  EXPECT_NE(lib, nullptr);
  EXPECT_TRUE(FreeLibrary(lib));
  size_t high = name.find(char16_t{0xD83D});
  ASSERT_NE(high, std::u16string::npos);
  std::u16string loneHigh = name, loneLow = name;
  // loneHigh drops the unit after the high surrogate, and loneLow drops the high surrogate itself.
  loneHigh.erase(high + 1, 1);
  loneLow.erase(high, 1);
  EXPECT_EQ(LoadLibrary(loneHigh.c_str()), nullptr);
  EXPECT_EQ(LoadLibrary(loneLow.c_str()), nullptr);
}

TEST(Library, CurrentFolderIsNeverSearched) {
  std::string folder = restest::MakeTempFolder();
  std::string name = "res_cwd_" + std::to_string(getpid()) + ".dll";
  restest::WriteFile(folder + "/" + name, LibraryBytes());
  std::filesystem::path before = std::filesystem::current_path();
  // The current folder is set to the one holding the copy and restored before the folder is
  // removed. The load must still fail.
  std::filesystem::current_path(folder);
  EXPECT_EQ(LoadLibrary(Widen(name).c_str()), nullptr);
  std::filesystem::current_path(before);
  std::filesystem::remove_all(folder);
}

// Files that are not resource libraries of this machine: each gives null, cleanly.
std::string Patched(std::string bytes, size_t at, const std::string& with) {
  // Overwrites with.size() bytes starting at `at`, keeping the length unchanged.
  bytes.replace(at, with.size(), with);
  return bytes;
}

TEST(Library, BrokenAndForeignFilesGiveNull) {
  const std::string good = LibraryBytes();
  ASSERT_GT(good.size(), 1000u);
  // The running test program, an executable rather than a resource library.
  std::vector<uint8_t> self = restest::ReadFile("/proc/self/exe");
  std::vector<std::pair<std::string, std::string>> cases = {
      {"empty", ""},
      {"text", "This is not a library.\n"},
      {"elf magic only",
       "\x7f"
       "ELF"},
      {"header only", good.substr(0, 64)},
      {"cut before the section headers", good.substr(0, good.size() / 2)},
      {"cut by one byte", good.substr(0, good.size() - 1)},
      {"a program with resources", std::string(self.begin(), self.end())},
      {"32-bit class", Patched(good, EI_CLASS, std::string(1, ELFCLASS32))},
      {"big-endian", Patched(good, EI_DATA, std::string(1, ELFDATA2MSB))},
      {"executable type", Patched(good, 16, std::string("\x02\x00", 2))},
      {"relocatable type", Patched(good, 16, std::string("\x01\x00", 2))},
      {"other machine", Patched(good, 18, std::string("\x28\x00", 2))},
      {"section headers outside", Patched(good, 40, std::string(8, '\x7f'))},
      {"odd section header size", Patched(good, 58, std::string("\x20\x00", 2))},
  };
  for (const auto& [what, bytes] : cases) {
    // Each case gets a fresh file, removed at the end of its iteration. The recorded file must be
    // this path, so the file was found and then refused.
    FolderFile file(bytes);
    SetLastError(0);
    EXPECT_EQ(LoadLibrary(file.Name().c_str()), nullptr) << what;
    EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT) << what;
    EXPECT_EQ(LastLibraryFile(), file.Path()) << what;
  }
  // The same bytes, unpatched, load under a new name, so each refusal above comes from its patch
  // or cut.
  FolderFile intact(good);
  EXPECT_NE(LoadLibrary(intact.Name().c_str()), nullptr) << "the same bytes unpatched load";
}

}  // namespace
