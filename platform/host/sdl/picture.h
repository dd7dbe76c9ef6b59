// How the SDL host shows the handheld's screen in a window of any size: as the largest
// picture of the screen's shape that fits, in the middle of the window, the rest black.
// At a whole factor each screen pixel becomes a square of window pixels, exactly; a whole
// factor that fills at least 15/16 of the window's limiting side is kept, with a thin black
// frame, rather than blurred to fill the last pixels. Between
// whole factors the screen is magnified by nearest pixels to the next whole factor and
// that is brought down to the picture's size by linear filtering, so that the edges stay
// crisp and only the rows and columns where two screen pixels meet are blended. Below
// factor 1 the screen itself is brought down.
#pragma once

#include <cstddef>
#include <cstdint>

enum class HostEventKind;  // platform/host.h, which brings the window types along

struct Picture {
  int screenWidth = 1, screenHeight = 1;  // the screen it shows
  int x = 0, y = 0;                       // its top left in the window
  int width = 1, height = 1;              // its size in window pixels
  int factor = 1;     // the whole factor the screen is magnified by with nearest pixels
  bool exact = true;  // the picture is that magnification; else it is brought down to size
};

// The picture of a screenWidth × screenHeight screen in a windowWidth × windowHeight window.
Picture PlacePicture(int windowWidth, int windowHeight, int screenWidth, int screenHeight);

// The screen pixel (*x, *y) shown at window pixel (windowX, windowY); beside the picture
// it lies outside the screen.
void WindowToScreen(const Picture& picture, int windowX, int windowY, int* x, int* y);

// The stylus's press, move or release at window pixel (windowX, windowY) as the screen
// pixel (*x, *y) a host passes on; false when it passes nothing: a press beside the picture
// touches nothing, and a release comes only after a press. *buttonDown follows the stylus.
bool PointerOnScreen(const Picture& picture, HostEventKind kind, int windowX, int windowY,
                     bool* buttonDown, int* x, int* y);

// One window pixel along one side of a picture brought down to size: the blend of screen
// pixel `from` with screen pixel `to`, weight/256 of the latter.
struct PictureTap {
  int from, to;
  int weight;
};

// The tap of window pixel `index` (0 .. pictureSide - 1) along a side of screenSide pixels
// magnified by factor and brought down to pictureSide pixels.
PictureTap TapOf(int index, int screenSide, int factor, int pictureSide);

// Draws the screen (0x00RRGGBB words, row after row) as the picture into `out`, which
// points at the picture's top left and whose rows are `pitch` words apart.
void DrawPicture(const uint32_t* screen, const Picture& picture, uint32_t* out, size_t pitch);
