// The about box: the program's name, version and copyright beside the icon, and on a tap
// the credits of the language component rising through the same area.
#pragma once

#include "platform/types.h"

constexpr int ABOUT_TEXT_SIZE = 200;  // characters of the about text, terminator included
constexpr int CREDITS_LINES = 40;     // credit lines, strings 31 to 70 of the language component

// About state, valid while the about box is open.
extern HWND aboutWindow;                  // the about box, null when it is closed
extern RECT aboutTextArea;                // client area right of the icon, top 0
extern WCHAR aboutText[ABOUT_TEXT_SIZE];  // name, version, copyright and address
extern int creditsBuilt;                  // 1 once the credits bitmap exists for this opening
extern int creditsScrolling;              // 1 while the credits scroll
extern HBRUSH creditsBrush;               // the paint context's background colour
extern HDC creditsDC;                     // memory context holding the credits bitmap
extern HBITMAP creditsBitmap;             // all credit lines, as wide as the text area
extern int creditsHeight;                 // H: rows of the credits bitmap
extern int creditsEntryTop;               // E: area row where the credits begin while entering
extern int creditsOffset;                 // O: first bitmap row shown at the top, 0 while entering

// Runs about dialog 108 of `module` modally over `owner`; 0 once closed, −1 when it cannot
// be shown.
INT_PTR ShowAboutBox(HINSTANCE module, HWND owner);
// The about box's dialog procedure.
BOOL AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Draws the credit lines in the font of `paintContext` into a new bitmap of the text area's
// width, on a background of the context's background colour.
void BuildCreditsBitmap(HDC paintContext);
// Deletes the credits bitmap, its memory context and the brush and stops the scroll timer.
void FreeCreditsBitmap();
// Lets the credits enter from the bottom of the text area, one row per tick.
void StartCreditsScroll();
// Stops the credits and paints the about text again.
void StopCreditsScroll();
// The scroll timer's procedure: moves the credits up by one row.
void ScrollCreditsProc(HWND window, UINT message, UINT_PTR id, DWORD time);
