// x11-title WINDOW: prints the two properties that name an X window, one line each, as a
// window manager reads them: "WM_NAME=" and the text property decoded to UTF-8 (from
// Latin-1, compound text or UTF-8, whichever type it has), then "_NET_WM_NAME=" and its
// UTF-8 bytes. A property that is missing, or of a type other than its own, is named so
// instead of its text. Exit status 0 when the window could be read.
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "x11_tool.h"

namespace {

// WM_NAME as UTF-8 text, through Xlib's own decoding in a UTF-8 locale.
std::string WmName(Display* display, Window window) {
  XTextProperty property{};
  if (!XGetWMName(display, window, &property) || property.value == nullptr) return "(missing)";
  char** list = nullptr;
  int count = 0;
  std::string text;
  int status = Xutf8TextPropertyToTextList(display, &property, &list, &count);
  if (status == Success && count >= 1) {
    text = list[0];
  } else {
    char* type = XGetAtomName(display, property.encoding);
    text = std::string("(undecodable ") + (type != nullptr ? type : "?") + ")";
    if (type != nullptr) XFree(type);
  }
  if (list != nullptr) XFreeStringList(list);
  XFree(property.value);
  return text;
}

// _NET_WM_NAME as its bytes, when it is UTF-8.
std::string NetWmName(Display* display, Window window) {
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 4096,
                         False, AnyPropertyType, &type, &format, &count, &after,
                         &data) != Success ||
      type == None) {
    if (data != nullptr) XFree(data);
    return "(missing)";
  }
  std::string text = type == utf8 && format == 8 ? std::string(reinterpret_cast<char*>(data), count)
                                                 : std::string("(not UTF8_STRING)");
  XFree(data);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  Window window = 0;
  if (argc != 2 || !x11tool::ParseWindow(argv[1], &window)) {
    std::fprintf(stderr, "usage: x11-title WINDOW-ID\n");
    return 2;
  }
  // Xlib decodes text properties into the locale's encoding.
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr &&
      std::setlocale(LC_CTYPE, "en_US.UTF-8") == nullptr) {
    std::fprintf(stderr, "x11-title: no UTF-8 locale (C.UTF-8 or en_US.UTF-8)\n");
    return 1;
  }
  Display* display = x11tool::OpenDisplay("x11-title");
  if (display == nullptr) return 1;
  std::string wmName = WmName(display, window);
  std::string netWmName = NetWmName(display, window);
  XSync(display, False);
  XCloseDisplay(display);
  if (x11tool::failed) {
    std::fprintf(stderr, "x11-title: cannot read window %lu\n", window);
    return 1;
  }
  std::printf("WM_NAME=%s\n_NET_WM_NAME=%s\n", wmName.c_str(), netWmName.c_str());
  return 0;
}
