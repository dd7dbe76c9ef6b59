/*
 * Runs a program as a child process and collects its standard output, plus standard error either
 * mixed in or in a separate pipe. RunChild polls the open pipes every few milliseconds, appends
 * what arrives, calls the optional idle hook, and checks with a non-blocking wait whether the
 * child has ended. Past the deadline it kills and reaps the child. Drain does the reading both in
 * that loop and in the read-out after exit.
 */
#include "tests/support/child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace {

// Poll timeout and idle sleep in milliseconds; it bounds how late exit, the deadline and each idle
// call are noticed.
constexpr int POLL_MS = 5;

}  // namespace

std::string ReadLine(int fd) {
  std::string line;
  char c;
  while (true) {
    pollfd p{fd, POLLIN, 0};
    // A read error, end of file or a minute of silence ends the line early with what was read so
    // far; a newline ends it and is dropped.
    if (poll(&p, 1, 60000) <= 0 || read(fd, &c, 1) != 1 || c == '\n') return line;
    line += c;
  }
}

namespace {

// Reads what is there from an open pipe into text; false once it is closed.
bool Drain(int fd, std::string* text) {
  char buffer[4096];
  ssize_t n = read(fd, buffer, sizeof buffer);
  if (n <= 0) return false;
  text->append(buffer, static_cast<size_t>(n));
  return true;
}

}  // namespace

ChildResult RunChild(const std::string& program, const std::vector<std::string>& args, int seconds,
                     void (*idle)(), std::string* errors) {
  ChildResult result;
  int out[2], err[2] = {-1, -1};
  if (pipe2(out, O_CLOEXEC) != 0) return result;
  if (errors != nullptr && pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // dup2 in the child clears close-on-exec on descriptors 1 and 2, so only those copies of the
  // pipes survive the exec.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errors != nullptr ? err[1] : out[1], 2);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write ends must be closed, or its reads would never see end of file.
  close(out[1]);
  if (errors != nullptr) close(err[1]);
  auto closeReads = [&] {
    close(out[0]);
    if (errors != nullptr) close(err[0]);
  };
  if (spawned != 0) {
    closeReads();
    result.output = "cannot start " + program;
    return result;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  bool outOpen = true, errOpen = errors != nullptr;
  int status = 0;
  bool exited = false;
  while (!exited) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      result.output += "\n[killed: no end after " + std::to_string(seconds) + " s]";
      closeReads();
      return result;
    }
    if (outOpen || errOpen) {
      pollfd p[2] = {{outOpen ? out[0] : -1, POLLIN, 0}, {errOpen ? err[0] : -1, POLLIN, 0}};
      if (poll(p, 2, POLL_MS) > 0) {
        if (p[0].revents != 0) outOpen = Drain(out[0], &result.output);
        if (p[1].revents != 0) errOpen = Drain(err[0], errors);
      }
    } else {
      usleep(POLL_MS * 1000);
    }
    if (idle != nullptr) idle();
    exited = waitpid(pid, &status, WNOHANG) == pid;
  }
  while (Drain(out[0], &result.output)) {
  }
  if (errors != nullptr)
    while (Drain(err[0], errors)) {
    }
  closeReads();
  // Only a normal exit sets status; death by a signal or the deadline leaves -1.
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}
