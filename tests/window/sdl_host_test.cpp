// The SDL host as a user meets it: settings from the environment, the scale that fits the
// display, the window's title as X properties, the message without a display, the exit code
// carried by the quit message, a second start that raises the first, the ending signals, and
// a display or window that goes away. Most programs run on SDL's dummy video driver, so no
// display is needed; the window's own behaviour is tested on a virtual X display. Children
// are waited for through their output and their end, each bounded by a minute, never by a
// pause. The picture of the screen in a window of any size is every host's (tests/screen).
#include "platform/host/sdl/sdl_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/sockios.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/host/sdl/title.h"
#include "tests/support/child.h"

#ifdef TESSEL_TEST_X11
#include <X11/Xlib.h>
#endif

extern char** environ;

namespace {

// The bound on every wait for a child: far beyond what it needs on a loaded machine.
constexpr int BOUND_MS = 60000;

struct Child {
  pid_t pid = -1;
  int in = -1;   // the program's standard input
  int out = -1;  // its standard output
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
  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
    return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  Child run;
  if (posix_spawn(&run.pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
    run.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  close(err[1]);
  run.in = in[1];
  run.out = out[0];
  run.err = err[0];
  return run;
}

// The probe, its leaks checked except those of the system's D-Bus library, which SDL loads
// on a display.
Child Spawn(const std::vector<std::string>& args, const std::vector<std::string>& set) {
  std::vector<std::string> env = {
      "LSAN_OPTIONS=print_suppressions=0:suppressions=" TESSEL_LSAN_SUPPRESSIONS};
  env.insert(env.end(), set.begin(), set.end());
  return SpawnProgram(ProgramFolder() + "/sdl_probe", args, env);
}

std::string ReadAll(int fd) {
  std::string text;
  while (true) {
    std::string line = ReadLine(fd);
    if (line.empty()) return text;
    text += line + "\n";
  }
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

// The next press the probe reports, "" when its output ends or stalls first.
std::string NextPress(int fd) {
  for (int i = 0; i < 100; ++i) {
    std::string line = ReadLine(fd);
    if (line.empty() || line.rfind("down ", 0) == 0) return line;
  }
  return "";
}

// Waits for the child to end, at most the bound: true when it has.
bool Ended(pid_t pid) {
  int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return false;
  pollfd p{fd, POLLIN, 0};
  bool ended = poll(&p, 1, BOUND_MS) == 1;
  close(fd);
  return ended;
}

// The exit code; -(100 + n) when signal n ended the program (an abort is -106), -1 when it
// did not end by itself within the bound.
int Finish(Child& run) {
  int status = 0;
  bool ended = Ended(run.pid);
  if (!ended) kill(run.pid, SIGKILL);
  waitpid(run.pid, &status, 0);
  close(run.in);
  close(run.out);
  close(run.err);
  if (!ended) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -(100 + WTERMSIG(status));
}

// The files left in the folder.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    names.push_back(entry.path().filename().string());
  return names;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + " ";
  return text;
}

class SdlHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempFolder("tessel-sdl");
    ASSERT_FALSE(dir.empty());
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

struct DisplayCase {
  const char* display;  // DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER; null when not set
  const char* wayland;
  const char* driver;
  const char* says;  // what the line says
  bool advice;       // whether it says how to get a display
};

TEST(NoDisplayMessageTest, ANamedDisplayIsNamedAndOnlyAMissingOneGetsAdvice) {
  const DisplayCase cases[] = {
      {nullptr, nullptr, nullptr, "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)", true},
      {"", "", "x11", "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)", true},
      {":99", nullptr, nullptr, "cannot open the display \":99\" named in DISPLAY", false},
      {":99", "", "x11", "cannot open the display \":99\" named in DISPLAY", false},
      {nullptr, "wayland-9", nullptr, "cannot open the display \"wayland-9\" named in WAYLAND",
       false},
      {":99", "wayland-9", nullptr, "\":99\" named in DISPLAY nor \"wayland-9\" named in", false},
      {nullptr, nullptr, "kmsdrm",
       "cannot start the video driver \"kmsdrm\" named in SDL_VIDEODRIVER (SDL's reason)", false},
      {":9\n9", nullptr, nullptr, "cannot open the display \":9?9\"", false},
  };
  for (const DisplayCase& c : cases) {
    std::string line = NoDisplayMessage(c.display, c.wayland, c.driver, "SDL's reason");
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
    EXPECT_EQ(line.find("xvfb-run") != std::string::npos, c.advice) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }
}

TEST(ChooseScaleTest, TheNoteNamesTheScaleAndTheDisplay) {
  ScaleChoice got = ChooseScale(1024, 768, 480, 240, 8);
  EXPECT_EQ(got.scale, 2);
  EXPECT_NE(got.note.find("scale 8"), std::string::npos) << got.note;
  EXPECT_NE(got.note.find("1024\u00d7768"), std::string::npos) << got.note;
  EXPECT_NE(got.note.find("using 2"), std::string::npos) << got.note;
}

struct StartWindowCase {
  int usableWidth, usableHeight;  // the display's usable area, 0 × 0 when unknown
  int screenWidth, screenHeight;
  int requested;                  // TESSEL_SCALE, 0 when not set
  int windowWidth, windowHeight;  // the window made at the start
};

TEST(ChooseScaleTest, TheWindowIsNeverMadeLargerThanTheUsableArea) {
  const StartWindowCase cases[] = {
      {1920, 1080, 480, 240, 0, 1920, 960},  // the largest whole factor
      {1024, 768, 480, 240, 8, 960, 480},    // asked too large: reduced
      {1024, 768, 4096, 4096, 0, 768, 768},  // not even at 1: shrunk to the height
      {1024, 768, 4096, 4096, 8, 768, 768},  //
      {1024, 768, 2048, 512, 0, 1024, 256},  // shrunk to the width
      {1024, 768, 1025, 240, 1, 1024, 240},  // one pixel too wide
      {0, 0, 480, 240, 3, 1440, 720},        // unknown display: as asked
      {0, 0, 4096, 4096, 0, 4096, 4096},     // nothing known to fit against
  };
  for (const StartWindowCase& c : cases) {
    ScaleChoice got =
        ChooseScale(c.usableWidth, c.usableHeight, c.screenWidth, c.screenHeight, c.requested);
    std::string where = std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight) +
                        " on " + std::to_string(c.usableWidth) + "x" +
                        std::to_string(c.usableHeight) + " asking " + std::to_string(c.requested);
    EXPECT_EQ(got.windowWidth, c.windowWidth) << where;
    EXPECT_EQ(got.windowHeight, c.windowHeight) << where;
    bool shrunk = c.windowWidth < c.screenWidth || c.windowHeight < c.screenHeight;
    EXPECT_EQ(got.note.find("shown shrunk to " + std::to_string(c.windowWidth) + "\u00d7" +
                            std::to_string(c.windowHeight)) != std::string::npos,
              shrunk)
        << where << ": " << got.note;
  }
}

struct TitleCase {
  std::u16string title;
  const char* utf8;    // _NET_WM_NAME
  const char* wmName;  // WM_NAME
  bool compound;       // WM_NAME is compound text rather than Latin-1
};

TEST(MakeX11TitleTest, EveryCharacterReachesBothProperties) {
  const TitleCase cases[] = {
      {u"The Tessel", "The Tessel", "The Tessel", false},
      {u"The Tessel \u2013 Hilfe", "The Tessel \xe2\x80\x93 Hilfe",
       "The Tessel \x1b%G\xe2\x80\x93\x1b%@ Hilfe", true},
      {u"Gr\u00fc\u00dfe",
       "Gr\xc3\xbc\xc3\x9f"
       "e",
       "Gr\xfc\xdf"
       "e",
       false},  // Latin-1
      {u"\u2013\u00fc\u2013\u2013", "\xe2\x80\x93\xc3\xbc\xe2\x80\x93\xe2\x80\x93",
       "\x1b%G\xe2\x80\x93\x1b%@\xfc\x1b%G\xe2\x80\x93\xe2\x80\x93\x1b%@", true},
      {u"\U0001F600", "\xf0\x9f\x98\x80", "\x1b%G\xf0\x9f\x98\x80\x1b%@", true},
      {u"a\nb\x01\x7f\u0085", "a?b???", "a?b???", false},  // control characters
      {std::u16string(u"x") + char16_t(0xD800), "x\xef\xbf\xbd", "x\x1b%G\xef\xbf\xbd\x1b%@",
       true},  // a lone surrogate
      {u"", "", "", false},
  };
  for (const TitleCase& c : cases) {
    X11Title got = MakeX11Title(c.title);
    EXPECT_EQ(got.utf8, c.utf8) << c.utf8;
    EXPECT_EQ(got.wmName, c.wmName) << c.utf8;
    EXPECT_EQ(got.compound, c.compound) << c.utf8;
  }
}

TEST_F(SdlHostTest, TheQuitMessageCarriesTheExitCode) {
  Child run = Spawn({"quit", "7"}, dummy);
  ASSERT_GT(run.pid, 0);
  EXPECT_EQ(Finish(run), 7);
}

constexpr int IDNO_ANSWER = 7;  // IDNO, the probe's exit code after its box

// On the desktop a message box is shown for a person to answer; the host asks for no
// record and no queued answers (those are the headless host's).
TEST_F(SdlHostTest, AMessageBoxIsShownAndNeitherRecordedNorAnsweredByTheHost) {
  Child run = Spawn({"answered"}, dummy);
  ASSERT_GT(run.pid, 0);
  EXPECT_EQ(Finish(run), IDNO_ANSWER);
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
                          "TESSEL_SCALE=0", "TESSEL_SCALE=two", "TESSEL_SEED=seven",
                          "TESSEL_SEED=12abc", "TESSEL_SEED=-1", "TESSEL_SEED=18446744073709551616",
                          "TESSEL_SEED= 5", "TESSEL_SCREEN=480\nx240", "TESSEL_SCALE=2\n"}) {
    std::vector<std::string> env = dummy;
    env.push_back(bad);
    Child run = Spawn({"quit", "0"}, env);
    ASSERT_GT(run.pid, 0);
    std::string err = ReadAll(run.err);
    EXPECT_EQ(Finish(run), 1) << bad;
    EXPECT_NE(err.find(bad.substr(0, bad.find('='))), std::string::npos) << err;
    // The value is shown, each control character as '?', on the one line.
    std::string shown = bad.substr(bad.find('=') + 1);
    std::replace(shown.begin(), shown.end(), '\n', '?');
    EXPECT_NE(err.find("\"" + shown + "\""), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    if (bad.rfind("TESSEL_SEED=", 0) == 0) {
      EXPECT_EQ(err,
                "tessel: TESSEL_SEED must be a whole number from 0 to 18446744073709551615, "
                "not \"" +
                    bad.substr(12) + "\"\n");
    }
  }
}

TEST_F(SdlHostTest, SeedsFromZeroToTheLargest64BitNumberAreAccepted) {
  for (std::string good : {"TESSEL_SEED=0", "TESSEL_SEED=42", "TESSEL_SEED=18446744073709551615"}) {
    std::vector<std::string> env = dummy;
    env.push_back(good);
    Child run = Spawn({"quit", "3"}, env);
    ASSERT_GT(run.pid, 0);
    std::string err = ReadAll(run.err);
    EXPECT_EQ(Finish(run), 3) << good << ": " << err;
  }
}

// A first program serves; a second finds its window, raises it and ends.
void SecondStartRaisesTheFirst(const std::vector<std::string>& env) {
  Child first = Spawn({"serve"}, env);
  ASSERT_GT(first.pid, 0);
  ASSERT_EQ(ReadLine(first.out), "ready");
  Child second = Spawn({"raise"}, env);
  ASSERT_GT(second.pid, 0);
  EXPECT_EQ(Finish(second), 0);
  EXPECT_EQ(ReadLine(first.out), "raised");
  std::string err = ReadAll(first.err);
  EXPECT_EQ(Finish(first), 0);
  EXPECT_EQ(err, "");
}

TEST_F(SdlHostTest, ASecondStartRaisesTheFirstWindow) {
  SecondStartRaisesTheFirst(dummy);
}

// The default folder under a runtime folder whose path is too long for a socket address:
// the socket is reached through the folder's descriptor.
TEST_F(SdlHostTest, ASecondStartRaisesTheFirstWindowWhateverTheFolderLength) {
  std::string runtime = dir + "/" + std::string(120, 'r');
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  SecondStartRaisesTheFirst({"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                             "TESSEL_RUNTIME_DIR=", "XDG_RUNTIME_DIR=" + runtime});
  EXPECT_EQ(Joined(FilesIn(runtime + "/tessel")), "");
}

// Two programs started at the same moment, released together: exactly one shows its window
// and the other raises it, round after round.
TEST_F(SdlHostTest, OfTwoStartsAtTheSameMomentOneRunsAndTheOtherRaisesIt) {
  for (int round = 0; round < 5; ++round) {
    Child starts[2] = {Spawn({"single"}, dummy), Spawn({"single"}, dummy)};
    ASSERT_GT(starts[0].pid, 0);
    ASSERT_GT(starts[1].pid, 0);
    for (Child& start : starts) ASSERT_EQ(write(start.in, "g", 1), 1);
    // The one that raises says nothing and ends.
    std::string said[2] = {ReadLine(starts[0].out), ReadLine(starts[1].out)};
    if (said[0] == said[1]) {
      ADD_FAILURE() << "round " << round << ": both said \"" << said[0] << "\"";
      for (Child& start : starts) kill(start.pid, SIGTERM);
      for (Child& start : starts) Finish(start);
      return;
    }
    Child& first = said[0] == "ready" ? starts[0] : starts[1];
    Child& second = said[0] == "ready" ? starts[1] : starts[0];
    EXPECT_EQ(said[0] + said[1], "ready") << round;
    EXPECT_EQ(Finish(second), 10) << round;
    EXPECT_EQ(ReadLine(first.out), "raised") << round;
    EXPECT_EQ(Finish(first), 0) << round;
    EXPECT_EQ(Joined(FilesIn(dir)), "") << round;
  }
}

// The number of the window titled "Target" in the program's registration.
std::string TargetId(const std::string& registration) {
  std::ifstream file(registration);
  std::string line, target = " 005400610072006700650074";  // "Target" in hex UTF-16
  while (std::getline(file, line))
    if (line.size() > target.size() &&
        line.compare(line.size() - target.size(), target.size(), target) == 0)
      return line.substr(0, line.find(' '));
  return "";
}

// Waits until the peer has read everything sent on the connection.
bool Consumed(int fd) {
  for (int waited = 0; waited < BOUND_MS; ++waited) {
    int unread = -1;
    if (ioctl(fd, SIOCOUTQ, &unread) != 0) return false;
    if (unread == 0) return true;
    poll(nullptr, 0, 1);
  }
  return false;
}

// A request whose first part the program has already read is answered when the rest comes:
// the connection is watched as well as the socket, whatever the moment the rest arrives.
TEST_F(SdlHostTest, ARequestSentInPartsIsAnsweredWhenItsRestArrives) {
  Child first = Spawn({"serve"}, dummy);
  ASSERT_GT(first.pid, 0);
  ASSERT_EQ(ReadLine(first.out), "ready");
  std::string id = TargetId(dir + "/" + std::to_string(first.pid) + ".reg");
  ASSERT_FALSE(id.empty());
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string path = dir + "/" + std::to_string(first.pid) + ".sock";
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  std::string request = "raise " + id + "\n";
  ASSERT_EQ(send(fd, request.data(), 3, MSG_NOSIGNAL), 3);
  ASSERT_TRUE(Consumed(fd));
  ssize_t rest = static_cast<ssize_t>(request.size()) - 3;
  ASSERT_EQ(send(fd, request.data() + 3, static_cast<size_t>(rest), MSG_NOSIGNAL), rest);
  EXPECT_EQ(ReadLine(first.out), "raised");
  close(fd);
  EXPECT_EQ(Finish(first), 0);
}

struct SignalCase {
  const char* mode;  // what the probe does (see sdl_probe.cpp)
  int signo;
  const char* again;  // the probe's line after which the signal is sent again; "": once
  int code;           // the exit code
  const char* said;   // in the one line on standard error; "" when nothing is said
  const char* told;   // the probe's lines after "ready"; null when not looked at
};

// An ending signal ends the session: the windows are asked whether they may end and told
// that they do, without a question to a person, a box open before included; the program
// ends with the signal's code and its registration goes with it. A program that refuses
// ends when it waits for input again, or at the second signal; so does one that hangs on the
// way out.
TEST_F(SdlHostTest, AnEndingSignalEndsTheSessionWithoutWaitingForAnAnswer) {
  const SignalCase cases[] = {
      {"echo", SIGTERM, "", 128 + SIGTERM, "", "query\nend 1\n"},
      {"echo", SIGINT, "", 128 + SIGINT, "", "query\nend 1\n"},
      {"echo", SIGHUP, "", 128 + SIGHUP, "", "query\nend 1\n"},
      {"ask", SIGTERM, "", 128 + SIGTERM, "", "query\nend 1\n"},  // it does not ask
      {"box", SIGINT, "", 128 + SIGINT, "", "query\nend 1\n"},    // the box open ends
      {"refuse", SIGTERM, "", 128 + SIGTERM,
       "ended by SIGTERM: the program still waited for input after the session end",
       "refused\nend 0\n"},
      // A program that neither ends nor waits ends at the second signal.
      {"spin", SIGTERM, "refused", 128 + SIGTERM, "ended by a second SIGTERM", nullptr},
      // So does one whose saving does not come back.
      {"saving", SIGINT, "saving", 128 + SIGINT, "ended by a second SIGINT", nullptr},
  };
  for (const SignalCase& c : cases) {
    std::string where = std::string(c.mode) + " signal " + std::to_string(c.signo);
    Child run = Spawn({c.mode}, dummy);
    ASSERT_GT(run.pid, 0);
    ASSERT_TRUE(WaitFor(run.out, "ready")) << where;
    EXPECT_NE(Joined(FilesIn(dir)), "") << where << ": not registered";
    kill(run.pid, c.signo);
    if (*c.again != '\0') {
      EXPECT_TRUE(WaitFor(run.out, c.again)) << where;
      kill(run.pid, c.signo);
    }
    std::string err = ReadAll(run.err);
    std::string out = ReadAll(run.out);
    EXPECT_EQ(Finish(run), c.code) << where << ": " << err;
    if (*c.said == '\0') {
      EXPECT_EQ(err, "") << where;
    } else {
      EXPECT_NE(err.find(c.said), std::string::npos) << where << ": " << err;
      EXPECT_EQ(err.find('\n'), err.size() - 1) << where << ": one line: " << err;
    }
    if (c.told != nullptr) {
      EXPECT_EQ(out, c.told) << where;
    }
    EXPECT_EQ(Joined(FilesIn(dir)), "") << where;
  }
}

// A display that DISPLAY names but nobody serves is named, with no advice to set DISPLAY.
TEST_F(SdlHostTest, ADisplayWithoutAServerIsNamed) {
  int number = 4000;
  while (access(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), F_OK) == 0) ++number;
  std::string display = ":" + std::to_string(number);
  // A runtime folder as a desktop session has one: without it the Wayland library complains.
  Child run = Spawn({"quit", "0"}, {"SDL_VIDEODRIVER=", "DISPLAY=" + display, "WAYLAND_DISPLAY=",
                                    "XDG_RUNTIME_DIR=" + dir, "TESSEL_RUNTIME_DIR=" + dir});
  ASSERT_GT(run.pid, 0);
  std::string err = ReadAll(run.err);
  EXPECT_EQ(Finish(run), 1);
  EXPECT_NE(err.find("cannot open the display \"" + display + "\" named in DISPLAY"),
            std::string::npos)
      << err;
  EXPECT_EQ(err.find("set DISPLAY"), std::string::npos) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
}

TEST_F(SdlHostTest, ASecondStartFindsNothingWhenNoneRuns) {
  Child run = Spawn({"raise"}, dummy);
  ASSERT_GT(run.pid, 0);
  EXPECT_EQ(Finish(run), 4);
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
                         displaySize, "-nolisten", "tcp", "-noreset"},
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

  // Starts the probe on the display and waits for its window; the window's number, or ""
  // when it does not come up.
  std::string ShowProbe(Child* probe) {
    *probe = Spawn({"echo"}, {"SDL_VIDEODRIVER=x11", "DISPLAY=" + display, "SDL_AUDIODRIVER=dummy",
                              "TESSEL_RUNTIME_DIR=" + dir});
    if (probe->pid <= 0 || !WaitFor(probe->out, "ready")) return "";
    return Xdotool("search --sync --onlyvisible --name Target");
  }

  std::string displaySize;
  Child xvfb;
  std::string display;
};

TEST_F(XDisplayTest, MouseKeysAndResizeReachTheProgramThroughTheScale) {
  Child probe =
      Spawn({"echo"}, {"SDL_VIDEODRIVER=x11", "DISPLAY=" + display, "SDL_AUDIODRIVER=dummy",
                       "TESSEL_SCREEN=240x320", "TESSEL_SCALE=2", "TESSEL_RUNTIME_DIR=" + dir});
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

  // A resize chooses the supported screen that fits: 480 × 240, shown 1.25 times as large
  // across the 600 × 400 window between bands of 50, where the mouse finds it.
  Xdotool("windowsize --sync " + id + " 600 400");
  EXPECT_TRUE(WaitFor(probe.out, "size 480 240"));
  Xdotool("mousemove --sync --window " + id + " 13 75 click 1");
  EXPECT_TRUE(WaitFor(probe.out, "down 10 20"));
  // A long strip: 640 × 240 fills its height, 800 × 300 between bands of 100; a press on
  // a band touches nothing.
  Xdotool("windowmove --sync " + id + " 0 0");
  Xdotool("windowsize --sync " + id + " 1000 300");
  EXPECT_TRUE(WaitFor(probe.out, "size 640 240"));
  Xdotool("mousemove --sync --window " + id + " 99 10 click 1");
  Xdotool("mousemove --sync --window " + id + " 899 299 click 1");
  EXPECT_EQ(NextPress(probe.out), "down 639 239");
  // Taller than wide: portrait, 240 × 320 across 540 × 720 between bands of 20.
  Xdotool("windowsize --sync " + id + " 540 760");
  EXPECT_TRUE(WaitFor(probe.out, "size 240 320"));
  Xdotool("mousemove --sync --window " + id + " 23 66 click 1");
  EXPECT_TRUE(WaitFor(probe.out, "down 10 20"));

  Xdotool("key q");
  EXPECT_EQ(Finish(probe), 0);
}

// The display or the window goes away under the program: it ends with one line and exit
// code 1, its threads ended and its registration withdrawn, never with an abort.
TEST_F(XDisplayTest, AProgramWhoseDisplayEndsEndsCleanly) {
  Child probe;
  ASSERT_NE(ShowProbe(&probe), "");
  EXPECT_NE(Joined(FilesIn(dir)), "");
  kill(xvfb.pid, SIGTERM);
  Finish(xvfb);
  xvfb.pid = -1;
  std::string err = ReadAll(probe.err);
  EXPECT_EQ(Finish(probe), 1) << err;
  EXPECT_EQ(err, "tessel: lost the connection to the display \"" + display + "\"; ending\n");
  EXPECT_EQ(Joined(FilesIn(dir)), "");
}

TEST_F(XDisplayTest, AWindowDestroyedByAnotherProgramEndsItCleanly) {
  Child probe;
  std::string id = ShowProbe(&probe);
  ASSERT_NE(id, "");
  Xdotool("windowclose " + id);
  std::string err = ReadAll(probe.err);
  EXPECT_EQ(Finish(probe), 1) << err;
  EXPECT_EQ(err, "tessel: the window was destroyed by another program; ending\n");
  EXPECT_EQ(Joined(FilesIn(dir)), "");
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
    std::vector<std::string> env = {"SDL_VIDEODRIVER=x11", "DISPLAY=" + display,
                                    "SDL_AUDIODRIVER=dummy", "TESSEL_RUNTIME_DIR=" + dir,
                                    "TESSEL_SCALE="};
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

TEST_F(SmallDisplayTest, AScreenTooLargeEvenAtOneStartsShrunkToFitTheDisplay) {
  Child probe = Spawn({"echo"}, Environment({"TESSEL_SCREEN=1600x400"}));
  ASSERT_GT(probe.pid, 0);
  ASSERT_TRUE(WaitFor(probe.out, "ready"));
  std::string id = Xdotool("search --sync --onlyvisible --name Target");
  ASSERT_FALSE(id.empty());
  std::string geometry = Xdotool("getwindowgeometry " + id);
  EXPECT_NE(geometry.find("800x200"), std::string::npos) << geometry;
  // The whole screen is there, at half its size.
  Xdotool("windowmove --sync " + id + " 0 0");
  Xdotool("mousemove --sync --window " + id + " 799 199 click 1");
  EXPECT_EQ(NextPress(probe.out), "down 1599 399");
  Xdotool("windowfocus --sync " + id);
  Xdotool("key q");
  std::string err = ReadAll(probe.err);
  EXPECT_EQ(Finish(probe), 0);
  EXPECT_NE(err.find("shown shrunk to 800\u00d7200"), std::string::npos) << err;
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
