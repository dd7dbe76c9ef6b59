// Texts by number: one program-wide buffer that every fetch overwrites, and the report of
// a text that cannot be loaded.
#pragma once

#include "platform/types.h"

constexpr int TEXT_BUFFER_SIZE = 198;  // 197 characters and the terminator

extern WCHAR textBuffer[TEXT_BUFFER_SIZE];  // the last fetched text, valid until the next fetch

// Fetches string `id` of `module` into textBuffer and returns textBuffer. A missing (or
// empty) string is reported in a message box and leaves the empty text.
LPWSTR LoadResString(HINSTANCE module, UINT id);
// LoadResString with the language module: every text but the application name.
LPWSTR GetLangString(UINT id);
// LoadResString with the program module: string 1, the application name.
LPWSTR GetAppString(UINT id);
