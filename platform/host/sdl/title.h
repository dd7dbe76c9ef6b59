// A window's title as the X properties that name the window hold it. Xlib converts titles
// by the process's locale, which is "C" here: it takes UTF-8 bytes for Latin-1 characters
// in WM_NAME and refuses to make _NET_WM_NAME at all, so the host makes both itself.
#pragma once

#include <string>
#include <string_view>

struct X11Title {
  std::string utf8;       // _NET_WM_NAME, of type UTF8_STRING
  std::string wmName;     // WM_NAME, for window managers and tools that read only it
  bool compound = false;  // WM_NAME is COMPOUND_TEXT; else STRING (Latin-1)
};

// The title's properties. WM_NAME is Latin-1 when every character has a place there;
// otherwise compound text: Latin-1 with each run of other characters in UTF-8 between
// ESC % G and ESC % @, as Xlib itself makes it in a UTF-8 locale. A control character
// becomes '?', a lone surrogate U+FFFD, in both.
X11Title MakeX11Title(std::u16string_view title);
