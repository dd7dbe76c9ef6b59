// The start of another program with posix_spawn: no shell, no PATH search, input from
// /dev/null, no descriptor but the standard ones, signals at their default action.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include "platform/process/internal.h"

extern char** environ;

namespace {

// Signals the child starts with at their default action: an ignored signal would stay
// ignored across the program's start.
void DefaultSignals(posix_spawnattr_t* attr) {
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  sigdelset(&all, SIGKILL);
  sigdelset(&all, SIGSTOP);
  posix_spawnattr_setsigmask(attr, &none);
  posix_spawnattr_setsigdefault(attr, &all);
  posix_spawnattr_setflags(attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

}  // namespace

namespace proc {

bool Spawn(const std::string& path, const char* name, const std::string& argument, pid_t* pid) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  if (posix_spawnattr_init(&attr) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return false;
  }
  bool ready =
      posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0 &&
      posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1) == 0;
  DefaultSignals(&attr);
  std::string program = name;
  char* argv[] = {program.data(), nullptr, nullptr};
  std::string arg = argument;
  if (!arg.empty()) argv[1] = arg.data();
  // posix_spawn, not posix_spawnp: the path is absolute and no PATH is searched.
  bool started = ready && posix_spawn(pid, path.c_str(), &actions, &attr, argv, environ) == 0;
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return started;
}

}  // namespace proc
