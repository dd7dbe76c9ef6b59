// x11-close WINDOW: asks an X window to close as a window manager would, with a
// WM_DELETE_WINDOW message. Exit status 0 when the request was delivered.
#include <cstdio>

#include "x11_tool.h"

int main(int argc, char** argv) {
  Window window = 0;
  if (argc != 2 || !x11tool::ParseWindow(argv[1], &window)) {
    std::fprintf(stderr, "usage: x11-close WINDOW-ID\n");
    return 2;
  }
  Display* display = x11tool::OpenDisplay("x11-close");
  if (display == nullptr) return 1;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return x11tool::failed ? 1 : 0;
}
