// Other instances: how the top-level windows of one process are found by the other
// processes of the same user. Each process with top-level windows keeps a file naming them
// in the user's private runtime folder and listens on a Unix socket there, so that
// FindWindow in another process finds them and SetForegroundWindow can ask for one to be
// raised. A registration whose process is gone is removed by whoever meets it.
//
// A lookup that finds nothing holds the folder's lock until this process has registered
// its windows: of two programs started at the same moment, the second looks only after the
// first has registered, and finds it.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/window/internal.h"

namespace {

using namespace wm;

constexpr const char* FILE_MAGIC = "tessel-windows 1";
constexpr size_t MAX_FILE_BYTES = 64 * 1024;
constexpr size_t MAX_PENDING = 16;  // connections waiting for their request line
constexpr size_t MAX_REQUEST = 64;
constexpr long LOCK_STEP_MS = 5;      // how often a lookup tries the lock another start holds
constexpr long LOCK_WAIT_MS = 30000;  // how long it waits in all before it looks anyway

struct Entry {
  unsigned long long id;
  std::u16string cls, title;
};

struct Proxy {
  pid_t pid;
  unsigned long long id;
  std::u16string title;
};

struct Pending {
  int fd;
  std::string line;
};

struct Instances {
  bool resolved = false;
  std::string dir;   // empty: windows are not shared
  int dirFd = -1;    // the folder, open: its files are named relative to it
  pid_t owner = 0;   // the process whose files these are (a forked child does not own them)
  pid_t locker = 0;  // the process that took the folder's lock through dirFd, 0 when none
  int listenFd = -1;
  int readyFd = -1;      // an epoll set of the listening socket and the pending connections
  bool watched = false;  // the host watches readyFd
  bool filed = false;
  bool listenReported = false;
  std::vector<Pending> pending;
  std::unordered_map<HWND, Proxy> proxies;
};

Instances inst;

// A descriptor of the folder of its own, open while this process is registered there, so
// that a thread other than the one that runs the window manager can withdraw the
// registration (WithdrawRegistrationNow) whatever that one does with inst meanwhile.
// Whoever takes it from here closes it.
std::atomic<int> withdrawFolder{-1};

void ForgetWithdrawFolder() {
  int fd = withdrawFolder.exchange(-1);
  if (fd >= 0) close(fd);
}

std::string Name(pid_t pid, const char* suffix) {
  return std::to_string(static_cast<long long>(pid)) + suffix;
}

// The folder chosen by the environment, empty when windows are not shared.
std::string ChosenFolder() {
  const char* chosen = std::getenv("TESSEL_RUNTIME_DIR");
  if (chosen != nullptr && *chosen != '\0') return chosen;
  if (!CurrentHost().sharesWindows) return "";
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/tessel";
  return "/tmp/tessel-" + std::to_string(static_cast<unsigned long>(getuid()));
}

// Opens the folder, made when missing. It must be ours alone: a directory, not a link,
// owned by this user, mode 0700. When it is not, standard error says why in one line.
bool Resolve() {
  if (inst.resolved) return inst.dirFd >= 0;
  inst.resolved = true;
  std::string dir = ChosenFolder();
  if (dir.empty()) return false;
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    std::fprintf(stderr,
                 "tessel: cannot create the runtime folder %s: %s; other running instances "
                 "will not be found\n",
                 dir.c_str(), std::strerror(errno));
    return false;
  }
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
      (st.st_mode & 077) != 0) {
    if (fd >= 0) close(fd);
    std::fprintf(stderr,
                 "tessel: %s is not a private folder (a directory of yours with mode 0700); "
                 "other running instances will not be found\n",
                 dir.c_str());
    return false;
  }
  inst.dir = dir;
  inst.dirFd = fd;
  return true;
}

// Takes the folder's lock. Another start holds it only from its own lookup until its window
// is registered; should that take unreasonably long, the lookup goes ahead without it.
void Lock() {
  if (inst.locker == getpid()) return;
  for (long waited = 0;; waited += LOCK_STEP_MS) {
    if (flock(inst.dirFd, LOCK_EX | LOCK_NB) == 0) {
      inst.locker = getpid();
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) return;  // a folder that cannot be locked
    if (waited >= LOCK_WAIT_MS) {
      std::fprintf(stderr,
                   "tessel: another start in %s has not shown its window after %ld s; "
                   "looking without waiting for it\n",
                   inst.dir.c_str(), LOCK_WAIT_MS / 1000);
      return;
    }
    timespec step{0, LOCK_STEP_MS * 1000000L};
    nanosleep(&step, nullptr);
  }
}

// A forked child shares the parent's open folder, and with it the parent's lock: only the
// process that took it lets it go.
void Unlock() {
  if (inst.locker == getpid()) flock(inst.dirFd, LOCK_UN);
  inst.locker = 0;
}

std::string Hex(const std::u16string& s) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (char16_t c : s)
    for (int shift = 12; shift >= 0; shift -= 4) out += digits[(c >> shift) & 0xF];
  return out.empty() ? "-" : out;
}

bool Unhex(const std::string& text, std::u16string* out) {
  out->clear();
  if (text == "-") return true;
  if (text.size() % 4 != 0) return false;
  for (size_t i = 0; i < text.size(); i += 4) {
    unsigned value = 0;
    for (size_t k = 0; k < 4; ++k) {
      char c = text[i + k];
      int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
      if (d < 0) return false;
      value = value * 16 + static_cast<unsigned>(d);
    }
    out->push_back(static_cast<char16_t>(value));
  }
  return true;
}

// The address of a process's socket: its path in the folder, or, when that is too long for
// a socket address, the same file reached through this process's descriptor of the folder.
bool SocketAddress(pid_t pid, sockaddr_un* addr) {
  std::string name = Name(pid, ".sock");
  std::string path = inst.dir + "/" + name;
  if (path.size() >= sizeof addr->sun_path)
    path = "/proc/self/fd/" + std::to_string(inst.dirFd) + "/" + name;
  if (path.size() >= sizeof addr->sun_path) return false;
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool AddReady(int fd) {
  epoll_event e{};
  e.events = EPOLLIN;
  e.data.fd = fd;
  return epoll_ctl(inst.readyFd, EPOLL_CTL_ADD, fd, &e) == 0;
}

void CloseConnection(int fd) {
  epoll_ctl(inst.readyFd, EPOLL_CTL_DEL, fd, nullptr);
  close(fd);
}

// Listens on the process's socket. The host watches one descriptor that is ready whenever
// the socket or a connection still sending its request has something to read.
bool Listen() {
  if (inst.listenFd >= 0) return true;
  sockaddr_un addr;
  int error = ENAMETOOLONG;
  int fd = -1;
  if (SocketAddress(getpid(), &addr)) {
    unlinkat(inst.dirFd, Name(getpid(), ".sock").c_str(), 0);
    fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    inst.readyFd = epoll_create1(EPOLL_CLOEXEC);
    error = 0;
    if (fd < 0 || inst.readyFd < 0 ||
        bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 8) != 0 ||
        !AddReady(fd))
      error = errno;
  }
  if (error != 0) {
    if (fd >= 0) close(fd);
    if (inst.readyFd >= 0) close(inst.readyFd);
    inst.readyFd = -1;
    if (!inst.listenReported)
      std::fprintf(stderr,
                   "tessel: cannot listen for other starts in %s: %s; a second start will "
                   "not find this one\n",
                   inst.dir.c_str(), std::strerror(error));
    inst.listenReported = true;
    return false;
  }
  inst.listenFd = fd;
  inst.owner = getpid();
  if (withdrawFolder.load() < 0) {
    int copy = fcntl(inst.dirFd, F_DUPFD_CLOEXEC, 0);
    int none = -1;
    if (copy >= 0 && !withdrawFolder.compare_exchange_strong(none, copy)) close(copy);
  }
  if (CurrentHost().watchDescriptor != nullptr) {
    CurrentHost().watchDescriptor(inst.readyFd);
    inst.watched = true;
  }
  return true;
}

// Stops listening. The host stops watching first: the number of a closed descriptor is
// handed out again by the next open().
void CloseAll() {
  if (inst.watched) CurrentHost().watchDescriptor(-1);
  inst.watched = false;
  for (Pending& p : inst.pending) close(p.fd);
  inst.pending.clear();
  if (inst.listenFd >= 0) close(inst.listenFd);
  if (inst.readyFd >= 0) close(inst.readyFd);
  inst.listenFd = inst.readyFd = -1;
}

// The registration and the socket of the process in the folder. It takes no lock and
// allocates nothing, so that another thread may call it while the windows' thread is busy.
void RemoveFilesAt(int folder, pid_t pid) {
  char name[32];
  for (const char* suffix : {".reg", ".sock"}) {
    std::snprintf(name, sizeof name, "%lld%s", static_cast<long long>(pid), suffix);
    unlinkat(folder, name, 0);
  }
}

void RemoveFiles(pid_t pid) {
  RemoveFilesAt(inst.dirFd, pid);
}

void Withdraw() {
  bool mine = inst.owner == getpid();
  CloseAll();
  if (mine) ForgetWithdrawFolder();
  if (mine && inst.dirFd >= 0) RemoveFiles(getpid());
  inst.filed = false;
}

bool WriteFile(const std::string& text) {
  std::string name = Name(getpid(), ".reg");
  std::string temp = name + ".tmp";
  int fd =
      openat(inst.dirFd, temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ok = close(fd) == 0 && ok;
  if (ok && renameat(inst.dirFd, temp.c_str(), inst.dirFd, name.c_str()) == 0) return true;
  unlinkat(inst.dirFd, temp.c_str(), 0);
  return false;
}

bool ReadFile(const std::string& name, std::string* text) {
  int fd = openat(inst.dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == getuid() &&
            static_cast<size_t>(st.st_size) <= MAX_FILE_BYTES;
  if (ok) {
    text->assign(static_cast<size_t>(st.st_size), '\0');
    ok = read(fd, text->data(), text->size()) == static_cast<ssize_t>(text->size());
  }
  close(fd);
  return ok;
}

std::vector<Entry> Parse(const std::string& text) {
  std::vector<Entry> entries;
  size_t start = 0;
  bool first = true;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (first) {
      if (line != FILE_MAGIC) return {};
      first = false;
      continue;
    }
    size_t a = line.find(' '), b = line.find(' ', a == std::string::npos ? a : a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    Entry e;
    char* stop = nullptr;
    e.id = std::strtoull(line.c_str(), &stop, 10);
    if (stop != line.c_str() + a) continue;
    if (!Unhex(line.substr(a + 1, b - a - 1), &e.cls) || !Unhex(line.substr(b + 1), &e.title))
      continue;
    entries.push_back(e);
  }
  return entries;
}

// The processes other than this one that have registered windows.
std::vector<pid_t> Registered() {
  std::vector<pid_t> pids;
  int fd = openat(inst.dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
  if (dir == nullptr) {
    if (fd >= 0) close(fd);
    return pids;
  }
  while (dirent* d = readdir(dir)) {
    char* stop = nullptr;
    long long pid = std::strtoll(d->d_name, &stop, 10);
    if (stop == d->d_name || std::strcmp(stop, ".reg") != 0 || pid <= 0) continue;
    if (static_cast<pid_t>(pid) != getpid()) pids.push_back(static_cast<pid_t>(pid));
  }
  closedir(dir);
  return pids;
}

// A connection to the process's socket, or -1 when nobody listens there.
int Connect(pid_t pid) {
  sockaddr_un addr;
  if (!SocketAddress(pid, &addr)) return -1;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 || errno == EAGAIN)
    return fd;
  close(fd);
  return -1;
}

bool Gone(pid_t pid) {
  return kill(pid, 0) != 0 && errno == ESRCH;
}

HWND ProxyFor(pid_t pid, const Entry& e) {
  for (auto& entry : inst.proxies)
    if (entry.second.pid == pid && entry.second.id == e.id) {
      entry.second.title = e.title;
      return entry.first;
    }
  HWND handle = NewHandle();
  inst.proxies[handle] = {pid, e.id, e.title};
  return handle;
}

bool Wanted(const Entry& e, LPCWSTR className, LPCWSTR title) {
  // Class atoms mean nothing in another process.
  if (className != nullptr && (IS_INTRESOURCE(className) ||
                               !SameClassName(e.cls, std::u16string(className, Length(className)))))
    return false;
  return title == nullptr || e.title == std::u16string(title, Length(title));
}

void Handle(const std::string& line) {
  const char* prefix = "raise ";
  if (line.compare(0, std::strlen(prefix), prefix) != 0) return;
  char* stop = nullptr;
  unsigned long long id = std::strtoull(line.c_str() + std::strlen(prefix), &stop, 10);
  if (stop == nullptr || *stop != '\0') return;
  HWND hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(id));
  Wnd* w = Find(hwnd);
  if (w != nullptr && !IsChildWindow(w)) SetForegroundWindow(hwnd);
}

// Reads what the peer has sent; true when the connection is finished with.
bool Progress(Pending& p) {
  char buffer[MAX_REQUEST];
  for (;;) {
    ssize_t n = recv(p.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0) return errno != EAGAIN && errno != EINTR;
    if (n == 0) return true;
    p.line.append(buffer, static_cast<size_t>(n));
    size_t newline = p.line.find('\n');
    if (newline != std::string::npos) {
      Handle(p.line.substr(0, newline));
      return true;
    }
    if (p.line.size() > MAX_REQUEST) return true;
  }
}

bool SameUser(int fd) {
  ucred cred;
  socklen_t size = sizeof cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == getuid();
}

}  // namespace

namespace wm {

void InstancesPublish() {
  if (!Resolve()) return;
  std::string text = std::string(FILE_MAGIC) + "\n";
  bool any = false;
  for (HWND h : state->topLevels) {
    Wnd* w = Find(h);
    if (w == nullptr || w->destroying) continue;
    text += std::to_string(static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(h))) + " " +
            Hex(w->cls->name) + " " + Hex(w->title) + "\n";
    any = true;
  }
  if (!any) {
    if (inst.filed) Withdraw();
  } else if (Listen()) {
    // Without a socket other processes would take the registration for a stale one.
    inst.filed = WriteFile(text) || inst.filed;
  }
  // Registered or not, a start waiting for this one may look now.
  Unlock();
}

void InstancesServe() {
  if (inst.listenFd < 0) return;
  // The set holds the listening socket and every pending connection: when none of them
  // is ready, as on nearly every pass of the message loop, there is nothing to do.
  epoll_event ready;
  if (epoll_wait(inst.readyFd, &ready, 1, 0) <= 0) return;
  for (;;) {
    int fd = accept4(inst.listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) break;
    if (!SameUser(fd) || inst.pending.size() >= MAX_PENDING || !AddReady(fd)) {
      close(fd);
      continue;
    }
    inst.pending.push_back({fd, {}});
  }
  // Handling a request may come back here through SetForegroundWindow's messages.
  std::vector<Pending> work;
  work.swap(inst.pending);
  for (Pending& p : work) {
    if (Progress(p))
      CloseConnection(p.fd);
    else
      inst.pending.push_back(std::move(p));
  }
}

void InstancesReset() {
  Withdraw();
  Unlock();
  if (inst.dirFd >= 0) close(inst.dirFd);
  inst = Instances{};
}

HWND InstancesFind(LPCWSTR className, LPCWSTR title) {
  if (!Resolve()) return nullptr;
  // Until this process has registered, whatever it starts after finding nothing must be
  // found by the next lookup: hold the lock from now until then.
  if (!inst.filed) Lock();
  HWND found = nullptr;
  for (pid_t pid : Registered()) {
    if (Gone(pid)) {
      RemoveFiles(pid);
      continue;
    }
    std::string text;
    if (found != nullptr || !ReadFile(Name(pid, ".reg"), &text)) continue;
    for (const Entry& e : Parse(text)) {
      if (!Wanted(e, className, title)) continue;
      int fd = Connect(pid);
      if (fd < 0) {
        // The process is not listening: its registration outlived it.
        RemoveFiles(pid);
        break;
      }
      close(fd);
      found = ProxyFor(pid, e);
      break;
    }
  }
  if (found != nullptr) Unlock();
  return found;
}

bool InstancesRaise(HWND proxy) {
  auto it = inst.proxies.find(proxy);
  if (it == inst.proxies.end() || !Resolve()) return false;
  int fd = Connect(it->second.pid);
  if (fd < 0) return false;
  std::string request = "raise " + std::to_string(it->second.id) + "\n";
  bool sent = send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
              static_cast<ssize_t>(request.size());
  close(fd);
  return sent;
}

bool InstancesIsProxy(HWND hwnd) {
  return hwnd != nullptr && inst.proxies.count(hwnd) != 0;
}

int InstancesWindowText(HWND proxy, LPWSTR buffer, int size) {
  auto it = inst.proxies.find(proxy);
  if (it == inst.proxies.end() || buffer == nullptr || size <= 0) return 0;
  size_t n = std::min(it->second.title.size(), static_cast<size_t>(size) - 1);
  std::copy_n(it->second.title.data(), n, buffer);
  buffer[n] = 0;
  return static_cast<int>(n);
}

}  // namespace wm

void WithdrawRegistrationNow() {
  int fd = withdrawFolder.exchange(-1);
  if (fd < 0) return;
  RemoveFilesAt(fd, getpid());
  close(fd);
}
