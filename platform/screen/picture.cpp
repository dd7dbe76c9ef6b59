// The picture of the screen in a window or page: where it goes, how the stylus maps back,
// and the scaling itself, in plain memory so that a host needs no renderer.
#include <algorithm>
#include <vector>

#include "platform/host.h"
#include "platform/screen.h"

namespace {

// The part of the window's limiting side that a whole factor must fill to be kept.
constexpr long WHOLE_FILL_NUMERATOR = 15;
constexpr long WHOLE_FILL_DENOMINATOR = 16;

long FloorDiv(long a, long b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// a weighted with 256 - weight, b with weight, each channel on its own.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight) {
  uint32_t rb = (((a & 0xFF00FF) * (256 - weight) + (b & 0xFF00FF) * weight) >> 8) & 0xFF00FF;
  uint32_t g = (((a & 0x00FF00) * (256 - weight) + (b & 0x00FF00) * weight) >> 8) & 0x00FF00;
  return rb | g;
}

// Each screen pixel as a factor × factor square.
void DrawExact(const uint32_t* screen, const Picture& p, uint32_t* out, size_t pitch) {
  int k = p.factor;
  for (int sy = 0; sy < p.screenHeight; ++sy) {
    uint32_t* first = out + static_cast<size_t>(sy) * k * pitch;
    const uint32_t* from = screen + static_cast<size_t>(sy) * p.screenWidth;
    uint32_t* to = first;
    for (int sx = 0; sx < p.screenWidth; ++sx, to += k) std::fill(to, to + k, from[sx]);
    for (int row = 1; row < k; ++row)
      std::copy(first, first + p.width, first + static_cast<size_t>(row) * pitch);
  }
}

// One screen row brought to the picture's width.
void DrawRow(const uint32_t* row, const std::vector<PictureTap>& columns, uint32_t* out) {
  for (size_t x = 0; x < columns.size(); ++x) {
    const PictureTap& t = columns[x];
    out[x] = t.weight == 0 ? row[t.from] : Mix(row[t.from], row[t.to], t.weight);
  }
}

std::vector<PictureTap> Taps(int screenSide, int factor, int pictureSide) {
  std::vector<PictureTap> taps(static_cast<size_t>(pictureSide));
  for (int i = 0; i < pictureSide; ++i) taps[i] = TapOf(i, screenSide, factor, pictureSide);
  return taps;
}

// Blends the rows of the screen brought to width; two of them are kept, each made once
// as the picture's rows go down the screen.
void DrawSmooth(const uint32_t* screen, const Picture& p, uint32_t* out, size_t pitch) {
  std::vector<PictureTap> columns = Taps(p.screenWidth, p.factor, p.width);
  std::vector<PictureTap> rows = Taps(p.screenHeight, p.factor, p.height);
  std::vector<uint32_t> lines[2] = {std::vector<uint32_t>(p.width), std::vector<uint32_t>(p.width)};
  int made[2] = {-1, -1};  // the screen row each line holds
  auto line = [&](int sy) -> const uint32_t* {
    for (int i = 0; i < 2; ++i)
      if (made[i] == sy) return lines[i].data();
    int older = made[0] < made[1] ? 0 : 1;
    DrawRow(screen + static_cast<size_t>(sy) * p.screenWidth, columns, lines[older].data());
    made[older] = sy;
    return lines[older].data();
  };
  for (int y = 0; y < p.height; ++y) {
    const PictureTap& t = rows[y];
    uint32_t* to = out + static_cast<size_t>(y) * pitch;
    const uint32_t* a = line(t.from);
    if (t.weight == 0) {
      std::copy(a, a + p.width, to);
      continue;
    }
    const uint32_t* b = line(t.to);
    for (int x = 0; x < p.width; ++x) to[x] = Mix(a[x], b[x], t.weight);
  }
}

}  // namespace

Picture PlacePicture(int windowWidth, int windowHeight, int screenWidth, int screenHeight) {
  Picture p;
  long ww = std::max(windowWidth, 1), wh = std::max(windowHeight, 1);
  long sw = std::max(screenWidth, 1), sh = std::max(screenHeight, 1);
  p.screenWidth = static_cast<int>(sw);
  p.screenHeight = static_cast<int>(sh);
  // The side that limits the picture is filled; the other follows, rounded.
  long width, height, limit, side;
  if (ww * sh <= wh * sw) {
    width = ww;
    height = std::clamp((2 * ww * sh + sw) / (2 * sw), 1L, wh);
    limit = ww;
    side = sw;
  } else {
    height = wh;
    width = std::clamp((2 * wh * sw + sh) / (2 * sh), 1L, ww);
    limit = wh;
    side = sh;
  }
  // A whole factor that leaves only a thin black frame is kept: exact pixels are worth
  // more than the last few window pixels.
  long whole = limit / side;
  p.exact = whole >= 1 && whole * side * WHOLE_FILL_DENOMINATOR >= limit * WHOLE_FILL_NUMERATOR;
  p.factor = static_cast<int>(p.exact ? whole : (limit + side - 1) / side);
  if (p.exact) {  // the other side too is a whole multiple
    width = sw * p.factor;
    height = sh * p.factor;
  }
  p.width = static_cast<int>(width);
  p.height = static_cast<int>(height);
  p.x = static_cast<int>((ww - width) / 2);
  p.y = static_cast<int>((wh - height) / 2);
  return p;
}

Picture PlaceOnPage(int pageWidth, int pageHeight, const ScreenFit& fit) {
  long wide = static_cast<long>(fit.width) * fit.scale,
       tall = static_cast<long>(fit.height) * fit.scale;
  if (fit.scale < 1 || wide > pageWidth || tall > pageHeight)  // not whole: shrunk to fit
    return PlacePicture(pageWidth, pageHeight, fit.width, fit.height);
  Picture p;
  p.screenWidth = fit.width;
  p.screenHeight = fit.height;
  p.factor = fit.scale;
  p.width = fit.width * fit.scale;
  p.height = fit.height * fit.scale;
  p.x = (pageWidth - p.width) / 2;
  p.y = (pageHeight - p.height) / 2;
  return p;
}

void WindowToScreen(const Picture& p, int windowX, int windowY, int* x, int* y) {
  // Through the middle of the window pixel, as the drawing samples it.
  *x = static_cast<int>(FloorDiv((2L * (windowX - p.x) + 1) * p.screenWidth, 2L * p.width));
  *y = static_cast<int>(FloorDiv((2L * (windowY - p.y) + 1) * p.screenHeight, 2L * p.height));
}

bool PointerOnScreen(const Picture& picture, HostEventKind kind, int windowX, int windowY,
                     bool* buttonDown, int* x, int* y) {
  WindowToScreen(picture, windowX, windowY, x, y);
  if (kind == HostEventKind::Press) {
    if (*x < 0 || *y < 0 || *x >= picture.screenWidth || *y >= picture.screenHeight) return false;
    *buttonDown = true;
  } else if (kind == HostEventKind::Release) {
    if (!*buttonDown) return false;
    *buttonDown = false;
  }
  return true;
}

PictureTap TapOf(int index, int screenSide, int factor, int pictureSide) {
  // The middle of window pixel `index` among the magnified pixels, less half a pixel: the
  // magnified pixel at or before it and the one after share the weight by the distance.
  long magnified = static_cast<long>(screenSide) * factor;
  long position = (2L * index + 1) * magnified - pictureSide;  // in 1 / (2 × pictureSide)
  long first = 0, weight = 0;
  if (position > 0) {
    first = position / (2L * pictureSide);
    weight = position % (2L * pictureSide) * 256 / (2L * pictureSide);
  }
  long second = std::min(first + 1, magnified - 1);
  PictureTap t{static_cast<int>(first / factor), static_cast<int>(second / factor),
               static_cast<int>(weight)};
  if (t.from == t.to) t.weight = 0;
  if (t.weight == 0) t.to = t.from;
  return t;
}

void DrawPicture(const uint32_t* screen, const Picture& picture, uint32_t* out, size_t pitch) {
  if (picture.exact)
    DrawExact(screen, picture, out, pitch);
  else
    DrawSmooth(screen, picture, out, pitch);
}
