// The registry's text format without the disk: what a person may write by hand, that every
// cut of a file is refused, that the text of a store reads back to the same text and has
// the length the store accounts for, and where the file lives.
#include <string>

#include "tests/registry/support.h"

using namespace std::string_literals;

namespace {

// FIRST is the header line that every hand-written case after the first begins with, and an empty
// store formats to exactly FIRST, a blank line and "; end".
const std::string FIRST = "; Tessel settings registry, format 1\n";

// The value at a path in a store read from text; type REG_NONE without bytes when missing.
Stored Find(const reg::Store& store, const std::vector<std::u16string>& path,
            const std::u16string& name) {
  // Walks down from the root one child per path part, so an empty path stays at the root; that is
  // how ValuesOfTheRoot reads "@" values of the root key itself.
  const reg::Key* key = &store.root;
  for (const std::u16string& part : path) {
    key = reg::FindChild(*key, part);
    if (key == nullptr) return Stored{};
  }
  const reg::Value* value = reg::FindValue(*key, name);
  if (value == nullptr) return Stored{};
  // Returns both the type and the raw bytes, so a case fails if the parser gets either one wrong.
  return Stored{value->type, value->data};
}

// One hand-written file, the key path and value name to look up in it, and the value that must be
// found there.
struct HandWritten {
  const char* name;
  std::string text;
  std::vector<std::u16string> key;
  std::u16string value;
  Stored expected;
};

TEST(RegistryText, AcceptsWhatAPersonMayWrite) {
  const HandWritten cases[] = {
      {"WindowsLineEnds",
       "; Tessel settings registry, format 1\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"V\"=dword:0000000A\r\n"
       "; end\r\n",
       {u"A"},
       u"V",
       DwordValue(10)},
      {"CommentsAndBlankLines",
       FIRST + "; mine\n\n\n[HKEY_LOCAL_MACHINE\\A]\n; about V\n\"V\"=dword:00000001\n\n; end\n\n",
       {u"A"},
       u"V",
       DwordValue(1)},
      {"NoLastLineEnd",
       FIRST + "[HKEY_LOCAL_MACHINE\\A]\n\"V\"=dword:00000001\n; end",
       {u"A"},
       u"V",
       DwordValue(1)},
      {"ShortBinary",
       FIRST + "[HKEY_LOCAL_MACHINE\\A]\n\"V\"=hex:DE,ad\n; end\n",
       {u"A"},
       u"V",
       RawValue(REG_BINARY, "\xDE\xAD")},
      {"LongTypeNumber",
       FIRST + "[HKEY_LOCAL_MACHINE\\A]\n\"V\"=hex(FFFFFFFF):\n; end\n",
       {u"A"},
       u"V",
       RawValue(0xFFFFFFFF, "")},
      {"KeyOnlyOnAPath",
       FIRST + "[HKEY_LOCAL_MACHINE\\A\\B\\C]\n\"V\"=\"x\"\n[hkey_local_machine\\a]\n"
               "\"W\"=\"y\"\n; end\n",
       {u"A", u"B", u"C"},
       u"V",
       TextValue(u"x")},
      {"ValuesOfTheRoot",
       FIRST + "[HKEY_LOCAL_MACHINE]\n@=\"top\"\n; end\n",
       {},
       u"",
       TextValue(u"top")},
      {"QuotedDefaultName",
       FIRST + "[HKEY_LOCAL_MACHINE\\A]\n\"\"=\"x\"\n; end\n",
       {u"A"},
       u"",
       TextValue(u"x")},
      {"Escapes",
       FIRST + "[HKEY_LOCAL_MACHINE\\A]\n\"\\u0041\\\"\"=\"\\t\\r\\n\\\\\\u00e9\\ud83d\\ude00\"\n"
               "; end\n",
       {u"A"},
       u"A\"",
       TextValue(u"\t\r\n\\é\U0001F600")},
      {"KeyNamesWithBrackets",
       FIRST + "[HKEY_LOCAL_MACHINE\\[x] = \"y\"]\n@=dword:00000000\n; end\n",
       {u"[x] = \"y\""},
       u"",
       DwordValue(0)},
  };
  // An ASSERT inside the loop ends the whole test, so one case that fails to parse skips every
  // later case; SCOPED_TRACE names the case that failed.
  for (const HandWritten& c : cases) {
    SCOPED_TRACE(c.name);
    reg::Store store;
    ASSERT_TRUE(reg::ParseRegistryText(c.text.data(), c.text.size(), &store));
    EXPECT_EQ(Find(store, c.key, c.value), c.expected);
  }
}

// A store with something of every kind, built as the API builds it.
void FillStore(reg::Store* store) {
  // ClearStore gives the store its empty form, and the empty-store check below relies on that form
  // to account for the header and end lines in textBytes.
  reg::ClearStore(store);
  reg::Key* apps = nullptr;
  reg::Key* product = nullptr;
  reg::Key* empty = nullptr;
  // These ASSERTs return only from FillStore, so a failure is recorded but the calling test goes
  // on with a partly filled store.
  ASSERT_EQ(reg::AddChild(store, &store->root, u"SOFTWARE", &apps), ERROR_SUCCESS);
  ASSERT_EQ(reg::AddChild(store, apps, u"Varo The Tessel", &product), ERROR_SUCCESS);
  ASSERT_EQ(reg::AddChild(store, product, u"Empty ü", &empty), ERROR_SUCCESS);
  // The values cover quoting, backslashes, control and non-ASCII characters, the default (empty)
  // name, a REG_SZ with an odd length and an embedded zero, and an unknown type; the s suffix
  // keeps the zero bytes that a plain literal would cut off.
  const std::pair<std::u16string, Stored> values[] = {
      {u"SoundOn", DwordValue(1)},
      {u"Player", TextValue(u"Jörg \"the Great\" \\ \x7F\x85\n\U0001F600")},
      {u"", RawValue(REG_BINARY, "\x00\x01"s)},
      {u"Odd", RawValue(REG_SZ, "A\0B"s)},
      {u"Name \"quoted\"\t", RawValue(0xABC, "")},
  };
  for (const auto& [name, v] : values)
    ASSERT_EQ(reg::PutValue(store, product, name, v.type, v.bytes.data(), v.bytes.size()),
              ERROR_SUCCESS);
  Stored rootValue = DwordValue(3);
  ASSERT_EQ(reg::PutValue(store, &store->root, u"Top", REG_DWORD, rootValue.bytes.data(), 4),
            ERROR_SUCCESS);
  // Replacing a value changes its length in the file.
  Stored longer = TextValue(u"a longer name than before");
  // "PLAYER" replaces "Player" instead of adding a value, and the check below expects the stored
  // name to keep its first spelling.
  ASSERT_EQ(
      reg::PutValue(store, product, u"PLAYER", REG_SZ, longer.bytes.data(), longer.bytes.size()),
      ERROR_SUCCESS);
}

// FillStore adds three keys and six values (five on the product key and Top on the root), so again
// must count exactly those after the replacement.
TEST(RegistryText, AStoreReadsBackToTheSameTextOfTheLengthItAccountsFor) {
  reg::Store store;
  FillStore(&store);
  std::string text = reg::FormatRegistryText(store);
  EXPECT_EQ(text.size(), store.textBytes);
  EXPECT_NE(text.find("\"Player\"=\"a longer name than before\"\n"), std::string::npos) << text;

  reg::Store again;
  ASSERT_TRUE(reg::ParseRegistryText(text.data(), text.size(), &again)) << text;
  // Formatting the parsed copy must give the same bytes, which makes the text a fixed point of
  // parse then format.
  EXPECT_EQ(reg::FormatRegistryText(again), text);
  EXPECT_EQ(again.textBytes, store.textBytes);
  EXPECT_EQ(again.keys, 3u);
  EXPECT_EQ(again.values, 6u);

  reg::Store empty;
  reg::ClearStore(&empty);
  EXPECT_EQ(reg::FormatRegistryText(empty).size(), empty.textBytes);
  EXPECT_EQ(reg::FormatRegistryText(empty), FIRST + "\n; end\n");
}

TEST(RegistryText, EveryCutOfAFileIsRefused) {
  reg::Store store;
  FillStore(&store);
  std::string text = reg::FormatRegistryText(store);
  // Prefix lengths run from 0 to size-2; for a 100-byte text that is lengths 0 through 98, and
  // length 99, which lacks only the final newline, is checked after the loop.
  for (size_t cut = 0; cut + 1 < text.size(); ++cut) {
    reg::Store read;
    EXPECT_FALSE(reg::ParseRegistryText(text.data(), cut, &read)) << "cut at " << cut;
    // A refused parse must leave no keys or values counted in the store.
    EXPECT_EQ(read.keys + read.values, 0u);
  }
  // Only the last line end may be missing.
  reg::Store read;
  EXPECT_TRUE(reg::ParseRegistryText(text.data(), text.size() - 1, &read));
}

struct PathCase {
  const char* name;
  const char* tessel;
  const char* xdg;
  const char* home;
  std::string path;
};

TEST(RegistryPath, FollowsTheEnvironment) {
  // Precedence: TESSEL_REGISTRY whenever it is set, even if it is relative, with empty meaning no
  // file; then an absolute, non-empty config home plus "/tessel/registry"; then an absolute home
  // plus "/.config/tessel/registry"; otherwise no file. So (null, "x", "/h") falls through to
  // "/h/.config/tessel/registry".
  const PathCase cases[] = {
      {"TesselRegistryFirst", "/t/reg", "/x", "/h", "/t/reg"},
      {"TesselRegistryRelative", "reg", "/x", "/h", "reg"},
      {"TesselRegistryEmptyIsNoFile", "", "/x", "/h", ""},
      {"ConfigHome", nullptr, "/x", "/h", "/x/tessel/registry"},
      {"RelativeConfigHomeIgnored", nullptr, "x", "/h", "/h/.config/tessel/registry"},
      {"EmptyConfigHomeIgnored", nullptr, "", "/h", "/h/.config/tessel/registry"},
      {"Home", nullptr, nullptr, "/h", "/h/.config/tessel/registry"},
      {"RelativeHomeIsNoFile", nullptr, nullptr, "h", ""},
      {"NothingIsNoFile", nullptr, nullptr, nullptr, ""},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(reg::RegistryPathFrom(c.tessel, c.xdg, c.home), c.path);
  }
}

}  // namespace
