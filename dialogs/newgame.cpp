// The new-game dialog: two radio groups, one per colour, each "person" or "computer",
// shown from playerInfo and written back to it only on OK.
#include "dialogs/newgame.h"

#include "app/app.h"
#include "app/dlgload.h"
#include "game/board.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace {

constexpr int NEW_GAME_TEMPLATE = 103;

// The two radio buttons of one colour.
struct PlayerButtons {
  int colour;    // WHITE or BLACK
  int person;    // control id of "Mensch"
  int computer;  // control id of "Computer"
};

constexpr PlayerButtons PLAYER_BUTTONS[] = {
    {WHITE, 1003, 1004},
    {BLACK, 1005, 1006},
};

bool IsChecked(HWND dialog, int id) {
  return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void OnInitDialog(HWND dialog) {
  for (const PlayerButtons& p : PLAYER_BUTTONS) {
    bool computer = playerInfo[p.colour].isComputer != 0;
    CheckDlgButton(dialog, computer ? p.person : p.computer, BST_UNCHECKED);
    CheckDlgButton(dialog, computer ? p.computer : p.person, BST_CHECKED);
  }
}

void OnOk(HWND dialog) {
  for (const PlayerButtons& p : PLAYER_BUTTONS)
    playerInfo[p.colour].isComputer = IsChecked(dialog, p.computer) ? 1 : 0;
  EndDialog(dialog, IDOK);
}

// Cancel leaves the players as they were.
void OnCancel(HWND dialog) {
  EndDialog(dialog, 0);
}

struct CommandEntry {
  int id;
  void (*handler)(HWND dialog);
};

constexpr CommandEntry COMMANDS[] = {
    {IDOK, OnOk},
    {IDCANCEL, OnCancel},
};

// Commands not in the table are ignored.
void OnCommand(HWND dialog, WORD id) {
  for (const CommandEntry& c : COMMANDS)
    if (c.id == id) c.handler(dialog);
}

}  // namespace

bool ShowNewGameDialog() {
  return RunDialog(langModule, NEW_GAME_TEMPLATE, mainWindow, NewGameProc) == IDOK;
}

BOOL NewGameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}
