// The SDL2 host: a real, resizable window that shows the screen, the mouse as the stylus,
// the keyboard, the window's focus, audio. This file starts and ends it and holds its table
// of host functions (platform/host.h says what each must do); state.h lists the file that
// does each job. An ending signal and the desktop's logout end the session, which the
// program leaves as it leaves after a close; it ends cleanly, too, when its display or
// window goes away.
#include "platform/host/sdl/sdl_host.h"

#include <SDL.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/host.h"
#include "platform/host/sdl/state.h"
#include "platform/host/sdl/x11.h"
#include "platform/screen.h"

namespace sdl {

SdlHost sh;

namespace {

constexpr int MIN_WINDOW_SIDE = 240;

// Milliseconds since the process started, from the kernel's record of its start.
long MillisecondsSinceStart() {
  std::FILE* stat = std::fopen("/proc/self/stat", "r");
  if (stat == nullptr) return -1;
  char text[1024];
  size_t n = std::fread(text, 1, sizeof text - 1, stat);
  std::fclose(stat);
  text[n] = '\0';
  const char* field = std::strrchr(text, ')');  // the name may hold spaces
  unsigned long long startTicks = 0;
  // After the name: state and 18 numbers before starttime, the 22nd field.
  if (field == nullptr ||
      std::sscanf(field + 2,
                  "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d "
                  "%*d %*d %llu",
                  &startTicks) != 1)
    return -1;
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  double started = static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
  double elapsed = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
  return std::lround((elapsed - started) * 1000.0);
}

// Ends the host's own threads and gives the ending signals back, once: from here on a
// change of the watched descriptor starts no watcher.
void ReleaseHost() {
  sh.ended = true;
  StopWatcher();  // before the signal pipe it watches is closed
  ReleaseSignals();
}

// Xlib lost the connection to the display. Besides the main thread only the watcher talks
// to it, to wake the main thread; it stays where it is and leaves the ending to the main
// thread, which meets the same loss.
void DisplayLost() {
  if (std::this_thread::get_id() != sh.mainThread) ParkWatcher();
  const char* display = SDL_getenv("DISPLAY");
  EndNow("lost the connection to the display " + QuotedSetting(display != nullptr ? display : "") +
             "; ending",
         1);
}

// Whatever calls exit() while the host runs (Xlib's default handler of another X error)
// still withdraws the registrations and ends the watcher.
void AtExit() {
  if (sh.window == nullptr || sh.ended) return;
  sh.ended = true;
  if (std::this_thread::get_id() != sh.mainThread) {
    if (sh.watcher.joinable() && sh.watcher.get_id() == std::this_thread::get_id())
      sh.watcher.detach();
    return;
  }
  ReleaseHost();
  InstallHost(nullptr);
}

const Host sdlHost = {
    .name = "sdl",
    .screenSize = ScreenSize,
    .now = Now,
    .pollEvent = Poll,
    .waitEvent = Wait,
    .present = Present,
    .raise = Raise,
    .setTitle = SetTitle,
    .watchDescriptor = Watch,
    .playSound = PlaySound,
    .sharesWindows = true,
    .startProcess = nullptr,
    .setIcon = SetIcon,
};

// A desktop session names its display; without one, probing the drivers only prints noise.
bool HasDisplayEnvironment() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = SDL_getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

// Without a display SDL falls back to drivers that show nothing; a game nobody can see
// must not run unless those drivers were asked for by name.
bool IsRealDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  std::string name = driver;
  if (name != "offscreen" && name != "dummy") return true;
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  return requested != nullptr && name == requested;
}

}  // namespace

// With TESSEL_REPORT_FIRST_FRAME, two lines on standard error for a step of the start: the
// time since the process began, and the processor time spent by all its threads so far.
void ReportStartStep(const char* step) {
  if (!sh.reportFirstFrame) return;
  std::fprintf(stderr, "%s after %ld ms\n", step, MillisecondsSinceStart());
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  long cpu = (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000L +
             (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000L;
  std::fprintf(stderr, "processor time by %s: %ld ms\n", step, cpu);
}

// What the program's windows still hold is not given back piece by piece; the process is
// gone with it, and with no static destructor run nothing of it is reported as lost.
[[noreturn]] void EndNow(const std::string& why, int code) {
  std::fprintf(stderr, "tessel: %s\n", why.c_str());
  ReleaseHost();
  // The window manager starts afresh on no host: the registrations are withdrawn and the
  // windows forgotten without a message to any of them.
  InstallHost(nullptr);
  CloseAudio();
  std::fflush(nullptr);
  _exit(code);
}

}  // namespace sdl

using namespace sdl;

SdlStart StartSdlHost(const SdlSettings& settings, std::string* error) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Closing the window is a close request, which may ask first; only the desktop's logout
  // comes as SDL_QUIT.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // The window surface in memory, never one kept by a GL renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  const char* report = SDL_getenv("TESSEL_REPORT_FIRST_FRAME");
  sh.reportFirstFrame = report != nullptr && *report != '\0';
  ReportStartStep("main");
  if (!HasDisplayEnvironment()) {
    *error = NoDisplayMessage(nullptr, nullptr, nullptr, "");
    return SdlStart::NoDisplay;
  }
  KeepOffUnnamedBus();
  OfferComposeCache();
  bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
  if (started) ReportStartStep("video");
  if (!started || !IsRealDisplay()) {
    *error = NoDisplayMessage(
        SDL_getenv("DISPLAY"), SDL_getenv("WAYLAND_DISPLAY"), SDL_getenv("SDL_VIDEODRIVER"),
        started ? "only drivers without a screen are available" : SDL_GetError());
    if (started) SDL_Quit();
    return SdlStart::NoDisplay;
  }
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
  ScaleChoice choice =
      ChooseScale(usable.w, usable.h, settings.width, settings.height, settings.scale);
  if (!choice.note.empty()) std::fprintf(stderr, "tessel: %s\n", choice.note.c_str());
  int windowWidth = choice.windowWidth, windowHeight = choice.windowHeight;
  bool whole = windowWidth == settings.width * choice.scale &&
               windowHeight == settings.height * choice.scale;
  sh.scale = whole ? choice.scale : 0;
  sh.width = settings.width;
  sh.height = settings.height;
  sh.picture = PlacePicture(windowWidth, windowHeight, settings.width, settings.height);
  sh.start = std::chrono::steady_clock::now();
  // Hidden until the first frame, so that a second start that only raises the first
  // never flashes a window.
  sh.window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                               windowHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (sh.window == nullptr || SDL_GetWindowSurface(sh.window) == nullptr) {
    *error = "cannot make a " + std::to_string(windowWidth) + "\u00d7" +
             std::to_string(windowHeight) + " window (scale " + std::to_string(choice.scale) +
             "): " + SDL_GetError();
    StopSdlHost();
    return SdlStart::NoWindow;
  }
  // Small enough for both orientations' smallest screens in their own orientation, large
  // enough that a smaller screen never has to be shrunk far.
  // Never larger than the window itself, which fits the display.
  SDL_SetWindowMinimumSize(sh.window, std::min(MIN_WINDOW_SIDE, windowWidth),
                           std::min(MIN_WINDOW_SIDE, windowHeight));
  sh.wakeEvent = SDL_RegisterEvents(1);
  if (sh.wakeEvent == static_cast<Uint32>(-1)) sh.wakeEvent = 0;
  SDL_StartTextInput();
  sh.mainThread = std::this_thread::get_id();
  static bool atExit = std::atexit(AtExit) == 0;
  (void)atExit;
  X11WatchWindow(sh.window, DisplayLost);
  CatchSignals();
  Watch(-1);
  InstallHost(&sdlHost);
  ReportStartStep("window");
  return SdlStart::Started;
}

void StopSdlHost() {
  ReleaseHost();
  InstallHost(nullptr);
  X11Forget();
  CloseAudio();
  if (sh.window != nullptr) SDL_DestroyWindow(sh.window);
  SDL_Quit();
  sh = SdlHost{};
}
