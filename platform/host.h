// The contract between the window manager and a host. A host is what the platform runs on
// (a real window, the headless test host, a browser canvas): it gives the screen size, the
// clock and the input, and shows what the window manager composes. The game never includes
// this header; a host is chosen by which host library is linked, and it needs no header of
// the platform's inside (the headless host is written from the public headers alone).
//
// How a host is built: one Host struct of functions, installed with InstallHost before the
// program's entry point runs, and a main() of the host's own that calls the entry point and
// ShutdownWindowManager at the end. Each host is a folder under platform/host/, a concern a
// file: the start and the end; the events and the wait; presenting the screen; audio;
// whatever the host's system needs by hand.
//
// What every function must guarantee:
// - The platform calls the host on the thread of the windows only. A host may run threads
//   of its own; those call nothing of the platform but WithdrawRegistrationNow, and reach
//   the thread of the windows only through the events pollEvent and waitEvent return.
// - Only waitEvent blocks, and never past its timeout. Every other function returns
//   promptly, its work done or given up; none waits for a person, a device or the network.
//   While it waits, a host may present the screen again (ComposeScreen) for its own window
//   (uncovered, resized without a new screen).
// - What the platform hands over (the screen, a title, an icon, a sound) is the host's to
//   read during the call only: a host copies what it keeps.
// - A host tells the program of an end only through events: Close asks (the program may
//   refuse), SessionEnd does not. It ends the process itself only when nothing else is
//   left (its display lost, a second ending signal), the registrations withdrawn first
//   (InstallHost(nullptr), or WithdrawRegistrationNow off the thread of the windows).
// - Events carry screen pixels and times of the host's own clock (now()).
// - screenSize, now, pollEvent, waitEvent, present, raise and setTitle are never null.
//
// What a host may leave out, each as its field says: audio (playSound null); the instance
// registry (sharesWindows false, watchDescriptor null: see there); the window's icon
// (setIcon null); other programs (startProcess given: it starts what it can, as a browser
// shows the help as a page, and refuses the rest); ending signals (a host without them
// sends no SessionEnd for one). A browser host has no processes other than the help, no
// instance registry and no signals: it leaves them out rather than faking them.
#pragma once

#include <cstddef>

#include "platform/surface.h"
#include "platform/types.h"

// What a host reports. Coordinates are screen pixels, times are the host clock.
// The numbers are fixed: the browser's page is handed this table at start and queues events
// by them.
enum class HostEventKind {
  Press = 0,       // the stylus (left mouse button) touches the screen at (x, y)
  Move = 1,        // the stylus moves to (x, y)
  Release = 2,     // the stylus leaves the screen at (x, y)
  KeyDown = 3,     // key goes down; ch is the character it types when TranslateMessage should
                   // make one
  KeyUp = 4,       // key goes up
  Char = 5,        // a typed character ch that comes without a key (text input)
  FocusIn = 6,     // the host window got the keyboard focus
  FocusOut = 7,    // the host window lost it
  Close = 8,       // the user asked to close the host window
  SessionEnd = 9,  // the session ends (an ending signal, the desktop's logout): the program
                   // saves what a close saves and ends, without a question, with exit code x
  Resize = 10,     // the screen is now x × y pixels
  Wake = 11,       // a watched descriptor is readable
  Wheel = 12,      // the mouse wheel turned by `wheel` where the stylus last was
  Suspend = 13,    // the host may be ended unseen from now on (a page hidden or frozen): the
                   // program keeps at once what a close keeps, and goes on (WM_POWERBROADCAST)
};

struct HostEvent {
  HostEventKind kind;
  int x = 0, y = 0;
  UINT key = 0;
  char16_t ch = 0;
  DWORD time = 0;
  int wheel = 0;  // Wheel: the turn, WHEEL_DELTA a notch, positive away from the user
};

// How waiting for an event ended.
enum class HostWait {
  Event,    // the event is filled in
  Timeout,  // the timeout passed without an event
  Woken,    // something ran that may have changed the queue (a headless step); look again
  Quit,     // nothing will ever come: the waiting loop must end
};

constexpr DWORD HOST_WAIT_FOREVER = 0xFFFFFFFF;

// A sound as a host plays it: little-endian PCM samples.
struct HostSound {
  const void* data;
  size_t bytes;
  int rate;           // samples per second
  int channels;       // 1 or 2
  int bitsPerSample;  // 8 (unsigned) or 16 (signed)
};

struct Host {
  const char* name;
  // Called when the window manager starts and after every Resize event: the screen size.
  void (*screenSize)(int* width, int* height);
  // Called for every timer decision and time stamp: a monotonic clock in milliseconds.
  DWORD (*now)();
  // Called by every message retrieval before it looks at input: the next pending event,
  // without waiting; false when there is none.
  bool (*pollEvent)(HostEvent* event);
  // Called by GetMessage when nothing is queued, invalid or due: waits up to timeoutMs
  // (HOST_WAIT_FOREVER when no timer runs) for the next event. The one call that may block.
  HostWait (*waitEvent)(HostEvent* event, DWORD timeoutMs);
  // Called when a loop goes idle and the composed screen has changed since the last call.
  void (*present)(const Surface& screen);
  // Called when a window of this process is brought to the front (SetForegroundWindow,
  // also on request of another process): the host window should come to the front.
  void (*raise)();
  // Called when the title of the process's first top-level window is set or changes.
  void (*setTitle)(LPCWSTR title);
  // Called when the window manager opens a descriptor whose readiness must end a wait
  // (where requests of other instances arrive); waitEvent then returns a Wake event. Called
  // with -1 before that descriptor is closed: from then on the host must not look at it.
  // Null when the host never blocks (the window manager then polls).
  void (*watchDescriptor)(int fd);
  // Called by the sound service: stops the sound that plays and starts this one (null:
  // only stops). False when the host cannot play it. Null when the host has no audio.
  bool (*playSound)(const HostSound* sound);
  // Whether top-level windows are registered in the user's runtime folder by default, so
  // that other processes find them (TESSEL_RUNTIME_DIR names a folder for any host).
  bool sharesWindows;
  // Called by CreateProcess for a program name the platform knows (as the caller gave it,
  // e.g. "PegHelp.exe") with its command line ("" for none), instead of starting the
  // program; true when it counts as started. Null: the platform starts the program itself.
  bool (*startProcess)(LPCWSTR application, LPCWSTR commandLine);
  // Called when the icon of the process's first top-level window is set (WM_SETICON; the
  // large one when it has both, null when it has none). Null when the host shows no icon.
  void (*setIcon)(HICON icon) = nullptr;
  // Called when MessageBox is asked for a box, before the box opens: a result other than 0
  // answers it at once and it is never shown. Null when the host neither records nor
  // answers boxes (the desktop: the box is shown and a person answers it).
  int (*messageBoxAsked)(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) = nullptr;
  // Called with the answer of each box messageBoxAsked was told of, also one it answered
  // itself. Boxes nest, so the calls pair up as brackets do: the innermost box first.
  void (*messageBoxAnswered)(int answer) = nullptr;
  // Called by SetTimer before it arms or replaces a timer: true refuses it, and SetTimer
  // fails as on a platform without a timer left (a timer it would replace stays as it
  // was). Null when every timer is armed.
  bool (*timerRefused)(HWND hwnd, UINT_PTR id) = nullptr;
  // Called after the settings registry has replaced its file (at path) whole: a host whose
  // files do not outlast the process (a browser's) keeps the file where it lasts, at once.
  // Null when the file system lasts.
  void (*registryWritten)(const char* path) = nullptr;
  // Called when an edit control takes the keyboard focus, with its place in screen pixels,
  // and with null when no edit control has it any more: a host whose keyboard appears on
  // the screen (a phone's) shows it and sends what is typed as Char and KeyDown events.
  // Null when the host's keyboard is always there.
  void (*textInput)(const RECT* place) = nullptr;
  // Called with the record of the game in progress after each of its completed moves, and
  // with null and 0 when no game is in progress any more: a host whose process may be ended
  // unseen (a browser's page) keeps it where it outlasts the process. Null when the game
  // lasts as long as the process (the desktop).
  void (*keepGame)(const void* data, size_t bytes) = nullptr;
  // Called once at the program's start: the game the host kept, at most `capacity` bytes
  // into `data`; returns its size (larger than capacity: call again with room enough), 0
  // when none is kept. Null with keepGame.
  size_t (*keptGame)(void* data, size_t capacity) = nullptr;
};

// Installs the host and starts the window manager afresh: no windows, classes, timers or
// queued messages (forgotten without a message to any window, their registrations for other
// processes withdrawn); the screen takes the host's size. Null installs the built-in host of
// nothing (a 480 × 240 screen, a clock standing at 0, no input).
void InstallHost(const Host* host);
// The installed host (never null).
const Host& CurrentHost();
// Destroys every window (each gets WM_DESTROY), forgets classes, timers and the queue,
// withdraws the process's window registrations and installs the host of nothing.
void ShutdownWindowManager();

// The host reports a new screen size: windows made with CW_USEDEFAULT follow it, get
// WM_SIZE, every window gets WM_DISPLAYCHANGE, and everything is repainted.
void HostScreenChanged(int width, int height);

// The screen as the visible top-level windows compose it now.
const Surface& ComposeScreen();

// Functions that reset other platform modules' state when the window manager starts
// afresh (for tests that must not see each other's objects). Called in order of adding.
void AddPlatformResetHook(void (*hook)());

// Removes this process's registration for other starts (FindWindow in another process no
// longer finds its windows) and touches nothing else; safe on any thread. For a host that
// ends the process where it stands while the thread of the windows is busy.
void WithdrawRegistrationNow();

// The innermost message box open now (its dialog window); null when none is open.
HWND OpenMessageBox();

// The earliest time at which a timer is due; false when no timer runs.
bool NextTimerDue(DWORD* due);

// The character a key types without shift (letters lower case, digits, space, Enter 13,
// Backspace 8, Tab 9, Escape 27), 0 for a key that types none.
char16_t DefaultKeyChar(UINT vk);

// The character a host sends with a key's press: Enter's, Backspace's, Tab's and Escape's,
// which come with no text of their own; 0 for every other key, whose text comes apart.
char16_t KeyPressChar(UINT vk);
