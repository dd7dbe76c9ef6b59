// tessel-soak: plays many seeded games of the real program on the headless host under
// random input and checks the game's invariants after every event. Game k of a run uses
// seed S + k, so `--seed S+k --games 1` replays it alone.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/random.h"
#include "tools/soak/soak.h"

namespace {

constexpr int EXIT_FAULT = 1;
constexpr int EXIT_USAGE = 2;
constexpr int DEFAULT_GAMES = 10;
constexpr int DEFAULT_EVENTS = 400;
// Real seconds one game may take before the run counts as hung. Far above what a game
// needs, so it only ever fires on a loop that does not end.
constexpr unsigned WATCHDOG_SECONDS = 600;

const char* const USAGE =
    "usage: tessel-soak [--games N] [--seed S] [--events E]\n"
    "\n"
    "Plays N games (default 10) of the program on a virtual screen with random input:\n"
    "E events each (default 400), then closes it. Game k uses seed S + k (S default 1).\n"
    "After every event the pieces of each side must add up to nine and GameFlags must be\n"
    "a legal state; at the end no window or timer may be left. Prints one line per game\n"
    "and a summary; exits 1 on a fault, with the seed and event that reproduce it.\n";

std::string registryFolder;  // the private registry's folder, removed at the end

int Usage(const std::string& problem) {
  std::fprintf(stderr, "tessel-soak: %s\n%s", problem.c_str(), USAGE);
  return EXIT_USAGE;
}

// Writes a number to stderr without the allocating printf family (signal handler).
void WriteNumber(uint64_t n) {
  char digits[24];
  int i = sizeof digits;
  do digits[--i] = static_cast<char>('0' + n % 10);
  while ((n /= 10) != 0 && i > 0);
  (void)!write(STDERR_FILENO, digits + i, sizeof digits - i);
}

void WriteText(const char* text) {
  (void)!write(STDERR_FILENO, text, std::char_traits<char>::length(text));
}

void OnWatchdog(int) {
  WriteText("tessel-soak: FAULT: game seed ");
  WriteNumber(soakSeed);
  WriteText(" hangs after event ");
  WriteNumber(static_cast<uint64_t>(soakEvent));
  WriteText("\n");
  _exit(EXIT_FAULT);
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t games = DEFAULT_GAMES;
  uint64_t seed = 1;
  uint64_t events = DEFAULT_EVENTS;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(USAGE, stdout);
      return 0;
    }
    uint64_t* target = arg == "--games"    ? &games
                       : arg == "--seed"   ? &seed
                       : arg == "--events" ? &events
                                           : nullptr;
    if (target == nullptr) return Usage("unknown option " + arg);
    if (i + 1 >= argc || !ParseSeed(argv[i + 1], target)) return Usage(arg + " needs a number");
    ++i;
  }
  if (events > 1000000) return Usage("--events is at most 1000000");

  std::string folder = (std::filesystem::temp_directory_path() / "tessel-soak-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    std::fprintf(stderr, "tessel-soak: cannot make a folder for the registry\n");
    return EXIT_FAULT;
  }
  registryFolder = folder;
  signal(SIGALRM, OnWatchdog);

  uint64_t played = 0;
  uint64_t given = 0;
  int faults = 0;
  for (uint64_t k = 0; k < games; ++k) {
    alarm(WATCHDOG_SECONDS);
    const SoakResult result = PlaySoakGame(seed + k, static_cast<int>(events), registryFolder);
    alarm(0);
    ++played;
    given += result.events;
    std::printf("game seed %llu: %d events, %s\n", static_cast<unsigned long long>(seed + k),
                result.events, result.outcome.c_str());
    std::fflush(stdout);
    if (result.fault) {
      ++faults;
      std::printf("reproduce: tessel-soak --seed %llu --games 1 --events %d\n",
                  static_cast<unsigned long long>(seed + k), result.faultEvent);
    }
  }
  std::error_code error;
  std::filesystem::remove_all(registryFolder, error);
  std::printf("soak: %llu games, %llu events, %d faults\n", static_cast<unsigned long long>(played),
              static_cast<unsigned long long>(given), faults);
  return faults == 0 ? 0 : EXIT_FAULT;
}
