// Saves killed at every step, and two processes saving at once: the file in place is always
// the old or the new store, whole, and what a killed save leaves behind does not disturb the
// next one.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/registry/support.h"

namespace {

const std::u16string PRODUCT = u"SOFTWARE\\Apps\\Varo The Tessel";
constexpr int KILLED = 77;  // the exit status of a child stopped by the save hook

struct Entry {
  std::u16string key;  // below PRODUCT; empty for PRODUCT itself
  std::u16string name;
  Stored value;
};

std::u16string Number(int n) {
  std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

// The game's store in round `round`: every value differs from round to round.
std::vector<Entry> GameStore(int round) {
  std::vector<Entry> entries = {
      {u"", u"SoundOn", DwordValue(static_cast<DWORD>(round))},
      {u"", u"AutoPlay", DwordValue(static_cast<DWORD>(round + 1))},
      {u"", u"Animation", DwordValue(static_cast<DWORD>(round + 2))},
  };
  for (int item = 1; item <= 5; ++item) {
    std::u16string key = u"ScoreList\\Item" + Number(item);
    entries.push_back({key, u"Score", DwordValue(static_cast<DWORD>(round * 100 + item))});
    std::u16string player = u"Spieler Nummer " + Number(item) + u" in Runde " + Number(round);
    player.resize(31, u'ü');
    entries.push_back({key, u"Player", TextValue(player)});
  }
  for (int item = 1; item <= 2; ++item)
    entries.push_back(
        {u"PlayerList\\Item" + Number(item), u"Option", DwordValue(static_cast<DWORD>(round))});
  return entries;
}

// Writes every value below one open key, so that closing it is the one save.
LONG SaveStore(const std::vector<Entry>& entries) {
  HKEY product = nullptr;
  LONG result = RegCreateKeyEx(HKEY_LOCAL_MACHINE, PRODUCT.c_str(), 0, nullptr, 0, 0, nullptr,
                               &product, nullptr);
  if (result != ERROR_SUCCESS) return result;
  for (const Entry& e : entries) {
    HKEY key = nullptr;
    RegCreateKeyEx(product, e.key.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr);
    RegSetValueEx(key, e.name.c_str(), 0, e.value.type, e.value.bytes.data(),
                  static_cast<DWORD>(e.value.bytes.size()));
    RegCloseKey(key);
  }
  return RegCloseKey(product);
}

constexpr int EMPTY = -1;  // no value of the store is there
constexpr int MIXED = -2;  // some values are missing or from another round

// The round whose store the file holds, read afresh.
int RoundOnDisk(int first, int last) {
  ResetRegistryForTests();
  if (Got(PRODUCT, u"SoundOn") == Stored{}) return EMPTY;
  for (int round = first; round <= last; ++round) {
    bool all = true;
    for (const Entry& e : GameStore(round))
      all = all && Got(e.key.empty() ? PRODUCT : PRODUCT + u"\\" + e.key, e.name) == e.value;
    if (all) return round;
  }
  return MIXED;
}

reg::SaveStep killAt = reg::SaveStep::LOCKED;
void KillAtStep(reg::SaveStep step) {
  if (step == killAt) _exit(KILLED);
}

// Runs the save of round 2 in a child that the hook stops at `step`; its exit status.
int SaveInChild(reg::SaveStep step) {
  pid_t child = fork();
  if (child == 0) {
    ResetRegistryForTests();
    killAt = step;
    reg::SetRegistrySaveHook(KillAtStep);
    _exit(SaveStore(GameStore(2)) == ERROR_SUCCESS ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void EmptyFolder(const std::string& folder) {
  for (const std::string& name : FolderNames(folder)) std::filesystem::remove(folder + "/" + name);
}

enum class Before { NO_FILE, OLD_STORE, DAMAGED };

struct KillCase {
  const char* name;
  Before before;
};

TEST_F(RegistryTest, ASaveKilledAtAnyStepLeavesTheOldOrTheNewStore) {
  const KillCase cases[] = {
      {"NoFile", Before::NO_FILE}, {"OldStore", Before::OLD_STORE}, {"Damaged", Before::DAMAGED}};
  const std::string damage = "not a registry\n";
  for (const KillCase& c : cases) {
    for (int k = 0; k < reg::SAVE_STEP_COUNT; ++k) {
      reg::SaveStep step = static_cast<reg::SaveStep>(k);
      SCOPED_TRACE(std::string(c.name) + " killed at step " + std::to_string(k));
      EmptyFolder(folder);
      ResetRegistryForTests();
      if (c.before == Before::OLD_STORE) {
        ASSERT_EQ(SaveStore(GameStore(1)), ERROR_SUCCESS);
      }
      if (c.before == Before::DAMAGED) WriteBytes(path, damage);
      std::string oldBytes = ReadWholeFile(path);
      bool oldExists = Exists(path);

      bool stops = step != reg::SaveStep::KEPT || c.before == Before::DAMAGED;
      EXPECT_EQ(SaveInChild(step), stops ? KILLED : 0);
      if (!stops || step >= reg::SaveStep::RENAMED) {
        EXPECT_TRUE(ParsesWhole(ReadWholeFile(path)));
        EXPECT_EQ(RoundOnDisk(1, 2), 2);
      } else {
        EXPECT_EQ(Exists(path), oldExists);
        EXPECT_EQ(ReadWholeFile(path), oldBytes);
        EXPECT_EQ(RoundOnDisk(1, 2), c.before == Before::OLD_STORE ? 1 : EMPTY);
      }

      // The next save is not disturbed by what the killed one left behind.
      ResetRegistryForTests();
      EXPECT_EQ(SaveStore(GameStore(3)), ERROR_SUCCESS);
      EXPECT_EQ(RoundOnDisk(1, 3), 3);
      EXPECT_TRUE(NamesStartingWith(folder, "registry.tmp-").empty());
      std::vector<std::string> kept = NamesStartingWith(folder, "registry.damaged-");
      EXPECT_EQ(kept.empty(), c.before != Before::DAMAGED);
      for (const std::string& name : kept) EXPECT_EQ(ReadWholeFile(folder + "/" + name), damage);
    }
  }
}

constexpr int WRITER_ROUNDS = 150;
constexpr int WRITER_VALUES = 20;

std::u16string WriterText(char16_t writer, int round, int value) {
  return std::u16string(40, writer) + u" " + Number(round) + u" " + Number(value);
}

// Saves its own store round after round; exits 0 when every save succeeded.
[[noreturn]] void Writer(char16_t writer) {
  ResetRegistryForTests();
  for (int round = 0; round < WRITER_ROUNDS; ++round) {
    std::vector<Entry> entries = {{u"", u"Writer", TextValue(std::u16string(1, writer))},
                                  {u"", u"Round", DwordValue(static_cast<DWORD>(round))}};
    for (int v = 0; v < WRITER_VALUES; ++v)
      entries.push_back({u"", u"V" + Number(v), TextValue(WriterText(writer, round, v))});
    if (SaveStore(entries) != ERROR_SUCCESS) _exit(1);
  }
  _exit(0);
}

// Whether the bytes are a whole file holding one writer's store of one round.
bool OneWritersStore(const std::string& bytes) {
  reg::Store store;
  if (!reg::ParseRegistryText(bytes.data(), bytes.size(), &store)) return false;
  const reg::Key* key = &store.root;
  for (const char16_t* name : {u"SOFTWARE", u"Apps", u"Varo The Tessel"}) {
    key = reg::FindChild(*key, name);
    if (key == nullptr) return false;
  }
  const reg::Value* writer = reg::FindValue(*key, u"Writer");
  const reg::Value* round = reg::FindValue(*key, u"Round");
  if (writer == nullptr || round == nullptr || writer->data.size() != 4 || round->data.size() != 4)
    return false;
  char16_t who = static_cast<char16_t>(writer->data[0] | (writer->data[1] << 8));
  int number = round->data[0] | (round->data[1] << 8);
  for (int v = 0; v < WRITER_VALUES; ++v) {
    const reg::Value* value = reg::FindValue(*key, u"V" + Number(v));
    if (value == nullptr ||
        Stored{value->type, value->data} != TextValue(WriterText(who, number, v)))
      return false;
  }
  return true;
}

TEST_F(RegistryTest, TwoWritersNeverLeaveADamagedFile) {
  pid_t writers[2];
  for (int i = 0; i < 2; ++i) {
    writers[i] = fork();
    if (writers[i] == 0) Writer(i == 0 ? u'A' : u'B');
    ASSERT_GT(writers[i], 0);
  }
  int running = 2;
  int statuses[2] = {-1, -1};
  bool whole = true;
  while (running > 0) {
    if (whole && Exists(path)) {
      whole = OneWritersStore(ReadWholeFile(path));
      EXPECT_TRUE(whole);
    }
    for (int i = 0; i < 2; ++i) {
      int status = 0;
      if (statuses[i] == -1 && waitpid(writers[i], &status, WNOHANG) == writers[i]) {
        statuses[i] = WIFEXITED(status) ? WEXITSTATUS(status) : 100;
        running--;
      }
    }
  }
  EXPECT_EQ(statuses[0], 0);
  EXPECT_EQ(statuses[1], 0);
  EXPECT_TRUE(OneWritersStore(ReadWholeFile(path)));
  EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"registry", "registry.lock"}));
}

}  // namespace
