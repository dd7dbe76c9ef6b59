// Finding windows by class and title, in this process and in other processes of this
// user through the private runtime folder, whatever the length of its path; raising another
// process's window; stale registrations left by processes that are gone; a folder that
// cannot be used, and why; the host's watch ending before its descriptor is closed.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/host.h"
#include "tests/support/child.h"
#include "tests/window/recorder.h"

extern char** environ;

namespace {

std::vector<std::string> Files(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
  }
  return names;
}

bool Has(const std::vector<std::string>& files, const std::string& name) {
  for (const std::string& f : files)
    if (f == name) return true;
  return false;
}

class InstancesTest : public WindowTest {
 protected:
  void SetUp() override {
    dir = MakeTempFolder("tessel-instances");
    ASSERT_FALSE(dir.empty());
    setenv("TESSEL_RUNTIME_DIR", dir.c_str(), 1);
    WindowTest::SetUp();
  }

  void TearDown() override {
    WindowTest::TearDown();
    unsetenv("TESSEL_RUNTIME_DIR");
    for (const std::string& f : Files(dir)) unlink((dir + "/" + f).c_str());
    rmdir(dir.c_str());
  }

  // Starts the host afresh, so that it looks at the runtime folder again, and makes a
  // visible window of a new class; what the host said on standard error meanwhile.
  static std::string MakeAWindowAfresh(LPCWSTR className, LPCWSTR title = u"") {
    headless::Start(100, 100);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = className;
    RegisterClass(&wc);
    testing::internal::CaptureStderr();
    CreateWindow(className, title, WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    return testing::internal::GetCapturedStderr();
  }

  std::string dir;
};

TEST_F(InstancesTest, FindsTopLevelWindowsOfThisProcessByClassAndTitle) {
  HWND main = Make("main", WS_VISIBLE, 0, 0, 100, 100);
  HWND child = Make("child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, main);
  SetWindowText(main, u"The Tessel");
  SetWindowText(child, u"Inside");
  EXPECT_EQ(FindWindow(u"recorder", u"The Tessel"), main);
  EXPECT_EQ(FindWindow(nullptr, u"The Tessel"), main);
  EXPECT_EQ(FindWindow(RECORDER, nullptr), main);
  EXPECT_EQ(FindWindow(RECORDER, u"The tessel"), nullptr);
  EXPECT_EQ(FindWindow(u"Other", u"The Tessel"), nullptr);
  EXPECT_EQ(FindWindow(nullptr, u"Inside"), nullptr);
  DestroyWindow(main);
  EXPECT_EQ(FindWindow(RECORDER, u"The Tessel"), nullptr);
}

// A probe process shows a window in the folder; this process finds it, reads its title and
// raises it, and finds nothing once it has ended.
void FindAndRaiseAProbe(const std::string& folder) {
  std::string probe = ProgramFolder() + "/window_probe";
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string title = "Probe " + std::to_string(getpid());
  char* args[] = {const_cast<char*>(probe.c_str()), const_cast<char*>("TesselProbe"),
                  const_cast<char*>(title.c_str()), nullptr};
  pid_t pid;
  ASSERT_EQ(posix_spawn(&pid, probe.c_str(), &actions, nullptr, args, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  ASSERT_EQ(ReadLine(out[0]), "ready");

  std::u16string wideTitle(title.begin(), title.end());
  HWND other = FindWindow(u"tesselprobe", wideTitle.c_str());
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(IsWindow(other));
  char16_t text[64];
  EXPECT_EQ(GetWindowText(other, text, 64), static_cast<int>(title.size()));
  EXPECT_EQ(FindWindow(u"TesselProbe", u"Someone else"), nullptr);
  EXPECT_EQ(headless::Raises(), 0);
  EXPECT_TRUE(SetForegroundWindow(other));
  EXPECT_EQ(ReadLine(out[0]), "raised");
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(out[0]);

  EXPECT_EQ(FindWindow(u"TesselProbe", wideTitle.c_str()), nullptr);
  EXPECT_FALSE(SetForegroundWindow(other));
  EXPECT_TRUE(Files(folder).empty());
}

TEST_F(InstancesTest, AnotherProcessWindowIsFoundAndRaised) {
  FindAndRaiseAProbe(dir);
}

// A socket's address holds 107 characters; the folder's path may be longer.
TEST_F(InstancesTest, AnotherProcessWindowIsFoundInAFolderWithALongPath) {
  std::string deep = dir + "/" + std::string(150, 'd');
  ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
  setenv("TESSEL_RUNTIME_DIR", deep.c_str(), 1);
  FindAndRaiseAProbe(deep);
  rmdir(deep.c_str());
}

TEST_F(InstancesTest, RegistrationOfACrashedProcessIsIgnoredAndRemoved) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    MakeAWindowAfresh(u"Crashed", u"Gone");
    _exit(0);  // no clean-up, as after a crash
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  std::string reg = std::to_string(pid) + ".reg";
  ASSERT_TRUE(Has(Files(dir), reg));
  EXPECT_EQ(FindWindow(u"Crashed", u"Gone"), nullptr);
  EXPECT_FALSE(Has(Files(dir), reg));
  EXPECT_FALSE(Has(Files(dir), std::to_string(pid) + ".sock"));
}

TEST_F(InstancesTest, RegistrationOfAProcessThatNoLongerListensIsRemoved) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(ready[0]);
    MakeAWindowAfresh(u"Replaced", u"Old");
    // The same process id now runs another program, which closes the socket.
    if (write(ready[1], "x", 1) != 1) _exit(1);
    execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
    _exit(1);
  }
  close(ready[1]);
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  std::string reg = std::to_string(pid) + ".reg";
  // exec closes the listening socket; wait for that, however slow the machine.
  for (int i = 0; i < 6000 && FindWindow(u"Replaced", u"Old") != nullptr; ++i) usleep(10000);
  EXPECT_EQ(FindWindow(u"Replaced", u"Old"), nullptr);
  EXPECT_FALSE(Has(Files(dir), reg));
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

TEST_F(InstancesTest, AFolderOthersCanReadIsNotUsed) {
  ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
  std::string warning = MakeAWindowAfresh(u"Shared");
  EXPECT_NE(warning.find("not a private folder"), std::string::npos);
  EXPECT_TRUE(Files(dir).empty());
  chmod(dir.c_str(), 0700);
}

struct FolderCase {
  std::string name;   // the folder, in the test's folder
  const char* first;  // what is there before: "", "file", "folder 0755" or "link"
  std::string says;   // in the one line on standard error; %s: the folder's path
};

TEST_F(InstancesTest, AFolderThatCannotBeUsedIsReportedWithItsReason) {
  const FolderCase cases[] = {
      {"missing/runtime", "",
       "cannot create the runtime folder %s: " + std::string(strerror(ENOENT))},
      {"file/runtime", "file",
       "cannot create the runtime folder %s: " + std::string(strerror(ENOTDIR))},
      {std::string(300, 'n'), "",
       "cannot create the runtime folder %s: " + std::string(strerror(ENAMETOOLONG))},
      {"file", "file", "%s is not a private folder"},
      {"shared", "folder 0755", "%s is not a private folder"},
      {"link", "link", "%s is not a private folder"},
  };
  for (const FolderCase& c : cases) {
    std::string first = c.name.substr(0, c.name.find('/'));
    std::string what = c.first;
    if (what == "file") close(open((dir + "/" + first).c_str(), O_CREAT | O_WRONLY, 0600));
    if (what == "folder 0755") mkdir((dir + "/" + first).c_str(), 0755);
    if (what == "link") {
      mkdir((dir + "/private").c_str(), 0700);
      symlink((dir + "/private").c_str(), (dir + "/" + first).c_str());
    }
    std::string folder = dir + "/" + c.name;
    setenv("TESSEL_RUNTIME_DIR", folder.c_str(), 1);
    std::string said = MakeAWindowAfresh(u"Unshared");
    std::string expected = c.says;
    expected.replace(expected.find("%s"), 2, folder);
    EXPECT_NE(said.find(expected), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    std::error_code ignored;
    std::filesystem::remove_all(dir + "/" + first, ignored);
    std::filesystem::remove_all(dir + "/private", ignored);
  }
}

// What the host was told of the descriptor it watches, and whether that was still open.
std::vector<std::string> watchLog;
int watched = -1;

void RecordWatch(int fd) {
  if (fd >= 0) {
    watched = fd;
    watchLog.push_back("watch");
  } else {
    watchLog.push_back(fcntl(watched, F_GETFD) != -1 ? "stop, still open" : "stop, closed");
  }
}

// The number of a closed descriptor goes to the next one opened: the host stops watching
// before the window manager closes it, whether the last window goes or the window manager
// starts afresh on another host.
TEST_F(InstancesTest, TheHostStopsWatchingBeforeTheDescriptorIsClosed) {
  static Host watching;
  for (bool destroy : {true, false}) {
    watching = CurrentHost();
    watching.watchDescriptor = RecordWatch;
    InstallHost(&watching);
    watchLog.clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = u"Watched";
    RegisterClass(&wc);
    HWND window =
        CreateWindow(u"Watched", u"", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    if (destroy)
      DestroyWindow(window);
    else
      headless::Start(100, 100);
    EXPECT_EQ(watchLog, (std::vector<std::string>{"watch", "stop, still open"})) << destroy;
    EXPECT_EQ(fcntl(watched, F_GETFD), -1) << destroy;
    headless::Start(100, 100);
  }
}

}  // namespace
