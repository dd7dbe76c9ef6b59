// A program on the SDL host for its tests. Its command line says what to do:
//   "quit N"   show a window, let a 50 ms timer post the quit message with code N
//   "serve"    show a window "Target" and a second, active one; say "ready", and say
//              "raised" and end once another process has brought "Target" to the front
//   "raise"    find "Target" and bring it to the front; exit code 0 when found
//   "echo"     show "Target" with a 16 × 16 icon, say "ready" once it is on the screen, then
//              report its stylus, hover, character and size messages one per line until it
//              is closed
//   "answered" show a yes/no message box over "Target" that a 50 ms timer answers No (7)
//              once it is open; the exit code is the box's answer, 9 when the host asks
//              to record or answer boxes itself
//   "splash"   show "Target" disabled beneath a caption-less dialog, as the program's splash
//              does, say "ready"; exit code 5 once "Target" is closed
//   "single"   start as the program does: wait for a byte on standard input, then look for
//              "Target"; when found, bring it to the front and end with exit code 10, else
//              go on as "serve"
//   "ask"      show "Target", say "ready"; a close request says "asking" and asks whether to
//              close in a message box, as the program does during a game; exit code 0 once
//              closed
//   "box"      show "Target" with a message box in front of it, say "ready" from within
//              the box's loop; after the box, go on until "Target" is closed (exit code 0)
//   "spin"     show "Target", say "ready", and take messages without ever waiting for one;
//              the session's end is refused with "refused"
//   "refuse"   show "Target", say "ready"; the session's end is refused with "refused", and
//              the program waits on
//   "saving"   show "Target", say "ready"; told that the session ends, say "saving" and never
//              come back (a save that hangs)
// In every mode that shows "Target", its window says "query" when asked whether the session
// may end, and "end 1" (or "end 0") when told that it ends (or does not).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/host.h"
#include "platform/window.h"

namespace {

constexpr const char16_t* PROBE_CLASS = u"TesselSdlProbe";
int quitCode = 0;
std::u16string mode;  // the command line
bool serving = false;
bool echoing = false;
bool splashing = false;
HICON probeIcon = nullptr;

void Say(const char* format, long a, long b) {
  std::printf(format, a, b);
  std::printf("\n");
  std::fflush(stdout);
}

// The session's end as a window sees it; false when the message is another.
bool SessionMessage(UINT msg, WPARAM wParam, LRESULT* result) {
  bool refusing = mode == u"spin" || mode == u"refuse";
  if (msg == WM_QUERYENDSESSION) {
    Say(refusing ? "refused" : "query", 0, 0);
    *result = refusing ? FALSE : TRUE;
    return true;
  }
  if (msg != WM_ENDSESSION) return false;
  Say("end %ld", static_cast<long>(wParam), 0);
  if (wParam && mode == u"saving") {
    Say("saving", 0, 0);
    for (;;) pause();
  }
  *result = 0;
  return true;
}

LRESULT Echo(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  long x = static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam)));
  long y = static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam)));
  switch (msg) {
    case WM_TIMER:
      KillTimer(hwnd, wParam);
      Say("ready", 0, 0);
      return 0;
    case WM_LBUTTONDOWN:
      Say("down %ld %ld", x, y);
      return 0;
    case WM_LBUTTONUP:
      Say("up %ld %ld", x, y);
      return 0;
    case WM_MOUSEMOVE:
      if (!(wParam & MK_LBUTTON)) Say("hover %ld %ld", x, y);
      return 0;
    case WM_CHAR:
      Say("char %ld", static_cast<long>(wParam), 0);
      if (wParam == u'q') DestroyWindow(hwnd);
      return 0;
    case WM_SIZE:
      Say("size %ld %ld", x, y);
      return 0;
    case WM_DESTROY:
      DestroyIcon(probeIcon);
      probeIcon = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// A splash's dialog procedure: it ignores everything, the close request included.
BOOL SplashProc(HWND, UINT, WPARAM, LPARAM) {
  return FALSE;
}

HWND ShowSplash(HWND owner) {
#pragma pack(push, 2)
  struct {
    DLGTEMPLATE head;
    WORD menu, cls, title;  // none, the dialog class, no title
  } splash{{WS_POPUP | WS_VISIBLE | WS_BORDER | DS_SETFOREGROUND, 0, 0, 10, 10, 80, 60}, 0, 0, 0};
#pragma pack(pop)
  HWND dialog = CreateDialogIndirectParam(nullptr, &splash.head, owner, SplashProc, 0);
  if (dialog != nullptr) EnableWindow(owner, FALSE);
  return dialog;
}

// Answers the open message box as a person would, once it is open.
void AnswerBox(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  HWND box = OpenMessageBox();
  if (box == nullptr || !IsWindowVisible(box)) return;
  KillTimer(hwnd, id);
  EndDialog(box, IDNO);
}

void SetProbeIcon(HWND hwnd) {
  std::vector<uint32_t> pixels(16 * 16, 0x3060C0);
  std::vector<uint8_t> mask(16 * 16, 0);
  mask[0] = 1;
  probeIcon = CreateIconFromPixels(16, 16, pixels.data(), mask.data());
  SendMessage(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(probeIcon));
}

LRESULT ProbeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (SessionMessage(msg, wParam, &result)) return result;
  if (echoing) return Echo(hwnd, msg, wParam, lParam);
  if (splashing && msg == WM_DESTROY) {
    PostQuitMessage(5);
    return 0;
  }
  bool asking = mode == u"ask" || mode == u"box" || mode == u"refuse" || mode == u"saving";
  switch (msg) {
    case WM_TIMER:
      KillTimer(hwnd, wParam);
      if (mode == u"box")
        Say("ready", 0, 0);
      else
        PostQuitMessage(quitCode);
      return 0;
    case WM_CLOSE:
      if (mode == u"ask") {
        Say("asking", 0, 0);
        if (MessageBox(hwnd, u"Close?", u"Target", MB_YESNO) == IDYES) DestroyWindow(hwnd);
        return 0;
      }
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_DESTROY:
      if (asking) PostQuitMessage(0);
      return 0;
    case WM_ACTIVATE:
      if (serving && LOWORD(wParam) != WA_INACTIVE) {
        std::printf("raised\n");
        std::fflush(stdout);
        PostQuitMessage(0);
      }
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

int Loop() {
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand) {
  std::u16string command = commandLine ? commandLine : u"";
  mode = command;
  if (command == u"raise") {
    HWND target = FindWindow(PROBE_CLASS, u"Target");
    return (target != nullptr && SetForegroundWindow(target)) ? 0 : 4;
  }
  if (command == u"single") {
    char go;
    if (read(0, &go, 1) != 1) return 2;
    if (HWND first = FindWindow(PROBE_CLASS, u"Target"))
      return SetForegroundWindow(first) ? 10 : 11;
    command = u"serve";
  }
  echoing = command == u"echo";
  WNDCLASS wc{};
  wc.lpfnWndProc = ProbeProc;
  wc.hInstance = instance;
  wc.lpszClassName = PROBE_CLASS;
  RegisterClass(&wc);
  HWND target = CreateWindow(PROBE_CLASS, u"Target", WS_VISIBLE, 0, 0, CW_USEDEFAULT, CW_USEDEFAULT,
                             nullptr, nullptr, instance, nullptr);
  if (target == nullptr) return 3;
  ShowWindow(target, showCommand);
  if (command.rfind(u"quit ", 0) == 0) {
    for (char16_t c : command.substr(5)) quitCode = quitCode * 10 + (c - u'0');
    SetTimer(target, 1, 50, nullptr);
    return Loop();
  }
  if (echoing) {
    SetProbeIcon(target);
    SetTimer(target, 1, 300, nullptr);
    return Loop();
  }
  if (command == u"answered") {
    const Host& host = CurrentHost();
    if (host.messageBoxAsked != nullptr || host.messageBoxAnswered != nullptr) return 9;
    SetTimer(target, 2, 50, AnswerBox);
    return MessageBox(target, u"Frage?", u"Probe", MB_YESNO | MB_ICONQUESTION);
  }
  if (command == u"splash") {
    splashing = true;
    if (ShowSplash(target) == nullptr) return 6;
    std::printf("ready\n");
    std::fflush(stdout);
    return Loop();
  }
  if (command == u"ask" || command == u"refuse" || command == u"saving") {
    Say("ready", 0, 0);
    return Loop();
  }
  if (command == u"spin") {
    Say("ready", 0, 0);
    for (MSG msg;;)
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
  if (command == u"box") {
    SetTimer(target, 1, 50, nullptr);
    MessageBox(target, u"Waiting", u"Target", MB_OK);
    return Loop();
  }
  if (command == u"serve") {
    CreateWindow(PROBE_CLASS, u"Other", WS_VISIBLE, 10, 10, 50, 50, nullptr, nullptr, instance,
                 nullptr);
    serving = true;
    std::printf("ready\n");
    std::fflush(stdout);
    return Loop();
  }
  return 2;
}
