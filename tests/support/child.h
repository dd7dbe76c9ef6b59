// Programs of the build run as child processes, with a bound on their time.
#pragma once

#include <string>
#include <vector>

#include "tests/support/files.h"

struct ChildResult {
  int status = -1;     // the exit code; -1 when it did not exit normally in time
  std::string output;  // standard output and standard error, interleaved
};

// A line from the pipe without its newline: what came before the end, or before a minute
// passed with nothing new.
std::string ReadLine(int fd);
// Runs the program with the arguments and the test's environment; kills it after
// `seconds`. While it runs, `idle` is called every few milliseconds (may be null). With
// `errors`, standard error goes there alone instead of into the output.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& args,
                     int seconds = 60, void (*idle)() = nullptr, std::string* errors = nullptr);
