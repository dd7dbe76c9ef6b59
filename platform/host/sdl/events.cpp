// The SDL host's input: SDL's events turned into host events (the mouse as the stylus through
// the picture's scale, the keyboard, the window's focus, size and close, the desktop's
// logout, the watcher's wakes and signals), the clock, and the wait for the next event that
// sleeps until the next timer is due.
#include <SDL.h>

#include <chrono>
#include <string>

#include "platform/host/sdl/state.h"
#include "platform/host/sdl/x11.h"
#include "platform/screen.h"
#include "platform/utf.h"
#include "platform/window.h"

namespace sdl {

namespace {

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

void Pointer(HostEventKind kind, int wx, int wy) {
  HostEvent e = Event(kind);
  if (PointerOnScreen(sh.picture, kind, wx, wy, &sh.buttonDown, &e.x, &e.y))
    sh.pending.push_back(e);
}

// The desktop resized the window: the screen becomes the supported one that fits it best
// (FitScreen at a pixel ratio of 1), shown as the largest picture that fits. A window that already
// shows the screen whole at a whole factor, as at the start, keeps it.
void Resized(int windowWidth, int windowHeight) {
  bool kept =
      sh.scale > 0 && windowWidth == sh.width * sh.scale && windowHeight == sh.height * sh.scale;
  ScreenFit fit =
      kept ? ScreenFit{sh.width, sh.height, sh.scale} : FitScreen(windowWidth, windowHeight, 1);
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
        k.ch = e.type == SDL_KEYDOWN ? KeyPressChar(vk) : 0;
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

bool TakePending(HostEvent* event) {
  if (sh.pending.empty()) return false;
  *event = sh.pending.front();
  sh.pending.pop_front();
  return true;
}

}  // namespace

DWORD Now() {
  auto elapsed = std::chrono::steady_clock::now() - sh.start;
  return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void ScreenSize(int* width, int* height) {
  *width = sh.width;
  *height = sh.height;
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

}  // namespace sdl
