// The headless host: no display, a virtual clock that only the test advances, injected
// input, recorded message boxes and sounds, and a readable framebuffer. Tests and the headless
// runner drive the real program through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace headless {

// Installs the headless host with a screen of that size and the virtual clock at 0,
// and resets the platform: no windows, classes, timers or queued messages.
void Start(int width, int height);
// Tears every window down and uninstalls the host.
void Stop();

// Changes the screen size as a host resize would; the platform notifies the windows.
void SetScreenSize(int width, int height);

// The virtual clock in milliseconds.
DWORD Now();

// Input in screen coordinates. Each call queues host events; the message loop (the
// program's own, or a modal one, or RunUntilIdle) delivers them.
void Press(int x, int y);
void Move(int x, int y);
void Release(int x, int y);
void Tap(int x, int y);        // press and release
void DoubleTap(int x, int y);  // press, release, press, release within the double-click time
// The mouse wheel turned by `turn` (WHEEL_DELTA a notch, positive away from the user, that
// is up) where the stylus last was; WM_MOUSEWHEEL goes to the focus window.
void Wheel(int turn);
void KeyDown(UINT vk);
void KeyUp(UINT vk);
void Key(UINT vk);      // down and up; TranslateMessage makes WM_CHAR of character keys
                        // (WM_SYSKEYDOWN and WM_SYSCHAR while VK_MENU, Alt, is held down)
void Char(char16_t c);  // a typed character without a key
void Type(const std::u16string& text);
void FocusOut();  // the host window loses the focus
void FocusIn();
void CloseRequest();  // the host window's close button: WM_CLOSE to the top-level window
// The session ends, as at an ending signal or the desktop's logout: the windows are asked
// and told (WM_QUERYENDSESSION, WM_ENDSESSION), and the loops end with exit code `code`.
void SessionEnd(int code);
// The host may end the program unseen from now on, as a browser's hidden page: every
// top-level window gets WM_POWERBROADCAST with PBT_APMSUSPEND.
void Suspend();

// The game in progress kept across the process's end (platform/session.h). Start installs a
// host that keeps none, as the desktop's; KeepGames, called after Start and before the
// program starts, installs one that keeps them (the window manager starts afresh), with
// `record` as the game kept by an earlier process ("" for none).
void KeepGames(const std::string& record);
// Whether the host keeps games now.
bool KeepsGames();
// The record the program kept last; "" when none is kept (none yet, or dropped since).
const std::string& KeptRecord();
// How often the program handed the host a record, and how often it dropped the kept one.
int GamesKept();
int KeptGameDrops();

// Runs the platform without letting time pass: delivers queued input, dispatches every
// posted message and paints, then returns.
void RunUntilIdle();
// Lets `ms` of virtual time pass: timers fire in order, each at its due time, and the
// queue is run until idle after each.
void Advance(DWORD ms);

// Script steps for a loop the test does not control (the program's own message loop,
// a modal dialog or message box): whenever such a loop has nothing to do, the next
// step runs. A step may inject input, advance time, answer a box or take a screenshot.
// With no step left, the waiting loop gets WM_QUIT, so no run can hang.
void Then(std::function<void()> step);
void ClearSteps();

// Message boxes: each one is recorded. A queued answer closes the next box at once with
// that result; without one the box stays open until a step answers it.
struct MessageBoxRecord {
  HWND owner;
  std::u16string text;
  std::u16string caption;
  UINT type;   // MB_ flags as passed
  int answer;  // the result MessageBox returned, 0 while still open
};
const std::vector<MessageBoxRecord>& MessageBoxes();
void ClearMessageBoxes();
void QueueAnswer(int answer);
// Answers the message box that is open now (the innermost); false when none is open.
bool AnswerOpenMessageBox(int answer);

// Sounds: each sound the sound service hands to the host is recorded, in order. A request
// to stop the playing sound is no sound; it is only counted.
struct SoundRecord {
  const void* data;  // the samples as handed over (they point into the caller's image)
  size_t bytes;
  int rate;
  int channels;
  int bitsPerSample;
  DWORD time;  // the virtual clock when it was asked for
};
const std::vector<SoundRecord>& Sounds();
// How often the playing sound was asked to stop.
int SoundStops();
// Forgets the recorded sounds and stops.
void ClearSounds();

// The screen as shown: a pixel 0x00RRGGBB, and a PNG of the whole screen.
uint32_t Pixel(int x, int y);
bool SaveScreenshot(const char* path);

// How often a window of this process was brought to the front (SetForegroundWindow, also on
// request of another process).
int Raises();

// The title the host window would show: that of the process's first top-level window.
std::u16string HostTitle();

// Timers: while an id is refused, SetTimer fails for it on every window, as on a platform
// without a timer left; a timer it would replace stays as it was. Start refuses none.
void RefuseTimer(UINT_PTR id, bool refused);

// Program starts: each program that CreateProcess would start is recorded, in order, and
// nothing is started.
struct ProcessStart {
  std::u16string application;  // the program name as the caller gave it ("PegHelp.exe")
  std::u16string commandLine;  // "" for none
  DWORD time;                  // the virtual clock when it was asked for
};
const std::vector<ProcessStart>& ProcessStarts();
void ClearProcessStarts();

// The on-screen keyboard: every call of the host's textInput is recorded, in order. `shown`
// is false for a call with null (no edit control has the keyboard focus any more).
struct TextInputCall {
  bool shown;
  RECT place;  // in screen pixels, when shown
};
const std::vector<TextInputCall>& TextInputCalls();
void ClearTextInputCalls();
// Where the edit control that has the keyboard focus is, as the last call told; false when
// none has it (the last call was with null, or none came).
bool TextInputPlace(RECT* place);

}  // namespace headless
