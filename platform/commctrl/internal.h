// What the pieces of the common controls share: the menu and image list objects, the
// window classes, the painting canvas and the classic 3-D drawing helpers.
#pragma once

#include <string>
#include <vector>

#include "platform/commctrl.h"
#include "platform/surface.h"

// ---- Menus ----

struct MenuItem {
  UINT flags = 0;         // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_DISABLED, MF_CHECKED
  UINT id = 0;            // the command of a plain item
  std::u16string text;    // with its '&' marks
  Menu* popup = nullptr;  // owned by the item
};

struct Menu {
  bool isPopup = false;
  std::vector<MenuItem> items;
};

// The menu behind a handle, or null when the handle is not a live menu.
Menu* MenuFromHandle(HMENU menu);
// Whether an item does nothing when chosen.
inline bool IsInert(const MenuItem& item) {
  return (item.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) != 0;
}

// ---- Image lists ----

struct ImageList {
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
  int count = 0;
  std::vector<uint32_t> pixels;  // image i at i * cx * cy, rows top to bottom
  std::vector<uint8_t> clear;    // 1 where a pixel is transparent
};

ImageList* ImageListFromHandle(HIMAGELIST list);
// Reads a bitmap into 0x00RRGGBB pixels; false for a bad bitmap.
bool ReadBitmapPixels(HBITMAP bitmap, int* width, int* height, std::vector<uint32_t>* pixels);

// How an image is put on a canvas.
enum class ImageLook {
  Opaque,    // every pixel
  Keyed,     // pixels of the classic picture background (light grey) left out
  Embossed,  // a disabled picture: its dark shapes in white, then shadow grey one pixel up-left
};
void DrawListImage(Surface& canvas, HIMAGELIST list, int index, int x, int y, ImageLook look);

// ---- Windows of the controls ----

extern const char16_t BANDS_CLASS[];
extern const char16_t BAR_CLASS[];
extern const char16_t MENU_CLASS[];
extern const char16_t TIP_CLASS[];
// Registers the classes when the platform does not know them yet (a fresh platform, as
// in every headless test, knows none).
void RegisterControlClasses();

LRESULT BandsProc(HWND, UINT, WPARAM, LPARAM);
LRESULT BarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT MenuWindowProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TipProc(HWND, UINT, WPARAM, LPARAM);

// A command bar for a band: control id `id`, commands to `notify`.
HWND CreateCommandBar(HWND bands, UINT id, HWND notify);

// The menu bar's title under a screen point, or −1; its rectangle in screen coordinates.
int BarTitleAt(HWND bar, POINT screen);
bool BarTitleRect(HWND bar, int title, RECT* screen);
int BarTitleCount(HWND bar);
HMENU BarMenu(HWND bar);  // null for a window that is not a command bar
// Opens the popup of a title (closing any other); buttonDown: the stylus is still down;
// byKeys: opened from the keyboard, with its first item highlighted.
void BarOpenTitle(HWND bar, int title, bool buttonDown, bool byKeys);
// The title whose popup `ch` marks as its mnemonic (the first), or −1.
int BarTitleOfMnemonic(HWND bar, char16_t ch);
// Told by the popup window when it goes away.
void BarMenuClosed(HWND bar);

// Opens a popup menu window below `anchor` (screen coordinates) that takes the capture.
// It sends its command to `notify` and tells `bar` when it closes.
HWND OpenMenuWindow(HWND bar, HMENU popup, const RECT& anchor, HWND notify, bool buttonDown,
                    bool byKeys);
// Closes a popup menu window without a command.
void CloseMenuWindow(HWND menuWindow);
// The screen rectangle of an item of an open popup menu; false when it is not open.
bool OpenMenuItemRect(HMENU menu, UINT position, RECT* screen);

// A tooltip box showing `text` with its top-left corner near `screen`, kept on screen.
HWND ShowTip(HWND owner, LPCWSTR text, POINT screen);
void HideTip(HWND tip);

// ---- Painting ----

// Paints a window through an off-screen canvas: the canvas is the client area, filled
// with the button face; `dc` draws into it with the GUI font selected.
struct Canvas {
  Surface surface;
  HDC dc = nullptr;
  HGDIOBJ oldFont = nullptr;
};
void BeginCanvas(Canvas* canvas, HWND hwnd);
void EndCanvas(Canvas* canvas, HWND hwnd);  // shows it and ends the paint

uint32_t SysPixel(int colorIndex);
void FillPixels(Surface& s, RECT r, uint32_t pixel);
void HLine(Surface& s, int x0, int x1, int y, uint32_t pixel);  // x1 exclusive
void VLine(Surface& s, int x, int y0, int y1, uint32_t pixel);  // y1 exclusive
// A one-pixel edge: `topLeft` on the top and left sides, `bottomRight` on the others.
void Frame(Surface& s, RECT r, uint32_t topLeft, uint32_t bottomRight);
void RaisedButton(Surface& s, RECT r);  // the two-pixel raised push button edge
void SunkenButton(Surface& s, RECT r);  // the two-pixel pressed push button edge
void Dither(Surface& s, RECT r);        // the checked button's face: face and highlight
// A pattern of rows, '#' set: drawn in `pixel` with its top-left corner at (x, y).
void Glyph(Surface& s, int x, int y, const char* const* rows, int count, uint32_t pixel);

// Text with '&' marks: the marked character is underlined (a doubled "&&" is one '&').
std::u16string StripMnemonic(const std::u16string& text, int* marked);
// Whether the character marked in `text` is `ch`, in either case.
bool IsMnemonic(const std::u16string& text, char16_t ch);
// Draws `text` (with '&' marks) left-aligned and vertically centred in `r`.
void DrawLabel(HDC dc, const std::u16string& text, RECT r, COLORREF color);
// The size of a label without its marks.
SIZE LabelSize(HDC dc, const std::u16string& text);

// Signed client coordinates of a mouse message.
inline POINT MousePoint(LPARAM lParam) {
  return {static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam))),
          static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam)))};
}
