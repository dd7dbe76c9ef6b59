// The command band of the main window: two bands across the top, the first with the
// menu bar of the language component, the second with the toolbar, and on wide screens
// the help, OK and close buttons.
#include "shell/cmdband.h"

#include <cstddef>

#include "app/app.h"
#include "app/text.h"
#include "game/undo.h"
#include "platform/commctrl.h"
#include "platform/gdi.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "shell/commands.h"
#include "store/settings.h"

HWND commandBands = nullptr;
HMENU menuHandle = nullptr;
HWND toolbarHandle = nullptr;
LPWSTR toolTips[TOOLTIP_COUNT] = {};

namespace {

int builtNarrow = -1;  // IsNarrowScreen when the bands were built, -1 before

constexpr int NARROW_SCREEN_WIDTH = 240;  // this wide or less: the narrow menu, no adornments
constexpr UINT COMMAND_BANDS_ID = 1;

// Resources.
constexpr int BITMAP_TOOLBAR = 102;  // seven 16 × 16 button pictures side by side
constexpr int BITMAP_BAND = 108;     // the bands' 11 × 16 handle picture
constexpr WORD MENU_WIDE = 102;
constexpr WORD MENU_NARROW = 105;
constexpr UINT FIRST_TOOLTIP_STRING = 5;

// Geometry.
constexpr int BAND_IMAGE_WIDTH = 11;
constexpr int BAND_IMAGE_HEIGHT = 16;
constexpr int MENU_BAND_WIDTH_NARROW = 95;
constexpr int MENU_BAND_WIDTH_WIDE = 160;
constexpr int TOOLBAR_BAND_WIDTH = 125;
constexpr int BUTTON_IMAGE_SIZE = 16;
constexpr int BUTTON_IMAGE_COUNT = 7;

constexpr int TOOLTIP_BUFFER = 44;  // characters of a tooltip, terminator included
constexpr DWORD ADORNMENTS = 0xB;   // help and OK; the close button always comes along

constexpr int BUTTON_COUNT = 10;
const TBBUTTON toolbarButtons[BUTTON_COUNT] = {
    {0, CMD_NEW, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, -1},
    {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {0, 0}, 0, -1},
    {1, CMD_NEXT_PLAYER, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, -1},
    {2, CMD_STOP, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, -1},
    {3, CMD_UNDO, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, -1},
    {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {0, 0}, 0, -1},
    {4, CMD_BEST_LIST, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, -1},
    {5, CMD_SOUND, TBSTATE_ENABLED, TBSTYLE_CHECK, {0, 0}, 0, -1},
    {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {0, 0}, 0, -1},
    {6, CMD_ABOUT, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, -1},
};

// The picture list of the bands' handles: the same picture twice.
HIMAGELIST CreateBandImages() {
  HIMAGELIST images = ImageList_Create(BAND_IMAGE_WIDTH, BAND_IMAGE_HEIGHT, ILC_COLOR, 2, 0);
  HBITMAP picture = LoadBitmap(programModule, MAKEINTRESOURCE(BITMAP_BAND));
  ImageList_Add(images, picture, nullptr);
  ImageList_Add(images, picture, nullptr);
  DeleteObject(picture);
  return images;
}

void AddBands(int narrow) {
  REBARBANDINFO bands[2] = {};
  bands[0].cbSize = sizeof(REBARBANDINFO);
  bands[0].fMask = RBBIM_STYLE | RBBIM_IMAGE | RBBIM_SIZE | RBBIM_ID;
  bands[0].fStyle = RBBS_NOGRIPPER;
  bands[0].iImage = 0;
  bands[0].cx = narrow ? MENU_BAND_WIDTH_NARROW : MENU_BAND_WIDTH_WIDE;
  bands[0].wID = 0;
  bands[1].cbSize = sizeof(REBARBANDINFO);
  bands[1].fMask = RBBIM_IMAGE | RBBIM_SIZE | RBBIM_ID;
  bands[1].iImage = 1;
  bands[1].cx = TOOLBAR_BAND_WIDTH;
  bands[1].wID = 1;
  CommandBands_AddBands(commandBands, programModule, 2, bands);
}

}  // namespace

int IsNarrowScreen() {
  return GetSystemMetrics(SM_CXSCREEN) <= NARROW_SCREEN_WIDTH ? 1 : 0;
}

void BuildToolTips() {
  FreeToolTips();
  for (int i = 0; i < TOOLTIP_COUNT; ++i) {
    // A longer text is cut to the buffer rather than run past it.
    WCHAR text[TOOLTIP_BUFFER] = {};
    LPCWSTR fetched = GetLangString(FIRST_TOOLTIP_STRING + static_cast<UINT>(i));
    int length = 0;
    while (fetched != nullptr && fetched[length] != 0 && length < TOOLTIP_BUFFER - 1) {
      text[length] = fetched[length];
      ++length;
    }
    toolTips[i] = new WCHAR[static_cast<size_t>(length) + 1];
    for (int c = 0; c <= length; ++c) toolTips[i][c] = text[c];
  }
}

void FreeToolTips() {
  for (LPWSTR& tip : toolTips) {
    delete[] tip;
    tip = nullptr;
  }
}

void CreateCommandBands(HWND window) {
  int narrow = IsNarrowScreen();
  builtNarrow = narrow;
  HIMAGELIST bandImages = CreateBandImages();
  commandBands = CommandBands_Create(programModule, window, COMMAND_BANDS_ID,
                                     RBS_VARHEIGHT | RBS_BANDBORDERS | RBS_SMARTLABELS, bandImages);
  AddBands(narrow);

  HWND menuBar = CommandBands_GetCommandBar(commandBands, 0);
  CommandBar_InsertMenubar(menuBar, langModule, narrow ? MENU_NARROW : MENU_WIDE, 0);
  menuHandle = CommandBar_GetMenu(menuBar, 0);

  toolbarHandle = CommandBands_GetCommandBar(commandBands, 1);
  SendMessage(toolbarHandle, TB_SETTOOLTIPS, TOOLTIP_COUNT, reinterpret_cast<LPARAM>(toolTips));
  CommandBar_AddBitmap(toolbarHandle, programModule, BITMAP_TOOLBAR, BUTTON_IMAGE_COUNT,
                       BUTTON_IMAGE_SIZE, BUTTON_IMAGE_SIZE);
  SendMessage(toolbarHandle, TB_ADDBUTTONS, BUTTON_COUNT, reinterpret_cast<LPARAM>(toolbarButtons));

  if (!narrow) CommandBands_AddAdornments(commandBands, programModule, ADORNMENTS, nullptr);
}

bool RebuildCommandBandsForScreen(HWND window) {
  if (commandBands == nullptr || IsNarrowScreen() == builtNarrow) return false;
  DestroyWindow(commandBands);
  commandBands = nullptr;
  menuHandle = nullptr;
  toolbarHandle = nullptr;
  CreateCommandBands(window);
  UpdateSoundButton();
  UpdateUndoButton();
  return true;
}

void UpdateSoundButton() {
  if (toolbarHandle == nullptr) return;
  SendMessage(toolbarHandle, TB_CHECKBUTTON, CMD_SOUND, MAKELPARAM(LOWORD(SoundOn), 0));
}

void UpdateUndoButton() {
  bool available = UndoAvailable();
  if (toolbarHandle != nullptr)
    SendMessage(toolbarHandle, TB_ENABLEBUTTON, CMD_UNDO, MAKELPARAM(available ? 1 : 0, 0));
  if (menuHandle != nullptr)
    EnableMenuItem(menuHandle, CMD_UNDO, MF_BYCOMMAND | (available ? MF_ENABLED : MF_GRAYED));
}
