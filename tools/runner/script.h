// The headless runner's scripts: one input event or action per line, read and checked
// completely before anything runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"  // the screen sizes a host accepts
#include "platform/utf.h"

enum class StepKind {
  Press,         // the stylus touches the screen
  Move,          // the stylus moves
  Release,       // the stylus leaves the screen
  Tap,           // press and release
  DoubleTap,     // two taps within the double-click time
  Key,           // a key: down and up
  ShiftedChar,   // an upper-case letter: shift down, its character, shift up
  Char,          // one typed character
  Type,          // typed text
  Menu,          // a command posted to the main window
  Wait,          // virtual time passes
  Answer,        // answers the open message box, or the next one
  Screenshot,    // saves the screen as PNG
  Resize,        // the screen changes size
  Close,         // the host window's close button
  Click,         // a control of the open dialog clicked, or its caption's OK or close
  DemoPiece,     // demonstration: a piece put on the board directly
  DemoFlags,     // demonstration: GameFlags set directly
  DemoClocks,    // demonstration: both clocks set directly
  DemoCounters,  // demonstration: one side's lost pieces and pieces in hand set directly
  Suspend,       // the host suspends the program, as a browser hides its page
  Reload,        // the program ends as at a reloaded page and starts afresh with the kept game
};

// Where a stylus step acts: a screen pixel, or a grid point mapped when the step runs.
struct StepPoint {
  bool grid = false;
  int x = 0, y = 0;  // pixels, or the grid's a and b
};

struct Step {
  StepKind kind = StepKind::Close;
  int line = 0;         // in the script, from 1
  StepPoint point;      // stylus steps and DemoPiece
  uint32_t value = 0;   // key, command, milliseconds, answer, GameFlags, colour (1 white), control
  int width = 0;        // Resize; DemoClocks: white's seconds; DemoCounters: lost
  int height = 0;       // Resize; DemoClocks: black's seconds; DemoCounters: in hand
  std::u16string text;  // Char, ShiftedChar, Type
  std::string path;     // Screenshot, relative to the output folder
};

// Reads a script; on a fault, false and "file:line: reason" in error.
bool ParseScript(const std::string& fileName, const std::string& text, std::vector<Step>* steps,
                 std::string* error);
