// The registry's file on the disk: where it lives, how it is read, and how a save replaces
// it so that a kill or a power loss at any moment leaves the old or the new file whole.
//
// A save holds an exclusive flock on "<file>.lock" while it writes "<file>.tmp-<pid>-<n>"
// (O_EXCL, 0600), fsyncs it, renames it over the file and fsyncs the folder. Temporary files
// found under the lock are leftovers of a save that was killed, and are removed. A damaged
// file is kept as "<file>.damaged-YYYYMMDD-HHMMSS" (with "-2", "-3"… when that exists) by a
// hard link made under the lock just before the new file replaces it, and only when it is
// still the very file that was read.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/registry/internal.h"

namespace reg {
namespace {

constexpr int MAX_NAME_TRIES = 100;  // names tried for a temporary or kept file

void (*saveHook)(SaveStep) = nullptr;
unsigned tempCounter = 0;

void Reached(SaveStep step) {
  if (saveHook != nullptr) saveHook(step);
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes the folder with its missing parents, each 0700; false when it is no folder then.
bool MakeFolders(const std::string& folder) {
  struct stat st;
  if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  for (size_t at = 1; at < folder.size(); ++at) {
    if (folder[at] != '/') continue;
    std::string part = folder.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The whole file, or at least MAX_FILE_BYTES + 1 bytes of a longer one; false on an error.
bool ReadAll(int fd, size_t expected, std::string* bytes) {
  bytes->resize(std::min(expected, MAX_FILE_BYTES) + 1);
  size_t got = 0;
  for (;;) {
    if (got == bytes->size()) {
      if (got > MAX_FILE_BYTES) break;
      bytes->resize(std::min(2 * got, MAX_FILE_BYTES + 1));
    }
    ssize_t n = read(fd, bytes->data() + got, bytes->size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes->resize(got);
  return true;
}

FileState ReadOpenFile(int fd, StoreFile* file, Store* store) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return FileState::UNREADABLE;
  file->device = st.st_dev;
  file->inode = st.st_ino;
  if (static_cast<uintmax_t>(st.st_size) > MAX_FILE_BYTES) return FileState::DAMAGED;
  std::string bytes;
  if (!ReadAll(fd, static_cast<size_t>(st.st_size), &bytes)) return FileState::UNREADABLE;
  return ParseRegistryText(bytes.data(), bytes.size(), store) ? FileState::GOOD
                                                              : FileState::DAMAGED;
}

bool WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Removes temporary files of saves that were killed; only called under the lock, when no
// save is writing one.
void RemoveLeftovers(const std::string& path) {
  DIR* dir = opendir(FolderOf(path).c_str());
  if (dir == nullptr) return;
  std::string prefix = NameOf(TempPrefix(path));
  while (dirent* entry = readdir(dir)) {
    if (std::string_view(entry->d_name).starts_with(prefix)) unlinkat(dirfd(dir), entry->d_name, 0);
  }
  closedir(dir);
}

std::string TimeStamp() {
  time_t now = time(nullptr);
  struct tm local;
  char text[32] = "unknown";
  if (localtime_r(&now, &local) != nullptr) strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Keeps the damaged file that was read under a name of its own that no file has yet, unless
// it has been replaced or removed since.
bool KeepDamaged(const StoreFile& file) {
  struct stat st;
  if (stat(file.path.c_str(), &st) != 0) return errno == ENOENT;
  if (st.st_dev != file.device || st.st_ino != file.inode) return true;
  std::string name = DamagedPrefix(file.path) + TimeStamp();
  for (int n = 1; n <= MAX_NAME_TRIES; ++n) {
    std::string kept = n == 1 ? name : name + "-" + std::to_string(n);
    if (link(file.path.c_str(), kept.c_str()) != 0) {
      if (errno == EEXIST) continue;
      // A file system without hard links: move it, never over another file.
      if (!MoveToFreeName(file.path, kept)) {
        if (errno == EEXIST) continue;
        return false;
      }
    }
    Reached(SaveStep::KEPT);
    return true;
  }
  return false;
}

// A new temporary file beside the file, empty and 0600; -1 when none can be made.
int CreateTemp(const std::string& path, std::string* temp) {
  for (int n = 0; n < MAX_NAME_TRIES; ++n) {
    *temp = TempPrefix(path) + std::to_string(getpid()) + "-" + std::to_string(tempCounter++);
    int fd = open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      fchmod(fd, 0600);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Writes the text to the temporary file and puts it on the disk.
bool WriteTemp(int fd, const std::string& text) {
  size_t half = text.size() / 2;
  if (!WriteAll(fd, text.data(), half)) return false;
  Reached(SaveStep::HALF_WRITTEN);
  if (!WriteAll(fd, text.data() + half, text.size() - half)) return false;
  Reached(SaveStep::WRITTEN);
  if (fsync(fd) != 0) return false;
  Reached(SaveStep::SYNCED);
  return true;
}

// Puts the folder's entries on the disk. Some file systems cannot; the rename is done then
// and the file whole either way.
void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

LONG ReplaceLocked(const StoreFile& file, const std::string& text) {
  RemoveLeftovers(file.path);
  if (file.state == FileState::DAMAGED && !KeepDamaged(file)) return ERROR_ACCESS_DENIED;
  std::string temp;
  int fd = CreateTemp(file.path, &temp);
  if (fd < 0) return ERROR_ACCESS_DENIED;
  Reached(SaveStep::TEMP_OPENED);
  bool written = WriteTemp(fd, text);
  written = close(fd) == 0 && written;
  if (!written || rename(temp.c_str(), file.path.c_str()) != 0) {
    unlink(temp.c_str());
    return ERROR_ACCESS_DENIED;
  }
  Reached(SaveStep::RENAMED);
  SyncFolder(FolderOf(file.path));
  Reached(SaveStep::FOLDER_SYNCED);
  return ERROR_SUCCESS;
}

}  // namespace

std::string RegistryPathFrom(const char* tessel, const char* xdgConfigHome, const char* home) {
  if (tessel != nullptr) return tessel;  // set but empty: no file at all
  if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/')
    return std::string(xdgConfigHome) + "/tessel/registry";
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/tessel/registry";
  return {};
}

void LoadRegistryFile(StoreFile* file, Store* store) {
  ClearStore(store);
  if (file->path.empty()) {
    file->state = FileState::NO_PATH;
    return;
  }
  int fd = open(file->path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    file->state = errno == ENOENT ? FileState::MISSING : FileState::UNREADABLE;
    return;
  }
  file->state = ReadOpenFile(fd, file, store);
  close(fd);
}

LONG SaveRegistryFile(StoreFile* file, const std::string& text) {
  if (file->state == FileState::NO_PATH || file->state == FileState::UNREADABLE)
    return ERROR_ACCESS_DENIED;
  if (NameOf(file->path).empty() || !MakeFolders(FolderOf(file->path))) return ERROR_ACCESS_DENIED;
  int lock = open(LockPath(file->path).c_str(),
                  O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
  if (lock < 0) return ERROR_ACCESS_DENIED;
  int locked;
  while ((locked = flock(lock, LOCK_EX)) != 0 && errno == EINTR) {
  }
  LONG result = ERROR_ACCESS_DENIED;
  if (locked == 0) {
    Reached(SaveStep::LOCKED);
    result = ReplaceLocked(*file, text);
  }
  close(lock);  // and with it the lock
  if (result == ERROR_SUCCESS) file->state = FileState::GOOD;
  return result;
}

void SetRegistrySaveHook(void (*hook)(SaveStep step)) {
  saveHook = hook;
}

std::string DamagedPrefix(const std::string& path) {
  return path + ".damaged-";
}

std::string LockPath(const std::string& path) {
  return path + ".lock";
}

std::string TempPrefix(const std::string& path) {
  return path + ".tmp-";
}

}  // namespace reg
