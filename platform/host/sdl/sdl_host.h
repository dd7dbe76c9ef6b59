// The SDL2 host: a real, resizable window that shows the composed screen as the largest
// picture that fits it, the mouse as the stylus, the keyboard, the window's focus, audio.
#pragma once

#include <string>

#include "platform/host/sdl/settings.h"

// How starting the host ended.
enum class SdlStart {
  Started,
  NoDisplay,  // no display to open: error is the line to show
  NoWindow,   // the display is there but the window could not be made: error says why
};

// Opens the display, chooses the scale, makes the window and installs the host.
SdlStart StartSdlHost(const SdlSettings& settings, std::string* error);

// Closes the window, the audio and the display.
void StopSdlHost();
