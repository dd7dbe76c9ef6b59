// What the x11-* tools share: the window named on the command line, and the display opened
// so that a failed request is noted rather than ending the tool.
#pragma once

#include <X11/Xlib.h>

namespace x11tool {

extern bool failed;  // an X request has failed since OpenDisplay

// The window id in text (decimal, or hex after 0x); false unless the text is exactly one
// such number and not 0.
bool ParseWindow(const char* text, Window* window);

// The default display with failed requests noted in `failed`; null, after a message that
// names the tool, when it cannot be opened.
Display* OpenDisplay(const char* tool);

}  // namespace x11tool
