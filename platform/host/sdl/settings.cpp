// The SDL host's settings from the environment, the scale the window is shown at, and what
// it says when there is no display.
//
// TESSEL_SCREEN=WxH sets the handheld's screen in pixels (480x240 by default).
// TESSEL_SCALE=N shows each screen pixel as N × N window pixels, N from 1 to 8. Without
// it the host takes the largest whole factor at which the window fits the display's
// usable area (the desktop less its panels), at least 1. A TESSEL_SCALE that does not
// fit is reduced to the largest that does, with one line on standard error saying so;
// a screen that does not fit even at scale 1 is shown shrunk, in the largest window of its
// shape that fits: the window is never made larger than the display's usable area.
// TESSEL_SEED=S seeds the pseudo-random numbers; it is checked here with the others, so
// that a malformed one is refused at the start rather than silently ignored.
//
// Resizing the window chooses the screen by every host's rule, at a pixel ratio of 1
// (FitScreen, platform/screen.h); the host then shows it as the largest picture that fits
// the window (PlacePicture), exactly at a whole factor, in black bands.
#include "platform/host/sdl/settings.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/random.h"
#include "platform/screen.h"

namespace {

constexpr int MAX_SCALE = 8;

std::string Size(int width, int height) {
  return std::to_string(width) + "\u00d7" + std::to_string(height);
}

// The value as one line of standard error shows it: at most 200 bytes, each control
// character a '?'.
std::string Printable(const std::string& value) {
  std::string out = value.substr(0, 200);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

}  // namespace

ScaleChoice ChooseScale(int usableWidth, int usableHeight, int screenWidth, int screenHeight,
                        int requested) {
  ScaleChoice choice;
  auto window = [&](int scale) {
    choice.scale = scale;
    choice.windowWidth = screenWidth * scale;
    choice.windowHeight = screenHeight * scale;
  };
  if (usableWidth <= 0 || usableHeight <= 0 || screenWidth <= 0 || screenHeight <= 0) {
    window(requested > 0 ? requested : 1);  // nothing known to fit against
    return choice;
  }
  int fits = std::min(usableWidth / screenWidth, usableHeight / screenHeight);
  std::string display = "the " + Size(usableWidth, usableHeight) + " display";
  if (fits < 1) {
    window(1);
    Picture shrunk = PlacePicture(usableWidth, usableHeight, screenWidth, screenHeight);
    choice.windowWidth = shrunk.width;
    choice.windowHeight = shrunk.height;
    choice.note = "the " + Size(screenWidth, screenHeight) + " screen does not fit " + display +
                  " even at scale 1; it is shown shrunk to " + Size(shrunk.width, shrunk.height);
  } else if (requested == 0) {
    window(std::min(fits, MAX_SCALE));
  } else if (requested > fits) {
    window(fits);
    choice.note = "scale " + std::to_string(requested) + " does not fit " + display + "; using " +
                  std::to_string(fits);
  } else {
    window(requested);
  }
  return choice;
}

bool ReadSdlSettings(SdlSettings* settings, std::string* error) {
  if (const char* screen = std::getenv("TESSEL_SCREEN"); screen != nullptr && *screen != '\0') {
    std::string text = screen;
    int w = 0, h = 0;
    if (!ParseScreenSize(text, &w, &h)) {
      *error = "TESSEL_SCREEN must be WIDTHxHEIGHT in pixels, each from " +
               std::to_string(MIN_SCREEN_SIDE) + " to " + std::to_string(MAX_SCREEN_SIDE) +
               " (for example 480x240 or 240x320), not " + QuotedSetting(text);
      return false;
    }
    settings->width = w;
    settings->height = h;
  }
  if (const char* scale = std::getenv("TESSEL_SCALE"); scale != nullptr && *scale != '\0') {
    int s = 0;
    if (!ParseScreenNumber(scale, &s) || s < 1 || s > MAX_SCALE) {
      *error = "TESSEL_SCALE must be a whole number from 1 to " + std::to_string(MAX_SCALE) +
               ", not " + QuotedSetting(scale);
      return false;
    }
    settings->scale = s;
  }
  return CheckSeedSetting(error);
}

std::string QuotedSetting(const std::string& value) {
  // Appended piece by piece: GCC 12 takes "\"" + a temporary string for an overlapping copy
  // (-Wrestrict) when it inlines it into a Release build.
  std::string quoted = "\"";
  quoted += Printable(value);
  quoted += '"';
  return quoted;
}

std::string NoDisplayMessage(const char* display, const char* wayland, const char* driver,
                             const std::string& reason) {
  auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
  if (set(display) && set(wayland))
    return "cannot open the display " + QuotedSetting(display) + " named in DISPLAY nor " +
           QuotedSetting(wayland) + " named in WAYLAND_DISPLAY; are they running?";
  if (set(display))
    return "cannot open the display " + QuotedSetting(display) +
           " named in DISPLAY; is its X server running?";
  if (set(wayland))
    return "cannot open the display " + QuotedSetting(wayland) +
           " named in WAYLAND_DISPLAY; is its compositor running?";
  std::string named = set(driver) ? driver : "";
  if (!named.empty() && named != "x11" && named != "wayland") {
    return "cannot start the video driver " + QuotedSetting(named) + " named in SDL_VIDEODRIVER (" +
           Printable(reason) + ")";
  }
  return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set); run it in a desktop "
         "session, set DISPLAY or WAYLAND_DISPLAY, or start it under xvfb-run";
}
