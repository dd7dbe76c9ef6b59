// The screens a window or page chooses among and the choice itself, one rule for every
// host: the desktop's resized window (a pixel ratio of 1) and the browser's page.
//
// Resizing never squeezes the game into a screen its layout was not made for: the screen
// changes only among the handheld screens below, at which every panel holds its boxes and
// the board and every command are in view, the one that covers most of the window or page
// at a whole factor. A window or page taller than wide turns the game to portrait, wider
// than tall to landscape; the command band is built for the new width as at a start with it.
#include "platform/screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

const ScreenSize SUPPORTED_SCREENS[] = {
    // The handheld's own.
    {240, 320},
    {480, 240},
    {640, 240},
    // Larger, landscape. Screens nearer square (640 × 480, 800 × 600) push the turn arrows
    // out of their panels onto the board.
    {800, 480},
    // Larger, portrait.
    {480, 640},
};
const int SUPPORTED_SCREEN_COUNT = static_cast<int>(std::size(SUPPORTED_SCREENS));

namespace {

// The largest factor is this many times the least: a game pixel at most 8 of the page's own.
constexpr int FACTOR_RANGE = 8;
// The least factor asked for at most: no display has more device pixels to one of its own.
constexpr int MOST_LEAST_FACTOR = 16;
// A ratio this little above a whole number is that number (floating error, as 3.0000001).
constexpr double RATIO_SLACK = 1e-6;

bool Portrait(int width, int height) {
  return height > width;
}

// The device pixels a screen covers at a factor; 64 bits, as the browser's long has 32.
int64_t Cover(const ScreenSize& s, int factor) {
  return static_cast<int64_t>(s.width) * factor * s.height * factor;
}

int64_t Area(const ScreenSize& s) {
  return static_cast<int64_t>(s.width) * s.height;
}

// The best screen of one orientation at a factor from least to most; scale 0 when none fits.
ScreenFit Best(int width, int height, bool portrait, int least, int most) {
  ScreenFit fit;
  fit.scale = 0;
  int64_t covered = 0, area = 0;
  for (const ScreenSize& s : SUPPORTED_SCREENS) {
    if (Portrait(s.width, s.height) != portrait) continue;
    int factor = std::min({most, width / s.width, height / s.height});
    if (factor < least) continue;
    // On a tie the handheld's own screen, which comes first, unless it would be magnified
    // past twice the least factor: then the larger one, which holds the wide menu and the
    // whole toolbar in pixels still large enough to read.
    bool tie = Cover(s, factor) == covered && Area(s) > area && fit.scale > 2 * least;
    if (Cover(s, factor) > covered || tie) {
      fit = {s.width, s.height, factor};
      covered = Cover(s, factor);
      area = Area(s);
    }
  }
  return fit;
}

}  // namespace

int LeastFactor(double pixelRatio) {
  if (!(pixelRatio > 1)) return 1;  // also a ratio that is not a number
  double least = std::ceil(pixelRatio - RATIO_SLACK);
  return least >= MOST_LEAST_FACTOR ? MOST_LEAST_FACTOR : std::max(1, static_cast<int>(least));
}

ScreenFit FitScreen(int widthPx, int heightPx, double pixelRatio) {
  int width = std::max(widthPx, 1), height = std::max(heightPx, 1);
  bool portrait = Portrait(width, height);
  int least = LeastFactor(pixelRatio), most = FACTOR_RANGE * least;
  // The page's orientation before the other, each at the least factor before a smaller one.
  for (int floor = least; floor >= 1; --floor) {
    ScreenFit fit = Best(width, height, portrait, floor, most);
    if (fit.scale == 0) fit = Best(width, height, !portrait, floor, most);
    if (fit.scale != 0) return fit;
  }
  // Nothing fits: the screen of the page's orientation that needs the least shrinking.
  ScreenFit fit;
  double shrunk = 0;
  for (const ScreenSize& s : SUPPORTED_SCREENS) {
    if (Portrait(s.width, s.height) != portrait) continue;
    double factor =
        std::min(static_cast<double>(width) / s.width, static_cast<double>(height) / s.height);
    if (factor > shrunk) {
      shrunk = factor;
      fit = {s.width, s.height, 0};
    }
  }
  return fit;
}

bool ParseScreenNumber(std::string_view text, int* value) {
  if (text.empty() || text.size() > 6) return false;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  *value = n;
  return true;
}

bool ParseScreenSize(std::string_view text, int* width, int* height) {
  size_t x = text.find_first_of("xX");
  int w = 0, h = 0;
  if (x == std::string_view::npos || !ParseScreenNumber(text.substr(0, x), &w) ||
      !ParseScreenNumber(text.substr(x + 1), &h) || std::min(w, h) < MIN_SCREEN_SIDE ||
      std::max(w, h) > MAX_SCREEN_SIDE)
    return false;
  *width = w;
  *height = h;
  return true;
}
