// The game's whole load and save of its settings on a full store, with the file read
// afresh every time: 3 values, 5 best-list items of a number and a 31-character name, 2
// player items; everything written back, then one file write when the key closes. Run for a
// store in a memory file system (/dev/shm) and on the disk (/tmp); the save's fsyncs are
// part of the cost.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/registry.h"
#include "platform/registry/internal.h"

namespace {

const char* const FOLDERS[] = {"/dev/shm", "/tmp"};  // by the benchmark's argument
constexpr int SCORE_ITEMS = 5;
constexpr int PLAYER_ITEMS = 2;
constexpr int NAME_UNITS = 32;  // a player's name with its terminating zero

struct Settings {
  DWORD values[3];
  DWORD scores[SCORE_ITEMS];
  char16_t names[SCORE_ITEMS][NAME_UNITS];
  DWORD options[PLAYER_ITEMS];
};

const char16_t* const VALUE_NAMES[] = {u"SoundOn", u"AutoPlay", u"Animation"};
const char16_t* const SCORE_KEYS[] = {u"ScoreList\\Item1", u"ScoreList\\Item2", u"ScoreList\\Item3",
                                      u"ScoreList\\Item4", u"ScoreList\\Item5"};
const char16_t* const PLAYER_KEYS[] = {u"PlayerList\\Item1", u"PlayerList\\Item2"};

HKEY OpenOrCreate(HKEY parent, const char16_t* path) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(parent, path, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) return key;
  RegCreateKeyEx(parent, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  return key;
}

void ReadDword(HKEY key, const char16_t* name, DWORD* value) {
  DWORD size = sizeof *value;
  RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
}

void WriteDword(HKEY key, const char16_t* name, DWORD value) {
  RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

void Load(HKEY product, Settings* s) {
  for (int i = 0; i < 3; ++i) ReadDword(product, VALUE_NAMES[i], &s->values[i]);
  for (int i = 0; i < SCORE_ITEMS; ++i) {
    HKEY item = OpenOrCreate(product, SCORE_KEYS[i]);
    ReadDword(item, u"Score", &s->scores[i]);
    DWORD size = sizeof s->names[i];
    RegQueryValueEx(item, u"Player", nullptr, nullptr, reinterpret_cast<BYTE*>(s->names[i]), &size);
    RegCloseKey(item);
  }
  for (int i = 0; i < PLAYER_ITEMS; ++i) {
    HKEY item = OpenOrCreate(product, PLAYER_KEYS[i]);
    ReadDword(item, u"Option", &s->options[i]);
    RegCloseKey(item);
  }
}

void Save(HKEY product, const Settings& s) {
  for (int i = 0; i < 3; ++i) WriteDword(product, VALUE_NAMES[i], s.values[i]);
  for (int i = 0; i < SCORE_ITEMS; ++i) {
    HKEY item = OpenOrCreate(product, SCORE_KEYS[i]);
    WriteDword(item, u"Score", s.scores[i]);
    RegSetValueEx(item, u"Player", 0, REG_SZ, reinterpret_cast<const BYTE*>(s.names[i]),
                  sizeof s.names[i]);
    RegCloseKey(item);
  }
  for (int i = 0; i < PLAYER_ITEMS; ++i) {
    HKEY item = OpenOrCreate(product, PLAYER_KEYS[i]);
    WriteDword(item, u"Option", s.options[i]);
    RegCloseKey(item);
  }
}

// A full store: every value set, every name 31 characters long.
Settings FullSettings() {
  Settings s = {};
  for (int i = 0; i < 3; ++i) s.values[i] = static_cast<DWORD>(i + 1);
  for (int i = 0; i < SCORE_ITEMS; ++i) {
    s.scores[i] = static_cast<DWORD>(600 + 60 * i);
    for (int k = 0; k < NAME_UNITS - 1; ++k)
      s.names[i][k] = k % 7 == 3 ? u'ü' : static_cast<char16_t>(u'a' + k % 26);
  }
  for (int i = 0; i < PLAYER_ITEMS; ++i) s.options[i] = static_cast<DWORD>(i);
  return s;
}

// Runs the game's load and save, the file read afresh first; with `save` false, only the
// load, which writes nothing.
void LoadAndSave(Settings* s, bool save) {
  ResetRegistryForTests();
  HKEY product = OpenOrCreate(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Apps\\Varo The Tessel");
  Load(product, s);
  if (save) Save(product, *s);
  if (RegCloseKey(product) != ERROR_SUCCESS) abort();
}

void Run(benchmark::State& state, bool save) {
  std::string folder = std::string(FOLDERS[state.range(0)]) + "/tessel-registry-bench-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no such folder");
    return;
  }
  state.SetLabel(FOLDERS[state.range(0)]);
  setenv("TESSEL_REGISTRY", (folder + "/registry").c_str(), 1);
  Settings s = FullSettings();
  ResetRegistryForTests();
  HKEY product = OpenOrCreate(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Apps\\Varo The Tessel");
  Save(product, s);
  RegCloseKey(product);
  for (auto _ : state) {
    LoadAndSave(&s, save);
    benchmark::DoNotOptimize(s);
  }
  ResetRegistryForTests();
  std::error_code error;
  std::filesystem::remove_all(folder, error);
}

void BM_GameLoadAndSave(benchmark::State& state) {
  Run(state, true);
}
BENCHMARK(BM_GameLoadAndSave)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_GameLoad(benchmark::State& state) {
  Run(state, false);
}
BENCHMARK(BM_GameLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
