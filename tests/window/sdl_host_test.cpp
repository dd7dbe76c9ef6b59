// The SDL host as a user meets it: settings from the environment, the message without a
// display, the exit code carried by the quit message, and a second start that raises the
// first. The programs run on SDL's dummy video driver, so no display is needed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string ProbePath() {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  std::string path(self, static_cast<size_t>(n));
  return path.substr(0, path.rfind('/')) + "/sdl_probe";
}

struct Child {
  pid_t pid = -1;
  int out = -1;  // the program's standard output
  int err = -1;  // and its standard error
};

// Starts the program with the environment changed by `set` ("NAME=value", or "NAME=" to
// remove NAME).
Child SpawnProgram(std::string path, const std::vector<std::string>& args,
                   const std::vector<std::string>& set) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    bool replaced = false;
    for (const std::string& s : set)
      if (entry.compare(0, s.find('=') + 1, s, 0, s.find('=') + 1) == 0) replaced = true;
    if (!replaced) env.push_back(entry);
  }
  for (const std::string& s : set)
    if (s.back() != '=') env.push_back(s);
  std::vector<char*> envp, argv;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  argv.push_back(path.data());
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  Child run;
  if (posix_spawn(&run.pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
    run.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  run.out = out[0];
  run.err = err[0];
  return run;
}

Child Spawn(const std::vector<std::string>& args, const std::vector<std::string>& set) {
  return SpawnProgram(ProbePath(), args, set);
}

// Reads until a newline or the end, waiting at most ten seconds in all.
std::string ReadLine(int fd) {
  std::string line;
  char c;
  while (true) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0 || read(fd, &c, 1) != 1 || c == '\n') return line;
    line += c;
  }
}

std::string ReadAll(int fd) {
  std::string text;
  while (true) {
    std::string line = ReadLine(fd);
    if (line.empty()) return text;
    text += line + "\n";
  }
}

// The exit code, or -1 when the program did not end by itself within ten seconds.
int Finish(Child& run) {
  int status = 0;
  for (int i = 0; i < 1000; ++i) {
    if (waitpid(run.pid, &status, WNOHANG) == run.pid) {
      close(run.out);
      close(run.err);
      return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    }
    usleep(10000);
  }
  kill(run.pid, SIGKILL);
  waitpid(run.pid, &status, 0);
  close(run.out);
  close(run.err);
  return -1;
}

class SdlHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tessel-sdl-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    dummy = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "TESSEL_RUNTIME_DIR=" + dir};
  }
  void TearDown() override {
    std::string command = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }

  std::string dir;
  std::vector<std::string> dummy;
};

TEST_F(SdlHostTest, TheQuitMessageCarriesTheExitCode) {
  Child run = Spawn({"quit", "7"}, dummy);
  ASSERT_GT(run.pid, 0);
  EXPECT_EQ(Finish(run), 7);
}

TEST_F(SdlHostTest, WithoutADisplayItSaysHowToGetOne) {
  Child run = Spawn({"quit", "0"}, {"SDL_VIDEODRIVER=x11",
                                    "DISPLAY=", "WAYLAND_DISPLAY=", "TESSEL_RUNTIME_DIR=" + dir});
  ASSERT_GT(run.pid, 0);
  std::string err = ReadAll(run.err);
  EXPECT_EQ(Finish(run), 1);
  EXPECT_NE(err.find("no display"), std::string::npos) << err;
  EXPECT_NE(err.find("xvfb-run"), std::string::npos) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
}

TEST_F(SdlHostTest, MalformedSettingsAreRefusedWithAReason) {
  for (std::string bad : {"TESSEL_SCREEN=480", "TESSEL_SCREEN=480x-1", "TESSEL_SCREEN=100x100",
                          "TESSEL_SCALE=0", "TESSEL_SCALE=two"}) {
    std::vector<std::string> env = dummy;
    env.push_back(bad);
    Child run = Spawn({"quit", "0"}, env);
    ASSERT_GT(run.pid, 0);
    std::string err = ReadAll(run.err);
    EXPECT_EQ(Finish(run), 1) << bad;
    EXPECT_NE(err.find(bad.substr(0, bad.find('='))), std::string::npos) << err;
  }
}

TEST_F(SdlHostTest, ASecondStartRaisesTheFirstWindow) {
  Child first = Spawn({"serve"}, dummy);
  ASSERT_GT(first.pid, 0);
  ASSERT_EQ(ReadLine(first.out), "ready");
  Child second = Spawn({"raise"}, dummy);
  ASSERT_GT(second.pid, 0);
  EXPECT_EQ(Finish(second), 0);
  EXPECT_EQ(ReadLine(first.out), "raised");
  EXPECT_EQ(Finish(first), 0);
}

TEST_F(SdlHostTest, ASecondStartFindsNothingWhenNoneRuns) {
  Child run = Spawn({"raise"}, dummy);
  ASSERT_GT(run.pid, 0);
  EXPECT_EQ(Finish(run), 4);
}

// Reads lines until one equals `want`; false when the output ends or stalls first.
bool WaitFor(int fd, const std::string& want) {
  for (int i = 0; i < 100; ++i) {
    std::string line = ReadLine(fd);
    if (line == want) return true;
    if (line.empty()) return false;
  }
  return false;
}

bool Installed(const char* program) {
  std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// The SDL host on a real window system: a virtual X display, with the stylus and the
// keys sent by xdotool. Skipped where Xvfb or xdotool is missing.
class XDisplayTest : public SdlHostTest {
 protected:
  void SetUp() override {
    SdlHostTest::SetUp();
    if (!Installed("Xvfb") || !Installed("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    int number[2];
    ASSERT_EQ(pipe(number), 0);
    xvfb = SpawnProgram("/usr/bin/env",
                        {"Xvfb", "-displayfd", std::to_string(number[1]), "-screen", "0",
                         "1024x768x24", "-nolisten", "tcp"},
                        {});
    close(number[1]);
    std::string found = ReadLine(number[0]);
    close(number[0]);
    ASSERT_FALSE(found.empty()) << "Xvfb did not start";
    display = ":" + found;
  }

  void TearDown() override {
    if (xvfb.pid > 0) {
      kill(xvfb.pid, SIGTERM);
      Finish(xvfb);
    }
    SdlHostTest::TearDown();
  }

  // Runs xdotool on the virtual display and returns what it printed.
  std::string Xdotool(const std::string& args) {
    std::string command = "DISPLAY=" + display + " xdotool " + args;
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[256];
      while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
      pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
  }

  Child xvfb;
  std::string display;
};

TEST_F(XDisplayTest, MouseKeysAndResizeReachTheProgramThroughTheScale) {
  // The system's X and D-Bus libraries keep a little memory to the end: no leak check.
  Child probe = Spawn({"echo"}, {"SDL_VIDEODRIVER=x11", "DISPLAY=" + display,
                                 "SDL_AUDIODRIVER=dummy", "TESSEL_SCREEN=240x320", "TESSEL_SCALE=2",
                                 "TESSEL_RUNTIME_DIR=" + dir, "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_GT(probe.pid, 0);
  ASSERT_TRUE(WaitFor(probe.out, "ready"));
  std::string id = Xdotool("search --sync --onlyvisible --name Target");
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(Xdotool("getwindowgeometry " + id).find("480x640") != std::string::npos, true);

  Xdotool("mousemove --sync --window " + id + " 21 41 click 1");
  EXPECT_TRUE(WaitFor(probe.out, "down 10 20"));
  EXPECT_TRUE(WaitFor(probe.out, "up 10 20"));

  Xdotool("windowfocus --sync " + id);
  Xdotool("key n Return");
  EXPECT_TRUE(WaitFor(probe.out, "char 110"));
  EXPECT_TRUE(WaitFor(probe.out, "char 13"));

  Xdotool("windowsize --sync " + id + " 600 400");
  EXPECT_TRUE(WaitFor(probe.out, "size 300 200"));

  Xdotool("key q");
  EXPECT_EQ(Finish(probe), 0);
}

}  // namespace
