// The command band of the main window: the menu bar, the toolbar with its tooltips, the
// adornments, and the sound and undo buttons that follow the game's state.
#pragma once

#include "platform/types.h"

constexpr int TOOLTIP_COUNT = 7;  // one per toolbar button that is not a separator

extern HWND commandBands;               // the command bands control, child 1 of the main window
extern HMENU menuHandle;                // the menu of the first band's command bar
extern HWND toolbarHandle;              // the second band's command bar, used as the toolbar
extern LPWSTR toolTips[TOOLTIP_COUNT];  // copies of strings 5 to 11, kept by the toolbar

// 1 when the screen is 240 pixels wide or less, else 0.
int IsNarrowScreen();
// Copies the seven tooltip texts of the language component into toolTips.
void BuildToolTips();
// Frees the tooltip texts.
void FreeToolTips();
// Builds the command bands of the main window: menu bar, toolbar and, when the screen is
// not narrow, the adornments.
void CreateCommandBands(HWND window);
// After a change of the screen: builds the command bands anew, exactly as a start at the
// new width builds them, when the screen crossed the narrow width since they were built,
// with the sound and undo buttons set to the game's state. True when it did.
bool RebuildCommandBandsForScreen(HWND window);
// Shows the sound button pressed while SoundOn is non-zero.
void UpdateSoundButton();
// Enables the undo button and menu item exactly while an undo is possible.
void UpdateUndoButton();
