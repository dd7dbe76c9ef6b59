// The best list: the five fastest wins of people with the winners' names, the dialog that
// asks a fast winner's name, and the dialog that shows the list.
#pragma once

#include <cstdint>

#include "platform/types.h"

constexpr int BEST_ROWS = 5;    // rows of the list, row 1 the fastest
constexpr int NAME_UNITS = 32;  // a name with its terminating zero
constexpr int NAME_LIMIT = 30;  // characters the name field takes; 29 of them are kept

struct BestEntry {
  uint32_t seconds;        // the winner's own thinking time; 0 marks an empty row
  WCHAR name[NAME_UNITS];  // the winner's name
};

extern BestEntry BestList[BEST_ROWS];  // filled rows first, by time; the empty rows after
extern WCHAR playerName[NAME_UNITS];   // the name last read from the name dialog

// The row, 1 to 5, that a time would take, or -1 when it beats no listed time.
int FindBestRank(uint32_t seconds);
// Puts the time and playerName into `row`, moving the rows below down; false for a row
// outside 1..5.
bool InsertBestEntry(int row, uint32_t seconds);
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
