// Modules and their resources: the program's own, and libraries loaded by file name.
#pragma once

#include "platform/types.h"

// Resource types.
constexpr WORD RT_CURSOR = 1;
constexpr WORD RT_BITMAP = 2;
constexpr WORD RT_ICON = 3;
constexpr WORD RT_MENU = 4;
constexpr WORD RT_DIALOG = 5;
constexpr WORD RT_STRING = 6;
constexpr WORD RT_GROUP_ICON = 14;
constexpr WORD RT_VERSION = 16;

// The program's own module for null, else a loaded library by its file name.
HMODULE GetModuleHandle(LPCWSTR name);
// Loads a library by file name, searching the program's own folder and the install
// folder, never the current directory. Null when missing or not a library for this machine.
HMODULE LoadLibrary(LPCWSTR fileName);
BOOL FreeLibrary(HMODULE module);

// type: MAKEINTRESOURCE(RT_...) or a name such as u"WAVE".
HRSRC FindResource(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC res);
void* LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC res);

// The string's length, copied into buffer (cut to size − 1 plus the terminator); 0 for a
// missing or empty string.
int LoadString(HINSTANCE instance, UINT id, LPWSTR buffer, int size);

HBITMAP LoadBitmap(HINSTANCE instance, LPCWSTR name);
HICON LoadIcon(HINSTANCE instance, LPCWSTR name);

// LoadImage types and flags.
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
HGDIOBJ LoadImage(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags);
