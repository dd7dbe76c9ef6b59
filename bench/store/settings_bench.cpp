// The game's LoadSettings and SaveSettings on a full store, as at a start and a close:
// the store read afresh from its file, every value read, everything written back and the
// file saved once. The store lies in a memory file system (/dev/shm, argument 0) or on the
// disk (/tmp, argument 1), where the save's fsyncs dominate.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/app.h"
#include "game/board.h"
#include "platform/headless.h"
#include "platform/registry/internal.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "store/bestlist.h"
#include "store/settings.h"

namespace {

const char* const FOLDERS[] = {"/dev/shm", "/tmp"};

// A private store in the argument's folder, filled once by a load and a save of a full list.
std::string PrepareStore(int which) {
  std::string folder = std::string(FOLDERS[which]) + "/tessel-bench-XXXXXX";
  if (!std::filesystem::is_directory(FOLDERS[which]) || mkdtemp(folder.data()) == nullptr)
    return {};
  setenv("TESSEL_REGISTRY", (folder + "/registry").c_str(), 1);
  ResetRegistryForTests();
  LoadSettings();
  for (int row = 0; row < BEST_ROWS; ++row) {
    BestList[row].seconds = static_cast<uint32_t>(60 + row);
    for (int i = 0; i < NAME_UNITS - 1; ++i)
      BestList[row].name[i] = static_cast<WCHAR>(u'a' + i % 26);
    BestList[row].name[NAME_UNITS - 1] = 0;
  }
  SaveSettings();
  return folder;
}

void BM_LoadAndSaveSettings(benchmark::State& state) {
  headless::Start(480, 240);
  programModule = GetModuleHandle(nullptr);
  const std::string folder = PrepareStore(static_cast<int>(state.range(0)));
  if (folder.empty()) {
    state.SkipWithError("no folder for the store");
    headless::Stop();
    return;
  }
  for (auto _ : state) {
    ResetRegistryForTests();  // the next start reads the file again
    benchmark::DoNotOptimize(LoadSettings());
    benchmark::DoNotOptimize(SaveSettings());
  }
  if (BestList[BEST_ROWS - 1].seconds != 64) state.SkipWithError("the list did not come back");
  headless::Stop();
  unsetenv("TESSEL_REGISTRY");
  std::error_code error;
  std::filesystem::remove_all(folder, error);
}
BENCHMARK(BM_LoadAndSaveSettings)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
