// tessel-run: plays a script of input events against the real program on the headless
// host, with virtual time, and saves screenshots. End-to-end tests and demonstrations
// without a display.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/random.h"
#include "tools/runner/run.h"
#include "tools/runner/script.h"

namespace {

// Exit status for a bad command line, seed setting, unreadable script or script that does not
// parse, each refused before anything runs, as the usage text promises.
constexpr int EXIT_USAGE = 2;
// 1 << 20 is 1,048,576 bytes, the 1 MiB named in the read error below.
constexpr std::streamsize MAX_SCRIPT_BYTES = 1 << 20;

const char* const USAGE =
    "usage: tessel-run SCRIPT [--screen WxH] [--out DIR] [--record FILE]\n"
    "\n"
    "Runs the game on a virtual screen (default 480x240) under the script's steps and prints\n"
    "every message box it shows and its exit code. Screenshots go to DIR (default .).\n"
    "--record writes the moves of the games played, one per line, and each game's\n"
    "result, as tessel-engine selfplay --trace prints them.\n"
    "\n"
    "A script has one step per line; blank lines and lines starting with # are skipped:\n"
    "  press X Y | move X Y | release X Y | tap X Y | doubletap X Y\n"
    "                    the stylus at a screen pixel; @A,B instead of X Y is grid point\n"
    "                    (A, B) of the board as laid out when the step runs\n"
    "  key NAME          a key: a letter (upper case with shift), a digit, enter, escape,\n"
    "                    tab, space, backspace, delete, left, right, up, down, home, end, f1\n"
    "  char C            one typed character\n"
    "  type TEXT         typed text, the rest of the line\n"
    "  menu ID           a command to the main window: a number or a name such as CMD_STOP\n"
    "  wait MS           lets MS milliseconds of virtual time pass; timers fire\n"
    "  answer yes|no|ok|cancel\n"
    "                    answers the open message box, or the next one to open\n"
    "  screenshot FILE.png\n"
    "                    saves the screen, relative to DIR\n"
    "  resize W H        the screen changes size\n"
    "  close             the window's close button\n"
    "  suspend           the host suspends the program, as a browser hides its page: what\n"
    "                    a close keeps is written, and the game goes on\n"
    "  reload            the program ends as at a reloaded browser page and starts again\n"
    "                    with the game it kept after its last completed move (a script\n"
    "                    with this step runs on a host that keeps games, as the page's)\n"
    "  click ID|ok|cancel\n"
    "                    clicks control ID of the open dialog, or its caption's OK or close\n"
    "  demo piece white|black @A,B | demo flags NAME... | demo clocks W B\n"
    "  demo counters white|black LOST INHAND\n"
    "                    demonstration only: sets a piece, GameFlags (running,\n"
    "                    white-to-move, placing, jumping, removing, turn-done, animating),\n"
    "                    the clocks in seconds or a side's counters directly, not through\n"
    "                    input\n"
    "\n"
    "Exit status: the program's exit code; 1 when a step failed or did not run because the\n"
    "program had ended; 2 for a bad command line or script, before anything runs.\n";

// Prints the problem and then the whole usage text to stderr, and returns EXIT_USAGE so a caller
// can return it directly from main.
int Usage(const std::string& problem) {
  std::fprintf(stderr, "tessel-run: %s\n%s", problem.c_str(), USAGE);
  return EXIT_USAGE;
}

// Reads the script as raw bytes, with no newline translation.
bool ReadFile(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // The size limit is checked only after the whole file is read: 1,048,576 bytes pass, one byte
  // more gives false, as does a read error.
  return !in.bad() && text->size() <= static_cast<size_t>(MAX_SCRIPT_BYTES);
}

}  // namespace

int main(int argc, char** argv) {
  RunOptions options;
  std::string script;
  // Options and the script name may come in any order; the first problem found ends the run at
  // once, so with "a b --help" the second script is refused before help is printed.
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Checked before argv[++i] below, so a value option given as the last argument never reads
    // past argv.
    if ((arg == "--screen" || arg == "--out" || arg == "--record") && i + 1 >= argc)
      return Usage(arg + " needs a value");
    if (arg == "--screen") {
      std::string size = argv[++i];
      // ParseScreenSize fills width and height; on failure the message quotes the text given, for
      // example "480" with no height.
      if (!ParseScreenSize(size, &options.width, &options.height))
        return Usage("--screen needs WIDTHxHEIGHT, each from " + std::to_string(MIN_SCREEN_SIDE) +
                     " to " + std::to_string(MAX_SCREEN_SIDE) + ", not \"" + size + "\"");
    } else if (arg == "--out") {
      options.outFolder = argv[++i];
    } else if (arg == "--record") {
      options.recordFile = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(USAGE, stdout);
      return 0;
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage("unknown option " + arg);
    } else if (!script.empty()) {
      return Usage("one script only");
    } else {
      // An empty argument lands here but leaves script empty, so a later argument can still take
      // its place, and alone it ends in "no script given".
      script = arg;
    }
  }
  // Checked after the loop, so --help works without a script.
  if (script.empty()) return Usage("no script given");
  // The game's random source reads TESSEL_SEED; a malformed one is refused, not ignored.
  if (std::string error; !CheckSeedSetting(&error)) {
    // The seed is checked before the script is read, so a malformed seed is reported even when the
    // script is missing.
    std::fprintf(stderr, "tessel-run: %s\n", error.c_str());
    return EXIT_USAGE;
  }
  std::string text;
  if (!ReadFile(script, &text)) {
    std::fprintf(stderr, "tessel-run: cannot read %s (or it is larger than 1 MiB)\n",
                 script.c_str());
    return EXIT_USAGE;
  }
  std::vector<Step> steps;
  std::string error;
  // Parse errors are printed as ParseScript wrote them, with no tool-name prefix.
  if (!ParseScript(script, text, &steps, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return EXIT_USAGE;
  }
  // Step failures are reported as this name, the step's line and the reason.
  options.scriptName = script;
  // The program's exit code, or 1 when a step failed, was not run, or the record could not be
  // written.
  return RunProgramScript(steps, options);
}
