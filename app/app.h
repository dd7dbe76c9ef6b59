// The program's shared values: its two modules, its main window, its name and the
// arrangement of the screen. They are set during start-up and when the window changes
// size, and read by the drawing, the store, the dialogs and the shell alike.
#pragma once

#include "platform/types.h"

constexpr int APP_NAME_STRING = 1;  // the program's own string: the application name

extern HINSTANCE programModule;  // the program itself: string 1, sounds, bitmaps, icon, splash
extern HINSTANCE langModule;     // the language component: menus, dialogs, every other text
extern HWND mainWindow;     // the one top-level window; owner of dialogs, message boxes, timers
extern WCHAR appName[50];   // string 1, "The Tessel": class name, title, caption of questions
extern int portraitLayout;  // 1 when the client area is narrower than tall, else 0

// A pointer to appName.
LPCWSTR GetAppName();
