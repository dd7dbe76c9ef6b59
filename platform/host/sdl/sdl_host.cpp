// The SDL2 host: the window showing the screen, its events turned into host events, the
// wait that sleeps until the next timer, the raise of the window, its icon, and audio.
// Frames go through SDL's window surface, scaled here to the largest picture that fits the
// window (platform/host/sdl/picture.h): no GL library is loaded, which keeps the start quick
// and the memory small. An ending signal and the desktop's logout end the session, which the
// program leaves as it leaves after a close; it ends cleanly, too, when its display or
// window goes away.
#include "platform/host/sdl/sdl_host.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/core/convert.h"
#include "platform/gdi/internal.h"
#include "platform/host.h"
#include "platform/host/sdl/picture.h"
#include "platform/host/sdl/x11.h"
#include "platform/window.h"

namespace {

struct SdlHost {
  int scale = 1;  // the whole factor the screen fills the window at; 0: none, it is scaled
  int width = 0, height = 0;  // the screen
  SDL_Window* window = nullptr;
  bool shown = false;
  bool reportFirstFrame = false;  // TESSEL_REPORT_FIRST_FRAME: say when the first frame is out
  Picture picture;                // where the last frame went in the window, to map the mouse back
  bool buttonDown = false;
  std::deque<HostEvent> pending;
  std::chrono::steady_clock::time_point start;
  // The watcher: a thread that wakes the wait with an event of type wakeEvent when the
  // watched descriptor is readable (code 0), then waits for the acknowledgement until the
  // window manager has looked; and when the first ending signal came (code: its number).
  Uint32 wakeEvent = 0;
  std::thread watcher;
  int stopPipe[2] = {-1, -1};
  SDL_sem* ack = nullptr;
  SDL_sem* watcherEnded = nullptr;  // posted once the watcher has left its loop for good
  bool wakeOutstanding = false;
  std::thread::id mainThread;
  // An ending signal ends the session. Once the program has been told, it must end before
  // it waits for input again; a second signal ends it at once (see WatchLoop).
  int signalNumber = 0;  // the ending signal; its session end went onto pending
  bool ended = false;    // the host has ended the process itself: nothing is left to do at exit
  SDL_AudioDeviceID audio = 0;
  SDL_AudioSpec audioSpec{};
  bool audioFailed = false;
};

SdlHost sh;

// The ending signals, caught as a byte with the signal's number written to signalPipe:
// Ctrl+C, kill, and the hangup of the terminal or session the program was started from.
constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
int signalPipe[2] = {-1, -1};
struct sigaction previousActions[std::size(ENDING_SIGNALS)];
// The first ending signal the watcher took; 0 before.
std::atomic<int> firstSignal{0};
// Set by a watcher that met the lost display: it stays where it is and cannot be joined.
std::atomic<bool> watcherParked{false};

const char* SignalName(int signo) {
  switch (signo) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "a signal";
  }
}

[[noreturn]] void EndNow(const std::string& why, int code);
constexpr int MIN_WINDOW_SIDE = 240;

DWORD Now() {
  auto elapsed = std::chrono::steady_clock::now() - sh.start;
  return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void ScreenSize(int* width, int* height) {
  *width = sh.width;
  *height = sh.height;
}

HostEvent Event(HostEventKind kind) {
  HostEvent e{kind};
  e.time = Now();
  return e;
}

UINT VirtualKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<UINT>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<UINT>('0' + (key - SDLK_0));
  switch (key) {
    case SDLK_BACKSPACE:
      return VK_BACK;
    case SDLK_TAB:
      return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return VK_SHIFT;
    case SDLK_LALT:  // the right one is AltGr on many layouts, and types characters
      return VK_MENU;
    case SDLK_ESCAPE:
      return VK_ESCAPE;
    case SDLK_SPACE:
      return VK_SPACE;
    case SDLK_PAGEUP:
      return VK_PRIOR;
    case SDLK_PAGEDOWN:
      return VK_NEXT;
    case SDLK_END:
      return VK_END;
    case SDLK_HOME:
      return VK_HOME;
    case SDLK_LEFT:
      return VK_LEFT;
    case SDLK_UP:
      return VK_UP;
    case SDLK_RIGHT:
      return VK_RIGHT;
    case SDLK_DOWN:
      return VK_DOWN;
    case SDLK_DELETE:
      return VK_DELETE;
    case SDLK_F1:
      return VK_F1;
    default:
      return 0;
  }
}

// Keys whose character comes with the key rather than as text input.
char16_t KeyCharacter(UINT vk) {
  switch (vk) {
    case VK_RETURN:
    case VK_BACK:
    case VK_TAB:
    case VK_ESCAPE:
      return DefaultKeyChar(vk);
    default:
      return 0;
  }
}

void Pointer(HostEventKind kind, int wx, int wy) {
  // Window pixels to screen pixels through the picture's size, whole factor or not.
  int x = 0, y = 0;
  WindowToScreen(sh.picture, wx, wy, &x, &y);
  if (kind == HostEventKind::Press) {
    // A press beside the picture touches nothing.
    if (x < 0 || y < 0 || x >= sh.picture.screenWidth || y >= sh.picture.screenHeight) return;
    sh.buttonDown = true;
  } else if (kind == HostEventKind::Release) {
    if (!sh.buttonDown) return;
    sh.buttonDown = false;
  }
  HostEvent e = Event(kind);
  e.x = x;
  e.y = y;
  sh.pending.push_back(e);
}

void Present(const Surface& screen);

// The desktop resized the window: the screen becomes the supported one that fits it best
// (see FitScreenToWindow), shown as the largest picture that fits. A window that already
// shows the screen whole at a whole factor, as at the start, keeps it.
void Resized(int windowWidth, int windowHeight) {
  bool kept =
      sh.scale > 0 && windowWidth == sh.width * sh.scale && windowHeight == sh.height * sh.scale;
  ScreenFit fit = kept ? ScreenFit{sh.width, sh.height, sh.scale}
                       : FitScreenToWindow(windowWidth, windowHeight);
  sh.scale = fit.scale;
  if (fit.width == sh.width && fit.height == sh.height) {
    if (sh.shown) Present(ComposeScreen());  // the same screen in another picture
    return;
  }
  sh.width = fit.width;
  sh.height = fit.height;
  HostEvent e = Event(HostEventKind::Resize);
  e.x = fit.width;
  e.y = fit.height;
  sh.pending.push_back(e);
}

void WindowEvent(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      sh.pending.push_back(Event(HostEventKind::FocusIn));
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      sh.pending.push_back(Event(HostEventKind::FocusOut));
      break;
    case SDL_WINDOWEVENT_CLOSE:
      sh.pending.push_back(Event(HostEventKind::Close));  // asks, as the close button does
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      Resized(w.data1, w.data2);
      break;
    case SDL_WINDOWEVENT_LEAVE:
      // A pointer that leaves the window leaves whatever it hovered (a tooltip's button).
      if (!sh.buttonDown) Pointer(HostEventKind::Move, -1, -1);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      Present(ComposeScreen());
      break;
    default:
      break;
  }
}

// The session ends: the program saves what a close saves and ends with the code.
void SessionEnds(int code) {
  HostEvent e = Event(HostEventKind::SessionEnd);
  e.x = code;
  sh.pending.push_back(e);
}

// The first ending signal ends the session, with the signal's exit code. Should the program
// not end by itself (a window refused), the next wait for input ends it; so does a second
// signal, at once.
void Signalled(int signo) {
  sh.signalNumber = signo;
  SessionEnds(128 + signo);
}

// Ends the program when another program has destroyed its window.
void CheckWindow() {
  if (X11WindowGone()) EndNow("the window was destroyed by another program; ending", 1);
}

// Turns one SDL event into host events on the pending list (often none).
void Translate(const SDL_Event& e) {
  CheckWindow();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT)
        Pointer(e.type == SDL_MOUSEBUTTONDOWN ? HostEventKind::Press : HostEventKind::Release,
                e.button.x, e.button.y);
      break;
    case SDL_MOUSEMOTION:
      Pointer(HostEventKind::Move, e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEWHEEL: {
      // SDL counts notches, positive away from the user unless the desktop flips them.
      HostEvent w = Event(HostEventKind::Wheel);
      w.wheel = e.wheel.y * WHEEL_DELTA * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1);
      if (w.wheel != 0) sh.pending.push_back(w);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (UINT vk = VirtualKey(e.key.keysym.sym)) {
        HostEvent k = Event(e.type == SDL_KEYDOWN ? HostEventKind::KeyDown : HostEventKind::KeyUp);
        k.key = vk;
        k.ch = e.type == SDL_KEYDOWN ? KeyCharacter(vk) : 0;
        sh.pending.push_back(k);
      }
      break;
    case SDL_TEXTINPUT:
      for (char16_t c : Utf8ToUtf16(e.text.text)) {
        HostEvent t = Event(HostEventKind::Char);
        t.ch = c;
        sh.pending.push_back(t);
      }
      break;
    case SDL_WINDOWEVENT:
      WindowEvent(e.window);
      break;
    case SDL_QUIT:  // the desktop's logout (the last window's close comes as a close alone)
    case SDL_APP_TERMINATING:
      SessionEnds(0);
      break;
    default:
      if (e.type == sh.wakeEvent && sh.wakeEvent != 0) {
        if (e.user.code == 0) {
          sh.wakeOutstanding = true;
          sh.pending.push_back(Event(HostEventKind::Wake));
        } else {
          Signalled(e.user.code);
        }
      }
      break;
  }
}

// The window manager has handled the last wake: the watcher may look again.
void Acknowledge() {
  if (sh.wakeOutstanding && sh.ack != nullptr) SDL_SemPost(sh.ack);
  sh.wakeOutstanding = false;
}

bool TakePending(HostEvent* event) {
  if (sh.pending.empty()) return false;
  *event = sh.pending.front();
  sh.pending.pop_front();
  return true;
}

bool Poll(HostEvent* event) {
  CheckWindow();
  Acknowledge();
  SDL_Event e;
  while (sh.pending.empty() && SDL_PollEvent(&e)) Translate(e);
  CheckWindow();
  return TakePending(event);
}

HostWait Wait(HostEvent* event, DWORD timeoutMs) {
  CheckWindow();
  Acknowledge();
  if (TakePending(event)) return HostWait::Event;
  // Nothing pending: a signal's session end has been taken, and the program waits on.
  if (sh.signalNumber != 0)
    EndNow(std::string("ended by ") + SignalName(sh.signalNumber) +
               ": the program still waited for input after the session end",
           128 + sh.signalNumber);
  DWORD begin = Now();
  for (;;) {
    SDL_Event e;
    int got;
    if (timeoutMs == HOST_WAIT_FOREVER) {
      got = SDL_WaitEvent(&e);
    } else {
      DWORD spent = Now() - begin;
      if (spent >= timeoutMs) return HostWait::Timeout;
      got = SDL_WaitEventTimeout(&e, static_cast<int>(timeoutMs - spent));
    }
    if (got) Translate(e);
    CheckWindow();
    if (TakePending(event)) return HostWait::Event;
    if (!got && timeoutMs != HOST_WAIT_FOREVER) return HostWait::Timeout;
  }
}

// Whether the surface keeps pixels as 32-bit 0x??RRGGBB words, as the screen does.
bool SameLayout(const SDL_Surface* out) {
  const SDL_PixelFormat* f = out->format;
  return f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF;
}

// A window surface in another format: the picture is drawn aside and converted by SDL.
void DrawConverted(const Surface& screen, const Picture& picture, SDL_Surface* out) {
  std::vector<uint32_t> drawn(static_cast<size_t>(picture.width) * picture.height);
  DrawPicture(screen.pixels.data(), picture, drawn.data(), static_cast<size_t>(picture.width));
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(
      drawn.data(), picture.width, picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_RGB888);
  if (from == nullptr) return;
  SDL_Rect to{picture.x, picture.y, picture.width, picture.height};
  SDL_BlitSurface(from, nullptr, out, &to);
  SDL_FreeSurface(from);
}

// Milliseconds since the process started, from the kernel's record of its start.
long MillisecondsSinceStart() {
  std::FILE* stat = std::fopen("/proc/self/stat", "r");
  if (stat == nullptr) return -1;
  char text[1024];
  size_t n = std::fread(text, 1, sizeof text - 1, stat);
  std::fclose(stat);
  text[n] = '\0';
  const char* field = std::strrchr(text, ')');  // the name may hold spaces
  unsigned long long startTicks = 0;
  // After the name: state and 18 numbers before starttime, the 22nd field.
  if (field == nullptr ||
      std::sscanf(field + 2,
                  "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d "
                  "%*d %*d %llu",
                  &startTicks) != 1)
    return -1;
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  double started = static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
  double elapsed = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
  return std::lround((elapsed - started) * 1000.0);
}

// With TESSEL_REPORT_FIRST_FRAME, two lines on standard error for a step of the start: the
// time since the process began, and the processor time spent by all its threads so far.
void ReportStartStep(const char* step) {
  if (!sh.reportFirstFrame) return;
  std::fprintf(stderr, "%s after %ld ms\n", step, MillisecondsSinceStart());
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  long cpu = (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000L +
             (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000L;
  std::fprintf(stderr, "processor time by %s: %ld ms\n", step, cpu);
}

void Present(const Surface& screen) {
  if (screen.width <= 0 || screen.height <= 0) return;
  if (!sh.shown) {
    // Shown with its first frame, so that a second start that only raises the first
    // never flashes a window.
    SDL_ShowWindow(sh.window);
    sh.shown = true;
  }
  SDL_Surface* out = SDL_GetWindowSurface(sh.window);
  if (out == nullptr) return;
  Picture picture = PlacePicture(out->w, out->h, screen.width, screen.height);
  sh.picture = picture;
  if (out->w > picture.width || out->h > picture.height) {
    Uint32 black = SDL_MapRGB(out->format, 0, 0, 0);
    int right = picture.x + picture.width, bottom = picture.y + picture.height;
    SDL_Rect bands[4] = {{0, 0, out->w, picture.y},
                         {0, bottom, out->w, out->h - bottom},
                         {0, picture.y, picture.x, picture.height},
                         {right, picture.y, out->w - right, picture.height}};
    for (const SDL_Rect& band : bands)
      if (band.w > 0 && band.h > 0) SDL_FillRect(out, &band, black);
  }
  bool locked = SDL_MUSTLOCK(out) && SDL_LockSurface(out) == 0;
  if (SameLayout(out) && (!SDL_MUSTLOCK(out) || locked)) {
    auto* first =
        reinterpret_cast<uint32_t*>(static_cast<Uint8*>(out->pixels) + picture.y * out->pitch) +
        picture.x;
    DrawPicture(screen.pixels.data(), picture, first, static_cast<size_t>(out->pitch) / 4);
    if (locked) SDL_UnlockSurface(out);
  } else {
    if (locked) SDL_UnlockSurface(out);
    DrawConverted(screen, picture, out);
  }
  SDL_UpdateWindowSurface(sh.window);
  ReportStartStep("first frame");
  sh.reportFirstFrame = false;
}

void Raise() {
  SDL_ShowWindow(sh.window);
  SDL_RestoreWindow(sh.window);
  SDL_RaiseWindow(sh.window);
}

// SDL sets the title on X through Xlib's conversions by the locale, which garble every
// character beyond ASCII in the "C" locale: on X the host sets the properties again itself.
void SetTitle(LPCWSTR title) {
  X11Title made = MakeX11Title(title != nullptr ? title : std::u16string_view());
  SDL_SetWindowTitle(sh.window, made.utf8.c_str());
  X11SetTitle(sh.window, made);
}

// Stops the watcher. One that met the lost display stays where it is: it is let go.
void StopWatcher() {
  if (!sh.watcher.joinable()) return;
  close(sh.stopPipe[1]);  // the watcher sees the pipe hang up
  SDL_SemPost(sh.ack);    // and no longer waits for an acknowledgement
  SDL_SemWait(sh.watcherEnded);
  bool parked = watcherParked;
  if (parked)
    sh.watcher.detach();
  else
    sh.watcher.join();
  close(sh.stopPipe[0]);
  sh.stopPipe[0] = sh.stopPipe[1] = -1;
  if (!parked) {
    SDL_DestroySemaphore(sh.ack);
    SDL_DestroySemaphore(sh.watcherEnded);
  }
  sh.ack = sh.watcherEnded = nullptr;
  sh.wakeOutstanding = false;
}

void PushWake(Uint32 type, int code) {
  SDL_Event e{};
  e.type = type;
  e.user.code = code;
  SDL_PushEvent(&e);
}

struct WatchList {
  int fd;       // the window manager's descriptor, -1 for none
  int stop;     // hangs up when the watcher must end
  int signals;  // the ending signals' bytes
  Uint32 type;
  SDL_sem* ack;
  SDL_sem* ended;
};

// A second ending signal ends the process where it stands, even while the thread of the
// windows is busy (saving, say): one line, the registration withdrawn, the signal's code.
// Nothing else is given back; the process is gone with it.
[[noreturn]] void EndOnSecondSignal(int signo) {
  // Past standard error's lock, which the busy thread may hold.
  char line[64];
  int n = std::snprintf(line, sizeof line, "tessel: ended by a second %s\n", SignalName(signo));
  if (n > 0 && write(STDERR_FILENO, line, static_cast<size_t>(n)) < 0) {
    // Nowhere to say it; the exit code still tells.
  }
  WithdrawRegistrationNow();
  _exit(128 + signo);
}

void WatchLoop(WatchList w) {
  pthread_setname_np(pthread_self(), "tessel-watcher");
  for (;;) {
    pollfd fds[3] = {{w.stop, POLLIN, 0}, {w.signals, POLLIN, 0}, {w.fd, POLLIN, 0}};
    if (poll(fds, 3, -1) < 0) continue;
    if (fds[0].revents != 0) break;
    if (fds[1].revents & (POLLNVAL | POLLERR | POLLHUP)) {
      w.signals = -1;
    } else if (fds[1].revents & POLLIN) {
      unsigned char signo;
      while (read(w.signals, &signo, 1) == 1) {
        int none = 0;
        if (!firstSignal.compare_exchange_strong(none, signo)) EndOnSecondSignal(signo);
        PushWake(w.type, signo);
      }
    }
    if (fds[2].revents & (POLLNVAL | POLLERR | POLLHUP)) {
      w.fd = -1;  // never spin on a broken descriptor
    } else if (fds[2].revents & POLLIN) {
      PushWake(w.type, 0);
      SDL_SemWait(w.ack);
    }
  }
  SDL_SemPost(w.ended);
}

// Watches the descriptor (-1: none) and the ending signals. The previous watcher has ended
// when this returns, so the descriptor it watched may be closed.
void Watch(int fd) {
  StopWatcher();
  if (sh.ended || sh.wakeEvent == 0 || pipe2(sh.stopPipe, O_CLOEXEC) != 0) return;
  sh.ack = SDL_CreateSemaphore(0);
  sh.watcherEnded = SDL_CreateSemaphore(0);
  watcherParked = false;
  sh.watcher = std::thread(WatchLoop, WatchList{fd, sh.stopPipe[0], signalPipe[0], sh.wakeEvent,
                                                sh.ack, sh.watcherEnded});
}

void OnSignal(int signo) {
  int saved = errno;
  unsigned char number = static_cast<unsigned char>(signo);
  if (write(signalPipe[1], &number, 1) < 0) {
    // A full pipe already holds an ending signal.
  }
  errno = saved;
}

// Catches the ending signals, except one the program was started to ignore.
void CatchSignals() {
  if (pipe2(signalPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    signalPipe[0] = signalPipe[1] = -1;
    return;
  }
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(ENDING_SIGNALS); ++i) {
    sigaction(ENDING_SIGNALS[i], nullptr, &previousActions[i]);
    if (previousActions[i].sa_handler != SIG_IGN) sigaction(ENDING_SIGNALS[i], &action, nullptr);
  }
}

void ReleaseSignals() {
  if (signalPipe[1] < 0) return;
  for (size_t i = 0; i < std::size(ENDING_SIGNALS); ++i)
    sigaction(ENDING_SIGNALS[i], &previousActions[i], nullptr);
  close(signalPipe[0]);
  close(signalPipe[1]);
  signalPipe[0] = signalPipe[1] = -1;
}

// Ends the host's own threads and gives the ending signals back, once: from here on a
// change of the watched descriptor starts no watcher.
void ReleaseHost() {
  sh.ended = true;
  StopWatcher();  // before the signal pipe it watches is closed
  ReleaseSignals();
}

// Ends the process where it stands, as cleanly as a lost display or an unanswered signal
// allows: one line on standard error, the registrations withdrawn, the threads ended. What
// the program's windows still hold is not given back piece by piece; the process is gone
// with it, and with no static destructor run nothing of it is reported as lost.
[[noreturn]] void EndNow(const std::string& why, int code) {
  std::fprintf(stderr, "tessel: %s\n", why.c_str());
  ReleaseHost();
  // The window manager starts afresh on no host: the registrations are withdrawn and the
  // windows forgotten without a message to any of them.
  InstallHost(nullptr);
  if (sh.audio != 0) SDL_CloseAudioDevice(sh.audio);
  sh.audio = 0;
  std::fflush(nullptr);
  _exit(code);
}

// Xlib lost the connection to the display. Besides the main thread only the watcher talks
// to it, to wake the main thread; it stays where it is and leaves the ending to the main
// thread, which meets the same loss.
void DisplayLost() {
  if (std::this_thread::get_id() != sh.mainThread) {
    watcherParked = true;
    SDL_SemPost(sh.watcherEnded);
    for (;;) pause();
  }
  const char* display = SDL_getenv("DISPLAY");
  EndNow("lost the connection to the display " + QuotedSetting(display != nullptr ? display : "") +
             "; ending",
         1);
}

// Whatever calls exit() while the host runs (Xlib's default handler of another X error)
// still withdraws the registrations and ends the watcher.
void AtExit() {
  if (sh.window == nullptr || sh.ended) return;
  sh.ended = true;
  if (std::this_thread::get_id() != sh.mainThread) {
    if (sh.watcher.joinable() && sh.watcher.get_id() == std::this_thread::get_id())
      sh.watcher.detach();
    return;
  }
  ReleaseHost();
  InstallHost(nullptr);
}

// Opens the audio device once, in the first sound's format. On a machine without audio
// the sound libraries that SDL probes print their complaints; they are kept off stderr, and
// a device that could not be opened is not tried again, so later sounds cost nothing.
bool OpenAudio(const SDL_AudioSpec& want) {
  if (sh.audio != 0) return true;
  if (sh.audioFailed) return false;
  std::FILE* quiet = std::fopen("/dev/null", "w");
  int saved = quiet != nullptr ? dup(STDERR_FILENO) : -1;
  if (saved >= 0) dup2(fileno(quiet), STDERR_FILENO);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
    sh.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &sh.audioSpec, 0);
  if (saved >= 0) {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  if (quiet != nullptr) std::fclose(quiet);
  sh.audioFailed = sh.audio == 0;
  return !sh.audioFailed;
}

// Queues the sound's whole frames in the device's format, converted when the sound has
// another one: reopening the device for it would wait for the audio thread.
bool QueueConverted(const HostSound& sound, SDL_AudioFormat format) {
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(sound.channels), sound.rate,
                        sh.audioSpec.format, sh.audioSpec.channels, sh.audioSpec.freq) < 0)
    return false;
  size_t frame = static_cast<size_t>(sound.channels * sound.bitsPerSample / 8);
  size_t bytes = std::min(sound.bytes, static_cast<size_t>(SDL_MAX_SINT32 / cvt.len_mult));
  bytes -= bytes % frame;
  const void* samples = sound.data;
  std::vector<Uint8> converted;
  if (cvt.needed) {
    const Uint8* from = static_cast<const Uint8*>(sound.data);
    converted.assign(from, from + bytes);
    converted.resize(bytes * static_cast<size_t>(cvt.len_mult));
    cvt.buf = converted.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) return false;
    samples = converted.data();
    bytes = static_cast<size_t>(cvt.len_cvt);
  }
  SDL_ClearQueuedAudio(sh.audio);
  if (bytes == 0 || SDL_QueueAudio(sh.audio, samples, static_cast<Uint32>(bytes)) != 0)
    return false;
  SDL_PauseAudioDevice(sh.audio, 0);
  return true;
}

bool PlaySound(const HostSound* sound) {
  if (sound == nullptr) {
    if (sh.audio != 0) SDL_ClearQueuedAudio(sh.audio);
    return true;
  }
  if (sh.audioFailed || sound->data == nullptr || sound->rate < 1000 || sound->rate > 192000 ||
      (sound->channels != 1 && sound->channels != 2) ||
      (sound->bitsPerSample != 8 && sound->bitsPerSample != 16))
    return false;
  SDL_AudioSpec want{};
  want.freq = sound->rate;
  want.channels = static_cast<Uint8>(sound->channels);
  want.format = sound->bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
  want.samples = 1024;
  return OpenAudio(want) && QueueConverted(*sound, want.format);
}

// The window's icon from the icon's pixels, its mask made transparent.
void SetIcon(HICON icon) {
  GdiObject* image = gdi::LiveObject(icon, gdi::Kind::Icon);
  if (image == nullptr || image->surface.width <= 0 || image->surface.height <= 0) return;
  const Surface& from = image->surface;
  SDL_Surface* picture =
      SDL_CreateRGBSurfaceWithFormat(0, from.width, from.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (picture == nullptr) return;
  for (int y = 0; y < from.height; ++y) {
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
    for (int x = 0; x < from.width; ++x) {
      size_t i = static_cast<size_t>(y) * from.width + x;
      bool clear = i < image->mask.size() && image->mask[i] != 0;
      row[x] = (from.pixels[i] & 0xFFFFFF) | (clear ? 0u : 0xFF000000u);
    }
  }
  SDL_SetWindowIcon(sh.window, picture);
  SDL_FreeSurface(picture);
}

const Host sdlHost = {"sdl",    ScreenSize, Now,       Poll, Wait,    Present, Raise,
                      SetTitle, Watch,      PlaySound, true, nullptr, SetIcon};

// A desktop session names its display; without one, probing the drivers only prints noise.
bool HasDisplayEnvironment() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = SDL_getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

// Without a display SDL falls back to drivers that show nothing; a game nobody can see
// must not run unless those drivers were asked for by name.
bool IsRealDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  std::string name = driver;
  if (name != "offscreen" && name != "dummy") return true;
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  return requested != nullptr && name == requested;
}

// SDL asks the session's message bus for input methods and for keeping the screensaver
// away. Without a bus named in the environment or at $XDG_RUNTIME_DIR/bus, libdbus would
// try to start one for the display (a fork and a search of PATH for dbus-launch), and a
// bus started that way offers neither service. An address of a kind libdbus does not know
// ("disabled:") makes that request fail
// at once, as it would after the failed start; children inherit it.
void KeepOffUnnamedBus() {
  if (SDL_getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return;
  const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime != '\0') {
    std::string socket = std::string(runtime) + "/bus";
    if (access(socket.c_str(), F_OK) == 0) return;
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

// Opening the display's input method reads the locale's Compose table, some thousand lines
// (a quarter of the start's processor time). libX11 keeps it compiled in a cache folder
// when it has one of the user's own: XCOMPOSECACHE, the system's, or ~/.compose-cache.
// Without any of them the program offers it a private one under the user's cache folder,
// so that only the first start reads the table. The table, and so typing, stays the same.
// libX11 writes no cache for root, and a cache folder only makes it compile the table for
// nothing, so root is offered none.
void OfferComposeCache() {
  if (SDL_getenv("XCOMPOSECACHE") != nullptr || geteuid() == 0) return;
  const char* home = SDL_getenv("HOME");
  if (home == nullptr || *home != '/') return;
  std::string own = std::string(home) + "/.compose-cache";
  if (access(own.c_str(), F_OK) == 0) return;
  const char* cache = SDL_getenv("XDG_CACHE_HOME");
  std::string folder =
      cache != nullptr && *cache == '/' ? std::string(cache) : std::string(home) + "/.cache";
  mkdir(folder.c_str(), 0700);
  folder += "/tessel";
  mkdir(folder.c_str(), 0700);
  folder += "/compose";
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return;
  setenv("XCOMPOSECACHE", folder.c_str(), 0);
}

}  // namespace

SdlStart StartSdlHost(const SdlSettings& settings, std::string* error) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Closing the window is a close request, which may ask first; only the desktop's logout
  // comes as SDL_QUIT.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // The window surface in memory, never one kept by a GL renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  const char* report = SDL_getenv("TESSEL_REPORT_FIRST_FRAME");
  sh.reportFirstFrame = report != nullptr && *report != '\0';
  ReportStartStep("main");
  if (!HasDisplayEnvironment()) {
    *error = NoDisplayMessage(nullptr, nullptr, nullptr, "");
    return SdlStart::NoDisplay;
  }
  KeepOffUnnamedBus();
  OfferComposeCache();
  bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
  if (started) ReportStartStep("video");
  if (!started || !IsRealDisplay()) {
    *error = NoDisplayMessage(
        SDL_getenv("DISPLAY"), SDL_getenv("WAYLAND_DISPLAY"), SDL_getenv("SDL_VIDEODRIVER"),
        started ? "only drivers without a screen are available" : SDL_GetError());
    if (started) SDL_Quit();
    return SdlStart::NoDisplay;
  }
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
  ScaleChoice choice =
      ChooseScale(usable.w, usable.h, settings.width, settings.height, settings.scale);
  if (!choice.note.empty()) std::fprintf(stderr, "tessel: %s\n", choice.note.c_str());
  int windowWidth = choice.windowWidth, windowHeight = choice.windowHeight;
  bool whole = windowWidth == settings.width * choice.scale &&
               windowHeight == settings.height * choice.scale;
  sh.scale = whole ? choice.scale : 0;
  sh.width = settings.width;
  sh.height = settings.height;
  sh.picture = PlacePicture(windowWidth, windowHeight, settings.width, settings.height);
  sh.start = std::chrono::steady_clock::now();
  // Hidden until the first frame, so that a second start that only raises the first
  // never flashes a window.
  sh.window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                               windowHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (sh.window == nullptr || SDL_GetWindowSurface(sh.window) == nullptr) {
    *error = "cannot make a " + std::to_string(windowWidth) + "\u00d7" +
             std::to_string(windowHeight) + " window (scale " + std::to_string(choice.scale) +
             "): " + SDL_GetError();
    StopSdlHost();
    return SdlStart::NoWindow;
  }
  // Small enough for both orientations' smallest screens in their own orientation, large
  // enough that a smaller screen never has to be shrunk far.
  // Never larger than the window itself, which fits the display.
  SDL_SetWindowMinimumSize(sh.window, std::min(MIN_WINDOW_SIDE, windowWidth),
                           std::min(MIN_WINDOW_SIDE, windowHeight));
  sh.wakeEvent = SDL_RegisterEvents(1);
  if (sh.wakeEvent == static_cast<Uint32>(-1)) sh.wakeEvent = 0;
  SDL_StartTextInput();
  sh.mainThread = std::this_thread::get_id();
  static bool atExit = std::atexit(AtExit) == 0;
  (void)atExit;
  X11WatchWindow(sh.window, DisplayLost);
  CatchSignals();
  Watch(-1);
  InstallHost(&sdlHost);
  ReportStartStep("window");
  return SdlStart::Started;
}

void StopSdlHost() {
  ReleaseHost();
  InstallHost(nullptr);
  X11Forget();
  if (sh.audio != 0) SDL_CloseAudioDevice(sh.audio);
  if (sh.window != nullptr) SDL_DestroyWindow(sh.window);
  SDL_Quit();
  sh = SdlHost{};
  firstSignal = 0;
}
