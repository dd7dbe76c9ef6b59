// A stand-in for the help viewer in the tests of real program starts: writes what it was
// given into the FIFO that HELP_PROBE_FIFO names, then ends. One line each: the
// arguments after the program name, whether standard input is /dev/null, and the open
// descriptors.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool InputIsNull() {
  struct stat in, null;
  return fstat(STDIN_FILENO, &in) == 0 && stat("/dev/null", &null) == 0 && S_ISCHR(in.st_mode) &&
         in.st_rdev == null.st_rdev;
}

std::string OpenDescriptors() {
  std::vector<int> fds;
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return "?";
  while (dirent* e = readdir(dir))
    if (e->d_name[0] != '.' && std::atoi(e->d_name) != dirfd(dir))
      fds.push_back(std::atoi(e->d_name));
  closedir(dir);
  std::sort(fds.begin(), fds.end());
  std::string text;
  for (int fd : fds) text += (text.empty() ? "" : ",") + std::to_string(fd);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const char* fifo = std::getenv("HELP_PROBE_FIFO");
  if (fifo == nullptr) return 2;
  std::string report = "args=";
  for (int i = 1; i < argc; ++i) report += std::string(i > 1 ? "|" : "") + argv[i];
  report += "\nstdin=" + std::string(InputIsNull() ? "null" : "other");
  report += "\nfds=" + OpenDescriptors() + "\n";
  int out = open(fifo, O_WRONLY | O_CLOEXEC);
  if (out < 0) return 3;
  bool written = write(out, report.data(), report.size()) == static_cast<ssize_t>(report.size());
  close(out);
  return written ? 0 : 4;
}
