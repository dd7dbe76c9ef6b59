// Runs the real program on the headless host under a script of steps.
#pragma once

#include <string>
#include <vector>

#include "tools/runner/script.h"

struct RunOptions {
  std::string scriptName;  // for messages: file:line
  int width = 480;         // the screen at start
  int height = 240;
  std::string outFolder = ".";  // where screenshots go
  std::string recordFile;       // where the moves of the games go, when not empty
};

// Runs WinMain with the steps and prints every message box it shows and the exit code;
// with a record file, writes every completed turn and every game's result to it in the
// engine tool's trace notation. Returns the program's exit code, or 1 when a step could
// not be carried out or the record could not be written.
int RunProgramScript(const std::vector<Step>& steps, const RunOptions& options);
