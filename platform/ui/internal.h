// Platform-internal: what the dialog manager, the controls and the message box share.
#pragma once

#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/ui/template.h"

namespace ui {

// The window class of dialogs; its procedure is DefDlgProc.
inline constexpr char16_t DIALOG_CLASS[] = u"#32770";

// Registers the dialog and control classes unless they are registered already (a fresh
// platform has none, so every creation path calls it).
void RegisterClasses();

// Forgets what the dialog manager, the controls and the message boxes keep, when the
// window manager starts afresh. Registered the first time any of them is used.
void EnsureResetHook();
void ResetDialogs();
void ResetButtons();
void ResetStatics();
void ResetEdits();
void ResetMessageBoxes();

// The control procedures.
LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Creates a dialog from a read template: hidden until shown; a modal one disables its owner
// until it ends. Null when a control cannot be made or the procedure destroys it.
HWND CreateDialogFromTemplate(const DialogTemplate& t, HINSTANCE instance, HWND owner, DLGPROC proc,
                              LPARAM param, bool modal);
// Shows a modal dialog and runs its loop; destroys it and returns the result.
INT_PTR RunModalDialog(HWND dialog);
// Whether a WM_QUIT is closing the dialog (its IDCANCEL comes from the quit, not a person).
bool IsDialogQuitting(HWND dialog);
// Tells the dialog which of its controls has the focus, to give it back later.
void NoteDialogFocus(HWND control);

// The window moved or changed its size: when the edit that takes the keys is it or lies in
// it, the host hears the edit's new place (Host::textInput).
void FollowTextInput(HWND moved);

// A window's text as the window manager keeps it.
std::u16string WindowText(HWND hwnd);
// The font a control draws with: its own, or the default GUI font.
HFONT ControlFont(HFONT font);
// Sends WM_COMMAND (id, code) from the control to its parent.
void NotifyParent(HWND control, WORD code);
// Gives a static the icon or bitmap of its template; the static deletes it when destroyed.
void AdoptStaticImage(HWND control, UINT type, HGDIOBJ image);
// The shift key: the key messages that pass through dialogs and controls keep it.
void NoteKey(UINT msg, WPARAM key);
bool IsShiftDown();

// The children of a window, topmost (first made) first.
std::vector<HWND> ChildWindows(HWND parent);
// The group that holds list[i]: from the nearest WS_GROUP at or before it up to the next.
void GroupOf(const std::vector<HWND>& list, int i, int* first, int* end);
// The stylus position of a mouse message.
POINT StylusPoint(LPARAM lParam);

// Dialog units to pixels.
constexpr int MulDiv(int value, int numerator, int denominator) {
  if (denominator == 0) return -1;
  long long p = static_cast<long long>(value) * numerator;
  long long half = denominator / 2;
  return static_cast<int>(p >= 0 ? (p + half) / denominator : (p - half) / denominator);
}

}  // namespace ui
