// The program's entry, its single main window and the command table that turns every
// menu item, toolbar button, key and timer into a call of the module that does the work.
#pragma once

#include "platform/types.h"

constexpr int SMALL_ICON = 101;  // the program's icon group

// Starts the program after the single-instance check: sounds, language component,
// settings, main window. 1 on success, 0 on failure.
int StartProgram(HINSTANCE instance, int showCommand);
// The main window's procedure: every handled message returns 0.
LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The stylus position of a mouse message: x the low, y the high 16 bits, unsigned.
POINT GetStylusPoint(LPARAM lParam);
// The board area below the command bands, right and bottom on the last pixel; also sets
// portraitLayout from the whole client area.
RECT ComputeBoardArea(HWND window);
