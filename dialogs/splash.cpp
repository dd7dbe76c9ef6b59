// The splash screen: the program's own dialog 101 with its picture and two texts of the
// language component, up for a few seconds or until tapped, while the main window
// waits disabled beneath it.
#include "dialogs/splash.h"

#include "app/dlgload.h"
#include "app/text.h"
#include "dialogs/uifont.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace {

constexpr int SPLASH_TEMPLATE = 101;
constexpr int ID_UPPER_TEXT = 1019;
constexpr int ID_LOWER_TEXT = 1020;
constexpr UINT STRING_UPPER_TEXT = 2;
constexpr UINT STRING_LOWER_TEXT = 3;
constexpr UINT_PTR SPLASH_TIMER = 1;

HWND splashWindow = nullptr;    // the splash, null when there is none
HWND splashOwner = nullptr;     // the window disabled while the splash is up
UINT_PTR splashTimerArmed = 0;  // the result of arming the splash's timer
UINT splashDuration = 0;        // ms
HFONT splashFont = nullptr;     // the upper text's font
void (*splashEnd)() = nullptr;  // what follows the splash

void OnInitDialog(HWND dialog) {
  splashFont = CreateUiFont(9, true, true);
  SendDlgItemMessage(dialog, ID_UPPER_TEXT, WM_SETFONT, reinterpret_cast<WPARAM>(splashFont), 0);
  SetDlgItemText(dialog, ID_UPPER_TEXT, GetLangString(STRING_UPPER_TEXT));
  SetDlgItemText(dialog, ID_LOWER_TEXT, GetLangString(STRING_LOWER_TEXT));
  splashTimerArmed = SetTimer(dialog, SPLASH_TIMER, splashDuration, nullptr);
}

void EndSplash(HWND dialog) {
  KillTimer(dialog, SPLASH_TIMER);
  splashTimerArmed = 0;
  DeleteObject(splashFont);
  splashFont = nullptr;
  CloseSplash();
}

// The splash goes with its owner when the program ends before the splash's time is up.
void OnDestroy() {
  DeleteObject(splashFont);
  splashFont = nullptr;
  splashWindow = nullptr;
}

}  // namespace

int ShowSplash(HINSTANCE module, HWND owner, UINT duration) {
  splashDuration = duration;
  splashOwner = owner;
  splashWindow = CreateDialogFromResource(module, SPLASH_TEMPLATE, owner, SplashProc);
  if (splashWindow != nullptr) EnableWindow(owner, FALSE);
  return 1;
}

BOOL SplashProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(dialog);
      return TRUE;
    case WM_TIMER:
      if (wParam == SPLASH_TIMER) EndSplash(dialog);
      return TRUE;
    case WM_LBUTTONDOWN:
      EndSplash(dialog);
      return TRUE;
    case WM_DESTROY:
      OnDestroy();
      return FALSE;
    default:
      return FALSE;
  }
}

int CloseSplash() {
  if (splashWindow == nullptr) return 0;
  HWND splash = splashWindow;
  splashWindow = nullptr;
  EnableWindow(splashOwner, TRUE);
  DestroyWindow(splash);
  if (splashEnd != nullptr) splashEnd();
  return 1;
}

void SetSplashEnd(void (*ended)()) {
  splashEnd = ended;
}
