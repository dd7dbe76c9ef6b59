// Menus, image lists and the common controls of the handheld: command bands holding
// command bars, the menu bar, toolbar buttons with tooltips, and the adornments.
#pragma once

#include "platform/types.h"
#include "platform/window.h"

// ---- Menus ---------------------------------------------------------------------------

// Item flags, as in menu templates and AppendMenu.
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_END = 0x0080;  // templates only: the last item of its level
constexpr UINT MF_SEPARATOR = 0x0800;
// How an item is named in EnableMenuItem, CheckMenuItem, GetMenuState, GetMenuString.
constexpr UINT MF_BYCOMMAND = 0x0000;  // by command number, searching popups too
constexpr UINT MF_BYPOSITION = 0x0400;

// A menu from the module's RT_MENU template; null when missing or malformed.
HMENU LoadMenu(HINSTANCE instance, LPCWSTR name);
HMENU CreateMenu();       // an empty menu bar
HMENU CreatePopupMenu();  // an empty popup menu
// Appends a command (id), a popup (id is the HMENU, which the menu then owns) or a
// separator (MF_SEPARATOR; text ignored).
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text);
// MF_ENABLED or MF_GRAYED; returns the item's previous MF_GRAYED|MF_DISABLED bits, or
// 0xFFFFFFFF when there is no such item.
DWORD EnableMenuItem(HMENU menu, UINT item, UINT flags);
// MF_CHECKED or MF_UNCHECKED; returns the previous MF_CHECKED bit, or 0xFFFFFFFF.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);    // null unless that item is a popup
int GetMenuItemCount(HMENU menu);              // −1 for a bad handle
UINT GetMenuItemID(HMENU menu, int position);  // 0xFFFFFFFF for a popup or no item
// The item's MF_ flags (MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED …), or 0xFFFFFFFF.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// The item's text with its '&' marks; the length copied (size counts the terminator).
int GetMenuString(HMENU menu, UINT item, LPWSTR buffer, int size, UINT flags);
BOOL DestroyMenu(HMENU menu);  // with every popup it holds
// The screen rectangle of the item at `position`: a title of the menu bar that command
// bar `window` shows, or an item of a popup menu that is open now (window ignored).
BOOL GetMenuItemRect(HWND window, HMENU menu, UINT position, RECT* rect);

// ---- Image lists ---------------------------------------------------------------------

constexpr UINT ILC_COLOR = 0x0000;  // the default colour depth
constexpr UINT ILC_MASK = 0x0001;   // images carry a mask (ImageList_Add's mask bitmap)
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;

// Images of cx × cy pixels, room for `initial`; the list grows by `grow` (at least 1)
// when full.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// Adds the images of a bitmap cut into cx-wide pieces (the list keeps copies); the
// mask (monochrome, white = transparent) is used when the list has ILC_MASK. Returns
// the index of the first image added, or −1.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// As ImageList_Add; pixels of the colour `mask` become transparent.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask);
// Draws image i with its top-left corner at (x, y); transparent pixels are left alone.
BOOL ImageList_Draw(HIMAGELIST list, int i, HDC hdc, int x, int y, UINT style);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);

// ---- Command bands -------------------------------------------------------------------

// Command bands styles.
constexpr DWORD RBS_TOOLTIPS = 0x0100;
constexpr DWORD RBS_VARHEIGHT = 0x0200;
constexpr DWORD RBS_BANDBORDERS = 0x0400;
constexpr DWORD RBS_FIXEDORDER = 0x0800;
constexpr DWORD RBS_SMARTLABELS = 0x8000;

// Band descriptor fields (fMask).
constexpr UINT RBBIM_STYLE = 0x0001;
constexpr UINT RBBIM_COLORS = 0x0002;
constexpr UINT RBBIM_TEXT = 0x0004;
constexpr UINT RBBIM_IMAGE = 0x0008;
constexpr UINT RBBIM_CHILD = 0x0010;
constexpr UINT RBBIM_CHILDSIZE = 0x0020;
constexpr UINT RBBIM_SIZE = 0x0040;
constexpr UINT RBBIM_BACKGROUND = 0x0080;
constexpr UINT RBBIM_ID = 0x0100;
constexpr UINT RBBIM_IDEALSIZE = 0x0200;
constexpr UINT RBBIM_LPARAM = 0x0400;

// Band styles (fStyle).
constexpr UINT RBBS_BREAK = 0x0001;  // the band starts a new row
constexpr UINT RBBS_FIXEDSIZE = 0x0002;
constexpr UINT RBBS_CHILDEDGE = 0x0004;
constexpr UINT RBBS_HIDDEN = 0x0008;
constexpr UINT RBBS_NOVERT = 0x0010;
constexpr UINT RBBS_FIXEDBMP = 0x0020;
constexpr UINT RBBS_VARIABLEHEIGHT = 0x0040;
constexpr UINT RBBS_GRIPPERALWAYS = 0x0080;
constexpr UINT RBBS_NOGRIPPER = 0x0100;  // the band cannot be dragged by its handle

// A band. Only the fields named in fMask are read; cbSize is sizeof(REBARBANDINFO).
struct REBARBANDINFO {
  UINT cbSize;
  UINT fMask;
  UINT fStyle;
  COLORREF clrFore;
  COLORREF clrBack;
  LPWSTR lpText;
  UINT cch;
  int iImage;      // image of the bands' image list shown as the band's handle
  HWND hwndChild;  // a child of one's own; without it the band gets a command bar
  UINT cxMinChild;
  UINT cyMinChild;
  UINT cx;  // the band's width, handle included
  HBITMAP hbmBack;
  UINT wID;  // the band's id, also the control id of its command bar
  UINT cyChild;
  UINT cyMaxChild;
  UINT cyIntegral;
  UINT cxIdeal;
  LPARAM lParam;
};

// Command bands messages.
constexpr UINT RB_GETRECT = WM_USER + 9;        // wParam band index, lParam RECT*
constexpr UINT RB_GETBANDCOUNT = WM_USER + 12;  // the number of bands
constexpr UINT RB_GETROWCOUNT = WM_USER + 13;   // the number of rows
constexpr UINT RB_IDTOINDEX = WM_USER + 16;     // wParam band id; the index or −1
constexpr UINT RB_GETBARHEIGHT = WM_USER + 27;  // the height of the whole control
// wParam band index, lParam REBARBANDINFO* whose fMask names the fields to fill; cx is
// the width the band asked for, which a crowded row may not give it.
constexpr UINT RB_GETBANDINFO = WM_USER + 28;

// Notifications (WM_NOTIFY, NMHDR.code) sent to the bands' parent.
constexpr int RBN_FIRST = -831;
constexpr int RBN_HEIGHTCHANGE = RBN_FIRST - 0;  // the bands' height changed

// Adornment flags.
constexpr DWORD CMDBAR_HELP = 0x0001;  // a help button: WM_HELP to the parent
constexpr DWORD CMDBAR_OK = 0x0002;    // an OK button: WM_COMMAND IDOK (1) to the parent

// The bands control at the top of `parent`, as wide as its client area. It takes the
// image list over and destroys it with itself.
HWND CommandBands_Create(HINSTANCE instance, HWND parent, UINT id, DWORD styles, HIMAGELIST images);
// Adds `count` bands; each gets a command bar unless it names a child of its own.
BOOL CommandBands_AddBands(HWND bands, HINSTANCE instance, UINT count,
                           const REBARBANDINFO* bandInfo);
// The command bar (or own child) of band `index`; null when there is none.
HWND CommandBands_GetCommandBar(HWND bands, UINT index);
// Adds the help (CMDBAR_HELP) and OK (CMDBAR_OK) buttons as the flags ask, and always the
// close button (WM_CLOSE to the parent), at the right end of the first row. Other flag
// bits are accepted and have no effect. `bandInfo` is reserved and should be null.
BOOL CommandBands_AddAdornments(HWND bands, HINSTANCE instance, DWORD flags,
                                const REBARBANDINFO* bandInfo);
// Heights of the bands control.
constexpr int CMDBAND_ROW_HEIGHT = 26;  // one row of bands, with its edges

// ---- Command bars and toolbar buttons ------------------------------------------------

// Button states (fsState).
constexpr BYTE TBSTATE_CHECKED = 0x01;
constexpr BYTE TBSTATE_PRESSED = 0x02;
constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr BYTE TBSTATE_HIDDEN = 0x08;
constexpr BYTE TBSTATE_INDETERMINATE = 0x10;
constexpr BYTE TBSTATE_WRAP = 0x20;

// Button styles (fsStyle).
constexpr BYTE TBSTYLE_BUTTON = 0x00;
constexpr BYTE TBSTYLE_SEP = 0x01;
constexpr BYTE TBSTYLE_CHECK = 0x02;  // stays down on the first click, up on the next
constexpr BYTE TBSTYLE_GROUP = 0x04;
constexpr BYTE TBSTYLE_CHECKGROUP = TBSTYLE_GROUP | TBSTYLE_CHECK;

// A toolbar button.
struct TBBUTTON {
  int iBitmap;    // image index in the bar's pictures; for a separator, its width or 0
  int idCommand;  // sent as WM_COMMAND to the bands' parent
  BYTE fsState;
  BYTE fsStyle;
  BYTE bReserved[2];
  UINT_PTR dwData;
  INT_PTR iString;  // −1: no text
};

// Toolbar messages of a command bar. A button is named by its command.
constexpr UINT TB_ENABLEBUTTON = WM_USER + 1;     // wParam command, lParam enable
constexpr UINT TB_CHECKBUTTON = WM_USER + 2;      // wParam command, lParam check
constexpr UINT TB_PRESSBUTTON = WM_USER + 3;      // wParam command, lParam press
constexpr UINT TB_HIDEBUTTON = WM_USER + 4;       // wParam command, lParam hide
constexpr UINT TB_ISBUTTONENABLED = WM_USER + 9;  // wParam command
constexpr UINT TB_ISBUTTONCHECKED = WM_USER + 10;
constexpr UINT TB_ISBUTTONPRESSED = WM_USER + 11;
constexpr UINT TB_SETSTATE = WM_USER + 17;        // wParam command, lParam TBSTATE_ bits
constexpr UINT TB_GETSTATE = WM_USER + 18;        // wParam command; −1 for no such button
constexpr UINT TB_ADDBUTTONS = WM_USER + 20;      // wParam count, lParam const TBBUTTON*
constexpr UINT TB_DELETEBUTTON = WM_USER + 22;    // wParam index
constexpr UINT TB_GETBUTTON = WM_USER + 23;       // wParam index, lParam TBBUTTON*
constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;     // toolbar buttons and separators
constexpr UINT TB_COMMANDTOINDEX = WM_USER + 25;  // wParam command; index or −1
constexpr UINT TB_GETITEMRECT = WM_USER + 29;     // wParam index, lParam RECT* (client)
constexpr UINT TB_BUTTONSTRUCTSIZE = WM_USER + 30;
// wParam count, lParam an array of string pointers. The bar keeps the pointers and reads
// the strings whenever it shows a tip, so they must live as long as the bar; the k-th
// string belongs to the k-th button that is not a separator.
constexpr UINT TB_SETTOOLTIPS = WM_USER + 81;

// Inserts the menu bar of the module's menu template at button position `position`;
// each popup of the template becomes a title on the bar.
BOOL CommandBar_InsertMenubar(HWND bar, HINSTANCE instance, WORD menuId, WORD position);
// The menu of the bar's menu bar (the button index is ignored; a bar has one menu bar).
HMENU CommandBar_GetMenu(HWND bar, WORD button);
// Adds `count` images of cx × cy from the module's bitmap to the bar's pictures; returns
// the index of the first one, or −1.
int CommandBar_AddBitmap(HWND bar, HINSTANCE instance, int bitmapId, int count, int cx, int cy);
// The bar's tooltip strings (see TB_SETTOOLTIPS).
inline BOOL CommandBar_AddToolTips(HWND bar, UINT count, LPWSTR* strings) {
  return static_cast<BOOL>(
      SendMessage(bar, TB_SETTOOLTIPS, count, reinterpret_cast<LPARAM>(strings)));
}

// Timing of tooltips.
constexpr UINT TOOLTIP_DELAY_MS = 500;  // a stylus or pointer resting on a button this long
// A hovering pointer's tip goes after this long (a stylus's stays until it is lifted); it
// comes back when the pointer moves to another button.
constexpr UINT TOOLTIP_SHOW_MS = 5000;
