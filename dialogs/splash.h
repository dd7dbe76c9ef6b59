// The splash screen that greets the player while the program starts.
#pragma once

#include "platform/types.h"

constexpr UINT SPLASH_DURATION = 4000;  // ms the splash stays up without a tap

// Shows splash dialog 101 of `module` over `owner` for `duration` ms and disables the
// owner meanwhile. Returns 1.
int ShowSplash(HINSTANCE module, HWND owner, UINT duration);
// The splash dialog's procedure.
BOOL SplashProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Enables the owner again and destroys the splash; 0 when there was no splash.
int CloseSplash();
