// The program's entry and its main window. One thread runs the message loop; every
// message, command and timer tick is handled here one at a time and handed on to the
// module that does the work.
#include "shell/main.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "ai/search.h"
#include "app/app.h"
#include "app/clocks.h"
#include "app/text.h"
#include "dialogs/about.h"
#include "dialogs/bestlist.h"
#include "dialogs/help.h"
#include "dialogs/newgame.h"
#include "dialogs/settingsdlg.h"
#include "dialogs/sound.h"
#include "dialogs/splash.h"
#include "game/board.h"
#include "game/undo.h"
#include "platform/commctrl.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/resource.h"
#include "platform/session.h"
#include "platform/utf.h"
#include "platform/window.h"
#include "render/draw.h"
#include "render/layout.h"
#include "render/tools.h"
#include "shell/cmdband.h"
#include "shell/commands.h"
#include "shell/input.h"
#include "shell/playback.h"
#include "shell/takeback.h"
#include "shell/timers.h"
#include "shell/turn.h"
#include "store/session.h"
#include "store/settings.h"

namespace {

constexpr UINT STRING_REALLY_ABORT = 4;
constexpr WCHAR CHAR_NEXT_PLAYER = 110;  // lower-case n; upper-case N does nothing
constexpr WCHAR CHAR_ENTER = 13;
constexpr LPCWSTR LANGUAGE_COMPONENT = u"TesselLangComp.dll";
constexpr int EXIT_START_FAILED = 1;  // no language component, or no main window

HICON smallIcon = nullptr;  // the window's small icon, destroyed with the window
bool sessionEnded = false;  // the session has ended: the program is on its way out

// The model's complaints, owned by the main window.
void ShowModelMessage(const char16_t* text, const char16_t* caption) {
  MessageBox(mainWindow, text, caption, MB_OK);
}

// The line for standard error on which language component failed to load and why, read
// from the loader right after the failure; the message box cannot tell a missing file
// from a broken one.
std::string LanguageComponentFailure() {
  if (GetLastError() == ERROR_BAD_EXE_FORMAT)
    return "tessel: " + LastLibraryFile() + ": not a valid language component\n";
  std::string folders;
  for (const std::string& folder : LastLibraryFolders())
    folders += (folders.empty() ? "" : ", ") + folder;
  return "tessel: " + Utf16ToUtf8(LANGUAGE_COMPONENT) + ": not found in " +
         (folders.empty() ? "any folder" : folders) + "\n";
}

// Asks whether the running game may be abandoned; true for Yes.
bool ConfirmAbort(HWND window) {
  return MessageBox(window, GetLangString(STRING_REALLY_ABORT), appName,
                    MB_YESNO | MB_ICONQUESTION) != IDNO;
}

void Repaint(HWND window) {
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
}

void OnCreate(HWND window) {
  mainWindow = window;
  sessionEnded = false;
  BuildToolTips();
  CreateCommandBands(window);
  ShowSplash(programModule, window, SPLASH_DURATION);
  RECT area = ComputeBoardArea(window);
  ComputeLayout(&area);
  ResetGame();
  UpdateSoundButton();
  ClearTimerFlags();
}

// What the program keeps when it ends: the timers stop, the drawing tools go, and the
// settings, the players and the best list are written.
void EndKeepingSettings() {
  StopAllTimers();
  FreeDrawingTools();
  SaveSettings();
}

// The close rule: a running game in landscape asks first; portrait never asks. The game
// given up is no longer kept.
void OnClose(HWND window) {
  if (HasGameFlags(GF_RUNNING) && portraitLayout == 0 && !ConfirmAbort(window)) return;
  DropGameInProgress();
  EndKeepingSettings();
  DestroyWindow(window);
}

// The session ends (Ctrl+C, kill, the desktop's logout): the program keeps what a close
// keeps, and a running game is given up without the question, which nobody could answer
// now. The platform ends every loop, a question or dialog open now included; the window
// goes with the program. What is kept is written at once, should a second signal end the
// process on the way out; the drawing tools stay until the loops are left, since the
// windows closing on the way repaint the main window.
void OnEndSession(WPARAM ending) {
  if (!ending) return;
  sessionEnded = true;
  StopAllTimers();
  SaveSettings();
}

// The host may end the program unseen from now on (a page hidden): what a close keeps is
// written at once, and the game, its clocks and any open dialog go on untouched.
void OnPowerBroadcast(WPARAM event) {
  if (event == PBT_APMSUSPEND) SaveSettings();
}

// After the splash, where the host kept a game: it goes on as it stood after its last
// completed move, its turn done and its clock running, waiting for the next player.
void ResumeKeptGame() {
  if (mainWindow == nullptr || !TakeKeptGame()) return;
  StopAllTimers();
  clockArmed = SetTimer(mainWindow, TIMER_CLOCK, CLOCK_INTERVAL, TmrProc);
  blinkPhase = 0;
  UpdateUndoButton();
  Repaint(mainWindow);
  if (AutoPlay != 0) ArmOneShotTimer(TIMER_NEXT_PLAYER, AUTO_NEXT_DELAY);
}

void OnDestroy() {
  FreeToolTips();
  DestroyIcon(smallIcon);
  smallIcon = nullptr;
  PostQuitMessage(0);
}

void OnPaint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  PaintWindow(dc, &ps.rcPaint);
  EndPaint(window, &ps);
}

// The command bands changed their height, or the screen its size: lay everything out anew.
// A computer move being shown starts again from its beginning on the new layout.
void OnBandsHeightChange(HWND window) {
  if (HasGameFlags(GF_ANIMATING)) PausePlayback();
  RECT area = ComputeBoardArea(window);
  FreeDrawingTools();
  ComputeLayout(&area);
  Repaint(window);
  if (HasGameFlags(GF_ANIMATING)) ResumePlayback();
}

// The stylus messages, in client coordinates, to the human move input.
void OnStylus(UINT message, LPARAM lParam) {
  POINT p = GetStylusPoint(lParam);
  switch (message) {
    case WM_LBUTTONDOWN:
      StylusDown(p.x, p.y);
      break;
    case WM_MOUSEMOVE:
      StylusMove(p.x, p.y);
      break;
    case WM_LBUTTONUP:
      StylusUp(p.x, p.y);
      break;
    default:
      DoubleTap(p.x, p.y);
      break;
  }
}

void OnChar(HWND window, WPARAM character) {
  if (character == CHAR_NEXT_PLAYER || character == CHAR_ENTER)
    PostMessage(window, WM_COMMAND, CMD_NEXT_PLAYER, 0);
}

// A new game after the new-game dialog's OK: the clock starts from 0 and the posted
// next-player command begins white's first turn.
void CmdNew(HWND window) {
  if (!ShowNewGameDialog()) return;
  DropGameInProgress();
  StopAllTimers();
  clockArmed = SetTimer(window, TIMER_CLOCK, CLOCK_INTERVAL, TmrProc);
  whiteClock = 0;
  blackClock = 0;
  ResetGame();
  AddGameFlags(GF_RUNNING | GF_TURN_DONE);
  Repaint(window);
  PostMessage(window, WM_COMMAND, CMD_NEXT_PLAYER, 0);
}

void CmdExit(HWND window) {
  SendMessage(window, WM_CLOSE, 0, 0);
}

void CmdStop(HWND window) {
  if (HasGameFlags(GF_RUNNING) && !ConfirmAbort(window)) return;
  DropGameInProgress();
  StopAllTimers();
  ResetGame();
  Repaint(window);
}

void CmdNextPlayer(HWND window) {
  if (nextPlayerArmed != 0) {
    KillTimer(window, TIMER_NEXT_PLAYER);
    nextPlayerArmed = 0;
  }
  // Also a playback between its phases, waiting for the focus or stalled without a timer.
  if (PlaybackPending()) FinishPlayback();
  NextPlayer();
}

void CmdHelp(HWND) {
  ShowHelp();
}

void CmdAbout(HWND window) {
  ShowAboutBox(langModule, window);
}

void CmdUndo(HWND) {
  if (UndoAvailable()) Undo();
}

void CmdBestList(HWND) {
  ShowBestList(langModule);
}

void CmdSettings(HWND) {
  ShowSettingsDialog();
  UpdateSoundButton();
}

void CmdSound(HWND) {
  SoundOn = SoundOn == 0 ? 1 : 0;
  UpdateSoundButton();
}

struct Command {
  WORD id;
  void (*run)(HWND window);
};

// The commands whose work exists; any other number is ignored.
constexpr Command commandTable[] = {
    {CMD_NEW, CmdNew},
    {CMD_EXIT, CmdExit},
    {CMD_HELP, CmdHelp},
    {CMD_ABOUT, CmdAbout},
    {CMD_STOP, CmdStop},
    {CMD_UNDO, CmdUndo},
    {CMD_BEST_LIST, CmdBestList},
    {CMD_NEXT_PLAYER, CmdNextPlayer},
    {CMD_SETTINGS, CmdSettings},
    {CMD_SOUND, CmdSound},
};

void OnCommand(HWND window, WPARAM wParam) {
  WORD id = LOWORD(wParam);
  for (const Command& command : commandTable) {
    if (command.id == id) {
      command.run(window);
      return;
    }
  }
}

bool RegisterMainClass(HINSTANCE instance) {
  WNDCLASS wc = {};
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MainWindowProc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = appName;
  return RegisterClass(&wc) != 0;
}

void CopyAppName(LPCWSTR text) {
  size_t i = 0;
  for (; text[i] != 0 && i < std::size(appName) - 1; ++i) appName[i] = text[i];
  appName[i] = 0;
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand) {
  programModule = instance;
  CopyAppName(GetAppString(APP_NAME_STRING));
  HWND running = FindWindow(appName, appName);
  if (running != nullptr) {
    SetForegroundWindow(running);
    return 0;
  }
  INITCOMMONCONTROLSEX icc = {sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES | ICC_COOL_CLASSES};
  InitCommonControlsEx(&icc);
  RegisterMainClass(instance);
  if (StartProgram(instance, showCommand) == 0) return EXIT_START_FAILED;
  MSG msg = {};
  BOOL fetched;
  while ((fetched = GetMessage(&msg, nullptr, 0, 0)) == 1) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // The dialogs open when the session ended were closed as Cancel closes them; what they
  // took on the way out (a winner's name as typed so far) is kept too.
  if (sessionEnded) EndKeepingSettings();
  // Only the quit message carries an exit code; a failed fetch leaves msg as it was.
  return fetched == 0 ? static_cast<int>(msg.wParam) : 0;
}

int StartProgram(HINSTANCE instance, int showCommand) {
  programModule = instance;
  LoadSounds(instance);
  langModule = LoadLibrary(LANGUAGE_COMPONENT);
  if (langModule == nullptr) {
    std::string failure = LanguageComponentFailure();
    MessageBox(nullptr, u"Can't load library file TesselLangComp.dll", u"Error", MB_OK);
    std::fputs(failure.c_str(), stderr);
    return 0;
  }
  LoadSettings();
  // The model reaches this program's screen: the computer's moves are played back, the undo
  // button follows the record, and the model's complaints come as message boxes.
  SetPlaybackStart(PlaybackTick);
  SetUndoButtonUpdate(UpdateUndoButton);
  SetModelMessage(ShowModelMessage);
  // The timers run the playback and the blinking row, and the settings dialog pauses the
  // playback while it changes how moves are shown.
  SetTimerSteps(PlaybackTick, BlinkTick);
  SetSettingsPlayback(PausePlayback, ResumePlayback);
  // Where the host keeps the game in progress, the one it kept goes on after the splash.
  SetSplashEnd(HostKeepsGames() ? ResumeKeptGame : nullptr);
  HWND window = CreateWindow(appName, appName, WS_VISIBLE, 0, 0, CW_USEDEFAULT, CW_USEDEFAULT,
                             nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 0;
  smallIcon = static_cast<HICON>(
      LoadImage(programModule, MAKEINTRESOURCE(SMALL_ICON), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
  SendMessage(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  return 1;
}

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      OnCreate(window);
      return 0;
    case WM_CLOSE:
      OnClose(window);
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;  // the session may end: nothing is asked
    case WM_ENDSESSION:
      OnEndSession(wParam);
      return 0;
    case WM_POWERBROADCAST:
      OnPowerBroadcast(wParam);
      return TRUE;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case WM_PAINT:
      OnPaint(window);
      return 0;
    case WM_NOTIFY:
      if (lParam != 0 && reinterpret_cast<const NMHDR*>(lParam)->code == RBN_HEIGHTCHANGE)
        OnBandsHeightChange(window);
      return 0;
    case WM_DISPLAYCHANGE:
      // A screen turned between narrow portrait and wide gets the menu and band of a
      // start at its width; the board is laid out below them.
      if (RebuildCommandBandsForScreen(window)) OnBandsHeightChange(window);
      return 0;
    case WM_HELP:
      SendMessage(window, WM_COMMAND, CMD_HELP, 0);
      return 0;
    case WM_CHAR:
      OnChar(window, wParam);
      return 0;
    case WM_COMMAND:
      OnCommand(window, wParam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      OnStylus(message, lParam);
      return 0;
    case WM_HIBERNATE:
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

POINT GetStylusPoint(LPARAM lParam) {
  return POINT{static_cast<LONG>(LOWORD(static_cast<uintptr_t>(lParam))),
               static_cast<LONG>(HIWORD(static_cast<uintptr_t>(lParam)))};
}

RECT ComputeBoardArea(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  LONG width = client.right - client.left;
  LONG height = client.bottom - client.top;
  portraitLayout = width < height ? 1 : 0;
  client.top = static_cast<LONG>(SendMessage(commandBands, RB_GETBARHEIGHT, 0, 0));
  client.right -= 1;
  client.bottom -= 1;
  return client;
}
