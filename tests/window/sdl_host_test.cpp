// The SDL host as a user meets it: settings from the environment, the scale that fits the
// display, the message without a display, the exit code carried by the quit message, and
// a second start that raises the first. Most programs run on SDL's dummy video driver, so
// no display is needed; the window's own behaviour is tested on a virtual X display.
#include "platform/host/sdl/sdl_host.h"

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
#include <fstream>
#include <string>
#include <vector>

#ifdef TESSEL_TEST_X11
#include <X11/Xlib.h>
#endif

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

struct ScaleCase {
  int usableWidth, usableHeight;  // the display's usable area, 0 × 0 when unknown
  int screenWidth, screenHeight;
  int requested;  // TESSEL_SCALE, 0 when not set
  int scale;      // the scale chosen
  bool note;      // whether a line on standard error explains it
};

TEST(ChooseScaleTest, TheLargestWholeFactorThatFitsUnlessOneIsAskedFor) {
  const ScaleCase cases[] = {
      {1024, 768, 640, 480, 0, 1, false},   // the default: only 1 fits
      {1920, 1080, 480, 240, 0, 4, false},  // limited by the width
      {1024, 768, 240, 320, 0, 2, false},   // limited by the height
      {3840, 2160, 240, 240, 0, 8, false},  // never beyond the largest scale
      {1024, 768, 480, 240, 2, 2, false},   // asked and fits
      {1024, 768, 480, 240, 1, 1, false},   // asked smaller than what fits
      {1024, 768, 4096, 4096, 8, 1, true},  // does not fit even at 1
      {1024, 768, 4096, 4096, 0, 1, true},  // the same without asking
      {1024, 768, 640, 480, 2, 1, true},    // asked too large: reduced
      {960, 480, 480, 240, 0, 2, false},    // an exact fit
      {959, 480, 480, 240, 3, 1, true},     // one pixel short of 2
      {0, 0, 480, 240, 3, 3, false},        // unknown display: as asked
      {0, 0, 480, 240, 0, 1, false},        // unknown display, nothing asked
  };
  for (const ScaleCase& c : cases) {
    ScaleChoice got =
        ChooseScale(c.usableWidth, c.usableHeight, c.screenWidth, c.screenHeight, c.requested);
    std::string where = std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight) +
                        " on " + std::to_string(c.usableWidth) + "x" +
                        std::to_string(c.usableHeight) + " asking " + std::to_string(c.requested);
    EXPECT_EQ(got.scale, c.scale) << where;
    EXPECT_EQ(!got.note.empty(), c.note) << where << ": " << got.note;
    EXPECT_EQ(got.note.find('\n'), std::string::npos) << where;
  }
}

TEST(ChooseScaleTest, TheNoteNamesTheScaleAndTheDisplay) {
  ScaleChoice got = ChooseScale(1024, 768, 480, 240, 8);
  EXPECT_EQ(got.scale, 2);
  EXPECT_NE(got.note.find("scale 8"), std::string::npos) << got.note;
  EXPECT_NE(got.note.find("1024\u00d7768"), std::string::npos) << got.note;
  EXPECT_NE(got.note.find("using 2"), std::string::npos) << got.note;
}

struct FitCase {
  int windowWidth, windowHeight;  // as the desktop resized the window
  ScreenFit fit;                  // the screen and scale chosen
};

TEST(FitScreenToWindowTest, ASupportedScreenOfTheWindowsShapeAtTheLargestWholeFactor) {
  const FitCase cases[] = {
      {960, 480, {480, 240, 2}},    // the start's window: unchanged
      {480, 240, {480, 240, 1}},    //
      {1920, 1080, {480, 240, 4}},  // fills 1920 × 960
      {1366, 768, {640, 240, 2}},   // 1280 × 480 covers more than 960 × 480
      {1080, 1920, {480, 800, 2}},  // portrait
      {720, 960, {240, 320, 3}},    // a portrait start at scale 3
      {300, 700, {240, 320, 1}},    // 480 × 640 does not fit, nor 240 × 320 at 2
      {500, 500, {480, 240, 1}},    // square counts as landscape
      {481, 479, {480, 240, 1}},    //
      {3840, 2160, {480, 240, 8}},  // never beyond 8
      {1000, 250, {640, 240, 1}},   // a long strip
      {320, 240, {480, 240, 0}},    // no screen fits: the least shrunk of its shape
      {240, 320, {240, 320, 1}},    //
      {240, 240, {480, 240, 0}},    // smaller than any screen: shrunk
      {160, 160, {480, 240, 0}},    //
      {4096, 160, {480, 240, 0}},   // too low for any screen
      {160, 4096, {240, 320, 0}},   // too narrow for any screen
  };
  for (const FitCase& c : cases) {
    std::string where = std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight);
    ScreenFit got = FitScreenToWindow(c.windowWidth, c.windowHeight);
    EXPECT_EQ(got.width, c.fit.width) << where;
    EXPECT_EQ(got.height, c.fit.height) << where;
    EXPECT_EQ(got.scale, c.fit.scale) << where;
    bool supported = false;
    for (int i = 0; i < SUPPORTED_SCREEN_COUNT; ++i)
      supported |=
          SUPPORTED_SCREENS[i].width == got.width && SUPPORTED_SCREENS[i].height == got.height;
    EXPECT_TRUE(supported) << where;
    // A whole factor always fits the window.
    EXPECT_LE(got.width * got.scale, c.windowWidth) << where;
    EXPECT_LE(got.height * got.scale, c.windowHeight) << where;
  }
}

// Both orientations are reachable by resizing, each at scales 1 to 8.
TEST(FitScreenToWindowTest, EverySupportedScreenIsReachedAtEveryScale) {
  for (int i = 0; i < SUPPORTED_SCREEN_COUNT; ++i) {
    ScreenSize s = SUPPORTED_SCREENS[i];
    for (int scale = 1; scale <= 8; ++scale) {
      ScreenFit got = FitScreenToWindow(s.width * scale, s.height * scale);
      std::string where =
          std::to_string(s.width) + "x" + std::to_string(s.height) + " at " + std::to_string(scale);
      EXPECT_EQ(got.height > got.width, s.height > s.width) << where;
      EXPECT_EQ(got.width * got.scale, s.width * scale) << where;  // fills the window's width
    }
  }
}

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
  explicit XDisplayTest(std::string size = "1024x768x24") : displaySize(std::move(size)) {}

  void SetUp() override {
    SdlHostTest::SetUp();
    if (!Installed("Xvfb") || !Installed("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    int number[2];
    ASSERT_EQ(pipe(number), 0);
    xvfb = SpawnProgram("/usr/bin/env",
                        {"Xvfb", "-displayfd", std::to_string(number[1]), "-screen", "0",
                         displaySize, "-nolisten", "tcp"},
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

  std::string displaySize;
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

  // A resize chooses the supported screen that fits: 480 × 240 at scale 1, in the middle
  // of the 600 × 400 window, where the mouse finds it.
  Xdotool("windowsize --sync " + id + " 600 400");
  EXPECT_TRUE(WaitFor(probe.out, "size 480 240"));
  Xdotool("mousemove --sync --window " + id + " 70 100 click 1");
  EXPECT_TRUE(WaitFor(probe.out, "down 10 20"));
  // Taller than wide: portrait, 240 × 320 at scale 2 in the middle of 500 × 700.
  Xdotool("windowsize --sync " + id + " 500 700");
  EXPECT_TRUE(WaitFor(probe.out, "size 240 320"));
  Xdotool("mousemove --sync --window " + id + " 31 71 click 1");
  EXPECT_TRUE(WaitFor(probe.out, "down 10 20"));

  Xdotool("key q");
  EXPECT_EQ(Finish(probe), 0);
}

// Libraries that mean a GL stack was loaded.
std::string GlLibrariesMapped(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string line, found;
  for (const char* name : {"libGL", "libEGL", "libLLVM", "swrast", "_dri", "libgallium"})
    if (found.empty()) {
      maps.clear();
      maps.seekg(0);
      while (std::getline(maps, line))
        if (line.find(name) != std::string::npos) found = line;
    }
  return found;
}

// A virtual display smaller than the window would be at its usual scale.
class SmallDisplayTest : public XDisplayTest {
 protected:
  SmallDisplayTest() : XDisplayTest("800x600x24") {}

  std::vector<std::string> Environment(const std::vector<std::string>& more) {
    std::vector<std::string> env = {"SDL_VIDEODRIVER=x11",         "DISPLAY=" + display,
                                    "SDL_AUDIODRIVER=dummy",       "TESSEL_RUNTIME_DIR=" + dir,
                                    "ASAN_OPTIONS=detect_leaks=0", "TESSEL_SCALE="};
    env.insert(env.end(), more.begin(), more.end());
    return env;
  }
};

TEST_F(SmallDisplayTest, TheWindowFitsTheDisplayWithoutGlAndCarriesItsIcon) {
  // 240 × 240 fits 800 × 600 twice over in height, three times in width: scale 2.
  Child probe = Spawn({"echo"}, Environment({"TESSEL_SCREEN=240x240"}));
  ASSERT_GT(probe.pid, 0);
  ASSERT_TRUE(WaitFor(probe.out, "ready"));
  std::string id = Xdotool("search --sync --onlyvisible --name Target");
  ASSERT_FALSE(id.empty());
  std::string geometry = Xdotool("getwindowgeometry " + id);
  EXPECT_NE(geometry.find("480x480"), std::string::npos) << geometry;
  EXPECT_EQ(GlLibrariesMapped(probe.pid), "");
  std::string command = "DISPLAY=" + display + " xprop -id " + id + " _NET_WM_ICON";
  std::string icon;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) icon += buffer;
    pclose(pipe);
  }
  EXPECT_NE(icon.find("16 x 16"), std::string::npos) << icon;

  // The pointer hovers: the window hears it without a button.
  Xdotool("mousemove --sync --window " + id + " 41 61");
  EXPECT_TRUE(WaitFor(probe.out, "hover 20 30"));
  Xdotool("windowfocus --sync " + id);
  Xdotool("key q");
  EXPECT_EQ(Finish(probe), 0);
}

TEST_F(SmallDisplayTest, AScaleThatDoesNotFitIsReducedWithANote) {
  Child probe = Spawn({"echo"}, Environment({"TESSEL_SCREEN=480x240", "TESSEL_SCALE=8"}));
  ASSERT_GT(probe.pid, 0);
  ASSERT_TRUE(WaitFor(probe.out, "ready"));
  std::string id = Xdotool("search --sync --onlyvisible --name Target");
  ASSERT_FALSE(id.empty());
  std::string geometry = Xdotool("getwindowgeometry " + id);
  EXPECT_NE(geometry.find("480x240"), std::string::npos) << geometry;
  Xdotool("windowfocus --sync " + id);
  Xdotool("key q");
  std::string err = ReadAll(probe.err);
  EXPECT_EQ(Finish(probe), 0);
  EXPECT_NE(err.find("scale 8 does not fit"), std::string::npos) << err;
}

TEST_F(SmallDisplayTest, AScreenLargerThanTheDisplayStillOpens) {
  Child probe = Spawn({"quit", "0"}, Environment({"TESSEL_SCREEN=4096x4096", "TESSEL_SCALE=8"}));
  ASSERT_GT(probe.pid, 0);
  std::string err = ReadAll(probe.err);
  EXPECT_EQ(Finish(probe), 0) << err;
  EXPECT_EQ(err.find("no display"), std::string::npos) << err;
  EXPECT_NE(err.find("does not fit"), std::string::npos) << err;
}

#ifdef TESSEL_TEST_X11
// Asks the window to close as a window manager's close button does.
bool SendDeleteWindow(const std::string& display, unsigned long window) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  bool sent = XSendEvent(x, window, False, NoEventMask, &e) != 0;
  XCloseDisplay(x);
  return sent;
}

TEST_F(SmallDisplayTest, AClosedWindowEndsTheProgramWhileTheSplashIsUp) {
  Child probe = Spawn({"splash"}, Environment({"TESSEL_SCREEN=240x240"}));
  ASSERT_GT(probe.pid, 0);
  ASSERT_TRUE(WaitFor(probe.out, "ready"));
  std::string id = Xdotool("search --sync --onlyvisible --name Target");
  ASSERT_FALSE(id.empty());
  ASSERT_TRUE(SendDeleteWindow(display, std::stoul(id)));
  EXPECT_EQ(Finish(probe), 5);
}
#endif

}  // namespace
