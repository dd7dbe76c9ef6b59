// The program as a process: without a loadable language component it says so, names the
// file and the cause, and fails; a second start finds the first window, brings it to the front and
// ends without a window.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/app.h"
#include "platform/headless.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "tests/shell/program.h"
#include "tests/support/child.h"

namespace {

bool Exists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

std::string Runner() {
  return ProgramFolder() + "/tessel-run";
}

// A language component that cannot be loaded: the designed message box, then one line on
// standard error naming the file and the cause, and a failure's exit code.
struct BrokenComponent {
  const char* name;
  bool present;            // whether a file TesselLangComp.dll lies beside the program
  std::string (*bytes)();  // its contents
};

std::string RealComponent() {
  return ReadWholeFile(ProgramFolder() + "/TesselLangComp.dll");
}

const BrokenComponent BROKEN_COMPONENTS[] = {
    {"Missing", false, nullptr},
    {"Empty", true, [] { return std::string(); }},
    {"Truncated", true, [] { return RealComponent().substr(0, RealComponent().size() / 2); }},
    {"OtherMachine", true,
     [] {
       std::string elf = RealComponent();
       elf.replace(18, 2, std::string("\x28\x00", 2));  // e_machine: 32-bit ARM
       return elf;
     }},
    {"RandomBytes", true,
     [] {
       std::string noise(4096, '\0');
       uint32_t x = 2463534242u;
       for (char& c : noise) {
         x ^= x << 13, x ^= x >> 17, x ^= x << 5;
         c = static_cast<char>(x);
       }
       return noise;
     }},
};

// A case by its name: its bytes would print the address of the function that makes them.
void PrintTo(const BrokenComponent& c, std::ostream* os) {
  *os << c.name;
}

class LanguageComponentTest : public testing::TestWithParam<BrokenComponent> {};

// The runner that searches the test's own install folder, which holds no component, after
// its own folder: a game installed on this machine would be found instead of nothing.
std::string UninstalledRunner() {
  return ProgramFolder() + "/tessel-run-uninstalled";
}

TEST_P(LanguageComponentTest, ShowsTheMessageSaysWhyAndFails) {
  ASSERT_FALSE(Exists(TESSEL_TEST_INSTALL_FOLDER "/TesselLangComp.dll"));
  const BrokenComponent& c = GetParam();
  std::string folder = MakeTempFolder("tessel-nolang");
  ASSERT_FALSE(folder.empty());
  std::string program = folder + "/tessel-run";
  std::error_code linked;
  std::filesystem::create_hard_link(UninstalledRunner(), program, linked);
  if (linked) std::filesystem::copy_file(UninstalledRunner(), program);  // another file system
  ASSERT_TRUE(WriteText(folder + "/empty.tessel", ""));
  std::string component = folder + "/TesselLangComp.dll";
  if (c.present) {
    ASSERT_TRUE(WriteText(component, c.bytes()));
  }
  std::string errors;
  ChildResult run = RunChild(program, {folder + "/empty.tessel"}, 60, nullptr, &errors);
  EXPECT_EQ(run.status, 1) << run.output << errors;
  EXPECT_EQ(run.output,
            "message box \"Error\": Can't load library file TesselLangComp.dll\n"
            "exit code 1\n");
  const std::string installFolder = TESSEL_TEST_INSTALL_FOLDER;
  EXPECT_EQ(errors, c.present ? "tessel: " + component + ": not a valid language component\n"
                              : "tessel: TesselLangComp.dll: not found in " + folder + ", " +
                                    installFolder + "\n");
  RemoveFolder(folder);
}

INSTANTIATE_TEST_SUITE_P(Table, LanguageComponentTest, testing::ValuesIn(BROKEN_COMPONENTS),
                         [](const testing::TestParamInfo<BrokenComponent>& info) {
                           return std::string(info.param.name);
                         });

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
    // The raise crosses processes; a loaded machine may take its time. Waits until it is
    // seen, at most half a minute.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (headless::Raises() == raises && std::chrono::steady_clock::now() < deadline) {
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
