// The X display's fatal errors for the SDL host. SDL loads Xlib and leaves these errors to
// its default handlers; the handlers are set here in the copy SDL loaded, found by name, so
// that nothing else of X is linked.
#include "platform/host/sdl/x11.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IoErrorHandler = int (*)(Display*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);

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

}  // namespace

bool X11WatchWindow(SDL_Window* sdlWindow, void (*lost)()) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (xlib == nullptr) return false;
  setError = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
  setIoError = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
  dlclose(xlib);  // SDL keeps it loaded until SDL_Quit, and X11Forget comes before that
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
