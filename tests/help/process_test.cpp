// Starting programs: the names the platform knows, the lookup in folders, the recording
// by the headless host, and a real start of a probe program under the viewer's name.
#include "platform/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/host.h"
#include "platform/process/internal.h"
#include "platform/utf.h"
#include "tests/help/support.h"
#include "tests/support/files.h"

namespace {

// Waits for one event of a child at most this long, so that a broken start fails the
// test instead of hanging it.
constexpr int CHILD_PATIENCE_MS = 30000;

// Hands over the string's own buffer because the command-line parameter of CreateProcess is
// writable; a null line is passed as null.
BOOL Start(LPCWSTR application, std::u16string* commandLine, PROCESS_INFORMATION* info) {
  return CreateProcess(application, commandLine != nullptr ? commandLine->data() : nullptr, nullptr,
                       nullptr, FALSE, 0, nullptr, nullptr, nullptr, info);
}

// Only the bare name PegHelp.exe, in any letter case, maps to a program. A path, a missing
// extension, a trailing blank, the target's own name, empty and null are refused.
TEST(ProgramNames, OnlyTheHelpViewerIsKnown) {
  const struct {
    const char16_t* application;
    const char* program;  // null: refused
  } cases[] = {
      {u"PegHelp.exe", "tessel-help"},
      {u"peghelp.exe", "tessel-help"},
      {u"PEGHELP.EXE", "tessel-help"},
      {u"PegHelp", nullptr},
      {u"PegHelp.exe ", nullptr},
      {u"\\Windows\\PegHelp.exe", nullptr},
      {u"/bin/sh", nullptr},
      {u"tessel-help", nullptr},
      {u"cmd.exe", nullptr},
      {u"", nullptr},
      {nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const char* program = proc::MappedProgram(c.application);
    if (c.program == nullptr)
      EXPECT_EQ(program, nullptr);
    else
      EXPECT_STREQ(program, c.program);
  }
}

TEST(ProcessStarts, TheHeadlessHostRecordsThemAndStartsNothing) {
  headless::Start(480, 240);
  headless::Advance(1234);
  std::u16string line = u"Tessel Help.htc";
  // Filled with non-zero values first, so the checks below show the host clearing the handle and
  // the process id.
  PROCESS_INFORMATION info{reinterpret_cast<void*>(1), reinterpret_cast<void*>(1), 7, 7};
  EXPECT_TRUE(Start(u"PegHelp.exe", &line, &info));
  EXPECT_EQ(info.hProcess, nullptr);
  EXPECT_EQ(info.dwProcessId, 0u);
  // A null command line and null info are accepted, and the start is recorded with an empty line.
  EXPECT_TRUE(Start(u"PEGHELP.EXE", nullptr, nullptr));
  std::u16string overlong(1025, u'x');
  // Refused names and a line of 1025 characters return FALSE and leave no record, which is why
  // only two starts follow.
  for (const char16_t* refused : {u"cmd.exe", u"tessel-help", u"/bin/sh", u"PegHelp"})
    EXPECT_FALSE(Start(refused, &line, nullptr));
  EXPECT_FALSE(Start(u"PegHelp.exe", &overlong, nullptr));
  const std::vector<headless::ProcessStart>& starts = headless::ProcessStarts();
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0].application, u"PegHelp.exe");
  EXPECT_EQ(starts[0].commandLine, u"Tessel Help.htc");
  // Each record carries the headless clock at the time of the start, here 1234 after the Advance
  // above.
  EXPECT_EQ(starts[0].time, 1234u);
  EXPECT_EQ(starts[1].application, u"PEGHELP.EXE");
  EXPECT_EQ(starts[1].commandLine, u"");
  headless::ClearProcessStarts();
  EXPECT_TRUE(headless::ProcessStarts().empty());
  EXPECT_TRUE(Start(u"PegHelp.exe", &line, nullptr));
  // Starting the headless host again drops the start recorded just before.
  headless::Start(480, 240);
  EXPECT_TRUE(headless::ProcessStarts().empty());
  headless::Stop();
}

TEST(ProcessStarts, UnknownNamesAreRefusedWithoutAHost) {
  // With no host installed, unknown names must still fail and leave the zeroed info as it was.
  InstallHost(nullptr);
  std::u16string line = u"x";
  PROCESS_INFORMATION info{};
  for (const char16_t* refused : {u"sh", u"/bin/true", u"true", u"tessel-help"})
    EXPECT_FALSE(Start(refused, &line, &info));
  EXPECT_EQ(info.dwProcessId, 0u);
}

TEST(ProgramFolders, NamesAreFoundOnlyAsPlainFilesInAbsoluteFolders) {
  TempTree first, second;
  first.Write("a.htc", "1");
  second.Write("a.htc", "2");
  second.Write("b.htc", "2");
  second.Write("sub/c.htc", "2");
  second.Write(".d.htc", "2");
  std::error_code error;
  ASSERT_TRUE(std::filesystem::create_directory(first.path + "/e.htc", error));
  second.Write("e.htc", "2");
  // A relative folder and an empty one come first and are skipped. The first absolute folder that
  // holds the name as a plain file wins, so a.htc comes from the first folder.
  const std::vector<std::string> folders = {"relative", "", first.path, second.path};
  const struct {
    std::string name;
    std::string found;  // empty: not found
  } cases[] = {
      {"a.htc", first.path + "/a.htc"},
      {"b.htc", second.path + "/b.htc"},
      {"e.htc", second.path + "/e.htc"},  // a folder of that name is passed over
      {"sub/c.htc", ""},
      {"sub\\c.htc", ""},
      {"../" + std::filesystem::path(second.path).filename().string() + "/b.htc", ""},
      {".d.htc", ""},
      {".", ""},
      {"..", ""},
      {"", ""},
      {"a.htc\n", ""},
      {"fehlt.htc", ""},
  };
  // Names with a slash, a backslash, a leading dot, a parent step, a line break, or nothing at all
  // are found in no folder.
  for (const auto& c : cases) {
    std::string path;
    EXPECT_EQ(proc::FindInFolders(c.name, folders, &path), !c.found.empty()) << c.name;
    EXPECT_EQ(path, c.found) << c.name;
  }
  std::string path;
  // A list of only relative folders finds nothing.
  EXPECT_FALSE(proc::FindInFolders("a.htc", {"relative", "."}, &path));
}

TEST(CommandLine, TheFileIsTheLineWithoutOuterBlanksAndOnePairOfQuotes) {
  const struct {
    const char16_t* line;
    std::u16string file;
  } cases[] = {
      {u"Tessel Help.htc", u"Tessel Help.htc"},
      {u"  \"Tessel Help.htc\"  ", u"Tessel Help.htc"},
      {u"\"\"a.htc\"\"", u"\"a.htc\""},  // one pair only
      {u"\"a.htc", u"\"a.htc"},          // a quote without its partner stays
      {u"\"", u"\""},
      {u"\"\"", u""},
      {u"   ", u""},
      {u"", u""},
      {nullptr, u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(proc::CommandLineFile(c.line), c.file)
        << (c.line != nullptr ? Utf16ToUtf8(c.line) : "(null)");
}

TEST(ProgramFolders, TheRunningProgramsFolderComesFirst) {
  std::vector<std::string> folders = proc::ProgramFolders();
  ASSERT_EQ(folders.size(), 2u);
  const std::string self = ProgramFolder();
  // The test takes "." to mean that its own folder could not be determined.
  ASSERT_NE(self, ".") << "the test cannot tell its own folder";
  EXPECT_EQ(folders[0], self);
  EXPECT_EQ(folders[1].front(), '/');
  EXPECT_TRUE(folders[1].ends_with("/lib/tessel"));
}

// Reads the FIFO until its writer closes it; what came, or "" when nothing did in time.
std::string ReadReport(int fd) {
  // Each wait allows CHILD_PATIENCE_MS for more data. A read of 0 means the probe has closed its
  // end, and a timeout returns whatever arrived so far.
  std::string text;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, CHILD_PATIENCE_MS) <= 0) return text;
    char buffer[512];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return text;
    text.append(buffer, static_cast<size_t>(n));
  }
}

// Whether the process is gone, neither running nor a zombie; waits for it to end.
bool Reaped(pid_t pid) {
  // A zombie keeps its /proc entry, so the stat file vanishes only once the child has been waited
  // for; this test never waits for it, so the code under test must. The file is checked every 10
  // ms, at most 3000 times.
  std::string stat = "/proc/" + std::to_string(pid) + "/stat";
  for (int waited = 0; waited < CHILD_PATIENCE_MS; waited += 10) {
    std::ifstream in(stat);
    if (!in) return true;
    usleep(10000);
  }
  return false;
}

class RealStartTest : public testing::Test {
 protected:
  // Each test gets a new folder holding the FIFO named report, and HELP_PROBE_FIFO tells the probe
  // where to write. viewer is where InstallProbe puts the probe under the viewer's name.
  void SetUp() override {
    viewer = folder.path + "/tessel-help";
    fifo = folder.path + "/report";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    setenv("HELP_PROBE_FIFO", fifo.c_str(), 1);
  }
  // Unset so that later tests do not see this test's FIFO.
  void TearDown() override { unsetenv("HELP_PROBE_FIFO"); }

  void InstallProbe(std::filesystem::perms perms) {
    std::error_code error;
    // HELP_PROBE is the built probe program; the permissions given decide whether it can be run.
    std::filesystem::copy_file(HELP_PROBE, viewer, error);
    ASSERT_FALSE(error) << error.message();
    std::filesystem::permissions(viewer, perms, error);
    ASSERT_FALSE(error) << error.message();
  }

  TempTree folder;
  std::string viewer, fifo;
};

TEST_F(RealStartTest, TheProgramGetsOneArgumentNoInputNoDescriptorsAndIsReaped) {
  InstallProbe(std::filesystem::perms::owner_all);
  // Opened before the start and non-blocking, so this open does not wait for a writer, and the
  // probe's write-only open finds a reader. O_CLOEXEC keeps this descriptor out of the child's
  // list.
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  // The expected fds=0,1,2 then shows that this inheritable descriptor does not reach the child.
  int inherited = open("/dev/null", O_RDONLY);  // without O_CLOEXEC on purpose
  pid_t pid = 0;
  ASSERT_TRUE(proc::StartProgram("tessel-help", "Tessel Help.htc", {folder.path}, &pid));
  EXPECT_GT(pid, 0);
  // The command line arrives as a single argument with its blank, and standard input is /dev/null.
  EXPECT_EQ(ReadReport(reader), "args=Tessel Help.htc\nstdin=null\nfds=0,1,2\n");
  EXPECT_TRUE(Reaped(pid));
  close(inherited);
  close(reader);
}

TEST_F(RealStartTest, NoArgumentWhenTheCommandLineIsEmpty) {
  InstallProbe(std::filesystem::perms::owner_all);
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  pid_t pid = 0;
  ASSERT_TRUE(proc::StartProgram("tessel-help", "", {folder.path}, &pid));
  EXPECT_EQ(ReadReport(reader), "args=\nstdin=null\nfds=0,1,2\n");
  EXPECT_TRUE(Reaped(pid));
  close(reader);
}

TEST_F(RealStartTest, AMissingOrUnusableProgramIsNotStarted) {
  pid_t pid = 0;
  // Each of these counts as not started: a name not found in the folder, no folders at all, a file
  // without execute permission, and an executable text file that cannot be run.
  EXPECT_FALSE(proc::StartProgram("tessel-help", "x", {folder.path}, &pid));
  EXPECT_FALSE(proc::StartProgram("tessel-help", "x", {}, &pid));
  InstallProbe(std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_FALSE(proc::StartProgram("tessel-help", "x", {folder.path}, &pid));
  std::error_code error;
  std::filesystem::remove(viewer, error);
  TempTree other;
  other.Write("tessel-help", "not a program\n");
  std::filesystem::permissions(other.path + "/tessel-help", std::filesystem::perms::owner_all,
                               error);
  EXPECT_FALSE(proc::StartProgram("tessel-help", "x", {other.path}, &pid));
}

}  // namespace
