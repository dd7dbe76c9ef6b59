// The SDL host's settings, which need no SDL: the screen and scale read from the
// environment, the scale the window is shown at, the screen a resized window chooses, and
// what the host says when something is wrong. The headless tools accept screens by the same
// rule.
#pragma once

#include <string>
#include <string_view>

// The screen sizes a host and the runner accept, per side: smaller screens cannot hold the
// board and its panels.
constexpr int MIN_SCREEN_SIDE = 160;
constexpr int MAX_SCREEN_SIDE = 4096;

// Reads "WxH" (or "WXH") in pixels, each side a plain whole number within the accepted
// sizes; false, with width and height untouched, for anything else.
bool ParseScreenSize(std::string_view text, int* width, int* height);

// Settings of the host, from the environment.
struct SdlSettings {
  int width = 480;  // the screen in pixels (TESSEL_SCREEN=WxH)
  int height = 240;
  int scale = 0;  // pixels of the host window per screen pixel (TESSEL_SCALE); 0: choose
};

// The scale the window is shown at, and why it differs from the one asked for.
struct ScaleChoice {
  int scale = 1;
  int windowWidth = 0, windowHeight = 0;  // the window: the screen at that scale, or shrunk
  std::string note;  // one line for standard error, empty when nothing needs saying
};

// The whole factor for a screen of screenWidth × screenHeight on a display whose usable
// area is usableWidth × usableHeight (0 × 0: unknown): the requested one (0: none) when it
// fits, else the largest that fits, at least 1. A screen that does not fit even at 1 is
// shown shrunk, in the largest window of its shape that fits: the window is never larger
// than the usable area.
ScaleChoice ChooseScale(int usableWidth, int usableHeight, int screenWidth, int screenHeight,
                        int requested);

// A handheld screen and the whole factor at which it fills most of a window; the host
// then shows it as the largest picture that fits the window (picture.h).
struct ScreenFit {
  int width = 0, height = 0;  // the screen in pixels
  int scale = 1;              // window pixels per screen pixel; 0: none fits, it is shrunk
};

// The handheld screens a resized window chooses among: those at which the game's layout
// holds (every panel's boxes inside their panel, the whole board and every command in
// view), in order of preference.
struct ScreenSize {
  int width, height;
};
extern const ScreenSize SUPPORTED_SCREENS[];
extern const int SUPPORTED_SCREEN_COUNT;

// The screen for a window the desktop resized to windowWidth × windowHeight: one of the
// supported screens in the window's orientation (portrait when it is taller than wide),
// the one that fills most of the window at the largest whole factor up to 8 that fits;
// when none of that orientation fits at factor 1, one of the other; when none fits at
// all, the screen of the window's orientation that shrinks least, at scale 0.
ScreenFit FitScreenToWindow(int windowWidth, int windowHeight);

// Reads TESSEL_SCREEN and TESSEL_SCALE and checks TESSEL_SEED; false with the reason in
// error when one is malformed or out of range.
bool ReadSdlSettings(SdlSettings* settings, std::string* error);

// A value from the environment as a message shows it: in quotes, at most 200 characters,
// control characters as '?', so that the message stays one line.
std::string QuotedSetting(const std::string& value);

// The line for standard error when no display could be opened: display, wayland and driver
// are the values of DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER (null or empty when not
// set), reason is what SDL said. A display that is named but cannot be opened is named.
std::string NoDisplayMessage(const char* display, const char* wayland, const char* driver,
                             const std::string& reason);
