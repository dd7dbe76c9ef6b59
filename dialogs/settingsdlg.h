// The settings dialog: sound, the automatic change of player and the animation of the
// computer's moves with its speed.
#pragma once

#include <cstdint>

#include "platform/types.h"

extern int32_t SpeedChoice;  // the speed the open dialog keeps, 1..3, even with animation off

// Runs dialog 104 of the language component over the main window; on OK the settings
// take the dialog's values. A playback under way is paused meanwhile and shown again after.
void ShowSettingsDialog();
// How the dialog pauses the playback of a computer's move before a setting changes and
// shows it again from its start when the dialog goes. The playback runs in the shell, which
// installs both at start; null removes them, and then the dialog pauses nothing.
void SetSettingsPlayback(void (*pause)(), void (*resume)());
// The settings dialog's procedure.
BOOL SettingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
