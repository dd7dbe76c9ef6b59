// Runs the whole program on the headless host: WinMain with its own message loop, driven
// by steps that run whenever that loop (or a modal one inside it) has nothing to do.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

class ProgramTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts a headless screen of that size; steps may then be queued.
  void Screen(int width, int height);
  // Queues a step for the program's loop.
  void Step(std::function<void()> step);
  // Runs WinMain until the program ends or the steps run out; its result.
  int RunProgram();

  // For use inside steps.
  void PassSplash();                 // lets the splash's time run out
  void Watch();                      // records every command the main window gets into `commands`
  void Command(WORD id);             // posts a command to the main window and delivers it
  int BoxCount();                    // message boxes shown so far
  bool WindowAlive();                // the main window still exists
  std::string RegistryFile() const;  // the test's own registry file

 public:
  std::vector<WORD> commands;  // commands seen since Watch, in order
  std::string registryFolder;  // a private folder for the test's registry file
};

// The splash window while it is up, else null.
HWND FindSplash();
// Whether the toolbar shows the sound button pressed.
bool SoundButtonChecked();
