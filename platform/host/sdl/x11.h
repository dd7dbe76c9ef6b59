// What the SDL host does by hand for the display. On X: what Xlib would otherwise do by
// itself when the display goes away (its own handlers print several lines and end the
// process from inside whatever library call met the problem, past the program's own
// ending), and the window's title. Before any display opens: the environment that keeps
// the libraries SDL loads from slow or useless work.
#pragma once

#include <SDL.h>

#include "platform/host/sdl/title.h"

// Takes Xlib's fatal errors over for the window when SDL shows it on X (false otherwise):
// a lost connection to the display calls lost(), which must not return, and an error about
// the window after another program destroyed it marks the window gone.
bool X11WatchWindow(SDL_Window* window, void (*lost)());
// Gives the window its title in WM_NAME and _NET_WM_NAME when SDL shows it on X (false
// otherwise), replacing what SDL made of it by the process's locale.
bool X11SetTitle(SDL_Window* window, const X11Title& title);
// Gives Xlib its own handlers back.
void X11Forget();
// Whether the window is gone: its destruction was among the events SDL has read, or an
// error about it said so.
bool X11WindowGone();

// Keeps libdbus from starting a message bus of its own when the session names none.
void KeepOffUnnamedBus();
// Offers libX11 a private cache folder for the compiled Compose table when it has none.
void OfferComposeCache();
