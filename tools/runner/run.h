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
};

// Runs WinMain with the steps and prints every message box it shows and the exit code.
// Returns the program's exit code, or 1 when a step could not be carried out.
int RunProgramScript(const std::vector<Step>& steps, const RunOptions& options);
