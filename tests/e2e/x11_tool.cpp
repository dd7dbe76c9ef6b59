// What the x11-* tools share: parsing the window id and opening the display.
#include "x11_tool.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace x11tool {

bool failed = false;

namespace {

int NoteError(Display*, XErrorEvent*) {
  failed = true;
  return 0;
}

}  // namespace

bool ParseWindow(const char* text, Window* window) {
  // strtoul would take a sign or leading blanks, and turn "-1" into the largest number.
  if (!std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  *window = std::strtoul(text, &end, 0);
  return *end == '\0' && *window != 0;
}

Display* OpenDisplay(const char* tool) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "%s: cannot open the display\n", tool);
    return nullptr;
  }
  XSetErrorHandler(NoteError);
  return display;
}

}  // namespace x11tool
