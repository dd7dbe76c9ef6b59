// Files the registry must survive: damaged, cut short, binary, oversized or foreign ones
// start an empty store and are kept byte for byte beside the next good file; files that
// cannot be read are never replaced; a save that cannot be written fails and is retried.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/registry/support.h"

using namespace std::string_literals;

namespace {

const std::u16string PRODUCT = u"SOFTWARE\\Apps\\Varo The Tessel";
// FIRST and END open and close every good file. GOOD is a complete valid file that the damage
// cases cut or edit.
const std::string FIRST = "; Tessel settings registry, format 1\n";
const std::string SECTION = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Apps\\Varo The Tessel]\n";
const std::string END = "; end\n";
const std::string GOOD = FIRST + "\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\n" + SECTION +
                         "\"Player\"=\"J\xC3\xB6rg\"\n\"SoundOn\"=dword:00000001\n\n" + END;

// Returns text up to, not including, the first occurrence of before. If before is absent, find
// gives npos and the whole text comes back. For example, Cut(GOOD, END) drops only the closing
// line.
std::string Cut(const std::string& text, const std::string& before) {
  return text.substr(0, text.find(before));
}

std::string Repeat(const std::string& piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// Zero-padded lowercase hex of at least four digits, for example 10 gives 000a. The buffer holds
// at most seven.
std::string Hex4(size_t n) {
  char text[8];
  snprintf(text, sizeof text, "%04zx", n);
  return text;
}

// A header, then count empty sections k0, k1 and so on, then the end line.
std::string ManyKeys(size_t count) {
  std::string text = FIRST;
  for (size_t i = 0; i < count; ++i) text += "[HKEY_LOCAL_MACHINE\\k" + std::to_string(i) + "]\n";
  return text + END;
}

// Names are the index in hex modulo 0x10000, so they would repeat past 65536 values. Switching to
// key B at that index keeps names distinct within each key, so the count is the only fault.
std::string ManyValues(size_t count) {
  std::string text = FIRST + "[HKEY_LOCAL_MACHINE\\A]\n";
  for (size_t i = 0; i < count; ++i) {
    if (i == 0x10000) text += "[HKEY_LOCAL_MACHINE\\B]\n";
    text += "\"" + Hex4(i & 0xFFFF) + "\"=hex(0):\n";
  }
  return text + END;
}

// One section depth levels below the root, for example Deep(2) gives [HKEY_LOCAL_MACHINE\k\k].
std::string Deep(size_t depth) {
  std::string path = "HKEY_LOCAL_MACHINE";
  for (size_t i = 0; i < depth; ++i) path += "\\k";
  return FIRST + "[" + path + "]\n" + END;
}

struct DamageCase {
  const char* name;
  std::string bytes;
};

// Google Test calls this to print a parameter; printing only the name keeps the huge byte strings
// out of the output.
void PrintTo(const DamageCase& c, std::ostream* out) {
  *out << c.name;
}

// Each added line is about 3000 bytes, and its name is the size so far, so names never repeat.
// Lines are added until the file passes MAX_FILE_BYTES.
std::vector<DamageCase> DamageCases() {
  std::string oversized = FIRST + SECTION;
  while (oversized.size() <= reg::MAX_FILE_BYTES)
    oversized +=
        "\"V" + std::to_string(oversized.size()) + "\"=hex(3):" + Repeat("00,", 1000) + "00\n";
  return {
      {"Empty", ""},
      {"CutInTheFirstLine", GOOD.substr(0, 12)},
      {"CutAfterTheFirstLine", FIRST},
      {"CutInASection", Cut(GOOD, "Apps\\Varo")},
      {"CutInAValue", Cut(GOOD, "rg\"\n")},
      {"CutBeforeTheEnd", Cut(GOOD, END)},
      {"CutInTheEnd", GOOD.substr(0, GOOD.size() - 3)},
      {"BinaryGarbage",
       "\x7F"
       "ELF\x02\x01\x01\0\0\0\xFF\xFE\n\x01"s},
      {"NulInAString", Cut(GOOD, "rg\"") + "r\0g\"\n"s + END},
      {"InvalidUtf8", FIRST + SECTION + "\"Player\"=\"J\xC3\x28rg\"\n" + END},
      {"InvalidUtf8InAComment", FIRST + "; \xFF\xFE\n" + END},
      {"HugeLine", FIRST + "; " + std::string(reg::MAX_LINE_BYTES, 'x') + "\n" + END},
      {"Oversized", oversized + END},
      {"DuplicateKey", FIRST + SECTION + SECTION + END},
      {"DuplicateKeyOtherCase",
       FIRST + SECTION + "[hkey_local_machine\\software\\APPS\\varo the tessel]\n" + END},
      {"DuplicateValue",
       FIRST + SECTION + "\"Sound\"=dword:00000001\n\"SOUND\"=dword:00000000\n" + END},
      {"ShortDword", FIRST + SECTION + "\"SoundOn\"=dword:1\n" + END},
      {"LongDword", FIRST + SECTION + "\"SoundOn\"=dword:000000001\n" + END},
      {"DwordNotHex", FIRST + SECTION + "\"SoundOn\"=dword:0000000g\n" + END},
      {"ForeignExport",
       "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n"
       "\"SoundOn\"=dword:00000001\r\n"},
      {"ForeignText", "Sound on: yes\nAnimation: fast\n"},
      {"OtherFormatNumber", "; Tessel settings registry, format 2\n" + END},
      {"AfterTheEnd", GOOD + "\"Late\"=dword:00000001\n"},
      {"ValueBeforeASection", FIRST + "\"SoundOn\"=dword:00000001\n" + END},
      {"UnknownEscape", FIRST + SECTION + "\"Player\"=\"\\q\"\n" + END},
      {"LoneSurrogate", FIRST + SECTION + "\"Player\"=\"\\ud800\"\n" + END},
      {"ZeroInAString", FIRST + SECTION + "\"Player\"=\"a\\u0000b\"\n" + END},
      {"RawControlInAString", FIRST + SECTION +
                                  "\"Player\"=\"a\x01"
                                  "b\"\n" +
                                  END},
      {"UnclosedString", FIRST + SECTION + "\"Player\"=\"abc\n" + END},
      {"SpaceAroundTheEquals", FIRST + SECTION + "\"SoundOn\" = dword:00000001\n" + END},
      {"OtherRoot", FIRST + "[HKEY_CURRENT_USER\\SOFTWARE]\n" + END},
      {"EmptyKeyName", FIRST + "[HKEY_LOCAL_MACHINE\\A\\\\B]\n" + END},
      {"LongKeyName", FIRST + "[HKEY_LOCAL_MACHINE\\" + std::string(256, 'k') + "]\n" + END},
      {"LongValueName", FIRST + SECTION + "\"" + std::string(256, 'v') + "\"=hex(0):\n" + END},
      {"TooDeep", Deep(reg::MAX_DEPTH + 1)},
      {"TooManyKeys", ManyKeys(reg::MAX_KEYS + 1)},
      {"TooManyValues", ManyValues(reg::MAX_VALUES + 1)},
      {"ValueTooLarge",
       FIRST + SECTION + "\"Blob\"=hex:" + Repeat("00,", reg::MAX_VALUE_BYTES) + "00\n" + END},
      {"TrailingComma", FIRST + SECTION + "\"Blob\"=hex(3):01,02,\n" + END},
      {"OneDigitByte", FIRST + SECTION + "\"Blob\"=hex(3):1,02\n" + END},
      {"TypeTooLong", FIRST + SECTION + "\"Blob\"=hex(100000000):\n" + END},
      {"StrayText", FIRST + SECTION + "SoundOn=1\n" + END},
  };
}

// Runs the test below once for each damage case.
class DamagedFile : public RegistryTest, public testing::WithParamInterface<DamageCase> {};

// While the store only reads, it finds nothing and leaves the damaged bytes unchanged, with no
// lock or copy made. The first save writes a good file and keeps the damaged bytes in exactly one
// registry.damaged- file.
TEST_P(DamagedFile, StartsEmptyAndIsKeptByteForByte) {
  const std::string& damaged = GetParam().bytes;
  // Confirms that the case is one the support parser rejects.
  ASSERT_FALSE(ParsesWhole(damaged));
  WriteBytes(path, damaged);

  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE", 0, 0, &key), ERROR_FILE_NOT_FOUND);
  DWORD size = 0;
  // A query on the root with null data and a size pointer also finds nothing.
  EXPECT_EQ(RegQueryValueEx(HKEY_LOCAL_MACHINE, u"SoundOn", nullptr, nullptr, nullptr, &size),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(ReadWholeFile(path), damaged);
  EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"registry"});

  ASSERT_EQ(Put(PRODUCT, u"SoundOn", DwordValue(0)), ERROR_SUCCESS);
  EXPECT_TRUE(ParsesWhole(ReadWholeFile(path)));
  std::vector<std::string> kept = NamesStartingWith(folder, "registry.damaged-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadWholeFile(folder + "/" + kept[0]), damaged);
  EXPECT_EQ(FolderNames(folder).size(), 3u);  // the file, its lock and the kept one

  ResetRegistryForTests();
  EXPECT_EQ(Got(PRODUCT, u"SoundOn"), DwordValue(0));
  EXPECT_EQ(Put(PRODUCT, u"SoundOn", DwordValue(1)), ERROR_SUCCESS);
  // Replacing the file, now good, keeps no further copy.
  EXPECT_EQ(NamesStartingWith(folder, "registry.damaged-").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Registry, DamagedFile, testing::ValuesIn(DamageCases()),
                         [](const testing::TestParamInfo<DamageCase>& info) {
                           // The case name becomes the test name, so names must stay unique and
                           // use only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

// Each round writes new damage, resets and saves, so each save keeps its own copy. Sorting makes
// the check independent of the order of names in the folder.
TEST_F(RegistryTest, KeptCopiesAreNeverOverwritten) {
  const std::string damage[] = {"first damage", "second damage", "third damage"};
  for (const std::string& bytes : damage) {
    WriteBytes(path, bytes);
    ResetRegistryForTests();
    ASSERT_EQ(Put(PRODUCT, u"SoundOn", DwordValue(1)), ERROR_SUCCESS);
  }
  std::vector<std::string> kept;
  for (const std::string& name : NamesStartingWith(folder, "registry.damaged-"))
    kept.push_back(ReadWholeFile(folder + "/" + name));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first damage", "second damage", "third damage"}));
}

// The store saw damage when it read, but a good file took its place before the save. The save
// keeps no copy, and the new value reads back.
TEST_F(RegistryTest, ADamagedFileReplacedMeanwhileIsNotKept) {
  WriteBytes(path, "damage");
  EXPECT_EQ(Got(PRODUCT, u"SoundOn"), Stored{});
  // Another process replaces it with a good file before this one saves.
  WriteBytes(folder + "/good", GOOD);
  ASSERT_EQ(rename((folder + "/good").c_str(), path.c_str()), 0);
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyEx(HKEY_LOCAL_MACHINE, PRODUCT.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  Stored value = DwordValue(5);
  ASSERT_EQ(RegSetValueEx(key, u"Mine", 0, REG_DWORD, value.bytes.data(), 4), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_TRUE(NamesStartingWith(folder, "registry.damaged-").empty());
  ResetRegistryForTests();
  EXPECT_EQ(Got(PRODUCT, u"Mine"), value);
}

struct UnreadableCase {
  const char* name;
  bool (*make)(const std::string& path);  // false: cannot be made here
};

// Three ways the path can exist but cannot be read as a file: no permission, a folder, and a named
// pipe.
const UnreadableCase unreadableCases[] = {
    {"NoPermission",  // root reads any file
     [](const std::string& path) {
       if (geteuid() == 0) return false;
       WriteBytes(path, GOOD);
       return chmod(path.c_str(), 0) == 0;
     }},
    {"AFolder", [](const std::string& path) { return mkdir(path.c_str(), 0700) == 0; }},
    {"APipe", [](const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }},
};

// Saves, flushes and closes fail with ERROR_ACCESS_DENIED, yet the value stays in memory. No lock
// or other file appears, and the path keeps its inode and mode.
TEST_F(RegistryTest, AFileThatCannotBeReadIsNeverReplaced) {
  for (const UnreadableCase& c : unreadableCases) {
    SCOPED_TRACE(c.name);
    // A case that cannot be set up, such as NoPermission when running as root, is skipped.
    if (!c.make(path)) continue;
    struct stat before;
    ASSERT_EQ(lstat(path.c_str(), &before), 0);
    ResetRegistryForTests();
    EXPECT_EQ(Got(PRODUCT, u"SoundOn"), Stored{});
    EXPECT_EQ(Put(PRODUCT, u"SoundOn", DwordValue(0)), ERROR_ACCESS_DENIED);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, PRODUCT.c_str(), 0, 0, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegFlushKey(key), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCloseKey(key), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Got(PRODUCT, u"SoundOn"), DwordValue(0));  // kept in memory all the same
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"registry"});
    struct stat after;
    ASSERT_EQ(lstat(path.c_str(), &after), 0);
    // The same inode shows that the path was neither renamed over nor made again.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (S_ISREG(before.st_mode)) {
      // Read permission is restored only so the content can be compared.
      ASSERT_EQ(chmod(path.c_str(), 0600), 0);
      EXPECT_EQ(ReadWholeFile(path), GOOD);
    }
    std::error_code error;
    // The error_code overload means a failed removal does not throw; the next case starts from an
    // empty path.
    std::filesystem::remove_all(path, error);
  }
}

// Flush and close fail and nothing is written. The change stays pending, so once the folder is
// gone, a close with no new change saves it.
TEST_F(RegistryTest, ASaveThatCannotBeWrittenFailsAndTheNextOneTriesAgain) {
  // A folder where the lock belongs stops any save, also one by root.
  ASSERT_EQ(mkdir((path + ".lock").c_str(), 0700), 0);
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyEx(HKEY_LOCAL_MACHINE, PRODUCT.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  Stored value = DwordValue(5);
  ASSERT_EQ(RegSetValueEx(key, u"SoundOn", 0, REG_DWORD, value.bytes.data(), 4), ERROR_SUCCESS);
  EXPECT_EQ(RegFlushKey(key), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCloseKey(key), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(Exists(path));

  ASSERT_EQ(rmdir((path + ".lock").c_str()), 0);
  // Opening and closing without a change is enough, because the failed save left the change
  // unsaved.
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, PRODUCT.c_str(), 0, 0, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  ResetRegistryForTests();
  EXPECT_EQ(Got(PRODUCT, u"SoundOn"), value);
}

}  // namespace
