// Starting other programs: the handheld's program names, the lookup of our programs beside
// the running one or in the install folder, and the start itself (spawn.cpp: posix_spawn,
// no shell, no PATH search). A start is never waited for: a detached thread waits for the
// child, so no zombie stays, without a SIGCHLD handler that would take the exit status of
// children other code waits for.
#include "platform/process.h"

#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/host.h"
#include "platform/process/internal.h"
#include "platform/utf.h"

namespace {

// The handheld's programs that have one of ours, the handheld's name in lower case.
struct ProgramName {
  const char16_t* handheld;
  const char* ours;
};
constexpr ProgramName PROGRAM_NAMES[] = {
    {u"peghelp.exe", "tessel-help"},  // the help viewer
};

// Longer command lines are refused; a help file name is far shorter.
constexpr size_t MAX_COMMAND_LINE = 1024;
constexpr size_t MAX_NAME = 255;

std::vector<pid_t> unreaped;  // children whose reaper thread could not be started

char16_t Lower(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
}

bool SameName(LPCWSTR given, const char16_t* lower) {
  size_t i = 0;
  for (; lower[i] != 0; ++i)
    if (given[i] == 0 || Lower(given[i]) != lower[i]) return false;
  return given[i] == 0;
}

// The length of a terminated string, or limit + 1 when it is longer than limit.
size_t BoundedLength(LPCWSTR s, size_t limit) {
  size_t n = 0;
  while (n <= limit && s[n] != 0) ++n;
  return n;
}

std::string ProgramFolder() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  std::string p(path, static_cast<size_t>(n));
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? std::string() : p.substr(0, slash == 0 ? 1 : slash);
}

bool PlainName(std::string_view name) {
  if (name.empty() || name.size() > MAX_NAME || name[0] == '.') return false;
  for (char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

void* WaitForChild(void* arg) {
  pid_t child = static_cast<pid_t>(reinterpret_cast<intptr_t>(arg));
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  return nullptr;
}

// Children left to a later call when no thread could wait for them.
void ReapFinished() {
  std::erase_if(unreaped, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

void Reap(pid_t child) {
  pthread_attr_t attr;
  pthread_t thread;
  bool started = pthread_attr_init(&attr) == 0 &&
                 pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED) == 0 &&
                 pthread_create(&thread, &attr, WaitForChild,
                                reinterpret_cast<void*>(static_cast<intptr_t>(child))) == 0;
  pthread_attr_destroy(&attr);
  if (!started) unreaped.push_back(child);
}

}  // namespace

namespace proc {

std::vector<std::string> ProgramFolders() {
  std::vector<std::string> folders;
  std::string own = ProgramFolder();
  if (!own.empty()) folders.push_back(own);
  folders.push_back(InstallFolder());
  return folders;
}

bool FindInFolders(std::string_view name, const std::vector<std::string>& folders,
                   std::string* path) {
  if (!PlainName(name)) return false;
  for (const std::string& folder : folders) {
    if (folder.empty() || folder[0] != '/') continue;
    std::string candidate = folder + (folder.back() == '/' ? "" : "/") + std::string(name);
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      *path = candidate;
      return true;
    }
  }
  return false;
}

std::u16string CommandLineFile(LPCWSTR commandLine) {
  std::u16string name = commandLine != nullptr ? commandLine : u"";
  size_t first = name.find_first_not_of(u' ');
  size_t last = name.find_last_not_of(u' ');
  name = first == std::u16string::npos ? std::u16string() : name.substr(first, last - first + 1);
  if (name.size() >= 2 && name.front() == u'"' && name.back() == u'"')
    name = name.substr(1, name.size() - 2);
  return name;
}

const char* MappedProgram(LPCWSTR application) {
  if (application == nullptr || BoundedLength(application, MAX_NAME) > MAX_NAME) return nullptr;
  for (const ProgramName& p : PROGRAM_NAMES)
    if (SameName(application, p.handheld)) return p.ours;
  return nullptr;
}

bool StartProgram(const char* program, const std::string& argument,
                  const std::vector<std::string>& folders, pid_t* pid) {
  ReapFinished();
  std::string path;
  if (!FindInFolders(program, folders, &path) || access(path.c_str(), X_OK) != 0) return false;
  if (!Spawn(path, program, argument, pid)) return false;
  Reap(*pid);
  return true;
}

}  // namespace proc

BOOL CreateProcess(LPCWSTR application, LPWSTR commandLine, void*, void*, BOOL, DWORD, void*,
                   LPCWSTR, void*, PROCESS_INFORMATION* info) {
  if (info != nullptr) *info = PROCESS_INFORMATION{};
  const char* program = proc::MappedProgram(application);
  LPCWSTR line = commandLine != nullptr ? commandLine : u"";
  size_t length = BoundedLength(line, MAX_COMMAND_LINE);
  if (program == nullptr || length > MAX_COMMAND_LINE) return FALSE;
  const Host& host = CurrentHost();
  if (host.startProcess != nullptr) return host.startProcess(application, line) ? TRUE : FALSE;
  pid_t pid = 0;
  if (!proc::StartProgram(program, Utf16ToUtf8(std::u16string_view(line, length)),
                          proc::ProgramFolders(), &pid))
    return FALSE;
  if (info != nullptr) info->dwProcessId = static_cast<DWORD>(pid);
  return TRUE;
}
