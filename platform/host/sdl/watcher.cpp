// The SDL host's watcher: a thread that wakes the wait with an SDL event when the descriptor
// the window manager watches is readable (another instance's request) and when an ending
// signal came (signals.cpp), so that the main thread sleeps in SDL's wait alone.
#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/host/sdl/state.h"

namespace sdl {

namespace {

// Set by a watcher that met the lost display: it stays where it is and cannot be joined.
std::atomic<bool> watcherParked{false};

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
        TakeSignal(signo);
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

}  // namespace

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

void Watch(int fd) {
  StopWatcher();
  if (sh.ended || sh.wakeEvent == 0 || pipe2(sh.stopPipe, O_CLOEXEC) != 0) return;
  sh.ack = SDL_CreateSemaphore(0);
  sh.watcherEnded = SDL_CreateSemaphore(0);
  watcherParked = false;
  sh.watcher = std::thread(WatchLoop, WatchList{fd, sh.stopPipe[0], SignalDescriptor(),
                                                sh.wakeEvent, sh.ack, sh.watcherEnded});
}

void Acknowledge() {
  if (sh.wakeOutstanding && sh.ack != nullptr) SDL_SemPost(sh.ack);
  sh.wakeOutstanding = false;
}

void ParkWatcher() {
  watcherParked = true;
  SDL_SemPost(sh.watcherEnded);
  for (;;) pause();
}

}  // namespace sdl
