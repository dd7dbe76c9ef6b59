// The best list's two dialogs: the name of a fast winner, and the list itself. The list's
// data is the store's.
#include "dialogs/bestlist.h"

#include <cstdio>
#include <initializer_list>

#include "app/app.h"
#include "app/dlgload.h"
#include "dialogs/uifont.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/session.h"
#include "platform/window.h"
#include "store/settings.h"

namespace {

constexpr int NAME_DIALOG = 126;
constexpr int LIST_DIALOG = 125;
constexpr int ID_NAME_EDIT = 1019;
constexpr int ID_TIME_HEADER = 1021;
constexpr int ID_NAME_HEADER = 1022;
constexpr int ID_FIRST_TIME = 1002;  // row k: time 1002 + 3k, name 1003 + 3k
constexpr int ID_ROW_STEP = 3;
constexpr int HEADER_POINTS = 10;

HFONT headerFont = nullptr;  // the list's header font, while the list is open

// "2:05": minutes unpadded, seconds in two digits.
void FormatBestTime(uint32_t seconds, WCHAR* text, size_t units) {
  char ascii[24];
  std::snprintf(ascii, sizeof ascii, "%lu:%02u", static_cast<unsigned long>(seconds / 60),
                static_cast<unsigned>(seconds % 60));
  size_t i = 0;
  for (; ascii[i] != 0 && i + 1 < units; ++i) text[i] = static_cast<WCHAR>(ascii[i]);
  text[i] = 0;
}

void FillList(HWND dialog) {
  headerFont = CreateUiFont(HEADER_POINTS, true, false);
  if (headerFont != nullptr) {
    for (int id : {ID_TIME_HEADER, ID_NAME_HEADER})
      SendDlgItemMessage(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(headerFont),
                         MAKELPARAM(0, 1));
  }
  for (int k = 0; k < BEST_ROWS; ++k) {
    if (BestList[k].seconds == 0) continue;
    WCHAR time[24];
    FormatBestTime(BestList[k].seconds, time, 24);
    SetDlgItemText(dialog, ID_FIRST_TIME + ID_ROW_STEP * k, time);
    SetDlgItemText(dialog, ID_FIRST_TIME + ID_ROW_STEP * k + 1, BestList[k].name);
  }
}

void CloseList(HWND dialog) {
  if (headerFont != nullptr) DeleteObject(headerFont);
  headerFont = nullptr;
  EndDialog(dialog, 0);
}

}  // namespace

bool OfferBestEntry(uint32_t seconds) {
  const int row = FindBestRank(seconds);
  if (row <= 0) return false;
  AskPlayerName(langModule, mainWindow);
  const bool result = InsertBestEntry(row, seconds);
  // A host that may end the program unseen keeps the new entry at once, not at the close.
  if (HostKeepsGames()) SaveSettings();
  ShowBestList(langModule);
  return result;
}

void AskPlayerName(HINSTANCE module, HWND owner) {
  RunDialog(module, NAME_DIALOG, owner, PlayerNameProc);
}

void ShowBestList(HINSTANCE module) {
  RunDialog(module, LIST_DIALOG, mainWindow, BestListProc);
}

BOOL PlayerNameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SendDlgItemMessage(dialog, ID_NAME_EDIT, EM_LIMITTEXT, NAME_LIMIT, 0);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        // The name is taken on Cancel too; the read-back buffer keeps 29 units, cut between
        // characters, never inside a surrogate pair.
        GetDlgItemText(dialog, ID_NAME_EDIT, playerName, NAME_LIMIT);
        EndDialog(dialog, 0);
      }
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL BestListProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      FillList(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) CloseList(dialog);
      return TRUE;
    default:
      return FALSE;
  }
}
