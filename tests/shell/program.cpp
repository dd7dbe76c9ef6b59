/*
 * Runs the whole program inside a test. SetUp gives each test a fixed random seed, a private empty
 * registry file named through TESSEL_REGISTRY, and reset clocks and options. TearDown stops the
 * headless host and clears the globals the program leaves set. Steps queued with Step run inside
 * WinMain's loop. Watch swaps the main window's procedure for one that records each command for
 * the watching test before passing it on to MainWindowProc.
 */
#include "tests/shell/program.h"

#include <cstdlib>

#include "app/app.h"
#include "app/clocks.h"
#include "dialogs/splash.h"
#include "game/board.h"
#include "platform/commctrl.h"
#include "platform/headless.h"
#include "platform/random.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "shell/cmdband.h"
#include "shell/commands.h"
#include "shell/main.h"
#include "store/settings.h"
#include "tests/support/child.h"

namespace {

// FindSplash tells the splash from other owned windows by this control.
constexpr int ID_SPLASH_UPPER_TEXT = 1019;
constexpr uint64_t PROGRAM_TEST_SEED = 3;

// TearDown clears this, so commands that arrive after a test ends are passed on without being
// recorded.
ProgramTest* watcher = nullptr;  // the test whose `commands` the recorder fills

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace

void ProgramTest::SetUp() {
  // Only this process's windows count, unless a test names a folder of its own.
  unsetenv("TESSEL_RUNTIME_DIR");
  // The computer's choices among equal moves repeat from run to run.
  SeedRandom(PROGRAM_TEST_SEED);
  // Each test keeps its settings in a registry of its own, empty at first.
  registryFolder = MakeTempFolder("tessel-registry");
  // TearDown unsets this before it removes the folder.
  setenv("TESSEL_REGISTRY", RegistryFile().c_str(), 1);
  whiteClock = 0;
  blackClock = 0;
  SoundOn = 1;
  AutoPlay = 0;
  AnimationMode = 0;
}

void ProgramTest::TearDown() {
  watcher = nullptr;
  headless::Stop();
  unsetenv("TESSEL_REGISTRY");
  RemoveFolder(registryFolder);
  mainWindow = nullptr;
  portraitLayout = 0;
}

void ProgramTest::Screen(int width, int height) {
  headless::Start(width, height);
}

void ProgramTest::Step(std::function<void()> step) {
  headless::Then(std::move(step));
}

int ProgramTest::RunProgram() {
  return WinMain(GetModuleHandle(nullptr), nullptr, nullptr, SW_SHOW);
}

void ProgramTest::PassSplash() {
  headless::Advance(SPLASH_DURATION);
}

void ProgramTest::Watch() {
  watcher = this;
  // Needs mainWindow to be set, so call it from a step after the main window exists.
  SetWindowLongPtr(mainWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingProc));
}

void ProgramTest::Command(WORD id) {
  PostMessage(mainWindow, WM_COMMAND, id, 0);
  // Returns only once the loop is idle, so the step's next line sees what the command did.
  headless::RunUntilIdle();
}

std::string ProgramTest::RegistryFile() const {
  return registryFolder + "/registry";
}

int ProgramTest::BoxCount() {
  return static_cast<int>(headless::MessageBoxes().size());
}

bool ProgramTest::WindowAlive() {
  return mainWindow != nullptr && IsWindow(mainWindow);
}

namespace {

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && watcher != nullptr) watcher->commands.push_back(LOWORD(wParam));
  return MainWindowProc(window, message, wParam, lParam);
}

}  // namespace

HWND FindSplash() {
  if (mainWindow == nullptr) return nullptr;
  // Walks the top-level windows from the first, taking the one owned by the main window that holds
  // the splash's upper text.
  for (HWND h = GetWindow(mainWindow, GW_HWNDFIRST); h != nullptr; h = GetWindow(h, GW_HWNDNEXT))
    if (GetWindow(h, GW_OWNER) == mainWindow && GetDlgItem(h, ID_SPLASH_UPPER_TEXT) != nullptr)
      return h;
  return nullptr;
}

bool SoundButtonChecked() {
  return SendMessage(toolbarHandle, TB_ISBUTTONCHECKED, CMD_SOUND, 0) != 0;
}
