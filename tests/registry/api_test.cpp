// The registry's API: the first use, values of every kind written and read back by a second
// "process", names without regard to case, the answers of a query, handles, paths, limits,
// and when the file is written.
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "tests/registry/support.h"

using namespace std::string_literals;

namespace {

const std::u16string PRODUCT = u"SOFTWARE\\Apps\\Varo The Tessel";

// Wraps RegCreateKeyEx with full access and records a failure without stopping. If the call never
// sets key, the caller gets null. Disposition may be null when the caller does not need to know
// whether the key was new.
HKEY Create(HKEY parent, const std::u16string& path, DWORD* disposition = nullptr) {
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyEx(parent, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                           disposition),
            ERROR_SUCCESS);
  return key;
}

// Returns the low twelve mode bits, which include setuid, setgid and sticky, or 0 when stat fails.
// A missing file therefore never matches an expected mode such as 0600.
mode_t ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Counts saves reported through the save hook. Only the RENAMED step counts, so each finished save
// adds one. The counter is global, so a test must zero it before use.
int savesSeen = 0;
void CountSave(reg::SaveStep step) {
  if (step == reg::SaveStep::RENAMED) savesSeen++;
}

// Opening fails and leaves key null; the key is then created and given a value. While it stays
// open, the folder stays empty. Closing it writes the registry file, mode 0600, and its lock file.
// After the reset, Got reads the value back from that file, as a second process would.
TEST_F(RegistryTest, FirstUseMakesNothingUntilAChangedKeyIsClosed) {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, PRODUCT.c_str(), 0, 0, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
  DWORD disposition = 0;
  key = Create(HKEY_LOCAL_MACHINE, PRODUCT, &disposition);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  Stored sound = DwordValue(1);
  EXPECT_EQ(RegSetValueEx(key, u"SoundOn", 0, sound.type, sound.bytes.data(), 4), ERROR_SUCCESS);
  // The value is set but the key is still open, so nothing is on disk yet.
  EXPECT_TRUE(FolderNames(folder).empty());

  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"registry", "registry.lock"}));
  EXPECT_EQ(ModeOf(path), 0600u);

  // Drops the in-memory store so that the next read must come from the file.
  ResetRegistryForTests();
  EXPECT_EQ(Got(PRODUCT, u"SoundOn"), sound);
}

// One named value to write and then compare, type and bytes, after a reset.
struct RoundTripCase {
  std::u16string name;
  Stored value;
};

// The cases cover REG_SZ data that is odd in length, unterminated, holds inner zeros or a lone
// surrogate, or is empty. They also cover binary and empty data, a two-byte REG_DWORD, a type
// number with no name, and value names that are empty or hold quotes, backslashes and control
// characters.
TEST_F(RegistryTest, EveryKindOfValueComesBackExactly) {
  const RoundTripCase cases[] = {
      {u"Dword", DwordValue(0xDEADBEEF)},
      {u"Text", TextValue(u"Müller \"Jo\" \\ C:\\Tessel\nZeile\tzwei € \U0001F600")},
      {u"Controls", TextValue(u"\x01\x1B\x7F\x85\r")},
      {u"EmptyText", TextValue(u"")},
      {u"Binary", RawValue(REG_BINARY, "\x00\xFF\x10"s)},
      {u"NoBytes", RawValue(REG_BINARY, "")},
      {u"OddBytes", RawValue(REG_SZ, "AB\0"s)},
      {u"Unterminated", RawValue(REG_SZ, "A\0B\0"s)},
      {u"TwoZeros", RawValue(REG_SZ, "A\0\0\0\0\0"s)},
      {u"InnerZero", RawValue(REG_SZ, "A\0\0\0B\0\0\0"s)},
      {u"LoneSurrogate", RawValue(REG_SZ, "\x00\xD8\0\0"s)},
      {u"NoText", RawValue(REG_SZ, "")},
      {u"ShortDword", RawValue(REG_DWORD, "\x01\x02"s)},
      {u"None", RawValue(REG_NONE, "")},
      {u"OddType", RawValue(0x12345678, "xyz")},
      {u"", DwordValue(7)},
      {u"Quote \" backslash \\ ü", DwordValue(1)},
      {u"Tab\tand\x01", DwordValue(2)},
  };
  for (const RoundTripCase& c : cases) EXPECT_EQ(Put(PRODUCT, c.name, c.value), ERROR_SUCCESS);
  // A key with no values, two levels below SOFTWARE, must also survive the reset.
  HKEY empty = Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Empty\\Deeper");
  EXPECT_EQ(RegCloseKey(empty), ERROR_SUCCESS);
  // Keeps the first file so the later rewrite can be compared byte for byte.
  std::string written = ReadWholeFile(path);

  ResetRegistryForTests();
  for (const RoundTripCase& c : cases) {
    // Each UTF-16 unit is narrowed to char for the trace label; the label only has to tell the
    // cases apart.
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    EXPECT_EQ(Got(PRODUCT, c.name), c.value);
  }
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Empty\\Deeper", 0, 0, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  // Written again after being read, the file is the same to the byte.
  EXPECT_EQ(Put(PRODUCT, u"Dword", DwordValue(0xDEADBEEF)), ERROR_SUCCESS);
  // Equal only if what was read back, including the empty key and every odd value, serializes to
  // exactly the bytes written before.
  EXPECT_EQ(ReadWholeFile(path), written);
}

// The values were set in the order SoundOn, Player, Odd, default, but they come out as @, Odd,
// Player, SoundOn. Each key on the path gets its own section, down to the intermediate SOFTWARE
// and SOFTWARE\Apps, and a blank line follows each section.
TEST_F(RegistryTest, TheFileReadsAsWritten) {
  EXPECT_EQ(Put(PRODUCT, u"SoundOn", DwordValue(1)), ERROR_SUCCESS);
  EXPECT_EQ(Put(PRODUCT, u"Player", TextValue(u"Jörg \"the Great\"\n")), ERROR_SUCCESS);
  // Three bytes of REG_SZ cannot be written as quoted text, so they come out as hex(1) with the
  // type number.
  EXPECT_EQ(Put(PRODUCT, u"Odd", RawValue(REG_SZ, "A\0B"s)), ERROR_SUCCESS);
  // The empty name is the default value, written as @.
  EXPECT_EQ(Put(PRODUCT, u"", RawValue(REG_BINARY, "\x01\xFF"s)), ERROR_SUCCESS);
  // A key with no values still gets an empty section.
  EXPECT_EQ(RegCloseKey(Create(HKEY_LOCAL_MACHINE, PRODUCT + u"\\ScoreList")), ERROR_SUCCESS);
  EXPECT_EQ(ReadWholeFile(path),
            "; Tessel settings registry, format 1\n"
            "\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n"
            "\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Apps]\n"
            "\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Apps\\Varo The Tessel]\n"
            "@=hex(3):01,ff\n"
            "\"Odd\"=hex(1):41,00,42\n"
            "\"Player\"=\"J\xC3\xB6rg \\\"the Great\\\"\\n\"\n"
            "\"SoundOn\"=dword:00000001\n"
            "\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Apps\\Varo The Tessel\\ScoreList]\n"
            "\n"
            "; end\n");
}

// A later create and set, using other case, reach the same key and value. The file keeps the
// spelling of the first writer, Software\Äpfel and Sound.
TEST_F(RegistryTest, NamesCompareWithoutCaseAndKeepTheirFirstCase) {
  EXPECT_EQ(Put(u"Software\\Äpfel", u"Sound", DwordValue(1)), ERROR_SUCCESS);
  DWORD disposition = 0;
  // REG_OPENED_EXISTING_KEY shows that SOFTWARE\äPFEL found the key first made as Software\Äpfel.
  HKEY key = Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\äPFEL", &disposition);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  Stored two = DwordValue(2);
  EXPECT_EQ(RegSetValueEx(key, u"SOUND", 0, REG_DWORD, two.bytes.data(), 4), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(Got(u"software\\ÄPFEL", u"sOuNd"), two);

  std::string text = ReadWholeFile(path);
  // The escaped bytes are the UTF-8 form of Ä. The section line must be followed directly by the
  // value, which now holds 2.
  EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\Software\\\xC3\x84pfel]\n\"Sound\"=dword:00000002\n"),
            std::string::npos)
      << text;
  // Even the parent section is written Software, because that was its first spelling.
  EXPECT_EQ(text.find("SOFTWARE"), std::string::npos);
  // Letters beyond Latin-1 are compared as they are.
  EXPECT_EQ(Got(u"Software\\Äpfel", u"Sound"), two);
  // Ω and ω differ only in case but lie beyond Latin-1, so the lookup with ω misses.
  EXPECT_EQ(Put(u"Software\\Ω", u"x", DwordValue(1)), ERROR_SUCCESS);
  EXPECT_EQ(Get(u"Software\\ω", u"x", &two), ERROR_FILE_NOT_FOUND);
}

// One RegQueryValueEx call and what it must give. buffer is the byte count preset in *size, with
// -1 passing a null data pointer. noSize passes a null size pointer. reserved passes a non-null
// reserved pointer.
struct QueryCase {
  const char* name;
  std::u16string value;
  int buffer;  // bytes offered; -1: no buffer
  bool noSize;
  bool reserved;
  LONG result;
  // In the noSize cases, 999 is the untouched preset.
  DWORD size;  // what *size says afterwards
  // Whether the 14 text bytes must appear at the start of the buffer.
  bool copied;
};

// An offered size of at least 14 copies the data and reports 14. Less, including 0, gives
// ERROR_MORE_DATA, reports 14 and copies nothing. Null data with a size pointer just reports 14. A
// missing value leaves *size as it was given.
TEST_F(RegistryTest, QueryAnswersForEveryBuffer) {
  Stored text = TextValue(u"Tessel");  // 14 bytes
  ASSERT_EQ(Put(PRODUCT, u"Name", text), ERROR_SUCCESS);
  const QueryCase cases[] = {
      {"ExactBuffer", u"Name", 14, false, false, ERROR_SUCCESS, 14, true},
      {"LargerBuffer", u"Name", 100, false, false, ERROR_SUCCESS, 14, true},
      {"OneByteShort", u"Name", 13, false, false, ERROR_MORE_DATA, 14, false},
      {"EmptyBuffer", u"Name", 0, false, false, ERROR_MORE_DATA, 14, false},
      {"SizeOnly", u"Name", -1, false, false, ERROR_SUCCESS, 14, false},
      {"TypeOnly", u"Name", -1, true, false, ERROR_SUCCESS, 999, false},
      {"BufferWithoutSize", u"Name", 14, true, false, ERROR_INVALID_PARAMETER, 999, false},
      {"Reserved", u"Name", 14, false, true, ERROR_INVALID_PARAMETER, 14, false},
      {"MissingValue", u"Nobody", 14, false, false, ERROR_FILE_NOT_FOUND, 14, false},
  };
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, PRODUCT.c_str(), 0, 0, &key), ERROR_SUCCESS);
  for (const QueryCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled with 0xAA so that any byte written where nothing should be shows up in the comparison
    // below.
    std::vector<BYTE> buffer(100, 0xAA);
    // 999 marks a size that is never passed. Otherwise the preset equals the offered bytes, with
    // -1 clamped to 0, so SizeOnly starts at 0 and must end at 14.
    DWORD size = c.noSize ? 999 : static_cast<DWORD>(std::max(c.buffer, 0));
    DWORD type = 0;
    DWORD reserved = 0;
    LONG result =
        RegQueryValueEx(key, c.value.c_str(), c.reserved ? &reserved : nullptr, &type,
                        c.buffer < 0 ? nullptr : buffer.data(), c.noSize ? nullptr : &size);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(size, c.size);
    // The type is checked only when the value was found; a failed call may leave it at 0.
    if (result == ERROR_SUCCESS || result == ERROR_MORE_DATA) {
      EXPECT_EQ(type, REG_SZ);
    }
    std::vector<BYTE> expected(100, 0xAA);
    // Only copied cases expect the text at the start; the remaining bytes stay 0xAA.
    if (c.copied) std::copy(text.bytes.begin(), text.bytes.end(), expected.begin());
    EXPECT_EQ(buffer, expected);
  }
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

// A failed open sets *result to null even when it held something, and a null result pointer is
// invalid. Each handle in bad then gets ERROR_INVALID_HANDLE from all six calls.
TEST_F(RegistryTest, MissingKeysAndHandlesThatAreNoOpenKeys) {
  // A non-null preset lets the test see the failed open clear it.
  HKEY key = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Nothing", 0, 0, &key),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
  EXPECT_EQ(Put(PRODUCT, u"Here", DwordValue(1)), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, (PRODUCT + u"\\Nothing").c_str(), 0, 0, &key),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, PRODUCT.c_str(), 0, 0, nullptr),
            ERROR_INVALID_PARAMETER);

  HKEY closed = Create(HKEY_LOCAL_MACHINE, PRODUCT);
  HKEY open = Create(HKEY_LOCAL_MACHINE, PRODUCT);  // keeps the store from being written
  // After this close, closed is a handle that was once valid; it must be refused like values that
  // were never handed out.
  EXPECT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
  int stack = 0;
  const HKEY bad[] = {nullptr, closed, reinterpret_cast<HKEY>(&stack),
                      reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001))};
  for (HKEY h : bad) {
    DWORD size = 4;
    BYTE data[4] = {};
    HKEY result = nullptr;
    EXPECT_EQ(RegOpenKeyEx(h, nullptr, 0, 0, &result), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCreateKeyEx(h, u"X", 0, nullptr, 0, 0, nullptr, &result, nullptr),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueEx(h, u"Here", nullptr, nullptr, data, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegSetValueEx(h, u"Here", 0, REG_BINARY, data, 4), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegFlushKey(h), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(h), ERROR_INVALID_HANDLE);
  }
  EXPECT_EQ(RegCloseKey(open), ERROR_SUCCESS);
  // The predefined root may be closed and answers ERROR_SUCCESS, unlike the bad handles.
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

// A path is created level by level, and the disposition tells whether the step found the key or
// added to the tree. Names match without regard to case, so a\b\c finds A\B\C.
TEST_F(RegistryTest, CreateMakesTheWholePathAndSaysWhatItDid) {
  struct Step {
    HKEY parent;  // null: the key opened by the step before
    std::u16string path;
    DWORD disposition;
  };
  const Step steps[] = {
      {HKEY_LOCAL_MACHINE, u"A\\B\\C", REG_CREATED_NEW_KEY},
      {HKEY_LOCAL_MACHINE, u"a\\b\\c", REG_OPENED_EXISTING_KEY},
      {HKEY_LOCAL_MACHINE, u"A\\B\\D", REG_CREATED_NEW_KEY},
      {nullptr, u"", REG_OPENED_EXISTING_KEY},
      {nullptr, u"E\\F", REG_CREATED_NEW_KEY},
      {HKEY_LOCAL_MACHINE, u"A\\B\\D\\E\\F", REG_OPENED_EXISTING_KEY},
      {HKEY_LOCAL_MACHINE, u"A", REG_OPENED_EXISTING_KEY},
  };
  std::vector<HKEY> opened;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.path.begin(), s.path.end()));
    DWORD disposition = 0;
    // A null parent takes the handle from the step before, so the order of steps matters; an empty
    // path reopens that key itself.
    opened.push_back(Create(s.parent != nullptr ? s.parent : opened.back(), s.path, &disposition));
    EXPECT_EQ(disposition, s.disposition);
  }
  HKEY key = nullptr;
  // A null subkey opens a second handle on the same key, which needs its own close.
  EXPECT_EQ(RegOpenKeyEx(opened[0], nullptr, 0, 0, &key), ERROR_SUCCESS);
  opened.push_back(key);
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"A\\B\\D\\E", 0, 0, &key), ERROR_SUCCESS);
  opened.push_back(key);
  // The last close saves, so the reset below reads all the keys made here from the file.
  for (HKEY h : opened) EXPECT_EQ(RegCloseKey(h), ERROR_SUCCESS);
  ResetRegistryForTests();
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"A\\B\\C", 0, 0, &key), ERROR_SUCCESS);
  // .. is not the parent: the lookup fails although A\B\D exists.
  EXPECT_EQ(RegOpenKeyEx(key, u"..\\D", 0, 0, &key), ERROR_FILE_NOT_FOUND);
}

// Open and create both refuse paths with an empty component, whether from a doubled, leading or
// trailing backslash. They also refuse a 256-unit component, control characters, and lone high or
// low surrogates.
TEST_F(RegistryTest, RefusesNamesItCannotKeep) {
  const std::u16string badPaths[] = {
      u"A\\\\B",
      u"\\A",
      u"A\\",
      std::u16string(256, u'k'),
      u"A\x01",
      u"Tab\there",
      std::u16string(u"A\xD800"),
      std::u16string(u"\xDC00"),
  };
  for (const std::u16string& p : badPaths) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, p.c_str(), 0, 0, &key), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(
        RegCreateKeyEx(HKEY_LOCAL_MACHINE, p.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr),
        ERROR_INVALID_PARAMETER);
  }
  std::u16string deep;
  for (size_t i = 0; i < reg::MAX_DEPTH; ++i) deep += u"k\\";
  deep.pop_back();
  HKEY bottom = Create(HKEY_LOCAL_MACHINE, deep);
  ASSERT_NE(bottom, nullptr);
  HKEY key = nullptr;
  // One level past MAX_DEPTH through a handle at the bottom is ERROR_OUTOFMEMORY. The same depth
  // given as a whole path below is ERROR_INVALID_PARAMETER.
  EXPECT_EQ(RegCreateKeyEx(bottom, u"one more", 0, nullptr, 0, 0, nullptr, &key, nullptr),
            ERROR_OUTOFMEMORY);
  EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, (deep + u"\\k").c_str(), 0, nullptr, 0, 0, nullptr,
                           &key, nullptr),
            ERROR_INVALID_PARAMETER);

  BYTE byte = 1;
  std::u16string longest(reg::MAX_NAME_UNITS, u'v');
  EXPECT_EQ(RegSetValueEx(bottom, longest.c_str(), 0, REG_BINARY, &byte, 1), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueEx(bottom, (longest + u"v").c_str(), 0, REG_BINARY, &byte, 1),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueEx(bottom, u"A\xD800", 0, REG_BINARY, &byte, 1), ERROR_INVALID_PARAMETER);
  // Null data with a nonzero size is refused.
  EXPECT_EQ(RegSetValueEx(bottom, u"NoData", 0, REG_BINARY, nullptr, 1), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCloseKey(bottom), ERROR_SUCCESS);
  ResetRegistryForTests();
  // The deepest key and the longest value name both survive the file.
  EXPECT_EQ(Got(deep, longest), RawValue(REG_BINARY, "\x01"));
}

// A value over MAX_VALUE_BYTES is refused. Values at that limit are then added until one no longer
// fits in the file. The store stays usable afterwards, and what it saves reads back without being
// taken for damage.
TEST_F(RegistryTest, AFullStoreRefusesMoreAndWhatFitsReadsBack) {
  HKEY key = Create(HKEY_LOCAL_MACHINE, PRODUCT);
  std::vector<BYTE> tooLarge(reg::MAX_VALUE_BYTES + 1, 0x5A);
  EXPECT_EQ(RegSetValueEx(key, u"Large", 0, REG_BINARY, tooLarge.data(),
                          static_cast<DWORD>(tooLarge.size())),
            ERROR_OUTOFMEMORY);
  std::vector<BYTE> large(reg::MAX_VALUE_BYTES, 0x5A);
  // 1 MiB of file holds fewer than 26 values of 64 KiB written as hex.
  int fitted = 0;
  LONG result = ERROR_SUCCESS;
  // Names run Va, Vb and so on. fitted counts attempts, the refused one included, because ++fitted
  // also runs after the failing call.
  for (; fitted < 26 && result == ERROR_SUCCESS; ++fitted) {
    std::u16string name = u"V" + std::u16string(1, static_cast<char16_t>(u'a' + fitted));
    result = RegSetValueEx(key, name.c_str(), 0, REG_BINARY, large.data(),
                           static_cast<DWORD>(large.size()));
  }
  EXPECT_EQ(result, ERROR_OUTOFMEMORY);
  // More than two attempts means Va and Vb were both stored, which the reads after the reset rely
  // on.
  EXPECT_GT(fitted, 2);
  // A small value still fits, and a smaller one may replace a large one.
  EXPECT_EQ(RegSetValueEx(key, u"Small", 0, REG_BINARY, large.data(), 1), ERROR_SUCCESS);
  // Shrinking Va to two bytes of 0x5A, read back as ZZ, frees room in the file.
  EXPECT_EQ(RegSetValueEx(key, u"Va", 0, REG_BINARY, large.data(), 2), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_LE(ReadWholeFile(path).size(), reg::MAX_FILE_BYTES);

  ResetRegistryForTests();
  EXPECT_EQ(Got(PRODUCT, u"Va"), RawValue(REG_BINARY, "ZZ"));
  EXPECT_EQ(Got(PRODUCT, u"Vb").bytes, large);
  // No copy of a damaged file was made, so the saved file was read as good.
  EXPECT_EQ(NamesStartingWith(folder, "registry.damaged-").size(), 0u);
}

// Changes made while other handles stay open are not written. Only closing apps, the last open
// handle, saves, and it saves once.
TEST_F(RegistryTest, TheStoreIsWrittenOnceWhenTheLastKeyIsClosed) {
  savesSeen = 0;
  reg::SetRegistrySaveHook(CountSave);
  HKEY apps = Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Apps");
  HKEY product = Create(apps, u"Varo The Tessel");
  for (int i = 0; i < 3; ++i) {
    Stored v = DwordValue(static_cast<DWORD>(i));
    std::u16string name = u"Value" + std::u16string(1, static_cast<char16_t>(u'0' + i));
    EXPECT_EQ(RegSetValueEx(product, name.c_str(), 0, v.type, v.bytes.data(), 4), ERROR_SUCCESS);
  }
  // Each item key is created and closed while product and apps stay open, so those closes do not
  // save.
  for (const char16_t* list : {u"ScoreList\\Item1", u"ScoreList\\Item2", u"PlayerList\\Item1"}) {
    HKEY item = Create(product, list);
    Stored text = TextValue(u"Tessel");
    // 14 is the byte count of Tessel with its terminator.
    EXPECT_EQ(RegSetValueEx(item, u"Player", 0, REG_SZ, text.bytes.data(), 14), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(item), ERROR_SUCCESS);
  }
  EXPECT_EQ(RegCloseKey(product), ERROR_SUCCESS);
  // product is closed but apps is still open, so no file exists yet.
  EXPECT_FALSE(Exists(path));
  EXPECT_EQ(RegCloseKey(apps), ERROR_SUCCESS);
  EXPECT_EQ(savesSeen, 1);

  // Reading alone writes nothing; a flush writes at once.
  EXPECT_EQ(Got(PRODUCT + u"\\ScoreList\\Item2", u"Player"), TextValue(u"Tessel"));
  EXPECT_EQ(savesSeen, 1);
  apps = Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Apps");
  Stored v = DwordValue(9);
  EXPECT_EQ(RegSetValueEx(apps, u"Flushed", 0, v.type, v.bytes.data(), 4), ERROR_SUCCESS);
  EXPECT_EQ(RegFlushKey(apps), ERROR_SUCCESS);
  EXPECT_EQ(savesSeen, 2);
  EXPECT_EQ(RegCloseKey(apps), ERROR_SUCCESS);
  // Nothing changed since the flush, so this last close does not save again.
  EXPECT_EQ(savesSeen, 2);
  ResetRegistryForTests();
  EXPECT_EQ(Got(u"SOFTWARE\\Apps", u"Flushed"), v);
}

// What the host was told of written files: each path with the file's bytes at that moment.
std::vector<std::pair<std::string, std::string>> toldWritten;
// Reads the file at the moment of the callback, so the test sees what was on disk when the host
// was told.
void TellWritten(const char* path) {
  toldWritten.emplace_back(path, ReadWholeFile(path));
}

TEST_F(RegistryTest, TheHostIsToldOfEveryFileWrittenWholeAndOfNothingElse) {
  InstallHost(nullptr);
  // Static, so the address handed to InstallHost stays valid after the test body returns.
  static Host host = CurrentHost();
  host.registryWritten = TellWritten;
  InstallHost(&host);
  toldWritten.clear();

  // A save that fails is no write; nor is a close or a read without a change.
  ASSERT_EQ(mkdir((path + ".lock").c_str(), 0700), 0);
  EXPECT_EQ(Put(PRODUCT, u"SoundOn", DwordValue(1)), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(toldWritten.empty());
  ASSERT_EQ(rmdir((path + ".lock").c_str()), 0);
  HKEY key = Create(HKEY_LOCAL_MACHINE, PRODUCT);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);  // the change that failed, saved now
  ASSERT_EQ(toldWritten.size(), 1u);
  EXPECT_EQ(toldWritten[0].first, path);
  // The told bytes parse whole, so the host heard only of a complete file.
  EXPECT_TRUE(ParsesWhole(toldWritten[0].second));
  EXPECT_EQ(Got(PRODUCT, u"SoundOn"), DwordValue(1));
  key = Create(HKEY_LOCAL_MACHINE, PRODUCT);
  // A flush with nothing pending writes nothing and tells nothing.
  EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(toldWritten.size(), 1u);

  // Each save that writes: a flush, a close; told after the file is in place.
  key = Create(HKEY_LOCAL_MACHINE, PRODUCT);
  Stored v = DwordValue(2);
  EXPECT_EQ(RegSetValueEx(key, u"SoundOn", 0, v.type, v.bytes.data(), 4), ERROR_SUCCESS);
  EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  ASSERT_EQ(toldWritten.size(), 2u);
  // The told bytes equal the file now, so the host heard after the new file was in place.
  EXPECT_EQ(toldWritten[1].second, ReadWholeFile(path));
  v = DwordValue(3);
  EXPECT_EQ(RegSetValueEx(key, u"SoundOn", 0, v.type, v.bytes.data(), 4), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  ASSERT_EQ(toldWritten.size(), 3u);
  EXPECT_EQ(toldWritten[2].second, ReadWholeFile(path));
  EXPECT_NE(toldWritten[2].second, toldWritten[1].second);
  // Removes the custom host; if an ASSERT above fails, this line is skipped.
  InstallHost(nullptr);
}

// Installing the host afresh drops the open handles and the in-memory store and reads
// TESSEL_REGISTRY anew. The next read therefore comes from the other file, where SoundOn is 0.
TEST_F(RegistryTest, StartingThePlatformAfreshForgetsTheStore) {
  ASSERT_EQ(Put(PRODUCT, u"SoundOn", DwordValue(1)), ERROR_SUCCESS);
  HKEY key = Create(HKEY_LOCAL_MACHINE, PRODUCT);
  std::string other = folder + "/other";
  // This file has no blank lines and no sections for SOFTWARE or SOFTWARE\Apps, yet it reads:
  // parent keys need no sections of their own.
  WriteBytes(other,
             "; Tessel settings registry, format 1\n"
             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Apps\\Varo The Tessel]\n"
             "\"SoundOn\"=dword:00000000\n"
             "; end\n");
  setenv("TESSEL_REGISTRY", other.c_str(), 1);
  InstallHost(nullptr);
  // The handle opened before the restart is no longer known.
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(Got(PRODUCT, u"SoundOn"), DwordValue(0));
}

// Each folder a save has to create gets mode 0700, and the file gets 0600.
TEST_F(RegistryTest, TheFirstSaveMakesMissingFoldersPrivate) {
  std::string nested = folder + "/a/b/registry";
  setenv("TESSEL_REGISTRY", nested.c_str(), 1);
  ASSERT_EQ(Put(PRODUCT, u"SoundOn", DwordValue(1)), ERROR_SUCCESS);
  EXPECT_EQ(ModeOf(folder + "/a"), 0700u);
  EXPECT_EQ(ModeOf(folder + "/a/b"), 0700u);
  EXPECT_EQ(ModeOf(nested), 0600u);

  // Without TESSEL_REGISTRY, the file lives in the user's configuration folder.
  unsetenv("TESSEL_REGISTRY");
  // Saves HOME and XDG_CONFIG_HOME so they can be restored after pointing them into the test
  // folder.
  std::string home = getenv("HOME") != nullptr ? getenv("HOME") : "";
  const char* xdgBefore = getenv("XDG_CONFIG_HOME");
  std::string xdg = xdgBefore != nullptr ? xdgBefore : "";
  setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
  // A reset makes the store look up its file path again.
  ResetRegistryForTests();
  EXPECT_EQ(Put(PRODUCT, u"SoundOn", DwordValue(2)), ERROR_SUCCESS);
  EXPECT_EQ(ModeOf(folder + "/config/tessel"), 0700u);
  EXPECT_EQ(ModeOf(folder + "/config/tessel/registry"), 0600u);
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", (folder + "/home").c_str(), 1);
  ResetRegistryForTests();
  EXPECT_EQ(Put(PRODUCT, u"SoundOn", DwordValue(3)), ERROR_SUCCESS);
  // Without XDG_CONFIG_HOME, the file goes under HOME/.config.
  EXPECT_EQ(ModeOf(folder + "/home/.config/tessel/registry"), 0600u);
  ResetRegistryForTests();
  setenv("HOME", home.c_str(), 1);
  // XDG_CONFIG_HOME was unset above, so it is set back only if it had a value.
  if (xdgBefore != nullptr) setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);

  // An empty TESSEL_REGISTRY keeps nothing anywhere.
  setenv("TESSEL_REGISTRY", "", 1);
  // The save fails, yet the value stays in memory and Got still sees it.
  EXPECT_EQ(Put(PRODUCT, u"SoundOn", DwordValue(4)), ERROR_ACCESS_DENIED);
  EXPECT_EQ(Got(PRODUCT, u"SoundOn"), DwordValue(4));
}

}  // namespace
