// The program as a process: without its language component it says so and ends, and a
// second start finds the first window, brings it to the front and ends without a window.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/headless.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "shell/app.h"
#include "tests/shell/child.h"
#include "tests/shell/program.h"

namespace {

bool Exists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

std::string Runner() {
  return ProgramFolder() + "/tessel-run";
}

TEST(MissingLanguageComponent, ShowsTheOneMessageAndEndsWithExitCode0) {
  if (Exists(TESSEL_INSTALLED_LANGUAGE_COMPONENT))
    GTEST_SKIP() << "an installed " << TESSEL_INSTALLED_LANGUAGE_COMPONENT
                 << " would be found instead";
  std::string folder = MakeTempFolder("tessel-nolang");
  ASSERT_FALSE(folder.empty());
  std::string program = folder + "/tessel-run";
  std::error_code linked;
  std::filesystem::create_hard_link(Runner(), program, linked);
  if (linked) std::filesystem::copy_file(Runner(), program);  // another file system
  ASSERT_TRUE(WriteText(folder + "/empty.tessel", ""));
  ChildResult run = RunChild(program, {folder + "/empty.tessel"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output,
            "message box \"Error\": Can't load library file TesselLangComp.dll\n"
            "exit code 0\n");
  RemoveFolder(folder);
}

// Cross-process windows are found in a private runtime folder of the test's own.
class SecondStartTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    folder = MakeTempFolder("tessel-runtime");
    ASSERT_FALSE(folder.empty());
    chmod(folder.c_str(), 0700);
    setenv("TESSEL_RUNTIME_DIR", folder.c_str(), 1);
  }
  void TearDown() override {
    ProgramTest::TearDown();
    unsetenv("TESSEL_RUNTIME_DIR");
    RemoveFolder(folder);
  }
  std::string folder;
};

void Serve() {
  headless::RunUntilIdle();
}

TEST_F(SecondStartTest, ASecondProcessRaisesTheFirstWindowAndEndsWithExitCode0) {
  ASSERT_TRUE(WriteText(folder + "/empty.tessel", ""));
  Screen(480, 240);
  Step([&] {
    PassSplash();
    int raises = headless::Raises();  // the splash came to the front by itself
    ChildResult second = RunChild(Runner(), {folder + "/empty.tessel"}, 60, Serve);
    // Nothing shown, no window left running: it ended before creating anything.
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.output, "exit code 0\n");
    for (int i = 0; i < 1000 && headless::Raises() == raises; ++i) {
      Serve();
      usleep(1000);
    }
    EXPECT_EQ(headless::Raises(), raises + 1);
    EXPECT_TRUE(WindowAlive());
    int registrations = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      registrations += entry.path().extension() == ".reg";
    EXPECT_EQ(registrations, 1);
  });
  EXPECT_EQ(RunProgram(), 0);
}

using SameProcessTest = ProgramTest;

TEST_F(SameProcessTest, ASecondStartInTheSameProcessCreatesNothing) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    HWND first = mainWindow;
    int raises = headless::Raises();
    EXPECT_EQ(WinMain(GetModuleHandle(nullptr), nullptr, nullptr, SW_SHOW), 0);
    EXPECT_EQ(mainWindow, first);
    EXPECT_EQ(GetWindow(first, GW_HWNDFIRST), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), nullptr);  // still the only top-level window
    EXPECT_EQ(headless::Raises(), raises + 1);
    EXPECT_EQ(GetForegroundWindow(), first);
    EXPECT_EQ(BoxCount(), 0);
  });
  EXPECT_EQ(RunProgram(), 0);
}

}  // namespace
