// The SDL host's inside: the state its files share and what they call of each other. Each
// file does one of the jobs that platform/host.h asks of a host:
//   sdl_host.cpp  the start and the end: the display, the window, the host's table, and the
//                 ending where the process stands
//   events.cpp    SDL's events as host events, the clock, and the wait for input
//   present.cpp   the composed screen shown in the window; the window's title, icon, raise
//   audio.cpp     sounds
//   signals.cpp   the ending signals
//   watcher.cpp   the thread that wakes the wait: another instance's request, a signal
//   x11.cpp       what the display needs done by hand (X errors, titles, the session bus)
//   settings.cpp  the settings from the environment and the first window's scale (no SDL)
// The screen a resized window chooses, where it goes in the window and how it is scaled
// are every host's (platform/screen.h).
#pragma once

#include <SDL.h>

#include <chrono>
#include <deque>
#include <string>
#include <thread>

#include "platform/host.h"
#include "platform/screen.h"

namespace sdl {

// Everything the host holds, from the start to the end (StopSdlHost makes it afresh).
struct SdlHost {
  // The window and the picture of the screen in it (events.cpp, present.cpp).
  int scale = 1;  // the whole factor the screen fills the window at; 0: none, it is scaled
  int width = 0, height = 0;  // the screen
  SDL_Window* window = nullptr;
  bool shown = false;
  bool reportFirstFrame = false;  // TESSEL_REPORT_FIRST_FRAME: say when the first frame is out
  Picture picture;                // where the last frame went in the window, to map the mouse back
  // The input (events.cpp).
  bool buttonDown = false;
  std::deque<HostEvent> pending;                // translated, not yet taken
  std::chrono::steady_clock::time_point start;  // the clock's 0
  // The watcher (watcher.cpp): a thread that wakes the wait with an event of type wakeEvent when
  // the watched descriptor is readable (code 0), then waits for the acknowledgement until the
  // window manager has looked; and when the first ending signal came (code: its number).
  Uint32 wakeEvent = 0;
  std::thread watcher;
  int stopPipe[2] = {-1, -1};
  SDL_sem* ack = nullptr;
  SDL_sem* watcherEnded = nullptr;  // posted once the watcher has left its loop for good
  bool wakeOutstanding = false;
  std::thread::id mainThread;
  // An ending signal ends the session. Once the program has been told, it must end before
  // it waits for input again; a second signal ends it at once (signals.cpp).
  int signalNumber = 0;  // the ending signal; its session end went onto pending
  bool ended = false;    // the host has ended the process itself: nothing is left to do at exit
  // The audio (audio.cpp): one device, opened with the first sound.
  SDL_AudioDeviceID audio = 0;
  SDL_AudioSpec audioSpec{};
  bool audioFailed = false;
};

extern SdlHost sh;  // the host of this process

// The host's functions, as platform/host.h asks them, by the file that holds them.

// events.cpp
DWORD Now();
void ScreenSize(int* width, int* height);
bool Poll(HostEvent* event);
HostWait Wait(HostEvent* event, DWORD timeoutMs);

// present.cpp
void Present(const Surface& screen);
void Raise();
void SetTitle(LPCWSTR title);
void SetIcon(HICON icon);

// audio.cpp
bool PlaySound(const HostSound* sound);
// Closes the audio device, if one is open.
void CloseAudio();

// signals.cpp
// Catches the ending signals, except one the program was started to ignore.
void CatchSignals();
// Gives the ending signals back; a later start counts them from none again.
void ReleaseSignals();
// The descriptor the caught signals' numbers are read from, one byte each; -1 for none.
int SignalDescriptor();
// Takes an ending signal the watcher read: the first returns, a second ends the process.
void TakeSignal(int signo);
const char* SignalName(int signo);

// watcher.cpp
// Watches the descriptor (-1: none) and the ending signals. The previous watcher has ended
// when this returns, so the descriptor it watched may be closed.
void Watch(int fd);
// Stops the watcher. One that met the lost display stays where it is: it is let go.
void StopWatcher();
// The window manager has handled the last wake: the watcher may look again.
void Acknowledge();
// For a watcher that met the lost display: it stays where it is and leaves the ending to
// the main thread.
[[noreturn]] void ParkWatcher();

// sdl_host.cpp
// Ends the process where it stands, as cleanly as a lost display or an unanswered signal
// allows: one line on standard error, the registrations withdrawn, the threads ended.
[[noreturn]] void EndNow(const std::string& why, int code);
// With TESSEL_REPORT_FIRST_FRAME, two lines on standard error for a step of the start.
void ReportStartStep(const char* step);

}  // namespace sdl
