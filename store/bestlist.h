// The best list's data: the five fastest wins of people with the winners' names, kept in
// the registry between runs. The dialogs that ask a name and show the list sit above it.
#pragma once

#include <cstdint>

#include "platform/types.h"

constexpr int BEST_ROWS = 5;    // rows of the list, row 1 the fastest
constexpr int NAME_UNITS = 32;  // a name with its terminating zero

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
