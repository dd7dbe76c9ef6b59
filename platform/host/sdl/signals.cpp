// The SDL host's ending signals: Ctrl+C, kill and a hangup end the session, which the
// program leaves as it leaves after a close. The handler only writes the signal's number to
// a pipe; the watcher (watcher.cpp) reads it and wakes the wait. A second signal ends the
// process at once.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <iterator>

#include "platform/host.h"
#include "platform/host/sdl/state.h"

namespace sdl {

namespace {

// The ending signals, caught as a byte with the signal's number written to signalPipe:
// Ctrl+C, kill, and the hangup of the terminal or session the program was started from.
constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
int signalPipe[2] = {-1, -1};
struct sigaction previousActions[std::size(ENDING_SIGNALS)];
// The first ending signal the watcher took; 0 before.
std::atomic<int> firstSignal{0};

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

void OnSignal(int signo) {
  int saved = errno;
  unsigned char number = static_cast<unsigned char>(signo);
  if (write(signalPipe[1], &number, 1) < 0) {
    // A full pipe already holds an ending signal.
  }
  errno = saved;
}

}  // namespace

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
  firstSignal = 0;
  if (signalPipe[1] < 0) return;
  for (size_t i = 0; i < std::size(ENDING_SIGNALS); ++i)
    sigaction(ENDING_SIGNALS[i], &previousActions[i], nullptr);
  close(signalPipe[0]);
  close(signalPipe[1]);
  signalPipe[0] = signalPipe[1] = -1;
}

int SignalDescriptor() {
  return signalPipe[0];
}

void TakeSignal(int signo) {
  int none = 0;
  if (!firstSignal.compare_exchange_strong(none, signo)) EndOnSecondSignal(signo);
}

}  // namespace sdl
