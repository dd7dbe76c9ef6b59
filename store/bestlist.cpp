// The best list's data: ranking a time and entering it with the winner's name.
#include "store/bestlist.h"

#include <cstring>

BestEntry BestList[BEST_ROWS] = {};
WCHAR playerName[NAME_UNITS] = {};

int FindBestRank(uint32_t seconds) {
  int result = -1;
  // Scans from row 5 up and keeps the last row matched, the fastest that is empty or slower: for
  // 30, 50, 0, 0, 0 and 40 seconds, the result is 2.
  for (int n = BEST_ROWS; n >= 1; --n) {
    const uint32_t listed = BestList[n - 1].seconds;
    if (listed == 0 || seconds < listed) result = n;
  }
  return result;
}

bool InsertBestEntry(int row, uint32_t seconds) {
  if (row < 1 || row > BEST_ROWS) return false;
  // Row 5 only overwrites the last row; any other shifts the rows below it down one, dropping row
  // 5.
  if (row < BEST_ROWS)
    std::memmove(&BestList[row], &BestList[row - 1],
                 sizeof(BestEntry) * static_cast<size_t>(BEST_ROWS - row));
  BestList[row - 1].seconds = seconds;
  std::memcpy(BestList[row - 1].name, playerName, sizeof playerName);
  return true;
}
