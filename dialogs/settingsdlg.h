// The settings dialog: sound, the automatic change of player and the animation of the
// computer's moves with its speed.
#pragma once

#include <cstdint>

#include "platform/types.h"

extern int32_t SpeedChoice;  // the speed the open dialog keeps, 1..3, even with animation off

// Runs dialog 104 of the language component over the main window; on OK the settings
// take the dialog's values. A playback under way is paused meanwhile and shown again after.
void ShowSettingsDialog();
// The settings dialog's procedure.
BOOL SettingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
