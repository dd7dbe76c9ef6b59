// tessel-run as a player of scripts: the shipped example, the report of message boxes and
// of the program's end, and scripts that are refused before anything runs.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/shell/program.h"
#include "tests/support/child.h"

namespace {

// The runner is expected beside the other built programs, in the folder ProgramFolder names.
std::string Runner() {
  return ProgramFolder() + "/tessel-run";
}

// The width and height of a PNG file; 0 × 0 when it is none.
std::pair<uint32_t, uint32_t> PngSize(const std::string& path) {
  // The first 24 bytes cover the 8-byte PNG signature and the IHDR chunk up to its width and
  // height.
  std::ifstream file(path, std::ios::binary);
  unsigned char header[24] = {};
  file.read(reinterpret_cast<char*>(header), sizeof header);
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // A file shorter than 24 bytes leaves the stream failed, so a missing, empty or truncated file
  // also gives 0 × 0.
  if (!file || !std::equal(signature, signature + 8, header)) return {0, 0};
  // Reads four bytes as a big-endian number, as PNG stores them; for example, 00 00 01 E0 gives
  // 480.
  auto big = [&](int at) {
    return uint32_t{header[at]} << 24 | uint32_t{header[at + 1]} << 16 |
           uint32_t{header[at + 2]} << 8 | header[at + 3];
  };
  // Width and height sit at offsets 16 and 20, after the signature, the chunk length and the chunk
  // type.
  return {big(16), big(20)};
}

class RunnerTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own temporary folder, so scripts, records and screenshots from one test
    // never meet another's.
    folder = MakeTempFolder("tessel-runner");
    ASSERT_FALSE(folder.empty());
  }
  void TearDown() override { RemoveFolder(folder); }

  // Writes the script and runs it with the extra arguments.
  ChildResult Run(const std::string& script, std::vector<std::string> args = {}) {
    // Every call rewrites the same script file, so a test that runs twice replaces the first
    // script.
    EXPECT_TRUE(WriteText(folder + "/script.tessel", script));
    // The script path must come first, before any options, because the runner takes its script
    // from the first argument.
    args.insert(args.begin(), folder + "/script.tessel");
    return RunChild(Runner(), args);
  }

  std::string folder;
};

// The lines of a file or an output that start a move or a game's result.
std::vector<std::string> TraceLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // rfind with position 0 is a prefix test. Only lines starting with two spaces and "ply ", or
  // with "game ", count, so other output from either program does not affect the comparison.
  for (std::string line; std::getline(in, line);)
    if (line.rfind("  ply ", 0) == 0 || line.rfind("game ", 0) == 0) lines.push_back(line);
  return lines;
}

// The computer against itself in the window plays the engine tool's game of the same seed.
TEST_F(RunnerTest, TheRecordOfAComputerGameEqualsTheEnginesGameOfTheSameSeed) {
  // The environment variable overrides the compile-time source folder, so the test can find the
  // example scripts from another checkout.
  const char* source = std::getenv("TESSEL_SOURCE_DIR");
  if (source == nullptr) source = TESSEL_SOURCE_FOLDER;
  for (const char* seed : {"1", "6"}) {
    SCOPED_TRACE(seed);
    // The seed is set only around the runner's start and removed before the engine runs; the
    // engine gets its seed as an argument instead.
    setenv("TESSEL_SEED", seed, 1);
    const std::string record = folder + "/record.txt";
    ChildResult run = RunChild(Runner(), {std::string(source) + "/examples/computer-game.tessel",
                                          "--out", folder, "--record", record});
    unsetenv("TESSEL_SEED");
    EXPECT_EQ(run.status, 0) << run.output;
    // A clean run prints exactly the closing message box and the exit code, and nothing else.
    EXPECT_EQ(run.output, "message box \"The Tessel\": Spielende.\nexit code 0\n");
    ChildResult engine =
        RunChild(ProgramFolder() + "/tessel-engine", {"selfplay", "--seed", seed, "--trace"});
    ASSERT_EQ(engine.status, 0) << engine.output;
    const std::string recorded = ReadWholeFile(record);
    const std::vector<std::string> expected = TraceLines(engine.output);
    // More than 20 traced lines keeps the comparison from passing on two empty or nearly empty
    // games.
    ASSERT_GT(expected.size(), 20u);
    EXPECT_EQ(TraceLines(recorded), expected);
  }
}

// A TESSEL_SEED that holds no seed is refused before the program runs, as a bad script is;
// a good one is taken.
TEST_F(RunnerTest, AMalformedSeedIsRefusedBeforeTheProgramRuns) {
  struct Case {
    const char* seed;
    int status;
  };
  // The edges of the range are checked: 18446744073709551615 is the largest 64-bit value and is
  // taken, while one more is refused, as are empty text, a sign, a leading space and trailing
  // letters.
  const Case cases[] = {{"", 2},      {"abc", 2},
                        {"12abc", 2}, {"-3", 2},
                        {" 7", 2},    {"18446744073709551616", 2},
                        {"7", 0},     {"18446744073709551615", 0}};
  for (const Case& c : cases) {
    setenv("TESSEL_SEED", c.seed, 1);
    std::string errors;
    // The script only closes the program, so a good seed gives status 0 with nothing on the error
    // stream.
    ASSERT_TRUE(WriteText(folder + "/script.tessel", "close\n"));
    // The refusal message arrives in errors, apart from run.output. That is why a refused seed
    // must leave run.output empty.
    ChildResult run = RunChild(Runner(), {folder + "/script.tessel"}, 60, nullptr, &errors);
    unsetenv("TESSEL_SEED");
    EXPECT_EQ(run.status, c.status) << '"' << c.seed << "\": " << run.output << errors;
    if (c.status == 0) {
      EXPECT_EQ(errors, "") << c.seed;
    } else {
      // Status 2 with no output shows the program never started: a run would at least print its
      // exit code.
      EXPECT_EQ(run.output, "") << c.seed;
      EXPECT_EQ(errors,
                "tessel-run: TESSEL_SEED must be a whole number from 0 to "
                "18446744073709551615, not \"" +
                    std::string(c.seed) + "\"\n");
    }
  }
}

TEST_F(RunnerTest, ARecordThatCannotBeWrittenIsRefusedBeforeTheProgramRuns) {
  // The parent folders do not exist, so the record file cannot be opened. This gives status 1
  // rather than the 2 used for a bad seed or script.
  ChildResult run = Run("close\n", {"--record", folder + "/no/such/folder/record.txt"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("cannot write the record"), std::string::npos) << run.output;
}

TEST_F(RunnerTest, TheExampleRunsToTheEndAndSavesItsScreenshots) {
  const char* source = std::getenv("TESSEL_SOURCE_DIR");
  if (source == nullptr) source = TESSEL_SOURCE_FOLDER;
  ChildResult run = RunChild(
      Runner(), {std::string(source) + "/examples/first-look.tessel", "--out", folder + "/shots"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "exit code 0\n");
  // All four screenshots the example takes must exist as PNG files of 480 × 240.
  for (const char* name : {"splash", "board", "game-menu", "sound-toggled"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(PngSize(folder + "/shots/" + name + ".png"), std::make_pair(480u, 240u));
  }
}

TEST_F(RunnerTest, PrintsEveryMessageBoxAndAnswersOpenAndComingBoxes) {
  // The demo flags put a game in progress, so each close asks for confirmation. "answer no" meets
  // the box that is already open and keeps the program running. "answer yes" waits for the box
  // from the second close and ends the program, so the same box is printed twice.
  ChildResult run =
      Run("wait 4000\n"
          "demo flags running white-to-move placing\n"
          "close\n"
          "answer no\n"   // the box is open by now
          "answer yes\n"  // queued for the next one
          "close\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output,
            "message box \"The Tessel\": Möchten sie das aktuelle Spiel wirklich abbrechen?\n"
            "message box \"The Tessel\": Möchten sie das aktuelle Spiel wirklich abbrechen?\n"
            "exit code 0\n");
}

TEST_F(RunnerTest, SaysWhenTheScriptEndsBeforeTheProgram) {
  // The program is still running after 100 ms, so the runner reports that the script ran out. It
  // still ends the program with exit code 0 and status 0.
  ChildResult run = Run("wait 100\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "the script ended while the program was running\nexit code 0\n");
}

TEST_F(RunnerTest, StepsAfterTheProgramsEndAreReportedAsNotRun) {
  ChildResult run = Run("wait 4000\nclose\n\nscreenshot late.png\nwait 10\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, folder + "/script.tessel:4: not run: the program had ended\nexit code 0\n");
  EXPECT_NE(access((folder + "/late.png").c_str(), F_OK), 0);
}

TEST_F(RunnerTest, TheScreenOptionAndResizeSetTheScreenshotsSize) {
  // --screen sets the size of the first shot, and resize changes it for later ones. The second
  // shot also shows that a subfolder under --out is created.
  ChildResult run =
      Run("screenshot a.png\n"
          "resize 800 480\n"
          "screenshot sub/b.png\n",
          {"--screen", "240x320", "--out", folder});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(PngSize(folder + "/a.png"), std::make_pair(240u, 320u));
  EXPECT_EQ(PngSize(folder + "/sub/b.png"), std::make_pair(800u, 480u));
}

struct BrokenScript {
  const char* name;
  const char* script;
  // The line within the broken part of the script, not counting the screenshot step placed before
  // it.
  int line;
  const char* reason;  // a part of the message
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const BrokenScript& c, std::ostream* os) {
  *os << c.name;
}

class BrokenScriptTest : public RunnerTest, public testing::WithParamInterface<BrokenScript> {};

TEST_P(BrokenScriptTest, IsRefusedWithItsLineBeforeAnythingRuns) {
  const BrokenScript c = GetParam();
  // The screenshot comes first so its absence can show that no step ran, even the steps before the
  // broken line.
  ChildResult run = Run(std::string("screenshot first.png\n") + c.script, {"--out", folder});
  EXPECT_EQ(run.status, 2);
  // The +1 accounts for the screenshot line put in front of each broken script.
  std::string where = folder + "/script.tessel:" + std::to_string(c.line + 1) + ": ";
  EXPECT_EQ(run.output.rfind(where, 0), 0u) << run.output;
  EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
  // Exactly one newline: the refusal is the only output, with no exit-code line, because the
  // program never started.
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  EXPECT_NE(access((folder + "/first.png").c_str(), F_OK), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, BrokenScriptTest,
    testing::Values(
        BrokenScript{"UnknownStep", "wait 10\njump 1 2\n", 2, "unknown step \"jump\""},
        BrokenScript{"MissingY", "tap 10\n", 1, "tap needs"},
        BrokenScript{"NotANumber", "press 1O 20\n", 1, "whole numbers"},
        BrokenScript{"OffTheGrid", "tap @7,0\n", 1, "grid point"},
        BrokenScript{"ExtraWord", "close now\n", 1, "unexpected \"now\""},
        BrokenScript{"UnknownKey", "key hyper\n", 1, "unknown key"},
        BrokenScript{"TwoChars", "char ab\n", 1, "exactly one character"},
        BrokenScript{"NoText", "type\n", 1, "type needs"},
        BrokenScript{"UnknownCommand", "menu CMD_JUMP\n", 1, "menu needs"},
        BrokenScript{"NegativeWait", "wait -5\n", 1, "milliseconds"},
        BrokenScript{"MaybeAnswer", "answer maybe\n", 1, "answer needs"},
        BrokenScript{"NotPng", "screenshot a.bmp\n", 1, ".png"},
        BrokenScript{"OutOfFolder", "screenshot ../a.png\n", 1, "inside the output folder"},
        BrokenScript{"Absolute", "screenshot /tmp/a.png\n", 1, "inside the output folder"},
        BrokenScript{"TinyScreen", "resize 100 100\n", 1, "resize needs"},
        BrokenScript{"DemoNotAPoint", "demo piece white @3,3\n", 1, "point of the board"},
        BrokenScript{"DemoFlag", "demo flags running winning\n", 1, "unknown flag"},
        BrokenScript{"DemoClock", "demo clocks 6000 0\n", 1, "5999"},
        BrokenScript{"ClickNothing", "click\n", 1, "click needs"},
        BrokenScript{"DemoCountersLost", "demo counters white 7 0\n", 1, "lost (0 to 6)"},
        BrokenScript{"DemoCountersColour", "demo counters grey 1 0\n", 1, "white or black"},
        BrokenScript{"ClickZero", "click 0\n", 1, "click needs"},
        BrokenScript{"ClickYes", "click yes\n", 1, "click needs"},
        BrokenScript{"ReloadWhat", "reload now\n", 1, "unexpected \"now\" after reload"},
        BrokenScript{"SuspendWhat", "suspend 1\n", 1, "unexpected \"1\" after suspend"}),
    [](const testing::TestParamInfo<BrokenScript>& info) { return std::string(info.param.name); });

// A reload ends the program as a reloaded page does and starts it again with the game it
// kept: after the splash the screen is the one before, and the game goes on from there.
TEST_F(RunnerTest, AReloadedProgramShowsTheGameAsItStood) {
  // The first reload follows a suspend and the second does not. The game survives both, since
  // black-after.png must equal black.png. The final close asks once, and "answer yes" answers the
  // box it opens.
  ChildResult run =
      Run("wait 4000\n"
          "menu CMD_NEW\n"
          "click ok\n"
          "doubletap @0,0\n"
          "screenshot before.png\n"
          "suspend\n"
          "reload\n"
          "screenshot splash.png\n"
          "wait 4000\n"
          "screenshot after.png\n"
          "key n\n"
          "doubletap @6,6\n"
          "screenshot black.png\n"
          "reload\n"
          "wait 4000\n"
          "screenshot black-after.png\n"
          "close\n"
          "answer yes\n",
          {"--out", folder});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output,
            "message box \"The Tessel\": Möchten sie das aktuelle Spiel wirklich abbrechen?\n"
            "exit code 0\n");
  const std::vector<uint8_t> before = ReadWholeFileBytes(folder + "/before.png");
  ASSERT_FALSE(before.empty());
  // Byte equality of the PNG files means the restored screen matches the one before the reload
  // pixel for pixel.
  EXPECT_EQ(ReadWholeFileBytes(folder + "/after.png"), before);
  // Taken right after the reload, this shot must show the splash, not the restored game.
  EXPECT_NE(ReadWholeFileBytes(folder + "/splash.png"), before);
  const std::vector<uint8_t> black = ReadWholeFileBytes(folder + "/black.png");
  // Black's move after the reload must change the screen, or the second reload would prove
  // nothing.
  EXPECT_NE(black, before);
  EXPECT_EQ(ReadWholeFileBytes(folder + "/black-after.png"), black);
}

TEST_F(RunnerTest, AClickWithoutADialogOrOnAMissingControlFailsTheRun) {
  // The first script clicks with no dialog open. The second opens the new-game dialog with CMD_NEW
  // and clicks a control it lacks.
  for (const char* script : {"wait 4000\nclick 1004\nclose\n",
                             "wait 4000\nmenu CMD_NEW\nclick 4711\nclick cancel\nclose\n"}) {
    ChildResult run = Run(script);
    EXPECT_EQ(run.status, 1) << run.output;
    // Passes if either expected failure appears: a missing line-2 message makes the test search
    // for the line-3 message, and a present one yields 0, which is never npos.
    EXPECT_NE(run.output.find(":2: no dialog is open") == std::string::npos
                  ? run.output.find(":3: the open dialog has no control 4711")
                  : 0,
              std::string::npos)
        << run.output;
  }
}

TEST_F(RunnerTest, AByteOrderMarkBeforeTheFirstStepIsAccepted) {
  // "\xEF\xBB\xBF" is the UTF-8 byte order mark. At the very start it is skipped, and the script
  // runs as if it were not there.
  ChildResult run = Run("\xEF\xBB\xBFwait 4000\nclose\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "exit code 0\n");
  // Only at the very start: inside the script it is a fault.
  run =
      Run("wait 4000\n\xEF\xBB\xBF"
          "close\n");
  EXPECT_EQ(run.status, 2) << run.output;
}

TEST_F(RunnerTest, ABadCommandLineIsRefused) {
  WriteText(folder + "/ok.tessel", "");
  // Each set of arguments is faulty in its own way: no script, a screen below the minimum,
  // --screen or --record without a value, an unknown option, or a script that does not exist.
  for (std::vector<std::string> args : {std::vector<std::string>{},
                                        {folder + "/ok.tessel", "--screen", "100x100"},
                                        {folder + "/ok.tessel", "--screen"},
                                        {folder + "/ok.tessel", "--fast"},
                                        {folder + "/ok.tessel", "--record"},
                                        {folder + "/missing.tessel"}}) {
    ChildResult run = RunChild(Runner(), args);
    EXPECT_EQ(run.status, 2) << run.output;
    // No set may get as far as running the program, which would print the exit-code line.
    EXPECT_EQ(run.output.find("exit code 0\n"), std::string::npos);
  }
}

}  // namespace
