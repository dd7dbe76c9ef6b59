// The handheld's screen in a window or page of any size, for every host: the screens the
// game's layout holds at, the one a window or page chooses and at which whole factor, where
// its picture goes, how a point of the window comes back to the screen, and the drawing of
// the picture in plain memory. Nothing here needs a display.
//
// A window or page chooses among the supported screens by one rule: a screen pixel is
// always a square of whole device pixels, never smaller than one pixel of the page's own
// measure (a CSS pixel in the browser, a window pixel on the desktop, where the ratio is 1).
//
// The picture of a screen in a window: the largest of the screen's shape that fits, in the
// middle of the window, the rest black. At a whole factor each screen pixel becomes a
// square of window pixels, exactly; a whole factor that fills at least 15/16 of the window's
// limiting side is kept, with a thin black frame, rather than blurred to fill the last
// pixels. Between whole factors the screen is magnified by nearest pixels to the next whole
// factor and that is brought down to the picture's size by linear filtering, so that the
// edges stay crisp and only the rows and columns where two screen pixels meet are blended.
// Below factor 1 the screen itself is brought down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

enum class HostEventKind;  // platform/host.h, which brings the window types along

// The screen sizes a host and the runner accept, per side: smaller screens cannot hold the
// board and its panels.
constexpr int MIN_SCREEN_SIDE = 160;
constexpr int MAX_SCREEN_SIDE = 4096;

// Reads "WxH" (or "WXH") in pixels, each side a plain whole number within the accepted
// sizes; false, with width and height untouched, for anything else.
bool ParseScreenSize(std::string_view text, int* width, int* height);

// A whole number of at most six digits that fills the text, as a setting gives a side or a
// scale; false, with value untouched, for anything else (a sign, blanks, nothing).
bool ParseScreenNumber(std::string_view text, int* value);

// The handheld screens a window or page chooses among: those at which the game's layout
// holds (every panel's boxes inside their panel, the whole board and every command in
// view), the handheld's own first. None is taller than 1.45 times its width: a taller one
// leaves the board and the panels too little of each other.
struct ScreenSize {
  int width, height;
};
extern const ScreenSize SUPPORTED_SCREENS[];
extern const int SUPPORTED_SCREEN_COUNT;

// A supported screen and the whole factor it is shown at.
struct ScreenFit {
  int width = 0, height = 0;  // the screen in pixels
  int scale = 1;              // device pixels per screen pixel; 0: none fits, it is shrunk
};

// The screen for a window or page of widthPx × heightPx device pixels with pixelRatio
// device pixels to one of its own (1 on the desktop, devicePixelRatio in the browser).
// The factor is at least ceil(pixelRatio) and at most 8 times that. Among the screens of
// the page's orientation (portrait when taller than wide) it takes the one that covers
// most device pixels at its largest factor; when two cover the same, the handheld's own
// screen unless it would be magnified past twice the least factor, else the larger; when none of
// that orientation fits at the least factor, one of the other; when none fits at all, the least
// factor is relaxed down to 1; when nothing fits even at 1, the screen of the page's orientation
// that shrinks least, at scale 0.
ScreenFit FitScreen(int widthPx, int heightPx, double pixelRatio);

// The least whole factor at a pixel ratio: its ceiling, at least 1, a ratio a hair above a
// whole number (floating error) counting as that number.
int LeastFactor(double pixelRatio);

// Where the screen goes and how it is magnified.
struct Picture {
  int screenWidth = 1, screenHeight = 1;  // the screen it shows
  int x = 0, y = 0;                       // its top left in the window
  int width = 1, height = 1;              // its size in window pixels
  int factor = 1;     // the whole factor the screen is magnified by with nearest pixels
  bool exact = true;  // the picture is that magnification; else it is brought down to size
};

// The picture of a screenWidth × screenHeight screen in a windowWidth × windowHeight window:
// the largest that fits (the desktop's window, which fills its window).
Picture PlacePicture(int windowWidth, int windowHeight, int screenWidth, int screenHeight);

// The picture of the fitted screen in a page of pageWidth × pageHeight device pixels:
// exactly at the fit's whole factor, in the middle, the rest black; a fit at scale 0 is
// shrunk to the largest picture that fits.
Picture PlaceOnPage(int pageWidth, int pageHeight, const ScreenFit& fit);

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
