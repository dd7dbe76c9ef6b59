// The splash screen that greets the player while the program starts.
#pragma once

#include "platform/types.h"

constexpr UINT SPLASH_DURATION = 4000;  // ms the splash stays up without a tap

// Shows splash dialog 101 of `module` over `owner` for `duration` ms and disables the
// owner meanwhile. Returns 1.
int ShowSplash(HINSTANCE module, HWND owner, UINT duration);
// The splash dialog's procedure.
BOOL SplashProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Enables the owner again, destroys the splash and runs the step installed to follow it; 0
// when there was no splash.
int CloseSplash();
// What runs once the splash has gone (a kept game taken up); the program installs it where
// there is such a step. Null removes it.
void SetSplashEnd(void (*ended)());
