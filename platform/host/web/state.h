// The browser host's inside: the state its files share and what they call of each other.
// Each file does one of the jobs that platform/host.h asks of a host:
//   main.cpp     the start: the screen the page fits, the host's table, the program's entry
//   events.cpp   the page's events as host events, the clock, and the wait that sleeps
//   present.cpp  the composed screen shown on the canvas, its place in the page; the title
//   audio.cpp    sounds, through Web Audio
//   help.cpp     the help, its page in a panel over the game (help.h, help.js): the one
//                other program a browser starts
//   storage.cpp  the registry's file, each time it is written, and the game in progress
//                kept in the browser's storage (storage.js, which also holds the page's
//                one game among its tabs and has the program keep its store when the page
//                is hidden or frozen); the settings a first visit starts with
//   text.cpp     the page's text field over an edit control that has the focus (a phone's
//                keyboard)
//   page.js      the page's side: its listeners queue the events, the canvas's size and
//                place, the wait's wake-up, the sounds, the language (a script run before
//                the program)
// The program runs on the page's one thread; Asyncify lets its waits give the page back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/host.h"
#include "platform/screen.h"

namespace web {

// The page's own event beside the host's (HostEventKind): the page has a new size or pixel
// ratio. page.js has it and the host's kinds from the program's start (main.cpp).
constexpr int PAGE_RESIZED = 100;

// Everything the host holds.
struct WebHost {
  int width = 480, height = 240;      // the screen
  int pageWidth = 0, pageHeight = 0;  // the page in device pixels, as last measured
  double pixelRatio = 1;              // device pixels per CSS pixel, as last measured
  Picture picture;                    // where the screen goes in the page
  bool buttonDown = false;            // the stylus touches the screen
  double start = 0;                   // the clock's 0, emscripten_get_now()
  std::vector<uint8_t> rgba;          // the last frame as the canvas takes it
};

extern WebHost wh;  // the host of this page

// events.cpp
DWORD Now();
void ScreenSize(int* width, int* height);
bool Poll(HostEvent* event);
HostWait Wait(HostEvent* event, DWORD timeoutMs);
// The page's size in device pixels now, and its device pixels per CSS pixel.
void MeasurePage(int* width, int* height, double* pixelRatio);
// The screen for the page as last measured (wh.page*), placed in it, the canvas with it:
// true when the screen changed.
bool FitPage();

// audio.cpp
bool PlaySound(const HostSound* sound);

// storage.cpp
void RegistryWritten(const char* path);
// Without a registry file (a first visit), the settings start as a device comes with them:
// the automatic change of player on. Before the program's entry point.
void PresetFirstVisit();
void KeepGame(const void* data, size_t bytes);
size_t KeptGame(void* data, size_t capacity);

// text.cpp
void TextInput(const RECT* place);

// present.cpp
void Present(const Surface& screen);
void Raise();
void SetTitle(LPCWSTR title);
// Sizes the canvas to the screen and places it in the page as wh.picture says.
void PlaceCanvas();

}  // namespace web
