// The SDL2 host: a real, resizable window that shows the composed screen scaled by a
// whole factor, the mouse as the stylus, the keyboard, the window's focus, audio.
#pragma once

#include <string>

// Settings of the host, from the environment.
struct SdlSettings {
  int width = 480;  // the screen in pixels (TESSEL_SCREEN=WxH)
  int height = 240;
  int scale = 2;  // pixels of the host window per screen pixel (TESSEL_SCALE)
};

// Reads TESSEL_SCREEN and TESSEL_SCALE; false with the reason in error when one is
// malformed or out of range.
bool ReadSdlSettings(SdlSettings* settings, std::string* error);

// Opens the display and installs the host; false with the reason in error when there is
// no display.
bool StartSdlHost(const SdlSettings& settings, std::string* error);

// Closes the window, the audio and the display.
void StopSdlHost();
