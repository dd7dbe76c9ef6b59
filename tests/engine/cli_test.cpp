// The engine tool as a program: its commands, its output, and how it meets bad arguments
// and bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/files.h"

namespace {

struct Output {
  // This is -1 when the tool did not exit normally, for instance after a signal.
  int exitCode;
  std::string out;
  std::string err;
};

// Runs the tool with arguments and standard input, and collects what it printed. seed:
// the value of TESSEL_SEED (null: unset).
Output Engine(const std::string& arguments, const std::string& input = "",
              const char* seed = nullptr) {
  // CTest may run several cases at once: each process has files of its own.
  const std::string dir = ::testing::TempDir() + std::to_string(getpid()) + "_";
  const std::string in = dir + "engine_in", out = dir + "engine_out", err = dir + "engine_err";
  // The temporary stream is flushed and closed at the end of this statement, so the input file is
  // complete before the tool starts.
  std::ofstream(in, std::ios::binary) << input;
  // The env prefix sets the variable for the tool alone. With no seed there is no prefix, and the
  // tool sees this process's environment.
  std::string env = seed != nullptr ? std::string("env 'TESSEL_SEED=") + seed + "' " : "";
  // The arguments go to the shell unquoted, so it splits them into words. A test that needs an
  // empty or blank argument quotes it itself, as the seed test does.
  std::string command = env + "'" + TESSEL_ENGINE + "' " + arguments + " <'" + in + "' >'" + out +
                        "' 2>'" + err + "'";
  int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWholeFile(out), ReadWholeFile(err)};
}

// A position line: pieces as (a, b, value), the rest of the points empty.
std::string Line(std::initializer_list<std::initializer_list<int>> pieces, const char* rest) {
  // This is a 7×7 grid: 24 cells, on the two diagonals and the middle row and column but not the
  // centre, start as 1. The others stay 0.
  int cells[49] = {};
  for (int a = 0; a < 7; ++a)
    for (int b = 0; b < 7; ++b)
      if ((a == b || a + b == 6 || a == 3 || b == 3) && !(a == 3 && b == 3)) cells[a * 7 + b] = 1;
  for (auto piece : pieces) {
    auto p = piece.begin();
    // A piece overwrites the cell at a × 7 + b. For example (0,3) is cell 3.
    cells[p[0] * 7 + p[1]] = p[2];
  }
  std::string text = "cells=";
  // The cells are joined by commas with none in front: "cells=0,1,...".
  for (int i = 0; i < 49; ++i) text += (i ? "," : "") + std::to_string(cells[i]);
  return text + " " + rest + "\n";
}

const std::string OWN_TWO = Line({{0, 0, 7}, {0, 3, 7}}, "flags=13 white=0,0,7 black=0,0,9");
const std::string OPPONENT_TWO = Line({{0, 0, 3}, {0, 3, 3}}, "flags=13 white=0,0,9 black=0,0,7");
const std::string DOUBLE_CHANCE = Line({{0, 6, 7}, {3, 0, 7}}, "flags=13 white=0,0,7 black=0,0,9");

TEST(EngineTool, EvalPrintsOneScorePerPosition) {
  // The blank line and the comment line give no output, so three positions give three scores.
  Output r = Engine("eval", OWN_TWO + OPPONENT_TWO + "\n# a comment\n" + DOUBLE_CHANCE);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "300\n-400\n300\n");
  EXPECT_EQ(r.err, "");
}

TEST(EngineTool, ABadLineIsReportedByNumberAndTheRestGoesOn) {
  // The short middle line fails with exit code 1, but the good lines on both sides of it are still
  // scored.
  Output r = Engine("eval", OWN_TWO + "cells=1,2,3 flags=0\n" + DOUBLE_CHANCE);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "300\n300\n");
  EXPECT_NE(r.err.find("line 2: cells= needs 49 values, found 3"), std::string::npos) << r.err;
}

TEST(EngineTool, SearchPrintsTheScoreAndTheBestMove) {
  // White slides (6,3) up to close the top row and takes one of black's last three pieces.
  const std::string win =
      Line({{0, 0, 7}, {3, 0, 7}, {6, 3, 7}, {1, 3, 7}, {4, 4, 3}, {2, 4, 3}, {5, 5, 3}},
           "flags=5 white=1,5,0 black=0,6,0");
  // With no random term the search is repeatable, so the second run below must print exactly the
  // same.
  Output r = Engine("search --random zero", win);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::istringstream fields(r.out);
  long score;
  int move[7];
  fields >> score;
  for (int& field : move) fields >> field;
  // The score must be above 1001999.
  EXPECT_GT(score, 999999 + 2000);
  // Fields 0 to 3 name the points (6,3) and (6,0), the start and end of the slide.
  EXPECT_EQ(move[0], 6);
  EXPECT_EQ(move[1], 3);
  EXPECT_EQ(move[2], 6);
  EXPECT_EQ(move[3], 0);
  EXPECT_EQ(move[4], 1);
  EXPECT_EQ(Engine("search --random zero", win).out, r.out) << "no random term: same answer";
  // The same move in the common notation: (6,3) is g4, (6,0) is g7.
  const Output named = Engine("search --random zero --notation standard", win);
  EXPECT_EQ(named.exitCode, 0) << named.err;
  EXPECT_EQ(named.out.substr(0, named.out.find(' ')), std::to_string(score));
  // The six characters after the first space are checked.
  EXPECT_EQ(named.out.substr(named.out.find(' ') + 1, 6), "g4-g7x") << named.out;
}

TEST(EngineTool, SearchWithoutAnyMoveSaysSo) {
  // Black to slide, walled in on the top row and (6,3).
  const std::string blocked =
      Line({{0, 0, 3}, {3, 0, 3}, {6, 0, 3}, {6, 3, 3}, {0, 3, 7}, {3, 1, 7}, {5, 3, 7}, {6, 6, 7}},
           "flags=1 white=0,0,5 black=0,5,0");
  // The answer is exact without --random zero, because there is no move to choose.
  Output r = Engine("search --seed 3", blocked);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "-999999 none\n");
}

TEST(EngineTool, GarbageInputNeverCrashesIt) {
  std::string garbage = "\x01\x02\xff\xfe cells=\n";
  // One line of 100000 characters must be cut off with its own message, not read whole.
  garbage += std::string(100000, '7') + "\n";
  garbage += "cells=" + std::string(20000, ',') + "\n";
  garbage += Line({{0, 0, 99999999}}, "flags=13 white=0,0,9 black=0,0,9");
  garbage += Line({{1, 0, 7}}, "flags=13 white=0,0,8 black=0,0,9");
  garbage += Line({}, "flags=-1 white=0,0,9 black=0,0,9");
  garbage += Line({}, "flags=13 white=0,-1,9 black=0,0,9");
  garbage += std::string("\0\0\0", 3) + "\n" + OWN_TWO;
  for (const char* command : {"eval", "search --random zero"}) {
    Output r = Engine(command, garbage);
    EXPECT_EQ(r.exitCode, 1) << command;
    EXPECT_NE(r.err.find("line 2: line longer than"), std::string::npos) << r.err;
    for (int line = 1; line <= 8; ++line)
      EXPECT_NE(r.err.find("line " + std::to_string(line) + ":"), std::string::npos) << line;
    EXPECT_EQ(r.err.find("line 9:"), std::string::npos);
    EXPECT_FALSE(r.out.empty()) << "the good last line is still answered";
  }
}

// Control bytes and NUL in a bad line come back escaped, and the message goes on after them.
TEST(EngineTool, BadBytesAreEscapedInTheReport) {
  Output r = Engine("eval", std::string("bell\a=1 \x1b[2J\0tail\xff=2\n"));
  EXPECT_EQ(r.exitCode, 1);
  // Only the first unknown field is reported, with the bell byte written as \x07.
  EXPECT_EQ(r.err,
            "tessel-engine: line 1: unknown field 'bell\\x07=1' (expected cells=, flags=, "
            "white=, black=)\n")
      << r.err;
  std::string cells = "cells=\x1b[31m";
  for (int i = 1; i < 49; ++i) cells += ",1";
  // The constructor that takes a length keeps the embedded NUL, where the plain constructor would
  // stop at it.
  r = Engine("eval", cells + std::string("\0 flags=13\n", 12));
  EXPECT_NE(r.err.find("'\\x1b[31m'"), std::string::npos) << r.err;
  // Every byte of the report must be printable ASCII or a newline.
  for (char c : r.err) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << static_cast<int>(c);
}

TEST(EngineTool, BadArgumentsGiveTheUsageAndExitCodeTwo) {
  // Each entry is wrong in one way. The last one overflows 64 bits.
  const char* arguments[] = {"",
                             "play",
                             "selfplay --games 0",
                             "selfplay --games many",
                             "selfplay --games",
                             "selfplay --seed -1",
                             "selfplay --max-plies 0",
                             "selfplay --fast",
                             "search --random",
                             "search --random often",
                             "eval --trace",
                             "selfplay --white 0",
                             "selfplay --white 8",
                             "selfplay --black three",
                             "selfplay --black",
                             "selfplay --notation",
                             "selfplay --notation algebraic",
                             "selfplay --nodes 0",
                             "ladder --games 0",
                             "ladder --nodes",
                             "ladder --white 3",
                             "search --notation",
                             "search --notation short",
                             "selfplay --games 99999999999999999999999"};
  for (const char* args : arguments) {
    Output r = Engine(args);
    EXPECT_EQ(r.exitCode, 2) << args;
    // Every bad argument prints the whole usage text to standard error and nothing to standard
    // output.
    EXPECT_NE(r.err.find("usage: tessel-engine selfplay"), std::string::npos) << args;
    EXPECT_EQ(r.out, "") << args;
  }
  // --help is no error: it prints the usage to standard output and exits with 0.
  Output help = Engine("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("usage:"), std::string::npos);
  EXPECT_NE(help.out.find("levels 1 to 7"), std::string::npos);
  // An unknown level gets a message of its own, naming the allowed range.
  Output level = Engine("selfplay --white 9");
  EXPECT_NE(level.err.find("--white needs one of the levels 1 to 7"), std::string::npos)
      << level.err;
}

// TESSEL_SEED is refused as a bad argument is when it holds no seed, for every command;
// --seed takes the same values.
TEST(EngineTool, AMalformedSeedIsRefused) {
  // These are the seeds that ParseSeed refuses. Each is tried with all three commands, so every
  // command checks TESSEL_SEED.
  for (const char* bad : {"", "seven", "12abc", "12 ", " 12", "-1", "+1", "18446744073709551616"}) {
    for (const char* command : {"selfplay --games 1 --max-plies 2", "eval", "search"}) {
      Output r = Engine(command, "", bad);
      EXPECT_EQ(r.exitCode, 2) << command << " \"" << bad << '"';
      EXPECT_EQ(r.err,
                "tessel-engine: TESSEL_SEED must be a whole number from 0 to "
                "18446744073709551615, not \"" +
                    std::string(bad) + "\"\n");
      EXPECT_EQ(r.out, "");
    }
    // Single quotes make the shell pass "", "12 " and " 12" as one argument each, the empty one
    // included.
    std::string quoted = std::string("'") + bad + "'";
    EXPECT_EQ(Engine("selfplay --seed " + quoted).exitCode, 2) << quoted;
  }
  for (const char* good : {"0", "11", "18446744073709551615"}) {
    Output r = Engine("selfplay --games 1 --max-plies 2", "", good);
    EXPECT_EQ(r.exitCode, 0) << good << ": " << r.err;
    // rfind from 0 only matches at the start, so this checks that the output begins with the seed
    // line.
    EXPECT_EQ(r.out.rfind(std::string("seed ") + good + "\n", 0), 0u) << r.out;
    EXPECT_EQ(Engine(std::string("selfplay --games 1 --max-plies 2 --seed ") + good).exitCode, 0);
  }
}

std::string WithoutLastLine(const std::string& text) {
  // The search starts at size − 2, which skips the final newline. For "a\nb\n" it finds offset 1,
  // so the result is "a\n". With a single line rfind gives npos, and npos + 1 makes the result
  // empty.
  size_t end = text.rfind('\n', text.size() - 2);
  return text.substr(0, end + 1);
}

TEST(EngineTool, SelfPlayRepeatsItselfForTheSameSeed) {
  Output first = Engine("selfplay --games 3 --seed 11 --trace");
  Output second = Engine("selfplay --games 3 --seed 11 --trace");
  EXPECT_EQ(first.exitCode, 0) << first.err;
  // The last line holds the speed, which depends on timing, so it is left out of the comparison.
  EXPECT_EQ(WithoutLastLine(first.out), WithoutLastLine(second.out));
  // This checks that the last line starts with the speed text.
  EXPECT_EQ(first.out.rfind("games per second: "), first.out.rfind('\n', first.out.size() - 2) + 1)
      << "the speed stands alone on the last line";
  for (const char* expected :
       {"seed 11\n", "  ply 1: white places (", "game 3: ", "games: 3\n",
        "white wins: ", "black wins: ", "unfinished: ", "mean plies: ", "longest: "})
    EXPECT_NE(first.out.find(expected), std::string::npos) << expected;
}

TEST(EngineTool, AGameAtThePlyLimitIsUnfinished) {
  // Both games stop at 5 plies, so both count as unfinished and the mean is exactly 5.0.
  Output r = Engine("selfplay --games 2 --seed 4 --max-plies 5");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("game 1: unfinished after 5 plies"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("unfinished: 2\n"), std::string::npos);
  EXPECT_NE(r.out.find("mean plies: 5.0\n"), std::string::npos);
}

// The lines of a text.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(EngineTool, TheDefaultLevelsAreTheHandheldsGames) {
  const Output plain = Engine("selfplay --games 4 --seed 5 --trace");
  const Output named = Engine("selfplay --games 4 --seed 5 --trace --white 3 --black 3");
  EXPECT_EQ(named.exitCode, 0) << named.err;
  // Without --white and --black the games match level 3 on both sides.
  EXPECT_EQ(WithoutLastLine(plain.out), WithoutLastLine(named.out));
}

// The trace in the common notation names the same moves as the default trace.
TEST(EngineTool, TheStandardTraceNamesTheSameMoves) {
  const Output plain = Engine("selfplay --games 2 --seed 8 --trace --white 1 --black 2");
  const Output standard =
      Engine("selfplay --games 2 --seed 8 --trace --white 1 --black 2 --notation standard");
  ASSERT_EQ(standard.exitCode, 0) << standard.err;
  const std::vector<std::string> a = Lines(plain.out), b = Lines(standard.out);
  ASSERT_EQ(a.size(), b.size());
  // The regex captures the two digits of "(a,b)".
  const std::regex point("\\((\\d),(\\d)\\)");
  int moves = 0;
  // The last line, the speed, is skipped. Lines that are not plies must match exactly.
  for (size_t i = 0; i + 1 < a.size(); ++i) {
    if (a[i].rfind("  ply ", 0) != 0) {
      EXPECT_EQ(a[i], b[i]);
      continue;
    }
    ++moves;
    // "(a,b)" becomes the point's name; the words between become the notation's signs.
    std::string expected = std::regex_replace(a[i], point, "<$1$2>");
    std::string text;
    for (size_t k = 0; k < expected.size(); ++k) {
      if (expected[k] == '<') {
        // The letter comes from a and the number is 7 − b, so (6,3) gives g4 and (6,0) gives g7.
        // Moving k on by 3 lands on '>', which the loop's ++k then steps past.
        text += static_cast<char>('a' + (expected[k + 1] - '0'));
        text += static_cast<char>('1' + 6 - (expected[k + 2] - '0'));
        k += 3;
      } else {
        text += expected[k];
      }
    }
    for (auto [from, to] : {std::pair<const char*, const char*>{" places ", " "},
                            {" slides ", " "},
                            {" jumps ", " "},
                            {" to ", "-"},
                            {", takes ", "x"}}) {
      // Only the first occurrence of each word is replaced.
      const size_t at = text.find(from);
      if (at != std::string::npos) text.replace(at, std::strlen(from), to);
    }
    EXPECT_EQ(b[i], text) << a[i];
  }
  // Both games together must hold more than 40 plies.
  EXPECT_GT(moves, 40);
}

TEST(EngineTool, LevelsPlayAndPrintTheTotals) {
  const Output r = Engine("selfplay --games 2 --seed 2 --white 2 --black 4 --max-plies 80");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  for (const char* expected : {"games: 2\n", "white wins: ", "black wins: ", "unfinished: "})
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected;
  const Output again = Engine("selfplay --games 2 --seed 2 --white 2 --black 4 --max-plies 80");
  EXPECT_EQ(WithoutLastLine(r.out), WithoutLastLine(again.out));
}

TEST(EngineTool, TheLadderPrintsEveryPairOnce) {
  const Output r = Engine("ladder --games 1 --nodes 200 --max-plies 40 --seed 3");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 8u) << r.out;
  EXPECT_EQ(lines[0], "seed 3, 1 games a pair and colour");
  for (int high = 2; high <= 7; ++high) {
    const std::string& row = lines[static_cast<size_t>(high)];
    EXPECT_EQ(row.rfind(std::to_string(high) + "-" + std::to_string(high - 1), 0), 0u) << row;
    // The numbers start after "h-l " (four characters for one-digit levels).
    std::istringstream fields(row.substr(4));
    int games = 0, higher = 0, lower = 0, unfinished = 0;
    fields >> games >> higher >> lower >> unfinished;
    // One game for each pair and colour makes two games per row.
    EXPECT_EQ(games, 2) << row;
    EXPECT_EQ(higher + lower + unfinished, 2) << row;
  }
  EXPECT_EQ(Engine("ladder --games 1 --nodes 200 --max-plies 40 --seed 3").out, r.out)
      << "fixed seeds and node caps repeat";
}

}  // namespace
