// The settings dialog: three check boxes for sound, automatic change of player and
// animation, and a radio group for the animation's speed. The speed is kept in
// SpeedChoice while the animation box is cleared, so that checking it again brings the
// same speed back. Settings change only on OK.
#include "dialogs/settingsdlg.h"

#include "app/app.h"
#include "app/dlgload.h"
#include "game/board.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "store/settings.h"

int32_t SpeedChoice = ANIMATION_NORMAL;

namespace {

void (*pausePlayback)() = nullptr;   // stops the playback and takes its image off the screen
void (*resumePlayback)() = nullptr;  // shows the whole move again in the mode now in force

void PausePlayback() {
  if (pausePlayback) pausePlayback();
}

void ResumePlayback() {
  if (resumePlayback) resumePlayback();
}

constexpr int SETTINGS_TEMPLATE = 104;
constexpr int ID_SOUND = 1014;
constexpr int ID_AUTO_PLAY = 1015;
constexpr int ID_ANIMATION = 1013;
// The speed group, ID_FAST to ID_SLOW in order.
constexpr int ID_FAST = 1008;  // blinking
constexpr int ID_NORMAL = 1009;
constexpr int ID_SLOW = 1010;

// Which speed button stands for which AnimationMode.
struct SpeedButton {
  int id;
  int32_t speed;
};

constexpr SpeedButton SPEED_BUTTONS[] = {
    {ID_FAST, ANIMATION_BLINK},
    {ID_NORMAL, ANIMATION_NORMAL},
    {ID_SLOW, ANIMATION_SLOW},
};

bool IsChecked(HWND dialog, int id) {
  return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void SetChecked(HWND dialog, int id, bool checked) {
  CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

// The speed button of `speed`, or 0 for a value no button stands for.
int ButtonOfSpeed(int32_t speed) {
  for (const SpeedButton& b : SPEED_BUTTONS)
    if (b.speed == speed) return b.id;
  return 0;
}

// Checks the button of SpeedChoice and clears the other two.
void ShowSpeedChoice(HWND dialog) {
  CheckRadioButton(dialog, ID_FAST, ID_SLOW, ButtonOfSpeed(SpeedChoice));
}

void ClearSpeedButtons(HWND dialog) {
  for (const SpeedButton& b : SPEED_BUTTONS) SetChecked(dialog, b.id, false);
}

// A stored mode outside 0..3 is shown as normal speed; AnimationMode itself changes only
// on OK.
void OnInitDialog(HWND dialog) {
  SetChecked(dialog, ID_SOUND, SoundOn != 0);
  SetChecked(dialog, ID_AUTO_PLAY, AutoPlay != 0);
  if (AnimationMode == ANIMATION_OFF) {
    SetChecked(dialog, ID_ANIMATION, false);
    ClearSpeedButtons(dialog);
    SpeedChoice = ANIMATION_NORMAL;
    return;
  }
  SetChecked(dialog, ID_ANIMATION, true);
  SpeedChoice = ButtonOfSpeed(AnimationMode) != 0 ? AnimationMode : ANIMATION_NORMAL;
  ShowSpeedChoice(dialog);
}

// Choosing a speed switches the animation on.
void OnSpeed(HWND dialog, int id) {
  for (const SpeedButton& b : SPEED_BUTTONS)
    if (b.id == id) SpeedChoice = b.speed;
  SetChecked(dialog, ID_ANIMATION, true);
}

void OnAnimation(HWND dialog, int) {
  if (IsChecked(dialog, ID_ANIMATION))
    ShowSpeedChoice(dialog);
  else
    ClearSpeedButtons(dialog);
}

// The playback is paused before any setting changes, so that it resumes in the new mode.
void OnOk(HWND dialog, int) {
  if (HasGameFlags(GF_ANIMATING)) PausePlayback();
  SoundOn = IsChecked(dialog, ID_SOUND) ? 1 : 0;
  AutoPlay = IsChecked(dialog, ID_AUTO_PLAY) ? 1 : 0;
  AnimationMode = IsChecked(dialog, ID_ANIMATION) ? SpeedChoice : ANIMATION_OFF;
  EndDialog(dialog, IDOK);
}

// PausePlayback does nothing while no playback runs.
void OnCancel(HWND dialog, int) {
  PausePlayback();
  EndDialog(dialog, IDCANCEL);
}

// The dialog goes on OK and on cancel alike; a paused playback is shown again from its start.
void OnDestroy() {
  if (HasGameFlags(GF_ANIMATING)) ResumePlayback();
}

struct CommandEntry {
  int id;
  void (*handler)(HWND dialog, int id);
};

constexpr CommandEntry COMMANDS[] = {
    {ID_FAST, OnSpeed},          {ID_NORMAL, OnSpeed}, {ID_SLOW, OnSpeed},
    {ID_ANIMATION, OnAnimation}, {IDOK, OnOk},         {IDCANCEL, OnCancel},
};

// Commands not in the table are ignored.
void OnCommand(HWND dialog, int id) {
  for (const CommandEntry& c : COMMANDS)
    if (c.id == id) c.handler(dialog, id);
}

}  // namespace

void SetSettingsPlayback(void (*pause)(), void (*resume)()) {
  pausePlayback = pause;
  resumePlayback = resume;
}

void ShowSettingsDialog() {
  RunDialog(langModule, SETTINGS_TEMPLATE, mainWindow, SettingsProc);
}

BOOL SettingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wParam));
      return TRUE;
    case WM_DESTROY:
      OnDestroy();
      return FALSE;
    default:
      return FALSE;
  }
}
