// Program-wide values of the application shell, set once during start-up and read by
// many modules.
#pragma once

#include "platform/types.h"

extern HINSTANCE programModule;  // the program itself: string 1, sounds, bitmaps, icon, splash
extern HINSTANCE langModule;     // the language component: menus, dialogs, every other text
extern HWND mainWindow;     // the one top-level window; owner of dialogs, message boxes, timers
extern WCHAR appName[50];   // string 1, "The Tessel": class name, title, caption of questions
extern int portraitLayout;  // 1 when the client area is narrower than tall, else 0

// A pointer to appName.
LPCWSTR GetAppName();
