// The best list's dialogs: the one that asks a fast winner's name and the one that shows
// the list.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "store/bestlist.h"

constexpr int NAME_LIMIT = 30;  // characters the name field takes; 29 of them are kept

// Offers a human winner's time: when it is good enough, asks the name, enters it and shows
// the list. The insertion's result, or false when the time does not qualify.
bool OfferBestEntry(uint32_t seconds);
// Runs the name dialog 126 of `module` over `owner`; its text goes to playerName.
void AskPlayerName(HINSTANCE module, HWND owner);
// Runs the list dialog 125 of `module` over the main window.
void ShowBestList(HINSTANCE module);
// The procedures of the two dialogs.
BOOL PlayerNameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL BestListProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
