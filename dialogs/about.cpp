// The about box: dialog 108 of the language component shows the icon; the program paints
// the about text to its right. A tap swaps the text for the credits, which rise from the
// bottom of that area one row every 100 ms, over and over; the next tap brings the text
// back. The credits are drawn once per opening into a memory bitmap and copied from there.
#include "dialogs/about.h"

#include "app/app.h"
#include "app/dlgload.h"
#include "app/text.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/window.h"

HWND aboutWindow = nullptr;
RECT aboutTextArea = {0, 0, 0, 0};
WCHAR aboutText[ABOUT_TEXT_SIZE] = {};
int creditsBuilt = 0;
int creditsScrolling = 0;
HBRUSH creditsBrush = nullptr;
HDC creditsDC = nullptr;
HBITMAP creditsBitmap = nullptr;
int creditsHeight = 0;
int creditsEntryTop = 0;
int creditsOffset = 0;

namespace {

constexpr int ABOUT_TEMPLATE = 108;
constexpr int ICON_MARGIN = 50;  // pixels left of the text area, kept for the template's icon
constexpr UINT_PTR CREDITS_TIMER = 1;
constexpr UINT CREDITS_TICK = 100;  // ms per row the credits rise

constexpr UINT STRING_ADDRESS = 24;
constexpr UINT STRING_PLATFORM = 25;
constexpr UINT STRING_COPYRIGHT = 26;
constexpr UINT STRING_OWNER = 29;
constexpr UINT STRING_VERSION = 30;
constexpr UINT STRING_FIRST_CREDIT = 31;

HBITMAP previousBitmap = nullptr;  // the memory context's own bitmap, given back before deletion
HGDIOBJ previousFont = nullptr;    // the memory context's own font

// Appends `text` to the about text as far as the buffer allows.
void AppendAboutText(const WCHAR* text) {
  int n = 0;
  while (aboutText[n] != 0) ++n;
  for (; *text != 0 && n < ABOUT_TEXT_SIZE - 1; ++text) aboutText[n++] = *text;
  aboutText[n] = 0;
}

// Every fetched string lands in the shared text buffer, so each is appended at once.
void ComposeAboutText() {
  aboutText[0] = 0;
  AppendAboutText(u"\n");
  AppendAboutText(appName);
  AppendAboutText(u" ");
  AppendAboutText(GetLangString(STRING_PLATFORM));
  AppendAboutText(u"\n");
  AppendAboutText(GetLangString(STRING_VERSION));
  AppendAboutText(u"\n\n");
  AppendAboutText(GetLangString(STRING_COPYRIGHT));
  AppendAboutText(u" ");
  AppendAboutText(GetLangString(STRING_OWNER));
  AppendAboutText(u"\n\n");
  AppendAboutText(GetLangString(STRING_ADDRESS));
}

// Double taps arrive as such, so the second tap of one toggles the credits no further.
void OnInitDialog(HWND dialog) {
  SetClassLong(dialog, GCL_STYLE, static_cast<LONG>(GetClassLong(dialog, GCL_STYLE) | CS_DBLCLKS));
  ComposeAboutText();
  GetClientRect(dialog, &aboutTextArea);
  aboutTextArea.left += ICON_MARGIN;
  aboutTextArea.top = 0;
  aboutWindow = dialog;
  creditsScrolling = 0;
  creditsBuilt = 0;
}

// The text and the credits use the dialog's font and stand on the dialog's face, not on the
// system font and white background a paint context starts with. Built is set first: a
// missing credit's message box may repaint the box while it is built.
void OnPaint(HWND dialog) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dialog, &ps);
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(dialog, WM_GETFONT, 0, 0));
  HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;
  if (creditsBuilt == 0) {
    creditsBuilt = 1;
    BuildCreditsBitmap(dc);
  }
  if (creditsScrolling == 0) {
    RECT area = aboutTextArea;
    DrawText(dc, aboutText, -1, &area, DT_LEFT | DT_TOP | DT_WORDBREAK);
  }
  if (oldFont != nullptr) SelectObject(dc, oldFont);
  EndPaint(dialog, &ps);
}

void OnTap() {
  if (creditsScrolling != 0)
    StopCreditsScroll();
  else
    StartCreditsScroll();
}

void OnCommand(HWND dialog, WORD id) {
  if (id == IDOK || id == IDCANCEL) EndDialog(dialog, 0);
}

void OnDestroy() {
  FreeCreditsBitmap();
  aboutWindow = nullptr;
}

// The font selected in `dc`; the context keeps it.
HGDIOBJ CurrentFont(HDC dc) {
  HGDIOBJ font = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SelectObject(dc, font);
  return font;
}

// Fills rows top to bottom of the text area with the background brush.
void FillAreaRows(HDC dc, int top, int bottom) {
  RECT r = {aboutTextArea.left, top, aboutTextArea.right, bottom};
  FillRect(dc, &r, creditsBrush);
}

// Where one tick copies the credits from and to.
struct ScrollStep {
  int offset;  // the bitmap row copied to the entry top
  int bottom;  // the area row where the copy ends
};

// While the credits enter, the rows above them are cleared as they rise.
ScrollStep EnterStep(HDC dc) {
  if (creditsEntryTop > 0) {
    --creditsEntryTop;
    FillAreaRows(dc, 0, creditsEntryTop);
    return {0, aboutTextArea.bottom};
  }
  creditsEntryTop = 0;
  return {1, aboutTextArea.bottom};
}

// Once the credits fill the area they move up until their end has left the top; then they
// enter from the bottom again.
ScrollStep RiseStep(HDC dc) {
  creditsEntryTop = 0;
  ScrollStep step = {creditsOffset + 1, aboutTextArea.bottom};
  int rest = creditsHeight - creditsOffset;
  if (rest < aboutTextArea.bottom - aboutTextArea.top) {
    step.bottom = rest;
    FillAreaRows(dc, rest, aboutTextArea.bottom);
    if (step.offset >= creditsHeight) {
      step.offset = 0;
      creditsEntryTop = aboutTextArea.bottom;
    }
  }
  return step;
}

}  // namespace

INT_PTR ShowAboutBox(HINSTANCE module, HWND owner) {
  return RunDialog(module, ABOUT_TEMPLATE, owner, AboutProc);
}

BOOL AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(dialog);
      return TRUE;
    case WM_PAINT:
      OnPaint(dialog);
      return TRUE;
    case WM_LBUTTONDOWN:
      OnTap();
      return TRUE;
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wParam));
      return TRUE;
    case WM_DESTROY:
      OnDestroy();
      return TRUE;
    default:
      return FALSE;
  }
}

void BuildCreditsBitmap(HDC paintContext) {
  creditsBrush = CreateSolidBrush(GetBkColor(paintContext));
  creditsDC = CreateCompatibleDC(paintContext);
  TEXTMETRIC tm = {};
  GetTextMetrics(paintContext, &tm);
  int h = tm.tmHeight;
  int width = aboutTextArea.right - aboutTextArea.left;
  creditsHeight = CREDITS_LINES * h + CREDITS_LINES;
  creditsBitmap = CreateCompatibleBitmap(paintContext, width, creditsHeight);
  previousBitmap = static_cast<HBITMAP>(SelectObject(creditsDC, creditsBitmap));
  previousFont = SelectObject(creditsDC, CurrentFont(paintContext));
  RECT all = {0, 0, width, creditsHeight};
  FillRect(creditsDC, &all, creditsBrush);
  int oldMode = SetBkMode(creditsDC, TRANSPARENT);
  for (int i = 0; i < CREDITS_LINES; ++i) {
    RECT line = {0, i * (h + 1), width, i * (h + 1) + h};
    DrawText(creditsDC, GetLangString(STRING_FIRST_CREDIT + i), -1, &line, DT_CENTER);
  }
  SetBkMode(creditsDC, oldMode);
}

void FreeCreditsBitmap() {
  if (creditsDC != nullptr) {
    SelectObject(creditsDC, previousBitmap);
    SelectObject(creditsDC, previousFont);
    DeleteDC(creditsDC);
  }
  if (creditsBitmap != nullptr) DeleteObject(creditsBitmap);
  if (creditsBrush != nullptr) DeleteObject(creditsBrush);
  KillTimer(aboutWindow, CREDITS_TIMER);
  creditsDC = nullptr;
  creditsBitmap = nullptr;
  creditsBrush = nullptr;
  previousBitmap = nullptr;
  previousFont = nullptr;
  creditsHeight = creditsEntryTop = creditsOffset = 0;
  creditsBuilt = 0;
  creditsScrolling = 0;
}

void StartCreditsScroll() {
  creditsEntryTop = aboutTextArea.bottom;
  creditsOffset = 0;
  SetTimer(aboutWindow, CREDITS_TIMER, CREDITS_TICK, ScrollCreditsProc);
  creditsScrolling = 1;
}

void StopCreditsScroll() {
  KillTimer(aboutWindow, CREDITS_TIMER);
  creditsScrolling = 0;
  InvalidateRect(aboutWindow, &aboutTextArea, TRUE);
  UpdateWindow(aboutWindow);
}

void ScrollCreditsProc(HWND, UINT, UINT_PTR, DWORD) {
  HDC dc = GetDC(aboutWindow);
  ScrollStep step = creditsOffset == 0 ? EnterStep(dc) : RiseStep(dc);
  int rows = step.bottom - creditsEntryTop;
  if (rows > 0)
    BitBlt(dc, aboutTextArea.left, creditsEntryTop, aboutTextArea.right - aboutTextArea.left, rows,
           creditsDC, 0, step.offset, SRCCOPY);
  creditsOffset = step.offset;
  ReleaseDC(aboutWindow, dc);
}
