// What a player keeps between runs: the settings, the players and the best list written
// when the window closes and read at the next start, the layout a first start creates, and
// stored values that do not fit or a store the program cannot read.
#include <dirent.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "game/board.h"
#include "platform/headless.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "store/bestlist.h"
#include "store/settings.h"
#include "tests/shell/program.h"

namespace {

using StoreTest = ProgramTest;

const std::u16string PRODUCT = u"SOFTWARE\\Apps\\Varo The Tessel";

// A value as the registry holds it: its type and bytes; type REG_NONE and no bytes when
// the key or the value is missing.
struct Stored {
  DWORD type = REG_NONE;
  std::vector<BYTE> bytes;
};

Stored Read(const std::u16string& key, const std::u16string& value) {
  Stored s;
  HKEY k = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS)
    return s;
  DWORD size = 0;
  if (RegQueryValueEx(k, value.c_str(), nullptr, &s.type, nullptr, &size) == ERROR_SUCCESS) {
    s.bytes.resize(size);
    RegQueryValueEx(k, value.c_str(), nullptr, &s.type, s.bytes.data(), &size);
  } else {
    s.type = REG_NONE;
  }
  RegCloseKey(k);
  return s;
}

Stored Dword(int32_t v) {
  Stored s{REG_DWORD, std::vector<BYTE>(4)};
  std::memcpy(s.bytes.data(), &v, 4);
  return s;
}

Stored Text(const std::u16string& text) {
  Stored s{REG_SZ, std::vector<BYTE>((text.size() + 1) * 2)};
  std::memcpy(s.bytes.data(), text.c_str(), s.bytes.size());
  return s;
}

void Write(const std::u16string& key, const std::u16string& value, const Stored& s) {
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                           &k, nullptr),
            ERROR_SUCCESS);
  RegSetValueEx(k, value.c_str(), 0, s.type, s.bytes.data(), static_cast<DWORD>(s.bytes.size()));
  ASSERT_EQ(RegCloseKey(k), ERROR_SUCCESS);
}

bool Same(const Stored& a, const Stored& b) {
  return a.type == b.type && a.bytes == b.bytes;
}

std::u16string Item(const char16_t* list, int n) {
  return PRODUCT + u"\\" + list + u"\\Item" + std::u16string(1, static_cast<char16_t>(u'0' + n));
}

// The files of a folder other than the one named.
std::vector<std::string> OtherFiles(const std::string& folder, const std::string& name) {
  std::vector<std::string> files;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string f = e->d_name;
      if (f != "." && f != ".." && f != name && f != name + ".lock") files.push_back(f);
    }
    closedir(d);
  }
  return files;
}

TEST_F(StoreTest, AFirstStartCreatesTheWholeLayoutWithTheDefaults) {
  Screen(480, 240);
  Step([&] {
    EXPECT_EQ(SoundOn, 1);
    EXPECT_EQ(AutoPlay, 0);
    EXPECT_EQ(AnimationMode, 2);
    EXPECT_EQ(playerInfo[WHITE].isComputer, 0);
    EXPECT_EQ(playerInfo[BLACK].isComputer, 0);
    for (const BestEntry& e : BestList) {
      EXPECT_EQ(e.seconds, 0u);
      EXPECT_EQ(e.name[0], 0);
    }
    // The layout is in the file already, before any close.
    std::ifstream file(RegistryFile());
    EXPECT_TRUE(file.good());
    EXPECT_TRUE(Same(Read(PRODUCT, u"SoundOn"), Dword(1)));
    EXPECT_TRUE(Same(Read(PRODUCT, u"AutoPlay"), Dword(0)));
    EXPECT_TRUE(Same(Read(PRODUCT, u"Animation"), Dword(2)));
    for (int n = 1; n <= 2; ++n)
      EXPECT_TRUE(Same(Read(Item(u"PlayerList", n), u"Option"), Dword(0)));
    for (int n = 1; n <= 5; ++n) {
      EXPECT_TRUE(Same(Read(Item(u"ScoreList", n), u"Score"), Dword(0))) << n;
      EXPECT_TRUE(Same(Read(Item(u"ScoreList", n), u"Player"), Text(u""))) << n;
    }
    EXPECT_EQ(Read(Item(u"ScoreList", 0), u"Score").type, REG_NONE);  // Item1 is the first
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(StoreTest, SettingsPlayersAndTheListComeBackAfterARestart) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    SoundOn = 0;
    AutoPlay = 1;
    AnimationMode = 3;
    playerInfo[WHITE].isComputer = 1;
    BestList[0].seconds = 95;
    std::memcpy(BestList[0].name, u"Jürgen", sizeof(u"Jürgen"));
    headless::CloseRequest();
  });
  EXPECT_EQ(RunProgram(), 0);
  SoundOn = AutoPlay = AnimationMode = 0;
  playerInfo[WHITE].isComputer = 0;
  std::memset(BestList, 0, sizeof BestList);

  Screen(480, 240);
  Step([&] {
    EXPECT_EQ(SoundOn, 0);
    EXPECT_EQ(AutoPlay, 1);
    EXPECT_EQ(AnimationMode, 3);
    EXPECT_EQ(playerInfo[WHITE].isComputer, 1);
    EXPECT_EQ(playerInfo[BLACK].isComputer, 0);
    EXPECT_EQ(BestList[0].seconds, 95u);
    EXPECT_EQ(std::u16string(BestList[0].name), u"Jürgen");
    EXPECT_FALSE(SoundButtonChecked());
    headless::CloseRequest();
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(StoreTest, ChangesAreLostWhenTheProgramEndsWithoutClosingItsWindow) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    SoundOn = 0;
    PostQuitMessage(0);
  });
  EXPECT_EQ(RunProgram(), 0);
  // The window was never closed: the platform takes it down, and the store is read anew.
  headless::Stop();
  headless::Start(480, 240);
  EXPECT_TRUE(Same(Read(PRODUCT, u"SoundOn"), Dword(1)));
}

struct StoredCase {
  const char* name;
  std::u16string key;
  std::u16string value;
  Stored stored;
  Stored afterLoad;  // what the registry holds after the start
  int32_t* variable;
  int32_t expected;
};

void PrintTo(const StoredCase& c, std::ostream* os) {
  *os << c.name;
}

class StoredValueTest : public StoreTest, public testing::WithParamInterface<StoredCase> {};

// A value of another type that fits is taken as it is; one that does not fit counts as
// missing and is replaced by the default.
TEST_P(StoredValueTest, IsTakenWhenItFitsElseReplacedByTheDefault) {
  const StoredCase c = GetParam();
  headless::Start(480, 240);
  Write(c.key, c.value, c.stored);
  Screen(480, 240);
  Step([&] {
    if (c.variable) {
      EXPECT_EQ(*c.variable, c.expected);
    }
    EXPECT_TRUE(Same(Read(c.key, c.value), c.afterLoad));
  });
  EXPECT_EQ(RunProgram(), 0);
}

Stored Binary(std::vector<BYTE> bytes) {
  return Stored{REG_BINARY, bytes};
}

const std::u16string FORTY = u"0123456789012345678901234567890123456789";
const std::u16string THIRTY_ONE = u"abcdefghijklmnopqrstuvwxyzABCDE";

INSTANTIATE_TEST_SUITE_P(
    Values, StoredValueTest,
    testing::Values(StoredCase{"DwordAsBinary", PRODUCT, u"SoundOn", Binary({0, 0, 0, 0}),
                               Binary({0, 0, 0, 0}), &SoundOn, 0},
                    StoredCase{"ShortBinary", PRODUCT, u"Animation", Binary({1}), Binary({1}),
                               &AnimationMode, 1},
                    StoredCase{"TooLargeForADword", PRODUCT, u"AutoPlay", Binary({1, 0, 0, 0, 0}),
                               Dword(0), &AutoPlay, 0},
                    StoredCase{"FortyCharacterName", Item(u"ScoreList", 1), u"Player", Text(FORTY),
                               Text(u""), nullptr, 0},
                    StoredCase{"ThirtyOneCharacterName", Item(u"ScoreList", 2), u"Player",
                               Text(THIRTY_ONE), Text(THIRTY_ONE), nullptr, 0},
                    StoredCase{"NameWithoutItsZero", Item(u"ScoreList", 3), u"Player",
                               Stored{REG_SZ, {'A', 0, 'B', 0}}, Text(u""), nullptr, 0}),
    [](const testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

// A stored name with half a character (a high or low surrogate without its other half, as a
// name cut inside a character was once kept) is read without that half.
TEST_F(StoreTest, AStoredHalfCharacterIsLeftOut) {
  const std::u16string emoji = u"\U0001F600";
  struct Case {
    std::u16string stored;
    std::u16string read;
  };
  const Case cases[BEST_ROWS] = {
      {u"abc" + emoji.substr(0, 1), u"abc"},
      {u"a" + emoji + u"b", u"a" + emoji + u"b"},
      {emoji.substr(1) + u"x", u"x"},
      {u"a" + emoji.substr(0, 1) + u"b" + emoji.substr(1), u"ab"},
      {std::u16string(29, u'n') + emoji, std::u16string(29, u'n') + emoji},
  };
  headless::Start(480, 240);
  for (int n = 1; n <= BEST_ROWS; ++n)
    Write(Item(u"ScoreList", n), u"Player", Text(cases[n - 1].stored));
  Screen(480, 240);
  Step([&] {
    for (int n = 1; n <= BEST_ROWS; ++n)
      EXPECT_EQ(std::u16string(BestList[n - 1].name), cases[n - 1].read) << "row " << n;
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(StoreTest, ADamagedStoreStartsWithTheDefaultsAndIsKeptBesideTheNewOne) {
  {
    std::ofstream damaged(RegistryFile(), std::ios::binary);
    damaged << "\x7f"
               "ELF garbage\n\0\0\0";
  }
  Screen(480, 240);
  Step([&] {
    EXPECT_EQ(SoundOn, 1);
    EXPECT_EQ(AnimationMode, 2);
    EXPECT_EQ(BoxCount(), 0);
    EXPECT_EQ(OtherFiles(registryFolder, "registry").size(), 1u);
    headless::CloseRequest();
  });
  EXPECT_EQ(RunProgram(), 0);
}

}  // namespace
