// x11-pixel WINDOW X Y [X Y ...]: prints, one line each as rrggbb in hex, the colours the
// screen shows at those pixels of an X window (window coordinates). It reads the root
// window, so it reports what a person would see there: where another window covers this
// one, that window's colour. Exit status 0 when every pixel was read.
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "x11_tool.h"

namespace {

// A whole number from the command line; false unless the text is exactly one.
bool ParseNumber(const char* text, long* value) {
  char* end = nullptr;
  *value = std::strtol(text, &end, 0);
  return end != text && *end == '\0';
}

// A window coordinate: X keeps them in 16 bits.
bool ParseCoordinate(const char* text, long* value) {
  return ParseNumber(text, value) && *value >= -32768 && *value <= 32767;
}

// The 8-bit value of one colour channel of a pixel, given the channel's mask.
unsigned Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  const unsigned long max = mask >> shift;
  return static_cast<unsigned>(((pixel & mask) >> shift) * 255 / max);
}

struct Point {
  long x, y;
};

// One pixel of the root window at (x, y) in root coordinates; false when it lies off the
// screen or cannot be read.
bool ReadRootPixel(Display* display, long x, long y, unsigned* rgb) {
  Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, root, &attributes)) return false;
  if (x < 0 || y < 0 || x >= attributes.width || y >= attributes.height) return false;
  XImage* image =
      XGetImage(display, root, static_cast<int>(x), static_cast<int>(y), 1, 1, AllPlanes, ZPixmap);
  XSync(display, False);
  if (image == nullptr || x11tool::failed) {
    if (image != nullptr) XDestroyImage(image);
    return false;
  }
  const unsigned long pixel = XGetPixel(image, 0, 0);
  *rgb = Channel(pixel, image->red_mask) << 16 | Channel(pixel, image->green_mask) << 8 |
         Channel(pixel, image->blue_mask);
  XDestroyImage(image);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Window window = 0;
  std::vector<Point> points;
  bool usable = argc >= 4 && argc % 2 == 0 && x11tool::ParseWindow(argv[1], &window);
  for (int i = 2; usable && i + 1 < argc; i += 2) {
    Point p{};
    usable = ParseCoordinate(argv[i], &p.x) && ParseCoordinate(argv[i + 1], &p.y);
    points.push_back(p);
  }
  if (!usable) {
    std::fprintf(stderr, "usage: x11-pixel WINDOW-ID X Y [X Y ...]\n");
    return 2;
  }
  Display* display = x11tool::OpenDisplay("x11-pixel");
  if (display == nullptr) return 1;
  int status = 0;
  for (const Point& p : points) {
    int rootX = 0, rootY = 0;
    Window child = 0;
    unsigned rgb = 0;
    const bool translated =
        XTranslateCoordinates(display, window, DefaultRootWindow(display), static_cast<int>(p.x),
                              static_cast<int>(p.y), &rootX, &rootY, &child);
    XSync(display, False);
    if (!translated || x11tool::failed || !ReadRootPixel(display, rootX, rootY, &rgb)) {
      std::fprintf(stderr, "x11-pixel: cannot read pixel (%ld, %ld) of window %lu\n", p.x, p.y,
                   window);
      status = 1;
      break;
    }
    std::printf("%06x\n", rgb);
  }
  XCloseDisplay(display);
  return status;
}
