// tessel-engine: the game model and the computer player on the command line. Computer
// against computer matches with statistics, and evaluation and search of given positions.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "ai/evaluate.h"
#include "ai/levels.h"
#include "ai/search.h"
#include "game/notation.h"
#include "platform/random.h"
#include "tools/engine/position.h"
#include "tools/engine/selfplay.h"
#include "tools/engine/trace.h"

namespace {

// The exit code for a bad command, a bad option or a malformed seed setting.
constexpr int EXIT_USAGE = 2;
constexpr size_t MAX_LINE = 4096;  // longer input lines are refused, not stored
constexpr int DEFAULT_MAX_PLIES = 1000;
// Upper bound for --games, --nodes and --max-plies; --max-plies is cast to int for PlaySelfGame,
// and 1000000000 fits in it.
constexpr uint64_t MAX_COUNT = 1000000000;
// Ladder defaults; unlike selfplay, its seed is fixed, so a ladder run repeats unless --seed
// changes it.
constexpr int DEFAULT_LADDER_PLIES = 300;
constexpr uint64_t DEFAULT_LADDER_GAMES = 10;
constexpr uint64_t DEFAULT_LADDER_SEED = 1;

// Written to standard output for help, and to standard error after a problem by Usage.
const char* const USAGE =
    "usage: tessel-engine selfplay [--games N] [--seed S] [--max-plies P] [--trace]\n"
    "                              [--white LEVEL] [--black LEVEL] [--notation standard]\n"
    "                              [--nodes N]\n"
    "       tessel-engine ladder [--games N] [--seed S] [--max-plies P] [--nodes N]\n"
    "       tessel-engine eval\n"
    "       tessel-engine search [--random zero] [--seed S] [--notation standard]\n"
    "\n"
    "selfplay  plays N games computer against computer (default 1) and prints each result\n"
    "          and the totals; --trace prints every move; a game still running after P\n"
    "          plies (default 1000) counts as unfinished. The same seed gives the same games.\n"
    "          --white and --black set each side's level, levels 1 to 7 (default 3, the\n"
    "          handheld's): 1 beginner, 2 easy, 3 handheld, 4 quick, 5 about 0.3 s, 6 about\n"
    "          1 s, 7 master, about 2 s a move. --nodes N makes levels 5 to 7 think for N,\n"
    "          3N and 6N nodes instead of by the clock, so that their games repeat.\n"
    "          --notation standard writes the trace as d6, f2-f4 and f2-f4xd5.\n"
    "ladder    plays each level against the next with both colours, N games each way\n"
    "          (default 10) from seed S (default 1), at most P plies a game (default 300),\n"
    "          and prints the share of the decided games the higher level won.\n"
    "eval      prints the evaluation for the side to move of each position on standard input.\n"
    "search    prints the best score and move (from.a from.b to.a to.b removes removed.a\n"
    "          removed.b) of each position; --random zero leaves out the random term;\n"
    "          --notation standard writes the move as d6, f2-f4 or f2-f4xd5.\n"
    "\n"
    "A position is one line: cells=<49 comma-separated cell values, index a*7+b>\n"
    "flags=<GameFlags> white=<isComputer>,<lost>,<inHand> black=<isComputer>,<lost>,<inHand>\n";

int Usage(const char* problem) {
  std::fprintf(stderr, "tessel-engine: %s\n%s", problem, USAGE);
  return EXIT_USAGE;
}

// A count written as a seed is, within [min, max].
bool ParseCount(const char* text, uint64_t min, uint64_t max, uint64_t& value) {
  // A missing value (the option was the last argument) gives null text and fails, as does a number
  // outside [min, max].
  return text != nullptr && ParseSeed(text, &value) && value >= min && value <= max;
}

// The seed named by TESSEL_SEED (checked at the start), else one from the clock; printed
// so a run can be repeated.
uint64_t DefaultSeed() {
  uint64_t seed = 0;
  if (SeedSetting(&seed)) return seed;
  // Clock ticks since the epoch in the clock's own unit, used only when no setting names a seed.
  return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

void PrintMove(int ply, uint32_t turnFlags, const Move& m) {
  std::printf("%s\n", TraceMoveLine(ply, turnFlags, m).c_str());
}

void PrintStandardMove(int ply, uint32_t turnFlags, const Move& m) {
  std::printf("%s\n", StandardMoveLine(ply, turnFlags, m).c_str());
}

// A level, 1 to 7.
bool ParseLevel(const char* text, int& level) {
  uint64_t value = 0;
  // The result is stored only after the range check passes, so a bad level leaves the default in
  // place.
  if (!ParseCount(text, LEVEL_MIN, LEVEL_MAX, value)) return false;
  level = static_cast<int>(value);
  return true;
}

int SelfPlay(int argc, char** argv) {
  uint64_t games = 1;
  uint64_t maxPlies = DEFAULT_MAX_PLIES;
  uint64_t seed = 0;
  bool seedGiven = false;
  bool trace = false;
  bool standard = false;
  // Indexed by WHITE and BLACK; both sides play the handheld level unless --white or --black says
  // otherwise.
  int levels[2] = {LEVEL_HANDHELD, LEVEL_HANDHELD};
  uint64_t nodes = 0;
  // Arguments start at 2, after the program and the command; value is the next argument or null at
  // the end, and each option that takes a value skips it with ++i.
  for (int i = 2; i < argc; ++i) {
    std::string_view arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--trace") {
      trace = true;
    } else if (arg == "--white" || arg == "--black") {
      // The option's own name picks the slot, so "--black 5" sets levels[BLACK] to 5.
      if (!ParseLevel(value, levels[arg == "--white" ? WHITE : BLACK]))
        return Usage((std::string(arg) + " needs one of the levels 1 to 7").c_str());
      ++i;
    } else if (arg == "--notation") {
      if (value == nullptr || std::strcmp(value, "standard") != 0)
        return Usage("--notation takes only standard");
      standard = true;
      ++i;
    } else if (arg == "--nodes") {
      if (!ParseCount(value, 1, MAX_COUNT, nodes)) return Usage("--nodes needs a number from 1");
      ++i;
    } else if (arg == "--games") {
      if (!ParseCount(value, 1, MAX_COUNT, games)) return Usage("--games needs a number from 1");
      ++i;
    } else if (arg == "--max-plies") {
      if (!ParseCount(value, 1, MAX_COUNT, maxPlies))
        return Usage("--max-plies needs a number from 1");
      ++i;
    } else if (arg == "--seed") {
      if (value == nullptr || !ParseSeed(value, &seed)) return Usage("--seed needs a number");
      seedGiven = true;
      ++i;
    } else {
      return Usage(("unknown option for selfplay: " + std::string(arg)).c_str());
    }
  }
  // The same seed feeds both the random source and the levels before the first game, which is what
  // makes the same seed replay the same games.
  if (!seedGiven) seed = DefaultSeed();
  SeedRandom(seed);
  SeedLevels(seed);
  // nodes stays 0 when --nodes is absent.
  SetLevelNodeCap(nodes);
  std::printf("seed %llu\n", static_cast<unsigned long long>(seed));

  uint64_t wins[2] = {0, 0};
  uint64_t unfinished = 0;
  uint64_t totalPlies = 0;
  uint64_t longest = 0;
  uint64_t longestGame = 0;
  MoveObserver observer = nullptr;
  // No observer without --trace, so PlaySelfGame prints no moves.
  if (trace) observer = standard ? PrintStandardMove : PrintMove;
  auto start = std::chrono::steady_clock::now();
  for (uint64_t game = 1; game <= games; ++game) {
    SelfPlayResult result =
        PlaySelfGame(static_cast<int>(maxPlies), observer, levels[WHITE], levels[BLACK]);
    // An unfinished game counts for neither side; otherwise the winner indexes wins.
    if (result.winner == NO_WINNER)
      ++unfinished;
    else
      ++wins[result.winner];
    std::printf("%s\n", GameResultLine(game, result.winner, result.plies).c_str());
    totalPlies += static_cast<uint64_t>(result.plies);
    // Strictly greater, so among games of equal length the first one is reported.
    if (static_cast<uint64_t>(result.plies) > longest) {
      longest = static_cast<uint64_t>(result.plies);
      longestGame = game;
    }
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf("games: %llu\n", static_cast<unsigned long long>(games));
  std::printf("white wins: %llu\n", static_cast<unsigned long long>(wins[WHITE]));
  std::printf("black wins: %llu\n", static_cast<unsigned long long>(wins[BLACK]));
  std::printf("unfinished: %llu\n", static_cast<unsigned long long>(unfinished));
  // games is at least 1 after parsing, so the mean never divides by zero.
  std::printf("mean plies: %.1f\n", static_cast<double>(totalPlies) / static_cast<double>(games));
  std::printf("longest: %llu plies (game %llu)\n", static_cast<unsigned long long>(longest),
              static_cast<unsigned long long>(longestGame));
  // A run too short to register any elapsed time prints 0.0 rather than dividing by zero.
  std::printf("games per second: %.1f\n", seconds > 0 ? static_cast<double>(games) / seconds : 0.0);
  return 0;
}

// Each level against the next, both colours, from fixed seeds.
int Ladder(int argc, char** argv) {
  uint64_t games = DEFAULT_LADDER_GAMES;
  uint64_t maxPlies = DEFAULT_LADDER_PLIES;
  uint64_t seed = DEFAULT_LADDER_SEED;
  uint64_t nodes = 0;
  // Every ladder option takes a value, so the single ++i at the end of the loop body skips it; an
  // unknown option returns before reaching it.
  for (int i = 2; i < argc; ++i) {
    std::string_view arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--games") {
      if (!ParseCount(value, 1, MAX_COUNT, games)) return Usage("--games needs a number from 1");
    } else if (arg == "--max-plies") {
      if (!ParseCount(value, 1, MAX_COUNT, maxPlies))
        return Usage("--max-plies needs a number from 1");
    } else if (arg == "--seed") {
      if (value == nullptr || !ParseSeed(value, &seed)) return Usage("--seed needs a number");
    } else if (arg == "--nodes") {
      if (!ParseCount(value, 1, MAX_COUNT, nodes)) return Usage("--nodes needs a number from 1");
    } else {
      return Usage(("unknown option for ladder: " + std::string(arg)).c_str());
    }
    ++i;
  }
  SetLevelNodeCap(nodes);
  std::printf("seed %llu, %llu games a pair and colour\n", static_cast<unsigned long long>(seed),
              static_cast<unsigned long long>(games));
  std::printf("%-8s %7s %7s %7s %10s %9s\n", "pair", "games", "higher", "lower", "unfinished",
              "higher %");
  // One row per neighbouring pair, low against low + 1, up to LEVEL_MAX.
  for (int low = LEVEL_MIN; low < LEVEL_MAX; ++low) {
    const int high = low + 1;
    // Every pair starts from the same seed, so a pair's games do not depend on the others.
    SeedRandom(seed);
    SeedLevels(seed);
    uint64_t highWins = 0, lowWins = 0, unfinished = 0;
    // The first games games give high the white pieces and the rest give it black; with games 10,
    // games 0 to 9 have high as white and 10 to 19 as black.
    for (uint64_t game = 0; game < 2 * games; ++game) {
      const bool highWhite = game < games;
      const SelfPlayResult r = PlaySelfGame(static_cast<int>(maxPlies), nullptr,
                                            highWhite ? high : low, highWhite ? low : high);
      // The higher level won when the winner's colour matches highWhite, e.g. WHITE won and high
      // played white.
      if (r.winner == NO_WINNER)
        ++unfinished;
      else if ((r.winner == WHITE) == highWhite)
        ++highWins;
      else
        ++lowWins;
    }
    const uint64_t decided = highWins + lowWins;
    // Stays "-" when every game was unfinished; with 7 higher and 3 lower wins it becomes "70.0".
    char share[16] = "-";
    if (decided > 0)
      std::snprintf(share, sizeof share, "%.1f",
                    100.0 * static_cast<double>(highWins) / static_cast<double>(decided));
    std::printf("%d-%d      %7llu %7llu %7llu %10llu %9s\n", high, low,
                static_cast<unsigned long long>(2 * games),
                static_cast<unsigned long long>(highWins), static_cast<unsigned long long>(lowWins),
                static_cast<unsigned long long>(unfinished), share);
    // Each row is flushed as soon as it is done, so results appear while later pairs are still
    // playing.
    std::fflush(stdout);
  }
  return 0;
}

// Reads one line of standard input; false at the end. A line longer than MAX_LINE is read
// to its end but not kept, and tooLong is set.
bool ReadLine(std::string& line, bool& tooLong) {
  // End of input before any character means no line; a final line without a newline is still
  // returned.
  line.clear();
  tooLong = false;
  int c = std::getchar();
  if (c == EOF) return false;
  while (c != EOF && c != '\n') {
    if (line.size() < MAX_LINE)
      line.push_back(static_cast<char>(c));
    else
      tooLong = true;
    c = std::getchar();
  }
  return true;
}

// Installed with --random zero, so the search's random term is always 0 and its results depend
// only on the position.
uint32_t NoRandom() {
  return 0;
}

int Positions(int argc, char** argv, bool search) {
  bool standard = false;
  // Every option requires search, so eval accepts none and any argument after it goes to Usage.
  for (int i = 2; i < argc; ++i) {
    std::string_view arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    uint64_t seed = 0;
    if (search && arg == "--random" && value != nullptr && std::strcmp(value, "zero") == 0) {
      SetSearchRandomSource(NoRandom);
      ++i;
    } else if (search && arg == "--notation" && value != nullptr &&
               std::strcmp(value, "standard") == 0) {
      standard = true;
      ++i;
    } else if (search && arg == "--seed" && value != nullptr && ParseSeed(value, &seed)) {
      SeedRandom(seed);
      ++i;
    } else {
      return Usage(("bad option: " + std::string(arg)).c_str());
    }
  }

  std::string line;
  bool tooLong = false;
  int failures = 0;
  // number counts every line read, blank and comment lines included, so error messages name the
  // true line of the input.
  for (long number = 1; ReadLine(line, tooLong); ++number) {
    size_t first = line.find_first_not_of(" \t\r");
    // Blank lines and lines whose first non-blank character is # are skipped, but a line that is
    // too long is always reported, even if it starts with #.
    if (!tooLong && (first == std::string::npos || line[first] == '#')) continue;
    Position position;
    std::string error;
    if (tooLong) error = "line longer than " + std::to_string(MAX_LINE) + " characters";
    // A bad line is reported and counted, and reading goes on with the next one.
    if (tooLong || !ParsePosition(line, position, error)) {
      std::fprintf(stderr, "tessel-engine: line %ld: %s\n", number, error.c_str());
      ++failures;
      continue;
    }
    // Evaluate and SearchBest below both read gameBoard, after InstallPosition has been called
    // with the parsed position.
    InstallPosition(position);
    if (!search) {
      std::printf("%d\n", Evaluate(gameBoard));
      continue;
    }
    // best.to.b starts at HAND, so if the search leaves it there the output is "none" instead of a
    // move.
    Move best{{0, 0}, {HAND, HAND}, 0, {0, 0}};
    int32_t score = SearchBest(gameBoard, best, SEARCH_DEPTH);
    if (best.to.b == HAND)
      std::printf("%d none\n", score);
    else if (standard)
      std::printf("%d %s\n", score, MoveText(best, (position.flags & GF_PLACING) != 0).c_str());
    else
      std::printf("%d %d %d %d %d %d %d %d\n", score, best.from.a, best.from.b, best.to.a,
                  best.to.b, best.removes, best.removed.a, best.removed.b);
  }
  std::fflush(stdout);
  // Exit code 1 when any line failed, even though every good line was still answered.
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("no command given");
  std::string_view command = argv[1];
  // Help is handled before the seed setting is checked, so it still works when that setting is
  // malformed.
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(USAGE, stdout);
    return 0;
  }
  // A malformed setting is refused as a bad argument is, before anything runs.
  if (std::string error; !CheckSeedSetting(&error)) {
    std::fprintf(stderr, "tessel-engine: %s\n", error.c_str());
    return EXIT_USAGE;
  }
  // Each command parses its own options from argv[2] on.
  if (command == "selfplay") return SelfPlay(argc, argv);
  if (command == "ladder") return Ladder(argc, argv);
  if (command == "eval") return Positions(argc, argv, false);
  if (command == "search") return Positions(argc, argv, true);
  return Usage(("unknown command: " + std::string(command)).c_str());
}
