// The new-game dialog: before a game starts, the player says who plays white and who
// plays black, a person or the computer.
#pragma once

#include "platform/types.h"

// Runs dialog 103 of the language component over the main window; true when it ended
// with OK (the players' choices are then stored), false when cancelled or missing.
bool ShowNewGameDialog();
// The new-game dialog's procedure.
BOOL NewGameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
