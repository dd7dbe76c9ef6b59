// The X display's fatal errors and the window's title for the SDL host. SDL loads Xlib and
// leaves these errors to its default handlers; the handlers are set here in the copy SDL
// loaded, found by name, so that nothing else of X is linked. So are the calls that set
// the title's properties. Below them, what the environment needs before the display opens.
#include "platform/host/sdl/x11.h"

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IoErrorHandler = int (*)(Display*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
using InternAtom = Atom (*)(Display*, const char*, Bool);
using ChangeProperty = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
using Flush = int (*)(Display*);

SetErrorHandler setError = nullptr;
SetIoErrorHandler setIoError = nullptr;
ErrorHandler previousError = nullptr;
IoErrorHandler previousIoError = nullptr;
Window window = 0;  // the host window on the X display
void (*lostDisplay)() = nullptr;
std::atomic<bool> gone{false};  // an error said that the window no longer exists

// An error about the window after another program destroyed it (xdotool windowclose) comes
// before or after the window's DestroyNotify; either ends the program. Any other error goes
// where it went before.
int OnError(Display* display, XErrorEvent* error) {
  if (window != 0 && error->resourceid == window &&
      (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    gone = true;
    return 0;
  }
  return previousError != nullptr ? previousError(display, error) : 0;
}

// With window system events on, SDL makes one for every X event. Only the window's
// DestroyNotify matters: it is noted here, as SDL makes it, and queued alone, so that it
// still ends a wait for input; the others are dropped before they are queued.
int TakeWindowSystemEvent(void*, SDL_Event* event) {
  if (event->type != SDL_SYSWMEVENT) return 1;
  const SDL_SysWMmsg* msg = event->syswm.msg;
  if (window == 0 || msg == nullptr || msg->subsystem != SDL_SYSWM_X11 ||
      msg->msg.x11.event.type != DestroyNotify ||
      msg->msg.x11.event.xdestroywindow.window != window)
    return 0;
  gone = true;
  return 1;
}

// Xlib ends the process when this returns; lostDisplay never does.
int OnIoError(Display*) {
  lostDisplay();
  return 0;
}

// A function of the Xlib that SDL loaded; null when SDL loaded none.
void* XlibFunction(const char* name) {
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (xlib == nullptr) return nullptr;
  void* function = dlsym(xlib, name);
  dlclose(xlib);  // SDL keeps it loaded until SDL_Quit
  return function;
}

}  // namespace

bool X11SetTitle(SDL_Window* sdlWindow, const X11Title& title) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  auto intern = reinterpret_cast<InternAtom>(XlibFunction("XInternAtom"));
  auto change = reinterpret_cast<ChangeProperty>(XlibFunction("XChangeProperty"));
  auto flush = reinterpret_cast<Flush>(XlibFunction("XFlush"));
  if (intern == nullptr || change == nullptr || flush == nullptr) return false;
  Display* display = info.info.x11.display;
  Window xwindow = info.info.x11.window;
  auto set = [&](const char* property, const char* type, const std::string& text) {
    change(display, xwindow, intern(display, property, False), intern(display, type, False), 8,
           PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
           static_cast<int>(text.size()));
  };
  set("WM_NAME", title.compound ? "COMPOUND_TEXT" : "STRING", title.wmName);
  set("_NET_WM_NAME", "UTF8_STRING", title.utf8);
  flush(display);
  return true;
}

bool X11WatchWindow(SDL_Window* sdlWindow, void (*lost)()) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  // SDL keeps Xlib loaded until SDL_Quit, and X11Forget comes before that.
  setError = reinterpret_cast<SetErrorHandler>(XlibFunction("XSetErrorHandler"));
  setIoError = reinterpret_cast<SetIoErrorHandler>(XlibFunction("XSetIOErrorHandler"));
  if (setError == nullptr || setIoError == nullptr) return false;
  window = info.info.x11.window;
  lostDisplay = lost;
  gone = false;
  previousError = setError(OnError);
  previousIoError = setIoError(OnIoError);
  // The window's DestroyNotify reaches the host only as a window system event.
  SDL_SetEventFilter(TakeWindowSystemEvent, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  return true;
}

void X11Forget() {
  if (setError == nullptr) return;
  SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
  SDL_SetEventFilter(nullptr, nullptr);
  setError(previousError);
  setIoError(previousIoError);
  setError = nullptr;
  setIoError = nullptr;
  window = 0;
  gone = false;
}

bool X11WindowGone() {
  return gone;
}

// Before any display opens.

// SDL asks the session's message bus for input methods and for keeping the screensaver
// away. Without a bus named in the environment or at $XDG_RUNTIME_DIR/bus, libdbus would
// try to start one for the display (a fork and a search of PATH for dbus-launch), and a
// bus started that way offers neither service. An address of a kind libdbus does not know
// ("disabled:") makes that request fail
// at once, as it would after the failed start; children inherit it.
void KeepOffUnnamedBus() {
  if (SDL_getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return;
  const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime != '\0') {
    std::string socket = std::string(runtime) + "/bus";
    if (access(socket.c_str(), F_OK) == 0) return;
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

// Opening the display's input method reads the locale's Compose table, some thousand lines
// (a quarter of the start's processor time). libX11 keeps it compiled in a cache folder
// when it has one of the user's own: XCOMPOSECACHE, the system's, or ~/.compose-cache.
// Without any of them the program offers it a private one under the user's cache folder,
// so that only the first start reads the table. The table, and so typing, stays the same.
// libX11 writes no cache for root, and a cache folder only makes it compile the table for
// nothing, so root is offered none.
void OfferComposeCache() {
  if (SDL_getenv("XCOMPOSECACHE") != nullptr || geteuid() == 0) return;
  const char* home = SDL_getenv("HOME");
  if (home == nullptr || *home != '/') return;
  std::string own = std::string(home) + "/.compose-cache";
  if (access(own.c_str(), F_OK) == 0) return;
  const char* cache = SDL_getenv("XDG_CACHE_HOME");
  std::string folder =
      cache != nullptr && *cache == '/' ? std::string(cache) : std::string(home) + "/.cache";
  mkdir(folder.c_str(), 0700);
  folder += "/tessel";
  mkdir(folder.c_str(), 0700);
  folder += "/compose";
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return;
  setenv("XCOMPOSECACHE", folder.c_str(), 0);
}
