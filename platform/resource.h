// Modules and their resources: the program's own, and libraries loaded by file name.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// Resource types.
constexpr WORD RT_CURSOR = 1;
constexpr WORD RT_BITMAP = 2;
constexpr WORD RT_ICON = 3;
constexpr WORD RT_MENU = 4;
constexpr WORD RT_DIALOG = 5;
constexpr WORD RT_STRING = 6;
constexpr WORD RT_RCDATA = 10;
constexpr WORD RT_GROUP_ICON = 14;
constexpr WORD RT_VERSION = 16;

// Languages of resources: a primary language and a sublanguage.
constexpr WORD MAKELANGID(WORD primary, WORD sub) {
  return static_cast<WORD>((sub << 10) | primary);
}
constexpr WORD LANG_NEUTRAL = 0x00;
constexpr WORD LANG_GERMAN = 0x07;
constexpr WORD LANG_ENGLISH = 0x09;
constexpr WORD SUBLANG_NEUTRAL = 0x00;
constexpr WORD SUBLANG_GERMAN = 0x01;
constexpr WORD SUBLANG_ENGLISH_US = 0x01;

// Why the last failing call of the loader failed (LoadLibrary sets it; success leaves it).
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;   // no folder holds the library
constexpr DWORD ERROR_INVALID_NAME = 123;    // the name has a path in it or is no file name
constexpr DWORD ERROR_BAD_EXE_FORMAT = 193;  // the file is no resource library of this machine
DWORD GetLastError();
void SetLastError(DWORD error);

// The program's own module for null, else a loaded library by its file name.
HMODULE GetModuleHandle(LPCWSTR name);
// Loads a library by file name, searching the program's own folder and the install
// folder, never the current directory. Null when missing or not a library for this
// machine, and for a name with a path in it. The library's code never runs.
// On failure GetLastError says why: ERROR_MOD_NOT_FOUND, ERROR_BAD_EXE_FORMAT or
// ERROR_INVALID_NAME.
HMODULE LoadLibrary(LPCWSTR fileName);
// The file the last LoadLibrary read, also one that was no library; empty when it found
// none or only counted a loaded one again.
std::string LastLibraryFile();
// The folders the last LoadLibrary searched, in order.
std::vector<std::string> LastLibraryFolders();
// Forgets the library by name once every LoadLibrary is matched; its resources stay
// readable through the pointers already handed out.
BOOL FreeLibrary(HMODULE module);

// type: MAKEINTRESOURCE(RT_...) or a name such as u"WAVE" (any case); names "#123" stand
// for numbers. module null: the program. With several languages, language neutral is
// preferred, then the first in the script.
HRSRC FindResource(HMODULE module, LPCWSTR name, LPCWSTR type);
// As FindResource, preferring that language, then its primary language, then language
// neutral, then any.
HRSRC FindResourceEx(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language);
HGLOBAL LoadResource(HMODULE module, HRSRC res);
void* LockResource(HGLOBAL data);  // the data is read-only
DWORD SizeofResource(HMODULE module, HRSRC res);
// The bytes from p to the end of the loaded resource that holds p; 0 when p lies in
// none. Readers of templates passed without a size use it as their bound.
DWORD ResourceBytesFrom(const void* p);

// The string's length, copied into buffer (cut to size − 1 plus the terminator); 0 for a
// missing or empty string.
int LoadString(HINSTANCE instance, UINT id, LPWSTR buffer, int size);

HBITMAP LoadBitmap(HINSTANCE instance, LPCWSTR name);
// The icon group's image nearest to 32×32 pixels with the most colours, at its own size.
HICON LoadIcon(HINSTANCE instance, LPCWSTR name);

// LoadImage types and flags.
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_LOADFROMFILE = 0x0010;  // not supported: resources come from modules only
constexpr UINT LR_DEFAULTSIZE = 0x0040;
// A bitmap, or the icon group's image nearest to width × height with the most colours;
// stretched to width × height when both are given, else at its own size.
HGDIOBJ LoadImage(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags);
