// The SDL host's settings, which need no SDL: the screen and scale read from the
// environment, the scale the window is shown at, and what the host says when something is
// wrong. The screen a resized window chooses is every host's (platform/screen.h).
#pragma once

#include <string>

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
